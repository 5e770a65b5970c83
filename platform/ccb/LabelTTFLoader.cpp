/*
 * Creates TTF labels and routes their properties from the reader to the label's setters. Each
 * handler serves one value type and picks the setter by property name; a name it doesn't know, or
 * a node that is no label, goes on to the NodeLoader handler of the same type. The loader keeps no
 * state of its own, so everything a handler needs arrives as arguments.
 */
#include "ccb/LabelTTFLoader.h"

#include "engine/LabelTTF.h"

namespace engine {
namespace ccb {

// The loader comes back autoreleased, so a caller that keeps it has to retain it.
LabelTTFLoader* LabelTTFLoader::loader() {
    auto* loader = new LabelTTFLoader();
    loader->autorelease();
    return loader;
}

Node* LabelTTFLoader::createNode(Node* parent, SceneReader* reader) {
    (void)parent;
    (void)reader;
    return LabelTTF::create();
}

void LabelTTFLoader::onHandlePropTypeText(Node* node, Node* parent, const std::string& name,
                                          const std::string& value, SceneReader* reader) {
    // The cast gives null for a null node or another class, while classes derived from LabelTTF
    // pass and get the same properties.
    auto* label = dynamic_cast<LabelTTF*>(node);
    if (label != nullptr && name == "text") {
        label->setString(value);
    } else {
        NodeLoader::onHandlePropTypeText(node, parent, name, value, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeFontTTF(Node* node, Node* parent, const std::string& name,
                                             const std::string& value, SceneReader* reader) {
    auto* label = dynamic_cast<LabelTTF*>(node);
    if (label != nullptr && name == "fontName") {
        label->setFontName(value);
    } else {
        NodeLoader::onHandlePropTypeFontTTF(node, parent, name, value, reader);
    }
}

// Only "fontSize" is taken here; a plain node's float properties still reach NodeLoader through
// the last branch.
void LabelTTFLoader::onHandlePropTypeFloat(Node* node, Node* parent, const std::string& name,
                                           float value, SceneReader* reader) {
    auto* label = dynamic_cast<LabelTTF*>(node);
    if (label != nullptr && name == "fontSize") {
        label->setFontSize(value);
    } else {
        NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeSize(Node* node, Node* parent, const std::string& name,
                                          const Size& value, SceneReader* reader) {
    auto* label = dynamic_cast<LabelTTF*>(node);
    if (label != nullptr && name == "dimensions") {
        label->setDimensions(value);
    } else {
        NodeLoader::onHandlePropTypeSize(node, parent, name, value, reader);
    }
}

// The file's number becomes the enum value unchanged, so the numbering in files has to match
// TextHAlignment and TextVAlignment.
void LabelTTFLoader::onHandlePropTypeInteger(Node* node, Node* parent, const std::string& name,
                                             int value, SceneReader* reader) {
    auto* label = dynamic_cast<LabelTTF*>(node);
    if (label != nullptr && name == "hAlign") {
        label->setHorizontalAlignment(static_cast<TextHAlignment>(value));
    } else if (label != nullptr && name == "vAlign") {
        label->setVerticalAlignment(static_cast<TextVAlignment>(value));
    } else {
        NodeLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
    }
}

}  // namespace ccb
}  // namespace engine
