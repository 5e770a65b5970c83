/*
 * Shows one string on up to three labels: the main one, a child of the button, and a copy on the
 * selected and on the disabled image. The labels are the state the methods share; each carries a
 * reference of the button's own, taken after creation and given back in dropLabel or the
 * destructor. The loader feeds in scene properties one by one, and autoImages copies whatever text
 * the button has at that moment.
 */
#include "ui/TextImageButton.h"

#include <cstdlib>

#include "base/Log.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "ui/UiUtils.h"

namespace {

engine::LabelTTF* makeLabel(const std::string& text, const std::string& font, float size) {
    return engine::LabelTTF::create(text, font, size);
}

// Removes a kept label from wherever it is and drops the reference to it.
void dropLabel(engine::LabelTTF*& label) {
    if (label == nullptr) {
        return;
    }
    // Removal comes first because the kept reference may be the last one: released first, a label
    // whose parent is already gone would be destroyed before this call.
    label->removeFromParent();
    label->release();
    label = nullptr;
}

}  // namespace

TextImageButton* TextImageButton::create() {
    auto* button = new TextImageButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

TextImageButton::~TextImageButton() {
    for (engine::LabelTTF* label : {textLabel_, selectedText_, disabledText_}) {
        if (label != nullptr) {
            label->release();
        }
    }
}

// A 200 by 80 button with offset (5, -10) puts the text at (105, 30).
engine::Point TextImageButton::textPosition() const {
    const engine::Size& size = getContentSize();
    return engine::Point(size.width * 0.5f + textOffset_.x, size.height * 0.5f + textOffset_.y);
}

void TextImageButton::setText(const std::string& text) {
    if (textLabel_ == nullptr) {
        textLabel_ = makeLabel(text, kFont, kFontSize);
        textLabel_->retain();
        textLabel_->setScale(kTextScale);
        textLabel_->setPosition(textPosition());
        addChild(textLabel_);
    } else {
        textLabel_->setString(text);
    }
    for (engine::LabelTTF* copy : {selectedText_, disabledText_}) {
        if (copy != nullptr) {
            copy->setString(text);
        }
    }
}

void TextImageButton::setButtonOffset() {
    if (textLabel_ != nullptr) {
        textLabel_->setPosition(textPosition());
    }
}

void TextImageButton::setTextScaleFactor(float scale) {
    // Sets the scale instead of multiplying it, so repeated calls do not add up; labels made later
    // start from kTextScale again.
    for (engine::LabelTTF* label : {textLabel_, selectedText_, disabledText_}) {
        if (label != nullptr) {
            label->setScale(scale);
        }
    }
}

void TextImageButton::initSelectedDisabledText() {
    if (textLabel_ == nullptr) {
        return;
    }
    // Dropped even when the matching image is gone, so no copy is kept for an image that the
    // button no longer has.
    dropLabel(selectedText_);
    dropLabel(disabledText_);
    engine::Node* images[] = {getSelectedImage(), getDisabledImage()};
    engine::LabelTTF** copies[] = {&selectedText_, &disabledText_};
    for (int i = 0; i < 2; ++i) {
        if (images[i] == nullptr) {
            continue;
        }
        engine::LabelTTF* copy = makeLabel(textLabel_->getString(), textLabel_->getFontName(),
                                           textLabel_->getFontSize());
        // The copy inherits its image's scale: on a selected image at 0.9 it is drawn at 0.5 * 0.9
        // = 0.45, so text and picture shrink together.
        copy->setScale(kTextScale);
        copy->setPosition(textPosition());
        images[i]->addChild(copy);
        copy->retain();
        *copies[i] = copy;
    }
}

void TextImageButton::setTextColor() {
    for (engine::LabelTTF* label : {textLabel_, selectedText_, disabledText_}) {
        if (label != nullptr) {
            label->setColor(engine::Color3B(255, 0, 0));
        }
    }
}

TextImageButtonLoader* TextImageButtonLoader::loader() {
    auto* loader = new TextImageButtonLoader();
    loader->autorelease();
    return loader;
}

engine::Node* TextImageButtonLoader::createNode(engine::Node* parent,
                                                engine::ccb::SceneReader* reader) {
    (void)parent;
    (void)reader;
    return TextImageButton::create();
}

void TextImageButtonLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                   const std::string& name,
                                                   const std::string& value,
                                                   engine::ccb::SceneReader* reader) {
    (void)parent;
    (void)reader;
    auto* button = dynamic_cast<TextImageButton*>(node);
    if (button == nullptr) {
        engine::log("TextImageButtonLoader: \"%s\" on a node that is not a TextImageButton",
                    name.c_str());
        return;
    }
    if (name == "textOffset") {
        // The offset is stored and then applied; without a label yet, setText picks up the stored
        // value, so this may come before or after buttonText.
        button->setTextOffset(UiUtils::ccpointFromString(value));
        button->setButtonOffset();
    } else if (name == "buttonText") {
        button->setText(value);
    } else if (name == "textScale") {
        // A long word on a narrow button: its text drawn smaller than the others'.
        char* end = nullptr;
        const float factor = std::strtof(value.c_str(), &end);
        // Requires the whole text to be a number; the negated range test also turns away NaN, for
        // which both comparisons are false.
        if (end == value.c_str() || *end != '\0' || !(factor >= 0.25f && factor <= 2.0f)) {
            engine::log(
                "TextImageButtonLoader: \"textScale\" \"%s\" is not a factor from 0.25 to 2",
                value.c_str());
            return;
        }
        // Measured from the constant, so a factor of 0.8 gives 0.4 however often it is read.
        button->setTextScaleFactor(TextImageButton::kTextScale * factor);
    }
}

void TextImageButtonLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                                  const std::string& name, bool value,
                                                  engine::ccb::SceneReader* reader) {
    auto* button = dynamic_cast<TextImageButton*>(node);
    if (button == nullptr || name != "autoImages" || !value) {
        MenuItemImageLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
        return;
    }
    // The order matters: the gray sprite replaces the disabled image made here, and the text
    // copies come last because they are children of the images in place at that time.
    UiUtils::setSelectedAndDisabledImgs(button);
    engine::Sprite* gray =
        engine::Sprite::createWithSpriteFrameName(TextImageButton::kDisabledFrame);
    if (gray != nullptr) {
        button->setDisabledImage(gray);
    } else {
        engine::log("TextImageButtonLoader: no frame %s; the disabled image stays grey",
                    TextImageButton::kDisabledFrame);
    }
    button->initSelectedDisabledText();
}
