/*
 * Checks a row of two friend slots, read from the shipped scene file or from inline text, for how
 * it binds its members, shows names and pictures, and keeps a mark per slot. Each test puts the
 * row into a running scene and then either calls it directly or taps at a slot's position, so menu
 * handling is covered too. Slots are numbered 0 and 1, while the member names in the scene file
 * end in 1 and 2. A slot's visible picture decides whether select-all reaches it, which links the
 * picture, visibility and mark tests.
 */
#include "social/FriendElements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneReader.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"

using engine::Color3B;
using engine::Vec2;

namespace {

// A texture of the given size in one colour.
engine::Texture2D* solidTexture(int width, int height) {
    // Four bytes per pixel, so 100 x 50 needs 20000. The sizes are widened before they are
    // multiplied, which keeps the product out of int range limits.
    engine::Image* image = engine::Image::create();
    image->initWithRawData(
        std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 200),
        width, height);
    return engine::Texture2D::createWithImage(image);
}

class FriendElementsTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
        // Boxes are recorded globally and some tests compare their exact number, so the list is
        // emptied before and after each test.
        engine::clearShownMessageBoxes();
    }
    void TearDown() override {
        engine::clearShownMessageBoxes();
        EngineTest::TearDown();
        // Comes last, so the next test starts with an empty texture cache.
        engine::TextureCache::destroyInstance();
    }

    // Reads a row from scene-file text as the picker does (the bytes in memory, a fresh loader
    // library) and puts it at the origin of a running scene.
    FriendElements* readRow(const std::string& text) {
        engine::ccb::NodeLoaderLibrary* library = engine::ccb::NodeLoaderLibrary::library();
        // Must happen before the read: the reader finds the custom class through this library, and
        // a root of another type would make the cast below return null.
        library->registerNodeLoader("FriendElements", FriendElementsLoader::loader());
        engine::ccb::SceneReader reader(library);
        auto* row = dynamic_cast<FriendElements*>(reader.readNodeGraphFromText(text, "row"));
        // ASSERT macros return without a value and can't be used in a function that returns a
        // pointer. The failure is recorded here, and callers stop on the null.
        EXPECT_NE(row, nullptr);
        if (row == nullptr) {
            return nullptr;
        }
        row->setUserObject(nullptr);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(row);
        runScene(scene);
        return row;
    }
    FriendElements* readShippedRow() {
        std::string bytes;
        EXPECT_TRUE(engine::FileUtils::readFile(
            engine::FileUtils::fullPathForFilename("DialogBoxes/InviteNode.ccbi"), &bytes));
        return readRow(bytes);
    }

    // The centre of a slot's tap area in the scene.
    Vec2 slotCentre(FriendElements* row, int slot) {
        // The position is given in the parent's coordinates, so the parent has to convert it;
        // going through the item would apply its own offset twice. The slot must have a tap item,
        // or this dereferences null.
        engine::Node* item = row->getMenu()->getChildByTag(slot);
        return item->getParent()->convertToWorldSpace(item->getPosition());
    }
};

TEST_F(FriendElementsTest, ShippedSceneFileBindsEverySlotAndStartsMarked) {
    FriendElements* row = readShippedRow();
    ASSERT_NE(row, nullptr);
    // A member of the wrong type raises a box while the file is read, so an empty list means that
    // none was mistyped.
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
    EXPECT_NE(row->getScaleNode(), nullptr);
    ASSERT_NE(row->getMenu(), nullptr);
    for (int slot = 0; slot < 2; ++slot) {
        ASSERT_NE(row->getBackground(slot), nullptr) << slot;
        ASSERT_NE(row->getPicture(slot), nullptr) << slot;
        ASSERT_NE(row->getName(slot), nullptr) << slot;
        ASSERT_NE(row->getTickMark(slot), nullptr) << slot;
        ASSERT_NE(row->getPictureFrame(slot), nullptr) << slot;
        // Each picture has a parent other than the scale node. A downloaded picture later takes
        // the placeholder's place under that same parent.
        EXPECT_NE(row->getPicture(slot)->getParent(), row->getScaleNode()) << slot;
        EXPECT_TRUE(row->isMarked(slot)) << slot;
        auto* item = dynamic_cast<engine::MenuItem*>(row->getMenu()->getChildByTag(slot));
        ASSERT_NE(item, nullptr) << slot;
        // The row itself is the target, which is how a tap reaches its click handler.
        EXPECT_EQ(item->getTarget(), row) << slot;
    }
    // Slot 0 is drawn by the members ending in 1, on the left.
    EXPECT_LT(row->getPicture(0)->convertToWorldSpace(Vec2()).x,
              row->getPicture(1)->convertToWorldSpace(Vec2()).x);
    EXPECT_EQ(row->rowIndex, 0);
}

TEST_F(FriendElementsTest, CellInfoTintsTheBackgroundAndShowsFiveBytesOfTheName) {
    FriendElements* row = readShippedRow();
    ASSERT_NE(row, nullptr);
    struct Case {
        const char* name;
        const char* shown;
    };
    // The limit is five bytes, not five characters, and a UTF-8 character that doesn't fit whole
    // is dropped. "Chlo" plus two bytes would be six, so four remain; two three-byte characters
    // would also be six, so one remains. One literal is split before its last "e" because the hex
    // escape would otherwise take that letter as another digit.
    const Case cases[] = {
        {"Alexander", "Alexa"},
        {"Al", "Al"},
        {"", ""},
        {"Chlo\xc3\xab", "Chlo"},  // "ë" would be cut: left out
        {"Ren\xc3\xa9"
         "e",
         "Ren\xc3\xa9"},                                           // "é" ends on the fifth byte
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "\xe6\x97\xa5"},  // three-byte characters
    };
    for (const Case& c : cases) {
        row->setCellInfo(1, Color3B(255, 255, 0), c.name);
        EXPECT_EQ(row->getName(1)->getString(), c.shown) << c.name;
    }
    // The other slot gets its own colour, which shows that the two backgrounds are tinted
    // separately and that filling a slot leaves its mark set.
    row->setCellInfo(0, Color3B(255, 0, 0), "Zozi");
    EXPECT_EQ(row->getBackground(0)->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(row->getBackground(1)->getColor(), Color3B(255, 255, 0));
    EXPECT_TRUE(row->isMarked(0));
    EXPECT_TRUE(row->getName(0)->isVisible());

    // Slots outside 0 and 1 change nothing.
    zozi_test::LogCapture log;
    // One value just past the range and one below it. Each setter has to return before it uses the
    // slot as an index, and isMarked() answers false for a slot that doesn't exist.
    for (int slot : {2, -1}) {
        row->setCellInfo(slot, Color3B(0, 0, 255), "Nobody");
        row->setCellInvisible(slot);
        row->setImageTexture(slot, solidTexture(4, 4));
        row->markIndex(slot);
        EXPECT_FALSE(row->isMarked(slot));
    }
    EXPECT_EQ(row->getName(0)->getString(), "Zozi");
    EXPECT_EQ(row->getBackground(0)->getColor(), Color3B(255, 0, 0));
    EXPECT_TRUE(row->getPicture(1)->isVisible());
    EXPECT_TRUE(row->isMarked(0));
    EXPECT_TRUE(row->isMarked(1));
    EXPECT_TRUE(log.contains("FriendElements::setCellInfo: no slot 2"));
}

TEST_F(FriendElementsTest, TapsToggleTheirSlotAndSelectAllSetsEveryFilledSlot) {
    FriendElements* row = readShippedRow();
    ASSERT_NE(row, nullptr);
    // Marks start set whatever the file shows: the first tap clears the mark.
    tap(slotCentre(row, 0));
    // Only the tapped slot changes, and a second tap on it sets the mark again.
    EXPECT_FALSE(row->isMarked(0));
    EXPECT_TRUE(row->isMarked(1));
    tap(slotCentre(row, 0));
    EXPECT_TRUE(row->isMarked(0));

    // Despite the method's name, the argument is the new state: false clears the marks and true
    // sets them.
    row->unmarkAll(false);
    EXPECT_FALSE(row->isMarked(0));
    EXPECT_FALSE(row->isMarked(1));
    tap(slotCentre(row, 1));
    EXPECT_TRUE(row->isMarked(1));
    row->unmarkAll(true);
    EXPECT_TRUE(row->isMarked(0));
    EXPECT_TRUE(row->isMarked(1));

    // Only tags 0 and 1 name a slot.
    engine::MenuItem* stray = engine::MenuItem::create();
    // The tag is the only link between a menu item and its slot, so tag 5 is ignored. A null
    // sender is logged and changes nothing either.
    stray->setTag(5);
    row->tickMarkedClicked(stray);
    zozi_test::LogCapture log;
    row->tickMarkedClicked(nullptr);
    EXPECT_TRUE(log.contains("FriendElements::tickMarkedClicked: no sender"));
    EXPECT_TRUE(row->isMarked(0));
    EXPECT_TRUE(row->isMarked(1));
}

TEST_F(FriendElementsTest, EmptiedSlotHidesEverythingAndTakesNoTaps) {
    FriendElements* row = readShippedRow();
    ASSERT_NE(row, nullptr);
    row->setCellInfo(0, Color3B(255, 0, 0), "Alexander");
    // Emptying hides all parts of the slot together with its tap item and clears the mark, so a
    // hidden friend can't stay selected.
    row->setCellInvisible(1);
    EXPECT_FALSE(row->getBackground(1)->isVisible());
    EXPECT_FALSE(row->getPicture(1)->isVisible());
    EXPECT_FALSE(row->getPictureFrame(1)->isVisible());
    EXPECT_FALSE(row->getName(1)->isVisible());
    EXPECT_FALSE(row->getTickMark(1)->isVisible());
    EXPECT_FALSE(row->getMenu()->getChildByTag(1)->isVisible());
    EXPECT_TRUE(row->getMenu()->getChildByTag(0)->isVisible());
    EXPECT_FALSE(row->isMarked(1));

    // Select-all passes over the emptied slot. Otherwise a row with a single friend would report
    // two.
    row->unmarkAll(true);
    EXPECT_TRUE(row->isMarked(0));
    EXPECT_FALSE(row->isMarked(1));
    // The hidden item still has a position, so the tap lands where it used to react.
    tap(slotCentre(row, 1));
    EXPECT_FALSE(row->isMarked(1));
    EXPECT_TRUE(row->isMarked(0));

    // A picture still shows in an emptied slot, alone; select-all then counts the slot filled.
    row->setImageTexture(1, solidTexture(10, 10));
    // Only the picture comes back, while background and name stay hidden. That is enough for the
    // next select-all, which goes by the picture's visibility.
    EXPECT_TRUE(row->getPicture(1)->isVisible());
    EXPECT_FALSE(row->getBackground(1)->isVisible());
    EXPECT_FALSE(row->getName(1)->isVisible());
    row->unmarkAll(true);
    EXPECT_TRUE(row->isMarked(1));
}

TEST_F(FriendElementsTest, DownloadedPictureFillsThePlaceholdersBox) {
    FriendElements* row = readShippedRow();
    ASSERT_NE(row, nullptr);
    engine::Sprite* placeholder = row->getPicture(0);
    engine::Node* holder = placeholder->getParent();
    ASSERT_NE(holder, nullptr);
    // Copied before the swap, because the placeholder leaves the tree and later pictures have to
    // fill this same area.
    const engine::Rect box = placeholder->boundingBox();
    ASSERT_FLOAT_EQ(box.size.width, 48.0f);  // 96 x 96 drawn at 0.5
    // Keeps the placeholder alive after the row drops it, so that its parent and reference count
    // can still be read.
    placeholder->retain();

    row->setImageTexture(0, solidTexture(100, 50));
    engine::Sprite* picture = row->getPicture(0);
    ASSERT_NE(picture, placeholder);
    EXPECT_EQ(picture->getParent(), holder);
    EXPECT_EQ(placeholder->getParent(), nullptr);
    EXPECT_EQ(placeholder->getReferenceCount(), 1u);  // only this test holds it now
    placeholder->release();
    // Width and height are scaled separately to fill the 48 x 48 box: 48 / 100 = 0.48 and 48 / 50
    // = 0.96. The picture's proportions aren't kept.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 0.48f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 0.96f);
    EXPECT_EQ(picture->getPosition(), Vec2(0, 0));
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The replacement is a new sprite with the default order and no tag.
    EXPECT_EQ(picture->getZOrder(), 0);
    EXPECT_EQ(picture->getTag(), engine::Node::INVALID_TAG);
    EXPECT_TRUE(picture->isVisible());
    engine::Rect placed = picture->boundingBox();
    EXPECT_FLOAT_EQ(placed.size.width, box.size.width);
    EXPECT_FLOAT_EQ(placed.size.height, box.size.height);
    EXPECT_FLOAT_EQ(placed.origin.x, box.origin.x);
    EXPECT_FLOAT_EQ(placed.origin.y, box.origin.y);

    // A second picture measures the first one and ends in the same box.
    row->setImageTexture(0, solidTexture(30, 90));
    // Here the scales are 48 / 30 = 1.6 and 48 / 90, about 0.53. Measuring the scaled box rather
    // than the texture stops the size from drifting from one picture to the next.
    placed = row->getPicture(0)->boundingBox();
    EXPECT_FLOAT_EQ(placed.size.width, box.size.width);
    EXPECT_FLOAT_EQ(placed.size.height, box.size.height);
    // The old picture was removed, so repeated downloads don't stack sprites under the parent.
    EXPECT_EQ(holder->getChildrenCount(), 1u);
}

TEST_F(FriendElementsTest, PictureThatDidNotDecodeLeavesThePlaceholder) {
    FriendElements* row = readShippedRow();
    ASSERT_NE(row, nullptr);
    engine::Sprite* placeholder = row->getPicture(1);
    // Only the first four bytes of a PNG signature, so decoding has to fail.
    engine::Image* broken = engine::Image::create();
    {
        // Takes in the decoder's own messages and ends with this block, before the capture that
        // counts the row's messages begins.
        zozi_test::LogCapture quiet;
        EXPECT_FALSE(
            broken->initWithImageData(reinterpret_cast<const unsigned char*>("\x89PNG"), 4));
    }
    zozi_test::LogCapture log;
    // A width or height of 0 can't be scaled to the box, since 48 would be divided by zero. It is
    // therefore treated like a null texture: logged once per call, with the placeholder and its
    // 0.5 scale left as they were.
    row->setImageTexture(1, engine::Texture2D::create());                 // 0 x 0
    row->setImageTexture(1, engine::Texture2D::createWithImage(broken));  // null
    EXPECT_EQ(row->getPicture(1), placeholder);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_FLOAT_EQ(placeholder->getScaleX(), 0.5f);
    EXPECT_EQ(log.count("FriendElements::setImageTexture: no picture for slot 1"), 2u);
}

TEST_F(FriendElementsTest, MissingOrMistypedMembersShowTheBoxAndAreSkipped) {
    // "pic1" is a label, "name2" and "tickmark2" are missing.
    const std::string text = R"({"version": 1, "root": {"class": "Node",
        "customClass": "FriendElements", "children": [
        {"class": "Sprite", "member": "background1", "spriteFrame": "DialogBoxes/InviteNode/Slot.png"},
        {"class": "Node", "children": [{"class": "LabelTTF", "member": "pic1", "text": "x"}]},
        {"class": "Node", "children": [{"class": "Sprite", "member": "pic2",
          "spriteFrame": "DialogBoxes/InviteNode/Placeholder.png"}]},
        {"class": "LabelTTF", "member": "name1", "text": "Name"},
        {"class": "Sprite", "member": "tickmark1", "spriteFrame": "DialogBoxes/InviteNode/Tick.png"},
        {"class": "Menu", "member": "menu", "position": [0, 0]}]}})";
    zozi_test::LogCapture log;
    FriendElements* row = readRow(text);
    ASSERT_NE(row, nullptr);
    const auto& boxes = engine::shownMessageBoxes();
    // Only the mistyped "pic1" raises a box. A missing member has no node in the file, so no
    // assignment is attempted for it and it simply stays null.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Assert error");
    // Searching backwards from position 0 matches only at the start of the text, which leaves the
    // number after "line:" open.
    EXPECT_EQ(boxes[0].second.rfind("Classes/FriendElements.cpp function:onAssignMember line:", 0),
              0u)
        << boxes[0].second;
    // The label isn't stored as the picture, so later calls find null instead of a node of the
    // wrong type.
    EXPECT_EQ(row->getPicture(0), nullptr);
    EXPECT_EQ(row->getName(1), nullptr);

    // Nothing reaches a member that is not there, and no tap item is tagged for slot 1.
    row->setCellInfo(1, Color3B(1, 2, 3), "Alexander");
    // These calls meet a null name, a null tick mark and a menu without items, and each has to
    // skip what is absent and still handle the rest of its slot.
    row->setCellInvisible(1);
    row->markIndex(1);
    row->setImageTexture(0, solidTexture(8, 8));
    row->unmarkAll(false);
    EXPECT_FALSE(row->isMarked(1));
    EXPECT_TRUE(row->isMarked(0));  // slot 0 has no picture, so select-all leaves it alone
    EXPECT_TRUE(log.contains("FriendElements::setImageTexture: slot 0 has no picture in place"));
}

}  // namespace
