/*
 * Both calls test the device flag before anything else, so on the sound-reduced device neither the
 * audio engine nor SoundEffects is reached.
 */
#include "gameplay/GameplaySound.h"

#include "bridge/LeanPlumVariable.h"
#include "engine/AudioEngine.h"
#include "ui/SoundEffects.h"

unsigned int GameplaySound::play(const std::string& file) {
    if (file.empty() || LeanPlumVariable::m_isS2) {
        return 0;
    }
    return engine::AudioEngine::getInstance()->playEffect(file, false);
}

void GameplaySound::playKey(const std::string& key) {
    if (LeanPlumVariable::m_isS2) {
        return;
    }
    SoundEffects::playSound(key);
}
