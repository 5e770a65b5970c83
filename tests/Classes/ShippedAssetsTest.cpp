// Every name that the shipped assets and the configuration give is shipped: the pictures, sheet
// frames, nested files and fonts of each scene file, the part pictures of each animation, the
// texture and frames of each sprite sheet, and every picture, animation, sheet, sound and font
// that the level data, the configuration and the task lists name.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/PropertyList.h"
#include "base/Ref.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A text that names a file of one of the kinds the game loads.
bool namesAsset(const std::string& text) {
    for (const char* kind : {".png", ".sam", ".plist", ".ccbi", ".ttf", ".wav", ".ogg", ".mp3"}) {
        if (endsWith(text, kind)) {
            return true;
        }
    }
    return false;
}

class ShippedAssetsTest : public zozi_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
        root_ = fs::path(ZOZI_SOURCE_ASSETS);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
            if (entry.is_regular_file()) {
                files_.push_back(fs::relative(entry.path(), root_).generic_string());
            }
        }
        readSheets();
    }
    void TearDown() override {
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        // The frames and textures the sheets made were autoreleased: the pool holds them last.
        engine::AutoreleasePool::current().clear();
        GameTest::TearDown();
    }

    bool shipped(const std::string& path) const {
        return engine::FileUtils::isFileExist(engine::FileUtils::fullPathForFilename(path));
    }
    // The frame names of every sprite sheet, read through the frame cache.
    void readSheets() {
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        for (const std::string& path : files_) {
            if (!endsWith(path, ".plist")) {
                continue;
            }
            engine::ValueMap sheet = engine::PropertyList::dictionaryFromFile(
                engine::FileUtils::fullPathForFilename(path));
            auto frames = sheet.find("frames");
            if (frames == sheet.end()) {
                // A particle system names its texture beside it; a list names nothing here.
                auto texture = sheet.find("textureFileName");
                if (texture != sheet.end()) {
                    const std::string dir = fs::path(path).parent_path().generic_string();
                    EXPECT_TRUE(shipped(dir + "/" + texture->second.asString()))
                        << path << " names the texture " << texture->second.asString();
                }
                continue;
            }
            zozi_test::LogCapture log;
            EXPECT_TRUE(cache->addSpriteFramesWithFile(path)) << path;
            for (const std::string& line : log.lines()) {
                ADD_FAILURE() << path << ": " << line;
            }
            for (const auto& frame : frames->second.asValueMap()) {
                sheets_[path].insert(frame.first);
                allFrames_.insert(frame.first);
            }
        }
        EXPECT_GT(sheets_.size(), 20u);
    }

    // A picture name a scene file gives: a frame of a sheet in reach, or a picture file.
    void expectPicture(const std::string& name, const std::set<std::string>& sheets,
                       const std::string& where) {
        for (const std::string& sheet : sheets) {
            auto found = sheets_.find(sheet);
            if (found != sheets_.end() && found->second.count(name) != 0) {
                return;
            }
        }
        EXPECT_TRUE(shipped(name))
            << where << " names the picture " << name << ", in no sheet it loads and no file";
    }

    fs::path root_;
    std::vector<std::string> files_;
    std::map<std::string, std::set<std::string>> sheets_;
    std::set<std::string> allFrames_;
};

// The parts of each animation name their pictures beside the animation.
TEST_F(ShippedAssetsTest, EveryAnimationsPartsArePictures) {
    int parts = 0;
    for (const std::string& path : files_) {
        if (!endsWith(path, ".sam")) {
            continue;
        }
        std::istringstream lines(zozi_test::readFile((root_ / path).string()));
        const std::string dir = fs::path(path).parent_path().generic_string();
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string kind, name, image;
            if (words >> kind >> name >> image && kind == "part") {
                ++parts;
                EXPECT_NE(engine::TextureCache::getInstance()->addImage(dir + "/" + image), nullptr)
                    << path << " part " << name << ": " << image;
            }
        }
    }
    EXPECT_GT(parts, 100);
}

// Each scene file's sheets, pictures, fonts and nested files; a nested file also sees the
// sheets of the files around it, which are loaded before it is read.
TEST_F(ShippedAssetsTest, EverySceneFileNamesOnlyWhatIsShipped) {
    std::map<std::string, rapidjson::Document> docs;
    for (const std::string& path : files_) {
        if (endsWith(path, ".ccbi")) {
            ASSERT_FALSE(docs[path]
                             .Parse(zozi_test::readFile((root_ / path).string()).c_str())
                             .HasParseError())
                << path;
        }
    }
    ASSERT_GT(docs.size(), 30u);
    // The sheets each file loads, then those of the files that nest it.
    std::map<std::string, std::set<std::string>> reach;
    std::map<std::string, std::vector<std::string>> nested;
    std::function<void(const rapidjson::Value&, const std::string&)> collectNested =
        [&](const rapidjson::Value& node, const std::string& file) {
            if (node.HasMember("file") && node["file"].IsString()) {
                nested[file].push_back(node["file"].GetString());
            }
            if (node.HasMember("children")) {
                for (const rapidjson::Value& child : node["children"].GetArray()) {
                    collectNested(child, file);
                }
            }
        };
    for (auto& [path, doc] : docs) {
        if (doc.HasMember("spriteSheets")) {
            for (const rapidjson::Value& sheet : doc["spriteSheets"].GetArray()) {
                EXPECT_EQ(sheets_.count(sheet.GetString()), 1u)
                    << path << " loads the sheet " << sheet.GetString();
                reach[path].insert(sheet.GetString());
            }
        }
        collectNested(doc["root"], path);
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [outer, inner] : nested) {
            for (const std::string& file : inner) {
                for (const std::string& sheet : reach[outer]) {
                    grew = reach[file].insert(sheet).second || grew;
                }
            }
        }
    }
    std::function<void(const rapidjson::Value&, const std::string&)> check = [&](const rapidjson::
                                                                                     Value& node,
                                                                                 const std::string&
                                                                                     file) {
        for (const char* key : {"spriteFrame", "normalImage", "selectedImage", "disabledImage"}) {
            if (node.HasMember(key)) {
                expectPicture(node[key].GetString(), reach[file], file);
            }
        }
        for (const char* key : {"fontName", "file"}) {
            if (node.HasMember(key)) {
                EXPECT_TRUE(shipped(node[key].GetString()))
                    << file << " names " << node[key].GetString();
            }
        }
        if (node.HasMember("custom")) {
            const rapidjson::Value& custom = node["custom"];
            for (const auto& member : custom.GetObject()) {
                if (!member.value.IsString() || !namesAsset(member.value.GetString())) {
                    continue;
                }
                const std::string value = member.value.GetString();
                if (endsWith(value, ".sam")) {
                    EXPECT_TRUE(shipped(value)) << file << " names " << value;
                } else if (std::string(member.name.GetString()) != "colorFrames") {
                    // A part's picture replaced by a frame (the part's name is the key).
                    expectPicture(value, reach[file], file);
                }
            }
        }
        if (node.HasMember("children")) {
            for (const rapidjson::Value& child : node["children"].GetArray()) {
                check(child, file);
            }
        }
    };
    for (const auto& [path, doc] : docs) {
        check(doc["root"], path);
    }
}

// Every text of the level data, the configuration and the task lists that names a file: the
// file is shipped, or it is a frame of a shipped sheet.
TEST_F(ShippedAssetsTest, TheConfigurationAndTheListsNameOnlyWhatIsShipped) {
    std::vector<std::pair<std::string, std::string>> names;  // where, name
    std::function<void(const rapidjson::Value&, const std::string&)> fromJson =
        [&](const rapidjson::Value& v, const std::string& where) {
            if (v.IsString() && namesAsset(v.GetString())) {
                names.emplace_back(where, v.GetString());
            } else if (v.IsObject()) {
                for (const auto& member : v.GetObject()) {
                    fromJson(member.value, where + "/" + member.name.GetString());
                }
            } else if (v.IsArray()) {
                for (const rapidjson::Value& item : v.GetArray()) {
                    fromJson(item, where);
                }
            }
        };
    std::function<void(const engine::Value&, const std::string&)> fromPlist =
        [&](const engine::Value& v, const std::string& where) {
            if (v.isString() && namesAsset(v.asString())) {
                names.emplace_back(where, v.asString());
            } else if (v.isMap()) {
                for (const auto& member : v.asValueMap()) {
                    fromPlist(member.second, where + "/" + member.first);
                }
            } else if (v.isVector()) {
                for (const engine::Value& item : v.asValueVector()) {
                    fromPlist(item, where);
                }
            }
        };
    for (const char* file : {"GameConfig.json", "Stages.json"}) {
        rapidjson::Document doc;
        ASSERT_FALSE(
            doc.Parse(zozi_test::readFile((root_ / file).string()).c_str()).HasParseError())
            << file;
        fromJson(doc, file);
    }
    for (const char* file :
         {"Achievements.plist", "desktop/QuestList.plist", "desktop/DailyBonusList.plist"}) {
        engine::Value list;
        ASSERT_TRUE(engine::PropertyList::readFile((root_ / file).string(), &list)) << file;
        fromPlist(list, file);
    }
    ASSERT_GT(names.size(), 300u);
    for (const auto& [where, name] : names) {
        EXPECT_TRUE(shipped(name) || allFrames_.count(name) != 0) << where << " names " << name;
    }
}

}  // namespace
