/*
 * Checks how the SceneBinding helpers connect nodes read from scene files to the fields and
 * handlers of a screen. BindingScreen::load registers the loaders and reads a file; during the
 * read onAssignMember and onResolveMenuSelector match names, and afterwards load checks the
 * required member and takes over the animation manager. BindingPopup is the nested case, with a
 * manager and a completion callback of its own. Failed bindings are observed through the recorded
 * message boxes, whose text includes a source line, so the classes record those lines as they run.
 */
#include "ui/SceneBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ccb/AnimationManager.h"
#include "ccb/ControlSelectorResolver.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneReader.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::ccb::AnimationManager;

// A popup nested in the screen's file; it plays its own sequences.
class BindingPopup : public engine::Node, public engine::ccb::MemberBinding {
  public:
    static BindingPopup* create() {
        auto* popup = new BindingPopup();
        popup->init();
        popup->autorelease();
        return popup;
    }
    // Gives back the references that binding m_text and setAnimationManager took.
    ~BindingPopup() override {
        SceneBinding::releaseMember(m_text);
        SceneBinding::releaseMember(animationManager);
    }
    bool onAssignMember(engine::Ref* target, const std::string& memberName, Node* node) override {
        if (target != this) {
            return false;
        }
        // Records the line of the macro right below, which the box text reports when the binding
        // fails. The two lines must stay adjacent: anything put between them makes the expected
        // line number wrong.
        textLine = __LINE__ + 1;
        ZOZI_BIND_MEMBER("m_text", m_text);
        return false;
    }
    static int textLine;
    void setAnimationManager(AnimationManager* manager) {
        engine::assignRetained(animationManager, manager);
    }
    // Reads the name through the popup's own manager pointer, so setAnimationManager has to have
    // run before a sequence can finish.
    void animFinished() { ended.push_back(animationManager->getLastCompletedSequenceName()); }

    engine::LabelTTF* m_text = nullptr;
    AnimationManager* animationManager = nullptr;
    std::vector<std::string> ended;
};

int BindingPopup::textLine = 0;

// A screen in the game's pattern: members and handlers by exact name, its own manager kept,
// its sequences chained in animFinished.
class BindingScreen : public engine::Layer,
                      public engine::ccb::MemberBinding,
                      public engine::ccb::MenuSelectorResolver,
                      public engine::ccb::ControlSelectorResolver {
  public:
    // The text this screen's "Assert error" box names.
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/BindingScreen.cpp";
    // Line numbers of three binding macros, filled in while the code runs. They are 0 until a load
    // has passed through them, so a test reads them only after loading a file.
    static int titleLine;
    static int iconLine;
    static int playLine;

    static BindingScreen* create() {
        auto* screen = new BindingScreen();
        screen->init();
        screen->autorelease();
        return screen;
    }

    // The factory: fresh library, the screen's loaders, one read, the manager kept.
    static BindingScreen* load(const std::string& file) {
        // Both custom classes are registered before the read, since the reader looks up its
        // loaders in this library. The popup's is needed because the screen's file nests one.
        auto* library = engine::ccb::NodeLoaderLibrary::library();
        library->registerNodeLoader(
            "BindingScreen",
            engine::ccb::CustomClassLoader<BindingScreen, engine::ccb::LayerLoader>::loader());
        library->registerNodeLoader(
            "BindingPopup",
            engine::ccb::CustomClassLoader<BindingPopup, engine::ccb::NodeLoader>::loader());
        engine::ccb::SceneReader reader(library);
        // A file whose root is not a BindingScreen, or that gives no root, ends here with null,
        // which show passes on to the test.
        auto* screen = dynamic_cast<BindingScreen*>(reader.readNodeGraphFromFile(file));
        if (screen == nullptr) {
            return nullptr;
        }
        // The reader binds only the names the file holds: a member the screen cannot do without
        // is checked once the file is read.
        playLine = __LINE__ + 1;
        ZOZI_REQUIRE_MEMBER(screen->m_play);
        // Moves the manager from the node's user object into the field, leaving the user object
        // empty. The field can stay null, so it is checked before the callback is set.
        SceneBinding::takeManager(screen, screen->animationManager);
        if (screen->animationManager != nullptr) {
            screen->animationManager->setAnimationCompletedCallback(screen,
                                                                    &BindingScreen::animFinished);
        }
        return screen;
    }

    ~BindingScreen() override {
        // The popup holds its own reference to this manager, so the manager can outlive the
        // release below. Its callback and root are cut first, while the popup is still held, so
        // that it cannot call or animate a node that is gone.
        if (popupAnimation != nullptr) {
            popupAnimation->clearAnimationCompletedCallback();
            popupAnimation->setRootNode(nullptr);
        }
        // The callback targets this screen, so it has to go before the screen does, in case
        // something else still holds the manager.
        if (animationManager != nullptr) {
            animationManager->clearAnimationCompletedCallback();
        }
        SceneBinding::releaseMember(m_title);
        SceneBinding::releaseMember(m_icon);
        SceneBinding::releaseMember(m_menu);
        SceneBinding::releaseMember(m_play);
        SceneBinding::releaseMember(m_popup);
        SceneBinding::releaseMember(popupAnimation);
        SceneBinding::releaseMember(animationManager);
    }

    bool onAssignMember(engine::Ref* target, const std::string& memberName, Node* node) override {
        if (target != this) {
            return false;
        }
        // This assignment and the one for iconLine must stay directly above their macros, for the
        // same reason as textLine in the popup. They run on each call for this screen, whichever
        // name is asked for, so the values are set even if the member itself is never matched.
        titleLine = __LINE__ + 1;
        ZOZI_BIND_MEMBER("m_title", m_title);
        iconLine = __LINE__ + 1;
        ZOZI_BIND_MEMBER("m_icon", m_icon);
        ZOZI_BIND_MEMBER("m_menu", m_menu);
        ZOZI_BIND_MEMBER("m_play", m_play);
        // Written out instead of using the macro because more work follows the binding: the
        // popup's manager has to be handed over too.
        if (memberName == "m_popup") {
            SceneBinding::bindMember(m_popup, node, __FILE__, __func__, __LINE__);
            // m_popup is null if the node had the wrong type, and takeManager returns false if
            // there was no manager to take; in both cases there is nothing to connect.
            if (m_popup != nullptr && SceneBinding::takeManager(m_popup, popupAnimation)) {
                popupAnimation->setAnimationCompletedCallback(m_popup, &BindingPopup::animFinished);
                // The popup retains the same manager as popupAnimation, so there are two owners
                // and each destructor releases its own reference.
                m_popup->setAnimationManager(popupAnimation);
            }
            return true;
        }
        return false;
    }

    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override {
        if (target != this) {
            return nullptr;
        }
        // Matches the exact name, case included. Any other name falls through to null, and the
        // menu item then does nothing when tapped.
        ZOZI_BIND_SELECTOR("playClicked", BindingScreen::playClicked);
        return nullptr;
    }

    engine::ccb::SEL_ControlHandler onResolveControlSelector(engine::Ref*,
                                                             const std::string&) override {
        return nullptr;
    }

    void playClicked(engine::Ref* sender) { presses.push_back(sender); }

    void animFinished() {
        const std::string& name = animationManager->getLastCompletedSequenceName();
        // Recorded before the next sequence starts, so the list keeps the order in which sequences
        // ended.
        ended.push_back(name);
        if (name == "in") {
            animationManager->runAnimationsForSequenceNamed("idle");
        } else if (name == "idle") {
            idleDone = true;
        }
    }

    engine::LabelTTF* m_title = nullptr;
    engine::Sprite* m_icon = nullptr;
    engine::Menu* m_menu = nullptr;
    engine::MenuItemImage* m_play = nullptr;
    BindingPopup* m_popup = nullptr;
    AnimationManager* popupAnimation = nullptr;
    AnimationManager* animationManager = nullptr;
    std::vector<engine::Ref*> presses;
    std::vector<std::string> ended;
    bool idleDone = false;
};
int BindingScreen::titleLine = 0;
int BindingScreen::iconLine = 0;
int BindingScreen::playLine = 0;

class SceneBindingTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Shown boxes are kept in global state, so one left by an earlier test would upset the
        // counts here.
        engine::clearShownMessageBoxes();
        zozi_test::copyFixture("engine/gray_2x2.png", assets_);
        for (const char* file :
             {"BindingScreen.ccbi", "BindingPopup.ccbi", "BindingMistyped.ccbi"}) {
            zozi_test::copyFixture(std::string("ccb/") + file, assets_);
        }
    }
    void TearDown() override {
        engine::clearShownMessageBoxes();
        EngineTest::TearDown();
    }
    // Loads the screen into a running scene.
    BindingScreen* show(const std::string& file) {
        BindingScreen* screen = BindingScreen::load(file);
        if (screen != nullptr) {
            auto* scene = engine::Scene::create();
            scene->addChild(screen);
            runScene(scene);
        }
        return screen;
    }
};

TEST_F(SceneBindingTest, BindsEachMemberByItsExactName) {
    BindingScreen* screen = show("BindingScreen.ccbi");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
    ASSERT_NE(screen->m_title, nullptr);
    // "M_title" is not the screen's name: the first label stays bound.
    EXPECT_EQ(screen->m_title->getString(), "Title");
    EXPECT_NE(screen->m_icon, nullptr);
    EXPECT_NE(screen->m_menu, nullptr);
    ASSERT_NE(screen->m_play, nullptr);
    // The button is bound to the screen but still sits in the menu: binding stores a pointer and
    // does not move the node.
    EXPECT_EQ(screen->m_play->getParent(), screen->m_menu);
    ASSERT_NE(screen->m_popup, nullptr);
    EXPECT_NE(screen->m_popup->m_text, nullptr);
}

TEST_F(SceneBindingTest, ShowsOneAssertErrorPerMissingMistypedOrNeverNamedMember) {
    // The file holds m_title as a sprite, m_icon of an unknown class, and no m_play at all.
    BindingScreen* screen = show("BindingMistyped.ccbi");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_title, nullptr);
    EXPECT_EQ(screen->m_icon, nullptr);
    EXPECT_EQ(screen->m_play, nullptr);
    EXPECT_NE(screen->m_menu, nullptr);
    const auto& boxes = engine::shownMessageBoxes();
    // Three null members, three boxes. The first two come during the read, from onAssignMember;
    // the one for m_play comes last, because load checks it once the read has returned.
    ASSERT_EQ(boxes.size(), 3u);
    // The box names the screen's own text, not its source file.
    const std::string file = "jni/../../Classes/BindingScreen.cpp";
    EXPECT_EQ(boxes[0].first, "Assert error");
    EXPECT_EQ(boxes[0].second,
              file + " function:onAssignMember line:" + std::to_string(BindingScreen::titleLine));
    EXPECT_EQ(boxes[1].second,
              file + " function:onAssignMember line:" + std::to_string(BindingScreen::iconLine));
    EXPECT_EQ(boxes[2].second,
              file + " function:load line:" + std::to_string(BindingScreen::playLine));
}

TEST_F(SceneBindingTest, ABoxOfCodeWithoutItsOwnTextNamesItsSourceFile) {
    // The file names a Menu as m_text while the popup's field is a LabelTTF, so the name matches
    // but the type does not: the field stays null and one box appears.
    zozi_test::writeFile(assets_ + "/PopupMistyped.ccbi",
                         R"({"version": 1, "root": {"class": "Node", "customClass": "BindingPopup",
                             "children": [{"class": "Menu", "member": "m_text"}]}})");
    // This test reads the popup's file directly, without BindingScreen::load, so it has to
    // register the loader itself.
    auto* library = engine::ccb::NodeLoaderLibrary::library();
    library->registerNodeLoader(
        "BindingPopup",
        engine::ccb::CustomClassLoader<BindingPopup, engine::ccb::NodeLoader>::loader());
    engine::ccb::SceneReader reader(library);
    auto* popup = dynamic_cast<BindingPopup*>(reader.readNodeGraphFromFile("PopupMistyped.ccbi"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_text, nullptr);
    ASSERT_EQ(engine::shownMessageBoxes().size(), 1u);
    // BindingPopup declares no kAssertBoxFile, so the box falls back to this source file's path,
    // starting at Classes/.
    EXPECT_EQ(engine::shownMessageBoxes()[0].second,
              "Classes/ui/SceneBindingTest.cpp function:onAssignMember line:" +
                  std::to_string(BindingPopup::textLine));
}

TEST_F(SceneBindingTest, ResolvesSelectorsByExactNameAndLeavesOthersInert) {
    BindingScreen* screen = show("BindingScreen.ccbi");
    ASSERT_NE(screen, nullptr);
    // The first tap lands on the bound button, the second on an item whose selector was refused. A
    // single entry in presses shows that the second did nothing.
    tap(Vec2(100, 100));
    tap(Vec2(200, 100));  // "PlayClicked": not the screen's name
    ASSERT_EQ(screen->presses.size(), 1u);
    EXPECT_EQ(screen->presses[0], screen->m_play);
}

TEST_F(SceneBindingTest, BindingTheSameMemberAgainTakesOneReference) {
    BindingScreen* screen = show("BindingScreen.ccbi");
    ASSERT_NE(screen, nullptr);
    engine::LabelTTF* title = screen->m_title;
    // Counts are compared with this starting value rather than fixed numbers, since the node tree
    // holds references too.
    const unsigned int held = title->getReferenceCount();
    screen->onAssignMember(screen, "m_title", title);
    EXPECT_EQ(title->getReferenceCount(), held);

    auto* other = engine::LabelTTF::create();
    // The test's own reference keeps the label alive whatever the binding does with it; the
    // release at the end balances it.
    other->retain();
    const unsigned int otherHeld = other->getReferenceCount();
    screen->onAssignMember(screen, "m_title", other);
    EXPECT_EQ(screen->m_title, other);
    // Replacing the label gives back the reference to the old one and takes exactly one on the
    // new.
    EXPECT_EQ(title->getReferenceCount(), held - 1);
    EXPECT_EQ(other->getReferenceCount(), otherHeld + 1);
    // A call for another target binds nothing.
    EXPECT_FALSE(screen->onAssignMember(other, "m_title", title));
    EXPECT_EQ(screen->m_title, other);
    other->release();
}

TEST_F(SceneBindingTest, HandsTheNestedFilesManagerToTheNestedScreen) {
    BindingScreen* screen = show("BindingScreen.ccbi");
    ASSERT_NE(screen, nullptr);
    BindingPopup* popup = screen->m_popup;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getUserObject(), nullptr);
    ASSERT_NE(popup->animationManager, nullptr);
    // Screen and popup share one manager object for the nested file, while the screen's own is a
    // different one. The callback target is the popup, so the end of "show" is recorded in the
    // popup's list and the screen's stays empty.
    EXPECT_EQ(popup->animationManager, screen->popupAnimation);
    EXPECT_NE(popup->animationManager, screen->animationManager);
    EXPECT_EQ(popup->animationManager->getCompletedCallbackTarget(), popup);
    EXPECT_EQ(screen->getUserObject(), nullptr);

    popup->animationManager->runAnimationsForSequenceNamed("show");
    // Starting the sequence applies its first key at once, before any time has passed: the scale
    // is 0.5 here and reaches 1.0 after a quarter of a second.
    EXPECT_FLOAT_EQ(popup->getScale(), 0.5f);
    advance(0.25f);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
    EXPECT_EQ(popup->ended, std::vector<std::string>{"show"});
    EXPECT_TRUE(screen->ended.empty());
}

TEST_F(SceneBindingTest, ChainsSequencesThroughAnimFinished) {
    BindingScreen* screen = show("BindingScreen.ccbi");
    ASSERT_NE(screen, nullptr);
    screen->animationManager->runAnimationsForSequenceNamed("in");
    EXPECT_EQ(screen->m_icon->getOpacity(), 0);
    // Long enough for "in" to end, yet short enough that "idle", started from the callback, is
    // still running when its name is checked. The next 0.3 seconds carry it to its end.
    advance(0.55f);
    EXPECT_EQ(screen->m_icon->getOpacity(), 255);
    EXPECT_EQ(screen->ended, std::vector<std::string>{"in"});
    EXPECT_EQ(screen->animationManager->getRunningSequenceName(), "idle");
    advance(0.3f);
    EXPECT_TRUE(screen->idleDone);
    // A name the screen does not list ends the chain.
    screen->animationManager->runAnimationsForSequenceNamed("other");
    advance(0.2f);
    EXPECT_EQ(screen->ended, (std::vector<std::string>{"in", "idle", "other"}));
    EXPECT_EQ(screen->animationManager->getRunningSequenceName(), "");
}

}  // namespace
