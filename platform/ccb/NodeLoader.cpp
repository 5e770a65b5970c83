#include "ccb/NodeLoader.h"

#include "base/Log.h"
#include "ccb/SceneReader.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {
namespace ccb {

NodeLoader* NodeLoader::loader() {
    auto* loader = new NodeLoader();
    loader->autorelease();
    return loader;
}

Node* NodeLoader::createNode(Node* parent, SceneReader* reader) {
    (void)parent;
    (void)reader;
    return Node::create();
}

SpriteFrame* NodeLoader::resolveSpriteFrame(const std::string& value) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    if (cache->hasSpriteFrame(value)) {
        return cache->getSpriteFrameByName(value);
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(value);
    if (texture == nullptr) {
        log("NodeLoader: \"%s\" is neither a cached sprite frame nor a readable image",
            value.c_str());
        return nullptr;
    }
    const Size size = texture->getContentSize();
    return SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height));
}

void NodeLoader::applyProperty(Node* node, Node* parent, const PropertyValue& v,
                               SceneReader* reader) {
    switch (v.kind) {
        case PropertyKind::Point:
            onHandlePropTypePoint(node, parent, v.name, v.point, reader);
            break;
        case PropertyKind::Size:
            onHandlePropTypeSize(node, parent, v.name, v.size, reader);
            break;
        case PropertyKind::Scale:
            onHandlePropTypeScale(node, parent, v.name, v.point, reader);
            break;
        case PropertyKind::Float:
            onHandlePropTypeFloat(node, parent, v.name, v.number, reader);
            break;
        case PropertyKind::Check:
            onHandlePropTypeCheck(node, parent, v.name, v.check, reader);
            break;
        case PropertyKind::Integer:
            onHandlePropTypeInteger(node, parent, v.name, v.integer, reader);
            break;
        case PropertyKind::Color3:
            onHandlePropTypeColor3(node, parent, v.name, v.color, reader);
            break;
        case PropertyKind::SpriteFrame:
            if (SpriteFrame* frame = resolveSpriteFrame(v.text)) {
                onHandlePropTypeSpriteFrame(node, parent, v.name, frame, reader);
            }
            break;
        case PropertyKind::Text:
            onHandlePropTypeText(node, parent, v.name, v.text, reader);
            break;
        case PropertyKind::FontTTF:
            onHandlePropTypeFontTTF(node, parent, v.name, v.text, reader);
            break;
        case PropertyKind::String:
            onHandlePropTypeString(node, parent, v.name, v.text, reader);
            break;
    }
}

void NodeLoader::unhandled(Node* node, const std::string& name, SceneReader* reader) const {
    (void)node;
    log("NodeLoader: %s: property \"%s\" is not one of this class's, skipped",
        reader != nullptr ? reader->currentNodeLabel().c_str() : "?", name.c_str());
}

void NodeLoader::onHandlePropTypePoint(Node* node, Node* parent, const std::string& name,
                                       const Vec2& value, SceneReader* reader) {
    if (name == "position") {
        node->setPosition(value);
    } else if (name == "relativePosition") {
        // A place that keeps its share of the parent at any window size: a root (and a nested
        // file's root) takes its share of the window.
        const Size space =
            parent != nullptr ? parent->getContentSize() : Director::getInstance()->getWinSize();
        node->setPosition(Vec2(value.x * space.width, value.y * space.height));
    } else if (name == "anchor") {
        node->setAnchorPoint(value);
    } else {
        unhandled(node, name, reader);
    }
}

void NodeLoader::onHandlePropTypeSize(Node* node, Node* parent, const std::string& name,
                                      const Size& value, SceneReader* reader) {
    (void)parent;
    if (name == "contentSize") {
        node->setContentSize(value);
    } else {
        unhandled(node, name, reader);
    }
}

void NodeLoader::onHandlePropTypeScale(Node* node, Node* parent, const std::string& name,
                                       const Vec2& value, SceneReader* reader) {
    (void)parent;
    if (name == "scale") {
        node->setScaleX(value.x);
        node->setScaleY(value.y);
    } else {
        unhandled(node, name, reader);
    }
}

void NodeLoader::onHandlePropTypeFloat(Node* node, Node* parent, const std::string& name,
                                       float value, SceneReader* reader) {
    (void)parent;
    if (name == "rotation") {
        node->setRotation(value);
    } else {
        unhandled(node, name, reader);
    }
}

void NodeLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name,
                                       bool value, SceneReader* reader) {
    (void)parent;
    if (name == "visible") {
        node->setVisible(value);
    } else if (name == "ignoreAnchor") {
        node->ignoreAnchorPointForPosition(value);
    } else {
        unhandled(node, name, reader);
    }
}

void NodeLoader::onHandlePropTypeInteger(Node* node, Node* parent, const std::string& name,
                                         int value, SceneReader* reader) {
    (void)parent;
    if (name == "tag") {
        node->setTag(value);
    } else if (name == "opacity") {
        node->setOpacity(static_cast<uint8_t>(value));
    } else {
        unhandled(node, name, reader);
    }
}

void NodeLoader::onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                        const Color3B& value, SceneReader* reader) {
    (void)parent;
    if (name == "color") {
        node->setColor(value);
    } else {
        unhandled(node, name, reader);
    }
}

void NodeLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent, const std::string& name,
                                             SpriteFrame* value, SceneReader* reader) {
    (void)parent;
    (void)value;
    unhandled(node, name, reader);
}

void NodeLoader::onHandlePropTypeText(Node* node, Node* parent, const std::string& name,
                                      const std::string& value, SceneReader* reader) {
    (void)parent;
    (void)value;
    unhandled(node, name, reader);
}

void NodeLoader::onHandlePropTypeFontTTF(Node* node, Node* parent, const std::string& name,
                                         const std::string& value, SceneReader* reader) {
    (void)parent;
    (void)value;
    unhandled(node, name, reader);
}

void NodeLoader::onHandlePropTypeString(Node* node, Node* parent, const std::string& name,
                                        const std::string& value, SceneReader* reader) {
    (void)parent;
    (void)value;
    unhandled(node, name, reader);
}

}  // namespace ccb
}  // namespace engine
