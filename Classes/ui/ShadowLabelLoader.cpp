/*
 * Creates shadow labels for the scene reader and turns their custom properties into calls on the
 * label. Integers it doesn't know go on to the base loader, while custom texts end here.
 * Properties act in the order they are read, so "shadowColor" passes on whatever colour the label
 * has at that moment.
 */
#include "ui/ShadowLabelLoader.h"

#include "ui/ShadowLabel.h"
#include "ui/UiUtils.h"

ShadowLabelLoader* ShadowLabelLoader::loader() {
    auto* loader = new ShadowLabelLoader();
    loader->autorelease();
    return loader;
}

engine::Node* ShadowLabelLoader::createNode(engine::Node* parent,
                                            engine::ccb::SceneReader* reader) {
    (void)parent;
    (void)reader;
    // The label is autoreleased, and null when it could not initialise.
    return ShadowLabel::create();
}

void ShadowLabelLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                const std::string& name, int value,
                                                engine::ccb::SceneReader* reader) {
    auto* label = dynamic_cast<ShadowLabel*>(node);
    if (label != nullptr && name == "shadowOpacity") {
        // Values wrap rather than clamp: 255 stays 255, 256 becomes 0 and 300 becomes 44.
        label->setShadowOpacity(static_cast<uint8_t>(value & 0xFF));
        return;
    }
    LabelTTFLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ShadowLabelLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                               const std::string& name, const std::string& value,
                                               engine::ccb::SceneReader* reader) {
    (void)parent;
    (void)reader;
    auto* label = dynamic_cast<ShadowLabel*>(node);
    // A node of another class is left untouched.
    if (label == nullptr) {
        return;
    }
    if (name == "shadowOffset") {
        label->setShadowOffset(UiUtils::ccpointFromString(value));
    } else if (name == "shadowColor") {
        engine::Color4B color = UiUtils::colorFromConfig(value);
        label->setColorForShadowLabel(engine::Color3B(color.r, color.g, color.b));
    }
}
