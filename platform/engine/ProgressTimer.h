#pragma once
// A progress timer: shows part of a sprite, as a pie slice swept from 12 o'clock (radial) or as a
// bar growing from its midpoint (bar), by a percentage from 0 to 100.
//
// The sprite is held (retained), not added as a child; its content size is the timer's and its
// colour and opacity follow the timer's. The anchor point is the centre. Drawing is the
// renderer's: it reads the type, the percentage, the direction, the midpoint and the bar's change
// rate.

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
  public:
    enum class Type { RADIAL, BAR };

    // A radial timer at 0 % over the sprite, autoreleased; null (logged) without a sprite.
    static ProgressTimer* create(Sprite* sprite);

    ~ProgressTimer() override;

    bool initWithSprite(Sprite* sprite);

    // Replaces the sprite (retained); the content size becomes the new sprite's. Null is logged
    // and ignored.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }

    // Clamped to 0..100; a value that is not a number counts as 0.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    // Sweeps anticlockwise (radial) instead of clockwise.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    // Where the sweep or the bar starts, as a fraction of the content; clamped to 0..1.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // How much the bar grows along x and y (1: fully, 0: not at all); clamped to 0..1.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

  private:
    Sprite* sprite_ = nullptr;
    Type type_ = Type::RADIAL;
    float percentage_ = 0.0f;
    bool reverse_ = false;
    Vec2 midpoint_ = Vec2(0.5f, 0.5f);
    Vec2 barChangeRate_ = Vec2(1.0f, 1.0f);
};

}  // namespace engine
