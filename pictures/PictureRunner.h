#pragma once
// Pictures of the game: runs a scene headless through the GL ES 2 renderer (EGL surfaceless on
// Mesa) for a number of frames, with scripted taps, and gives back the last frame. The picture
// tool and the picture tests share it.
//
// Each capture starts from a fresh director with the window size asked for and the coordinates
// the game's launch chooses for it (the window's own pixels, or the 320 x 480 design for a
// window smaller than that), so a scene made by the factory sees the window the game would and
// a bigger window shows what a bigger phone shows.

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"

namespace engine {
class Scene;
}

namespace render {
class HeadlessContext;
class Renderer;
}  // namespace render

namespace pictures {

// A tap: down at the start of the frame, up at the start of the next, at a point of the design
// area (320 x 480, origin bottom left), scaled to the window as the screens scale themselves.
struct Tap {
    engine::Vec2 point;
    int frame = 0;
};

// How a picture is taken.
struct Request {
    int width = 320;
    int height = 480;
    // Frames stepped after the scene starts; the picture is the last one (at least 1).
    int frames = 1;
    float frameSeconds = 1.0f / 60.0f;
    std::vector<Tap> taps;
    // The director shows its frame statistics in the picture.
    bool stats = false;
    // Called with the running scene once the last frame is drawn, before the scene goes: lets a
    // test find the nodes it checks and where they lie in the picture.
    std::function<void(engine::Scene*)> inspect;

    Request& size(int w, int h) {
        width = w;
        height = h;
        return *this;
    }
    Request& steps(int n) {
        frames = n;
        return *this;
    }
    Request& tap(float x, float y, int frame) {
        taps.push_back({engine::Vec2(x, y), frame});
        return *this;
    }
    Request& withStats() {
        stats = true;
        return *this;
    }
};

using SceneFactory = std::function<engine::Scene*()>;

class PictureRunner {
  public:
    // The process's runner; its GL context opens on first use.
    static PictureRunner& shared();

    // Whether a headless GL context and the renderer are there (logged once when not).
    bool ready();
    // Runs the factory's scene as the request says and returns the last frame (autoreleased,
    // opaque RGBA); null (logged) when there is no renderer, the window size is refused or the
    // factory gives no scene.
    engine::Image* capture(const SceneFactory& factory, const Request& request);
    // The same, and the picture written to a PNG file.
    bool captureToFile(const SceneFactory& factory, const Request& request,
                       const std::string& path);

    render::Renderer* renderer();
    render::HeadlessContext* context();
    // Installs the renderer behind a director that was reset (tests reset it per test).
    void installRenderer();

  private:
    PictureRunner();
    ~PictureRunner();
    bool open();

    struct State;
    State* state_;
};

// A scene of the scene file (asset-relative), read by the engine's scene reader; null (logged)
// when it cannot be read.
engine::Scene* sceneFromFile(const std::string& sceneFile);

}  // namespace pictures
