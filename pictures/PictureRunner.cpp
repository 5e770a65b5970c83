/*
 * Renders a scene off screen and returns its last frame as an image. A single GL context and
 * renderer are opened on first need and reused, while each capture resets the shared director,
 * sizes it to the request, and only then calls the factory, so that the scene is laid out for the
 * right window. The frame loop feeds in the scripted taps and steps the director; the pixels are
 * read and the inspect callback runs before a final reset lets the scene go.
 */
#include "pictures/PictureRunner.h"

#include "base/Log.h"
#include "base/Ref.h"
#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneReader.h"
#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "frontend/AppDelegate.h"
#include "render/HeadlessContext.h"
#include "render/Renderer.h"

namespace pictures {

// The context is declared before the renderer, so it is built first and destroyed last. The flag
// tried remembers a failed opening too, and ok then stays false.
struct PictureRunner::State {
    render::HeadlessContext context;
    render::Renderer renderer;
    bool tried = false;
    bool ok = false;
};

PictureRunner& PictureRunner::shared() {
    // Lives for the process: GL objects go with the process.
    static PictureRunner* runner = new PictureRunner();
    return *runner;
}

PictureRunner::PictureRunner() : state_(new State()) {}

PictureRunner::~PictureRunner() {
    delete state_;
}

bool PictureRunner::open() {
    if (state_->tried) {
        return state_->ok;
    }
    // Set before the attempt, so a failure is logged once and later calls return false at once
    // without trying again.
    state_->tried = true;
    if (!state_->context.open(320, 480)) {
        engine::log("PictureRunner: no headless GL context; no pictures can be taken");
        return false;
    }
    state_->ok = state_->renderer.init();
    return state_->ok;
}

bool PictureRunner::ready() {
    // Another context of the process (the desktop host's) may have been made current since.
    return open() && state_->context.makeCurrent();
}

render::Renderer* PictureRunner::renderer() {
    return open() ? &state_->renderer : nullptr;
}

render::HeadlessContext* PictureRunner::context() {
    return open() ? &state_->context : nullptr;
}

void PictureRunner::installRenderer() {
    if (ready()) {
        state_->renderer.install();
    }
}

engine::Image* PictureRunner::capture(const SceneFactory& factory, const Request& request) {
    if (!ready()) {
        return nullptr;
    }
    // Each side must lie between 1 and 4096; the check comes before the surface is resized.
    if (request.width <= 0 || request.height <= 0 || request.width > 4096 ||
        request.height > 4096) {
        engine::log("PictureRunner: a picture of %dx%d refused", request.width, request.height);
        return nullptr;
    }
    if (!state_->context.resize(request.width, request.height)) {
        return nullptr;
    }
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(
        engine::Size(static_cast<float>(request.width), static_cast<float>(request.height)));
    // Follows setFrameSize because the design resolution is chosen from the frame, and comes
    // before GameConfig::initialize, whose scale factors depend on the window.
    AppDelegate::applyDesignResolution(director);
    AppDelegate::applyDrawingSettings(director);
    director->setDisplayStats(request.stats);
    // The UI scale factors follow the window, as the game's launch computes them.
    GameConfig::initialize();
    state_->renderer.install();
    // An empty factory counts as one that gave no scene.
    engine::Scene* scene = factory ? factory() : nullptr;
    if (scene == nullptr) {
        engine::log("PictureRunner: the screen gave no scene");
        director->reset();
        return nullptr;
    }
    director->runWithScene(scene);
    // A first step of no time starts the scene before the counted frames, so it takes nothing from
    // request.frames.
    director->mainLoop(0.0f);
    const int frames = request.frames < 1 ? 1 : request.frames;
    engine::TouchDispatcher* touches = director->getTouchDispatcher();
    const engine::Size win = director->getWinSize();
    auto onWindow = [&win](const engine::Vec2& design) {
        // In a window of 640 x 960 the design point (160, 240) becomes (320, 480).
        return engine::Vec2(design.x * win.width / 320.0f, design.y * win.height / 480.0f);
    };
    for (int frame = 1; frame <= frames; ++frame) {
        // Touches are sent before the step of their frame. A tap at frame 3 goes down before the
        // third step and up before the fourth; with frames at 3 the release is not sent, and the
        // picture shows the finger still down.
        for (const Tap& tap : request.taps) {
            if (tap.frame == frame) {
                touches->touchesBegan({{0, onWindow(tap.point)}});
            } else if (tap.frame + 1 == frame) {
                touches->touchesEnded({{0, onWindow(tap.point)}});
            }
        }
        director->mainLoop(request.frameSeconds);
    }
    std::vector<uint8_t> pixels;
    engine::Image* image = nullptr;
    if (state_->renderer.readFramebuffer(request.width, request.height, &pixels)) {
        image = engine::Image::create();
        // Holds the image through the director's reset below, which would otherwise free it with
        // the pool.
        image->retain();
        if (!image->initWithRawData(std::move(pixels), request.width, request.height)) {
            image->release();
            image = nullptr;
        }
    }
    // Runs even when the pixels could not be read, and has to come before the reset, while the
    // scene's nodes still exist.
    if (request.inspect) {
        request.inspect(director->getRunningScene());
    }
    // The reset drains the pool; the picture's own reference goes back to it for the caller.
    director->reset();
    if (image != nullptr) {
        image->autorelease();
    }
    return image;
}

bool PictureRunner::captureToFile(const SceneFactory& factory, const Request& request,
                                  const std::string& path) {
    engine::Image* image = capture(factory, request);
    return image != nullptr && image->saveToFile(path);
}

engine::Scene* sceneFromFile(const std::string& sceneFile) {
    engine::ccb::SceneReader reader(engine::ccb::NodeLoaderLibrary::library());
    engine::Node* root = reader.readNodeGraphFromFile(sceneFile);
    if (root == nullptr) {
        engine::log("PictureRunner: no scene from %s", sceneFile.c_str());
        return nullptr;
    }
    // A root that is a scene already is returned as it is; another node is wrapped in a new scene,
    // since the director runs scenes only.
    if (auto* scene = dynamic_cast<engine::Scene*>(root)) {
        return scene;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    return scene;
}

}  // namespace pictures
