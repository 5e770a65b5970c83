#pragma once
// The friend picker's list: a scroll view whose rows' tick buttons let the list go first.
//
// A row's buttons cover its slots, so a menu ahead of the list would take every touch and the
// list could never be dragged. The rows' menus therefore take their touches after the scroll
// view (which never swallows), only inside the list's visible area, and a touch that dragged the
// list ticks nobody when it is lifted.

#include "ccb/CustomClassLoader.h"
#include "ccb/MenuLoader.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"

class FriendScrollView : public engine::ScrollView {
  public:
    // A view of the size over a new empty container, autoreleased.
    static FriendScrollView* create(const engine::Size& viewSize);

    // Whether the touch down now (or the last one, once lifted) moved the content.
    bool movedByTouch() const { return moved_; }

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;

  private:
    FriendScrollView() = default;

    engine::Vec2 offsetAtTouch_;
    bool moved_ = false;
};

class FriendRowMenu : public engine::Menu {
  public:
    // After the scroll view's priority (0).
    static constexpr int kPriority = 1;

    static FriendRowMenu* create();
    void registerWithTouchDispatcher() override;
    // Outside the list's visible area a row takes no touch (the view only clips its drawing).
    bool ccTouchBegan(engine::Touch* touch) override;
    // A touch that dragged the list is cancelled instead.
    void ccTouchEnded(engine::Touch* touch) override;

  private:
    FriendRowMenu() = default;
    // The list the menu's row is placed in, or null before it is placed.
    FriendScrollView* list() const;
};

// Registered under "Menu" for the row file, so the rows' menus are FriendRowMenus.
using FriendRowMenuLoader = engine::ccb::CustomClassLoader<FriendRowMenu, engine::ccb::MenuLoader>;
