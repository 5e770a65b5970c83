/*
 * Turns a parsed scene description into a live node graph. Both public reads empty fileStack_,
 * parse the text and hand the result to build, which sets up the file's animation manager and lets
 * buildNode recurse from the root through its children. A "File" node leads back through readFile
 * into a second build, with a FileContext of its own. The reader's shared state therefore has to
 * survive nesting: fileStack_ holds the files open at the moment, manager_ is put back after a
 * nested file, and nodeLabel_ is set again before the holding node is logged about.
 */
#include "ccb/SceneReader.h"

#include <algorithm>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "ccb/AnimationManager.h"
#include "ccb/ControlSelectorResolver.h"
#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "ccb/NodeLoader.h"
#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneFileParser.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/SpriteFrameCache.h"

namespace engine {
namespace ccb {

// Only the library is retained. The fallback binder and resolver are kept as plain pointers, so
// their owner must keep them alive for as long as the reader reads.
SceneReader::SceneReader(NodeLoaderLibrary* library, MemberBinding* fallbackBinder,
                         MenuSelectorResolver* fallbackResolver)
    : library_(library), fallbackBinder_(fallbackBinder), fallbackResolver_(fallbackResolver) {
    if (library_ != nullptr) {
        library_->retain();
    }
}

SceneReader::~SceneReader() {
    if (manager_ != nullptr) {
        manager_->release();
    }
    if (library_ != nullptr) {
        library_->release();
    }
}

void SceneReader::setResolutionScale(float scale) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negative values.
    if (!(scale > 0.0f)) {
        log("SceneReader::setResolutionScale: %g refused; %g kept", scale, resolutionScale_);
        return;
    }
    resolutionScale_ = scale;
}

// Corner types measure inwards from the named corner of the parent. In a 320x480 parent, (10, 20)
// becomes (10, 460) for TopLeft, (310, 460) for TopRight and (310, 20) for BottomRight. Percent
// takes fractions, not hundredths: 0.5 of a width of 320 is 160.
Vec2 SceneReader::layoutPosition(PositionType type, const Vec2& value, const Size& parent) const {
    switch (type) {
        case PositionType::BottomLeft:
            return value;
        case PositionType::TopLeft:
            return Vec2(value.x, parent.height - value.y);
        case PositionType::TopRight:
            return Vec2(parent.width - value.x, parent.height - value.y);
        case PositionType::BottomRight:
            return Vec2(parent.width - value.x, value.y);
        case PositionType::Percent:
            return Vec2(value.x * parent.width, value.y * parent.height);
        case PositionType::Scaled:
            return Vec2(value.x * resolutionScale_, value.y * resolutionScale_);
    }
    // Reached only by a value outside the enumerators; the switch has no default, and such a type
    // leaves the position as written.
    return value;
}

// Percent multiplies by the parent's size as a fraction: (1, 0.5) in a 320x480 parent gives
// 320x240. Scaled ignores the parent and uses the resolution scale alone.
Size SceneReader::layoutSize(SizeType type, const Size& value, const Size& parent) const {
    switch (type) {
        case SizeType::Absolute:
            return value;
        case SizeType::Percent:
            return Size(value.width * parent.width, value.height * parent.height);
        case SizeType::Scaled:
            return Size(value.width * resolutionScale_, value.height * resolutionScale_);
    }
    return value;
}

Vec2 SceneReader::layoutScale(ScaleType type, const Vec2& value) const {
    return type == ScaleType::Scaled ? Vec2(value.x * resolutionScale_, value.y * resolutionScale_)
                                     : value;
}

// Starts at nesting depth 0. It must not be called from a loader hook while this reader is still
// reading: clearing the stack would take away the entry that the running read pops at its end.
Node* SceneReader::readNodeGraphFromFile(const std::string& path) {
    fileStack_.clear();
    return readFile(path);
}

Node* SceneReader::readNodeGraphFromText(const std::string& text, const std::string& label) {
    fileStack_.clear();
    SceneDescription scene;
    std::string error;
    if (!SceneFileParser::parse(text, label, &scene, &error)) {
        log("SceneReader: cannot use scene file %s: %s", label.c_str(), error.c_str());
        return nullptr;
    }
    // The label stands in for a path. It makes a nested file count as depth 1, and it keeps the
    // stack non-empty in readFile, so that this text's manager is restored after each nested file.
    fileStack_.push_back(label);
    Node* root = build(scene, label);
    fileStack_.pop_back();
    return root;
}

// Reads one file, outermost or nested. Each failure before the push returns null with fileStack_
// and manager_ untouched, so the holding file can carry on with its next node.
Node* SceneReader::readFile(const std::string& path) {
    if (library_ == nullptr) {
        log("SceneReader: no loader library to read %s", path.c_str());
        return nullptr;
    }
    // The resolved path is what goes on the stack and what is searched for, so two spellings that
    // resolve alike count as the same file.
    const std::string fullPath = FileUtils::fullPathForFilename(path);
    // The stack holds just the files being read now. A file may thus be used twice side by side,
    // but not inside itself; with eight files open, a ninth is refused.
    if (static_cast<int>(fileStack_.size()) >= kMaxFileDepth ||
        std::find(fileStack_.begin(), fileStack_.end(), fullPath) != fileStack_.end()) {
        log("SceneReader: %s nests itself or nests too deeply; not read", path.c_str());
        return nullptr;
    }
    std::string text;
    if (!FileUtils::readFile(fullPath, &text)) {
        log("SceneReader: cannot read scene file %s", path.c_str());
        return nullptr;
    }
    SceneDescription scene;
    std::string error;
    if (!SceneFileParser::parse(text, path, &scene, &error)) {
        log("SceneReader: cannot use scene file %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    fileStack_.push_back(fullPath);
    // build replaces manager_ and with it drops the reader's reference to the current manager. The
    // extra reference keeps that manager alive until it is restored below, or until this read
    // ends.
    AnimationManager* outer = manager_;
    if (outer != nullptr) {
        outer->retain();
    }
    Node* root = build(scene, path);
    fileStack_.pop_back();
    // The stack is empty here only after the outermost file. manager_ then stays on that file's
    // manager, which is what getAnimationManager returns between reads.
    if (!fileStack_.empty()) {
        // Back to the file that holds the nested one.
        assignRetained(manager_, outer);
    }
    if (outer != nullptr) {
        outer->release();
    }
    return root;
}

// Order matters here: sprite sheets are loaded before any property can name one of their frames,
// and sequences are added before buildNode hands over keyframe tracks.
Node* SceneReader::build(const SceneDescription& scene, const std::string& label) {
    for (const std::string& sheet : scene.spriteSheets) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    AnimationManager* manager = AnimationManager::create();
    // A reference of build's own, dropped on both ways out, so the manager does not depend on
    // manager_ while nested files swap that pointer.
    manager->retain();
    for (const SequenceDescription& sequence : scene.sequences) {
        manager->addSequence(sequence.name, sequence.duration);
    }
    manager->setAutoPlaySequenceName(scene.autoPlay);
    assignRetained(manager_, manager);

    FileContext file;
    file.path = label;
    file.manager = manager;
    Node* root = buildNode(scene.root, nullptr, file);
    if (root == nullptr) {
        log("SceneReader: the root of %s could not be made", label.c_str());
        manager->release();
        return nullptr;
    }
    root->setUserObject(manager);
    // Started only after the whole graph is built, because the tracks of the last child are added
    // at the very end of buildNode's recursion.
    if (!scene.autoPlay.empty()) {
        manager->runAnimationsForSequenceNamed(scene.autoPlay);
    }
    manager->release();
    return root;
}

// Picks the loader by custom class first, then by the node's kind. *loader receives the one used,
// and buildNode sends the properties to that same loader. A null return means the node and
// everything below it are left out.
Node* SceneReader::createNode(const NodeDescription& description, Node* parent,
                              NodeLoader** loader) {
    *loader = nullptr;
    if (!description.customClass.empty()) {
        *loader = library_->getNodeLoader(description.customClass);
        if (*loader == nullptr) {
            log("SceneReader: %s: no loader for custom class \"%s\"; made as a %s",
                nodeLabel_.c_str(), description.customClass.c_str(), description.className.c_str());
        }
    }
    if (*loader == nullptr) {
        *loader = library_->getNodeLoader(description.className);
    }
    if (*loader == nullptr) {
        log("SceneReader: %s: no loader for class \"%s\"; node skipped", nodeLabel_.c_str(),
            description.className.c_str());
        return nullptr;
    }
    Node* node = (*loader)->createNode(parent, this);
    if (node == nullptr) {
        log("SceneReader: %s: the loader of \"%s\" made no node; node skipped", nodeLabel_.c_str(),
            description.className.c_str());
    }
    return node;
}

// Builds one node and its subtree, depth first. Everything that logs about this node comes before
// the loop over its children, since each child overwrites nodeLabel_.
Node* SceneReader::buildNode(const NodeDescription& description, Node* parent, FileContext& file) {
    nodeLabel_ = file.path + ": " + description.where;
    NodeLoader* loader = nullptr;
    Node* node = nullptr;
    if (description.className == "File") {
        // The nested root is first built with no parent, so its own layout is worked out against
        // the window's size. The File node's properties are applied afterwards, against the real
        // parent.
        node = readFile(description.file);
        // The nested root takes the properties every node has.
        loader = NodeLoader::loader();
        // The nested read left the label on one of its own nodes.
        nodeLabel_ = file.path + ": " + description.where;
    } else {
        node = createNode(description, parent, &loader);
    }
    if (node == nullptr) {
        // The screen still hears of the name, so that it can tell the member is missing.
        if (file.root != nullptr) {
            bindMember(nullptr, description, file);
        }
        return nullptr;
    }
    // The first node made is the file's root. It is recorded before selectors and members are
    // handled, so the root can resolve and bind names set on itself too.
    if (file.root == nullptr) {
        file.root = node;
        file.manager->setRootNode(node);
    }
    // Comes before the children so that their percent and corner layouts see the content size this
    // node was given by the file.
    applyProperties(loader, node, parent, description);
    resolveSelectors(node, description, file);
    bindMember(node, description, file);
    const Size parentSize =
        parent != nullptr ? parent->getContentSize() : Director::getInstance()->getWinSize();
    for (const KeyframeTrack& track : description.tracks) {
        file.manager->addTrack(node, laidOut(track, description, parentSize));
    }
    for (const NodeDescription& child : description.children) {
        // A child is attached once its whole subtree is built. A child that could not be made is
        // passed over and its siblings are still built.
        if (Node* built = buildNode(child, node, file)) {
            node->addChild(built);
        }
    }
    return node;
}

// Applies base properties in their listed order, then custom ones. Layout types belong to the
// node, not to the property, so values are converted on a copy and the description stays
// unchanged. BottomLeft and Absolute need no conversion and go straight through. Custom values are
// never laid out, even if one is named "position".
void SceneReader::applyProperties(NodeLoader* loader, Node* node, Node* parent,
                                  const NodeDescription& description) {
    const Size parentSize =
        parent != nullptr ? parent->getContentSize() : Director::getInstance()->getWinSize();
    for (const PropertyValue& value : description.properties) {
        if (value.name == "position" && description.positionType != PositionType::BottomLeft) {
            PropertyValue placed = value;
            placed.point = layoutPosition(description.positionType, value.point, parentSize);
            loader->applyProperty(node, parent, placed, this);
        } else if (value.name == "contentSize" && description.sizeType != SizeType::Absolute) {
            PropertyValue sized = value;
            sized.size = layoutSize(description.sizeType, value.size, parentSize);
            loader->applyProperty(node, parent, sized, this);
        } else if (value.name == "scale" && description.scaleType != ScaleType::Absolute) {
            PropertyValue scaled = value;
            // A scale travels in the point field, x and y separately.
            scaled.point = layoutScale(description.scaleType, value.point);
            loader->applyProperty(node, parent, scaled, this);
        } else {
            loader->applyProperty(node, parent, value, this);
        }
    }
    for (const PropertyValue& value : description.custom) {
        loader->applyProperty(node, parent, value, this);
    }
}

// Keyframes go through the same conversion as the static properties, so an animated node moves in
// the same coordinates it was placed in. With a resolution scale of 2, a Scaled key of (1.5, 1)
// becomes (3, 2). Tracks of other properties are copied unchanged.
KeyframeTrack SceneReader::laidOut(const KeyframeTrack& track, const NodeDescription& description,
                                   const Size& parent) const {
    KeyframeTrack out = track;
    for (Keyframe& key : out.keyframes) {
        if (track.property == AnimatedProperty::Position) {
            key.vec = layoutPosition(description.positionType, key.vec, parent);
        } else if (track.property == AnimatedProperty::Scale) {
            key.vec = layoutScale(description.scaleType, key.vec);
        }
    }
    return out;
}

// Asks the file's root first and the fallback only when the root is no resolver or returns null.
// file.root is set by the time buildNode calls this.
void SceneReader::resolveSelectors(Node* node, const NodeDescription& description,
                                   FileContext& file) {
    if (!description.selector.empty()) {
        auto* item = dynamic_cast<MenuItem*>(node);
        if (item == nullptr) {
            log("SceneReader: %s: selector \"%s\" on a node that is not a menu item; ignored",
                nodeLabel_.c_str(), description.selector.c_str());
        } else {
            SEL_MenuHandler handler = nullptr;
            if (auto* resolver = dynamic_cast<MenuSelectorResolver*>(file.root)) {
                handler = resolver->onResolveMenuSelector(file.root, description.selector);
            }
            if (handler == nullptr && fallbackResolver_ != nullptr) {
                handler = fallbackResolver_->onResolveMenuSelector(file.root, description.selector);
            }
            if (handler == nullptr) {
                log("SceneReader: %s: selector \"%s\" not found; the item does nothing",
                    nodeLabel_.c_str(), description.selector.c_str());
                // Clears whatever target the item already had, so that an unresolved selector
                // cannot leave an earlier one in force.
                item->setTarget(nullptr, nullptr);
            } else {
                // The root is the target even when the handler came from the fallback resolver, so
                // such a handler must be one that can be called on the root.
                item->setTarget(file.root, handler);
            }
        }
    }
    if (!description.controlSelector.empty()) {
        if (auto* resolver = dynamic_cast<ControlSelectorResolver*>(file.root)) {
            // The root is still asked, but the answer is dropped and nothing is attached to the
            // node.
            resolver->onResolveControlSelector(file.root, description.controlSelector);
        }
        log("SceneReader: %s: control events are not supported; \"%s\" ignored", nodeLabel_.c_str(),
            description.controlSelector.c_str());
    }
}

// Offers the name to the file's root, then to the fallback if the root is no binder or declines.
// node is null when the node could not be made, so a binder must accept null.
void SceneReader::bindMember(Node* node, const NodeDescription& description, FileContext& file) {
    if (description.member.empty()) {
        return;
    }
    bool taken = false;
    if (auto* binder = dynamic_cast<MemberBinding*>(file.root)) {
        taken = binder->onAssignMember(file.root, description.member, node);
    }
    if (!taken && fallbackBinder_ != nullptr) {
        taken = fallbackBinder_->onAssignMember(file.root, description.member, node);
    }
    if (!taken) {
        log("SceneReader: %s: member \"%s\" was not taken", nodeLabel_.c_str(),
            description.member.c_str());
    }
}

}  // namespace ccb
}  // namespace engine
