/*
 * Checks that .sam text turns into the parts, keys and sections it declares, that malformed text
 * is refused with a message that points at the cause, and that a cache hands out one shared parse
 * per file. The reader tests feed strings straight to parse, so the path they pass only serves to
 * resolve image names. The cache tests write real files under the fixture's asset directory, since
 * there the file's content over time is what matters. The cache is a singleton, so its fixture
 * destroys it around each test.
 */
#include "sam/AnimReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/FileUtils.h"
#include "sam/AnimCache.h"
#include "support/TestEnvironment.h"

namespace {

// The text mixes CRLF and LF line ends, a comment, a blank line, a leading tab and a double space,
// so the tests using it also cover the reader's tolerance. A key lists its part, frame, x, y, two
// scales, rotation and alpha; frame 20 stands before frame 10 on purpose.
const char kButton[] =
    "# a button\r\n"
    "sam 1\r\n"
    "fps 30\n"
    "size 120 60\n"
    "\n"
    "part Button_Back.png back.png 60 30\n"
    "part Button_Face.png face.png\n"
    "section Up 0 9\n"
    "section Over 10 10\n"
    "\tkey  Button_Face.png 20 10 20 2 2 90 0\n"
    "key Button_Face.png 10 0 0 1 1 0 255\n";

TEST(AnimReaderTest, ReadsEveryDirective) {
    std::string error;
    auto data = sam::AnimReader::parse(kButton, "/assets/anims/button.sam", &error);
    // A fatal assertion, because every line below dereferences data.
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->fps, 30.0f);
    EXPECT_EQ(data->size, engine::Size(120, 60));
    ASSERT_EQ(data->parts.size(), 2u);
    EXPECT_EQ(data->parts[0].name, "Button_Back.png");
    // The image name is resolved against the directory of the .sam path, not against the asset
    // root.
    EXPECT_EQ(data->parts[0].imagePath, "/assets/anims/back.png");
    EXPECT_EQ(data->parts[0].base.position, engine::Vec2(60, 30));
    // Keys come sorted by frame whatever their order in the file.
    ASSERT_EQ(data->parts[1].keys.size(), 2u);
    EXPECT_EQ(data->parts[1].keys[0].frame, 10);
    EXPECT_EQ(data->parts[1].keys[1].frame, 20);
    const sam::SectionDef* over = data->findSection("Over");
    ASSERT_NE(over, nullptr);
    // Both ends of a section count: "Over 10 10" is one frame long, 10 - 10 + 1.
    EXPECT_EQ(over->length(), 1);
    // Section names are matched with their case; a miss gives null.
    EXPECT_EQ(data->findSection("over"), nullptr);
    // findPart gives the index in order of declaration, the same index that poseAt takes.
    EXPECT_EQ(data->findPart("Button_Face.png"), 1);
}

TEST(AnimReaderTest, PosesHoldOutsideTheKeysAndRunLinearBetween) {
    // The error pointer may be null when the caller doesn't want the message.
    auto data = sam::AnimReader::parse(kButton, "/a/button.sam", nullptr);
    ASSERT_NE(data, nullptr);
    struct Case {
        float frame;
        float x, scale, rotation, alpha;
    };
    // Frame 15 lies halfway between the keys at 10 and 20, so x runs 0 to 10 and gives 5, scale 1
    // to 2 gives 1.5, rotation 0 to 90 gives 45 and alpha 255 to 0 gives 127.5. Frames 0 and 99
    // take the nearest key's values unchanged.
    const Case cases[] = {
        {0, 0, 1, 0, 255},  {10, 0, 1, 0, 255}, {15, 5, 1.5f, 45, 127.5f},
        {20, 10, 2, 90, 0}, {99, 10, 2, 90, 0},
    };
    for (const Case& c : cases) {
        sam::PartPose pose = data->poseAt(1, c.frame);
        EXPECT_FLOAT_EQ(pose.position.x, c.x) << c.frame;
        EXPECT_FLOAT_EQ(pose.scaleY, c.scale) << c.frame;
        EXPECT_FLOAT_EQ(pose.rotation, c.rotation) << c.frame;
        EXPECT_FLOAT_EQ(pose.alpha, c.alpha) << c.frame;
    }
    // A part without keys stays at its base pose.
    EXPECT_EQ(data->poseAt(0, 15).position, engine::Vec2(60, 30));
    // The button has two parts, so index 7 is out of range; it must yield an opaque default pose
    // rather than read past the parts.
    EXPECT_FLOAT_EQ(data->poseAt(7, 0).alpha, 255);
}

TEST(AnimReaderTest, RefusesMalformedTextNamingTheLine) {
    struct Case {
        // A std::string and not a char pointer, because one case holds a NUL byte in the middle,
        // where a C string would end.
        std::string text;
        const char* reason;
    };
    const std::string head = "sam 1\nfps 30\n";
    const Case cases[] = {
        {"", "empty"},
        {"fps 30\nsection a 0 1\n", "sam 1"},
        {"sam 2\nfps 30\nsection a 0 1\n", "line 1"},
        {"sam 1\nsection a 0 1\n", "no fps"},
        {"sam 1\nfps 0\nsection a 0 1\n", "line 2"},
        {"sam 1\nfps nan\nsection a 0 1\n", "line 2"},
        {"sam 1\nfps 1e400\nsection a 0 1\n", "line 2"},
        {head + "fps 20\nsection a 0 1\n", "twice"},
        {head, "no section"},
        {head + "section a 5 4\n", "ends before"},
        {head + "section a -1 4\n", "line 3"},
        {head + "section a 0 100001\n", "line 3"},
        {head + "section a 0 1x\n", "line 3"},
        {head + "section a 0\n", "line 3"},
        {head + "section a 0 1\nsection a 2 3\n", "declared twice"},
        {head + "part p.png\nsection a 0 1\n", "line 3"},
        {head + "part p.png p.png 1\nsection a 0 1\n", "line 3"},
        {head + "part p.png p.png\npart p.png q.png\nsection a 0 1\n", "declared twice"},
        {head + "key p.png 0 0 0 1 1 0 255\nsection a 0 1\n", "undeclared"},
        {head + "part p p.png\nkey p 0 0 0 1 1 0\nsection a 0 1\n", "line 4"},
        {head + "part p p.png\nkey p 0 0 0 1 1 0 300\nsection a 0 1\n", "alpha"},
        {head + "part p p.png\nkey p 0 0 0 1 1 0 9\nkey p 0 1 1 1 1 0 9\nsection a 0 1\n",
         "two keys"},
        {head + "bone p\nsection a 0 1\n", "unknown directive"},
        {std::string("sam 1\nfps 3") + '\0' + " 0\nsection a 0 1\n", "line 2"},
        {head + "section a 0", "line 3"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(sam::AnimReader::parse(c.text, "/a/b.sam", &error), nullptr) << c.text;
        // Only a fragment of the message is compared, so its wording can change around the line
        // number or keyword.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(AnimReaderTest, ManyPartsAndSectionsAreEachFoundByTheirOwnName) {
    // Parts declared in an order unlike their names' order, keys given after all the parts,
    // every third key before the part's earlier one.
    const int kParts = 3000;
    std::string text = "sam 1\nfps 30\n";
    for (int i = 0; i < kParts; ++i) {
        // 7919 shares no factor with 3000, so the product modulo 3000 visits each id exactly once
        // in a scattered order: 0, 1919, 838 and so on. Another kParts must keep that property, or
        // names would repeat and the parse would fail.
        const int id = (i * 7919) % kParts;
        text += "part p" + std::to_string(id) + " p.png " + std::to_string(id) + " 0\n";
        text += "section s" + std::to_string(id) + " " + std::to_string(id) + " " +
                std::to_string(id + 1) + "\n";
    }
    for (int id = 0; id < kParts; ++id) {
        const std::string late =
            "key p" + std::to_string(id) + " 20 " + std::to_string(id) + " 0 1 1 0 255\n";
        const std::string early = "key p" + std::to_string(id) + " 10 0 0 1 1 0 255\n";
        text += id % 3 == 0 ? late + early : early + late;
    }
    std::string error;
    auto data = sam::AnimReader::parse(text, "/a/many.sam", &error);
    ASSERT_NE(data, nullptr) << error;
    ASSERT_EQ(data->parts.size(), static_cast<size_t>(kParts));
    for (int id = 0; id < kParts; ++id) {
        const std::string name = "p" + std::to_string(id);
        // The index follows the scattered declaration order and so differs from id in general; the
        // name and the key's x, which equals id, prove that the right part was found.
        const int index = data->findPart(name);
        ASSERT_GE(index, 0) << name;
        const sam::PartDef& part = data->parts[static_cast<size_t>(index)];
        EXPECT_EQ(part.name, name);
        ASSERT_EQ(part.keys.size(), 2u) << name;
        EXPECT_EQ(part.keys[1].frame, 20) << name;
        EXPECT_FLOAT_EQ(part.keys[1].pose.position.x, static_cast<float>(id)) << name;
        const sam::SectionDef* section = data->findSection("s" + std::to_string(id));
        ASSERT_NE(section, nullptr) << id;
        EXPECT_EQ(section->first, id);
    }
    EXPECT_EQ(data->findPart("p" + std::to_string(kParts)), -1);
    // Parts and sections have separate names: "p0" is a part, yet no section answers to it.
    EXPECT_EQ(data->findSection("p0"), nullptr);

    // A name or a key frame repeated far from its first use is still refused, at its own line.
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    const struct {
        std::string extra;
        const char* reason;
    } repeats[] = {
        {"part p1234 q.png\n", "part \"p1234\" declared twice"},
        {"section s2999 0 1\n", "section \"s2999\" declared twice"},
        {"key p17 20 0 0 1 1 0 9\n", "two keys of part \"p17\" at frame 20"},
    };
    for (const auto& repeat : repeats) {
        error.clear();
        EXPECT_EQ(sam::AnimReader::parse(text + repeat.extra, "/a/many.sam", &error), nullptr);
        // Here the whole message is compared, since both the line and the name it gives must be
        // right among thousands.
        EXPECT_EQ(error, "line " + std::to_string(lines + 1) + ": " + repeat.reason);
    }
}

class AnimCacheTest : public zozi_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Destroyed after the base has set up and again before it tears down, so no parse cached
        // under one test's asset directory reaches another.
        sam::AnimCache::destroyInstance();
    }
    void TearDown() override {
        sam::AnimCache::destroyInstance();
        GameTest::TearDown();
    }
};

TEST_F(AnimCacheTest, SharesOneParseUntilUnloaded) {
    zozi_test::writeFile(assets_ + "/Anim/a.sam", "sam 1\nfps 10\nsection Up 0 3\n");
    sam::AnimCache* cache = sam::AnimCache::getInstance();
    auto first = cache->load("Anim/a.sam");
    ASSERT_NE(first, nullptr);
    // The relative and the absolute path lead to the same entry, so the very same pointer comes
    // back.
    EXPECT_EQ(cache->load(assets_ + "/Anim/a.sam"), first);
    EXPECT_TRUE(cache->isLoaded("Anim/a.sam"));

    zozi_test::writeFile(assets_ + "/Anim/a.sam", "sam 1\nfps 20\nsection Up 0 3\n");
    // The file on disk now says 20, but a cached entry is returned without reading it again.
    EXPECT_EQ(cache->load("Anim/a.sam")->fps, 10.0f);
    cache->unload(assets_ + "/Anim/a.sam");
    EXPECT_FALSE(cache->isLoaded("Anim/a.sam"));
    auto second = cache->load("Anim/a.sam");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->fps, 20.0f);
    // Whoever held the old parse keeps it intact.
    EXPECT_EQ(first->fps, 10.0f);
    cache->unload("Anim/never-loaded.sam");
    // Unloading a path that was never loaded is no error and leaves the one entry, the second
    // parse, in place.
    EXPECT_EQ(cache->size(), 1u);
}

TEST_F(AnimCacheTest, FailuresAreLoggedAndNotCached) {
    zozi_test::LogCapture log;
    sam::AnimCache* cache = sam::AnimCache::getInstance();
    EXPECT_EQ(cache->load("Anim/b.sam"), nullptr);
    EXPECT_TRUE(log.contains("sam: " + assets_ + "/Anim/b.sam: cannot be read"));
    zozi_test::writeFile(assets_ + "/Anim/b.sam", "sam 1\nfps 10\nsection Up 0\n");
    // Two kinds of failure, a missing file and a malformed one, hit the same path before the good
    // file does, so a remembered failure would make the last load fail.
    EXPECT_EQ(cache->load("Anim/b.sam"), nullptr);
    EXPECT_TRUE(log.contains("b.sam: line 3: section needs"));
    zozi_test::writeFile(assets_ + "/Anim/b.sam", "sam 1\nfps 10\nsection Up 0 1\n");
    EXPECT_NE(cache->load("Anim/b.sam"), nullptr);
}

}  // namespace
