#include "ui/SoundEffects.h"

#include <gtest/gtest.h>

#include <string>

#include "data/GameConfig.h"
#include "engine/RecordingAudioEngine.h"
#include "support/TestEnvironment.h"

namespace {

class SoundEffectsTest : public zozi_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GameConfig::reset();
        audio()->reset();
    }
    void TearDown() override {
        GameConfig::reset();
        audio()->reset();
        GameTest::TearDown();
    }
    static engine::RecordingAudioEngine* audio() { return engine::RecordingAudioEngine::current(); }
};

TEST_F(SoundEffectsTest, PlaysTheFileUnderTheKeyOnce) {
    GameConfig::config.Parse(R"({"sfx": {"button": "Audio/ui/button.wav", "close": "c.wav"}})");
    SoundEffects::playSound("button");
    ASSERT_EQ(audio()->effects().size(), 1u);
    EXPECT_EQ(audio()->effects()[0].path, "Audio/ui/button.wav");
    EXPECT_FALSE(audio()->effects()[0].loop);
}

TEST_F(SoundEffectsTest, IsSilentWithoutTheSoundOrTheConfiguration) {
    const struct {
        const char* why;
        const char* config;  // null: no configuration read
        const char* key;
    } cases[] = {
        {"no configuration", nullptr, "button"},
        {"no sfx", R"({"weapons": []})", "button"},
        {"sfx not an object", R"({"sfx": "button"})", "button"},
        {"key missing", R"({"sfx": {"close": "c.wav"}})", "button"},
        {"key differs in case", R"({"sfx": {"Button": "b.wav"}})", "button"},
        {"key holds no text", R"({"sfx": {"button": 3}})", "button"},
    };
    for (const auto& c : cases) {
        GameConfig::reset();
        if (c.config != nullptr) {
            GameConfig::config.Parse(c.config);
        }
        zozi_test::LogCapture log;
        SoundEffects::playSound(c.key);
        EXPECT_TRUE(audio()->effects().empty()) << c.why;
        EXPECT_TRUE(log.lines().empty()) << c.why;
    }
}

}  // namespace
