/*
 * Hands out the installed audio engine, falling back to a recording one that is built on first use
 * and shared from then on.
 */
#include "engine/AudioEngine.h"

#include "engine/RecordingAudioEngine.h"

namespace engine {
namespace {

AudioEngine* gInstalled = nullptr;

RecordingAudioEngine& recordingDefault() {
    static RecordingAudioEngine engine;
    return engine;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    return gInstalled != nullptr ? gInstalled : &recordingDefault();
}

void AudioEngine::setInstance(AudioEngine* engine) {
    gInstalled = engine;
}

}  // namespace engine
