/*
 * Keeps queues of toasts and message boxes and builds the nodes that show the front of each. The
 * show, take and close calls only change the queues and set dirty_; update() then moves the
 * toast's time on and rebuilds the whole node tree when something has changed. It must therefore
 * be called regularly, or nothing queued appears and no toast goes away. A box leaves its queue
 * when input closes it, a toast when its time runs out.
 */
#include "desktop/HostNotices.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"

namespace desktop {
namespace {

// A box of one colour with its bottom left at the point.
engine::LayerColor* box(const engine::Color4B& color, const engine::Vec2& bottomLeft,
                        const engine::Size& size) {
    engine::LayerColor* layer = engine::LayerColor::create(color, size.width, size.height);
    layer->setAnchorPoint(engine::Vec2(0, 0));
    layer->setPosition(bottomLeft);
    return layer;
}

// A label no wider than maxWidth (longer texts wrap between words).
engine::LabelTTF* text(const std::string& words, float size, const engine::Color3B& color,
                       float maxWidth, engine::TextHAlignment alignment) {
    engine::LabelTTF* label = engine::LabelTTF::create(words, HostNotices::kFont, size);
    // The label is first made without a width to measure the text on one line. Shorter texts keep
    // their own width, which layOut() uses to place them and to size the toast's frame.
    if (label->getContentSize().width > maxWidth) {
        label->setDimensions(engine::Size(maxWidth, 0));
    }
    label->setHorizontalAlignment(alignment);
    label->setColor(color);
    return label;
}

}  // namespace

// The reference that comes with new is the one the destructor releases; there is no further retain
// here.
HostNotices::HostNotices() : root_(new engine::Node()) {
    root_->init();
}

HostNotices::~HostNotices() {
    root_->release();
}

void HostNotices::showToast(const std::string& text) {
    // An empty toast_ means that none is on screen, so an empty text could not be told from no
    // toast.
    if (text.empty()) {
        return;
    }
    // The toast on screen has already left this queue and does not count towards the limit.
    if (toasts_.size() >= kMaxWaitingToasts) {
        engine::log("HostNotices: too many toasts waiting; \"%s\" dropped", text.c_str());
        return;
    }
    toasts_.push_back(text);
    dirty_ = true;
}

void HostNotices::showMessageBox(const std::string& title, const std::string& message) {
    boxes_.emplace_back(title, message);
    dirty_ = true;
}

// A toast that runs out is replaced in the same call, and the next one starts with its full time.
// With steps of 0.5 s a toast lasts four updates after the one that showed it; time beyond its end
// is not taken from the next. A negative dt counts as 0.
void HostNotices::update(float dt) {
    if (!toast_.empty()) {
        toastLeft_ -= std::max(dt, 0.0f);
        if (toastLeft_ <= 0.0f) {
            toast_.clear();
            dirty_ = true;
        }
    }
    if (toast_.empty() && !toasts_.empty()) {
        toast_ = toasts_.front();
        toasts_.pop_front();
        toastLeft_ = kToastSeconds;
        dirty_ = true;
    }
    if (dirty_) {
        layOut();
        dirty_ = false;
    }
}

bool HostNotices::boxShown(std::pair<std::string, std::string>* box) const {
    if (boxes_.empty()) {
        return false;
    }
    if (box != nullptr) {
        *box = boxes_.front();
    }
    return true;
}

bool HostNotices::takeTouch(bool ended) {
    if (boxes_.empty()) {
        return false;
    }
    // The beginning and the moves of a touch are taken but leave the box open, so one tap closes
    // one box and its end does not reach the game.
    if (ended) {
        closeBox();
    }
    return true;
}

bool HostNotices::takeBackKey() {
    if (boxes_.empty()) {
        return false;
    }
    closeBox();
    return true;
}

void HostNotices::clear() {
    toasts_.clear();
    boxes_.clear();
    toast_.clear();
    toastLeft_ = 0.0f;
    // The nodes go at once, without waiting for the next update().
    root_->removeAllChildren();
    dirty_ = true;
}

// Needs a box in the queue; both callers check first. The next box, if there is one, moves to the
// front and is laid out by the next update().
void HostNotices::closeBox() {
    boxes_.pop_front();
    dirty_ = true;
}

// Rebuilds everything from the two queues' fronts. Children are added from back to front: the
// dimming, the panel, its labels, and the toast last so that it lies over a box.
void HostNotices::layOut() {
    root_->removeAllChildren();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    if (visible.width <= 0 || visible.height <= 0) {
        return;
    }
    const float padding = 10.0f;
    if (!boxes_.empty()) {
        // The box: the game dimmed, a light panel in the middle, its title, message and "OK".
        root_->addChild(box(engine::Color4B(0, 0, 0, 140), origin, visible));
        const float width = visible.width * 0.85f;
        const float inner = width - 2 * padding;
        engine::LabelTTF* title = text(boxes_.front().first, 16, engine::Color3B(20, 20, 20), inner,
                                       engine::TextHAlignment::LEFT);
        engine::LabelTTF* message = text(boxes_.front().second, 13, engine::Color3B(60, 60, 60),
                                         inner, engine::TextHAlignment::LEFT);
        engine::LabelTTF* ok =
            text("OK", 14, engine::Color3B(0, 120, 200), inner, engine::TextHAlignment::RIGHT);
        // The four paddings lie above the title, below the title, below the message and below
        // "OK". With label heights of 20, 40 and 18 the panel is 40 + 78 = 118 high.
        const float height = padding * 4 + title->getContentSize().height +
                             message->getContentSize().height + ok->getContentSize().height;
        const engine::Vec2 corner(origin.x + (visible.width - width) / 2,
                                  origin.y + (visible.height - height) / 2);
        root_->addChild(
            box(engine::Color4B(250, 250, 250, 255), corner, engine::Size(width, height)));
        float top = corner.y + height - padding;
        for (engine::LabelTTF* label : {title, message}) {
            const engine::Size size = label->getContentSize();
            // Labels are placed by their middle, hence the half sizes, while top walks down the
            // panel by a label and a padding each time.
            label->setPosition(corner.x + padding + size.width / 2, top - size.height / 2);
            root_->addChild(label);
            top -= size.height + padding;
        }
        const engine::Size okSize = ok->getContentSize();
        ok->setPosition(corner.x + width - padding - okSize.width / 2,
                        corner.y + padding + okSize.height / 2);
        root_->addChild(ok);
    }
    if (!toast_.empty()) {
        // The toast: white text in a dark box, centred a little above the bottom.
        engine::LabelTTF* label = text(toast_, 14, engine::Color3B(255, 255, 255),
                                       visible.width * 0.8f, engine::TextHAlignment::CENTER);
        const engine::Size size = label->getContentSize();
        const engine::Size frame(size.width + 2 * padding, size.height + padding);
        // On a visible area of 320 x 480 at origin (0, 0) the middle is at (160, 57.6), and the
        // text is at most 256 wide before the frame adds its padding.
        const engine::Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height * 0.12f);
        root_->addChild(box(engine::Color4B(50, 50, 50, 230),
                            engine::Vec2(centre.x - frame.width / 2, centre.y - frame.height / 2),
                            frame));
        label->setPosition(centre);
        root_->addChild(label);
    }
}

}  // namespace desktop
