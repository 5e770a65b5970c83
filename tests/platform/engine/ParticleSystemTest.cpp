/*
 * Runs particle systems through their life, from emission to the last particle and removal from
 * the scene, and loads them from property list files. Systems are added to the fixture's running
 * scene, since they advance with its frames, and the tests check them at chosen moments. File
 * tests first copy fixtures into the assets folder, with or without the picture, to cover both a
 * complete system and one that has no texture.
 */
#include "engine/ParticleSystem.h"

#include <gtest/gtest.h>

#include "base/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"

using engine::ParticleExplosion;
using engine::ParticleSystem;

namespace {

class ParticleSystemTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        runScene(scene_);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Cached textures would otherwise carry over, and a later test could get a picture that
        // its own assets folder does not hold.
        engine::TextureCache::destroyInstance();
    }
    engine::Scene* scene_ = nullptr;
};

}  // namespace

TEST_F(ParticleSystemTest, ABurstPlaysOutAndRemovesItself) {
    // The projectile-hit burst: 10 particles, 0.3 s of emission, each living 0.5 s.
    ParticleExplosion* burst = ParticleExplosion::createWithTotalParticles(10);
    ASSERT_NE(burst, nullptr);
    burst->setDuration(0.3f);
    burst->setLife(0.5f);
    // With no variation every particle lives exactly 0.5 s, which makes the moments checked below
    // predictable.
    burst->setLifeVar(0);
    burst->setStartColor(engine::Color4F(1, 1, 1, 1));
    burst->setStartColorVar(engine::Color4F(0, 0, 0, 0));
    burst->setEndColor(engine::Color4F(1, 1, 1, 0));
    burst->setEndColorVar(engine::Color4F(0, 0, 0, 0));
    burst->setAutoRemoveOnFinish(true);
    scene_->addChild(burst);
    // The scene drops its reference when the burst removes itself; without this one the later
    // reads would touch a destroyed object.
    burst->retain();  // to look at it after it left

    step(6);  // 0.1 s: the burst is out
    EXPECT_EQ(burst->getParticleCount(), 10u);
    EXPECT_TRUE(burst->isFull());
    for (const ParticleSystem::Particle& p : burst->getParticles()) {
        EXPECT_FLOAT_EQ(p.color.r, 1);
        EXPECT_LT(p.color.a, 1);            // fading
        EXPECT_GT(p.position.length(), 0);  // flying out
    }
    advance(0.3f);
    // 0.4 s in: the 0.3 s of emission are over, but the particles live 0.5 s, so the system has to
    // stay in the scene until they are gone.
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getParent(), scene_);
    advance(0.3f);  // 0.7 s: every particle is gone, and so is the system
    EXPECT_EQ(burst->getParticleCount(), 0u);
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // Only the test's own reference is left, so neither the scene nor the system's own removal
    // kept one.
    EXPECT_EQ(burst->getReferenceCount(), 1u);
    burst->release();
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveASpentSystemStaysAndAPausedOneWaits) {
    ParticleExplosion* burst = ParticleExplosion::createWithTotalParticles(5);
    ASSERT_NE(burst, nullptr);
    burst->setLife(0.2f);
    burst->setLifeVar(0);
    scene_->addChild(burst);
    burst->pauseSchedulerAndActions();
    step(10);
    // Paused time does not count: no particle comes out and the emission time is not used up, so
    // the system is still active.
    EXPECT_EQ(burst->getParticleCount(), 0u);
    EXPECT_TRUE(burst->isActive());
    burst->resumeSchedulerAndActions();
    advance(1.0f);
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getParticleCount(), 0u);
    // Spent but still attached, because auto removal was not switched on; this is what allows the
    // restart below.
    EXPECT_EQ(burst->getParent(), scene_);

    // Starts the same object over, without taking it off the scene.
    burst->resetSystem();
    step(2);
    EXPECT_GT(burst->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, SystemsFromParticleFiles) {
    zozi_test::copyFixture("engine/sparkle.plist", assets_ + "/HomeScreen", "upgrade_sfx.plist");
    // The picture goes into the same folder as the particle file; the test of bad files leaves it
    // out.
    zozi_test::copyFixture("engine/spark_8x8.png", assets_ + "/HomeScreen");
    ParticleSystem* sparkle = ParticleSystem::create(
        engine::FileUtils::fullPathForFilename("HomeScreen/upgrade_sfx.plist"));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getTotalParticles(), 20u);
    // 20 / 0.4 is 50 particles a second.
    EXPECT_FLOAT_EQ(sparkle->getEmissionRate(), 20 / 0.4f);
    EXPECT_FLOAT_EQ(sparkle->getDuration(), 0.5f);
    EXPECT_EQ(sparkle->getGravity(), engine::Vec2(0, -200));
    EXPECT_FLOAT_EQ(sparkle->getStartColor().g, 0.5f);
    EXPECT_FLOAT_EQ(sparkle->getEndColor().a, 0);
    EXPECT_FLOAT_EQ(sparkle->getEndColor().r, 1);  // an absent key keeps its default
    EXPECT_TRUE(sparkle->isBlendAdditive());
    ASSERT_NE(sparkle->getTexture(), nullptr);
    EXPECT_EQ(sparkle->getTexture()->getContentSize(), engine::Size(8, 8));

    sparkle->setAutoRemoveOnFinish(true);
    scene_->addChild(sparkle);
    // 12 frames are 0.2 s, within the 0.5 s duration, so particles are still being emitted.
    step(12);
    // Stops the test if the list is empty, as the loop below would then pass without checking
    // anything.
    ASSERT_GT(sparkle->getParticleCount(), 0u);
    for (const ParticleSystem::Particle& p : sparkle->getParticles()) {
        EXPECT_LE(p.position.y, 0);  // gravity pulls them down
        EXPECT_LE(p.size, 8);        // shrinking towards 2
    }
    // Emission has ended and the last particles have died, so auto removal leaves the scene empty.
    advance(1.0f);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, BadFilesAndCountsAreRefused) {
    zozi_test::LogCapture log;
    EXPECT_EQ(ParticleSystem::create("HomeScreen/none.plist"), nullptr);
    EXPECT_TRUE(log.contains("cannot read the particle file"));
    EXPECT_EQ(ParticleSystem::createWithTotalParticles(0), nullptr);
    // One above the limit is the smallest count that is too large.
    EXPECT_EQ(ParticleSystem::createWithTotalParticles(ParticleSystem::kMaxParticles + 1), nullptr);

    // The limit has to hold for a count read from a file as well, so that a file cannot ask for an
    // enormous amount of memory.
    zozi_test::writeFile(assets_ + "/huge.plist",
                         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles"
                         "</key><integer>99999999</integer></dict></plist>");
    EXPECT_EQ(ParticleSystem::create("huge.plist"), nullptr);
    // A missing picture still makes a working system.
    zozi_test::copyFixture("engine/sparkle.plist", assets_);
    // Only the particle file was copied this time, so its picture cannot be found and the texture
    // stays null.
    ParticleSystem* bare = ParticleSystem::create("sparkle.plist");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("the particles have no picture"));
}
