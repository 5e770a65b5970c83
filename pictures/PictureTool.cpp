// The picture tool: writes the picture of a screen of the list, of a scene file, or of every
// screen of the list, through the headless renderer.
//
//   zozi_pictures --list
//   zozi_pictures --all DIR
//   zozi_pictures --screen NAME [--out FILE] [options]
//   zozi_pictures --scene-file FILE.ccbi [--out FILE] [options]
// options: --frames N, --size WxH, --tap X,Y@FRAME (repeatable; design points, origin bottom
// left), --stats, --assets DIR (default: ZOZI_ASSET_DIR or the repository's assets).
// Saves and settings go to a fresh temporary directory, never the player's.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "pictures/ScreenList.h"

namespace {

// Accepts only a whole decimal number from low to high, and leaves *out alone on failure. strtol
// stops at the first character it cannot use, so "12x" leaves end on the x and is refused. An
// empty text needs its own test, since end then sits on the terminator just as after a good
// number.
bool parseInt(const std::string& text, int low, int high, int* out) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == nullptr || *end != '\0' || value < low || value > high) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

// Splits at the first x: "640x960" gives 640 and 960, while "640x" and "1x2x3" fail in the second
// part. The width is stored before the height is read, so *w may have changed even when the result
// is false.
bool parseSize(const std::string& text, int* w, int* h) {
    size_t x = text.find('x');
    return x != std::string::npos && parseInt(text.substr(0, x), 1, 4096, w) &&
           parseInt(text.substr(x + 1), 1, 4096, h);
}

// In "160,240@110" the comma is at 3 and the @ at 7, so y is the 7 - 3 - 1 = 3 characters between
// them. The parts gather in locals, so *tap is written only once all three are good.
bool parseTap(const std::string& text, pictures::Tap* tap) {
    size_t comma = text.find(',');
    size_t at = text.find('@');
    int x = 0;
    int y = 0;
    int frame = 0;
    if (comma == std::string::npos || at == std::string::npos || at < comma ||
        !parseInt(text.substr(0, comma), -10000, 10000, &x) ||
        !parseInt(text.substr(comma + 1, at - comma - 1), -10000, 10000, &y) ||
        !parseInt(text.substr(at + 1), 1, 100000, &frame)) {
        return false;
    }
    tap->point = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    tap->frame = frame;
    return true;
}

int usage(const char* problem) {
    std::fprintf(stderr,
                 "zozi_pictures: %s\n"
                 "usage: zozi_pictures --list | --all DIR | --screen NAME | --scene-file FILE\n"
                 "       [--out FILE] [--frames N] [--size WxH] [--tap X,Y@FRAME] [--stats]\n"
                 "       [--assets DIR]\n",
                 problem);
    // Callers hand this on as the exit status: 2 for a bad request, against 1 for a failure to set
    // up or draw.
    return 2;
}

int run(const std::vector<std::string>& args) {
    std::string all, screenName, sceneFile, out, assets;
    bool list = false;
    bool stats = false;
    // The -1 here and the zeros below lie outside what the options accept, which starts at 1, so
    // adjust can tell an option that was not given.
    int frames = -1;
    int width = 0;
    int height = 0;
    std::vector<pictures::Tap> taps;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The two flags are tested before this, as they take no value; the branches after the test
        // can then step i to the next argument without a bounds check.
        const bool hasValue = i + 1 < args.size();
        if (a == "--list") {
            list = true;
        } else if (a == "--stats") {
            stats = true;
        } else if (!hasValue) {
            return usage(("option " + a + " needs a value, or is unknown").c_str());
        } else if (a == "--all") {
            all = args[++i];
        } else if (a == "--screen") {
            screenName = args[++i];
        } else if (a == "--scene-file") {
            sceneFile = args[++i];
        } else if (a == "--out") {
            out = args[++i];
        } else if (a == "--assets") {
            assets = args[++i];
        } else if (a == "--frames") {
            if (!parseInt(args[++i], 1, 100000, &frames)) {
                return usage("--frames takes a number from 1 to 100000");
            }
        } else if (a == "--size") {
            if (!parseSize(args[++i], &width, &height)) {
                return usage("--size takes WxH, each from 1 to 4096");
            }
        } else if (a == "--tap") {
            pictures::Tap tap;
            if (!parseTap(args[++i], &tap)) {
                return usage("--tap takes X,Y@FRAME");
            }
            taps.push_back(tap);
        } else {
            return usage(("unknown option " + a).c_str());
        }
    }
    // Answered before the paths, the scratch directory and the GL context are set up, so listing
    // needs none of them.
    if (list) {
        for (const pictures::Screen& screen : pictures::screens()) {
            std::printf("%-24s %s\n", screen.name.c_str(), screen.description.c_str());
        }
        return 0;
    }
    const char* assetSetting = std::getenv("ZOZI_ASSET_DIR");
    // The order is --assets, then a ZOZI_ASSET_DIR that is not empty, then the built-in default.
    // It is set before the level files are looked up below.
    engine::FileUtils::setAssetPath(!assets.empty() ? assets
                                    : assetSetting != nullptr && *assetSetting != '\0'
                                        ? assetSetting
                                        : ZOZI_ASSET_DIR_DEFAULT);
    // An array, because mkdtemp writes the unique name over the six X characters in place.
    char scratch[] = "/tmp/zozi-pictures-XXXXXX";
    if (mkdtemp(scratch) == nullptr) {
        std::fprintf(stderr, "zozi_pictures: no scratch directory for saves\n");
        return 1;
    }
    engine::FileUtils::setWritablePath(scratch);
    // The level files the phone places in the writable directory before the game reads them.
    for (const char* name : {"GameConfig.json", "Stages.json"}) {
        std::string text;
        if (engine::FileUtils::readFile(engine::FileUtils::fullPathForFilename(name), &text)) {
            engine::FileUtils::writeFileAtomically(std::string(scratch) + "/" + name, text);
        }
    }
    if (!pictures::PictureRunner::shared().ready()) {
        std::fprintf(stderr, "zozi_pictures: no headless GL context\n");
        return 1;
    }

    // Works on a copy, so the listed request stays as it is. Options replace listed values: with
    // --screen quests/collected, --tap 10,10@5 drops the listed tap at 160,240 instead of joining
    // it. Statistics can be turned on here but not off.
    auto adjust = [&](pictures::Request request) {
        if (frames > 0) {
            request.frames = frames;
        }
        if (width > 0) {
            request.size(width, height);
        }
        if (!taps.empty()) {
            request.taps = taps;
        }
        request.stats = request.stats || stats;
        return request;
    };
    // Comes before --screen and --scene-file when several are given. Each screen is drawn with its
    // own listed request, without adjust. A failed picture does not stop the rest, but one is
    // enough for exit status 1.
    if (!all.empty()) {
        engine::FileUtils::createDirectories(all);
        int failed = 0;
        for (const pictures::Screen& screen : pictures::screens()) {
            std::string path = all + "/" + pictures::pictureFileName(screen.name);
            if (pictures::PictureRunner::shared().captureToFile(screen.make, screen.request,
                                                                path)) {
                std::printf("%s\n", path.c_str());
            } else {
                std::fprintf(stderr, "zozi_pictures: no picture of %s\n", screen.name.c_str());
                ++failed;
            }
        }
        return failed == 0 ? 0 : 1;
    }
    pictures::SceneFactory factory;
    pictures::Request request;
    std::string label;
    if (!screenName.empty()) {
        const pictures::Screen* screen = pictures::findScreen(screenName);
        if (screen == nullptr) {
            return usage(("no screen named " + screenName + " (see --list)").c_str());
        }
        factory = screen->make;
        request = screen->request;
        label = screen->name;
    } else if (!sceneFile.empty()) {
        // The path is captured by value, and the file is read into a scene only when the factory
        // is called.
        factory = [sceneFile] { return pictures::sceneFromFile(sceneFile); };
        label = sceneFile;
    } else {
        return usage("say what to draw");
    }
    // The slashes of a path are replaced too: scenes/Menu.ccbi gives scenes-Menu.ccbi.png in the
    // current directory.
    if (out.empty()) {
        out = pictures::pictureFileName(label);
    }
    if (!pictures::PictureRunner::shared().captureToFile(factory, adjust(request), out)) {
        std::fprintf(stderr, "zozi_pictures: no picture of %s\n", label.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The status is held in a local so that the pool is cleared after each way out of run, usage
    // errors included.
    const int status = run(std::vector<std::string>(argv + 1, argv + argc));
    // The last picture is autoreleased for its caller; the pool drains before the tool ends, so
    // nothing the tool made is still held at exit.
    engine::AutoreleasePool::current().clear();
    return status;
}
