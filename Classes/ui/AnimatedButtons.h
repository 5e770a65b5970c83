#pragma once
// An image menu item drawn by one or two ".sam" animations (a background and an optional
// foreground) with tintable parts, a replaceable part image and a text with a drop shadow.
//
// Press cycle: touch-down plays "Over" on both animations, release (or a cancelled touch, or
// one that moves off the button) plays "Down", and the button's action fires when "Down" ends:
// both animations are paused, the background loops "Up" again, then the action runs. So a
// button with a background animation fires once per press, after its release animation, even
// when the touch was cancelled or left the button. Without a background animation it fires on
// release like a plain menu item, and only then (a foreground's "Down" fires nothing more). Every
// button animation has the sections "Up", "Over" and "Down".
//
// In scene files it is the custom class "AnimatedButton" of a "MenuItemImage" node, set up by
// text properties that act as they are read, so their order matters: "animFile", "animFileFg",
// "color" (four integers), "colorFrames", "colorFramesFg" (part names split at white space),
// "textOffest" (spelled so; "x,y"), "buttonText", and any property whose name contains ".png"
// (that part of the background shows the value's image instead).

#include <string>
#include <vector>

#include "ccb/MenuItemImageLoader.h"
#include "engine/Geometry.h"
#include "engine/MenuItemImage.h"
#include "sam/AnimListener.h"

namespace engine {
class LabelTTF;
}
namespace sam {
class AnimNode;
}

class AnimatedButtons : public engine::MenuItemImage, public sam::AnimListener {
  public:
    // The animation id of both animations.
    static constexpr int kAnimId = 666;
    static constexpr const char* kFont = "OtherAssets/GROBOLD.ttf";
    static constexpr float kFontSize = 40.0f;
    static constexpr float kTextScale = 0.5f;

    // A new autoreleased button: white button and disabled colours, no animation, no text.
    static AnimatedButtons* create();
    ~AnimatedButtons() override;
    bool init() override;

    // A ".sam" node of the file (resolved to its full path) with id kAnimId and this button as
    // listener, at the centre of the content, with the button's current scale, added as a
    // child and looping "Up" from a random frame of it. Null (logged) when the file cannot be
    // played.
    sam::AnimNode* creatAnimNode(const std::string& path);

    // The first call creates the text label (kFont, kFontSize, scale kTextScale) at the centre
    // plus the text offset, above a black shadow 2 units lower at opacity 120; later calls
    // change the strings of both only.
    void setText(const std::string& text);
    // Creates the empty shadow label and adds it as a child.
    void createShadowText();

    // Tints the colour parts of the background and of the foreground.
    using engine::MenuItemImage::setColor;
    void setColor(const engine::Color4B& color);
    // which 0: the background, 1: the foreground. When that animation exists, tints each part
    // named in names (split at white space) with the button colour and keeps the list as its
    // colour parts; otherwise the list is dropped.
    void fillColorFrames(int which, const std::string& names);
    // When the background exists: the part frameToReplace shows its own image again, then the
    // image replacementFrame.
    void replaceSpriteFrame();

    // Enabled: the button colour, white text at full opacity and the shadow shown; disabled:
    // the disabled colour, black text at opacity 150 and no shadow.
    void setEnabled(bool enabled) override;

    void selected() override;
    void unselected() override;
    // Fires at once only without a background animation; otherwise the end of "Down" fires.
    void activate() override;

    void OnAnimSectionEnd(int animId, const std::string& section) override;

    // Set by the scene file's ".png" property, or by screens before replaceSpriteFrame.
    std::string frameToReplace;
    std::string replacementFrame;

    void setButtonColor(const engine::Color4B& color) { buttonColor_ = color; }
    const engine::Color4B& getButtonColor() const { return buttonColor_; }
    void setTextOffset(const engine::Point& offset) { textOffset_ = offset; }
    void setBackgroundFile(const std::string& path);
    void setForegroundFile(const std::string& path);
    const std::string& getBackgroundFile() const { return backgroundFile_; }
    const std::string& getForegroundFile() const { return foregroundFile_; }

    sam::AnimNode* getBackgroundAnim() const { return background_; }
    sam::AnimNode* getForegroundAnim() const { return foreground_; }
    engine::LabelTTF* getTextLabel() const { return textLabel_; }
    engine::LabelTTF* getShadowLabel() const { return shadowLabel_; }
    const std::vector<std::string>& getColorParts(int which) const {
        return which == 0 ? backgroundParts_ : foregroundParts_;
    }

  protected:
    AnimatedButtons() = default;

  private:
    void playBoth(const std::string& section);
    // Replaces a kept animation (retained) by another.
    void keepAnim(sam::AnimNode*& slot, sam::AnimNode* anim);

    // Children of the button, also retained here.
    sam::AnimNode* background_ = nullptr;
    sam::AnimNode* foreground_ = nullptr;
    engine::LabelTTF* textLabel_ = nullptr;
    engine::LabelTTF* shadowLabel_ = nullptr;
    std::string backgroundFile_;
    std::string foregroundFile_;
    engine::Color4B buttonColor_;
    engine::Color4B disabledColor_;
    std::vector<std::string> backgroundParts_;
    std::vector<std::string> foregroundParts_;
    engine::Point textOffset_;
};

// Creates AnimatedButtons for "AnimatedButton" nodes and handles their text properties; other
// kinds go to the image-menu-item loader, other texts are ignored.
class AnimatedButtonsLoader : public engine::ccb::MenuItemImageLoader {
  public:
    static AnimatedButtonsLoader* loader();

    engine::Node* createNode(engine::Node* parent, engine::ccb::SceneReader* reader) override;
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& name,
                                const std::string& value,
                                engine::ccb::SceneReader* reader) override;

  protected:
    AnimatedButtonsLoader() = default;
};
