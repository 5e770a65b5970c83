#pragma once
// Particle systems: an emitter that sends particles out over time, stepped by the scheduler.
//
// The system emits `emissionRate` particles a second, up to `totalParticles` alive at once, for
// `duration` seconds (DURATION_INFINITY: until stopped); each particle lives `life` +- `lifeVar`
// seconds while it moves (gravity mode: speed along an angle, gravity, radial and tangential
// acceleration; radius mode: circling the source with a changing radius) and changes size,
// colour and spin from its start to its end values. Variances are spread evenly with the C
// library's 48-bit generator (drand48), so a seeded test sees the same particles every run.
// With autoRemoveOnFinish, the system removes itself from its parent (with cleanup) once it has
// stopped emitting and its last particle has died.
//
// Particle file (a ".plist" property list whose root is a dictionary); every key is optional,
// numbers may be integers or reals, angles are in degrees, times in seconds, colours 0..1:
//   maxParticles                         totalParticles (default 100)
//   duration                             emitter duration; -1 for ever (default -1)
//   emitterType                          0 gravity, 1 radius (default 0)
//   particleLifespan, particleLifespanVariance
//   angle, angleVariance
//   sourcePositionx, sourcePositiony     the emitter's source position (default 0, 0)
//   sourcePositionVariancex, sourcePositionVariancey
//   startParticleSize, startParticleSizeVariance
//   finishParticleSize, finishParticleSizeVariance  (-1: the start size)
//   startColorRed, startColorGreen, startColorBlue, startColorAlpha and the ...Variance... forms
//     (startColorVarianceRed, ...); finishColor... likewise
//   rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance
//   gravity mode: speed, speedVariance, gravityx, gravityy, radialAcceleration,
//     radialAccelVariance, tangentialAcceleration, tangentialAccelVariance
//   radius mode: maxRadius, maxRadiusVariance, minRadius, rotatePerSecond,
//     rotatePerSecondVariance
//   blendAdditive                        a boolean (default false)
//   textureFileName                      the particles' picture, relative to the file's
//                                        directory, loaded through the texture cache
// The emission rate is maxParticles / particleLifespan. A file whose texture cannot be loaded
// still makes a working system (logged); it just has no picture. Pictures embedded in the file
// ("textureImageData") are not read.

#include <string>
#include <vector>

#include "base/Value.h"
#include "engine/BlendFunc.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

class ParticleSystem : public Node {
  public:
    static constexpr float DURATION_INFINITY = -1.0f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    // More particles than this are refused (the count sizes an allocation).
    static constexpr unsigned int kMaxParticles = 10000;

    enum class Mode { GRAVITY, RADIUS };
    enum class PositionType { FREE, RELATIVE, GROUPED };

    struct Particle {
        Vec2 position;
        Vec2 startPosition;
        Color4F color;
        Color4F deltaColor;
        float size = 0.0f;
        float deltaSize = 0.0f;
        float rotation = 0.0f;
        float deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        // Gravity mode.
        Vec2 direction;
        float radialAccel = 0.0f;
        float tangentialAccel = 0.0f;
        // Radius mode.
        float angle = 0.0f;
        float degreesPerSecond = 0.0f;
        float radius = 0.0f;
        float deltaRadius = 0.0f;
    };

    // A system read from a particle file; null (logged) when the file cannot be read.
    static ParticleSystem* create(const std::string& plistFile);
    // An empty gravity system for the number of particles; null (logged) for 0 or too many.
    static ParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);

    bool initWithFile(const std::string& plistFile);
    // directory: where textureFileName is looked for ("" : the asset directory).
    bool initWithDictionary(const ValueMap& dictionary, const std::string& directory);
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);

    void update(float dt) override;

    // Stops emitting; living particles play out.
    void stopSystem();
    // Starts emitting again from the start, without particles.
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return particles_.size() >= totalParticles_; }
    unsigned int getParticleCount() const { return static_cast<unsigned int>(particles_.size()); }
    const std::vector<Particle>& getParticles() const { return particles_; }

    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }

    // Emitter settings (see the file keys above).
    Mode getEmitterMode() const { return mode_; }
    void setEmitterMode(Mode mode) { mode_ = mode; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    unsigned int getTotalParticles() const { return totalParticles_; }
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    float getLife() const { return life_; }
    void setLife(float life) { life_ = life; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    float getAngle() const { return angle_; }
    void setAngle(float angle) { angle_ = angle; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float v) { angleVar_ = v; }
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setSourcePosition(const Vec2& p) { sourcePosition_ = p; }
    const Vec2& getPosVar() const { return posVar_; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    float getStartSize() const { return startSize_; }
    void setStartSize(float s) { startSize_ = s; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float s) { endSize_ = s; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpin(float s) { startSpin_ = s; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float v) { startSpinVar_ = v; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpin(float s) { endSpin_ = s; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float v) { endSpinVar_ = v; }
    bool isBlendAdditive() const { return blendAdditive_; }
    void setBlendAdditive(bool additive) { blendAdditive_ = additive; }
    // Additive systems add light; the others draw their premultiplied particles over the scene.
    BlendFunc getBlendFunc() const {
        return blendAdditive_ ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
    }
    // Gravity mode.
    const Vec2& getGravity() const { return gravity_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    float getSpeed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    float getSpeedVar() const { return speedVar_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccel(float a) { radialAccel_ = a; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setRadialAccelVar(float v) { radialAccelVar_ = v; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccel(float a) { tangentialAccel_ = a; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
    // Radius mode.
    float getStartRadius() const { return startRadius_; }
    void setStartRadius(float r) { startRadius_ = r; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setStartRadiusVar(float v) { startRadiusVar_ = v; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadius(float r) { endRadius_ = r; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecond(float d) { rotatePerSecond_ = d; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }
    void setRotatePerSecondVar(float v) { rotatePerSecondVar_ = v; }

    ~ParticleSystem() override;

  protected:
    ParticleSystem() = default;
    void emitParticle();

    std::vector<Particle> particles_;
    unsigned int totalParticles_ = 0;
    bool active_ = true;
    float elapsed_ = 0.0f;
    float emitCounter_ = 0.0f;
    bool autoRemoveOnFinish_ = false;
    Texture2D* texture_ = nullptr;

    Mode mode_ = Mode::GRAVITY;
    PositionType positionType_ = PositionType::FREE;
    float duration_ = DURATION_INFINITY;
    float life_ = 1.0f;
    float lifeVar_ = 0.0f;
    float emissionRate_ = 0.0f;
    float angle_ = 0.0f;
    float angleVar_ = 0.0f;
    Vec2 sourcePosition_;
    Vec2 posVar_;
    float startSize_ = 0.0f;
    float startSizeVar_ = 0.0f;
    float endSize_ = 0.0f;
    float endSizeVar_ = 0.0f;
    Color4F startColor_;
    Color4F startColorVar_ = Color4F(0, 0, 0, 0);
    Color4F endColor_;
    Color4F endColorVar_ = Color4F(0, 0, 0, 0);
    float startSpin_ = 0.0f;
    float startSpinVar_ = 0.0f;
    float endSpin_ = 0.0f;
    float endSpinVar_ = 0.0f;
    bool blendAdditive_ = false;
    Vec2 gravity_;
    float speed_ = 0.0f;
    float speedVar_ = 0.0f;
    float radialAccel_ = 0.0f;
    float radialAccelVar_ = 0.0f;
    float tangentialAccel_ = 0.0f;
    float tangentialAccelVar_ = 0.0f;
    float startRadius_ = 0.0f;
    float startRadiusVar_ = 0.0f;
    float endRadius_ = 0.0f;
    float rotatePerSecond_ = 0.0f;
    float rotatePerSecondVar_ = 0.0f;
};

// The explosion preset: one short burst (0.1 s) of particles flying out in every direction,
// living 5 +- 2 s, size 15 +- 10, reddish and fading out; its emission rate sends every
// particle within the burst. Callers usually set the texture, colours, duration and life.
class ParticleExplosion : public ParticleSystem {
  public:
    // 700 particles.
    static ParticleExplosion* create();
    // Null (logged) for 0 or too many particles.
    static ParticleExplosion* createWithTotalParticles(unsigned int numberOfParticles);
    bool initWithTotalParticles(unsigned int numberOfParticles) override;

  protected:
    ParticleExplosion() = default;
};

}  // namespace engine
