/*
 * Emits particles at a steady rate and steps each one until its life runs out. The factories run
 * an init method, which sizes the particle store, schedules update and, for a particle file, fills
 * the emitter settings. From then on update does the work: it calls emitParticle for new
 * particles, then ages and moves the living ones. Most settings are read only in emitParticle, so
 * changing them affects later particles; mode_ and gravity_ are also read on each step and act on
 * living ones. ParticleExplosion runs on the same machinery with preset settings.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/PropertyList.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

float radians(float degrees) {
    return degrees * kPi / 180.0f;
}

// A uniform number in [-1, 1).
float minus1To1() {
    return static_cast<float>(drand48() * 2.0 - 1.0);
}

// NaN comes out as 0, because std::max returns its first argument when the comparison is false;
// keep the argument order.
float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// Each channel draws its own random number, so the hue varies as well as the brightness. A base of
// 0.7 with a variance of 0.5 spans 0.2 to 1.2 and is cut to 1.
Color4F randomColor(const Color4F& base, const Color4F& var) {
    return Color4F(clamp01(base.r + var.r * minus1To1()), clamp01(base.g + var.g * minus1To1()),
                   clamp01(base.b + var.b * minus1To1()), clamp01(base.a + var.a * minus1To1()));
}

// Falls back for a missing key and also for an infinite or NaN value, so the result is finite
// whenever the fallback is.
float number(const ValueMap& map, const char* key, float fallback) {
    auto found = map.find(key);
    if (found == map.end()) {
        return fallback;
    }
    float v = found->second.asFloat(fallback);
    return std::isfinite(v) ? v : fallback;
}

// Builds each key from the prefix and a channel name: "startColorVariance" gives
// "startColorVarianceRed" and so on. A channel left out takes its own fallback, so a file may set
// just some of them.
Color4F color(const ValueMap& map, const std::string& prefix, const Color4F& fallback) {
    return Color4F(number(map, (prefix + "Red").c_str(), fallback.r),
                   number(map, (prefix + "Green").c_str(), fallback.g),
                   number(map, (prefix + "Blue").c_str(), fallback.b),
                   number(map, (prefix + "Alpha").c_str(), fallback.a));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* system = new ParticleSystem();
    if (!system->initWithFile(plistFile)) {
        // The object is reference counted, so a failed init gives up the reference from new with
        // release rather than delete.
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

// The emission rate is still 0 here, so the system sends nothing until setEmissionRate is called.
ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned int numberOfParticles) {
    ParticleSystem* system = new ParticleSystem();
    if (!system->initWithTotalParticles(numberOfParticles)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem::~ParticleSystem() {
    if (texture_ != nullptr) {
        texture_->release();
    }
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string full = FileUtils::fullPathForFilename(plistFile);
    Value root;
    if (!PropertyList::readFile(full, &root) || !root.isMap()) {
        log("ParticleSystem: cannot read the particle file %s", full.c_str());
        return false;
    }
    // The directory comes from the resolved path, so a texture is looked up beside the file
    // actually read: "fx/smoke.plist" gives "fx".
    size_t slash = full.rfind('/');
    return initWithDictionary(root.asValueMap(),
                              slash == std::string::npos ? std::string() : full.substr(0, slash));
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& directory) {
    float total = number(d, "maxParticles", 100.0f);
    // The negated test also refuses NaN, and fractions below 1, which the cast below would turn
    // into 0. Larger fractions are cut: 250.9 becomes 250.
    if (!(total >= 1.0f) || total > static_cast<float>(kMaxParticles)) {
        log("ParticleSystem: %f particles refused", static_cast<double>(total));
        return false;
    }
    // This must come before the settings: it stores totalParticles_ for the rate below, and it is
    // virtual, so an override may write preset values that the dictionary then replaces.
    if (!initWithTotalParticles(static_cast<unsigned int>(total))) {
        return false;
    }
    duration_ = number(d, "duration", DURATION_INFINITY);
    // Only exactly 1 selects radius mode; any other number means gravity.
    mode_ = number(d, "emitterType", 0.0f) == 1.0f ? Mode::RADIUS : Mode::GRAVITY;
    life_ = number(d, "particleLifespan", 1.0f);
    lifeVar_ = number(d, "particleLifespanVariance", 0.0f);
    angle_ = number(d, "angle", 0.0f);
    angleVar_ = number(d, "angleVariance", 0.0f);
    sourcePosition_ = Vec2(number(d, "sourcePositionx", 0.0f), number(d, "sourcePositiony", 0.0f));
    posVar_ = Vec2(number(d, "sourcePositionVariancex", 0.0f),
                   number(d, "sourcePositionVariancey", 0.0f));
    startSize_ = number(d, "startParticleSize", 0.0f);
    startSizeVar_ = number(d, "startParticleSizeVariance", 0.0f);
    endSize_ = number(d, "finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE);
    endSizeVar_ = number(d, "finishParticleSizeVariance", 0.0f);
    startColor_ = color(d, "startColor", Color4F(1, 1, 1, 1));
    startColorVar_ = color(d, "startColorVariance", Color4F(0, 0, 0, 0));
    endColor_ = color(d, "finishColor", Color4F(1, 1, 1, 1));
    endColorVar_ = color(d, "finishColorVariance", Color4F(0, 0, 0, 0));
    startSpin_ = number(d, "rotationStart", 0.0f);
    startSpinVar_ = number(d, "rotationStartVariance", 0.0f);
    endSpin_ = number(d, "rotationEnd", 0.0f);
    endSpinVar_ = number(d, "rotationEndVariance", 0.0f);
    gravity_ = Vec2(number(d, "gravityx", 0.0f), number(d, "gravityy", 0.0f));
    speed_ = number(d, "speed", 0.0f);
    speedVar_ = number(d, "speedVariance", 0.0f);
    radialAccel_ = number(d, "radialAcceleration", 0.0f);
    radialAccelVar_ = number(d, "radialAccelVariance", 0.0f);
    tangentialAccel_ = number(d, "tangentialAcceleration", 0.0f);
    tangentialAccelVar_ = number(d, "tangentialAccelVariance", 0.0f);
    startRadius_ = number(d, "maxRadius", 0.0f);
    startRadiusVar_ = number(d, "maxRadiusVariance", 0.0f);
    endRadius_ = number(d, "minRadius", 0.0f);
    rotatePerSecond_ = number(d, "rotatePerSecond", 0.0f);
    rotatePerSecondVar_ = number(d, "rotatePerSecondVariance", 0.0f);
    auto additive = d.find("blendAdditive");
    blendAdditive_ = additive != d.end() && additive->second.asBool(false);
    // At this rate births balance deaths near the limit: 200 particles living 4 s give 50 a
    // second. A life of 0 or less gives rate 0, which avoids the division and makes update emit
    // nothing.
    emissionRate_ = life_ > 0.0f ? static_cast<float>(totalParticles_) / life_ : 0.0f;

    auto textureName = d.find("textureFileName");
    std::string name = textureName == d.end() ? std::string() : textureName->second.asString();
    if (!name.empty()) {
        // An absolute name, or any name when no directory is known, is used as it stands;
        // otherwise "fx" and "spark.png" give "fx/spark.png".
        std::string path = name[0] == '/' || directory.empty() ? name : directory + "/" + name;
        Texture2D* texture = TextureCache::getInstance()->addImage(path);
        if (texture == nullptr) {
            log("ParticleSystem: no texture %s; the particles have no picture", path.c_str());
        }
        setTexture(texture);
    }
    return true;
}

bool ParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    if (numberOfParticles == 0 || numberOfParticles > kMaxParticles) {
        log("ParticleSystem: %u particles refused", numberOfParticles);
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    totalParticles_ = numberOfParticles;
    particles_.clear();
    // Emission stops at totalParticles_, so reserving that many up front spares push_back from
    // reallocating while the system runs.
    particles_.reserve(numberOfParticles);
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
}

// Only the emission half of update tests active_, so living particles go on being stepped after
// this.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0.0f;
}

// Keeps all emitter settings and drops living particles at once. It does not schedule update
// itself.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    particles_.clear();
}

// Draws one particle's start values and turns its end values into rates per second, so update
// needs only additions. The draws share one generator, so adding or reordering them changes what a
// seeded run produces. The caller checks isFull first.
void ParticleSystem::emitParticle() {
    Particle p;
    // A variance larger than the life could give a negative time; it is cut to 0, and such a
    // particle dies in the same update.
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * minus1To1());
    p.position = Vec2(sourcePosition_.x + posVar_.x * minus1To1(),
                      sourcePosition_.y + posVar_.y * minus1To1());
    // Records where the node stood at birth, in world space or in its parent's space; GROUPED
    // leaves the default. update does not change it afterwards.
    if (positionType_ == PositionType::FREE) {
        p.startPosition = convertToWorldSpace(Vec2());
    } else if (positionType_ == PositionType::RELATIVE) {
        p.startPosition = position_;
    }
    const float ttl = p.timeToLive;
    // Spreads a whole change over the particle's life: growing from size 10 to 30 in 2 s gives 10
    // a second. A zero life gives 0 instead of a division by zero.
    auto perSecond = [ttl](float change) { return ttl > 0.0f ? change / ttl : 0.0f; };

    p.color = randomColor(startColor_, startColorVar_);
    Color4F end = randomColor(endColor_, endColorVar_);
    p.deltaColor = Color4F(perSecond(end.r - p.color.r), perSecond(end.g - p.color.g),
                           perSecond(end.b - p.color.b), perSecond(end.a - p.color.a));

    p.size = std::max(0.0f, startSize_ + startSizeVar_ * minus1To1());
    // The marker is compared before any variance is added; when it matches, deltaSize stays 0 and
    // the size is constant.
    if (endSize_ != START_SIZE_EQUAL_TO_END_SIZE) {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * minus1To1());
        p.deltaSize = perSecond(endSize - p.size);
    }
    float startSpin = startSpin_ + startSpinVar_ * minus1To1();
    float endSpin = endSpin_ + endSpinVar_ * minus1To1();
    p.rotation = startSpin;
    p.deltaRotation = perSecond(endSpin - startSpin);

    // One angle serves both modes: the direction of flight in gravity mode, the starting position
    // on the circle in radius mode.
    float direction = radians(angle_ + angleVar_ * minus1To1());
    if (mode_ == Mode::GRAVITY) {
        float speed = speed_ + speedVar_ * minus1To1();
        p.direction = Vec2(std::cos(direction) * speed, std::sin(direction) * speed);
        p.radialAccel = radialAccel_ + radialAccelVar_ * minus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * minus1To1();
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * minus1To1();
        p.radius = startRadius;
        p.deltaRadius = perSecond(endRadius_ - startRadius);
        p.angle = direction;
        // Despite the field's name the value is stored in radians per second, because update adds
        // it to an angle passed to cos and sin.
        p.degreesPerSecond = radians(rotatePerSecond_ + rotatePerSecondVar_ * minus1To1());
    }
    particles_.push_back(p);
}

// Emission comes first, so a new particle is aged and moved by the full dt in the step that
// creates it.
void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0.0f) {
        const float interval = 1.0f / emissionRate_;
        // Time does not add to the counter while the system is full, so a long full spell does not
        // build up into a burst later.
        if (!isFull()) {
            emitCounter_ += dt;
        }
        // The remainder carries over to keep the average rate independent of the frame rate: with
        // an interval of 0.02 and a dt of 0.05, two particles are sent and 0.01 is kept.
        while (!isFull() && emitCounter_ > interval) {
            emitParticle();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // Tested after emitting, so the step that passes the end still sends its particles; a
        // short burst survives one long frame.
        if (duration_ != DURATION_INFINITY && duration_ < elapsed_) {
            stopSystem();
        }
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last particle fills the gap, which makes removal cheap but does not keep the
            // order. The index stays put so that the moved particle is stepped too.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (mode_ == Mode::GRAVITY) {
            Vec2 radial;
            float length = p.position.length();
            // At the origin there is no outward direction, so radial stays zero and only gravity
            // acts; this also avoids dividing by zero.
            if (length > 0.0f) {
                radial = p.position / length;
            }
            // The outward direction turned a quarter anticlockwise: (1, 0) gives (0, 1).
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
            // The velocity is updated before the position, so this step's acceleration already
            // counts in the move.
            p.direction += accel * dt;
            p.position += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Recomputed around the node's origin on each step, replacing the position set at
            // birth. The minus signs put angle 0 on the left: radius 50 gives (-50, 0).
            p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                          p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Must stay last: leaving the parent may drop the final reference to this object, so no member
    // may be touched afterwards.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && parent_ != nullptr) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

ParticleExplosion* ParticleExplosion::create() {
    return createWithTotalParticles(700);
}

ParticleExplosion* ParticleExplosion::createWithTotalParticles(unsigned int numberOfParticles) {
    ParticleExplosion* system = new ParticleExplosion();
    if (!system->initWithTotalParticles(numberOfParticles)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleExplosion::initWithTotalParticles(unsigned int numberOfParticles) {
    // The base call comes first because it refuses bad counts and sets totalParticles_, which the
    // rate below divides.
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) {
        return false;
    }
    duration_ = 0.1f;
    mode_ = Mode::GRAVITY;
    gravity_ = Vec2();
    speed_ = 70.0f;
    speedVar_ = 40.0f;
    radialAccel_ = 0.0f;
    radialAccelVar_ = 0.0f;
    tangentialAccel_ = 0.0f;
    tangentialAccelVar_ = 0.0f;
    angle_ = 90.0f;
    // 90 +- 360 degrees covers the whole circle.
    angleVar_ = 360.0f;
    posVar_ = Vec2();
    life_ = 5.0f;
    lifeVar_ = 2.0f;
    startSize_ = 15.0f;
    startSizeVar_ = 10.0f;
    endSize_ = START_SIZE_EQUAL_TO_END_SIZE;
    // 700 particles over 0.1 s give 7000 a second. The setters do not recompute this, so a caller
    // that changes the duration must set the rate as well.
    emissionRate_ = static_cast<float>(totalParticles_) / duration_;
    startColor_ = Color4F(0.7f, 0.1f, 0.2f, 1.0f);
    startColorVar_ = Color4F(0.5f, 0.5f, 0.5f, 0.0f);
    // Alpha has no variance at either end, so each particle fades from exactly 1 to 0 over its
    // life.
    endColor_ = Color4F(0.5f, 0.5f, 0.5f, 0.0f);
    endColorVar_ = Color4F(0.5f, 0.5f, 0.5f, 0.0f);
    blendAdditive_ = false;
    return true;
}

}  // namespace engine
