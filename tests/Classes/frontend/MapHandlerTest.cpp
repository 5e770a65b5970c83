/*
 * Opens the hub's stage map from saved settings and checks what it shows and does: the look of the
 * stages, the scroll position, taps, the caged children and the bosses that walk beside them. A
 * test writes the settings or edits the configuration or level data first, because the map takes
 * its state from them as it opens, then calls openMap and moves time on with advance. Stage and
 * area numbers in the code count from 0, while labels and child names count from 1. Settings,
 * GameConfig and StagesSystem are shared by successive maps, which is how one visit affects the
 * next.
 */
#include "frontend/MapHandler.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

#include "Classes/frontend/FrontendTest.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "frontend/Children.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/StageIndicator.h"
#include "gameplay/Enemy.h"
#include "sam/AnimNode.h"
#include "support/FixtureFiles.h"
#include "ui/AnimTransition.h"

namespace {

using engine::Color3B;

// A boss model that walks and dies, for the configuration's boss types.
const char* const kWalker =
    "sam 1\nfps 24\nsize 20 20\npart body gray_2x2.png 10 10\n"
    "section walk 0 11\nkey body 0 10 10 1 1 0 255\nsection die 12 23\n"
    "key body 12 10 10 1 1 0 255\nkey body 23 10 10 1 1 90 0\n";

class MapHandlerTest : public zozi_test::FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        loadShippedLevels();
        // While this is true, a new map starts at the top and scrolls later, which would upset the
        // tests that expect it at the current stage.
        GameConfig::isScrollOnTop = false;
    }
    // The shipped configuration with every boss type drawn by the walker.
    void useWalkingBosses() {
        // The model and its image share one folder, since the walker names gray_2x2.png without a
        // path.
        std::string dir = zozi_test::makeTempDir("boss");
        zozi_test::copyFixture("engine/gray_2x2.png", dir);
        zozi_test::writeFile(dir + "/walker.sam", kWalker);
        rapidjson::Document config;
        config.Parse(
            zozi_test::readFile(std::string(ZOZI_SOURCE_ASSETS) + "/GameConfig.json").c_str());
        // Only the "model" of each entry changes. Sizes, children and the rest stay as shipped, so
        // the map is still laid out from real data.
        for (auto& globbo : config["globbos"].GetObject()) {
            globbo.value["model"].SetString(dir + "/walker.sam", config.GetAllocator());
        }
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        config.Accept(writer);
        // The loaded configuration is dropped before the edited file is written and read, so that
        // the new models are in place before a map is built. The scroll flag is set once more
        // afterwards, whatever the reload leaves in it.
        GameConfig::reset();
        zozi_test::writeFile(writable_ + "/GameConfig.json", text.GetString());
        GameConfig::initialize();
        GameConfig::isScrollOnTop = false;
    }
    // Enters a fresh hub on every call and makes it the current one. Pointers taken from an
    // earlier map, its bosses and children included, should not be used after the next call. The
    // result is null when no hub came up.
    MapHandler* openMap() {
        hub_ = enterHub();
        return hub_ != nullptr ? hub_->getMap() : nullptr;
    }
    // The stage index is the button's tag in the menu. A missing tag or a child of another class
    // gives null.
    engine::MenuItemSprite* item(MapHandler* map, int stage) {
        return dynamic_cast<engine::MenuItemSprite*>(map->stagesMenu->getChildByTag(stage));
    }
    // The container holds the stage indicators as well as the caged children, so the cast sorts
    // the children out.
    std::vector<Children*> childrenOn(MapHandler* map) {
        std::vector<Children*> out;
        for (engine::Node* node : map->IndicatorContainer->getChildren()) {
            if (auto* child = dynamic_cast<Children*>(node)) {
                out.push_back(child);
            }
        }
        return out;
    }
    Children* childOfType(MapHandler* map, const std::string& type) {
        for (Children* child : childrenOn(map)) {
            if (child->getChildType() == type) {
                return child;
            }
        }
        return nullptr;
    }
    HomeScreen* hub_ = nullptr;
};

TEST_F(MapHandlerTest, StagesLookLockedCurrentOrDoneAndTheMapScrollsToTheCurrentOne) {
    struct Case {
        int unlocked;
        int current;      // the green stage, -1 for none
        int offsetStage;  // the stage the map centres, -1 for the bottom
    };
    // With 0 unlocked the first stage is current and the map stays at its bottom. With 12, stage
    // 12 is both green and centred. With 75 every stage is won, so no index is left to be green
    // and the map centres the last one, 74.
    const Case cases[] = {{0, 0, -1}, {12, 12, 12}, {75, -1, 74}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        settings().setIntegerForKey("UnlockedStage", c.unlocked);
        MapHandler* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(engine::shownMessageBoxes().empty());
        // The sample takes both ends of the map and the neighbours of stage 12: in the second case
        // 11 is done, 12 is current and 13 is locked.
        for (int s : {0, 5, 11, 12, 13, 40, 74}) {
            StageIndicator* indicator = map->indicatorFor(s);
            ASSERT_NE(indicator, nullptr);
            EXPECT_EQ(indicator->stageLabel->getString(), std::to_string(s + 1));
            engine::MenuItemSprite* button = item(map, s);
            if (s == c.current) {
                EXPECT_EQ(indicator->indicatorSprite->getColor(), Color3B(168, 235, 88));
                EXPECT_FLOAT_EQ(indicator->getScale(), 1.25f);
                EXPECT_EQ(button->getOpacity(), 255);
                EXPECT_EQ(button->getNumberOfRunningActions(), 1u);  // the pulse
                EXPECT_FALSE(indicator->lockSprite->isVisible());
            } else if (s > c.unlocked) {
                EXPECT_EQ(indicator->indicatorSprite->getColor(), Color3B(216, 216, 216));
                EXPECT_TRUE(indicator->lockSprite->isVisible());
                EXPECT_EQ(button->getOpacity(), 0);  // invisible, still tappable
            } else {
                EXPECT_EQ(indicator->indicatorSprite->getColor(), Color3B(246, 198, 108));
                EXPECT_FALSE(indicator->lockSprite->isVisible());
                EXPECT_FLOAT_EQ(button->getScale(), 0.75f);
            }
        }
        // The offset moves the content, so a stage at height y ends up at y + offset. An offset of
        // 240 - y therefore brings it to height 240: a stage at 1000 needs -760.
        float expected =
            c.offsetStage < 0 ? 0.0f : 240.0f - map->indicatorFor(c.offsetStage)->getPositionY();
        EXPECT_FLOAT_EQ(hub_->getMapScrollView()->getContentOffset().y, expected);
    }
}

TEST_F(MapHandlerTest, TheFirstMapOfTheProcessShowsTheTopThenMovesToTheCurrentStage) {
    settings().setIntegerForKey("UnlockedStage", 30);
    GameConfig::isScrollOnTop = true;
    MapHandler* map = openMap();
    // This is the same sum as for the current stage, 240 minus the height, written the other way
    // round for the last stage.
    float top = -(map->indicatorFor(74)->getPositionY() - 240.0f);
    float current = 240.0f - map->indicatorFor(30)->getPositionY();
    EXPECT_FLOAT_EQ(map->getPositionY(), top);
    // The map rests at the top for at least 1.4 seconds and has arrived at the current stage by
    // 2.6 seconds.
    advance(1.4f);
    EXPECT_FLOAT_EQ(map->getPositionY(), top);
    advance(1.2f);
    EXPECT_NEAR(map->getPositionY(), current, 0.5f);
    // The next hub of the process opens at the current stage at once.
    map = openMap();
    step(1);
    EXPECT_FLOAT_EQ(hub_->getMapScrollView()->getContentOffset().y, current);
}

TEST_F(MapHandlerTest, ATapStartsAnUnlockedStageWithALifeLeftAndOpensTheLivesDialogWithout) {
    settings().setIntegerForKey("UnlockedStage", 75);
    MapHandler* map = openMap();
    map->stageClicked(item(map, 74));
    EXPECT_EQ(stageRequests(), (std::vector<StageRequest>{{74, false}}));
    EXPECT_NE(dynamic_cast<AnimTransition*>(director()->getNextScene()), nullptr);
    EXPECT_EQ(host_.countOf("consumeLife"), 0u);  // the stage takes the life

    settings().setIntegerForKey("UnlockedStage", 3);
    map = openMap();
    // A real tap goes through the button and its click sound, which a direct call of stageClicked
    // need not do.
    tapNode(item(map, 5));  // locked: the click only
    EXPECT_TRUE(stageRequests().empty());
    EXPECT_GE(soundCount("button"), 1u);
    EXPECT_FALSE(PopupContainer::isActive);

    host_.answerInt("getLifesCount", 0);
    // Stage 2 is unlocked and stage 5 is locked, yet both open the dialog: having no lives counts
    // before the lock does.
    for (int stage : {2, 5}) {
        map->stageClicked(item(map, stage));
        EXPECT_TRUE(stageRequests().empty());
        ASSERT_TRUE(PopupContainer::isActive);
        PopupContainer* host = hub_->getCurrentPopup();
        EXPECT_NE(dynamic_cast<DavuZeziBuy*>(host->content()->getChildren().at(0)), nullptr);
        // A popup refuses to hide while it is still being shown, so the wait comes first. The
        // second wait lets it close before the next stage is clicked.
        advance(0.35f);
        host->hide(nullptr);
        advance(0.25f);
    }
}

TEST_F(MapHandlerTest, BossesOfFreedAreasAreHiddenAndTheOthersWalkToAndFro) {
    useWalkingBosses();
    // Three freed children stand for areas 0 to 2, so bosses 0, 1 and 2 are hidden and 3 to 9 are
    // seen.
    settings().setIntegerForKey(Children::kSavedKey, 3);
    MapHandler* map = openMap();
    for (int area = 0; area < MapHandler::kAreaCount; ++area) {
        SCOPED_TRACE(area);
        Enemy* boss = map->bossOfArea(area);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->isVisible(), area >= 3);
        EXPECT_FALSE(boss->m_attackEventsOn);
        EXPECT_EQ(boss->getPosition(), map->bossMarkers[area]->getPosition());
    }
    Enemy* walker = map->bossOfArea(5);
    float start = walker->getPositionX();
    // One leg of the walk takes 2 seconds and covers 150 units to the right. The next 2 seconds
    // bring the boss back to where it started.
    advance(2.0f);
    EXPECT_NEAR(walker->getPositionX(), start + 150.0f, 0.5f);
    EXPECT_EQ(walker->getAnim()->currentSectionName(), "walk");
    advance(2.0f);
    EXPECT_NEAR(walker->getPositionX(), start, 0.5f);
}

// A boss walks (and dies) beside the stages: the ground it covers on its walk, with the shipped
// creatures, meets no stage's disc, number or caged child.
TEST_F(MapHandlerTest, NoBossWalksOverAStageOrAChild) {
    MapHandler* map = openMap();
    ASSERT_NE(map, nullptr);
    std::vector<engine::Rect> taken;
    for (engine::Node* node : map->IndicatorContainer->getChildren()) {
        taken.push_back(node->boundingBox());
    }
    ASSERT_GT(taken.size(), 75u);  // the children too
    for (int area = 0; area < MapHandler::kAreaCount; ++area) {
        Enemy* boss = map->bossOfArea(area);
        ASSERT_NE(boss, nullptr) << area;
        engine::Rect walk = boss->boundingBox();
        ASSERT_GT(walk.size.width, 0.0f) << area;
        // The boss walks to the right from its marker, so widening its box by the length of the
        // walk gives all the ground it covers. The length is scaled as the map's layout is.
        walk.size.width += 150.0f * GameConfig::ScaleFactorForUIMin;
        for (size_t i = 0; i < taken.size(); ++i) {
            EXPECT_FALSE(walk.intersectsRect(taken[i]))
                << "the boss of area " << area + 1 << " crosses indicator child " << i;
        }
    }
}

TEST_F(MapHandlerTest, AChildWhoseStageIsWonBreaksFreeAfterTwoSecondsAndItsBossDies) {
    useWalkingBosses();
    settings().setIntegerForKey("UnlockedStage", 7);  // stage 7 (index 6) won: child "4"
    MapHandler* map = openMap();
    Children* child = childOfType(map, "4");
    ASSERT_NE(child, nullptr);
    // The child's name is the number of the stage it sits at, so "4" is at index 3. It is freed by
    // the win of the area's last stage, index 6, not by the win of its own.
    EXPECT_EQ(child->getPosition(), map->indicatorFor(3)->getPosition());
    EXPECT_EQ(child->getAnimation()->currentSectionName(), "locked");
    EXPECT_EQ(childrenOn(map).size(), 10u);
    // The checks at 1.9 and 2.1 seconds lie on either side of the 2-second delay. Nothing may be
    // saved before the child is really freed.
    advance(1.9f);
    EXPECT_FALSE(settings().getBoolForKey("child4", false));
    advance(0.2f);
    EXPECT_TRUE(settings().getBoolForKey("child4", false));
    EXPECT_EQ(settings().getIntegerForKey(Children::kSavedKey, 0), 1);
    EXPECT_EQ(audio()->effectPlayCount(Children::kBreakSound), 1u);
    EXPECT_EQ(map->bossOfArea(0)->getAnim()->currentSectionName(), "die");
    EXPECT_EQ(map->bossOfArea(0)->getNumberOfRunningActions(), 0u);  // stopped walking
    advance(1.0f);                                                   // "unlocked" has ended
    EXPECT_EQ(child->getAnimation()->currentSectionName(), "idle");
    // The settings are on disk: the next map shows the child free and the boss gone.
    engine::UserDefault::purgeSharedUserDefault();
    map = openMap();
    EXPECT_EQ(childOfType(map, "4")->getAnimation()->currentSectionName(), "idle");
    EXPECT_FALSE(map->bossOfArea(0)->isVisible());
    // This is longer than the delay, so a child freed a second time would show up as a count of 2.
    advance(3.0f);
    EXPECT_EQ(settings().getIntegerForKey(Children::kSavedKey, 0), 1);
}

TEST_F(MapHandlerTest, EveryPassedChildIsFreedOneAfterAnotherInStageOrder) {
    useWalkingBosses();
    // Three areas won between two visits, and the first visit left before 2 s.
    settings().setIntegerForKey("UnlockedStage", 21);
    openMap();
    // Leaving after 1 second must free nobody and save nothing; the second map then starts the
    // wait from the beginning.
    advance(1.0f);
    MapHandler* map = openMap();
    EXPECT_EQ(settings().getIntegerForKey(Children::kSavedKey, 0), 0);
    const std::vector<std::string> order = {"4", "11", "18"};
    for (size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE(order[k]);
        // The children take turns, 2 seconds apart, so after 2, 4 and 6 seconds the count is 1, 2
        // and 3. The count also picks the boss: with k + 1 children freed, the boss of area k
        // dies.
        advance(2.0f);
        EXPECT_TRUE(settings().getBoolForKey("child" + order[k], false));
        EXPECT_EQ(settings().getIntegerForKey(Children::kSavedKey, 0), static_cast<int>(k + 1));
        EXPECT_EQ(map->bossOfArea(static_cast<int>(k))->getAnim()->currentSectionName(), "die");
    }
    // Area 3 is not won yet, as 21 unlocked stages cover only the indices 0 to 20, three areas of
    // seven.
    EXPECT_NE(map->bossOfArea(3)->getAnim()->currentSectionName(), "die");
    EXPECT_EQ(audio()->effectPlayCount(Children::kBreakSound), 3u);
}

TEST_F(MapHandlerTest, ACountAlreadyAtTenStaysThereAndAnOddCountKillsNoBoss) {
    useWalkingBosses();
    settings().setIntegerForKey("UnlockedStage", 7);
    // The count disagrees with the flags on purpose: it says ten while child "4" is still caged.
    // Freeing the child must set its flag but not raise the count to 11, and the boss that dies is
    // 10 - 1 = 9.
    settings().setIntegerForKey(Children::kSavedKey, 10);
    MapHandler* map = openMap();
    advance(2.1f);
    EXPECT_TRUE(settings().getBoolForKey("child4", false));
    EXPECT_EQ(settings().getIntegerForKey(Children::kSavedKey, 0), 10);
    EXPECT_EQ(map->bossOfArea(9)->getAnim()->currentSectionName(), "die");

    settings().setIntegerForKey(Children::kSavedKey, 57);  // a settings file from elsewhere
    zozi_test::LogCapture logs;
    // A count of 57 would mean boss 56, far past the ten areas, so it has to end in a log line and
    // not in a lookup.
    map->handleBossDeath();
    EXPECT_TRUE(logs.contains("no boss for 57 freed children"));
}

TEST_F(MapHandlerTest, AChildTakesItsConfiguredPartColours) {
    MapHandler* map = openMap();
    Children* child = childOfType(map, "11");
    ASSERT_NE(child, nullptr);
    // "11": "partcol": ["60,180,75,255"] for "shirt".
    EXPECT_EQ(child->getAnimation()->getPartSprite("shirt")->getColor(), Color3B(60, 180, 75));
    // The body has no colour of its own in the configuration and keeps plain white, so a colour
    // must reach only the part it was given for.
    EXPECT_EQ(child->getAnimation()->getPartSprite("body")->getColor(), Color3B(255, 255, 255));
}

TEST_F(MapHandlerTest, ABossTheLevelDataCannotGiveIsLeftOutOrDrawnAsTheFallbackCreature) {
    useWalkingBosses();
    // The value has to differ from -1, which is itself one of the last stages tried below.
    constexpr int kKeep = -2;
    struct Case {
        int areas;          // the areas the level data keeps
        int end;            // the last stage of area 3, or kKeep
        bool noWaves;       // that stage has no waves
        bool noCreatures;   // its last wave names no creature
        const char* jtype;  // the creature its last wave names first, or nullptr to keep it
        const char* log;
        const char* boss;  // the creature area 3 shows all the same, or nullptr for none
    };
    // The ends -1 and 75 lie just outside the stage indices 0 to 74, and 32767 is the largest
    // value an int16_t holds. The rows with kKeep leave the end at 27 and spoil the stage's waves,
    // its creature or the list of areas. Only an unknown creature still gives a boss, the
    // fallback.
    const Case cases[] = {
        {10, -1, false, false, nullptr, "area 3 has no boss in its last stage -1", nullptr},
        {10, 75, false, false, nullptr, "area 3 has no boss in its last stage 75", nullptr},
        {10, 32767, false, false, nullptr, "area 3 has no boss in its last stage 32767", nullptr},
        {10, kKeep, true, false, nullptr, "area 3 has no boss in its last stage 27", nullptr},
        {10, kKeep, false, true, nullptr, "area 3 has no boss in its last stage 27", nullptr},
        {10, kKeep, false, false, "NoSuchGlobbo", "no creature NoSuchGlobbo", "Tobrel1"},
        {3, kKeep, false, false, nullptr, "the level data has 3 of the 10 areas", nullptr},
    };
    // The level data is static and the cases edit it in place. These copies undo one case before
    // the next, and the last edit before the test ends.
    const std::vector<Areas> areas = StagesSystem::m_Areas;
    const std::vector<Stage> stages = StagesSystem::m_Stages;
    ASSERT_EQ(areas.size(), 10u);
    ASSERT_EQ(areas[3].end, 27);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        StagesSystem::m_Areas = areas;
        StagesSystem::m_Stages = stages;
        // Cutting the list to 3 areas removes area 3 altogether. That row keeps the end as it is,
        // so the write to m_Areas[3] below is never reached without the element.
        StagesSystem::m_Areas.resize(static_cast<size_t>(c.areas));
        if (c.end != kKeep) {
            StagesSystem::m_Areas[3].end = static_cast<int16_t>(c.end);
        }
        // Stage 27 is the last one of area 3. Its last wave, and there the creature named first,
        // decides which boss the map shows.
        std::vector<Wave>& waves = StagesSystem::m_Stages[27].waves;
        if (c.noWaves) {
            waves.clear();
        }
        if (c.noCreatures) {
            waves.back().probabilities.clear();
        }
        if (c.jtype != nullptr) {
            waves.back().probabilities.front().jtype = c.jtype;
        }
        zozi_test::LogCapture logs;
        MapHandler* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(logs.contains(c.log));
        Enemy* boss = map->bossOfArea(3);
        EXPECT_EQ(boss != nullptr, c.boss != nullptr);
        if (boss != nullptr && c.boss != nullptr) {
            EXPECT_EQ(boss->m_type, c.boss);
        }
        // The trouble must stay within area 3: its neighbours still get their bosses, except area
        // 4 when the list itself ends before it.
        EXPECT_NE(map->bossOfArea(2), nullptr);
        EXPECT_EQ(map->bossOfArea(4) != nullptr, c.areas > 4);
        // The map also has to run for a while without the boss, not just open.
        advance(2.0f);
    }
    StagesSystem::m_Areas = areas;
    StagesSystem::m_Stages = stages;
}

TEST_F(MapHandlerTest, AChildWithoutAColourForAPartStillShowsInItsCageUncoloured) {
    struct Case {
        const char* partcol;  // the entry's "partcol" as JSON, or nullptr for none
    };
    // The shapes tried are no entry, a bare string in place of the list, an empty list, a list
    // holding a number and an object.
    const Case cases[] = {{nullptr}, {"\"60,180,75,255\""}, {"[]"}, {"[7]"}, {"{}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partcol != nullptr ? c.partcol : "none");
        // The edit below changes the loaded configuration itself, so each case starts from a newly
        // loaded one.
        GameConfig::reset();
        GameConfig::initialize();
        GameConfig::isScrollOnTop = false;
        rapidjson::Value& entry = GameConfig::config["children"]["11"];
        // AddMember does not replace a member of the same name but adds a second one, so the old
        // entry has to be removed first.
        entry.RemoveMember("partcol");
        if (c.partcol != nullptr) {
            rapidjson::Document value;
            value.Parse(c.partcol);
            ASSERT_FALSE(value.HasParseError());
            // The value is copied with the configuration's own allocator, because the memory of
            // the parsed document goes away at the end of this block.
            entry.AddMember("partcol", rapidjson::Value(value, GameConfig::config.GetAllocator()),
                            GameConfig::config.GetAllocator());
        }
        zozi_test::LogCapture logs;
        MapHandler* map = openMap();
        ASSERT_NE(map, nullptr);
        Children* child = childOfType(map, "11");
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(logs.contains("\"11\": part 0 has no colour in \"partcol\""));
        EXPECT_TRUE(child->isVisible());
        // The missing colour must not stop the setup halfway: the animation is still attached to
        // the child and plays "locked", with the shirt left white.
        EXPECT_EQ(child->getAnimation()->getParent(), child);
        EXPECT_EQ(child->getAnimation()->currentSectionName(), "locked");
        EXPECT_EQ(child->getAnimation()->getPartSprite("shirt")->getColor(),
                  Color3B(255, 255, 255));
        EXPECT_EQ(childrenOn(map).size(), 10u);
    }
}

}  // namespace
