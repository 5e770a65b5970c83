/*
 * A row of a friend list with two slots side by side in the arrays, each with a background,
 * picture, frame, name and tick mark. The scene reader creates the row through
 * FriendElementsLoader and binds the nodes; the list then fills each slot with setCellInfo and
 * setImageTexture or blanks it with setCellInvisible. Ticks change by a tap or through unmarkAll,
 * which set the flag in marks and the visibility of the tick sprite together, and isMarked reads
 * the sprite. A node the scene file lacks stays null and is skipped.
 */
#include "social/FriendElements.h"

#include "base/Log.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "ui/SceneBinding.h"

namespace {

// The first `limit` bytes of a UTF-8 text, backed off to the start of a character that would be
// cut.
std::string utf8Prefix(const std::string& text, size_t limit) {
    // When the text is longer than the limit, the byte at the cut exists and can be examined
    // below.
    if (text.size() <= limit) {
        return text;
    }
    size_t cut = limit;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to its first byte.
    // With a limit of 4, a text of three ASCII letters and one 2-byte character has such a byte at
    // index 4; the cut becomes 3 and the letters alone remain.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut);
}

// Lets callers pass nodes that may be missing without a check of their own.
template <class T>
void show(T* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

}  // namespace

FriendElements* FriendElements::create() {
    FriendElements* row = new FriendElements();
    if (!row->init()) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

// Binding and setImageTexture retain what they store, so each member is released here once.
FriendElements::~FriendElements() {
    SceneBinding::releaseMember(scalenode);
    for (int s = 0; s < kSlots; ++s) {
        SceneBinding::releaseMember(background[s]);
        SceneBinding::releaseMember(pic[s]);
        SceneBinding::releaseMember(name[s]);
        SceneBinding::releaseMember(tickmark[s]);
        SceneBinding::releaseMember(picBg[s]);
    }
    SceneBinding::releaseMember(menu);
}

bool FriendElements::init() {
    if (!Node::init()) {
        return false;
    }
    // The members are bound by the scene reader after this; until then they are null.
    for (bool& mark : marks) {
        // Set without looking at the tick sprites, so the flag agrees with the screen only where
        // the file shows the tick at first.
        mark = true;
    }
    return true;
}

// The file numbers its members from 1 and the arrays count from 0, so "pic2" is slot 1.
bool FriendElements::onAssignMember(engine::Ref* target, const std::string& memberName,
                                    engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("scalenode", scalenode);
    ZOZI_BIND_MEMBER("background1", background[0]);
    ZOZI_BIND_MEMBER("background2", background[1]);
    ZOZI_BIND_MEMBER("pic1", pic[0]);
    ZOZI_BIND_MEMBER("pic2", pic[1]);
    ZOZI_BIND_MEMBER("name1", name[0]);
    ZOZI_BIND_MEMBER("name2", name[1]);
    ZOZI_BIND_MEMBER("tickmark1", tickmark[0]);
    ZOZI_BIND_MEMBER("tickmark2", tickmark[1]);
    ZOZI_BIND_MEMBER("picBg1", picBg[0]);
    ZOZI_BIND_MEMBER("picBg2", picBg[1]);
    ZOZI_BIND_MEMBER("menu", menu);
    return false;
}

engine::SEL_MenuHandler FriendElements::onResolveMenuSelector(engine::Ref* target,
                                                              const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    // The file's selector is spelled differently from the method; the string has to match the
    // file.
    ZOZI_BIND_SELECTOR("tickmarkClicked", FriendElements::tickMarkedClicked);
    return nullptr;
}

engine::ccb::SEL_ControlHandler FriendElements::onResolveControlSelector(engine::Ref* target,
                                                                         const std::string& name) {
    (void)target;
    (void)name;
    return nullptr;
}

// Guards the array accesses of the methods that act on a slot; the operation is only the name put
// in the log.
bool FriendElements::validSlot(int slot, const char* operation) {
    if (slot < 0 || slot >= kSlots) {
        engine::log("FriendElements::%s: no slot %d", operation, slot);
        return false;
    }
    return true;
}

void FriendElements::setCellInfo(int slot, const engine::Color3B& colour,
                                 const std::string& friendName) {
    if (!validSlot(slot, "setCellInfo")) {
        return;
    }
    if (background[slot] != nullptr) {
        background[slot]->setColor(colour);
    }
    if (name[slot] != nullptr) {
        // The limit counts bytes, not characters, so names in scripts with multi-byte characters
        // are cut after fewer letters.
        name[slot]->setString(utf8Prefix(friendName, kNameBytes));
    }
}

void FriendElements::setCellInvisible(int slot) {
    if (!validSlot(slot, "setCellInvisible")) {
        return;
    }
    show(background[slot], false);
    show(pic[slot], false);
    show(picBg[slot], false);
    show(name[slot], false);
    show(tickmark[slot], false);
    // Cleared along with the sprite, so the flag and the visible tick stay in step.
    marks[slot] = false;
    if (menu != nullptr) {
        // The menu's items carry their slot number as tag. Hiding the item as well keeps an empty
        // slot from being ticked by a tap.
        show(menu->getChildByTag(slot), false);
    }
}

// Flips the flag and makes the sprite follow it, so a sprite that disagreed with its flag is
// brought back in line here.
void FriendElements::markIndex(int slot) {
    if (!validSlot(slot, "markIndex")) {
        return;
    }
    marks[slot] = !marks[slot];
    show(tickmark[slot], marks[slot]);
}

void FriendElements::tickMarkedClicked(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (item == nullptr) {
        engine::log("FriendElements::tickMarkedClicked: no sender");
        return;
    }
    // The tag is the slot itself; other tags are dropped here without the message validSlot would
    // log.
    int tag = item->getTag();
    if (tag == 0 || tag == 1) {
        markIndex(tag);
    }
}

// Despite its name it sets every used slot to the given state, so true ticks them all.
void FriendElements::unmarkAll(bool marked) {
    for (int s = 0; s < kSlots; ++s) {
        // A hidden picture means the slot was blanked by setCellInvisible; skipping it keeps a
        // tick from appearing in an empty place.
        if (pic[s] == nullptr || !pic[s]->isVisible()) {
            continue;
        }
        show(tickmark[s], marked);
        marks[s] = marked;
    }
}

// Replaces the slot's picture with a new sprite that covers the same box. All checks come before
// the first change, so a refused call leaves the old picture showing.
void FriendElements::setImageTexture(int slot, engine::Texture2D* texture) {
    if (!validSlot(slot, "setImageTexture")) {
        return;
    }
    // A picture that did not decode has no size to scale by; the slot keeps what it shows.
    if (texture == nullptr || texture->isEmpty()) {
        engine::log("FriendElements::setImageTexture: no picture for slot %d", slot);
        return;
    }
    engine::Sprite* current = pic[slot];
    if (current == nullptr || current->getParent() == nullptr) {
        engine::log("FriendElements::setImageTexture: slot %d has no picture in place", slot);
        return;
    }
    engine::Sprite* picture = engine::Sprite::createWithTexture(texture);
    if (picture == nullptr) {
        engine::log("FriendElements::setImageTexture: no sprite for slot %d", slot);
        return;
    }
    current->setVisible(false);
    // The box is measured in the parent's coordinates and includes the old sprite's scale, so
    // replacing a picture repeatedly keeps the same size on screen.
    engine::Rect box = current->boundingBox();
    engine::Size own = picture->getContentSize();
    // Each axis is scaled separately, so the picture fills the box even if its proportions differ:
    // a 100 x 50 texture in a 60 x 60 box gets 0.6 and 1.2.
    picture->setScaleX(box.size.width / own.width);
    picture->setScaleY(box.size.height / own.height);
    picture->setPosition(current->getPosition());
    picture->setAnchorPoint(current->getAnchorPoint());
    // Has to happen before the removal, after which the old sprite no longer has a parent to ask.
    current->getParent()->addChild(picture, 0);
    current->removeFromParentAndCleanup(true);
    // Done last: the slot's own reference keeps the old sprite alive through the removal, and is
    // now passed to the new one.
    engine::assignRetained(pic[slot], picture);
}

// Answers from the sprite rather than from marks, so a slot without a tick sprite counts as
// unmarked whatever its flag says.
bool FriendElements::isMarked(int slot) const {
    if (!validSlot(slot, "isMarked")) {
        return false;
    }
    return tickmark[slot] != nullptr && tickmark[slot]->isVisible();
}

// This getter and the ones below return null for a bad slot without logging, and also for a node
// the file did not supply.
engine::Sprite* FriendElements::getBackground(int slot) const {
    return slot >= 0 && slot < kSlots ? background[slot] : nullptr;
}

engine::Sprite* FriendElements::getPicture(int slot) const {
    return slot >= 0 && slot < kSlots ? pic[slot] : nullptr;
}

engine::LabelTTF* FriendElements::getName(int slot) const {
    return slot >= 0 && slot < kSlots ? name[slot] : nullptr;
}

engine::Sprite* FriendElements::getTickMark(int slot) const {
    return slot >= 0 && slot < kSlots ? tickmark[slot] : nullptr;
}

engine::Sprite* FriendElements::getPictureFrame(int slot) const {
    return slot >= 0 && slot < kSlots ? picBg[slot] : nullptr;
}

FriendElementsLoader* FriendElementsLoader::loader() {
    FriendElementsLoader* loader = new FriendElementsLoader();
    loader->autorelease();
    return loader;
}

// Hands the reader an autoreleased row, or null when its init fails; its members are still unbound
// at this point.
engine::Node* FriendElementsLoader::createNode(engine::Node* parent,
                                               engine::ccb::SceneReader* reader) {
    (void)parent;
    (void)reader;
    return FriendElements::create();
}
