/*
 * Builds and colours a row of page dots in one of two forms, chosen by whether a frame name was
 * given. With a name, initWithCount makes sprite children once and setHighlight only recolours
 * them; without one, no child exists and draw outlines the circles from count_ and highlight_ each
 * frame.
 */
#include "ui/PageIndicator.h"

#include "data/GameConfig.h"
#include "engine/DrawPrimitives.h"
#include "engine/Sprite.h"

namespace {
const engine::Color3B kDotOn(255, 255, 255);
const engine::Color3B kDotOff(100, 100, 100);
}  // namespace

PageIndicator* PageIndicator::create(int count, const std::string& dotFrameName) {
    auto* indicator = new PageIndicator();
    if (!indicator->initWithCount(count, dotFrameName)) {
        delete indicator;
        return nullptr;
    }
    indicator->autorelease();
    return indicator;
}

bool PageIndicator::initWithCount(int count, const std::string& dotFrameName) {
    if (!Node::init()) {
        return false;
    }
    count_ = count > 0 ? count : 0;
    dotFrameName_ = dotFrameName;
    if (dotFrameName_.empty()) {
        return true;
    }
    for (int i = 0; i < count_; ++i) {
        engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName(dotFrameName_);
        // A missing frame ends the row here and initialisation still succeeds, so dots_ may be
        // shorter than count_.
        if (dot == nullptr) {
            break;
        }
        dot->setScale(GameConfig::ScaleFactorForUI * 0.5f);
        dot->setColor(i == 0 ? kDotOn : kDotOff);
        const engine::Size size = dot->boundingBox().size;
        // The row starts a quarter of its length left of the centre, as the layouts expect.
        dot->setPosition(i * size.width - count_ * size.width / 4, -size.height / 2);
        addChild(dot);
        dots_.push_back(dot);
    }
    return true;
}

void PageIndicator::setHighlight(int index) {
    highlight_ = index;
    // An index outside the row is stored as given and leaves every dot grey.
    for (size_t i = 0; i < dots_.size(); ++i) {
        dots_[i]->setColor(static_cast<int>(i) == index ? kDotOn : kDotOff);
    }
}

void PageIndicator::draw() {
    if (!dotFrameName_.empty()) {
        return;
    }
    engine::DrawPrimitives::setLineWidth(2);
    for (int i = 0; i < count_; ++i) {
        if (i == highlight_) {
            engine::DrawPrimitives::setDrawColor4F(1, 1, 1, 1);
        } else {
            engine::DrawPrimitives::setDrawColor4F(0.5f, 0.5f, 0.5f, 1);
        }
        // Three pages give centres at x = -12, 8 and 28.
        engine::DrawPrimitives::drawCircle(engine::Vec2(-4.0f * count_ + 20.0f * i, 8), 8, 0, 8,
                                           false);
    }
    engine::DrawPrimitives::setLineWidth(1);
}
