#pragma once
// The popup host of the home hub and the title screen: every popup these screens open is shown
// inside a host of its own, read from "HomeScreen/WeaponScroller.ccbi" for that popup and
// removed once it has closed.
//
// The host plays its file's "show" and "hide" sequences with the "swipe" and "close" sounds,
// tells whether a popup is on screen through the static isActive, and once hidden calls back the
// screen that opened it and removes itself. Popups close their host with hide(), the host being
// the parent of their parent (the file's child with tag 10 holds the popup). A popup that needs
// the back key and the close button for itself installs a hide delegate, which hide() calls
// instead of closing.
//
// One popup at a time: the screens open a popup only while isActive is false. A close callback
// may open the next popup at once (isActive is cleared before it runs); the old host is removed
// right after it returns, and the host and its animation manager stay alive until then.
//
// The file: the members "closeButton" (an image menu item whose selector is "hide") and
// "tabHeading" (a label), a child with tag 10 (the popup's place), a child with tag 11 (the
// backdrop) and the sequences "show" and "hide".

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/ActionInstant.h"
#include "engine/Layer.h"

namespace engine {
class LabelTTF;
class MenuItemImage;
namespace ccb {
class AnimationManager;
}
}  // namespace engine
class Pagination;

class PopupContainer : public engine::Layer,
                       public engine::ccb::MemberBinding,
                       public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kFile = "HomeScreen/WeaponScroller.ccbi";
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/PopupContainer.cpp";
    static constexpr int kContentTag = 10;
    static constexpr int kBackdropTag = 11;
    static constexpr int kZOrder = 21;

    // True from the moment a host starts showing until a host has finished hiding.
    static bool isActive;

    static PopupContainer* create();
    ~PopupContainer() override;
    bool init() override;

    // Reads a new host for a popup (the building steps every opening screen shares): z order
    // kZOrder, and the animation manager of its file kept by the screen in screenManager (the
    // manager the screen kept for its previous host is released) as well as by the host. Null,
    // logged, when the file cannot be read; screenManager is then left as it was.
    static PopupContainer* load(engine::ccb::AnimationManager*& screenManager);

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Starts showing: plays "swipe", marks a popup active and runs "show" (unless a sequence
    // runs already); the backdrop is scaled to 4 x ScaleFactorForUI in every case. A host
    // without a manager is shown at once.
    void show();
    // The close request of the close button and of the popups (the sender is not used): the
    // hide delegate when one is set; nothing while a sequence runs; else "close" and the "hide"
    // sequence, after which the host is removed. A host without a manager closes at once.
    void hide(engine::Ref* sender);
    // hide() for a popup that has latched its own closing and cannot be asked twice: a request
    // that arrives while "show" runs is kept and carried out when "show" ends, instead of being
    // dropped; one that arrives while "hide" runs is done already.
    void hideWhenShown();
    // The end of "show".
    void toggleDataView();
    // The end of "hide": clears isActive, calls the close callback and leaves its parent.
    void hideAndRemove();

    // The shop's tabs: each fills the host, centres it on the window and shows it; the caller
    // adds the host to its screen.
    void showWalls();
    void showWeapons();
    void showPowerUps();
    void showDavuZezi();
    void showMarket();

    // The node that holds the popup (the child with tag 10), or null when the file lacks it.
    engine::Node* content() const;
    // Adds the popup to the content node at the z order; logged and ignored without one.
    void addPopup(engine::Node* popup, int zOrder = 0);
    bool isBusy() const { return busy; }

    // The host's manager; set by load() (the host holds a reference).
    void setAnimationManager(engine::ccb::AnimationManager* manager);
    engine::ccb::AnimationManager* getAnimationManager() const { return animationManager; }

    // Set directly by whoever opens or fills the host (see the class comment).
    engine::Ref* hideDelegateTarget = nullptr;
    engine::SEL_CallFunc hideDelegate = nullptr;
    engine::SEL_CallFunc closeCallback = nullptr;
    engine::Ref* closeCallbackTarget = nullptr;

    template <class T>
    void setCloseCallback(T* target, void (T::*callback)()) {
        closeCallbackTarget = target;
        closeCallback = static_cast<engine::SEL_CallFunc>(callback);
    }
    template <class T>
    void setHideDelegate(T* target, void (T::*delegate)()) {
        hideDelegateTarget = target;
        hideDelegate = static_cast<engine::SEL_CallFunc>(delegate);
    }
    void clearHideDelegate() {
        hideDelegateTarget = nullptr;
        hideDelegate = nullptr;
    }

    engine::MenuItemImage* closeButton = nullptr;
    engine::LabelTTF* tabHeading = nullptr;

  private:
    PopupContainer() = default;
    void centreOnWindow();
    void setHeading(const char* text);

    engine::ccb::AnimationManager* animationManager = nullptr;  // retained
    Pagination* pagination = nullptr;                           // a descendant, not retained
    bool busy = false;
    bool hiding = false;
    // hideWhenShown() arrived during "show".
    bool hidePending = false;
    // This host marked a popup active and has not finished hiding.
    bool marksActive = false;
};
