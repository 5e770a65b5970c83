#pragma once
// Render-to-texture: draws node trees into an off-screen picture that can be shown and saved.
//
// begin() (or beginWithClear) opens the target, drawTree() draws a tree into it (the tree's
// world coordinates are the target's pixels, y up) and end() closes it and keeps the picture in
// the target's texture, which the node itself draws centred on its position (as a sprite of the
// texture would: its anchor point is the centre) and
// which saveToFile writes. Drawing needs the renderer: without one installed, begin and end keep
// their pairing, no picture is made, and saveToFile logs "RenderTexture: no picture was made"
// and writes nothing. A target without a clear keeps what it drew before.

#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

class RenderTexture : public Node {
  public:
    enum class ImageFormat { PNG, JPEG };

    // An off-screen target of width x height pixels, autoreleased; null (logged) when a side is
    // 0 or less, or larger than Image::kMaxDimension.
    static RenderTexture* create(int width, int height);

    ~RenderTexture() override;

    bool initWithWidthAndHeight(int width, int height);

    // Starts drawing into the target; pairs with end(). A second begin without end is logged.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Draws the node's tree into the target (between begin and end; otherwise logged and
    // ignored). Returns the number of nodes the pass reached.
    unsigned int drawTree(Node* node);

    // Saves the picture as a PNG file. False (logged, the file not touched) when no picture was
    // made or the file cannot be written; JPEG is not written by this build (logged, false).
    bool saveToFile(const std::string& fullPath, ImageFormat format = ImageFormat::PNG);
    // Whether a picture exists to save.
    bool hasPicture() const { return texture_ != nullptr && !texture_->isEmpty(); }

    // The target's texture: its pixels once a picture was made.
    Texture2D* getTexture() const { return texture_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    bool isDrawing() const { return drawing_; }

  private:
    void open(const Color4F* clear);

    Texture2D* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool drawing_ = false;
    bool targetOpen_ = false;  // the renderer holds the open target
    unsigned int targetId_ = 0;
};

}  // namespace engine
