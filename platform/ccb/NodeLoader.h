#pragma once
// A node loader: creates the nodes of one class of a scene file and applies their properties.
//
// The reader calls createNode for each node of the class, then, in file order, one hook per
// base property and then one per custom property (FORMAT.md). Each kind's loader handles the
// properties of its kind and passes the rest to the loader it derives from; this plain node
// loader handles what every node has (position, anchor, ignoreAnchor, scale, rotation, visible,
// tag, color, opacity, contentSize) and logs whatever reaches it unhandled. The game's loaders
// derive from the loader of their engine kind, override createNode, and override the hooks of
// their custom properties, passing the names they do not know on to their base.
//
// Loaders carry no state; a loader library holds one per class name.

#include <string>

#include "base/Ref.h"
#include "ccb/SceneDescription.h"
#include "engine/Geometry.h"

namespace engine {
class Node;
class SpriteFrame;

namespace ccb {

class SceneReader;

class NodeLoader : public Ref {
  public:
    // A new autoreleased loader of plain nodes.
    static NodeLoader* loader();

    // The node-creation hook: a new autoreleased node of the loader's class, or null when it
    // cannot be made (the reader then skips the node and its children, with a log line).
    virtual Node* createNode(Node* parent, SceneReader* reader);

    // Sends one property to the hook of its kind. Sprite frames are looked up first: a name the
    // sprite-frame cache holds, else an image file; neither skips the property with a log line.
    void applyProperty(Node* node, Node* parent, const PropertyValue& value, SceneReader* reader);

    // The frame a "spriteFrame"-like value names, or null (logged).
    static SpriteFrame* resolveSpriteFrame(const std::string& value);

    virtual void onHandlePropTypePoint(Node* node, Node* parent, const std::string& name,
                                       const Vec2& value, SceneReader* reader);
    virtual void onHandlePropTypeSize(Node* node, Node* parent, const std::string& name,
                                      const Size& value, SceneReader* reader);
    // x and y scale.
    virtual void onHandlePropTypeScale(Node* node, Node* parent, const std::string& name,
                                       const Vec2& value, SceneReader* reader);
    virtual void onHandlePropTypeFloat(Node* node, Node* parent, const std::string& name,
                                       float value, SceneReader* reader);
    // Base and custom booleans.
    virtual void onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name,
                                       bool value, SceneReader* reader);
    // Base and custom integers.
    virtual void onHandlePropTypeInteger(Node* node, Node* parent, const std::string& name,
                                         int value, SceneReader* reader);
    virtual void onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                        const Color3B& value, SceneReader* reader);
    // The frame is never null here.
    virtual void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const std::string& name,
                                             SpriteFrame* value, SceneReader* reader);
    // A label's string.
    virtual void onHandlePropTypeText(Node* node, Node* parent, const std::string& name,
                                      const std::string& value, SceneReader* reader);
    // A label's font file.
    virtual void onHandlePropTypeFontTTF(Node* node, Node* parent, const std::string& name,
                                         const std::string& value, SceneReader* reader);
    // Custom texts.
    virtual void onHandlePropTypeString(Node* node, Node* parent, const std::string& name,
                                        const std::string& value, SceneReader* reader);

  protected:
    NodeLoader() = default;
    // Logs a property that no loader of the chain handled.
    void unhandled(Node* node, const std::string& name, SceneReader* reader) const;
};

}  // namespace ccb
}  // namespace engine
