#pragma once
// The audio engine that plays: background music and effects through SDL2_mixer, keeping the
// recording engine's record of every call so that tests check sounds by key whatever was heard.
//
// open() starts SDL's audio with the machine's device; with none (a CI machine) it opens SDL's
// "dummy" driver, which plays into nothing at the right pace, and says so. Files are asset paths
// (or absolute); each is decoded once (effects kept until unloaded, the music track while it is
// the current one). A file that cannot be decoded is logged once and plays nothing; the call is
// still recorded and an effect still gets its id. Volumes go to the mixer (0 silences), which is
// how the game's "isVolumeOn" and "isSoundOn" switches act (SoundHandler).

#include <map>
#include <string>

#include "engine/RecordingAudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

class SdlAudioEngine : public engine::RecordingAudioEngine {
  public:
    SdlAudioEngine() = default;
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    // Opens the mixer (the device, else the dummy driver). False (logged) when neither opens;
    // the engine then only records.
    bool open();
    void close();
    bool isOpen() const { return open_; }
    // The SDL audio driver in use ("dummy" without a device), "" when closed.
    std::string driverName() const;

    // What the mixer holds, for tests: whether the file is decoded as an effect, whether music
    // is playing or paused in the mixer, the mixer's effect and music volumes (0..128), and the
    // channel playing the effect (-1 when none).
    bool isEffectLoaded(const std::string& path) const;
    bool isMixerMusicPlaying() const;
    bool isMixerMusicPaused() const;
    int mixerEffectsVolume() const;
    int mixerMusicVolume() const;
    int channelOf(unsigned int effectId) const;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;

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

  private:
    Mix_Chunk* chunkFor(const std::string& path);
    Mix_Music* musicFor(const std::string& path);
    void reportOnce(const std::string& path, const char* what);

    bool open_ = false;
    bool ownsAudio_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::string musicPath_;
    Mix_Music* music_ = nullptr;
    std::map<unsigned int, int> channels_;  // effect id -> channel it was started on
    std::map<int, unsigned int> playing_;   // channel -> the effect id last started on it
    std::map<std::string, bool> reported_;
};

}  // namespace desktop
