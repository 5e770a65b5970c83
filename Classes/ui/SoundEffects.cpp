/*
 * Looks the key up in the shared configuration on every call, so a changed "sfx" entry takes
 * effect with the next sound played.
 */
#include "ui/SoundEffects.h"

#include "base/Json.h"
#include "data/GameConfig.h"
#include "engine/AudioEngine.h"

void SoundEffects::playSound(const std::string& key) {
    const rapidjson::Value* sfx = engine::json::member(GameConfig::config, "sfx");
    if (sfx == nullptr || !engine::json::hasString(*sfx, key.c_str())) {
        return;
    }
    engine::AudioEngine::getInstance()->playEffect(engine::json::getString(*sfx, key.c_str(), ""),
                                                   false);
}
