/*
 * Builds a particle explosion that fades and removes itself, and hands it back without a parent.
 */
#include "gameplay/ParticleBurst.h"

#include "base/Log.h"
#include "data/GameConfig.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureCache.h"

engine::ParticleSystem* ParticleBurst::create(const std::string& picture, unsigned int count,
                                              float duration, float life) {
    engine::ParticleExplosion* burst = engine::ParticleExplosion::createWithTotalParticles(count);
    if (burst == nullptr) {
        engine::log("ParticleBurst::create: no burst of %u particles", count);
        return nullptr;
    }
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture);
    if (texture == nullptr) {
        engine::log("ParticleBurst::create: no picture %s; the burst shows nothing",
                    picture.c_str());
    }
    // A missing picture is logged but does not fail the call, so a result that is not null is no
    // proof that the picture was found.
    burst->setTexture(texture);
    burst->setStartColor(engine::Color4F(1, 1, 1, 1));
    burst->setStartColorVar(engine::Color4F(0, 0, 0, 0));
    burst->setEndColor(engine::Color4F(1, 1, 1, 0));
    burst->setEndColorVar(engine::Color4F(0, 0, 0, 0));
    burst->setDuration(duration);
    burst->setLife(life);
    // Without variance the burst's end is predictable: a duration of 0.1 and a life of 0.5 are
    // over after about 0.6 seconds.
    burst->setLifeVar(0);
    burst->setAutoRemoveOnFinish(true);
    burst->setScale(GameConfig::ScaleFactorForUIMax);
    return burst;
}
