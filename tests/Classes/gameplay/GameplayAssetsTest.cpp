// The shipped configuration names only assets that exist and have what the stage needs of them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "data/GameConfig.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "sam/AnimNode.h"
#include "support/GameplayFixture.h"
#include "ui/UiUtils.h"

namespace {

// Helpers shared by the asset tests. They put the path in their failure messages, so a failing
// pass of a loop names its entry. A fatal ASSERT inside a helper leaves that helper but not the
// calling test, so the remaining entries are still checked.
class GameplayAssetsTest : public zozi_test::GameplayTest {
  protected:
    // Checks that the animation exists with the sections and parts.
    void expectAnimation(const std::string& path, const std::vector<std::string>& sections,
                         const std::vector<std::string>& parts = {}) {
        sam::AnimNode* anim =
            sam::AnimNode::create(engine::FileUtils::fullPathForFilename(path), 1, nullptr);
        // Fatal because the checks below call through the pointer. With a null animation the
        // helper stops here and the caller goes on to its next entry.
        ASSERT_NE(anim, nullptr) << path;
        for (const std::string& section : sections) {
            EXPECT_TRUE(anim->hasSection(section)) << path << " " << section;
        }
        for (const std::string& part : parts) {
            // The default list of parts is empty, so this loop does nothing for callers that pass
            // sections alone, as the power-up test does.
            EXPECT_NE(anim->getPartSprite(part), nullptr) << path << " " << part;
        }
    }
    void expectPicture(const std::string& path) {
        EXPECT_NE(engine::TextureCache::getInstance()->addImage(path), nullptr) << path;
    }
    // A RIFF WAVE file with some sound in it.
    void expectSound(const rapidjson::Value& path) {
        // The type has to be known first, since GetString may be called on a JSON string but not
        // on another kind of value.
        ASSERT_TRUE(path.IsString());
        std::string data;
        ASSERT_TRUE(engine::FileUtils::readFile(
            engine::FileUtils::fullPathForFilename(path.GetString()), &data))
            << path.GetString();
        // A plain PCM WAVE header takes 44 bytes, so a file of exactly 44 holds no samples and
        // must fail.
        EXPECT_GT(data.size(), 44u) << path.GetString();
        // Bytes 0 to 3 hold the RIFF tag and bytes 8 to 11 the form type. The four bytes between
        // them are the chunk size, which is not checked.
        EXPECT_EQ(data.substr(0, 4), "RIFF") << path.GetString();
        EXPECT_EQ(data.substr(8, 4), "WAVE") << path.GetString();
        sounds_.insert(path.GetString());
    }
    static std::vector<std::string> strings(const rapidjson::Value& object, const char* key) {
        std::vector<std::string> out;
        // A missing key gives an empty list, so optional entries such as "colorparts" can be asked
        // for without a check at the call.
        if (object.HasMember(key)) {
            for (const rapidjson::Value& v : object[key].GetArray()) {
                out.push_back(v.GetString());
            }
        }
        return out;
    }
    std::set<std::string> sounds_;
};

TEST_F(GameplayAssetsTest, EveryCreatureCanBeDrawnAndHeard) {
    const rapidjson::Value& globbos = GameConfig::config["globbos"];
    // The exact count keeps the loop from passing on an empty or shortened table. Adding a
    // creature to the configuration means changing this number too.
    ASSERT_EQ(globbos.MemberCount(), 24u);
    for (const auto& member : globbos.GetObject()) {
        const rapidjson::Value& e = member.value;
        const std::string model = e["model"].GetString();
        expectAnimation(model, {"walk", "attack", "idle", "hurt", "die"}, strings(e, "colorparts"));
        expectSound(e["atk_sfx"]);
        expectSound(e["die_sfx"]);
        for (const rapidjson::Value& hurt : e["hrt_sfx"].GetArray()) {
            expectSound(hurt);
        }
        if (e.HasMember("projectile")) {
            const std::string frame = e["projectile"].GetString();
            // The frame cache is shared. A frame of this name left from earlier loading would
            // satisfy the check below even if this creature's own plist lacked it, so it is
            // dropped first.
            engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(frame);
            // The plist lies beside the model: the path is cut at its first dot, so "dir/name.sam"
            // becomes "dir/name.plist".
            UiUtils::addFrameFromPlist(frame, model.substr(0, model.find('.')) + ".plist");
            EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) << model;
        }
        // The creature is made by its key in the table, not by its model path, so this also shows
        // that the whole record can be turned into a creature on the field.
        EXPECT_NE(addCreature(member.name.GetString(), engine::Vec2(100, 300)), nullptr);
    }
}

TEST_F(GameplayAssetsTest, EveryWeaponHasItsHeroineProjectileAndShot) {
    const rapidjson::Value& weapons = GameConfig::config["weapons"];
    for (rapidjson::SizeType i = 0; i < weapons.Size(); ++i) {
        // One animation serves all levels of a weapon, so the parts named by every upgrade are
        // gathered before it is checked. A part named by two levels is merely looked up twice.
        std::vector<std::string> hidden;
        for (const rapidjson::Value& level : weapons[i]["upgrades"].GetArray()) {
            expectPicture(level["bulletImg"].GetString());
            for (const std::string& part : strings(level, "colorparts")) {
                hidden.push_back(part);
            }
        }
        // The position in the "weapons" array picks the model: entry 0 needs ig_zozi_w0.sam, entry
        // 1 needs ig_zozi_w1.sam. Reordering the array therefore pairs weapons with other models.
        expectAnimation("ZoziAnimations/ig_zozi_w" + std::to_string(i) + ".sam", {"idle", "shoot"},
                        hidden);
        expectSound(weapons[i]["sfx"]);
    }
}

TEST_F(GameplayAssetsTest, EveryPowerUpHasItsFlightEffectAndSounds) {
    for (const rapidjson::Value& p : GameConfig::config["powerups"].GetArray()) {
        expectAnimation(p["model"].GetString(), {"intro", "run", "turn", "exit"});
        expectPicture(p["effect"].GetString());
        for (const char* key : {"in_sfx", "atk_sfx", "out_sfx"}) {
            expectSound(p[key]);
        }
    }
}

TEST_F(GameplayAssetsTest, EveryWallSheetHoldsItsStagesWhereTheStartingWallHasThem) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const char* names[] = {"Wall_1.png", "WallD_1.png", "w_destroyed.png"};
    ASSERT_TRUE(frames->addSpriteFramesWithFile("Walls/StoneWall.plist"));
    // Rectangles are kept by value rather than as frame pointers, because the loop below empties
    // the cache these frames come from.
    std::vector<engine::Rect> starting;
    for (const char* name : names) {
        starting.push_back(frames->getSpriteFrameByName(name)->getRect());
    }
    for (const rapidjson::Value& wall : GameConfig::config["walls"].GetArray()) {
        const std::string model = wall["model"].GetString();
        // The sheets use the same three frame names. Without emptying the cache, a frame of the
        // sheet before could stand in for one missing from this sheet.
        frames->removeSpriteFrames();
        ASSERT_TRUE(frames->addSpriteFramesWithFile(model)) << model;
        for (size_t k = 0; k < 3; ++k) {
            engine::SpriteFrame* frame = frames->getSpriteFrameByName(names[k]);
            ASSERT_NE(frame, nullptr) << model << " " << names[k];
            // Both position and size must match, so a repacked sheet fails even when it still
            // holds all three stages.
            EXPECT_EQ(frame->getRect(), starting[k]) << model << " " << names[k];
        }
        // The stage shows the sheet's picture through the starting wall's rectangles.
        expectPicture(model.substr(0, model.find('.')) + ".png");
    }
}

TEST_F(GameplayAssetsTest, StageSoundsAndEffectPictures) {
    for (const auto& member : GameConfig::config["sfx"].GetObject()) {
        if (member.value.IsArray()) {  // "wave_start": one of them per wave
            // An empty array would let the loop below pass without checking a sound.
            EXPECT_FALSE(member.value.Empty());
            for (const rapidjson::Value& sound : member.value.GetArray()) {
                expectSound(sound);
            }
        } else {
            expectSound(member.value);
        }
    }
    for (const auto& member : GameConfig::config["children"].GetObject()) {
        expectSound(member.value["effect_sfx"]);
    }
    expectPicture("OtherAssets/fireParticle.png");
    expectPicture("HomeScreen/Sparkle.png");
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "DialogBoxes/DialogUI.plist"));
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("Profile_BG.png"));
}

}  // namespace
