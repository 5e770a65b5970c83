/*
 * Draws one text twice: this label is the shadow and the child face_ lies over it. The setters
 * keep the two in step, and each works on the label alone until setString has made the face. The
 * face's position depends on the content size, so a new string places it again.
 */
#include "ui/ShadowLabel.h"

ShadowLabel* ShadowLabel::create() {
    auto* label = new ShadowLabel();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

ShadowLabel::~ShadowLabel() {
    if (face_ != nullptr) {
        face_->release();
    }
}

bool ShadowLabel::init() {
    // The engine label sets its (empty) string while it initialises: that makes no face.
    faceAllowed_ = false;
    if (!LabelTTF::init()) {
        return false;
    }
    faceAllowed_ = true;
    return true;
}

void ShadowLabel::setString(const std::string& text) {
    LabelTTF::setString(text);
    if (face_ != nullptr) {
        face_->setString(text);
        setShadowOffset(offset_);
        return;
    }
    if (!faceAllowed_) {
        return;
    }
    face_ = engine::LabelTTF::create(text, getFontName(), getFontSize());
    if (face_ == nullptr) {
        return;
    }
    // Our own reference keeps face_ valid even if the child is removed from this node.
    face_->retain();
    setShadowOffset(offset_);
    addChild(face_);
}

void ShadowLabel::setOpacity(uint8_t opacity) {
    LabelTTF::setOpacity(opacity);
    if (face_ != nullptr) {
        face_->setOpacity(opacity);
    }
}

void ShadowLabel::setShadowOffset(const engine::Vec2& offset) {
    offset_ = offset;
    if (face_ != nullptr) {
        const engine::Size& size = getContentSize();
        // For a 100 x 40 label and offset (2, 3) the face goes to (48, 23).
        face_->setPosition(size.width / 2 - offset.x, size.height / 2 + offset.y);
    }
}

void ShadowLabel::setShadowOpacity(uint8_t opacity) {
    // The qualified call bypasses the override above, which would change the face too.
    LabelTTF::setOpacity(opacity);
}

void ShadowLabel::setColorForShadowLabel(const engine::Color3B& color) {
    // The face must copy the colour before the label's own is overwritten.
    if (face_ != nullptr) {
        face_->setColor(getColor());
    }
    LabelTTF::setColor(color);
}

void ShadowLabel::setRedText() {
    if (face_ != nullptr) {
        face_->setColor(engine::Color3B(255, 93, 23));
    }
    LabelTTF::setColor(engine::Color3B(107, 36, 5));
}
