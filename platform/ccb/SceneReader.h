#pragma once
// Builds a node graph from a scene file (FORMAT.md) with the loaders of a library.
//
// For each node, in file order: the loader of its custom class (or of its kind when the custom
// class has no loader) creates it; its base properties, then its custom properties, go to the
// loader's hooks; a menu item's selector is resolved by the file's root; its member name is
// handed to the file's root; its keyframes go to the file's animation manager; then its children
// are built and added. A "File" node reads the nested file with the same library, with its own
// root and its own animation manager, and applies its base properties to the nested root.
//
// The root's role as member binder, selector resolver and control resolver is found by
// dynamic_cast; the fallbacks given to the reader serve roots that do not take a name.
//
// The loader library is retained for the reader's life; the reader is needed only during the
// read.

#include <string>
#include <vector>

#include "ccb/SceneDescription.h"
#include "engine/Geometry.h"

namespace engine {
class Node;

namespace ccb {

class AnimationManager;
class ControlSelectorResolver;
class MemberBinding;
class MenuSelectorResolver;
class NodeLoader;
class NodeLoaderLibrary;

class SceneReader {
  public:
    // Nested files deeper than this are refused.
    static constexpr int kMaxFileDepth = 8;

    explicit SceneReader(NodeLoaderLibrary* library, MemberBinding* fallbackBinder = nullptr,
                         MenuSelectorResolver* fallbackResolver = nullptr);
    ~SceneReader();
    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    // Reads the scene file (asset-relative or absolute) and returns its root, autoreleased, with
    // the file's AnimationManager as its user object (the autoPlay sequence, if any, started).
    // Null, with a log line, when the file cannot be read or parsed or its root cannot be made.
    Node* readNodeGraphFromFile(const std::string& path);
    // The same from a text; label names it in log lines.
    Node* readNodeGraphFromText(const std::string& text, const std::string& label);

    NodeLoaderLibrary* getLoaderLibrary() const { return library_; }
    // The factor of "scaled" positions, sizes and scales (FORMAT.md, "Layout"); 1 by default.
    // A value that is not above 0 is refused (logged).
    void setResolutionScale(float scale);
    float getResolutionScale() const { return resolutionScale_; }

    // A position, size or scale of the file as the node's layout type reads it, against the
    // content size of the node's parent (the window's size for a file's root).
    Vec2 layoutPosition(PositionType type, const Vec2& value, const Size& parent) const;
    Size layoutSize(SizeType type, const Size& value, const Size& parent) const;
    Vec2 layoutScale(ScaleType type, const Vec2& value) const;
    // The manager of the file being read (inside loader hooks), else of the last file read.
    AnimationManager* getAnimationManager() const { return manager_; }
    // "file: root/children[1]" of the node being built, for log lines.
    const std::string& currentNodeLabel() const { return nodeLabel_; }

  private:
    struct FileContext {
        std::string path;
        Node* root = nullptr;
        AnimationManager* manager = nullptr;
    };

    Node* readFile(const std::string& path);
    Node* build(const SceneDescription& scene, const std::string& label);
    Node* buildNode(const NodeDescription& node, Node* parent, FileContext& file);
    Node* createNode(const NodeDescription& node, Node* parent, NodeLoader** loader);
    void applyProperties(NodeLoader* loader, Node* node, Node* parent,
                         const NodeDescription& description);
    // The track with its positions and scales read as the node's layout types say.
    KeyframeTrack laidOut(const KeyframeTrack& track, const NodeDescription& description,
                          const Size& parent) const;
    void resolveSelectors(Node* node, const NodeDescription& description, FileContext& file);
    void bindMember(Node* node, const NodeDescription& description, FileContext& file);

    NodeLoaderLibrary* library_;
    MemberBinding* fallbackBinder_;
    MenuSelectorResolver* fallbackResolver_;
    AnimationManager* manager_ = nullptr;  // retained
    std::vector<std::string> fileStack_;
    std::string nodeLabel_;
    float resolutionScale_ = 1.0f;
};

}  // namespace ccb
}  // namespace engine
