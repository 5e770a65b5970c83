/*
 * Builds small scenes that each put one area of the engine on screen, from sprites, labels and
 * clipping to shaders, off-screen drawing and transitions. The pictures are computed pixel by
 * pixel in memory, so the colours to expect can be read from the code; only the labels name fonts.
 * A scene is composed and returned for the caller to run, except that the fade first runs its
 * outgoing scene through the Director. Fixed positions suit a 320 x 480 window, while the sheet
 * scene scales to the window it finds.
 */
#include "pictures/EngineScenes.h"

#include <cmath>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/DrawPrimitives.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TransitionFade.h"
#include "ui/AnimTransition.h"
#include "ui/CustomShaderHandler.h"
#include "ui/ShadowLabel.h"
#include "ui/UiUtils.h"

namespace pictures {
namespace {

using engine::Color4B;
using engine::Vec2;

// A texture of w x h pixels whose colour is pixel(x, y), y from the top.
template <class Pixel>
engine::Texture2D* texture(int w, int h, Pixel pixel) {
    // Four bytes per pixel, with the product taken in size_t: 32 x 16 pixels need 2048 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = pixel(x, y);
            // Rows follow each other without padding, the top one first: in a texture 32 wide,
            // pixel (3, 2) starts at byte (2 * 32 + 3) * 4 = 268.
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4u];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    engine::Image* image = engine::Image::create();
    // The buffer is moved into the image, so rgba must not be read after this call.
    image->initWithRawData(std::move(rgba), w, h);
    return engine::Texture2D::createWithImage(image);
}

engine::Texture2D* solid(int w, int h, Color4B colour) {
    return texture(w, h, [colour](int, int) { return colour; });
}

// Makes a new texture on every call. The side is cut to whole pixels, so a size of 30.9 would give
// 30 x 30.
engine::Sprite* square(Color4B colour, float size, Vec2 at) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(
        solid(static_cast<int>(size), static_cast<int>(size), colour));
    sprite->setPosition(at);
    return sprite;
}

engine::Scene* withBackground() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(
        Color4B(palette::kBackground[0], palette::kBackground[1], palette::kBackground[2], 255)));
    return scene;
}

// A custom node that issues draw primitives from its draw().
class PrimitivesNode : public engine::Node {
  public:
    // After autorelease the pool holds the node's reference, so a caller has to add it to a parent
    // before the pool is next cleared.
    static PrimitivesNode* create() {
        auto* node = new PrimitivesNode();
        node->init();
        node->autorelease();
        return node;
    }
    void draw() override {
        using engine::DrawPrimitives;
        // Colour and width are state that stays set until changed, so the order of these calls
        // matters: the rectangle sets only its colour and is drawn with the circle's width of 2.
        DrawPrimitives::setDrawColor4B(255, 220, 0, 255);
        DrawPrimitives::setLineWidth(4);
        DrawPrimitives::drawLine(Vec2(40, 400), Vec2(280, 400));
        DrawPrimitives::setDrawColor4B(0, 255, 255, 255);
        DrawPrimitives::setLineWidth(2);
        DrawPrimitives::drawCircle(Vec2(160, 260), 60, 0, 48, false);
        DrawPrimitives::setDrawColor4B(255, 0, 255, 255);
        DrawPrimitives::drawRect(Vec2(60, 100), Vec2(260, 160));
        DrawPrimitives::setDrawColor4B(255, 255, 255, 255);
        DrawPrimitives::setLineWidth(6);
        for (int i = 0; i < 5; ++i) {
            DrawPrimitives::drawPoint(Vec2(80.0f + 40.0f * i, 330));
        }
        // Puts the width back to 1 so that the 6 of the points does not carry over to whatever
        // draws next.
        DrawPrimitives::setLineWidth(1);
    }
};

}  // namespace

engine::Scene* spritesScene() {
    engine::Scene* scene = withBackground();
    scene->addChild(square(Color4B(255, 0, 0, 255), 40, Vec2(60, 420)));
    engine::Sprite* half = square(Color4B(255, 255, 255, 255), 40, Vec2(140, 420));
    half->setOpacity(128);
    scene->addChild(half);
    // Added before the yellow square but with the higher z order, so green has to cover yellow
    // where they overlap. The centres are 15 apart both ways and the sides are 40, which leaves a
    // shared area of 25 x 25.
    scene->addChild(square(Color4B(0, 255, 0, 255), 40, Vec2(220, 420)), 1);
    scene->addChild(square(Color4B(255, 255, 0, 255), 40, Vec2(235, 435)), 0);

    // The sheet: a 16 x 32 upright picture (top red, bottom blue) stored turned 90 degrees
    // clockwise in a 32 x 16 texture, so its blue bottom is the stored left half.
    engine::Texture2D* sheet = texture(32, 16, [](int x, int) {
        return x < 16 ? Color4B(0, 0, 255, 255) : Color4B(255, 0, 0, 255);
    });
    // The rectangle keeps the upright size, 16 x 32, though the stored pixels take 32 x 16; the
    // true flag marks the turn. The last two arguments, no offset and the same size, say that
    // nothing was trimmed.
    engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(
        sheet, engine::Rect(0, 0, 16, 32), true, Vec2(), engine::Size(16, 32));
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
        sprite->setScale(2);
        sprite->setPosition(Vec2(60.0f + 80.0f * i, 330));
        // The first sprite shows red on top; the second is flipped along the upright picture's
        // height, not the stored one's, so blue comes on top.
        sprite->setFlipY(i == 1);
        scene->addChild(sprite);
    }
    engine::Texture2D* upright = texture(16, 32, [](int, int y) {
        return y < 16 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
    });
    // The counterpart of the sheet's frame: stored upright and turned by the node. Doubled to 32 x
    // 64 and rotated by 90 degrees, it covers 64 x 32.
    engine::Sprite* turned = engine::Sprite::createWithTexture(upright);
    turned->setScale(2);
    turned->setRotation(90);
    turned->setPosition(Vec2(220, 330));
    scene->addChild(turned);

    engine::Node* parent = engine::Node::create();
    // The parent draws nothing itself; its colour reaches the child only through the cascade.
    // White times (255, 0, 255) gives a magenta square, which would stay white with the flag off.
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    parent->setColor(engine::Color3B(255, 0, 255));
    parent->addChild(square(Color4B(255, 255, 255, 255), 30, Vec2(290, 330)));
    scene->addChild(parent);
    return scene;
}

engine::Scene* labelsScene() {
    engine::Scene* scene = withBackground();
    struct Line {
        const char* text;
        const char* font;
        float size;
        float y;
    };
    // Two fonts are given as .ttf paths and one by bare name, so both ways of naming a font are
    // used.
    const Line lines[] = {
        {"Not enough coins", "MapScreen/CarterOne.ttf", 30, 430},
        {"TAP TO CONTINUE", "OtherAssets/GROBOLD.ttf", 30, 380},
        {"Thonburi status", "Thonburi", 26, 330},
    };
    for (const Line& line : lines) {
        engine::LabelTTF* label = engine::LabelTTF::create(line.text, line.font, line.size);
        label->setPosition(Vec2(160, line.y));
        label->setColor(engine::Color3B(255, 255, 0));
        scene->addChild(label);
    }
    ShadowLabel* shadow = ShadowLabel::create();
    shadow->setFontName("OtherAssets/GROBOLD.ttf");
    shadow->setFontSize(40);
    shadow->setString("Wave 3");
    shadow->setShadowOffset(Vec2(2, 3));
    shadow->setColorForShadowLabel(engine::Color3B(40, 20, 0));
    shadow->setPosition(Vec2(160, 270));
    scene->addChild(shadow);

    // A faint backing, alpha 40 of 255, over the same 280 x 150 area as the wrapped label, so that
    // its right and bottom alignment can be judged against visible edges.
    engine::LayerColor* box = engine::LayerColor::create(Color4B(255, 255, 255, 40), 280, 150);
    box->setPosition(Vec2(20, 40));
    scene->addChild(box);
    engine::LabelTTF* wrapped = engine::LabelTTF::create(
        "Free the children from their cages to earn extra coins!", "MapScreen/CarterOne.ttf", 22,
        engine::Size(280, 150), engine::TextHAlignment::RIGHT, engine::TextVAlignment::BOTTOM);
    // With the anchor at the lower left corner the label's box starts at (20, 40) like the
    // backing; a centred anchor would shift it by 140 and 75.
    wrapped->setAnchorPoint(Vec2());
    wrapped->setPosition(Vec2(20, 40));
    scene->addChild(wrapped);
    return scene;
}

engine::Scene* scrollViewScene() {
    engine::Scene* scene = withBackground();
    // The strip lies beyond the content's left edge, from x = -60 to 0 and y = 0 to 100. The view
    // shows x from 0 to 200 and y from 150 to 250 of the content, so blue on screen would mean
    // that clipping failed.
    engine::LayerColor* strip = engine::LayerColor::create(Color4B(0, 0, 255, 255), 60, 100);
    strip->setPosition(Vec2(-60, 0));
    engine::LayerColor* content = engine::LayerColor::create(Color4B(255, 0, 0, 255), 400, 400);
    content->addChild(strip);
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(200, 100), content);
    view->setPosition(Vec2(60, 200));
    // Halfway through the vertical range, which runs from 0 to 100 - 400 = -300, so red content
    // fills the view's whole height.
    view->setContentOffset(Vec2(0, -150));
    scene->addChild(view);
    return scene;
}

engine::Scene* progressScene() {
    engine::Scene* scene = withBackground();
    // The three timers share this texture but wrap a sprite each, so the tint of the last one
    // leaves the others white.
    engine::Texture2D* white = solid(80, 80, Color4B(255, 255, 255, 255));
    engine::ProgressTimer* bar =
        engine::ProgressTimer::create(engine::Sprite::createWithTexture(white));
    bar->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint holds the left edge and the change rate lets only the width vary: at 50
    // percent, the left 40 of 80 pixels are shown.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setPosition(Vec2(90, 300));
    scene->addChild(bar);
    // No type is set on this timer or the next, so both rely on the default type.
    engine::ProgressTimer* radial =
        engine::ProgressTimer::create(engine::Sprite::createWithTexture(white));
    radial->setPercentage(25);
    radial->setPosition(Vec2(230, 300));
    scene->addChild(radial);
    engine::ProgressTimer* reversed =
        engine::ProgressTimer::create(engine::Sprite::createWithTexture(white));
    reversed->setColor(engine::Color3B(0, 200, 255));
    reversed->setReverseDirection(true);
    reversed->setPercentage(75);
    reversed->setPosition(Vec2(160, 150));
    scene->addChild(reversed);
    return scene;
}

engine::Scene* particlesScene() {
    engine::Scene* scene = engine::Scene::create();
    // Black instead of the shared background, because the particles are blended additively and
    // would otherwise take on its colour.
    scene->addChild(engine::LayerColor::create(Color4B(0, 0, 0, 255)));
    engine::ParticleSystem* fountain = engine::ParticleSystem::createWithTotalParticles(300);
    // A round spot that fades outwards. Pixel indices run from 0 to 15, so the centre is 7.5.
    // Pixel (7, 7) has d of about 0.088 and alpha 232; the corner (0, 0) has d of about 1.33 and
    // gets 0. The test for d >= 1 is needed because converting a negative float to uint8_t is
    // undefined.
    fountain->setTexture(texture(16, 16, [](int x, int y) {
        float dx = static_cast<float>(x) - 7.5f;
        float dy = static_cast<float>(y) - 7.5f;
        float d = std::sqrt(dx * dx + dy * dy) / 8.0f;
        return Color4B(255, 255, 255, static_cast<uint8_t>(d >= 1 ? 0 : (1 - d) * 255));
    }));
    fountain->setBlendAdditive(true);
    // At 150 a second and a life of at most 1.5 + 0.3 seconds, about 270 particles are alive at
    // once, below the 300 allowed, so the stream does not stall at the limit.
    fountain->setEmissionRate(150);
    fountain->setLife(1.5f);
    fountain->setLifeVar(0.3f);
    fountain->setAngle(90);
    fountain->setAngleVar(20);
    fountain->setSpeed(180);
    fountain->setSpeedVar(40);
    // Works against the upward speed: at 180, a particle stops rising after 180 / 150 = 1.2
    // seconds, about 108 above the emitter, and falls for the rest of its life.
    fountain->setGravity(Vec2(0, -150));
    fountain->setStartSize(18);
    fountain->setEndSize(6);
    fountain->setStartColor(engine::Color4F(1, 0.6f, 0.1f, 1));
    fountain->setEndColor(engine::Color4F(1, 0.1f, 0.4f, 0));
    fountain->setPosition(Vec2(160, 200));
    scene->addChild(fountain);
    return scene;
}

engine::Scene* primitivesScene() {
    engine::Scene* scene = withBackground();
    scene->addChild(PrimitivesNode::create());
    return scene;
}

engine::Scene* silhouetteScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(Color4B(128, 128, 128, 255)));
    // Called for its effect alone, the creation of the shared handler, before the sprites below
    // are made silhouettes.
    CustomShaderHandler::sharedCustomShaderHandler();
    // Transparent beyond 28 pixels from (30, 30), so a silhouette should come out as a disc and
    // not as a 60 x 60 square. The colour varies across the disc to make any that survives the
    // silhouette visible; the largest value, 59 * 4 = 236, still fits a byte.
    engine::Texture2D* colourful = texture(60, 60, [](int x, int y) {
        if ((x - 30) * (x - 30) + (y - 30) * (y - 30) > 28 * 28) {
            return Color4B(0, 0, 0, 0);
        }
        return Color4B(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 200, 255);
    });
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(colourful);
        sprite->setPosition(Vec2(100.0f + 120.0f * i, 240));
        UiUtils::makeAsSilhoutte(
            sprite, i == 0 ? engine::Color3B(255, 255, 255) : engine::Color3B(0, 0, 0));
        scene->addChild(sprite);
    }
    // Uses the same texture after the silhouettes, and should keep its colours: the effect belongs
    // to a sprite, not to the texture or to what is drawn later.
    engine::Sprite* plain = engine::Sprite::createWithTexture(colourful);
    plain->setPosition(Vec2(160, 120));
    scene->addChild(plain);
    return scene;
}

engine::Scene* menuScene() {
    engine::Scene* scene = withBackground();
    const Color4B colours[3] = {Color4B(0, 80, 255, 255), Color4B(0, 200, 60, 255),
                                Color4B(120, 120, 120, 255)};
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < 3; ++i) {
        // Makes a new sprite on each call, since a node can have only one parent and each item
        // needs its own three: blue for normal, green for selected, grey for disabled.
        auto image = [&](int k) {
            return engine::Sprite::createWithTexture(solid(60, 40, colours[k]));
        };
        engine::MenuItemSprite* item = engine::MenuItemSprite::create(image(0), image(1), image(2));
        item->setPosition(Vec2(-100.0f + 100.0f * i, 0));
        items.push_back(item);
    }
    // Sets the states directly, without touches, so one frame shows all three: normal, selected
    // and disabled from left to right. Item positions are relative to the menu, which puts them at
    // x = 60, 160 and 260.
    items[1]->selected();
    items[2]->setEnabled(false);
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(Vec2(160, 240));
    scene->addChild(menu);
    return scene;
}

engine::Scene* renderTextureScene() {
    engine::Scene* scene = withBackground();
    engine::RenderTexture* target = engine::RenderTexture::create(100, 60);
    engine::Node* drawing = engine::Node::create();
    drawing->addChild(square(Color4B(255, 0, 0, 255), 40, Vec2(25, 30)));
    // The drawing is in no scene and reaches the screen only through the texture, so it has to be
    // drawn between begin and end. Its square covers x from 5 to 45 of 100, off centre, which
    // makes a sideways mirrored result visible.
    target->beginWithClear(1, 1, 1, 1);
    target->drawTree(drawing);
    target->end();
    target->setPosition(Vec2(110, 210));
    scene->addChild(target);
    return scene;
}

engine::Scene* fadeScene() {
    engine::Scene* red = engine::Scene::create();
    red->addChild(engine::LayerColor::create(Color4B(255, 0, 0, 255)));
    red->addChild(square(Color4B(255, 255, 255, 255), 60, Vec2(70, 410)));
    // A fade needs a scene to leave, so red is run and given one frame, with no time passing,
    // before the transition is created. This replaces whatever the Director was running. The
    // squares sit in opposite corners to tell the two scenes apart.
    engine::Director::getInstance()->runWithScene(red);
    engine::Director::getInstance()->mainLoop(0);
    engine::Scene* blue = engine::Scene::create();
    blue->addChild(engine::LayerColor::create(Color4B(0, 0, 255, 255)));
    blue->addChild(square(Color4B(255, 255, 0, 255), 60, Vec2(250, 70)));
    return engine::TransitionFade::create(1.0f, blue);
}

// Supplies only the incoming scene; unlike the fade, it leaves the Director's running scene as it
// is.
engine::Scene* animTransitionScene() {
    engine::Scene* green = engine::Scene::create();
    green->addChild(engine::LayerColor::create(Color4B(0, 160, 60, 255)));
    return AnimTransition::createWithHint(green);
}

engine::Scene* sheetSpritesScene(int count) {
    engine::Scene* scene = engine::Scene::create();
    // Spread over the whole window, whatever its size.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // One 128 x 128 sheet of sixteen 32 x 32 frames in different colours.
    engine::Texture2D* sheet = texture(128, 128, [](int x, int y) {
        // Numbers the frames row by row: pixel (70, 40) is in row 1, column 2, so cell 6, coloured
        // (132, 195, 96). Cell 15 gives (240, 105, 240), so no channel leaves the byte range.
        int cell = (y / 32) * 4 + x / 32;
        return Color4B(static_cast<uint8_t>(60 + cell * 12), static_cast<uint8_t>(255 - cell * 10),
                       static_cast<uint8_t>(cell * 16), 255);
    });
    for (int i = 0; i < count; ++i) {
        // Goes round the sixteen frames of the one shared texture: sprite 22 takes cell 6, whose
        // rectangle starts at (64, 32). A count of zero or less leaves the scene empty.
        int cell = i % 16;
        engine::Sprite* sprite = engine::Sprite::createWithTexture(
            sheet, engine::Rect(static_cast<float>(cell % 4) * 32,
                                static_cast<float>(cell / 4) * 32, 32, 32));
        // The steps 37 and 53 share no factor with 320 and 480, so positions spread without
        // clumping and a pair repeats only after 960 sprites. Sprite 10 lands on (50, 50) of the
        // 320 x 480 grid, which is x = 100 in a window 640 wide.
        sprite->setPosition(Vec2(static_cast<float>((i * 37) % 320) * win.width / 320.0f,
                                 static_cast<float>((i * 53) % 480) * win.height / 480.0f));
        sprite->setRotation(static_cast<float>(i % 360));
        scene->addChild(sprite);
    }
    return scene;
}

}  // namespace pictures
