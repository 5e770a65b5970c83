/*
 * Checks how gift notices delivered through HostCallbacks become a popup on the hub, and what the
 * player's answer does to the pending gifts. A test first feeds in Facebook requests, a
 * messaging-app sender or both, then enters the hub, which opens the popup. From there it presses
 * a button and reads the calls recorded at the host, the analytics rows and Quorix::m_fbGiftUser,
 * the pending list shared by popup and hub. Closing takes time, so clock advances separate what
 * happens at the press from what happens once the hide has ended.
 */
#include "social/GiftsReceivedPopUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/social/SocialTest.h"
#include "base/NotificationCenter.h"
#include "bridge/HostCallbacks.h"
#include "bridge/Quorix.h"
#include "data/Analytics.h"
#include "engine/LabelTTF.h"
#include "social/FriendRequests.h"
#include "ui/TextImageButton.h"

namespace {

using Strings = std::vector<std::string>;

// The Java side's answer with the gift requests: (request id, sender name, sender id) each.
std::string giftAnswer(const std::vector<Strings>& gifts) {
    std::string data;
    for (const Strings& g : gifts) {
        // The strings go into the JSON without escaping, so a caller passes them already escaped.
        // The separator is written only when data already holds an entry, so one gift gives no
        // comma and an empty list gives "data":[].
        data += std::string(data.empty() ? "" : ",") + R"({"id":")" + g[0] +
                R"(","from":{"name":")" + g[1] + R"(","id":")" + g[2] + R"("}})";
    }
    return R"({"responseStatus":"SUCCESS","data":[)" + data + "]}";
}

class GiftsReceivedPopUpTest : public zozi_test::SocialTest {
  protected:
    void SetUp() override {
        SocialTest::SetUp();
        // This id turns up as the second column of the analytics rows compared below.
        Quorix::qevid = "q1";
    }
    // The hub entered with what the Java side delivered, and its popup once shown.
    GiftsReceivedPopUp* enterWith(const std::vector<Strings>& gifts,
                                  const std::string& tokko = "") {
        // An empty list makes no callback at all, which is different from delivering an answer
        // whose data is empty. Both deliveries come before enterHub because entering is when the
        // hub looks for gifts.
        if (!gifts.empty()) {
            HostCallbacks::setFbRequestData(giftAnswer(gifts));
        }
        if (!tokko.empty()) {
            HostCallbacks::tokkoGiftCallBack(tokko);
        }
        hub_ = enterHub();
        advance(kShowSeconds);
        return popupIn<GiftsReceivedPopUp>(hub_);
    }
    HomeScreen* hub_ = nullptr;
};

TEST_F(GiftsReceivedPopUpTest, FacebookGiftsNameTheFirstSenderAndAreConsumedAtTheHost) {
    Analytics::sharedAnalytics()->addValue(STAGES_COMPLETED, 20);  // a rating would be due
    // Three requests from two senders. The C++ literal for the second id is r\"2 in the JSON text
    // and r"2 once parsed. Ann appears twice because the line counts gifts, not people: 3 gifts
    // read as the first sender and 2 others.
    GiftsReceivedPopUp* popup =
        enterWith({{"r1", "Ann", "a"}, {"r\\\"2", "Bø", "b"}, {"r3", "Ann", "a"}});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getType(), "FB");
    EXPECT_EQ(popup->PeopleList->getString(), " Ann and 2 others have sent you Davu Zezi");
    EXPECT_EQ(
        rowsOf("social_gift_received"),
        (std::vector<Strings>{{"social_gift_received", "q1", "3", "", "", "", "", "", "", ""}}));
    // An id is outside text: it goes to the host escaped.
    EXPECT_EQ(argsOf("clearFbData"), (std::vector<Strings>{{R"({"ids":["r1","r\"2","r3"]})"}}));
    EXPECT_EQ(Quorix::m_fbGiftUser.size(), 3u);  // kept for the send-back
    // The one prompt of this entry; the popup is where the player sees it.
    EXPECT_EQ(hub_->getCurrentPopup()->getPosition(), engine::Vec2(160, 240));
    EXPECT_EQ(popup->PeopleList->convertToWorldSpaceAR(engine::Vec2()).x, 160);
    // The hub's own buttons are off while a popup is up.
    EXPECT_FALSE(hub_->fbButton->isEnabled());
}

TEST_F(GiftsReceivedPopUpTest, TheSenderLineForEachCount) {
    struct Case {
        int count;
        const char* line;
    };
    // One pending gift is enough here, because the count is passed to buttomText as an argument
    // and only the name is taken from the pending list.
    HostCallbacks::setFbRequestData(giftAnswer({{"r1", "Zoë", "z"}}));
    GiftsReceivedPopUp* popup = GiftsReceivedPopUp::getGiftsLayer();
    ASSERT_NE(popup, nullptr);
    // Below zero there is just a space, 0 and 1 share the singular line, and from 2 on the number
    // shown is the count less one, so 3 gives "2 others".
    for (const Case& c : {Case{-1, " "}, Case{0, " Zoë has sent you a Roze Ror"},
                          Case{1, " Zoë has sent you a Roze Ror"},
                          Case{2, " Zoë and 1 others have sent you Davu Zezi"},
                          Case{3, " Zoë and 2 others have sent you Davu Zezi"}}) {
        EXPECT_EQ(popup->buttomText(c.count), c.line) << c.count;
    }
    // With no first sender to name, the line keeps its wording and leaves the name out instead of
    // reading past the end of the list.
    Quorix::m_fbGiftUser.clear();
    EXPECT_EQ(popup->buttomText(0), " has sent you a Roze Ror");
}

TEST_F(GiftsReceivedPopUpTest, SendingBackReachesEverySenderOnceForEachGiftAndCloses) {
    GiftsReceivedPopUp* popup =
        enterWith({{"r1", "Ann", "a"}, {"r2", "Bo", "b"}, {"r3", "Ann", "a"}});
    ASSERT_NE(popup, nullptr);
    tapNode(popup->LeftButton);
    // The ids are joined in the order of the gifts and repeats are kept, so Ann, who sent two, is
    // listed twice and gets two back.
    EXPECT_EQ(argsOf("sendFbRequest"),
              (std::vector<Strings>{{"a,b,a", FriendRequests::giftText()}}));
    EXPECT_EQ(rowsOf("social_send_back").at(0),
              (Strings{"social_send_back", "q1", "3", "", "", "", "", "", "", ""}));
    // The list is emptied by the press itself, before the hide animation has run.
    EXPECT_TRUE(Quorix::m_fbGiftUser.empty());
    advance(kHideSeconds);
    EXPECT_FALSE(PopupContainer::isActive);
    EXPECT_TRUE(hub_->fbButton->isEnabled());
    // Nothing pending any more: the next lives update opens nothing.
    engine::NotificationCenter::getInstance().postNotification("LIFE_UPDATED");
    EXPECT_FALSE(PopupContainer::isActive);
}

TEST_F(GiftsReceivedPopUpTest, AListEmptiedWhileOpenSendsNothingAndLaterCloses) {
    GiftsReceivedPopUp* popup = enterWith({{"r1", "Ann", "a"}});
    ASSERT_NE(popup, nullptr);
    // A successful answer with no entries replaces the pending list while the popup is still
    // showing the old one.
    HostCallbacks::setFbRequestData(R"({"responseStatus":"SUCCESS","data":[]})");
    popup->sendBack(nullptr);
    // Waiting a full hide time shows that the popup is really staying, not merely still on its way
    // out.
    advance(kHideSeconds);
    EXPECT_TRUE(PopupContainer::isActive);
    EXPECT_EQ(host_.countOf("sendFbRequest"), 0u);
    EXPECT_TRUE(rowsOf("social_send_back").empty());
    popup->closeButtonClicked(nullptr);
    advance(kHideSeconds);
    EXPECT_FALSE(PopupContainer::isActive);
}

TEST_F(GiftsReceivedPopUpTest, ASendBackTheHostCannotMakeCountsNothingButStillCloses) {
    GiftsReceivedPopUp* popup = enterWith({{"r1", "Ann", "a"}});
    ASSERT_NE(popup, nullptr);
    // From here on the host has no such method, so the send fails when it is tried.
    host_.setMissing("sendFbRequest");
    popup->sendBack(nullptr);
    // The analytics row depends on the send having been made, while emptying the list and closing
    // do not.
    EXPECT_TRUE(rowsOf("social_send_back").empty());
    EXPECT_TRUE(Quorix::m_fbGiftUser.empty());
    advance(kHideSeconds);
    EXPECT_FALSE(PopupContainer::isActive);
}

TEST_F(GiftsReceivedPopUpTest, AMessagingAppGiftIsShownAloneAndStaysUntilAcknowledged) {
    // Both kinds of gift are pending at once, and the messaging app's takes precedence.
    GiftsReceivedPopUp* popup = enterWith({{"r1", "Ann", "a"}}, "Zoe");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getType(), GiftsReceivedPopUp::kTokkoType);
    EXPECT_EQ(popup->PeopleList->getString(), "Zoe has sent you a Roze Ror!");
    EXPECT_EQ(popup->LeftButton->getTextLabel()->getString(), "OK");
    // The Facebook requests were not shown, so they are neither counted as received nor cleared at
    // the host.
    EXPECT_TRUE(rowsOf("social_gift_received").empty());
    EXPECT_EQ(host_.countOf("clearFbData"), 0u);

    // "Later" forgets the Facebook requests but not the messaging app's gift.
    popup->closeButtonClicked(nullptr);
    advance(kHideSeconds);
    EXPECT_TRUE(Quorix::m_fbGiftUser.empty());
    EXPECT_EQ(Quorix::tokkoGiftName, "Zoe");
    // This is the hub's check for pending gifts, called directly. The name that survived "Later"
    // is enough to open the popup again.
    hub_->LifeUpdated();
    advance(kShowSeconds);
    GiftsReceivedPopUp* again = popupIn<GiftsReceivedPopUp>(hub_);
    ASSERT_NE(again, nullptr);
    tapNode(again->LeftButton);  // "OK"
    EXPECT_EQ(Quorix::tokkoGiftName, "");
    EXPECT_EQ(host_.countOf("sendFbRequest"), 0u);
    advance(kHideSeconds);
    EXPECT_FALSE(PopupContainer::isActive);
}

TEST_F(GiftsReceivedPopUpTest, TheBackKeyClosesTheHostAndTheSameGiftsComeBackAtTheNextCheck) {
    GiftsReceivedPopUp* popup = enterWith({{"r1", "Ann", "a"}});
    ASSERT_NE(popup, nullptr);
    // The back key closes the host without going through the popup's own buttons, so nothing
    // empties the pending list.
    pressBack();
    advance(kHideSeconds);
    EXPECT_FALSE(PopupContainer::isActive);
    EXPECT_EQ(Quorix::m_fbGiftUser.size(), 1u);
    hub_->LifeUpdated();
    EXPECT_NE(popupIn<GiftsReceivedPopUp>(hub_), nullptr);
    // One call from entering the hub and one from the check above, as each showing of the Facebook
    // gifts clears them at the host.
    EXPECT_EQ(host_.countOf("clearFbData"), 2u);  // consumed again
}

TEST_F(GiftsReceivedPopUpTest, OutsideAHostTheButtonsEmptyTheListAndCloseNothing) {
    // Without a hub the test does the hub's part itself: it creates the popup, puts it on screen,
    // sets its type and only then runs doinitalSetUp.
    HostCallbacks::setFbRequestData(giftAnswer({{"r1", "Ann", "a"}}));
    GiftsReceivedPopUp* popup = GiftsReceivedPopUp::getGiftsLayer();
    ASSERT_NE(popup, nullptr);
    show(popup);
    popup->setType("FB");
    popup->doinitalSetUp();
    // Capturing starts just before the press, so the message found below comes from sendBack and
    // not from the set-up.
    zozi_test::LogCapture logs;
    popup->sendBack(nullptr);
    EXPECT_TRUE(Quorix::m_fbGiftUser.empty());
    EXPECT_TRUE(logs.contains("not in a popup host"));
}

}  // namespace
