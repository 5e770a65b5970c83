#pragma once
// Static helpers that the screens share: readers of colours and points written as text in the
// configuration and the level data, scaling and centring of nodes, button images made from a
// normal image, number formatting, flat-colour silhouettes, single frames of a sprite sheet and
// the network check.

#include <string>

#include "engine/Geometry.h"

namespace engine {
class GLProgram;
class LayerColor;
class MenuItemSprite;
class Node;
}  // namespace engine

class UiUtils {
  public:
    // "r,g,b,a" with integer components 0-255, each kept to its low 8 bits ("300" gives 44).
    // Missing components read as 0; a component is read like atoi (leading number, the rest
    // ignored).
    static engine::Color4B colorFromConfig(const std::string& text);
    // "r,g,b,a" with fractions 0.0-1.0, each multiplied by 255, rounded to the nearest integer
    // and kept to its low 8 bits. Missing or unreadable components read as 0.
    static engine::Color4B colorFromString(const std::string& text);
    // "x,y" with two decimal numbers; "" gives (0, 0) and a missing or unreadable component
    // reads as 0.
    static engine::Point ccpointFromString(const std::string& text);

    // Multiplies the x and y scale of every direct child of the node by
    // GameConfig::ScaleFactorForUI, or by the given factor. A null node is ignored.
    static void handleScale(engine::Node* node);
    static void handleScale(engine::Node* node, float factor);

    // Makes the item's selected image (the normal one at 0.9 of its scale) and its disabled
    // image (the normal one in grey) from its normal image. Nothing happens when the item is
    // null or its normal image is not a sprite.
    static void setSelectedAndDisabledImgs(engine::MenuItemSprite* item);

    // True when the host reports a network connection; otherwise shows the toast
    // "No Active Net Connection!!" and returns false.
    static bool checkAndDisplayToastMsgForNetConnection();

    // The value as a default-formatted text stream writes a double: six significant digits,
    // no trailing zeros, exponent form for large and small values (1.5 -> "1.5", 100 -> "100").
    static void convertFloatToString(std::string& out, float value);

    // Reads the fragment shader file; when program is not null, builds it anew from the
    // engine's position-texture-colour vertex shader and that text (attributes bound, linked,
    // standard uniforms refreshed). An unreadable file is logged and leaves the program
    // unlinked.
    static void setFragmentShader(engine::GLProgram* program,
                                  const std::string& fragmentShaderPath);

    // Draws the node as a flat silhouette: exactly white (255, 255, 255) takes the cached
    // program "WHITE_SILHOUTTE" with the colour (1, 1, 1, 1), any other colour
    // "BLACK_SILHOUTTE" with (0, 0, 0, 1). The programs come from CustomShaderHandler; without
    // them (or a null node) nothing changes.
    static void makeAsSilhoutte(engine::Node* node, const engine::Color3B& color);

    // Adds one named frame of a sprite sheet to the sprite-frame cache, reading the sheet only
    // when the cache lacks the frame. An unreadable sheet or texture, or a sheet without the
    // frame, adds nothing.
    static void addFrameFromPlist(const std::string& frameName, const std::string& plistPath);

    // Moves the node to the middle of the window.
    static void placeAtScreenCenter(engine::Node* node);

    // A window-sized black layer at opacity 180 that takes every touch outside the node's
    // bounding box (a TouchSwallower with one hole of that box). The node moves to z order 20,
    // the layer gets 19; the caller adds the layer to the node's parent. Null for a null node.
    static engine::LayerColor* disableEverythingExcept(engine::Node* node);
};

// The transform from b's space into the space of a's parent: b's own transform, then that of
// each ancestor of b up to (not including) a's parent. Identity when either node is null.
engine::AffineTransform getCommonTransform(engine::Node* a, engine::Node* b);
