/*
 * Checks the audio engine that records calls instead of being judged by ear. Tests call the
 * general AudioEngine interface and then read the outcome from the recorder behind it: music path,
 * loop flag and history, effect states, and volumes. The recorder is one shared object, so the
 * fixture resets it around every test.
 */
#include "engine/RecordingAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::AudioEngine;
using engine::RecordingAudioEngine;
using State = engine::RecordingAudioEngine::State;

namespace {

class RecordingAudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        recorder_ = RecordingAudioEngine::current();
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use
        // recorder_ without checking it.
        ASSERT_NE(recorder_, nullptr);
        recorder_->reset();
    }
    void TearDown() override { recorder_->reset(); }
    RecordingAudioEngine* recorder_ = nullptr;
};

}  // namespace

TEST_F(RecordingAudioEngineTest, RecordsTheMusicAndItsState) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->playBackgroundMusic("Audio/Wnq-MapSound.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(recorder_->musicPath(), "Audio/Wnq-MapSound.mp3");
    EXPECT_TRUE(recorder_->musicLoops());
    audio->pauseBackgroundMusic();
    EXPECT_EQ(recorder_->musicState(), State::Paused);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_EQ(recorder_->musicState(), State::Playing);

    audio->stopBackgroundMusic(false);
    audio->resumeBackgroundMusic();  // a stopped track does not come back by resuming
    EXPECT_EQ(recorder_->musicState(), State::Stopped);
    audio->playBackgroundMusic("Audio/CutScene.wav", false);
    EXPECT_FALSE(recorder_->musicLoops());
    // The history keeps both tracks in order, even though the first was stopped before the second
    // began.
    EXPECT_EQ(recorder_->musicHistory(),
              (std::vector<std::string>{"Audio/Wnq-MapSound.mp3", "Audio/CutScene.wav"}));
}

TEST_F(RecordingAudioEngineTest, EffectsHaveTheirOwnIdsAndStates) {
    AudioEngine* audio = AudioEngine::getInstance();
    unsigned int shot = audio->playEffect("Audio/shot.wav", false);
    unsigned int hum = audio->playEffect("Audio/hum.wav", true);
    unsigned int shot2 = audio->playEffect("Audio/shot.wav", false);
    // 0 is what a refused effect returns, as the empty path at the end of this test shows, so a
    // real id must differ from it.
    EXPECT_NE(shot, 0u);
    EXPECT_NE(shot, hum);
    // Playing the same file twice gives two ids, so each playback can be controlled separately.
    EXPECT_NE(shot, shot2);
    EXPECT_EQ(recorder_->effectPlayCount("Audio/shot.wav"), 2u);
    EXPECT_TRUE(recorder_->effect(hum)->loop);

    audio->pauseAllEffects();
    // Resuming a single effect works after a pause of all of them, and leaves the others paused.
    audio->resumeEffect(hum);
    EXPECT_EQ(recorder_->effect(shot)->state, State::Paused);
    EXPECT_EQ(recorder_->effect(hum)->state, State::Playing);
    audio->stopEffect(hum);
    // hum was stopped first, so resuming everything must bring back shot but not hum.
    audio->resumeAllEffects();
    EXPECT_EQ(recorder_->effect(hum)->state, State::Stopped);
    EXPECT_EQ(recorder_->effect(shot)->state, State::Playing);
    EXPECT_EQ(recorder_->effect(9999), nullptr);
    EXPECT_EQ(audio->playEffect("", false), 0u);
}

TEST_F(RecordingAudioEngineTest, VolumesAreClampedToZeroToOne) {
    AudioEngine* audio = AudioEngine::getInstance();
    // Pairs of input and expected volume. NaN has no place in the range and must end up as 0.
    const float cases[][2] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f},
                              {2.0f, 1.0f}, {-1.0f, 0.0f},  {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        // Both volumes get the same input, as each setter has to apply the limits itself.
        audio->setBackgroundMusicVolume(c[0]);
        audio->setEffectsVolume(c[0]);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c[1]) << c[0];
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c[1]) << c[0];
    }
}

TEST_F(RecordingAudioEngineTest, AnotherEngineCanBeInstalledAndRemoved) {
    RecordingAudioEngine own;
    AudioEngine::setInstance(&own);
    AudioEngine::getInstance()->playEffect("Audio/button.wav", false);
    // Must come before own goes out of scope, as setInstance() was given its address. Null brings
    // back the default recorder, which the last check confirms.
    AudioEngine::setInstance(nullptr);
    EXPECT_EQ(own.effectPlayCount("Audio/button.wav"), 1u);
    // The effect reached only the engine installed at the time.
    EXPECT_EQ(recorder_->effectPlayCount("Audio/button.wav"), 0u);
    EXPECT_EQ(RecordingAudioEngine::current(), recorder_);
}
