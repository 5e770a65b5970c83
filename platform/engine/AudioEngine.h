#pragma once
// The audio engine the game talks to: one background music track and any number of sound
// effects, each effect known by the id its play call returned.
//
// What stands behind it is installed with setInstance. Until something else is installed the
// engine is a RecordingAudioEngine, which plays nothing and remembers every call, so the game
// runs (and is tested) without a sound device.

#include <string>

namespace engine {

class AudioEngine {
  public:
    virtual ~AudioEngine() = default;

    // The installed engine (a RecordingAudioEngine owned by the process unless replaced).
    static AudioEngine* getInstance();
    // Installs an engine, which the caller keeps alive while installed; null puts the recording
    // default back.
    static void setInstance(AudioEngine* engine);

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    // Starts the track from its beginning, replacing the one playing.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    // releaseData also forgets the decoded track.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void rewindBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // Volumes run from 0 (silent) to 1; values outside are clamped.
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    virtual float getEffectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Plays an effect and returns its id (never 0); 0 when it cannot be played.
    virtual unsigned int playEffect(const std::string& path, bool loop) = 0;
    virtual void pauseEffect(unsigned int id) = 0;
    virtual void resumeEffect(unsigned int id) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
};

}  // namespace engine
