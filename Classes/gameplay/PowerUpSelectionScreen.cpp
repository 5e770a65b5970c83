/*
 * Turns a choice of two power-ups into Inventory::EquippedItems and then lets the stage run.
 * getScene reads the layout, whose loader fills the bound members, and doInitialSetUp needs them
 * to translate the equipped items into two slot numbers with their markers. A tap enters through
 * actionClicked, which refreshes the displayed numbers and may rewrite one slot; upgradeClicked
 * then works on whatever was displayed last. Inside the overlay a power-up is an index from 0, the
 * same one for the configuration list, the button tags and the slots, and playCLicked turns the
 * slots back into item numbers.
 */
#include "gameplay/PowerUpSelectionScreen.h"

#include <cstdio>
#include <vector>

#include "base/Json.h"
#include "base/Log.h"
#include "bridge/Quorix.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/NodeLoader.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "frontend/SceneFile.h"
#include "gameplay/GameScene.h"
#include "sam/AnimCache.h"
#include "ui/SceneBinding.h"
#include "ui/SoundEffects.h"
#include "ui/UiUtils.h"

namespace {

// Registered through a plain node loader, as the game always has: the file's root is a layer.
using PowerUpSelectionScreenLoader =
    engine::ccb::CustomClassLoader<PowerUpSelectionScreen, engine::ccb::NodeLoader>;

// Played for index 1 in place of the sounds its configuration entry may name.
constexpr const char* kDentureSound = "Audio/powerups/Dentures_Select.wav";
// Dropped from the animation cache once play is pressed.
constexpr const char* kKidsAnimation = "Children/kids.sam";

// Checks every step from the configuration to the entry, so a missing list, a k outside it and an
// entry that is no object all give null. The pointer leads into GameConfig::config and holds only
// while that document is left unchanged.
const rapidjson::Value* powerUpEntry(int k) {
    const rapidjson::Value* list = engine::json::member(GameConfig::config, "powerups");
    // The sign is tested before the cast: as an unsigned size, -1 would be a huge index instead of
    // a negative one.
    if (list == nullptr || !list->IsArray() || k < 0 ||
        static_cast<rapidjson::SizeType>(k) >= list->Size()) {
        return nullptr;
    }
    const rapidjson::Value& entry = (*list)[static_cast<rapidjson::SizeType>(k)];
    return entry.IsObject() ? &entry : nullptr;
}

// An empty array still comes back as a valid pointer, so callers must compare their level with
// Size() before they read a record.
const rapidjson::Value* upgradesOf(int k) {
    const rapidjson::Value* entry = powerUpEntry(k);
    const rapidjson::Value* upgrades =
        entry != nullptr ? engine::json::member(*entry, "upgrades") : nullptr;
    return upgrades != nullptr && upgrades->IsArray() ? upgrades : nullptr;
}

// The converter takes a float, hence the narrowing. Label texts and picture file names both come
// from here.
std::string number(double value) {
    std::string text;
    UiUtils::convertFloatToString(text, static_cast<float>(value));
    return text;
}

// Null is accepted because a bound member stays null when the layout has no node of that name.
void hide(engine::Node* node) {
    if (node != nullptr) {
        node->setVisible(false);
    }
}

// The counterpart of hide: the text is set before the label is made visible, so an old value does
// not reappear.
void showText(engine::LabelTTF* label, const std::string& text) {
    if (label != nullptr) {
        label->setString(text);
        label->setVisible(true);
    }
}

// Takes the middle of the box and not the node's position, which would depend on its anchor point.
engine::Vec2 boxCentre(const engine::Node* node) {
    const engine::Rect box = node->boundingBox();
    return engine::Vec2(box.getMidX(), box.getMidY());
}

}  // namespace

// Registering the loader under the class name is what makes the root of the file an object of this
// class, so that readAs can hand it back with this type.
PowerUpSelectionScreen* PowerUpSelectionScreen::getScene() {
    auto* overlay = SceneFile::readAs<PowerUpSelectionScreen>(
        kFile, {{"PowerUpSelectionScreen", PowerUpSelectionScreenLoader::loader()}},
        SceneFile::TEXT_IMAGE_BUTTON | SceneFile::ANIMATED_BUTTON | SceneFile::SHADOW_LABEL);
    if (overlay == nullptr) {
        engine::log("PowerUpSelectionScreen::getScene: no overlay from %s", kFile);
        return nullptr;
    }
    overlay->setUserObject(nullptr);  // it plays no sequences
    overlay->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    UiUtils::handleScale(overlay, GameConfig::ScaleFactorForUIMin);
    return overlay;
}

// When init fails nothing else holds the object, so it is deleted directly. On success it is
// autoreleased: the caller must add it to a parent or retain it to keep it.
PowerUpSelectionScreen* PowerUpSelectionScreen::create() {
    auto* overlay = new PowerUpSelectionScreen();
    if (!overlay->init()) {
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

bool PowerUpSelectionScreen::init() {
    return Layer::init();
}

PowerUpSelectionScreen::~PowerUpSelectionScreen() {
    // The list holds the addresses of the members, so releaseMember is given the member itself and
    // not a copy of its pointer. The loop over the buttons uses a reference for the same reason.
    for (engine::LabelTTF** label :
         {&rangeHeading, &damgeHeading, &durationHeading, &range, &damage, &duration, &heading,
          &desciptiontext, &lvlIndicator}) {
        SceneBinding::releaseMember(*label);
    }
    SceneBinding::releaseMember(MetricImg_1);
    SceneBinding::releaseMember(MetricImg_2);
    SceneBinding::releaseMember(Playclicked);
    for (engine::MenuItemImage*& button : power) {
        SceneBinding::releaseMember(button);
    }
    SceneBinding::releaseMember(Equipped_1);
    SceneBinding::releaseMember(Equipped_2);
    SceneBinding::releaseMember(infoNode);
}

// The strings are keys that must match the layout letter for letter, so odd spellings such as
// "damgeHeading" and "desciptiontext" have to stay. A key that no longer matches leaves its member
// null, which the rest of the class takes as a node that is not there. The last line answers for
// names outside the table.
bool PowerUpSelectionScreen::onAssignMember(engine::Ref* target, const std::string& memberName,
                                            engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("rangeHeading", rangeHeading);
    ZOZI_BIND_MEMBER("damgeHeading", damgeHeading);
    ZOZI_BIND_MEMBER("durationHeading", durationHeading);
    ZOZI_BIND_MEMBER("range", range);
    ZOZI_BIND_MEMBER("damage", damage);
    ZOZI_BIND_MEMBER("duration", duration);
    ZOZI_BIND_MEMBER("heading", heading);
    ZOZI_BIND_MEMBER("desciptiontext", desciptiontext);
    ZOZI_BIND_MEMBER("lvlIndicator", lvlIndicator);
    ZOZI_BIND_MEMBER("MetricImg_1", MetricImg_1);
    ZOZI_BIND_MEMBER("MetricImg_2", MetricImg_2);
    ZOZI_BIND_MEMBER("Playclicked", Playclicked);
    // The layout counts these buttons from 1 and the array from 0. The array serves only to dress
    // the buttons; taps are told apart by tag in actionClicked, which does not use it.
    ZOZI_BIND_MEMBER("power1", power[0]);
    ZOZI_BIND_MEMBER("power2", power[1]);
    ZOZI_BIND_MEMBER("power3", power[2]);
    ZOZI_BIND_MEMBER("power4", power[3]);
    ZOZI_BIND_MEMBER("power5", power[4]);
    ZOZI_BIND_MEMBER("Equipped_1", Equipped_1);
    ZOZI_BIND_MEMBER("Equipped_2", Equipped_2);
    ZOZI_BIND_MEMBER("infoNode", infoNode);
    return false;
}

// One handler serves all the power-up buttons and finds out which was tapped from the sender's
// tag. The selector names are layout keys too, including the capital L in "playCLicked".
engine::SEL_MenuHandler PowerUpSelectionScreen::onResolveMenuSelector(engine::Ref* target,
                                                                      const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("powerUpSelected", PowerUpSelectionScreen::actionClicked);
    ZOZI_BIND_SELECTOR("upgradeClicked", PowerUpSelectionScreen::upgradeClicked);
    ZOZI_BIND_SELECTOR("playCLicked", PowerUpSelectionScreen::playCLicked);
    return nullptr;
}

// Relies on the power-up items being numbered without gaps from CHAPPAL_OF_DEATH, which is 23:
// item 25 gives slot 2, while item 22 falls outside the range and gives -1.
int16_t PowerUpSelectionScreen::slotForItem(int item) {
    if (item < Inventory::CHAPPAL_OF_DEATH || item > Inventory::POWERUP6) {
        return kEmptySlot;
    }
    return static_cast<int16_t>(item - Inventory::CHAPPAL_OF_DEATH);
}

// Places and lock marks share one parent, and the offset of 10 keeps their tags apart: power-up 3
// has its lock mark at tag 3 and its place at tag 13. Indexes end at 6, so the two ranges cannot
// meet.
void PowerUpSelectionScreen::placeMarker(engine::Sprite* marker, int k) {
    if (marker == nullptr) {
        return;
    }
    engine::Node* places = getChildByTag(kPlacesTag);
    // For an empty slot the tag would come out as 9, so no lookup is made.
    engine::Node* place = places != nullptr && k >= 0 ? places->getChildByTag(k + 10) : nullptr;
    if (k < 0) {
        marker->setVisible(false);  // an empty slot has no place
        return;
    }
    // With no place found, the marker keeps the position and visibility it had.
    if (place != nullptr) {
        marker->setVisible(true);
        marker->setPosition(boxCentre(place));
    }
}

// Needs the bound members, so it must come after the layout has been read. It replaces the default
// slots 0 and 1 with what is really equipped and moves the markers to match.
void PowerUpSelectionScreen::doInitialSetUp() {
    if (infoNode != nullptr) {
        infoNode->setScale(0);
    }
    // The element type is spelled out because the list mixes labels and sprites, which meet only
    // in their base class Node.
    for (engine::Node* node : std::vector<engine::Node*>{
             range, damage, duration, desciptiontext, heading, rangeHeading, damgeHeading,
             durationHeading, lvlIndicator, MetricImg_1, MetricImg_2}) {
        hide(node);
    }
    // Entries 1 and 2 are the ones playCLicked writes back.
    const int first = Inventory::EquippedItems[1];
    const int second = Inventory::EquippedItems[2];
    m_slot1 = slotForItem(first);
    if (m_slot1 == kEmptySlot) {
        engine::log("PowerUpSelectionScreen: equipped item %d is no power-up; slot 1 is empty",
                    first);
    }
    placeMarker(Equipped_1, m_slot1);
    m_slot2 = slotForItem(second);
    if (m_slot2 == kEmptySlot) {
        engine::log("PowerUpSelectionScreen: equipped item %d is no power-up; slot 2 is empty",
                    second);
    }
    placeMarker(Equipped_2, m_slot2);

    // The pictures of the equipped power-ups must be there for the buttons to be dressed.
    for (int16_t slot : {m_slot1, m_slot2}) {
        if (slot == kEmptySlot) {
            continue;
        }
        // The picture's number is the slot's index from 0, not the item number.
        const std::string picture = "PowerUpSelection/p" + number(slot) + ".png";
        if (engine::TextureCache::getInstance()->addImage(picture) == nullptr) {
            engine::log("PowerUpSelectionScreen: no picture %s; the buttons keep their looks",
                        picture.c_str());
            return;
        }
    }
    for (engine::MenuItemImage* button : power) {
        if (button != nullptr) {
            UiUtils::setSelectedAndDisabledImgs(button);
        }
    }
    if (Playclicked != nullptr) {
        // Draws the play button above its siblings of lower order.
        Playclicked->setZOrder(100);
    }
    engine::Node* places = getChildByTag(kPlacesTag);
    // Marks are only ever hidden here; the mark of a locked power-up stays as the layout has it.
    for (int item = Inventory::CHAPPAL_OF_DEATH; item <= Inventory::POWERUP6; ++item) {
        engine::Node* lockMark =
            places != nullptr ? places->getChildByTag(item - Inventory::CHAPPAL_OF_DEATH) : nullptr;
        if (lockMark != nullptr && Inventory::isItemUnlocked(static_cast<Inventory::Items>(item))) {
            lockMark->setVisible(false);
        }
    }
}

// Information and sound come with each valid tap, also for a locked or an equipped power-up; a
// slot changes only for an unlocked one that is in neither slot. With slots 0 and 1 and slot 1
// next, tapping 4 gives 4 and 1, then tapping 5 gives 4 and 5, and the turn is back at slot 1.
void PowerUpSelectionScreen::actionClicked(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A sender that is no node gets -1 and is turned away by the same range test as a foreign tag.
    const int k = button != nullptr ? button->getTag() : -1;
    if (k < 0 || k >= kPowerUps) {
        engine::log("PowerUpSelectionScreen::actionClicked: a button of no power-up (tag %d)", k);
        return;
    }
    getInfoForIndex(k);
    std::string sound;
    if (k == 1) {
        sound = kDentureSound;
    } else if (const rapidjson::Value* entry = powerUpEntry(k)) {
        // "in_sfx" stands in only when the entry has no "atk_sfx" text. With neither, the name
        // stays empty and nothing is played.
        sound = engine::json::hasString(*entry, "atk_sfx")
                    ? engine::json::getString(*entry, "atk_sfx", "")
                    : engine::json::getString(*entry, "in_sfx", "");
    }
    if (!sound.empty()) {
        engine::AudioEngine::getInstance()->playEffect(sound, false);
    }
    // Without this test a second tap on an equipped power-up would put it in both slots and pass
    // the turn on.
    if (k == m_slot1 || k == m_slot2) {
        return;
    }
    if (Inventory::isItemUnlocked(static_cast<Inventory::Items>(Inventory::CHAPPAL_OF_DEATH + k))) {
        engine::Node* holder = button->getParent();
        // The button's own position is relative to its holder, so the box of the holder tells
        // where the marker belongs.
        const engine::Vec2 p = holder != nullptr ? boxCentre(holder) : button->getPosition();
        // Picked before m_nextSlot changes below; afterwards the test would pick the marker of the
        // other slot.
        engine::Sprite* marker = m_nextSlot == 0 ? Equipped_1 : Equipped_2;
        if (m_nextSlot == 0) {
            m_slot1 = static_cast<int16_t>(k);
            m_nextSlot = 1;
        } else {
            m_slot2 = static_cast<int16_t>(k);
            m_nextSlot = 0;
        }
        if (marker != nullptr) {
            marker->setVisible(true);
            marker->setPosition(p);
        }
        return;
    }
    // Each wobble turns by +10 and then -20 degrees, so two of them end at -20, and the final
    // RotateTo brings the node back to 0. The whole shake takes 2 x 0.3 + 0.5 = 1.1 seconds.
    if (engine::Node* shaker = getChildByTag(k)) {
        auto* wobble = engine::Sequence::create(engine::RotateBy::create(0.1f, 10),
                                                engine::RotateBy::create(0.2f, -20));
        shaker->runAction(engine::Sequence::create(engine::Repeat::create(wobble, 2),
                                                   engine::RotateTo::create(0.5f, 0)));
    }
}

// Loads the record of the player's current level into the fields and labels. Levels count from 0
// and serve directly as the record's index. The index and the item are stored before the record is
// checked, because upgradeClicked reads both.
void PowerUpSelectionScreen::getInfoForIndex(int k) {
    m_shownIndex = static_cast<int16_t>(k);
    m_shownItem = Inventory::CHAPPAL_OF_DEATH + k;
    const int level = Inventory::getUpgrade(static_cast<Inventory::Items>(m_shownItem));
    const rapidjson::Value* upgrades = upgradesOf(k);
    if (upgrades == nullptr || level >= static_cast<int>(upgrades->Size()) ||
        !(*upgrades)[static_cast<rapidjson::SizeType>(level)].IsObject()) {
        return;
    }
    const rapidjson::Value& record = (*upgrades)[static_cast<rapidjson::SizeType>(level)];
    m_duration = engine::json::getDouble(record, "duration", 0);
    m_damage = engine::json::getInt(record, "damage", 0);
    // The price of the upgrade is the shop's: the coins of the next level.
    const uint32_t price = Inventory::getUpgradeCost(static_cast<Inventory::Items>(m_shownItem));
    // kNoUpgrade is a marker and not an amount, so it must not be kept as a price.
    m_cost = price == Inventory::kNoUpgrade ? 0 : price;
    m_aoe = engine::json::getDouble(record, "aoe", 0);
    const rapidjson::Value* entry = powerUpEntry(k);
    m_name = entry != nullptr ? engine::json::getString(*entry, "name", "") : "";
    m_info = entry != nullptr ? engine::json::getString(*entry, "info", "") : "";
    if (desciptiontext != nullptr) {
        desciptiontext->setString(m_info);
    }
    if (heading != nullptr) {
        heading->setString(m_name);
    }
    if (lvlIndicator != nullptr) {
        char text[16];
        // Level 0 reads "LVL 01" and level 9 "LVL 10". Even the longest int fits: 4 characters, 11
        // for the number and the closing zero make 16.
        std::snprintf(text, sizeof text, "LVL %02d", level + 1);
        lvlIndicator->setString(text);
    }
    setDataHeadings();
}

// Packs the stats above zero into the rows from the top, so a missing one leaves no gap. The
// labels are therefore places and not meanings: with no range, a damage of 5 and a duration of 3,
// DAMAGE appears in rangeHeading, DURATION in damgeHeading, and the third pair stays hidden.
// Everything is hidden first because the power-up displayed before may have filled more rows.
void PowerUpSelectionScreen::setDataHeadings() {
    for (engine::Node* node : std::vector<engine::Node*>{rangeHeading, range, damgeHeading, damage,
                                                         durationHeading, duration}) {
        hide(node);
    }
    std::vector<Data> rows;
    if (m_aoe > 0) {
        rows.push_back({"RANGE", number(m_aoe) + "m", "PowerUpSelection/Icon_Range.png"});
    }
    if (m_damage > 0) {
        rows.push_back({"DAMAGE", number(m_damage) + "J", "PowerUpSelection/Icon_Damage.png"});
    }
    if (m_duration > 0) {
        rows.push_back(
            {"DURATION", number(m_duration) + "sec", "PowerUpSelection/Icon_ReloadTime.png"});
    }
    // Three places are enough, as at most three rows are pushed above.
    engine::LabelTTF* headings[3] = {rangeHeading, damgeHeading, durationHeading};
    engine::LabelTTF* values[3] = {range, damage, duration};
    for (size_t i = 0; i < rows.size(); ++i) {
        showText(headings[i], rows[i].heading);
        showText(values[i], rows[i].value);
    }
    // There are two icon sprites, so a third row gets its texts only.
    engine::Sprite* icons[2] = {MetricImg_1, MetricImg_2};
    for (size_t i = 0; i < 2 && i < rows.size(); ++i) {
        if (icons[i] != nullptr) {
            icons[i]->setTexture(engine::TextureCache::getInstance()->addImage(rows[i].icon));
        }
    }
}

// Passes all refusals before anything is changed, so a refused press leaves coins, level and
// display alone. It acts on the power-up tapped last, equipped or not.
void PowerUpSelectionScreen::upgradeClicked(engine::Ref* /*sender*/) {
    if (m_shownItem < 0) {
        return;
    }
    const auto item = static_cast<Inventory::Items>(m_shownItem);
    const rapidjson::Value* upgrades = upgradesOf(m_shownIndex);
    const int level = Inventory::getUpgrade(item);
    // As the shop does: the last level has no next one to buy.
    if (upgrades == nullptr || level >= static_cast<int>(upgrades->Size()) - 1) {
        engine::log("PowerUpSelectionScreen::upgradeClicked: %s is at its last level",
                    Inventory::Item2Str(item).c_str());
        return;
    }
    // One price with the shop's card: the coins of the next level.
    const uint32_t paid = Inventory::getUpgradeCost(item);
    if (paid == Inventory::kNoUpgrade) {
        engine::log("PowerUpSelectionScreen::upgradeClicked: %s has no upgrade for sale",
                    Inventory::Item2Str(item).c_str());
        return;
    }
    const uint32_t coins = Inventory::getItemCount(Inventory::COINS);
    // This also keeps the unsigned subtraction below from wrapping: with a price of 100, 100 coins
    // are refused and 101 leave 1.
    if (coins <= paid) {
        return;  // equal coins are not enough
    }
    // The price has to be read before this call, because afterwards getUpgradeCost would speak of
    // the following level.
    Inventory::upgradeItem(item);
    const int newLevel = Inventory::getUpgrade(item);
    Analytics* analytics = Analytics::sharedAnalytics();
    // The counter follows the highest level reached and does not count purchases: standing at 2,
    // it ignores another power-up going from 1 to 2, and rises by one when some power-up reaches
    // 3.
    if (analytics->getValue(POWERUP_UPGRADE) < newLevel) {
        analytics->addValue(POWERUP_UPGRADE, 1);
    }
    Inventory::setItemCount(Inventory::COINS, coins - paid);
    // Reloads the same power-up so that the labels and m_cost belong to the new level.
    getInfoForIndex(m_shownIndex);
    Quorix::logCounter("currency_sink", Inventory::Item2Str(item), std::to_string(newLevel),
                       "COINS", std::to_string(paid), "", "", "", "", "");
}

// A second press does nothing once the stage has been started. The flag is set only when the
// parent is a GameScene; otherwise the overlay stays where it is and can be pressed again.
void PowerUpSelectionScreen::playCLicked(engine::Ref* /*sender*/) {
    if (started) {
        return;
    }
    SoundEffects::playSound("button");
    // Removing the overlay may free it: it is held until the end of this call.
    retain();
    if (auto* stage = dynamic_cast<GameScene*>(getParent())) {
        started = true;
        stage->scheduleUpdate();
        // The choices are stored before setPowerUps is called, so the stage finds them in place.
        // Slot 4 becomes item 27. An empty slot needs its own branch, since -1 + 23 would pass for
        // item 22.
        Inventory::EquippedItems[1] = static_cast<uint8_t>(
            m_slot1 == kEmptySlot ? Inventory::NO_ITEM : m_slot1 + Inventory::CHAPPAL_OF_DEATH);
        Inventory::EquippedItems[2] = static_cast<uint8_t>(
            m_slot2 == kEmptySlot ? Inventory::NO_ITEM : m_slot2 + Inventory::CHAPPAL_OF_DEATH);
        stage->setPowerUps();
        stage->startDailyPlayTime();
        removeFromParentAndCleanup(true);
    }
    engine::TextureCache::getInstance()->removeUnusedTextures();
    sam::AnimCache::getInstance()->unload(kKidsAnimation);
    // Balances the retain above and may destroy the overlay, so no member may be touched after it.
    release();
}
