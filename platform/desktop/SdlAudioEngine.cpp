/*
 * Plays sound through SDL2_mixer on top of the recording engine. Each overridden call goes to the
 * recording base first, then to the mixer if it is open, so the record is the same whether or not
 * anything can be heard. Effects are cached as decoded chunks by path, while one music track is
 * held at a time. Two maps tie the effect ids the game holds to mixer channels, which SDL_mixer
 * reuses once a sound has ended.
 */
#include "desktop/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace desktop {
namespace {

// Maps 0..1 to the mixer's 0..128: 0.5 gives 64, 0.3 gives 38, and anything above 1 gives 128. The
// negated comparison sends NaN to 0 along with negative values.
int mixerVolume(float volume) {
    if (!(volume >= 0.0f)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

bool openMixer() {
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

}  // namespace

SdlAudioEngine::~SdlAudioEngine() {
    close();
}

bool SdlAudioEngine::open() {
    if (open_) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !openMixer()) {
        engine::log("AudioEngine: no audio device (%s); using SDL's dummy driver", SDL_GetError());
        // If the audio started but the mixer did not open, the subsystem is still up. It has to be
        // shut down first, because SDL reads SDL_AUDIODRIVER only when its audio starts. The
        // variable stays set, so a later open() in this process gets the dummy driver too.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !openMixer()) {
            engine::log(
                "AudioEngine: the dummy audio driver does not open either (%s); sounds "
                "are only recorded",
                SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    ownsAudio_ = true;
    open_ = true;
    // Up to 32 effects can sound at once; SDL_mixer starts with 8 channels.
    Mix_AllocateChannels(32);
    Mix_Volume(-1, mixerVolume(getEffectsVolume()));
    Mix_VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
    engine::log("AudioEngine: playing through SDL2_mixer on the \"%s\" driver",
                driverName().c_str());
    return true;
}

void SdlAudioEngine::close() {
    if (!open_) {
        return;
    }
    // Playback stops before the chunks and the music are freed, and they are freed before the
    // mixer closes, since the mixer reads their memory while it plays. reported_ is kept, so a bad
    // file is not logged again after a reopen.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : chunks_) {
        Mix_FreeChunk(entry.second);
    }
    chunks_.clear();
    if (music_ != nullptr) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicPath_.clear();
    channels_.clear();
    playing_.clear();
    Mix_CloseAudio();
    if (ownsAudio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudio_ = false;
    }
    open_ = false;
}

std::string SdlAudioEngine::driverName() const {
    const char* name = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? name : "";
}

void SdlAudioEngine::reportOnce(const std::string& path, const char* what) {
    if (!reported_[path]) {
        reported_[path] = true;
        engine::log("AudioEngine: cannot load the %s %s: %s", what, path.c_str(), Mix_GetError());
    }
}

// The returned chunk belongs to chunks_ and is valid until unloadEffect() or close(). A failed
// load is not remembered as such: the next call tries the file again, only without a second log
// line.
Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& path) {
    if (!open_ || path.empty()) {
        return nullptr;
    }
    auto found = chunks_.find(path);
    if (found != chunks_.end()) {
        return found->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(engine::FileUtils::fullPathForFilename(path).c_str());
    if (chunk == nullptr) {
        reportOnce(path, "effect");
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

Mix_Music* SdlAudioEngine::musicFor(const std::string& path) {
    if (!open_ || path.empty()) {
        return nullptr;
    }
    if (music_ != nullptr && path == musicPath_) {
        return music_;
    }
    // The new track is loaded before the old one is let go, so a file that does not load leaves
    // the current music playing. A successful load of another path stops the current music, even
    // when it is only a preload.
    Mix_Music* music = Mix_LoadMUS(engine::FileUtils::fullPathForFilename(path).c_str());
    if (music == nullptr) {
        reportOnce(path, "music");
        return nullptr;
    }
    if (music_ != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    music_ = music;
    musicPath_ = path;
    return music_;
}

bool SdlAudioEngine::isEffectLoaded(const std::string& path) const {
    return chunks_.count(path) != 0;
}

bool SdlAudioEngine::isMixerMusicPlaying() const {
    // SDL_mixer counts paused music as playing, hence the second test.
    return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

bool SdlAudioEngine::isMixerMusicPaused() const {
    return open_ && Mix_PausedMusic() != 0;
}

int SdlAudioEngine::mixerEffectsVolume() const {
    // A volume of -1 only asks. For channel -1 the answer is the average over the channels, which
    // equals the effects volume because all channels are set together.
    return open_ ? Mix_Volume(-1, -1) : 0;
}

int SdlAudioEngine::mixerMusicVolume() const {
    return open_ ? Mix_VolumeMusic(-1) : 0;
}

// The channel counts only while the effect is the last one started on it. If effect 5 ran on
// channel 2 and effect 9 has since been started there, playing_[2] is 9 and this gives -1 for 5,
// so stopping 5 does not cut off 9. An effect that has ended still gets its channel until another
// takes it.
int SdlAudioEngine::channelOf(unsigned int effectId) const {
    auto found = channels_.find(effectId);
    if (found == channels_.end()) {
        return -1;
    }
    auto owner = playing_.find(found->second);
    return owner != playing_.end() && owner->second == effectId ? found->second : -1;
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path) {
    RecordingAudioEngine::preloadBackgroundMusic(path);
    musicFor(path);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    RecordingAudioEngine::playBackgroundMusic(path, loop);
    if (Mix_Music* music = musicFor(path)) {
        // -1 repeats without end, 0 plays the track once.
        Mix_PlayMusic(music, loop ? -1 : 0);
    }
}

void SdlAudioEngine::stopBackgroundMusic(bool releaseData) {
    RecordingAudioEngine::stopBackgroundMusic(releaseData);
    if (!open_) {
        return;
    }
    Mix_HaltMusic();
    // Without releaseData the decoded track stays, and playing the same path again needs no load.
    if (releaseData && music_ != nullptr) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void SdlAudioEngine::pauseBackgroundMusic() {
    RecordingAudioEngine::pauseBackgroundMusic();
    if (open_) {
        Mix_PauseMusic();
    }
}

void SdlAudioEngine::resumeBackgroundMusic() {
    RecordingAudioEngine::resumeBackgroundMusic();
    if (open_) {
        Mix_ResumeMusic();
    }
}

void SdlAudioEngine::rewindBackgroundMusic() {
    RecordingAudioEngine::rewindBackgroundMusic();
    if (open_ && music_ != nullptr) {
        Mix_RewindMusic();
    }
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    RecordingAudioEngine::setBackgroundMusicVolume(volume);
    if (open_) {
        Mix_VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
    }
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    RecordingAudioEngine::setEffectsVolume(volume);
    if (open_) {
        Mix_Volume(-1, mixerVolume(getEffectsVolume()));
    }
}

void SdlAudioEngine::preloadEffect(const std::string& path) {
    RecordingAudioEngine::preloadEffect(path);
    chunkFor(path);
}

void SdlAudioEngine::unloadEffect(const std::string& path) {
    RecordingAudioEngine::unloadEffect(path);
    auto found = chunks_.find(path);
    if (found == chunks_.end()) {
        return;
    }
    // Channels that use this chunk are halted before its memory is freed. Asking for -1 channels
    // returns their number without changing it. The cache is empty while the mixer is closed, so
    // this point is reached only when it is open.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_GetChunk(channel) == found->second) {
            Mix_HaltChannel(channel);
        }
    }
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

unsigned int SdlAudioEngine::playEffect(const std::string& path, bool loop) {
    unsigned int id = RecordingAudioEngine::playEffect(path, loop);
    // Without an id from the recording engine nothing is played, as there would be no way to pause
    // or stop it.
    if (id == 0) {
        return 0;
    }
    if (Mix_Chunk* chunk = chunkFor(path)) {
        // Channel -1 picks a free one. When all are busy the result is -1: the effect stays silent
        // and is not entered in the maps, but the caller still gets its id, and channelOf()
        // answers -1 for it.
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel >= 0) {
            channels_[id] = channel;
            playing_[channel] = id;
        }
    }
    return id;
}

void SdlAudioEngine::pauseEffect(unsigned int id) {
    RecordingAudioEngine::pauseEffect(id);
    int channel = channelOf(id);
    if (channel >= 0) {
        Mix_Pause(channel);
    }
}

void SdlAudioEngine::resumeEffect(unsigned int id) {
    RecordingAudioEngine::resumeEffect(id);
    int channel = channelOf(id);
    if (channel >= 0) {
        Mix_Resume(channel);
    }
}

void SdlAudioEngine::stopEffect(unsigned int id) {
    RecordingAudioEngine::stopEffect(id);
    int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

void SdlAudioEngine::pauseAllEffects() {
    RecordingAudioEngine::pauseAllEffects();
    if (open_) {
        Mix_Pause(-1);
    }
}

void SdlAudioEngine::resumeAllEffects() {
    RecordingAudioEngine::resumeAllEffects();
    if (open_) {
        Mix_Resume(-1);
    }
}

void SdlAudioEngine::stopAllEffects() {
    RecordingAudioEngine::stopAllEffects();
    if (open_) {
        // The maps keep their entries; a later stopEffect() for one of these ids at most halts a
        // channel that is already idle.
        Mix_HaltChannel(-1);
    }
}

}  // namespace desktop
