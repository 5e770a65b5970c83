#pragma once
// The social login popup ("HomeScreen/ShareScreen.ccbi", custom class "ShareScreen"): three
// login buttons (Google, Facebook and the player service behind the messaging app's button), each
// asking the Java side for the login. While it exists it listens to the answers of the Facebook
// login, the player-service login and the two Facebook friend lists, and shows a short blinking
// status label in its middle for each; every Facebook login answer also asks for both friend
// lists, and only one that succeeded records the player as logged in. It appears and hides with
// its file's sequences "appear" and "hide".
//
// The home hub keeps it as a direct child (HomeScreen::loginClicked shows it, the hub's back key
// and the popup's close button, which the hub wires, hide it); the end of "hide" gives the hub
// its buttons back. It takes no touches or keys of its own and is never removed by its own code.

#include <string>

#include "ccb/ControlSelectorResolver.h"
#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Node.h"

namespace engine {
class MenuItem;
class MenuItemImage;
namespace ccb {
class AnimationManager;
}
}  // namespace engine

class ShareScreen : public engine::Node,
                    public engine::ccb::MemberBinding,
                    public engine::ccb::MenuSelectorResolver,
                    public engine::ccb::ControlSelectorResolver {
  public:
    static constexpr const char* kFile = "HomeScreen/ShareScreen.ccbi";
    static constexpr const char* kAssertBoxFile = "Classes/ShareScreen.cpp";
    static constexpr const char* kLogTag = "QuorixCpp";
    static constexpr const char* kLabelFont = "Thonburi";
    static constexpr float kLabelFontSize = 34.0f;
    static constexpr int kLabelZOrder = 16;
    // The close button: the item tagged kCloseTag of the menu tagged kMenuTag inside the content
    // node tagged kContentTag, the child that handleScale scales.
    static constexpr int kContentTag = 1;
    static constexpr int kMenuTag = 8;
    static constexpr int kCloseTag = 9;

    // The popup read from its file: invisible, bound, its buttons hidden for the logins already
    // made, scaled, with its file's animation manager playing its sequences (autoreleased).
    // Null, logged, when the file cannot be read.
    static ShareScreen* getNode();
    static ShareScreen* create();
    ~ShareScreen() override;
    // Not busy, no buttons, as large as the window, listening to the four answers.
    bool init() override;

    // "m_google", "m_facebook" and "m_tokko" bind image menu items.
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    // "googleClicked", "facebookClicked" and "tokkoClicked".
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;
    engine::ccb::SEL_ControlHandler onResolveControlSelector(engine::Ref* target,
                                                             const std::string& name) override;

    void googleClicked(engine::Ref* sender);
    void facebookClicked(engine::Ref* sender);
    // The player service's login; its successful answer is "USER_DATA_JSON".
    void tokkoClicked(engine::Ref* sender);

    // Hides the button of each login the settings record ("isFbLoggedin", "isGpLoggedin",
    // "isTokkoLoggedin"); the others keep their file's visibility.
    void initialSetUp();
    // Multiplies the scale of each direct child by ScaleFactorForUI.
    void handleScale();
    // Shows the popup and runs "appear".
    void appear();
    // Runs "hide"; the popup hides when it ends.
    void dissapper();
    // The end of a sequence: logged; the end of "hide" hides the popup and gives the hub (its
    // parent, when that is the hub) its buttons back.
    void animFinished();

    // The answers: each shows its status label and logs the answer's status and size (never the
    // answer itself: it carries the player's tokens).
    void loginCallBack();
    // A Facebook login that succeeded records "isFbLoggedin" (not flushed; the bridge has
    // already flushed it); every answer asks for both friend lists.
    void loginFbCallBack();
    void allFbFriendsCallBack();
    void fbInappFriendsCallBack();
    // Not observed: the Google sign-in answer shows no label.
    void loginGoogleCallBack();

    bool isBusy() const { return busy; }
    // The close button of the file, for the one who shows the popup; null without one.
    engine::MenuItem* closeButton() const;

    engine::MenuItemImage* m_facebook = nullptr;  // retained
    engine::MenuItemImage* m_google = nullptr;    // retained
    engine::MenuItemImage* m_tokko = nullptr;     // retained

  private:
    ShareScreen() = default;
    // Adds the blinking label with the text in the middle of the window.
    void showStatus(const std::string& text);
    void logAnswer(const char* what, const std::string& answer);

    // The file's manager: the popup's user object keeps it; not retained here.
    engine::ccb::AnimationManager* animationManager = nullptr;
    bool busy = false;
};
