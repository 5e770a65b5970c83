/*
 * Drives the settings panel that the hub owns: the tests call its click handlers or tap its nodes,
 * let scene time pass, then read the stored settings, audio volumes, picture names, stage requests
 * and recorded host calls. Every test starts from a fresh hub with the panel still closed. The
 * restart tests go through a confirmation dialog, whose left button spends a life and requests the
 * stage, or leads to the lives dialog when none is left.
 */
#include "frontend/SettingScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/frontend/FrontendTest.h"
#include "base/UserDefault.h"
#include "data/StagesSystem.h"
#include "engine/LabelTTF.h"
#include "engine/TransitionFade.h"
#include "frontend/DavuZeziBuy.h"
#include "host/HostBridge.h"
#include "ui/AnimatedButtons.h"
#include "ui/TextImageButton.h"

namespace {

class SettingScreenTest : public zozi_test::FrontendTest {
  protected:
    // Both pointers are checked with ASSERT here, and googletest skips a test's body after a fatal
    // failure in SetUp, so the tests use hub_ and panel_ without checking them again.
    void SetUp() override {
        FrontendTest::SetUp();
        loadShippedLevels();
        hub_ = enterHub();
        ASSERT_NE(hub_, nullptr);
        panel_ = hub_->getSettingPanel();
        ASSERT_NE(panel_, nullptr);
    }
    void open() {
        hub_->settingsPanelClicked(nullptr);
        advance(0.3f);
    }
    // Calls the handler directly, then waits so that the dialog can take taps. The result is
    // whatever dialog the panel holds at that moment, which is null if none is open.
    DavuZeziBuy* openRestart() {
        panel_->restartClicked(nullptr);
        advance(0.35f);
        return panel_->getConfirmationDialog();
    }
    // The newest toast wins. With no toast recorded it returns early, since back() on an empty
    // vector is undefined.
    std::string lastToast() {
        auto toasts = host_.callsOf("showToastMsg");
        return toasts.empty() ? "" : toasts.back().args.at(0);
    }
    HomeScreen* hub_ = nullptr;
    SettingScreen* panel_ = nullptr;
};

TEST_F(SettingScreenTest, TheMusicAndSoundSwitchesChangeTheirSettingsPicturesAndVolumes) {
    EXPECT_FALSE(panel_->isVisible());
    open();
    EXPECT_TRUE(panel_->isVisible());
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
    // One row per switch. "on" is the word that starts both toasts, and "off" is the stem of both
    // picture names: "Btn_Music" gives "Btn_Music_On.png" and "Btn_Music_Off.png". The volume is a
    // function so that it is read anew after each press.
    struct Case {
        std::function<void()> press;
        AnimatedButtons* button;
        const char* key;
        const char* on;
        const char* off;
        std::function<float()> volume;
    };
    engine::RecordingAudioEngine* sounds = audio();
    const Case cases[] = {
        {[this] { panel_->musicClicked(nullptr); }, panel_->music, "isVolumeOn", "Music",
         "Btn_Music", [sounds] { return sounds->getBackgroundMusicVolume(); }},
        {[this] { panel_->soundClicked(nullptr); }, panel_->sound, "isSoundOn", "Sound",
         "Btn_Sound", [sounds] { return sounds->getEffectsVolume(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        AnimatedButtons* button = c.button;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->replacementFrame, std::string(c.off) + "_On.png");
        size_t clicks = soundCount("button");
        c.press();
        // The default is the opposite of the expected value, here and after the second press, so a
        // key that was never written fails the check.
        EXPECT_FALSE(settings().getBoolForKey(c.key, true));
        EXPECT_FLOAT_EQ(c.volume(), 0.0f);
        EXPECT_EQ(button->replacementFrame, std::string(c.off) + "_Off.png");
        EXPECT_EQ(lastToast(), std::string(c.on) + " Off");
        EXPECT_EQ(soundCount("button"), clicks);  // no click when switching off
        c.press();
        EXPECT_TRUE(settings().getBoolForKey(c.key, false));
        EXPECT_FLOAT_EQ(c.volume(), 1.0f);
        EXPECT_EQ(button->replacementFrame, std::string(c.off) + "_On.png");
        EXPECT_EQ(lastToast(), std::string(c.on) + " On");
    }
    EXPECT_GE(soundCount("button"), 1u);
}

TEST_F(SettingScreenTest, TheNotificationSwitchAndTheLinks) {
    panel_->notificationsClicked(nullptr);
    EXPECT_EQ(host_.callsOf("setNotifications").back().args.at(0), "false");
    EXPECT_EQ(lastToast(), "Notifications Off");
    EXPECT_EQ(panel_->notification->replacementFrame, "Btn_Notification_Off.png");

    // The two nodes differ only in their tag, which is how linkClicked tells the terms from the
    // privacy page.
    engine::Node* terms = engine::Node::create();
    terms->setTag(20);
    engine::Node* privacy = engine::Node::create();
    privacy->setTag(21);
    panel_->linkClicked(terms);  // offline: the toast only
    EXPECT_EQ(host_.countOf("openURL"), 0u);
    host_.answerBool("isNetworkConnected", true);
    panel_->linkClicked(terms);
    panel_->linkClicked(privacy);
    auto urls = host_.callsOf("openURL");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0].args.at(0), ZOZI_TERMS_URL);
    EXPECT_EQ(urls[1].args.at(0), ZOZI_PRIVACY_URL);
}

// The fixture's host, noting "currentStage" each time a life is spent: the restart stores the
// area's first stage before it spends the life and enters the stage, which stores its own.
class StageAtLifeHost : public host::HostBridge {
  public:
    explicit StageAtLifeHost(host::HostBridge* next) : next_(next) {}
    // The stage is read before the call is forwarded, so it is the value at the moment of
    // spending. A missing key is noted as -1.
    bool callVoid(const host::Call& call) override {
        if (call.method == "consumeLife") {
            stages.push_back(
                engine::UserDefault::getInstance().getIntegerForKey("currentStage", -1));
        }
        return next_->callVoid(call);
    }
    bool callBool(const host::Call& call, bool* out) override { return next_->callBool(call, out); }
    bool callInt(const host::Call& call, int* out) override { return next_->callInt(call, out); }
    bool callString(const host::Call& call, std::string* out, bool* isNull) override {
        return next_->callString(call, out, isNull);
    }
    std::vector<int> stages;

  private:
    host::HostBridge* next_;
};

TEST_F(SettingScreenTest, RestartPlaysTheStageAgainSpendingOneLifeForOneTap) {
    settings().setIntegerForKey("currentStage", 9);
    const Areas* area = StagesSystem::getAreaForStage(9);
    ASSERT_NE(area, nullptr);
    // The area must start before stage 9; otherwise the area's first stage and the restarted one
    // would be the same number and the spy could not tell which was stored.
    ASSERT_LT(area->start, 9);
    // The spy forwards every call to host_, so host_ still counts "consumeLife" and gives its
    // usual answers.
    StageAtLifeHost spy(&host_);
    host::setCurrent(&spy);
    open();
    DavuZeziBuy* dialog = openRestart();
    ASSERT_NE(dialog, nullptr);
    panel_->restartClicked(nullptr);  // a second press while it is open does nothing
    EXPECT_EQ(panel_->getConfirmationDialog(), dialog);
    // No time passes between the two taps, so the second one reaches a dialog already acted on.
    // One life and one stage request are expected from the pair.
    tapNode(dialog->LeftButton);
    tapNode(dialog->LeftButton);
    // The panel goes back to the area's start; the stage it restarts sets itself again.
    EXPECT_EQ(spy.stages, std::vector<int>{area->start});
    host::setCurrent(&host_);
    EXPECT_EQ(settings().getIntegerForKey("currentStage", 0), 9);
    EXPECT_EQ(host_.countOf("consumeLife"), 1u);
    EXPECT_EQ(stageRequests(), (std::vector<StageRequest>{{9, false}}));
    EXPECT_NE(dynamic_cast<engine::TransitionFadeTR*>(director()->getNextScene()), nullptr);
}

TEST_F(SettingScreenTest, TheDialogsOtherButtonsCloseItAndKeepTheLives) {
    open();
    // The second round opens the dialog on the same panel again, so it also shows that closing
    // leaves the restart button usable.
    for (TextImageButton* DavuZeziBuy::*button :
         {&DavuZeziBuy::RightButton, &DavuZeziBuy::closeButton}) {
        DavuZeziBuy* dialog = openRestart();
        ASSERT_NE(dialog, nullptr);
        tapNode(dialog->*button);
        advance(0.25f);
        EXPECT_EQ(panel_->getConfirmationDialog(), nullptr);
        for (engine::Node* child : panel_->getChildren()) {
            EXPECT_EQ(dynamic_cast<DavuZeziBuy*>(child), nullptr);  // gone from the panel
        }
    }
    EXPECT_EQ(host_.countOf("consumeLife"), 0u);
    EXPECT_TRUE(stageRequests().empty());
}

TEST_F(SettingScreenTest, RestartWithNoLifeLeftOpensTheLivesDialogInstead) {
    host_.answerInt("getLifesCount", 0);
    open();
    // The confirmation opens even with no lives; the count matters only once its left button is
    // pressed.
    DavuZeziBuy* dialog = openRestart();
    tapNode(dialog->LeftButton);
    EXPECT_EQ(host_.countOf("consumeLife"), 0u);
    EXPECT_TRUE(stageRequests().empty());
    EXPECT_FALSE(panel_->isVisible());
    ASSERT_TRUE(PopupContainer::isActive);
    PopupContainer* host = hub_->getCurrentPopup();
    // Both dialogs are DavuZeziBuy, so this cast alone would accept either; rechargein tells them
    // apart.
    auto* lives = dynamic_cast<DavuZeziBuy*>(host->content()->getChildren().at(0));
    ASSERT_NE(lives, nullptr);
    EXPECT_NE(lives->rechargein, nullptr);  // the lives dialog, not the confirmation
}

TEST_F(SettingScreenTest, ThePanelTakesTheHubsButtonsAndGivesThemBackWhenClosed) {
    open();
    EXPECT_FALSE(hub_->settingsButton->isEnabled());
    pressBack();
    advance(0.25f);
    EXPECT_FALSE(panel_->isVisible());
    EXPECT_TRUE(hub_->settingsButton->isEnabled());
    EXPECT_FALSE(PopupContainer::isActive);  // the back key closed the panel, not quit
}

}  // namespace
