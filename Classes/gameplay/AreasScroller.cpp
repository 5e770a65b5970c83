/*
 * Lays the cards out side by side in a scroll view and keeps the nearest one in the middle. The
 * container's x offset is the shared state: card i is centred when it equals -i times the card
 * width, so getStageClicked divides by that width and moveTo multiplies by it. When the offset
 * changes outside a drag, scrollViewDidScroll finds the nearest card, scales all of them and
 * starts a snap. The cards need their final scale and their ids before setScrollView measures and
 * places them.
 */
#include "gameplay/AreasScroller.h"

#include <cmath>

#include "base/Log.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "gameplay/AreaElements.h"
#include "gameplay/myScrollView.h"

AreasScroller* AreasScroller::create() {
    auto* carousel = new AreasScroller();
    if (!carousel->init()) {
        delete carousel;
        return nullptr;
    }
    carousel->autorelease();
    return carousel;
}

// The cards and the scroll view keep plain pointers to this node, so both are cleared in case
// something else holds them longer. The cards are still alive here, because the children go only
// after this body has run.
AreasScroller::~AreasScroller() {
    if (m_scrollView != nullptr) {
        m_scrollView->setDelegate(nullptr);
    }
    for (AreaElements* card : m_cards) {
        card->setScroller(nullptr);
    }
}

void AreasScroller::createScroller(const std::vector<AreaElements*>& cards,
                                   const engine::Size& viewSize) {
    // The strip comes first, since setViewSize does nothing without a scroll view.
    setScrollView(cards);
    setViewSize(viewSize);
}

void AreasScroller::setScrollView(const std::vector<AreaElements*>& cards) {
    if (cards.empty() || cards.front() == nullptr) {
        engine::log("AreasScroller::setScrollView: no cards; no carousel");
        return;
    }
    if (m_scrollView != nullptr) {
        engine::log("AreasScroller::setScrollView: the strip is built already");
        return;
    }
    m_scrollView = myScrollView::create();
    m_container = engine::Layer::create();
    if (m_scrollView == nullptr || m_container == nullptr) {
        engine::log("AreasScroller::setScrollView: no scroll view");
        m_scrollView = nullptr;
        m_container = nullptr;
        return;
    }
    m_scrollView->setAnchorPoint(engine::Vec2(0, 0));
    m_scrollView->setPosition(engine::Vec2(0, 0));
    m_container->setPosition(engine::Vec2(0, 0));
    m_container->setAnchorPoint(engine::Vec2(0, 0));
    m_scrollView->setContainer(m_container);

    // The bounding box includes the card's scale. The first card's width stands for all of them in
    // the offset arithmetic, so the cards must be equally wide.
    m_cardSize = cards.front()->boundingBox().size;
    const float width = m_cardSize.width;
    const float n = static_cast<float>(cards.size());
    m_container->setContentSize(engine::Size(n * width, m_cardSize.height));
    m_scrollView->setContentSize(m_container->getContentSize());
    const float win = engine::Director::getInstance()->getWinSize().width;
    m_visibleCount = width > 0 ? win / width : 0;
    // With a window of 1000 and five cards of 400, 2.5 cards are visible and the width grows from
    // 2000 by 1.5 * 400 to 2600. The last card then stands at 2100, and an offset of -1600 brings
    // it to 500, the middle of the window.
    incementContentSize(engine::Size((m_visibleCount - 1) * width, 0));
    m_scrollView->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    m_scrollView->setBounceable(false);

    // This is half the window's width, so the first card is centred at offset 0.
    float x = m_visibleCount * 0.5f * width;
    for (AreaElements* card : cards) {
        if (card == nullptr) {
            engine::log("AreasScroller::setScrollView: an empty card is left out");
            continue;
        }
        // The position now means the middle of the card's bottom edge. The flag has to be cleared
        // because AreaElements::handleScale sets it, and the anchor would then not count.
        card->setAnchorPoint(engine::Vec2(0.5f, 0));
        card->ignoreAnchorPointForPosition(false);
        card->setPosition(engine::Vec2(x, 0));
        m_container->addChild(card);
        card->setScroller(this);
        x += card->boundingBox().size.width;
        m_cards.push_back(card);
    }
    addChild(m_scrollView);
    const int centred = getStageClicked();
    for (AreaElements* card : m_cards) {
        card->setSpriteScale(card->getMid() == centred ? kCentredScale : kOtherScale);
    }
    // The delegate is set last, so no scroll callback reaches a strip that is still being built.
    m_scrollView->setDelegate(this);
    setContentSize(engine::Size(win, m_cardSize.height));
}

void AreasScroller::setViewSize(const engine::Size& size) {
    if (m_scrollView == nullptr) {
        engine::log("AreasScroller::setViewSize: no strip");
        return;
    }
    m_scrollView->setViewSize(size);
}

void AreasScroller::incementContentSize(const engine::Size& delta) {
    if (m_scrollView == nullptr || m_container == nullptr) {
        return;
    }
    // The view's content size is its container's: one addition sizes both.
    const engine::Size now = m_container->getContentSize();
    m_scrollView->setContentSize(engine::Size(now.width + delta.width, now.height + delta.height));
}

int AreasScroller::getStageClicked() {
    const int n = static_cast<int>(m_cards.size());
    if (m_scrollView == nullptr || n == 0 || m_cardSize.width <= 0) {
        m_clickedIndex = 0;
        return m_clickedIndex;
    }
    const float at = -m_scrollView->getContentOffset().x / m_cardSize.width;
    // With cards 400 wide, an offset of -620 gives 1.55 and so card 2. An offset of 300 rounds to
    // -1 and is held to card 0.
    const long i = std::lround(at);
    // Past the left end stands the first card, past the right end the last.
    m_clickedIndex = i < 0 ? 0 : (i >= n ? n - 1 : static_cast<int>(i));
    return m_clickedIndex;
}

int AreasScroller::half() const {
    // The number of neighbours on each side that count as visible: 2.5 visible cards give 1.25,
    // cut to 1.
    return static_cast<int>(std::trunc(m_visibleCount * 0.5f));
}

void AreasScroller::doAppleScale(int i) {
    const int n = static_cast<int>(m_cards.size());
    // Places outside the strip are skipped, so at card 0 with one neighbour only cards 0 and 1
    // change.
    for (int k = i - half(); k <= i + half(); ++k) {
        if (k >= 0 && k < n) {
            m_cards[static_cast<size_t>(k)]->setSpriteScale(kTouchedScale);
        }
    }
}

void AreasScroller::removeAppleScale(int i) {
    const int n = static_cast<int>(m_cards.size());
    // The same range as in doAppleScale, so each card that was shrunk for the finger gets its
    // resting scale back.
    for (int k = i - half(); k <= i + half(); ++k) {
        if (k >= 0 && k < n) {
            m_cards[static_cast<size_t>(k)]->setSpriteScale(k == i ? kCentredScale : kOtherScale);
        }
    }
}

void AreasScroller::moveTo(int i) {
    if (m_container == nullptr) {
        return;
    }
    // One snap at a time: a newer one replaces the one under way.
    m_container->stopActionByTag(kSnapTag);
    // The index is not limited here; callers pass a place within the strip. Card 2 at a width of
    // 400 moves the container to x -800.
    engine::Action* snap = engine::EaseExponentialOut::create(engine::MoveTo::create(
        kSnapSeconds, engine::Vec2(-static_cast<float>(i) * m_cardSize.width, 0)));
    if (snap != nullptr) {
        snap->setTag(kSnapTag);
        m_container->runAction(snap);
    }
}

void AreasScroller::setIntialNode(int i) {
    moveTo(i);
    for (AreaElements* card : m_cards) {
        // The move goes by place and the scale by id, which agree only while ids count up from 0
        // in strip order.
        card->setSpriteScale(card->getMid() == i ? kCentredScale : kOtherScale);
    }
}

void AreasScroller::setContentOffSetToNodeWithId(int i) {
    moveTo(i);
}

void AreasScroller::setScrollOff(bool enabled) {
    if (m_scrollView != nullptr) {
        m_scrollView->setTouchEnabled(enabled);
    }
}

bool AreasScroller::isDragging() const {
    return m_scrollView != nullptr && m_scrollView->isDragging();
}

void AreasScroller::scrollViewDidScroll(engine::ScrollView* /*view*/) {
    // During a drag the snap would pull the container against the finger, so nothing happens until
    // the drag is over.
    if (m_scrollView == nullptr || m_scrollView->isDragging()) {
        return;
    }
    const int centred = getStageClicked();
    for (AreaElements* card : m_cards) {
        if (card->getMid() == centred) {
            card->setSpriteScale(kCentredScale);
            // Each call restarts the snap from the present offset, and moveTo removes the one
            // before, so repeated callbacks do not pile up moves.
            setContentOffSetToNodeWithId(card->getMid());
        } else {
            card->setSpriteScale(kOtherScale);
        }
    }
    // The hub shows nothing of its own for the centred card.
}
