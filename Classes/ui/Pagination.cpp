/*
 * Lays pages side by side in a container and shows one by moving that container to -index times
 * the page width. Three paths move it: slideTo for the arrows, moveToIndex at once, and the snap
 * in scrollViewDidScroll after a drag. Each of them sets currentIndex_, then the indicator's
 * highlight, then calls updateArrows, which reads the highlight back, so that order must hold. An
 * arrow's slide runs as a tagged action on the container, while the snap is the scroll view's own
 * animation, and each has to be stopped separately.
 */
#include "ui/Pagination.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "data/GameConfig.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "ui/PageIndicator.h"
#include "ui/SoundEffects.h"
#include "ui/UiUtils.h"

namespace {
constexpr int kSlideTag = 0x5A1D;
}  // namespace

Pagination* Pagination::create(const std::vector<engine::Node*>& pages) {
    auto* pagination = new Pagination();
    if (!pagination->initWithPages(pages)) {
        delete pagination;
        return nullptr;
    }
    pagination->autorelease();
    return pagination;
}

Pagination::~Pagination() {
    // The scroll view is still null when Node::init failed and create deletes the object. Clearing
    // the delegate keeps a view that something else retains from calling into a destroyed object.
    if (scrollView_ != nullptr) {
        scrollView_->setDelegate(nullptr);
    }
    for (engine::Node* page : pages_) {
        page->release();
    }
}

bool Pagination::initWithPages(const std::vector<engine::Node*>& pages) {
    if (!Node::init()) {
        return false;
    }
    for (engine::Node* page : pages) {
        if (page == nullptr) {
            break;
        }
        // Each page in pages_ carries one reference of ours, which the destructor gives back. From
        // the list a, b, null, c only a and b are taken.
        page->retain();
        pages_.push_back(page);
    }
    if (pages_.empty()) {
        engine::log("Pagination: no pages to show");
    } else {
        pageSize_ = pages_[0]->boundingBox().size;
    }
    const float w = pageSize_.width;
    const float h = pageSize_.height;

    container_ = engine::Node::create();
    for (size_t i = 0; i < pages_.size(); ++i) {
        // With pages 300 wide the pages stand at 0, 300 and 600 and the content is 900 wide; the
        // container at -300 then shows the second page.
        pages_[i]->setPositionX(i * w);
        container_->addChild(pages_[i]);
    }
    container_->setContentSize(engine::Size(w * pages_.size(), h));

    scrollView_ = engine::ScrollView::create(engine::Size(w, h), container_);
    scrollView_->ignoreAnchorPointForPosition(true);
    scrollView_->setBounceable(false);
    // Without clipping, neighbouring pages are still drawn beside the view;
    // hideNodesExceptTheHighlighted is what takes them out of sight.
    scrollView_->setClippingToBounds(false);
    scrollView_->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    scrollView_->setDelegate(this);
    scrollView_->setContentSize(container_->getContentSize());
    // The view is placed by its lower left corner, so half a page left and down centres it on this
    // node.
    scrollView_->setPosition(-w / 2, -h / 2);
    addChild(scrollView_);

    indicator_ = PageIndicator::create(static_cast<int>(pages_.size()), "Pagination_On.png");
    if (indicator_ != nullptr) {
        indicator_->setPosition(0, -h / 2);
        addChild(indicator_);
    }

    if (pages_.empty()) {
        return true;
    }
    leftArrow_ = makeArrow(true);
    rightArrow_ = makeArrow(false);
    if (leftArrow_ == nullptr || rightArrow_ == nullptr) {
        engine::log("Pagination: no \"Navigation_Icon.png\" frame; the pages have no arrows");
        // Both pointers are cleared together, so the other methods need to test leftArrow_ alone
        // before using either arrow.
        leftArrow_ = rightArrow_ = nullptr;
        return true;
    }
    const float min = GameConfig::ScaleFactorForUIMin;
    leftArrow_->setPosition(-w / 2.5f, min * 15);
    rightArrow_->setPosition(w / 2.5f, min * 15);
    leftArrow_->setVisible(false);
    // With a single page there is nowhere to go: no right arrow either.
    updateArrows();
    engine::Menu* menu = engine::Menu::create({leftArrow_, rightArrow_});
    menu->setPosition(0, 0);
    addChild(menu);
    leftArrow_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeTo::create(1, 100), engine::FadeTo::create(1, 255)})));
    rightArrow_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeTo::create(2, 100), engine::FadeTo::create(2, 255)})));
    return true;
}

engine::MenuItemSprite* Pagination::makeArrow(bool pointsLeft) {
    engine::Sprite* image = engine::Sprite::createWithSpriteFrameName("Navigation_Icon.png");
    if (image == nullptr) {
        return nullptr;
    }
    // The picture points right; the left arrow is its mirror image.
    image->setFlipX(pointsLeft);
    engine::MenuItemSprite* arrow =
        engine::MenuItemSprite::create(image, nullptr, nullptr, this,
                                       pointsLeft ? menu_selector(Pagination::moveToPrevious)
                                                  : menu_selector(Pagination::moveToNext));
    UiUtils::setSelectedAndDisabledImgs(arrow);
    arrow->setScale(GameConfig::ScaleFactorForUIMin);
    return arrow;
}

void Pagination::updateArrows() {
    if (leftArrow_ == nullptr || indicator_ == nullptr) {
        return;
    }
    // With three pages, highlight 0 shows only the right arrow, 1 shows both and 2 only the left
    // one.
    leftArrow_->setVisible(indicator_->getHighlight() >= 1);
    rightArrow_->setVisible(indicator_->getHighlight() < static_cast<int>(pages_.size()) - 1);
}

void Pagination::moveToNext(engine::Ref* sender) {
    (void)sender;
    // The end test comes before the sound, so a call on the last page is silent and changes
    // nothing.
    if (pages_.empty() || currentIndex_ >= static_cast<int>(pages_.size()) - 1) {
        return;
    }
    SoundEffects::playSound("button");
    slideTo(currentIndex_ + 1);
}

void Pagination::moveToPrevious(engine::Ref* sender) {
    (void)sender;
    if (pages_.empty() || currentIndex_ <= 0) {
        return;
    }
    SoundEffects::playSound("button");
    slideTo(currentIndex_ - 1);
}

void Pagination::slideTo(int index) {
    // One move at a time: a snap still under way would race the slide for the container.
    scrollView_->stopAnimatedScroll();
    container_->stopActionByTag(kSlideTag);
    dissableArrows();
    // The arrows come back through the last step of this sequence. Stopping the action by its tag
    // drops that step too, so code that cuts a slide short has to call enableArrows itself.
    engine::Action* slide = engine::Sequence::create(
        {engine::MoveTo::create(kSlideDuration, engine::Vec2(-index * pageSize_.width, 0)),
         engine::CallFunc::create(this, &Pagination::enableArrows)});
    slide->setTag(kSlideTag);
    container_->runAction(slide);
    // The index and highlight change as the slide starts, not when it ends.
    currentIndex_ = index;
    indicator_->setHighlight(index);
    updateArrows();
}

void Pagination::moveToIndex(int index) {
    if (pages_.empty()) {
        return;
    }
    // With five pages, 9 becomes 4 and -3 becomes 0.
    index = std::max(0, std::min(index, static_cast<int>(pages_.size()) - 1));
    container_->setPosition(-index * pageSize_.width, 0);
    currentIndex_ = index;
    indicator_->setHighlight(index);
    updateArrows();
}

void Pagination::hideNodesExceptTheHighlighted() {
    // Visibility follows the index at the time of this call; slideTo, moveToIndex and the snap
    // leave it as it is.
    for (size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->setVisible(static_cast<int>(i) == currentIndex_);
    }
}

void Pagination::dissableArrows() {
    if (leftArrow_ != nullptr) {
        leftArrow_->setEnabled(false);
        rightArrow_->setEnabled(false);
    }
}

void Pagination::enableArrows() {
    if (leftArrow_ != nullptr) {
        leftArrow_->setEnabled(true);
        rightArrow_->setEnabled(true);
    }
}

engine::Size Pagination::getViewSize() const {
    return scrollView_->getViewSize();
}

void Pagination::scrollViewDidScroll(engine::ScrollView* view) {
    // The width test also guards the division below: an empty or zero-width page has no nearest
    // index.
    if (view != scrollView_ || pages_.empty() || pageSize_.width <= 0) {
        return;
    }
    if (view->isDragging()) {
        // The player's finger wins over an arrow's slide; the snap after the release picks
        // the page.
        if (container_->getActionByTag(kSlideTag) != nullptr) {
            container_->stopActionByTag(kSlideTag);
            enableArrows();
        }
        return;
    }
    const int last = static_cast<int>(pages_.size()) - 1;
    // The container moves left as the index grows, hence the absolute value. With pages 300 wide,
    // -460 gives 1.53 and so page 2 with target -600, while -440 gives 1.47 and page 1. An exact
    // half goes to the higher page.
    int index =
        static_cast<int>(std::lround(std::fabs(container_->getPositionX()) / pageSize_.width));
    index = std::max(0, std::min(index, last));
    currentIndex_ = index;
    indicator_->setHighlight(index);
    updateArrows();
    const engine::Vec2 target(-index * pageSize_.width, 0);
    // Every step of the snap's own slide comes back here: keep the slide that is under way, and
    // start none once the page is in place.
    if (view->isAnimatingScroll() && target == snapTarget_) {
        return;
    }
    if (view->getContentOffset() == target) {
        return;
    }
    // Stored before the slide starts, so that the callbacks from its steps find the same target
    // and return above instead of restarting it.
    snapTarget_ = target;
    view->setContentOffsetInDuration(target, kSnapDuration);
}

void Pagination::scrollViewDidZoom(engine::ScrollView* view) {
    (void)view;
}
