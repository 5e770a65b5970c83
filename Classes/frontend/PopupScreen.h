#pragma once
// What the home hub and the title screen share: both open their popups the same way, each in a
// new popup host, and offer the same social openers, prompts and quit dialog.
//
// One popup at a time: every opener does nothing while PopupContainer::isActive is set, except
// when it runs as the close callback of the host that has just closed (isActive is cleared
// before that callback), which is how one popup leads to the next.

#include <string>

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "frontend/CTA.h"

namespace engine {
namespace ccb {
class AnimationManager;
}
}  // namespace engine
class DavuZeziBuy;
class FriendsMFS;
class PopupContainer;

class PopupScreen : public engine::Layer {
  public:
    ~PopupScreen() override;

    // Enables or disables the screen's own buttons (the hub's ten, the title screen's two).
    virtual void enableMenus(bool enable) = 0;
    // The default close callback of the screen's hosts.
    virtual void PopupCloseCallback() = 0;

    // A new host for a popup: read, z order 21, its manager kept, the screen's buttons disabled
    // and PopupCloseCallback as its close callback. Null, logged, when it cannot be read.
    PopupContainer* loadPopup();
    // Disables the buttons and sets the default close callback on the host.
    void PopupPreLaunch(PopupContainer* host);

    // The Google Play Games button: the network toast when offline; the popup when signed in,
    // else the sign-in.
    void GplusClicked(engine::Ref* sender);
    void showGP() { GplusClicked(nullptr); }
    virtual void facebookClicked(engine::Ref* sender) = 0;
    void showFB() { facebookClicked(nullptr); }
    // The friend pickers (help friends, invite, ask for lives), centred; each returns whether a
    // picker is shown.
    bool sendGiftsCallBack();
    bool sendInviteCallBack();
    bool showAskFriendsPopUp();
    // The same as close callbacks: a popup that leads to a picker makes one of these its host's
    // close callback.
    void giftPickerAfterClose() { sendGiftsCallBack(); }
    void invitePickerAfterClose() { sendInviteCallBack(); }
    // Once a day of the year, while logged in to Facebook and online: the invite picker (when
    // there are friends to invite and a random draw is even) or the help-friends picker.
    void showSocialPerDay();
    // Records the rating and opens the game's store page, then closes the prompt.
    void rateUsClicked(engine::Ref* sender);
    // Quits the game (the quit dialog's button).
    void quitClicked(engine::Ref* sender);

    PopupContainer* getCurrentPopup() const { return currentPopup; }

  protected:
    PopupScreen() = default;

    // Called by loadPopup before the buttons are disabled (the hub hides its markers).
    virtual void onPopupLoading() {}

    // Placements of a popup in a host placed at the window's centre: centred (the popup at
    // (0, 0) counting its anchor) and offset (the popup's origin at the window's origin).
    void addCentred(PopupContainer* host, engine::Node* popup, int zOrder = 0);
    void addOffset(PopupContainer* host, engine::Node* popup);
    // Adds the host to the screen and shows it.
    void present(PopupContainer* host);

    // Opens the friend picker the factory makes; false when none could be shown.
    bool openPicker(FriendsMFS* (*makePicker)());
    // The two-button dialog in a new centred host: heading and message ("" keeps the file's
    // text), the left and right buttons' texts ("" keeps them) and targets; the close button
    // hides the host. The dialog's attached manager is cleared unless keepManager. Null when
    // the host or the dialog cannot be read (the screen's buttons are enabled again).
    DavuZeziBuy* openConfirmation(const char* heading, const char* message, const char* leftText,
                                  engine::Ref* leftTarget, engine::SEL_MenuHandler left,
                                  const char* rightText, engine::Ref* rightTarget,
                                  engine::SEL_MenuHandler right, bool keepManager = false);
    // The rating prompt, when "isRated" is false, no stage was lost in this run, no popup is
    // active and the stages won in total are a multiple of `every` (at least `every`).
    void showRateUsPrompt(int every, const char* heading, const char* message, const char* later,
                          const char* yes, bool keepManager);
    // The quit dialog with the message.
    void showQuitDialog(const char* message);
    // The promotion box, once per `shownFlag`, when the remote variables ask for it at "main".
    void showPromoBoxOnce(bool* shownFlag);
    // The back key's first step: a speech bubble (the child with tag 2014) on the screen gets a
    // touch-began, as for a tap away from any control it points at. False when there is none.
    bool passBackToSpeechBubble();

    static constexpr int kSpeechBubbleTag = 2014;

    PopupContainer* currentPopup = nullptr;                          // retained
    engine::ccb::AnimationManager* popupAnimationManager = nullptr;  // retained
};
