#include "ui/SoundHandler.h"

#include <gtest/gtest.h>

#include "engine/RecordingAudioEngine.h"
#include "support/TestEnvironment.h"

namespace {

class SoundHandlerTest : public zozi_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        audio()->reset();
    }
    void TearDown() override {
        audio()->reset();
        GameTest::TearDown();
    }
    static engine::RecordingAudioEngine* audio() { return engine::RecordingAudioEngine::current(); }
};

TEST_F(SoundHandlerTest, SwitchesMuteMusicAndEffectsApart) {
    ASSERT_NE(audio(), nullptr);
    SoundHandler::MuteBgMusic(true);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
    SoundHandler::MuteEffects(true);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
    SoundHandler::MuteBgMusic(false);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
    SoundHandler::MuteEffects(false);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
}

}  // namespace
