#pragma once
// One row of the friend picker: two friend slots side by side, each a tinted background, the
// friend's picture in a frame, the name and a tick mark that shows whether the friend is chosen.
//
// The row is read from "DialogBoxes/InviteNode.ccbi" (custom class "FriendElements"). Slots are
// numbered 0 (left) and 1 (right); the scene file's members end in 1 and 2 ("pic1" is slot 0's
// picture). The row holds no friend data: the picker knows that slot s of the row at rowIndex
// shows friend 2 * rowIndex + s. Its two tap items (tags 0 and 1, selector "tickmarkClicked")
// toggle the slots.
//
// A slot is filled (marked or not) or emptied by setCellInvisible; "marked" means its tick mark
// is visible. A member the scene file lacks stays null and every operation skips it.

#include <string>

#include "ccb/ControlSelectorResolver.h"
#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "ccb/NodeLoader.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {
class LabelTTF;
class Menu;
class Sprite;
class Texture2D;
}  // namespace engine

class FriendElements : public engine::Node,
                       public engine::ccb::MemberBinding,
                       public engine::ccb::MenuSelectorResolver,
                       public engine::ccb::ControlSelectorResolver {
  public:
    static constexpr int kSlots = 2;
    // The name shows at most this many bytes of its UTF-8 text, never a split character.
    static constexpr size_t kNameBytes = 5;
    // The source the "Assert error" box names for this row's members.
    static constexpr const char* kAssertBoxFile = "Classes/FriendElements.cpp";

    // A new row (autoreleased) with rowIndex 0, both marks set and no member bound.
    static FriendElements* create();
    ~FriendElements() override;

    // Clears the members and sets both marks; touches nothing on screen. Always true.
    bool init() override;

    // Binds the twelve members of the scene file by name and kind; a missing or mistyped one
    // stays null and shows the "Assert error" box.
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    // "tickmarkClicked" resolves to tickMarkedClicked, for this row only.
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;
    // Always none.
    engine::ccb::SEL_ControlHandler onResolveControlSelector(engine::Ref* target,
                                                             const std::string& name) override;

    // Tints the slot's background with the colour and shows the first kNameBytes bytes of the
    // name (a character that would be cut is left out). Changes no visibility and no mark.
    void setCellInfo(int slot, const engine::Color3B& colour, const std::string& name);
    // Empties the slot: hides its background, picture, frame, name, tick mark and tap item and
    // clears its mark.
    void setCellInvisible(int slot);
    // Toggles the slot's mark and its tick mark.
    void markIndex(int slot);
    // The tap items' handler: the sender's tag names the slot; other tags do nothing.
    void tickMarkedClicked(engine::Ref* sender);
    // Sets every slot whose picture is visible to marked (tick shown) or not.
    void unmarkAll(bool marked);
    // Replaces the slot's picture with one of the texture, stretched to the box the current
    // picture covers in its parent, at its position and anchor. A null or empty texture (a
    // picture that did not decode) changes nothing: the current picture stays.
    void setImageTexture(int slot, engine::Texture2D* texture);
    // Whether the slot's tick mark is visible; false for a slot outside 0 and 1.
    bool isMarked(int slot) const;

    // The row's position in the picker's list; the picker writes it, the row never reads it.
    int rowIndex = 0;

    // The bound members (null when the scene file lacks them).
    engine::Node* getScaleNode() const { return scalenode; }
    engine::Sprite* getBackground(int slot) const;
    engine::Sprite* getPicture(int slot) const;
    engine::LabelTTF* getName(int slot) const;
    engine::Sprite* getTickMark(int slot) const;
    engine::Sprite* getPictureFrame(int slot) const;
    engine::Menu* getMenu() const { return menu; }

  private:
    FriendElements() = default;
    // False (logged with the operation's name) for a slot outside 0 and 1.
    static bool validSlot(int slot, const char* operation);

    engine::Node* scalenode = nullptr;
    engine::Sprite* background[kSlots] = {nullptr, nullptr};
    engine::Sprite* pic[kSlots] = {nullptr, nullptr};
    engine::LabelTTF* name[kSlots] = {nullptr, nullptr};
    bool marks[kSlots] = {true, true};
    engine::Sprite* tickmark[kSlots] = {nullptr, nullptr};
    engine::Sprite* picBg[kSlots] = {nullptr, nullptr};
    engine::Menu* menu = nullptr;
};

// The row's scene-file loader: a plain-node loader whose nodes are new rows.
class FriendElementsLoader : public engine::ccb::NodeLoader {
  public:
    static FriendElementsLoader* loader();
    engine::Node* createNode(engine::Node* parent, engine::ccb::SceneReader* reader) override;

  protected:
    FriendElementsLoader() = default;
};
