#pragma once
// The Facebook popup ("HomeScreen/FaceBookPopUp.ccbi", custom class "FacebookPopUp"), behind the
// Facebook button of the title screen and the hub, and the hub's messaging-app connection
// dialog. Its buttons, told apart by their tags: 1 sends friends a Roze Ror, 2 invites friends,
// 3 opens the game's Facebook page. Of type "TOKKO" (exactly) the first two open the messaging
// app's friend picker on the Java side; of any other type the popup's host closes and the
// screen that holds it opens the help-friends or the invite picker in a new host.

#include <string>

#include "ccb/ControlSelectorResolver.h"
#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Layer.h"

namespace engine {
class LabelTTF;
}

class FacebookPopUp : public engine::Layer,
                      public engine::ccb::MemberBinding,
                      public engine::ccb::MenuSelectorResolver,
                      public engine::ccb::ControlSelectorResolver {
  public:
    static constexpr const char* kFile = "HomeScreen/FaceBookPopUp.ccbi";
    static constexpr const char* kAssertBoxFile = "Classes/FacebookPopUp.cpp";
    static constexpr const char* kTokkoType = "TOKKO";
    static constexpr int kTag = 12;
    static constexpr int kGiftTag = 1;
    static constexpr int kInviteTag = 2;
    static constexpr int kPageTag = 3;
    // What the messaging app's picker is asked for: (kTokkoLimit, TOKKO_FILTER_IN_APP, mode).
    static constexpr int kTokkoLimit = 100;
    static constexpr int kTokkoInviteMode = 1;
    static constexpr int kTokkoGiftMode = 2;

    // The popup read from its file, scaled, with tag kTag (autoreleased), of no type yet; its
    // host animates it. Null, logged, when the file cannot be read.
    static FacebookPopUp* getNode();
    static FacebookPopUp* create();
    ~FacebookPopUp() override;
    bool init() override;

    // "scaleNode" binds any node, "heading" a label; other names and targets are ignored.
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    // "buttonClicked" and "hide".
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;
    engine::ccb::SEL_ControlHandler onResolveControlSelector(engine::Ref* target,
                                                             const std::string& name) override;

    // "TOKKO" for the messaging app; anything else is Facebook.
    void setType(const std::string& newType) { type = newType; }
    const std::string& getType() const { return type; }
    // scaleNode's scale := the popup's scale x ScaleFactorForUIMin; the buttons tagged 1 to 3 get
    // their pressed and disabled images.
    void handleScale();
    // The tagged buttons (see the class comment); nothing outside a popup host.
    void buttonClicked(engine::Ref* sender);
    // The close sound, then the host's hide (only the sound outside a host).
    void hide(engine::Ref* sender);

    engine::Node* getScaleNode() const { return scaleNode; }

    engine::LabelTTF* heading = nullptr;  // retained

  private:
    FacebookPopUp() = default;
    bool isTokko() const { return type == kTokkoType; }

    engine::Node* scaleNode = nullptr;  // retained
    std::string type;
};
