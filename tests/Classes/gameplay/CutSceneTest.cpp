/*
 * Runs dialogs against a host node and checks what taps, time and a highlighted node do to them.
 * The fixture puts a fresh host on the field, and its show helper leaves each dialog held by that
 * host alone, so ending a dialog also frees it. Taps go straight into the dialog's touch handler,
 * and the result tells whether the tap was claimed. The host counts the end callback, and its
 * children show whether dialog and picture are still there.
 */
#include "gameplay/CutScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "support/GameplayFixture.h"

namespace {

// The node a dialog is shown on, counting the dialog's end.
class Host : public engine::Node {
  public:
    static Host* create() {
        auto* host = new Host();
        host->init();
        host->autorelease();
        return host;
    }
    // A count rather than a flag, so that a dialog reporting its end twice would fail the tests.
    void dialogEnded() { ++ends; }
    int ends = 0;
};

class CutSceneTest : public zozi_test::GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        host_ = Host::create();
        field()->addChild(host_);
    }
    // A dialog of the lines, shown on the host; only the host holds it afterwards.
    CutScene* show(const std::vector<std::string>& lines, int16_t limit,
                   engine::Node* highlight = nullptr) {
        dialogs entry;
        entry.icon = "Globbo_Head.png";
        entry.text = lines;
        entry.pos = engine::Point(10, 20);
        CutScene* dialog = CutScene::create();
        EXPECT_TRUE(dialog->showDialog(&entry, limit, host_, callfunc_selector(Host::dialogEnded),
                                       highlight, true));
        // Draining drops the pool's reference from create. Without it the dialog would outlive its
        // last tap, and a read after its end would go unnoticed.
        drainPool();
        return dialog;
    }
    // A touch straight to the dialog: whether it claimed it.
    static bool touch(CutScene* dialog, const engine::Vec2& at) {
        // Created with a reference of its own and never put in the pool, so it is released by hand
        // once the handler has returned.
        auto* t = new engine::Touch(1, at);
        bool claimed = dialog->ccTouchBegan(t);
        t->release();
        return claimed;
    }
    bool onHost(int tag) const { return host_->getChildByTag(tag) != nullptr; }
    Host* host_ = nullptr;
};

TEST_F(CutSceneTest, PlainDialogsAdvanceByTapsUpToTheirLimitThenFinish) {
    struct Case {
        std::vector<std::string> lines;
        int16_t limit;
        std::vector<bool> claimed;  // per tap
        std::vector<std::string> shown;
        bool finished;
    };
    const Case cases[] = {
        // The first-damage tip: one line, limit 0; the first tap ends it.
        {{"Careful"}, 0, {true}, {"Careful"}, true},
        // Three lines, limit 3: two taps show lines 2 and 3, the third ends it.
        {{"a", "b", "c"}, 3, {true, true, true}, {"b", "c", "c"}, true},
        // Three lines, limit 0: taps are not claimed and the dialog never moves on.
        {{"a", "b", "c"}, 0, {false, false}, {"a", "a"}, false},
    };
    for (const Case& c : cases) {
        // Lines times ten plus limit names the failing case: 10, 33 and 30 for the three below.
        SCOPED_TRACE(c.lines.size() * 10 + c.limit);
        // All cases share one host, so the count has to start again from zero.
        host_->ends = 0;
        CutScene* dialog = show(c.lines, c.limit);
        EXPECT_EQ(dialog->getText()->getString(), c.lines.front());
        EXPECT_TRUE(onHost(CutScene::kTag));
        engine::Sprite* picture = dialog->getPicture();
        // Held across the dialog's end, because its parent is still read after the last tap.
        picture->retain();
        for (size_t i = 0; i < c.claimed.size(); ++i) {
            // True only for the tap that ends a finishing dialog: i = 0 in the first case, i = 2
            // in the second, never in the third. After that tap the dialog's text can't be read,
            // so the last shown entry of those two cases is not compared.
            const bool last = c.finished && i + 1 == c.claimed.size();
            if (!last) {
                EXPECT_EQ(touch(dialog, engine::Vec2(300, 400)), c.claimed[i]) << i;
                EXPECT_EQ(dialog->getText()->getString(), c.shown[i]) << i;
            } else {
                // The dialog frees itself here (only its parent held it); the sanitizers see
                // any read after that.
                EXPECT_TRUE(touch(dialog, engine::Vec2(300, 400)));
            }
        }
        EXPECT_EQ(host_->ends, c.finished ? 1 : 0);
        EXPECT_EQ(onHost(CutScene::kTag), !c.finished);
        EXPECT_EQ(picture->getParent() == host_, !c.finished);
        picture->release();
        // Clears away the dialog that never finished, so that a following case would find an empty
        // host.
        host_->removeAllChildren();
    }
}

TEST_F(CutSceneTest, TheEntranceSlidesThePictureInAndDarkensTheScreen) {
    CutScene* dialog = show({"Careful"}, 0);
    engine::Sprite* picture = dialog->getPicture();
    EXPECT_EQ(picture->getZOrder(), CutScene::kPictureZOrder);
    EXPECT_EQ(dialog->getZOrder(), CutScene::kZOrder);
    // Right after showing, the picture is still left of its resting place and the bubble has no
    // size; both are checked again once the entrance has run.
    EXPECT_LT(picture->getPositionX(), 10 * GameConfig::ScaleFactorForUI);
    EXPECT_FLOAT_EQ(dialog->getBubble()->getScale(), 0.0f);
    advance(0.8f);
    // The entry's position (10, 20) is scaled per axis: x by the UI factor, y by the smaller-named
    // minimum factor.
    EXPECT_FLOAT_EQ(picture->getPositionX(), 10 * GameConfig::ScaleFactorForUI);
    EXPECT_FLOAT_EQ(picture->getPositionY(), 20 * GameConfig::ScaleFactorForUIMin);
    EXPECT_FLOAT_EQ(dialog->getBubble()->getScale(), 0.5f);
    EXPECT_EQ(dialog->getOpacity(), 180);
}

TEST_F(CutSceneTest, APointedDialogLetsTouchesOnItsHighlightThrough) {
    engine::Node* button = engine::Node::create();
    button->setContentSize(engine::Size(40, 40));
    button->setPosition(100, 100);
    // An order of its own, different from the highlight's, so that the last check can tell that it
    // was given back.
    button->setZOrder(3);
    field()->addChild(button);
    CutScene* dialog = show({"Tap here"}, 1, button);
    EXPECT_EQ(dialog->getState(), CutScene::AT_HIGHLIGHT);
    EXPECT_EQ(button->getZOrder(), CutScene::kHighlightZOrder);
    EXPECT_TRUE(touch(dialog, engine::Vec2(300, 400)));   // elsewhere: taken
    EXPECT_FALSE(touch(dialog, engine::Vec2(120, 120)));  // on the highlight: passes
    EXPECT_EQ(dialog->getState(), CutScene::HIGHLIGHT_TOUCHED);
    // The touch on the highlight only changes the state; the dialog is told separately that the
    // button's action is done. After that the host has been called once and the button is back at
    // order 3.
    dialog->actionCompleted(button);
    EXPECT_EQ(host_->ends, 1);
    EXPECT_EQ(button->getZOrder(), 3);
}

TEST_F(CutSceneTest, NothingIsShownWithoutAnEntryOrItsPicture) {
    // The same dialog is refused twice, first without an entry and then with a picture that can't
    // be found. The host must have no children afterwards, so a refused call leaves nothing half
    // shown.
    CutScene* dialog = CutScene::create();
    EXPECT_FALSE(dialog->showDialog(nullptr, 0, host_, nullptr, nullptr, true));
    dialogs missing;
    missing.icon = "NoSuchFace.png";
    missing.text = {"hello"};
    zozi_test::LogCapture quiet;
    EXPECT_FALSE(dialog->showDialog(&missing, 0, host_, nullptr, nullptr, true));
    EXPECT_EQ(host_->getChildrenCount(), 0u);
    EXPECT_FALSE(CutScene::create()->showDialogue(5, 0, host_, nullptr, nullptr, true));
}

}  // namespace
