#pragma once
// An audio engine that plays nothing and remembers everything: what music runs (and whether it
// loops or is paused), every effect played with its id and state, and the volumes. It is the
// process's default engine; tests read it through AudioEngine::getInstance() or install their
// own.

#include <string>
#include <vector>

#include "engine/AudioEngine.h"

namespace engine {

class RecordingAudioEngine : public AudioEngine {
  public:
    enum class State { Playing, Paused, Stopped };

    struct Effect {
        unsigned int id = 0;
        std::string path;
        bool loop = false;
        State state = State::Playing;
    };

    // The recording default installed in the process, for tests (null when another engine is
    // installed).
    static RecordingAudioEngine* current();

    // Forgets every call and restores full volumes (tests call it in their set-up).
    void reset();

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicState_ == State::Playing; }
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;

    float getEffectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path, bool loop) override;
    void pauseEffect(unsigned int id) override;
    void resumeEffect(unsigned int id) override;
    void stopEffect(unsigned int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;

    // The track last started ("" when none), whether it loops, and its state.
    const std::string& musicPath() const { return musicPath_; }
    bool musicLoops() const { return musicLoop_; }
    State musicState() const { return musicState_; }
    // Every track started, in order.
    const std::vector<std::string>& musicHistory() const { return musicHistory_; }
    // Every effect played, in order, with its current state.
    const std::vector<Effect>& effects() const { return effects_; }
    // The effect with the id, or null.
    const Effect* effect(unsigned int id) const;
    // How many times the path was played as an effect.
    size_t effectPlayCount(const std::string& path) const;
    const std::vector<std::string>& preloaded() const { return preloaded_; }

  private:
    Effect* findEffect(unsigned int id);

    std::string musicPath_;
    bool musicLoop_ = false;
    State musicState_ = State::Stopped;
    std::vector<std::string> musicHistory_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<Effect> effects_;
    std::vector<std::string> preloaded_;
    unsigned int nextId_ = 1;
};

}  // namespace engine
