/*
 * Lets a list be dragged by a touch that starts on one of its rows' buttons. The scroll view notes
 * its content offset when a drag begins and sets a flag once the offset differs. A row's menu
 * finds that view by walking up its parents and asks it, when the touch is lifted, whether to
 * click or cancel.
 */
#include "social/FriendList.h"

#include "base/Log.h"
#include "engine/Director.h"
#include "engine/Touch.h"

FriendScrollView* FriendScrollView::create(const engine::Size& viewSize) {
    auto* view = new FriendScrollView();
    if (!view->initWithViewSize(viewSize, nullptr)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool FriendScrollView::ccTouchBegan(engine::Touch* touch) {
    bool taken = engine::ScrollView::ccTouchBegan(touch);
    if (taken && isDragging()) {
        moved_ = false;
        offsetAtTouch_ = getContentOffset();
    }
    return taken;
}

void FriendScrollView::ccTouchMoved(engine::Touch* touch) {
    engine::ScrollView::ccTouchMoved(touch);
    // A pull that shifts nothing, as at the end of the list, still counts as a tap. Once set,
    // moved_ stays set even if the content is dragged back to where it started.
    if (isDragging() && getContentOffset() != offsetAtTouch_) {
        moved_ = true;
    }
}

FriendRowMenu* FriendRowMenu::create() {
    auto* menu = new FriendRowMenu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

void FriendRowMenu::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kPriority,
                                                                               true);
}

FriendScrollView* FriendRowMenu::list() const {
    for (engine::Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* view = dynamic_cast<FriendScrollView*>(node)) {
            return view;
        }
    }
    return nullptr;
}

bool FriendRowMenu::ccTouchBegan(engine::Touch* touch) {
    FriendScrollView* view = list();
    // A menu with no list above it skips this test and acts as a plain menu.
    if (view != nullptr && touch != nullptr &&
        !view->getViewRect().containsPoint(touch->getLocation())) {
        return false;
    }
    return engine::Menu::ccTouchBegan(touch);
}

void FriendRowMenu::ccTouchEnded(engine::Touch* touch) {
    FriendScrollView* view = list();
    if (view != nullptr && view->movedByTouch()) {
        ccTouchCancelled(touch);
        return;
    }
    engine::Menu::ccTouchEnded(touch);
}
