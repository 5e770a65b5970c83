#pragma once
// The received gifts ("DialogBoxes/GiftsReceived.ccbi", custom class "GiftsReceivedPopUp"): the
// hub shows it when friends have sent the player Davu Zezi, either as Facebook gift requests
// (Quorix::m_fbGiftUser, type "FB") or from the messaging app (Quorix::tokkoGiftName, type
// "TOKKO", compared exactly; any other type is Facebook). The Facebook type consumes the shown
// requests at the Java side as it is set up and can send a Roze Ror back to every sender; the
// messaging app's gift is acknowledged with "OK". Both buttons close the popup through its host.
//
// Calling order, as the hub uses it: getGiftsLayer, the popup added to a host's content node,
// setType, doinitalSetUp, the host shown; then the buttons.

#include <string>

#include "ccb/ControlSelectorResolver.h"
#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Layer.h"

namespace engine {
class LabelTTF;
}
class TextImageButton;

class GiftsReceivedPopUp : public engine::Layer,
                           public engine::ccb::MemberBinding,
                           public engine::ccb::MenuSelectorResolver,
                           public engine::ccb::ControlSelectorResolver {
  public:
    static constexpr const char* kFile = "DialogBoxes/GiftsReceived.ccbi";
    static constexpr const char* kAssertBoxFile = "Classes/GiftsReceivedPopUp.cpp";
    static constexpr const char* kTokkoType = "TOKKO";

    // The popup read from its file and scaled by ScaleFactorForUIMin (autoreleased); its host
    // animates it. Null, logged, when the file cannot be read.
    static GiftsReceivedPopUp* getGiftsLayer();
    static GiftsReceivedPopUp* create();
    ~GiftsReceivedPopUp() override;
    bool init() override;

    // "Heading" and "PeopleList" bind labels, "LeftButton" a TextImageButton.
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    // "sendBackClicked" gives sendBack, "hide" gives closeButtonClicked.
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;
    engine::ccb::SEL_ControlHandler onResolveControlSelector(engine::Ref* target,
                                                             const std::string& name) override;

    void setType(const std::string& newType) { type = newType; }
    const std::string& getType() const { return type; }
    // Fills the popup for its type: the messaging app's sender, or the Facebook senders (with
    // the "social_gift_received" row, and every pending request consumed at the Java side; the
    // list itself stays, for the send-back).
    void doinitalSetUp();
    // The line naming the senders of count Facebook requests: " <first sender> has sent you a
    // Roze Ror", or " <first sender> and <count - 1> others have sent you Davu Zezi"; a single
    // space for a negative count.
    std::string buttomText(int count) const;
    // Facebook: a Roze Ror to every sender (repeats kept), the "social_send_back" row, the list
    // emptied, the popup closed; nothing at all with an empty list. Messaging app: the gift is
    // acknowledged (its sender forgotten) and the popup closed.
    void sendBack(engine::Ref* sender);
    // Empties the Facebook list (the messaging app's sender stays) and closes the host.
    void closeButtonClicked(engine::Ref* sender);

    engine::LabelTTF* Heading = nullptr;     // retained
    engine::LabelTTF* PeopleList = nullptr;  // retained
    TextImageButton* LeftButton = nullptr;   // retained

  private:
    GiftsReceivedPopUp() = default;
    bool isTokko() const { return type == kTokkoType; }

    std::string type;
};
