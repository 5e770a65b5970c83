/*
 * Drives the buffs popup through a real hub: the fixture enters the hub, opens the popup from it
 * and waits for the opening to finish before handing over the screen inside the host. The tests
 * then tap cards, press the back key or close the popup, and read the result from the nodes and
 * from PopupContainer::isActive. Animations run on the fixture's clock, so a state is checked only
 * after enough time has been advanced for it.
 */
#include "frontend/BuffScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/frontend/FrontendTest.h"
#include "data/Inventory.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"

namespace {

class BuffScreenTest : public zozi_test::FrontendTest {
  protected:
    // The buffs popup opened from the hub, its host shown.
    BuffScreen* openBuffs() {
        hub_ = enterHub();
        hub_->buffsClicked(nullptr);
        advance(0.35f);
        PopupContainer* host = hub_->getCurrentPopup();
        // The host's first content child is the popup. The cast gives null when another kind of
        // screen was opened, which callers can test before using the result.
        return host != nullptr ? dynamic_cast<BuffScreen*>(host->content()->getChildren().at(0))
                               : nullptr;
    }
    // The button of card k (tag 10 k).
    engine::Node* buttonOf(BuffScreen* buffs, int card) {
        // The menu is looked for by type among the card's children, and the button in it by tag,
        // so card 6 has button 60.
        for (engine::Node* child : buffs->getChildByTag(card)->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                return menu->getChildByTag(10 * card);
            }
        }
        return nullptr;
    }
    HomeScreen* hub_ = nullptr;
};

TEST_F(BuffScreenTest, ACardShowsItsBuffOnceOwnedAndItsCoverOtherwise) {
    Inventory::setItemCount(Inventory::BUFF_WEAPONDMG, 3);
    BuffScreen* buffs = openBuffs();
    ASSERT_NE(buffs, nullptr);
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
    for (int i = 0; i < BuffScreen::kCardCount; ++i) {
        SCOPED_TRACE(i);
        // Index 2 is the slot of BUFF_WEAPONDMG, the one buff given, so its count reads "3" and
        // the others "0".
        bool owned = i == 2;
        EXPECT_EQ(buffs->Icon[i]->isVisible(), owned);
        EXPECT_EQ(buffs->Unknown[i]->isVisible(), !owned);
        EXPECT_EQ(buffs->count[i]->getString(), owned ? "3" : "0");
        // The label's parent is hidden with it, so the "0" of a buff not owned is set but not
        // seen.
        EXPECT_EQ(buffs->count[i]->getParent()->isVisible(), owned);
    }
    EXPECT_EQ(buffs->description[2]->getString(), "Weapon damage +5% per buff");
    EXPECT_EQ(buffs->description[0]->getString(), "Collect buffs in stages");
}

TEST_F(BuffScreenTest, ATappedCardGrowsOverADarkenedScreenAndTheBackKeyShrinksItFirst) {
    BuffScreen* buffs = openBuffs();
    engine::Node* card = buffs->getChildByTag(6);
    // The place is kept before the tap because the enlarged card moves to where card 5 stands, and
    // it has to return here.
    engine::Vec2 home = card->getPosition();
    tapNode(buttonOf(buffs, 6));
    advance(0.6f);
    EXPECT_EQ(buffs->getEnlargedCard(), card);
    EXPECT_EQ(card->getPosition(), buffs->getChildByTag(5)->getPosition());
    EXPECT_NEAR(card->getScale(), 2.0f, 0.05f);
    ASSERT_NE(buffs->getTapLabel(), nullptr);
    EXPECT_EQ(buffs->getTapLabel()->getString(), "TAP TO CONTINUE");
    EXPECT_EQ(static_cast<engine::LayerColor*>(buffs->getTapLabel()->getParent())->getOpacity(),
              220);

    pressBack();
    // If this second press reached the host, the popup would close and the next check would fail.
    pressBack();  // while it shrinks: nothing more
    EXPECT_TRUE(PopupContainer::isActive);
    advance(0.6f);
    EXPECT_EQ(buffs->getEnlargedCard(), nullptr);
    EXPECT_EQ(card->getPosition(), home);
    EXPECT_NEAR(card->getScale(), 1.0f, 0.05f);
    EXPECT_TRUE(PopupContainer::isActive);

    pressBack();  // now the popup closes
    advance(0.3f);
    EXPECT_FALSE(PopupContainer::isActive);
}

TEST_F(BuffScreenTest, AnotherCardTappedWhileOneIsEnlargedShrinksItInstead) {
    BuffScreen* buffs = openBuffs();
    buffs->elementClicked(buttonOf(buffs, 1));
    advance(0.6f);
    // This tap is used up by shrinking card 1. Card 3 stays at scale 1 and would need another tap
    // to grow.
    buffs->elementClicked(buttonOf(buffs, 3));
    advance(0.6f);
    EXPECT_EQ(buffs->getEnlargedCard(), nullptr);
    EXPECT_NEAR(buffs->getChildByTag(3)->getScale(), 1.0f, 1e-4f);

    zozi_test::LogCapture logs;
    engine::Node* stray = engine::Node::create();
    stray->setTag(80);  // names no card
    buffs->elementClicked(stray);
    EXPECT_EQ(buffs->getEnlargedCard(), nullptr);
    EXPECT_TRUE(logs.contains("no card for the button's tag 80"));
}

TEST_F(BuffScreenTest, TheCloseButtonPlaysHideThenClosesTheHost) {
    BuffScreen* buffs = openBuffs();
    buffs->closeClicked(nullptr);
    EXPECT_TRUE(PopupContainer::isActive);
    advance(0.25f);  // "hide" of the buffs, then the host's own
    advance(0.25f);
    EXPECT_FALSE(PopupContainer::isActive);
    // The hub still returns the closed host here, so the missing parent is the sign that it has
    // left the screen.
    EXPECT_EQ(hub_->getCurrentPopup()->getParent(), nullptr);
}

}  // namespace
