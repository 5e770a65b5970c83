/*
 * Tests a single area card: the creature it draws, its scaling, its progress overlay and its
 * silhouette. Each test gets its card from card(), which adds it to the field and initialises it
 * with a creature type and two section names, then reads the card's nodes directly. Time moves
 * only through advance, so a scale that is animated can be told from one that is set at once.
 */
#include "gameplay/AreaElements.h"

#include <gtest/gtest.h>

#include <string>

#include "base/NotificationCenter.h"
#include "data/GameConfig.h"
#include "engine/Application.h"
#include "engine/LabelTTF.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "sam/AnimNode.h"
#include "support/GameplayFixture.h"
#include "ui/CustomShaderHandler.h"

namespace {

class AreaElementsTest : public zozi_test::GameplayTest {
  protected:
    // A helper that returns a value cannot use ASSERT, so a failed read is recorded here and
    // returned as null for the caller to stop on. The first section name, "walk", is the one that
    // loops from the start.
    AreaElements* card(const std::string& type) {
        AreaElements* c = AreaElements::readCard();
        EXPECT_NE(c, nullptr);
        if (c != nullptr) {
            field()->addChild(c);
            c->initalizer(type, "walk", "die");
        }
        return c;
    }
    // Counts direct children only; a timer deeper in the tree would not be found.
    size_t timersIn(const engine::Node* holder) {
        size_t n = 0;
        for (engine::Node* child : holder->getChildren()) {
            n += dynamic_cast<engine::ProgressTimer*>(child) != nullptr ? 1 : 0;
        }
        return n;
    }
};

TEST_F(AreaElementsTest, TheCardDrawsTheCreatureOfItsTypeInItsHolder) {
    AreaElements* c = card("MysteryZub");
    ASSERT_NE(c, nullptr);
    sam::AnimNode* drawing = c->getAnim();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->getParent(), c->scaleNode);
    EXPECT_EQ(drawing->getAnimId(), AreaElements::kAnimationId);
    EXPECT_EQ(drawing->currentSectionName(), "walk");
    EXPECT_TRUE(drawing->isLooping());
    EXPECT_EQ(c->m_model, "Globbos/MysteryZub.sam");
    EXPECT_FLOAT_EQ(drawing->getScale(), 0.8f);  // its "scale"
    // Its "colorparts" take their "partcol".
    EXPECT_EQ(drawing->getPartSprite("body")->getColor(), engine::Color3B(255, 215, 0));

    c->handleScale();
    EXPECT_FLOAT_EQ(c->getScale(), GameConfig::ScaleFactorForUI);
    EXPECT_FLOAT_EQ(c->getInitialScale(), 1.0f);
    // Two scales change: the drawing drops to 0.25 at once, while the holder grows to 1.2 and has
    // arrived after 0.15 s.
    c->setSpriteScale(1.2f);
    EXPECT_FLOAT_EQ(drawing->getScale(), 0.25f);
    advance(0.15f);
    EXPECT_FLOAT_EQ(c->scaleNode->getScale(), 1.2f);
}

// The centred card grows its tile to 1.2 times; the tile then still stays above the caption.
TEST_F(AreaElementsTest, TheEnlargedTileLeavesTheCaptionUncovered) {
    AreaElements* c = card("Tobrel1");
    ASSERT_NE(c, nullptr);
    c->setSpriteScale(1.2f);
    advance(0.15f);
    // A bounding box is in its parent's space. Taking two corners through world space into the
    // card's makes nodes with different parents comparable, with the holder's enlargement
    // included.
    auto inCard = [c](engine::Node* node) {
        const engine::Rect box = node->boundingBox();
        const engine::Vec2 low =
            c->convertToNodeSpace(node->getParent()->convertToWorldSpace(box.origin));
        const engine::Vec2 high = c->convertToNodeSpace(
            node->getParent()->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY())));
        return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    const engine::Rect tile = inCard(c->area);
    for (engine::LabelTTF* caption : {c->AreaNumber, c->StageNumber}) {
        ASSERT_NE(caption, nullptr);
        // With y pointing up, the tile's lower edge must lie above the caption's upper edge.
        EXPECT_GT(tile.getMinY(), inCard(caption).getMaxY()) << caption->getString();
    }
}

TEST_F(AreaElementsTest, AnUnknownTypeDrawsTheFallbackCreature) {
    zozi_test::LogCapture log;
    AreaElements* c = card("Orange");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->getAnim(), nullptr);
    // The model names the file that is really drawn, not the type that was asked for.
    EXPECT_EQ(c->m_model, "Globbos/Tobrel1.sam");
    EXPECT_TRUE(log.contains("no creature Orange"));
}

TEST_F(AreaElementsTest, EachProgressCallReplacesTheOverlay) {
    AreaElements* c = card("Zub1");
    ASSERT_NE(c, nullptr);
    c->setProgressBar(30);
    c->setProgressBar(60);
    EXPECT_EQ(timersIn(c->scaleNode), 1u);
    ASSERT_NE(c->getProgressTimer(), nullptr);
    EXPECT_FLOAT_EQ(c->getProgressTimer()->getPercentage(), 60);
    EXPECT_EQ(c->getProgressTimer()->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_TRUE(c->progress->isVisible());
    // Zero removes the overlay altogether instead of leaving an empty one.
    c->setProgressBar(0);
    EXPECT_EQ(timersIn(c->scaleNode), 0u);
}

TEST_F(AreaElementsTest, TheSilhouetteIsRefreshedOncePerReturnToTheForeground) {
    CustomShaderHandler::sharedCustomShaderHandler();
    AreaElements* c = card("Zub1");
    ASSERT_NE(c, nullptr);
    // Other objects may observe the same notification, so the test compares with this count and
    // not with zero.
    const size_t before =
        engine::NotificationCenter::getInstance().observerCount(engine::APP_FOREGROUND);
    c->addSilhouette();
    c->addSilhouette();
    EXPECT_EQ(engine::NotificationCenter::getInstance().observerCount(engine::APP_FOREGROUND),
              before + 1);
    // Taking the shader away lets the notification prove that it puts one back.
    c->getAnim()->setShaderProgram(nullptr);
    engine::NotificationCenter::getInstance().postNotification(engine::APP_FOREGROUND);
    EXPECT_NE(c->getAnim()->getShaderProgram(), nullptr);
    c->removeFromParent();
    // The count is read after the pool has drained, when nothing pending still holds the removed
    // card.
    drainPool();
    EXPECT_EQ(engine::NotificationCenter::getInstance().observerCount(engine::APP_FOREGROUND),
              before);
    CustomShaderHandler::purgeCustomShaderHandler();
}

}  // namespace
