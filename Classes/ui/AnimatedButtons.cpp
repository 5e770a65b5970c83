/*
 * Draws a menu button with animations and, when it has a background, holds its action back until
 * the release animation ends. The loader creates the button and passes it text properties one at a
 * time, each acting on what has been set so far. Presses come in through selected, unselected and
 * activate, and OnAnimSectionEnd turns the end of "Down" into the action. Enabling and disabling
 * retint the listed parts and restyle the labels. Animations and labels are children that the
 * button also retains until they are replaced or it is destroyed.
 */
#include "ui/AnimatedButtons.h"

#include <cstdlib>
#include <sstream>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/LabelTTF.h"
#include "sam/AnimNode.h"
#include "ui/UiUtils.h"

AnimatedButtons* AnimatedButtons::create() {
    auto* button = new AnimatedButtons();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

AnimatedButtons::~AnimatedButtons() {
    for (sam::AnimNode* anim : {background_, foreground_}) {
        if (anim != nullptr) {
            // The animations may outlive the button (something else may hold them).
            anim->setListener(nullptr);
            anim->release();
        }
    }
    for (engine::LabelTTF* label : {textLabel_, shadowLabel_}) {
        if (label != nullptr) {
            label->release();
        }
    }
}

bool AnimatedButtons::init() {
    if (!MenuItemImage::init()) {
        return false;
    }
    buttonColor_ = UiUtils::colorFromString("1,1,1,1");
    disabledColor_ = engine::Color4B(255, 255, 255, 255);
    textOffset_ = engine::Point(0, 0);
    keepAnim(background_, nullptr);
    return true;
}

// Puts anim, which may be null, into the slot. The old animation loses its listener first, so a
// "Down" it plays elsewhere cannot fire this button. Passing the animation already kept leaves it
// attached.
void AnimatedButtons::keepAnim(sam::AnimNode*& slot, sam::AnimNode* anim) {
    if (slot != nullptr && slot != anim) {
        slot->setListener(nullptr);
        slot->removeFromParent();
    }
    engine::assignRetained(slot, anim);
}

// Attaches and starts the node but does not keep it; the callers pass it to keepAnim. It is
// centred by the content size of this moment, and a later change of that size does not move it.
sam::AnimNode* AnimatedButtons::creatAnimNode(const std::string& path) {
    sam::AnimNode* anim =
        sam::AnimNode::create(engine::FileUtils::fullPathForFilename(path), kAnimId, this);
    if (anim == nullptr) {
        engine::log("AnimatedButtons::creatAnimNode: no animation %s", path.c_str());
        return nullptr;
    }
    const engine::Size& size = getContentSize();
    anim->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(anim);
    anim->setScaleX(getScaleX());
    anim->setScaleY(getScaleY());
    anim->playSection("Up", true);
    // Buttons side by side should not breathe in step.
    const double r = static_cast<double>(lrand48()) / 2147483648.0;
    const int start = anim->getStartFrame();
    const int end = anim->getEndFrame();
    anim->setCurrentFrame(start + static_cast<int>(static_cast<double>(end - start) * r));
    return anim;
}

void AnimatedButtons::setBackgroundFile(const std::string& path) {
    backgroundFile_ = path;
    // If the file cannot be played, the slot becomes null and the old background is gone too; the
    // button then fires on release like a plain item.
    keepAnim(background_, creatAnimNode(path));
}

void AnimatedButtons::setForegroundFile(const std::string& path) {
    foregroundFile_ = path;
    keepAnim(foreground_, creatAnimNode(path));
}

void AnimatedButtons::createShadowText() {
    if (shadowLabel_ != nullptr) {
        shadowLabel_->removeFromParent();
        shadowLabel_->release();
    }
    shadowLabel_ = engine::LabelTTF::create("", kFont, kFontSize);
    shadowLabel_->retain();
    addChild(shadowLabel_);
}

void AnimatedButtons::setText(const std::string& text) {
    if (textLabel_ != nullptr) {
        textLabel_->setString(text);
        if (shadowLabel_ != nullptr) {
            shadowLabel_->setString(text);
        }
        return;
    }
    // The shadow becomes a child before the text does, so the text is drawn over it.
    if (shadowLabel_ == nullptr) {
        createShadowText();
    }
    textLabel_ = engine::LabelTTF::create(text, kFont, kFontSize);
    textLabel_->retain();
    textLabel_->setScale(kTextScale);
    const engine::Size& size = getContentSize();
    textLabel_->setPosition(size.width * 0.5f + textOffset_.x, size.height * 0.5f + textOffset_.y);
    shadowLabel_->setScaleX(textLabel_->getScaleX());
    shadowLabel_->setScaleY(textLabel_->getScaleY());
    shadowLabel_->setString(text);
    // Copied from the text label, whose position must therefore be set by now: text at y = 30 puts
    // the shadow at y = 28.
    shadowLabel_->setPosition(textLabel_->getPositionX(), textLabel_->getPositionY() - 2.0f);
    shadowLabel_->setOpacity(120);
    shadowLabel_->setColor(engine::Color3B(0, 0, 0));
    addChild(textLabel_);
}

void AnimatedButtons::setColor(const engine::Color4B& color) {
    if (background_ != nullptr) {
        for (const std::string& part : backgroundParts_) {
            background_->recolorPart(part, color);
        }
    }
    if (foreground_ != nullptr) {
        for (const std::string& part : foregroundParts_) {
            foreground_->recolorPart(part, color);
        }
    }
}

void AnimatedButtons::fillColorFrames(int which, const std::string& names) {
    sam::AnimNode* anim = which == 0 ? background_ : foreground_;
    if (anim == nullptr) {
        engine::log("AnimatedButtons::fillColorFrames: no animation %d for \"%s\"", which,
                    names.c_str());
        return;
    }
    std::vector<std::string> parts;
    std::istringstream words(names);
    std::string part;
    while (words >> part) {
        // Uses the button colour of this moment. One set later through setButtonColor reaches the
        // parts only when they are tinted again, for example by setEnabled(true).
        anim->recolorPart(part, buttonColor_);
        parts.push_back(part);
    }
    (which == 0 ? backgroundParts_ : foregroundParts_) = parts;
}

void AnimatedButtons::replaceSpriteFrame() {
    if (background_ == nullptr) {
        return;
    }
    // Takes off an earlier replacement of this part before the new image goes on. Parts replaced
    // under another name are left as they are.
    background_->restorePartImage(frameToReplace);
    background_->replacePartImage(frameToReplace, replacementFrame);
}

void AnimatedButtons::setEnabled(bool enabled) {
    MenuItemImage::setEnabled(enabled);
    if (enabled) {
        setColor(buttonColor_);
        if (textLabel_ != nullptr) {
            textLabel_->setColor(engine::Color3B(255, 255, 255));
            textLabel_->setOpacity(255);
        }
        if (shadowLabel_ != nullptr) {
            shadowLabel_->setVisible(true);
        }
    } else {
        setColor(disabledColor_);
        if (textLabel_ != nullptr) {
            textLabel_->setColor(engine::Color3B(0, 0, 0));
            textLabel_->setOpacity(150);
        }
        if (shadowLabel_ != nullptr) {
            shadowLabel_->setVisible(false);
        }
    }
}

void AnimatedButtons::playBoth(const std::string& section) {
    for (sam::AnimNode* anim : {background_, foreground_}) {
        if (anim != nullptr) {
            anim->playSection(section, false);
        }
    }
}

void AnimatedButtons::selected() {
    MenuItemImage::selected();
    playBoth("Over");
}

void AnimatedButtons::unselected() {
    MenuItemImage::unselected();
    playBoth("Down");
}

// With a background this does nothing: unselected has started "Down", and the end of that section
// runs the base class's activate. Without one the action runs here.
void AnimatedButtons::activate() {
    if (background_ == nullptr) {
        MenuItemImage::activate();
    }
}

void AnimatedButtons::OnAnimSectionEnd(int animId, const std::string& section) {
    // Without a background the release has fired the action already; a foreground's "Down"
    // must not fire it a second time.
    if (animId != kAnimId || section != "Down" || background_ == nullptr) {
        return;
    }
    // Both animations carry the same id, so whichever "Down" ends first gets here. Pausing both
    // keeps the slower one from ending its "Down" later and firing the action again. Only the
    // background goes back to its idle loop.
    if (foreground_ != nullptr) {
        foreground_->pause();
    }
    if (background_ != nullptr) {
        background_->pause();
        background_->playSection("Up", true);
    }
    // Last: the action may change scenes or remove this button.
    MenuItemImage::activate();
}

AnimatedButtonsLoader* AnimatedButtonsLoader::loader() {
    auto* loader = new AnimatedButtonsLoader();
    loader->autorelease();
    return loader;
}

engine::Node* AnimatedButtonsLoader::createNode(engine::Node* parent,
                                                engine::ccb::SceneReader* reader) {
    (void)parent;
    (void)reader;
    return AnimatedButtons::create();
}

void AnimatedButtonsLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                   const std::string& name,
                                                   const std::string& value,
                                                   engine::ccb::SceneReader* reader) {
    (void)parent;
    (void)reader;
    auto* button = dynamic_cast<AnimatedButtons*>(node);
    if (button == nullptr) {
        engine::log("AnimatedButtonsLoader: \"%s\" on a node that is not an AnimatedButtons",
                    name.c_str());
        return;
    }
    // The order of the properties matters. A "colorFrames" read before "animFile" finds no
    // background and its list is dropped, and one read before "color" tints the parts with the
    // previous button colour.
    if (name == "animFile") {
        button->setBackgroundFile(value);
    } else if (name == "animFileFg") {
        button->setForegroundFile(value);
    } else if (name == "color") {
        button->setButtonColor(UiUtils::colorFromConfig(value));
    } else if (name == "colorFrames") {
        button->fillColorFrames(0, value);
    } else if (name == "colorFramesFg") {
        button->fillColorFrames(1, value);
    } else if (name == "textOffest") {
        // Only stored here; the offset is used when the text label is created, so it must be read
        // before the first "buttonText".
        button->setTextOffset(UiUtils::ccpointFromString(value));
    } else if (name == "buttonText") {
        button->createShadowText();
        button->setText(value);
    } else if (name.find(".png") != std::string::npos) {
        // Here the property's name is data as well: it names the part, and the value names the
        // image to show in it. The background must already be loaded for the image to change.
        button->frameToReplace = name;
        button->replacementFrame = value;
        button->replaceSpriteFrame();
    }
}
