/*
 * Exercises the game over screen and its stage over counterpart through the shared stage fixture.
 * Each test takes a scene from getScene, finds the screen inside it with screenOf, and then calls
 * a handler directly or taps the button. The outcome is read from the director: the running scene
 * after a direct change, the next scene while a fade is pending. The stored "currentStage" is the
 * one input the restart takes from outside the screen.
 */
#include "gameplay/GameOverScreen.h"

#include <gtest/gtest.h>

#include "Classes/gameplay/StageTest.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "engine/MessageBox.h"
#include "engine/TransitionFade.h"
#include "gameplay/StageOverScreen.h"

namespace {

class GameOverScreenTest : public zozi_test::StageTest {};

TEST_F(GameOverScreenTest, BothScreensStandInTheMiddleWithTheirHeadingAndLeadHomeDirectly) {
    settings().setIntegerForKey("currentStage", 4);
    engine::Scene* over = GameOverScreen::getScene();
    GameOverScreen* screen = GameOverScreen::screenOf(over);
    ASSERT_NE(screen, nullptr);
    // The scene places the screen at half of a 320 by 480 window.
    EXPECT_EQ(screen->getPosition(), engine::Vec2(160, 240));
    screen->setHeading("The wall fell!");
    EXPECT_EQ(screen->heading->getString(), "The wall fell!");
    ASSERT_NE(screen->globbo, nullptr);
    EXPECT_FLOAT_EQ(screen->globbo->getScale(), GameConfig::ScaleFactorForUI);
    runScene(over);
    tapNode(screen->m_homeButton);
    // One frame is enough because the change home has no transition; during a fade the running
    // scene would not yet be a HomeScene.
    step(1);
    EXPECT_NE(dynamic_cast<HomeScene*>(director()->getRunningScene()), nullptr);

    engine::Scene* stageOver = StageOverScreen::getScene();
    StageOverScreen* other = StageOverScreen::screenOf(stageOver);
    ASSERT_NE(other, nullptr);
    other->setHeading("Stage cleared");
    EXPECT_EQ(other->heading->getString(), "Stage cleared");
    runScene(stageOver);
    // The handler gets no sender here, so it must work without reading it.
    other->homeClicked(nullptr);
    step(1);
    EXPECT_NE(dynamic_cast<HomeScene*>(director()->getRunningScene()), nullptr);
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
}

TEST_F(GameOverScreenTest, RestartFadesIntoTheStageLastPlayed) {
    settings().setIntegerForKey("currentStage", 4);
    engine::Scene* over = GameOverScreen::getScene();
    runScene(over);
    GameOverScreen::screenOf(over)->restartClicked(nullptr);
    // No frame has passed since the click, so the transition is still the director's next scene
    // and the new stage has to be taken from inside it.
    auto* fade = dynamic_cast<engine::TransitionFadeTR*>(director()->getNextScene());
    ASSERT_NE(fade, nullptr);
    GameScene* layer = GameScene::playLayerOf(fade->getInScene());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->stageIndex, 4);
    EXPECT_FALSE(layer->isEndless);
}

TEST_F(GameOverScreenTest, AHeadingMissingFromTheFileIsNoNullRead) {
    engine::Scene* over = GameOverScreen::getScene();
    GameOverScreen* screen = GameOverScreen::screenOf(over);
    ASSERT_NE(screen, nullptr);
    // The reference held by the member is given back before the pointer is cleared; clearing it
    // alone would leak the label.
    screen->heading->release();  // as if the file had no "heading"
    screen->heading = nullptr;
    zozi_test::LogCapture log;
    screen->setHeading("text");
    EXPECT_TRUE(log.contains("the screen has no heading"));
    StageOverScreen* other = StageOverScreen::screenOf(StageOverScreen::getScene());
    ASSERT_NE(other, nullptr);
    other->heading->release();
    other->heading = nullptr;
    other->setHeading("text");
    // The capture still holds the first screen's message, which has the same ending, so only the
    // class and method prefix proves that this line came from the second screen.
    EXPECT_TRUE(log.contains("StageOverScreen::setHeading: the screen has no heading"));
}

}  // namespace
