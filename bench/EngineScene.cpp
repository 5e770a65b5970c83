/*
 * Puts one layer in the scene and fills it in three bands of z order: plain nodes at 0 to 4,
 * moving sprites at 10 and labels at 20. Places, durations and orders come from the loop index,
 * without random numbers, so equal label counts give equal scenes. The sprites share one texture.
 */
#include "EngineScene.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace bench {
namespace {

using engine::Vec2;

// A 32 x 32 picture made in memory, as a creature's frame would be.
engine::Texture2D* moverTexture() {
    engine::Image* image = engine::Image::create();
    image->initWithRawData(std::vector<uint8_t>(32 * 32 * 4, 200), 32, 32);
    return engine::Texture2D::createWithImage(image);
}

}  // namespace

void buildEngineScene(engine::Scene* scene, int labels) {
    engine::Texture2D* texture = moverTexture();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < kActionNodes; ++i) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size(16, 16));
        node->setPosition(Vec2(static_cast<float>(i % 32) * 10, static_cast<float>(i / 32) * 15));
        layer->addChild(node, i % 5);
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateBy::create(0.5f + static_cast<float>(i % 7) * 0.1f, 60),
            engine::FadeTo::create(0.3f, 120), engine::FadeTo::create(0.3f, 255))));
    }
    for (int i = 0; i < kMovers; ++i) {
        engine::Sprite* mover = engine::Sprite::createWithTexture(texture);
        mover->setPosition(Vec2(static_cast<float>(i % 20) * 16, 480));
        layer->addChild(mover, 10);
        // Ten sprites share each column of x; as 20 and 11 have no common factor, their durations,
        // within 2.0 to 5.0 s, all differ.
        float duration = 2.0f + static_cast<float>(i % 11) * 0.3f;
        // The move is relative, so Place has to put the sprite back at the top, or each round
        // would start 480 points lower.
        mover->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseOut::create(engine::MoveBy::create(duration, Vec2(0, -480)), 2),
            engine::Place::create(Vec2(static_cast<float>(i % 20) * 16, 480)))));
    }
    for (int i = 0; i < labels; ++i) {
        char text[32];
        std::snprintf(text, sizeof(text), "Score %d", i * 1250);
        engine::LabelTTF* label = engine::LabelTTF::create(text, "MapScreen/CarterOne.ttf", 20);
        // Ten labels reach y = 408; a twelfth, at 492, would lie above the 480-point window.
        label->setPosition(Vec2(160, 30.0f + 42.0f * static_cast<float>(i)));
        layer->addChild(label, 20);
    }
}

}  // namespace bench
