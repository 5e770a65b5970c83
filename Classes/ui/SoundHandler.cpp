/*
 * Turns each mute switch into a volume of 0 or 1 on the shared engine.
 */
#include "ui/SoundHandler.h"

#include "engine/AudioEngine.h"

void SoundHandler::MuteBgMusic(bool mute) {
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(mute ? 0.0f : 1.0f);
}

void SoundHandler::MuteEffects(bool mute) {
    engine::AudioEngine::getInstance()->setEffectsVolume(mute ? 0.0f : 1.0f);
}
