/*
 * Checks how AnimatedButtons ties a menu item's action to its animations and how it applies the
 * custom properties of a layout file. Most tests build a one-button layout as text, read it
 * through the real scene reader, run it, and then send touches and advance time while counting the
 * actions fired. The button's animation is a small one written to a temporary folder, so section
 * lengths are known; pictures, fonts and the last test's animations come from the shipped assets.
 * The action waits for the end of "Down" only if there is a background animation.
 */
#include "ui/AnimatedButtons.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneReader.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "sam/AnimCache.h"
#include "sam/AnimNode.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"

namespace {

// Ten frames a second: "Over" lasts 0.2 s and "Down" 0.3 s.
const char kButtonAnim[] =
    "sam 1\nfps 10\nsize 40 20\n"
    "part Base.png base.png 20 10\npart Icon.png icon.png 20 10\n"
    "section Up 0 3\nsection Over 4 5\nsection Down 6 8\n";

// Owns the temporary animation folder and the count of actions. Every button made by read() adds
// to the same count, so a test that reads two buttons carries the first one's presses over.
class AnimatedButtonsTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        sam::AnimCache::destroyInstance();
        animDir_ = zozi_test::makeTempDir("button-anim");
        // Both parts start with a 2 x 2 picture and the spare is 3 x 2, so a test can tell from a
        // part's size which picture it shows.
        zozi_test::copyFixture("engine/gray_2x2.png", animDir_, "base.png");
        zozi_test::copyFixture("engine/gray_2x2.png", animDir_, "icon.png");
        zozi_test::copyFixture("engine/red_blue_3x2.png", animDir_, "spare.png");
        zozi_test::writeFile(animDir_ + "/button.sam", kButtonAnim);
        // The sheet and the font named by the layouts are found under the shipped assets, while
        // the test animation is reached by its full path.
        engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
    }
    void TearDown() override {
        // Both caches outlive a test, so they are emptied here to keep one test's animations and
        // frames from the next.
        sam::AnimCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        EngineTest::TearDown();
    }

    std::string anim() const { return animDir_ + "/button.sam"; }

    // Reads a menu holding one AnimatedButton (tag 5, 120 x 48 at the window centre) with the
    // custom properties in their file order, runs it and counts the button's actions.
    AnimatedButtons* read(const std::string& custom) {
        // The custom text is pasted in unchanged, so it must be a list of JSON pairs without a
        // comma at either end. Its order is the order in which the button gets the properties.
        const std::string text =
            "{\"version\": 1, \"spriteSheets\": [\"OtherAssets/Buttons.plist\"],"
            " \"root\": {\"class\": \"Layer\", \"children\": [{\"class\": \"Menu\","
            " \"position\": [0, 0], \"children\": [{\"class\": \"MenuItemImage\","
            " \"customClass\": \"AnimatedButton\", \"tag\": 5, \"position\": [160, 240],"
            " \"normalImage\": \"Green_Button.png\", \"custom\": {" +
            custom + "}}]}]}}";
        engine::ccb::NodeLoaderLibrary* library = engine::ccb::NodeLoaderLibrary::library();
        // Must come before the read, as the reader looks up "AnimatedButton" in this library.
        library->registerNodeLoader("AnimatedButton", AnimatedButtonsLoader::loader());
        engine::ccb::SceneReader reader(library);
        engine::Node* root = reader.readNodeGraphFromText(text, "button.ccbi");
        EXPECT_NE(root, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded above and null is returned for the caller to assert on.
        if (root == nullptr) {
            return nullptr;
        }
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(root);
        runScene(scene);
        // The menu is the root's only child, and the button is found in it by the tag given in the
        // text.
        auto* button = dynamic_cast<AnimatedButtons*>(root->getChildren().at(0)->getChildByTag(5));
        if (button != nullptr) {
            button->setCallback([this](engine::Ref*) { ++presses_; });
        }
        return button;
    }

    // Both layers play the same file. Extra properties are appended right behind the last pair, so
    // they must start with a comma.
    std::string animated(const std::string& more = "") {
        return "\"animFile\": \"" + anim() + "\", \"animFileFg\": \"" + anim() + "\"" + more;
    }

    std::string animDir_;
    int presses_ = 0;
};

// The button's position in the text of read(); its menu stands at the origin, so this is also its
// place in the window.
const engine::Vec2 kCentre(160, 240);

TEST_F(AnimatedButtonsTest, ActionFiresWhenTheReleaseAnimationEnds) {
    AnimatedButtons* button = read(animated());
    ASSERT_NE(button, nullptr);
    sam::AnimNode* back = button->getBackgroundAnim();
    sam::AnimNode* front = button->getForegroundAnim();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(back->currentSectionName(), "Up");
    EXPECT_TRUE(back->isLooping());

    touchDown(kCentre);
    EXPECT_EQ(back->currentSectionName(), "Over");
    EXPECT_EQ(front->currentSectionName(), "Over");
    // Longer than the 0.2 s of "Over", to show that holding the button does not fire it.
    advance(0.5f);
    touchUp(kCentre);
    EXPECT_EQ(back->currentSectionName(), "Down");
    EXPECT_EQ(front->currentSectionName(), "Down");
    EXPECT_EQ(presses_, 0);
    // "Down" has three frames at ten a second, 0.3 s. After 0.25 s it is still playing; the next
    // 0.1 s takes it past the end and the action fires.
    advance(0.25f);
    EXPECT_EQ(presses_, 0);
    advance(0.1f);
    EXPECT_EQ(presses_, 1);
    // Back to idle: the background loops "Up", the foreground waits paused.
    EXPECT_EQ(back->currentSectionName(), "Up");
    EXPECT_TRUE(back->isLooping());
    EXPECT_FALSE(back->isPaused());
    EXPECT_TRUE(front->isPaused());
    // The looping "Up" passes its end several times in this stretch, and none of them may count as
    // a press.
    advance(2.0f);
    EXPECT_EQ(presses_, 1);

    // The next press runs the same cycle, the foreground included.
    tap(kCentre);
    EXPECT_FALSE(front->isPaused());
    advance(0.35f);
    EXPECT_EQ(presses_, 2);
}

TEST_F(AnimatedButtonsTest, PressDraggedOffStillFiresOnce) {
    AnimatedButtons* button = read(animated());
    ASSERT_NE(button, nullptr);
    touchDown(kCentre);
    touchMove(engine::Vec2(10, 10));
    // Leaving the button already counts as its release, before the finger is lifted.
    EXPECT_EQ(button->getBackgroundAnim()->currentSectionName(), "Down");
    advance(0.35f);
    EXPECT_EQ(presses_, 1);
    // The real release comes after the action has fired and must not start another cycle.
    touchUp(engine::Vec2(10, 10));
    advance(1.0f);
    EXPECT_EQ(presses_, 1);
    // A cancelled touch, too.
    touchDown(kCentre);
    touchCancel();
    advance(0.35f);
    EXPECT_EQ(presses_, 2);
}

TEST_F(AnimatedButtonsTest, WithoutAnimationItFiresOnRelease) {
    AnimatedButtons* button = read("\"buttonText\": \"Go\"");
    ASSERT_NE(button, nullptr);
    // With no background animation there is no "Down" to wait for, so the action comes with the
    // release itself.
    EXPECT_EQ(button->getBackgroundAnim(), nullptr);
    touchDown(kCentre);
    EXPECT_EQ(presses_, 0);
    touchUp(kCentre);
    EXPECT_EQ(presses_, 1);
    // Only a foreground: still nothing waits for an animation, and the end of its "Down" fires
    // nothing more.
    AnimatedButtons* front = read("\"animFileFg\": \"" + anim() + "\"");
    ASSERT_NE(front, nullptr);
    tap(kCentre);
    EXPECT_EQ(presses_, 2);
    advance(0.5f);
    // Unlike a button with both layers, this one does not return to idle: its foreground stays in
    // "Down" after the 0.3 s have passed.
    EXPECT_EQ(front->getForegroundAnim()->currentSectionName(), "Down");
    EXPECT_EQ(presses_, 2);
}

TEST_F(AnimatedButtonsTest, PropertiesActInFileOrder) {
    // Colour parts before their animation, and the colour after them, change nothing.
    AnimatedButtons* early = read("\"colorFrames\": \"Base.png\", \"animFile\": \"" + anim() +
                                  "\", \"colorFramesFg\": \"Icon.png\"");
    ASSERT_NE(early, nullptr);
    // Part names are matched against an animation that must already be there, so names that come
    // before it are dropped and not kept for later.
    EXPECT_TRUE(early->getColorParts(0).empty());
    EXPECT_TRUE(early->getColorParts(1).empty());
    EXPECT_EQ(early->getBackgroundAnim()->getPartSprite("Base.png")->getColor(),
              engine::Color3B(255, 255, 255));

    AnimatedButtons* button =
        read(animated(", \"color\": \"255,0,0,255\", \"colorFrames\": \"Base.png  Icon.png\","
                      " \"colorFramesFg\": \"Icon.png\", \"textOffest\": \"0,4\","
                      " \"buttonText\": \"Play\", \"Icon.png\": \"spare.png\","
                      " \"unknown\": \"x\""));
    ASSERT_NE(button, nullptr);
    sam::AnimNode* back = button->getBackgroundAnim();
    sam::AnimNode* front = button->getForegroundAnim();
    EXPECT_EQ(button->getBackgroundFile(), anim());
    // The middle of the 120 x 48 button.
    EXPECT_EQ(back->getPosition(), engine::Vec2(60, 24));
    // The two spaces between the names in the property give no empty entry.
    EXPECT_EQ(button->getColorParts(0), std::vector<std::string>({"Base.png", "Icon.png"}));
    EXPECT_EQ(back->getPartSprite("Base.png")->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(front->getPartSprite("Icon.png")->getColor(), engine::Color3B(255, 0, 0));
    // Only "Icon.png" was listed for the foreground, so its other part keeps plain white.
    EXPECT_EQ(front->getPartSprite("Base.png")->getColor(), engine::Color3B(255, 255, 255));
    // The ".png" property shows another picture in that part of the background only.
    EXPECT_EQ(button->frameToReplace, "Icon.png");
    // 3 x 2 is the spare picture; the foreground plays the same file but keeps its own 2 x 2
    // picture.
    EXPECT_EQ(back->getPartSprite("Icon.png")->getContentSize(), engine::Size(3, 2));
    EXPECT_EQ(front->getPartSprite("Icon.png")->getContentSize(), engine::Size(2, 2));
    // The part to change is still the one remembered in frameToReplace; only the picture is new.
    // This one comes from the button sheet and is as large as the button.
    button->replacementFrame = "Gray_Button.png";
    button->replaceSpriteFrame();
    EXPECT_EQ(back->getPartSprite("Icon.png")->getContentSize(), engine::Size(120, 48));

    // The text sits above its shadow, two units higher.
    engine::LabelTTF* text = button->getTextLabel();
    engine::LabelTTF* shadow = button->getShadowLabel();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(text->getFontName(), "OtherAssets/GROBOLD.ttf");
    EXPECT_FLOAT_EQ(text->getFontSize(), 40);
    // The middle, 60,24, moved by the "0,4" offset; the shadow below it is at 26, two units lower.
    EXPECT_EQ(text->getPosition(), engine::Vec2(60, 28));
    EXPECT_EQ(shadow->getPosition(), engine::Vec2(60, 26));
    EXPECT_FLOAT_EQ(shadow->getScale(), 0.5f);
    EXPECT_EQ(shadow->getOpacity(), 120);
    EXPECT_EQ(shadow->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(shadow->getString(), "Play");
    const std::vector<engine::Node*>& children = button->getChildren();
    // Gives a node's index among the button's children; a later child is drawn over an earlier
    // one.
    auto at = [&children](engine::Node* n) {
        return std::find(children.begin(), children.end(), n) - children.begin();
    };
    EXPECT_GT(at(text), at(shadow));
    // Changing the words must reach both labels and leave the offset and the scale as they were.
    button->setText("Again");
    EXPECT_EQ(text->getString(), "Again");
    EXPECT_EQ(shadow->getString(), "Again");
    EXPECT_EQ(text->getPosition(), engine::Vec2(60, 28));
    EXPECT_FLOAT_EQ(text->getScale(), 0.5f);
}

TEST_F(AnimatedButtonsTest, DisablingGreysTheTextAndResetsTheTint) {
    AnimatedButtons* button =
        read(animated(", \"color\": \"0,200,0,255\","
                      " \"colorFrames\": \"Base.png\","
                      " \"buttonText\": \"Play\""));
    ASSERT_NE(button, nullptr);
    engine::Sprite* base = button->getBackgroundAnim()->getPartSprite("Base.png");
    EXPECT_EQ(base->getColor(), engine::Color3B(0, 200, 0));

    button->setEnabled(false);
    EXPECT_EQ(button->getTextLabel()->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(button->getTextLabel()->getOpacity(), 150);
    EXPECT_FALSE(button->getShadowLabel()->isVisible());
    // White is the neutral tint, so the part shows its own colours while the button is disabled.
    EXPECT_EQ(base->getColor(), engine::Color3B(255, 255, 255));
    tap(kCentre);
    // Longer than "Down", so an action that was merely delayed would show up too.
    advance(0.5f);
    EXPECT_EQ(presses_, 0);

    button->setEnabled(true);
    EXPECT_EQ(button->getTextLabel()->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(button->getTextLabel()->getOpacity(), 255);
    EXPECT_TRUE(button->getShadowLabel()->isVisible());
    // The tint from the file is remembered while disabled and put back without being set again.
    EXPECT_EQ(base->getColor(), engine::Color3B(0, 200, 0));
}

TEST_F(AnimatedButtonsTest, AnimationsStartAtARandomFrameOfUp) {
    AnimatedButtons* button = AnimatedButtons::create();
    button->setScale(1.5f);
    // Called directly on a button that is in no scene. The node becomes the button's child, takes
    // over its scale, and reports to the button as its listener.
    sam::AnimNode* node = button->creatAnimNode(anim());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), button);
    EXPECT_EQ(node->getAnimId(), AnimatedButtons::kAnimId);
    EXPECT_EQ(node->getListener(), button);
    EXPECT_FLOAT_EQ(node->getScale(), 1.5f);
    EXPECT_EQ(node->currentSectionName(), "Up");
    EXPECT_TRUE(node->isLooping());

    // Buttons side by side do not breathe in step: their first frames spread over "Up" (frames
    // 0 to 3), and come from the game's 48-bit generator, so a seed repeats them.
    auto firstFrames = [this](long seed) {
        srand48(seed);
        std::vector<int> frames;
        for (int i = 0; i < 30; ++i) {
            // Each call makes a new button, so the 30 values are separate draws of a first frame.
            frames.push_back(AnimatedButtons::create()->creatAnimNode(anim())->getCurrentFrame());
        }
        return frames;
    };
    const std::vector<int> frames = firstFrames(7);
    std::set<int> distinct(frames.begin(), frames.end());
    // The check asks only for two different frames, not for all four, so it does not depend on how
    // evenly the draws fall.
    EXPECT_GE(distinct.size(), 2u);
    EXPECT_GE(*distinct.begin(), 0);
    EXPECT_LE(*distinct.rbegin(), 3);
    // Seeding again must give the same list, which holds only if the start frames come from this
    // generator and nothing else draws from it in between.
    EXPECT_EQ(firstFrames(7), frames);

    zozi_test::LogCapture log;
    EXPECT_EQ(button->creatAnimNode(animDir_ + "/missing.sam"), nullptr);
    EXPECT_TRUE(log.contains("no animation"));
}

TEST_F(AnimatedButtonsTest, ShippedButtonAnimationsHaveTheirSections) {
    const std::string dir = std::string(ZOZI_SOURCE_ASSETS) + "/ZoziAnimations/Buttons";
    DIR* listing = opendir(dir.c_str());
    ASSERT_NE(listing, nullptr);
    int checked = 0;
    while (dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        // The length is tested first because substr would throw for a start computed from a
        // shorter name. This also skips the "." and ".." entries.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".sam") {
            continue;
        }
        sam::AnimNode* node = sam::AnimNode::create(dir + "/" + name, 1, nullptr);
        ASSERT_NE(node, nullptr) << name;
        // The three sections that a button's cycle asks for by name: idle, pressed and released.
        for (const char* section : {"Up", "Over", "Down"}) {
            EXPECT_TRUE(node->hasSection(section)) << name << " " << section;
        }
        ++checked;
    }
    closedir(listing);
    // Without a minimum the test would pass on a folder with no animations in it.
    EXPECT_GE(checked, 2);
}

}  // namespace
