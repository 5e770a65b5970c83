/*
 * Keeps audio calls as state in memory that can be inspected afterwards, without playing anything.
 * Music is one current track with a state and a history of starts, while each effect played gets
 * its own entry, found by id. Stopping an effect only changes its state, so its entry still counts
 * as played until reset.
 */
#include "engine/RecordingAudioEngine.h"

#include <algorithm>

#include "base/Log.h"

namespace engine {
namespace {

float clampVolume(float volume) {
    if (!(volume >= 0.0f)) {  // also catches NaN
        return 0.0f;
    }
    return std::min(volume, 1.0f);
}

}  // namespace

// Null when the installed engine is of another type.
RecordingAudioEngine* RecordingAudioEngine::current() {
    return dynamic_cast<RecordingAudioEngine*>(AudioEngine::getInstance());
}

// Assigning a fresh object restores all members at once, including the id counter, so ids handed
// out earlier may come to mean new effects.
void RecordingAudioEngine::reset() {
    *this = RecordingAudioEngine();
}

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& path) {
    preloaded_.push_back(path);
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    // A refused call leaves the current track, its state and the history as they were.
    if (path.empty()) {
        log("AudioEngine: no music file given");
        return;
    }
    musicPath_ = path;
    musicLoop_ = loop;
    musicState_ = State::Playing;
    musicHistory_.push_back(path);
}

void RecordingAudioEngine::stopBackgroundMusic(bool releaseData) {
    musicState_ = State::Stopped;
    // Without releaseData the path is kept, so rewindBackgroundMusic can start the stopped track
    // again.
    if (releaseData) {
        musicPath_.clear();
    }
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    if (musicState_ == State::Playing) {
        musicState_ = State::Paused;
    }
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    if (musicState_ == State::Paused) {
        musicState_ = State::Playing;
    }
}

// Starts the track from any state, paused or stopped, but adds nothing to the history.
void RecordingAudioEngine::rewindBackgroundMusic() {
    if (!musicPath_.empty()) {
        musicState_ = State::Playing;
    }
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
}

void RecordingAudioEngine::preloadEffect(const std::string& path) {
    preloaded_.push_back(path);
}

void RecordingAudioEngine::unloadEffect(const std::string& path) {
    // Removes every copy of the path, including one added by preloadBackgroundMusic, since both
    // share this list.
    preloaded_.erase(std::remove(preloaded_.begin(), preloaded_.end(), path), preloaded_.end());
}

unsigned int RecordingAudioEngine::playEffect(const std::string& path, bool loop) {
    if (path.empty()) {
        log("AudioEngine: no effect file given");
        // 0 tells the caller that nothing was started, and no id is used up.
        return 0;
    }
    Effect effect;
    effect.id = nextId_++;
    effect.path = path;
    effect.loop = loop;
    effects_.push_back(effect);
    return effect.id;
}

RecordingAudioEngine::Effect* RecordingAudioEngine::findEffect(unsigned int id) {
    for (Effect& e : effects_) {
        if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

const RecordingAudioEngine::Effect* RecordingAudioEngine::effect(unsigned int id) const {
    for (const Effect& e : effects_) {
        if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

// Counts starts, whatever state the effects are in now.
size_t RecordingAudioEngine::effectPlayCount(const std::string& path) const {
    return static_cast<size_t>(std::count_if(effects_.begin(), effects_.end(),
                                             [&](const Effect& e) { return e.path == path; }));
}

void RecordingAudioEngine::pauseEffect(unsigned int id) {
    Effect* e = findEffect(id);
    // Only a playing effect can be paused; otherwise a later resume would revive a stopped one.
    // Unknown ids are ignored.
    if (e != nullptr && e->state == State::Playing) {
        e->state = State::Paused;
    }
}

void RecordingAudioEngine::resumeEffect(unsigned int id) {
    Effect* e = findEffect(id);
    if (e != nullptr && e->state == State::Paused) {
        e->state = State::Playing;
    }
}

void RecordingAudioEngine::stopEffect(unsigned int id) {
    Effect* e = findEffect(id);
    if (e != nullptr) {
        e->state = State::Stopped;
    }
}

void RecordingAudioEngine::pauseAllEffects() {
    for (Effect& e : effects_) {
        if (e.state == State::Playing) {
            e.state = State::Paused;
        }
    }
}

// Also resumes effects that were paused one by one with pauseEffect.
void RecordingAudioEngine::resumeAllEffects() {
    for (Effect& e : effects_) {
        if (e.state == State::Paused) {
            e.state = State::Playing;
        }
    }
}

void RecordingAudioEngine::stopAllEffects() {
    for (Effect& e : effects_) {
        e.state = State::Stopped;
    }
}

}  // namespace engine
