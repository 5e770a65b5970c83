// Rendered frames through llvmpipe (Mesa's CPU GL ES 2), headless, at 640 x 960:
//  - BM_EngineSceneFrame: the engine benchmark's busy stage (EngineScene.h) with ten labels,
//    through our renderer: ms per frame and draw calls per frame.
//  - BM_SheetSprites/ours and BM_SheetSprites/sdl: the yardstick, 1,200 turned 32 x 32 sprites
//    from one 128 x 128 sheet, drawn by our renderer and by SDL2's own GL ES 2 renderer
//    (SDL_Renderer, "opengles2", batching on) on SDL's offscreen video driver.
// Every frame ends with a one-pixel read-back, so the time counts the drawing, not just the
// queueing of it.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "EngineScene.h"
#include "base/FileUtils.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "render/GL.h"
#include "render/HeadlessContext.h"
#include "render/Renderer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kSprites = 1200;

// The sheet: sixteen 32 x 32 frames in different colours, RGBA rows from the top.
std::vector<uint8_t> sheetPixels() {
    std::vector<uint8_t> rgba(128 * 128 * 4);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            int cell = (y / 32) * 4 + x / 32;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * 128 + x) * 4];
            p[0] = static_cast<uint8_t>(60 + cell * 12);
            p[1] = static_cast<uint8_t>(255 - cell * 10);
            p[2] = static_cast<uint8_t>(cell * 16);
            p[3] = (x % 32 > 2 && y % 32 > 2) ? 255 : 0;
        }
    }
    return rgba;
}

// Where sprite i is and how it is turned in frame f, for both renderers alike.
void placement(int i, int frame, float* x, float* y, float* degrees) {
    *x = static_cast<float>((i * 37) % kWidth);
    *y = static_cast<float>((i * 53) % kHeight);
    *degrees = static_cast<float>((i * 7 + frame * 3) % 360);
}

render::HeadlessContext& context() {
    static render::HeadlessContext* shared = [] {
        auto* c = new render::HeadlessContext();
        c->open(kWidth, kHeight);
        return c;
    }();
    return *shared;
}

void finishFrame() {
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel[0]);
}

struct OurRenderer {
    render::Renderer renderer;
    bool start() {
        if (!context().isOpen() || !context().makeCurrent() || !renderer.init()) {
            return false;
        }
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize(engine::Size(kWidth, kHeight));
        director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
        renderer.install();
        return true;
    }
    ~OurRenderer() {
        engine::Director::getInstance()->reset();
        renderer.uninstall();
    }
};

void BM_SheetSpritesOurs(benchmark::State& state) {
    OurRenderer ours;
    if (!ours.start()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Image* image = engine::Image::create();
    image->initWithRawData(sheetPixels(), 128, 128);
    engine::Texture2D* sheet = engine::Texture2D::createWithImage(image);
    engine::Scene* scene = engine::Scene::create();
    std::vector<engine::Sprite*> sprites;
    // The window is 640 x 960 pixels over the 320 x 480 design: a sprite of 16 points is 32
    // pixels, as SDL's are.
    for (int i = 0; i < kSprites; ++i) {
        int cell = i % 16;
        engine::Sprite* sprite = engine::Sprite::createWithTexture(
            sheet, engine::Rect(static_cast<float>(cell % 4) * 32,
                                static_cast<float>(cell / 4) * 32, 32, 32));
        sprite->setScale(0.5f);
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    director->runWithScene(scene);
    director->mainLoop(0);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kSprites; ++i) {
            float x, y, degrees;
            placement(i, frame, &x, &y, &degrees);
            sprites[static_cast<size_t>(i)]->setPosition(engine::Vec2(x / 2, y / 2));
            sprites[static_cast<size_t>(i)]->setRotation(degrees);
        }
        director->mainLoop(1.0f / 60.0f);
        finishFrame();
    }
    state.counters["draw_calls"] = ours.renderer.stats().drawCalls;
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_SheetSpritesOurs)->Name("BM_SheetSprites/ours")->Unit(benchmark::kMillisecond);

void BM_SheetSpritesSdl(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    SDL_Renderer* sdl = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_RendererInfo info;
    if (sdl == nullptr || SDL_GetRendererInfo(sdl, &info) != 0 ||
        std::string(info.name) != "opengles2") {
        state.SkipWithError("no SDL opengles2 renderer");
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    std::vector<uint8_t> pixels = sheetPixels();
    SDL_Texture* sheet =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 128, 128);
    SDL_UpdateTexture(sheet, nullptr, pixels.data(), 128 * 4);
    SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (int i = 0; i < kSprites; ++i) {
            int cell = i % 16;
            float x, y, degrees;
            placement(i, frame, &x, &y, &degrees);
            SDL_Rect from{(cell % 4) * 32, (cell / 4) * 32, 32, 32};
            SDL_FRect to{x - 16, static_cast<float>(kHeight) - y - 16, 32, 32};
            SDL_RenderCopyExF(sdl, sheet, &from, &to, degrees, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(sdl);
        SDL_Rect one{0, 0, 1, 1};
        uint32_t pixel = 0;
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["sprites"] = kSprites;
    SDL_DestroyTexture(sheet);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Our renderer's context is the current one again for the benchmarks after this one.
    context().makeCurrent();
}
BENCHMARK(BM_SheetSpritesSdl)->Name("BM_SheetSprites/sdl")->Unit(benchmark::kMillisecond);

void BM_EngineSceneFrame(benchmark::State& state) {
    engine::FileUtils::setAssetPath(ZOZI_ASSET_DIR_FOR_BENCH);
    OurRenderer ours;
    if (!ours.start()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    bench::buildEngineScene(scene, 10);
    director->runWithScene(scene);
    director->mainLoop(0);
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
        finishFrame();
    }
    state.counters["draw_calls"] = ours.renderer.stats().drawCalls;
    state.counters["nodes"] = ours.renderer.stats().nodesDrawn;
}
BENCHMARK(BM_EngineSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
