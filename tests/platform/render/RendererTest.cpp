// The renderer through a real headless GL context: context loss and rebuild, and the bad input
// that must draw nothing or the default and be logged once.
#include "render/Renderer.h"

#include <algorithm>
#include <vector>

#include "base/NotificationCenter.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/GLProgram.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/ShaderCache.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "pictures/EngineScenes.h"
#include "pictures/PictureFixture.h"
#include "render/GL.h"
#include "render/HeadlessContext.h"
#include "support/FixtureFiles.h"

namespace zozi_test {
namespace {

using engine::Vec2;

class RendererTest : public PictureTest {
  protected:
    // Runs the scene on a 320 x 480 window through the shared renderer, without a reset
    // between frames (unlike a capture), so the same nodes live across a context loss.
    // The scene is made once the window is set, as the game makes its scenes.
    void start(const pictures::SceneFactory& make) {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize(engine::Size(320, 480));
        director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
        pictures::PictureRunner::shared().context()->resize(320, 480);
        pictures::PictureRunner::shared().installRenderer();
        director->runWithScene(make());
        director->mainLoop(0);
    }
    // The frame's picture, valid until the next frame drains the pool.
    engine::Image* frame() {
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(
            pictures::PictureRunner::shared().renderer()->readFramebuffer(320, 480, &pixels));
        engine::Image* image = engine::Image::create();
        image->initWithRawData(std::move(pixels), 320, 480);
        return image;
    }
    // A sprite of a solid picture of the size, at the point.
    static engine::Sprite* solid(int w, int h, Vec2 at) {
        engine::Image* image = engine::Image::create();
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 200);
        for (size_t i = 3; i < rgba.size(); i += 4) {
            rgba[i] = 255;
        }
        image->initWithRawData(std::move(rgba), w, h);
        engine::Sprite* sprite =
            engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(image));
        sprite->setPosition(at);
        return sprite;
    }
};

// A phone's GL view loses its context in the background: after a new context the textures come
// back from the kept pixels, the engine's programs are linked again, and the toolkit's
// silhouette programs are rebuilt on APP_FOREGROUND with their colours applied again.
TEST_F(RendererTest, EverythingIsDrawnAgainAfterTheContextIsMadeAnew) {
    start(pictures::silhouetteScene);
    engine::Image* before = frame();
    EXPECT_TRUE(near(at(before, 100, 240), 255, 255, 255));
    EXPECT_TRUE(near(at(before, 220, 240), 0, 0, 0));
    const Rgb plain = at(before, 160, 120);

    ASSERT_TRUE(pictures::PictureRunner::shared().context()->recreate());
    ASSERT_TRUE(pictures::PictureRunner::shared().renderer()->contextRecreated());
    engine::ShaderCache::getInstance()->contextLost();
    engine::ShaderCache::getInstance()->reloadDefaultShaders();
    engine::NotificationCenter::getInstance().postNotification(engine::APP_FOREGROUND);

    engine::Image* after = frame();
    EXPECT_TRUE(near(at(after, 100, 240), 255, 255, 255));
    EXPECT_TRUE(near(at(after, 220, 240), 0, 0, 0));
    EXPECT_TRUE(near(at(after, 160, 120), plain.r, plain.g, plain.b));
    EXPECT_TRUE(near(at(after, 20, 20), 128, 128, 128));
}

// Labels come back after a context loss too: their pictures are kept and uploaded again.
TEST_F(RendererTest, LabelsAreDrawnAgainAfterTheContextIsMadeAnew) {
    start(pictures::labelsScene);
    const int glyphs = countUnlike(frame(), 40, 420, 240, 20, Rgb{20, 30, 60});
    EXPECT_GT(glyphs, 300);
    ASSERT_TRUE(pictures::PictureRunner::shared().context()->recreate());
    ASSERT_TRUE(pictures::PictureRunner::shared().renderer()->contextRecreated());
    engine::ShaderCache::getInstance()->contextLost();
    engine::ShaderCache::getInstance()->reloadDefaultShaders();
    EXPECT_EQ(countUnlike(frame(), 40, 420, 240, 20, Rgb{20, 30, 60}), glyphs);
}

TEST_F(RendererTest, AShaderThatDoesNotCompileIsLoggedOnceAndTheNodeDrawsWithTheDefault) {
    engine::GLProgram* broken = engine::GLProgram::createWithByteArrays(
        engine::GLProgram::kPositionTextureColorVert,
        "void main() { gl_FragColor = vec4(undefined_thing, 1.0); }");
    ASSERT_NE(broken, nullptr);  // the engine's own check passes; the driver refuses it
    broken->retain();
    LogCapture log;
    start([broken] {
        engine::Scene* scene = engine::Scene::create();
        for (float x : {80.0f, 240.0f}) {
            engine::Sprite* sprite = solid(40, 40, Vec2(x, 240));
            sprite->setShaderProgram(broken);
            scene->addChild(sprite);
        }
        return scene;
    });
    frame();  // a second frame tries no second build
    engine::Image* image = frame();
    EXPECT_TRUE(near(at(image, 80, 240), 200, 200, 200));
    EXPECT_TRUE(near(at(image, 240, 240), 200, 200, 200));
    EXPECT_EQ(log.count("Renderer: the fragment shader does not compile: "), 1u);
    EXPECT_TRUE(log.contains("undefined_thing")) << "the driver's log is in the line";
    broken->release();
}

TEST_F(RendererTest, PicturesOverTheMaximumTextureSizeAreRefusedOnce) {
    render::Renderer small;
    ASSERT_TRUE(small.init(render::Renderer::Options{64}));
    EXPECT_EQ(small.maxTextureSize(), 64);
    LogCapture log;
    start([] {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(solid(100, 40, Vec2(80, 240)));
        scene->addChild(solid(64, 64, Vec2(240, 240)));
        return scene;
    });
    small.install();
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(small.readFramebuffer(320, 480, &pixels));
    engine::Image* image = engine::Image::create();
    image->initWithRawData(std::move(pixels), 320, 480);
    EXPECT_TRUE(near(at(image, 80, 240), 0, 0, 0));
    EXPECT_TRUE(near(at(image, 240, 240), 200, 200, 200));
    EXPECT_EQ(log.count("of 100x40 is over the GL maximum texture size 64"), 1u);
    small.uninstall();
}

TEST_F(RendererTest, BadPicturesSheetsAndFontsAreLoggedAndDrawNothing) {
    writeFile(writable_ + "/broken.png", "\x89PNG\r\n\x1a\nnot really");
    LogCapture log;
    EXPECT_EQ(engine::Sprite::create(writable_ + "/broken.png"), nullptr);
    EXPECT_TRUE(log.contains("bad PNG"));
    writeFile(writable_ + "/sheet.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict/>"
              "<key>metadata</key><dict><key>textureFileName</key><string>gone.png</string>"
              "</dict></dict></plist>");
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(writable_ +
                                                                                  "/sheet.plist"));
    EXPECT_TRUE(log.contains("no texture"));
    writeFile(writable_ + "/notafont.ttf", "plain text, not a font");
    const std::string font = writable_ + "/notafont.ttf";
    start([font] {
        engine::LabelTTF* label = engine::LabelTTF::create("Hello", font, 30);
        EXPECT_EQ(label->getTexture(), nullptr);
        label->setPosition(Vec2(160, 240));
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(label);
        return scene;
    });
    EXPECT_EQ(countUnlike(frame(), 100, 220, 120, 40, Rgb{0, 0, 0}, 2), 0);
    EXPECT_EQ(log.count("notafont.ttf' not found or unreadable"), 1u);
}

// A PNG marked linear keeps its stored values on screen: a stored 1 draws as 1, not as 21.
TEST_F(RendererTest, StoredColourValuesReachTheScreen) {
    start([] {
        engine::Sprite* sprite = engine::Sprite::create(fixturePath("engine/gamma_linear_2x1.png"));
        sprite->setScale(40);
        sprite->setPosition(Vec2(160, 240));
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(sprite);
        return scene;
    });
    // Near the outer edges, where the filtering reads one stored pixel only.
    engine::Image* image = frame();
    EXPECT_TRUE(near(at(image, 122, 240), 1, 2, 3, 0));
    EXPECT_TRUE(near(at(image, 198, 240), 128, 64, 32, 0));
}

// The director's drawing settings reach the frame: the depth test as set, and a flat scene lands
// on the same pixels through the 3D camera as straight on, overlaps still in arrival order.
TEST_F(RendererTest, TheDirectorsProjectionAndDepthTestAreApplied) {
    struct Case {
        engine::Projection projection;
        bool depthTest;
    };
    const Case cases[] = {
        {engine::Projection::ORTHOGRAPHIC_2D, false},
        {engine::Projection::ORTHOGRAPHIC_2D, true},
        {engine::Projection::PERSPECTIVE_3D, false},
        {engine::Projection::PERSPECTIVE_3D, true},
    };
    std::vector<uint8_t> flat;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "3D " << (c.projection == engine::Projection::PERSPECTIVE_3D)
                     << ", depth test " << c.depthTest);
        start([] {
            engine::Scene* scene = engine::Scene::create();
            engine::Sprite* below = solid(60, 40, Vec2(37, 413));
            below->setColor(engine::Color3B(255, 0, 0));
            engine::Sprite* above = solid(60, 40, Vec2(67, 433));
            above->setColor(engine::Color3B(0, 0, 255));
            scene->addChild(below);
            scene->addChild(above);
            scene->addChild(solid(20, 300, Vec2(251.5f, 150)));
            engine::LabelTTF* label = engine::LabelTTF::create("Zozi", "fonts/DejaVuSans.ttf", 30);
            label->setPosition(Vec2(160, 240));
            scene->addChild(label);
            return scene;
        });
        engine::Director::getInstance()->setProjection(c.projection);
        engine::Director::getInstance()->setDepthTest(c.depthTest);
        engine::Image* image = frame();
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, c.depthTest);
        // The later sprite covers the earlier one where they overlap.
        EXPECT_TRUE(near(at(image, 50, 420), 0, 0, 200));
        EXPECT_TRUE(near(at(image, 20, 400), 200, 0, 0));
        const std::vector<uint8_t>& pixels = image->getData();
        if (flat.empty()) {
            flat = pixels;
            continue;
        }
        size_t differing = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            differing +=
                std::equal(pixels.begin() + i, pixels.begin() + i + 4, flat.begin() + i) ? 0 : 1;
        }
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace
}  // namespace zozi_test
