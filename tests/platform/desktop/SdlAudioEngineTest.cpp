// The SDL2_mixer audio engine on SDL's dummy driver: what the game plays reaches the mixer, and
// the record that tests check by key is kept as the recording engine keeps it.
#include "desktop/SdlAudioEngine.h"

#include <gtest/gtest.h>

#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "engine/AudioEngine.h"
#include "support/TestEnvironment.h"
#include "ui/SoundHandler.h"

namespace zozi_test {
namespace {

using engine::RecordingAudioEngine;

// Opens a real engine for each test and installs it as the global instance, so calls through
// AudioEngine, as SoundHandler makes them, end in the same object the test inspects.
class SdlAudioEngineTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
        ASSERT_TRUE(audio_.open());
        engine::AudioEngine::setInstance(&audio_);
    }
    void TearDown() override {
        // The global pointer is cleared before the engine closes, because audio_ dies with the
        // fixture and the pointer would dangle.
        engine::AudioEngine::setInstance(nullptr);
        audio_.close();
        GameTest::TearDown();
    }
    desktop::SdlAudioEngine audio_;
};

TEST_F(SdlAudioEngineTest, EffectsPlayInTheMixerAndStayRecordedByKey) {
    EXPECT_FALSE(audio_.driverName().empty());
    unsigned int id = engine::AudioEngine::getInstance()->playEffect("Audio/ui/button.wav", false);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(audio_.isEffectLoaded("Audio/ui/button.wav"));
    EXPECT_GE(audio_.channelOf(id), 0);
    ASSERT_NE(RecordingAudioEngine::current(), nullptr);
    EXPECT_EQ(RecordingAudioEngine::current()->effectPlayCount("Audio/ui/button.wav"), 1u);

    // A looping effect cannot run out by itself, so the Paused and Stopped states below come from
    // the calls and not from the sound's length.
    unsigned int looped = audio_.playEffect("Audio/stage/wave_start.wav", true);
    audio_.pauseEffect(looped);
    EXPECT_EQ(audio_.effect(looped)->state, RecordingAudioEngine::State::Paused);
    audio_.stopAllEffects();
    EXPECT_EQ(audio_.effect(looped)->state, RecordingAudioEngine::State::Stopped);

    audio_.unloadEffect("Audio/ui/button.wav");
    EXPECT_FALSE(audio_.isEffectLoaded("Audio/ui/button.wav"));
}

TEST_F(SdlAudioEngineTest, MusicPlaysPausesAndStops) {
    audio_.playBackgroundMusic("Audio/Wnq-MapSound.ogg", true);
    EXPECT_TRUE(audio_.isMixerMusicPlaying());
    EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
    audio_.pauseBackgroundMusic();
    EXPECT_TRUE(audio_.isMixerMusicPaused());
    audio_.resumeBackgroundMusic();
    EXPECT_TRUE(audio_.isMixerMusicPlaying());
    audio_.stopBackgroundMusic(true);
    EXPECT_FALSE(audio_.isMixerMusicPlaying());
    // A single entry shows that resuming continues the music and is not recorded as another play.
    EXPECT_EQ(audio_.musicHistory(), std::vector<std::string>{"Audio/Wnq-MapSound.ogg"});
}

// The settings' switches act through the volumes, so muted sounds are silent in the mixer.
TEST_F(SdlAudioEngineTest, TheSoundSwitchesSilenceTheMixer) {
    SoundHandler::MuteEffects(true);
    SoundHandler::MuteBgMusic(true);
    EXPECT_EQ(audio_.mixerEffectsVolume(), 0);
    EXPECT_EQ(audio_.mixerMusicVolume(), 0);
    SoundHandler::MuteEffects(false);
    SoundHandler::MuteBgMusic(false);
    // 128 is SDL_mixer's full volume, so switching the sound back on restores it completely.
    EXPECT_EQ(audio_.mixerEffectsVolume(), 128);
    EXPECT_EQ(audio_.mixerMusicVolume(), 128);
}

// A failed load must not look like a failure to the game: both plays get distinct non-zero ids and
// the music path is kept, while channel -1 tells that nothing sounds. Two plays of the bad file
// log one line, so the failure is remembered per file.
TEST_F(SdlAudioEngineTest, AFileThatIsNotSoundIsLoggedOnceAndStillRecorded) {
    writeFile(writable_ + "/noise.wav", "RIFF but not really a wave file");
    LogCapture log;
    unsigned int first = audio_.playEffect(writable_ + "/noise.wav", false);
    unsigned int second = audio_.playEffect(writable_ + "/noise.wav", false);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(audio_.channelOf(first), -1);
    EXPECT_EQ(log.count("AudioEngine: cannot load the effect"), 1u);
    audio_.playBackgroundMusic("Audio/missing.ogg", true);
    EXPECT_FALSE(audio_.isMixerMusicPlaying());
    EXPECT_EQ(audio_.musicPath(), "Audio/missing.ogg");
    EXPECT_EQ(log.count("AudioEngine: cannot load the music"), 1u);
}

}  // namespace
}  // namespace zozi_test
