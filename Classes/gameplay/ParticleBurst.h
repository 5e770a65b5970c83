#pragma once
// The short particle bursts of a stage: sparks where a creature hits the wall or a projectile
// lands, sparkles where a creature teleports.

#include <string>

namespace engine {
class ParticleSystem;
}

class ParticleBurst {
  public:
    // An explosion of `count` particles of the picture, starting white and fading to clear
    // with no colour variance, emitting for `duration` seconds, each particle living `life`
    // seconds; it removes itself when finished and is scaled by ScaleFactorForUIMax. The
    // caller positions and adds it. Null (logged) when it cannot be made.
    static engine::ParticleSystem* create(const std::string& picture, unsigned int count,
                                          float duration, float life);
};
