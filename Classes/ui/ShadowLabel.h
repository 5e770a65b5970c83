#pragma once
// A TTF label with a drop shadow. The label itself draws the shadow; a child label, the face,
// draws the same text on top of it, moved by the shadow offset: the shadow shows offset.x to the
// right of and offset.y below the face.
//
// The face is created by the first string set after initialisation, with the label's font name
// and size at that moment, so a scene file gives a shadow label's font before its text.
// Offsets, colours and opacities set before the face exists apply to the label itself (and the
// stored offset) only.

#include <string>

#include "engine/LabelTTF.h"

class ShadowLabel : public engine::LabelTTF {
  public:
    // A new autoreleased label without a face; null when the engine label cannot initialise.
    static ShadowLabel* create();
    ~ShadowLabel() override;

    bool init() override;
    // Sets the string on the label and on the face, creating the face on the first call, and
    // re-centres the face on the new content size.
    void setString(const std::string& text) override;
    // Both the shadow and the face.
    void setOpacity(uint8_t opacity) override;

    virtual engine::Vec2 getShadowOffset() const { return offset_; }
    // Stores the offset and places the face at (width / 2 - x, height / 2 + y).
    virtual void setShadowOffset(const engine::Vec2& offset);

    // The shadow's opacity alone.
    void setShadowOpacity(uint8_t opacity);
    // The face takes the label's current colour, then the label (the shadow) takes colour.
    void setColorForShadowLabel(const engine::Color3B& color);
    // Warning colours for a price the player cannot pay: face (255, 93, 23), shadow (107, 36, 5).
    void setRedText();

    // The face label, or null before the first string.
    engine::LabelTTF* getFaceLabel() const { return face_; }

  private:
    ShadowLabel() = default;

    engine::LabelTTF* face_ = nullptr;  // a child, also retained here
    engine::Vec2 offset_;
    bool faceAllowed_ = false;
};
