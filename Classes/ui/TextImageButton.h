#pragma once
// An image menu item with a text centred on it (plus an offset). Its selected and disabled
// images can be made from the normal image, each carrying a copy of the text.
//
// In scene files it is the custom class "TextImageButton" of a "MenuItemImage" node, set up by
// four custom properties, each acting when it is read: "textOffset" (text "x,y"), "buttonText"
// (text), "autoImages" (check) and "textScale" (text: a factor from 0.25 to 2 on the text's
// scale, for a long word; it scales the labels that exist when it is read, so it comes last).
// The copies of the text exist only when "buttonText" comes before "autoImages".

#include <string>

#include "ccb/MenuItemImageLoader.h"
#include "engine/Geometry.h"
#include "engine/MenuItemImage.h"

namespace engine {
class LabelTTF;
}

class TextImageButton : public engine::MenuItemImage {
  public:
    static constexpr const char* kFont = "MapScreen/CarterOne.ttf";
    static constexpr float kFontSize = 64.0f;
    static constexpr float kTextScale = 0.5f;
    // The sheet frame that autoImages shows while the button is disabled.
    static constexpr const char* kDisabledFrame = "Gray_Button.png";

    // A new autoreleased button without images, text or action.
    static TextImageButton* create();
    ~TextImageButton() override;

    // The first call creates the text label (kFont, kFontSize, scale kTextScale) at the
    // centre of the content plus the text offset; later calls change its string only. The
    // copies on the selected and disabled images, where they exist, take the string too.
    void setText(const std::string& text);
    // Moves the text label (when there is one) to the centre plus the text offset.
    void setButtonOffset();
    void setTextOffset(const engine::Point& offset) { textOffset_ = offset; }
    const engine::Point& getTextOffset() const { return textOffset_; }
    // Scales the text label and its copies, each where it exists.
    void setTextScaleFactor(float scale);
    // When the text label exists: puts a copy of it (string, font, size, scale kTextScale,
    // centre plus offset) on the selected image and on the disabled image, each where it
    // exists. Copies made before are replaced.
    void initSelectedDisabledText();
    // Colours the text and its copies red.
    void setTextColor();

    engine::LabelTTF* getTextLabel() const { return textLabel_; }
    engine::LabelTTF* getSelectedText() const { return selectedText_; }
    engine::LabelTTF* getDisabledText() const { return disabledText_; }

  protected:
    TextImageButton() = default;

  private:
    engine::Point textPosition() const;

    // Retained as well as being children, so that replacing an image never leaves them
    // dangling.
    engine::LabelTTF* textLabel_ = nullptr;
    engine::LabelTTF* selectedText_ = nullptr;
    engine::LabelTTF* disabledText_ = nullptr;
    engine::Point textOffset_;
};

// Creates TextImageButtons for "TextImageButton" nodes and handles their custom properties;
// every other property goes to the image-menu-item loader, other texts are ignored.
class TextImageButtonLoader : public engine::ccb::MenuItemImageLoader {
  public:
    static TextImageButtonLoader* loader();

    engine::Node* createNode(engine::Node* parent, engine::ccb::SceneReader* reader) override;
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& name,
                                const std::string& value,
                                engine::ccb::SceneReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::ccb::SceneReader* reader) override;

  protected:
    TextImageButtonLoader() = default;
};
