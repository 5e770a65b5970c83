/*
 * Brings up EGL in stages, display, configuration, context and then pbuffer surface, and undoes
 * what was reached through close when a later stage fails. makeContext and makeSurface are the
 * stages that can be repeated: resize runs the second alone, so GL objects survive it, while
 * recreate runs both. A non-null context_ is what counts as open, and a non-null display_ is what
 * tells close that there is something to undo.
 */
#include "render/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "base/Log.h"

namespace render {
namespace {

EGLDisplay surfacelessDisplay() {
    // The call belongs to an EGL extension, so its address is looked up at run time. Without it
    // the caller gets EGL_NO_DISPLAY, which open treats like a failed initialisation.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        return EGL_NO_DISPLAY;
    }
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

HeadlessContext::~HeadlessContext() {
    close();
}

bool HeadlessContext::open(int width, int height) {
    if (isOpen()) {
        return resize(width, height);
    }
    if (width <= 0 || height <= 0) {
        engine::log("HeadlessContext: a surface of %dx%d refused", width, height);
        return false;
    }
    EGLDisplay display = surfacelessDisplay();
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
        engine::log("HeadlessContext: no surfaceless EGL display (EGL error 0x%x)", eglGetError());
        return false;
    }
    // Stored before the later stages, because close returns at once while display_ is null and
    // would then leave a half-made context behind.
    display_ = display;
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed and still find no configuration, hence the test of count.
    // eglBindAPI has to come before makeContext, as it decides which API eglCreateContext makes a
    // context for.
    if (eglChooseConfig(display, attributes, &config, 1, &count) != EGL_TRUE || count < 1 ||
        eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        engine::log("HeadlessContext: no GL ES 2 configuration (EGL error 0x%x)", eglGetError());
        close();
        return false;
    }
    config_ = config;
    if (!makeContext() || !makeSurface(width, height)) {
        close();
        return false;
    }
    return true;
}

bool HeadlessContext::makeContext() {
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display_, config_, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        engine::log("HeadlessContext: no GL ES 2 context (EGL error 0x%x)", eglGetError());
        return false;
    }
    context_ = context;
    return true;
}

bool HeadlessContext::makeSurface(int width, int height) {
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display_, config_, attributes);
    if (surface == EGL_NO_SURFACE) {
        engine::log("HeadlessContext: no surface of %dx%d (EGL error 0x%x)", width, height,
                    eglGetError());
        return false;
    }
    // The new surface is made current while the old one still exists. The members are written
    // after both EGL calls have succeeded, so a failed resize leaves the old surface and its size
    // on record.
    if (eglMakeCurrent(display_, surface, surface, context_) != EGL_TRUE) {
        engine::log("HeadlessContext: the context cannot be made current (EGL error 0x%x)",
                    eglGetError());
        eglDestroySurface(display_, surface);
        return false;
    }
    // Null on the first opening and after recreate; on a resize this is the surface just replaced,
    // which is no longer current.
    if (surface_ != nullptr) {
        eglDestroySurface(display_, surface_);
    }
    surface_ = surface;
    width_ = width;
    height_ = height;
    return true;
}

bool HeadlessContext::resize(int width, int height) {
    if (!isOpen()) {
        return open(width, height);
    }
    if (width <= 0 || height <= 0) {
        engine::log("HeadlessContext: a surface of %dx%d refused", width, height);
        return false;
    }
    // The same size keeps the surface together with what is drawn in it.
    if (width == width_ && height == height_) {
        return true;
    }
    return makeSurface(width, height);
}

bool HeadlessContext::makeCurrent() {
    if (!isOpen()) {
        return false;
    }
    if (eglMakeCurrent(display_, surface_, surface_, context_) != EGL_TRUE) {
        engine::log("HeadlessContext: the context cannot be made current (EGL error 0x%x)",
                    eglGetError());
        return false;
    }
    return true;
}

bool HeadlessContext::recreate() {
    if (!isOpen()) {
        engine::log("HeadlessContext: no context to make again");
        return false;
    }
    // EGL puts off destroying a context or surface that is still current, so both are released
    // from the thread first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display_, surface_);
    // Cleared so that makeSurface, or close after a failure, does not destroy the same surface
    // again. width_ and height_ stay as they were and give the size of the new one.
    surface_ = nullptr;
    eglDestroyContext(display_, context_);
    context_ = nullptr;
    const int width = width_;
    const int height = height_;
    if (!makeContext() || !makeSurface(width, height)) {
        close();
        return false;
    }
    return true;
}

void HeadlessContext::close() {
    // Never opened or already closed, so the destructor may follow an explicit close.
    if (display_ == nullptr) {
        return;
    }
    // Released first for the same reason as in recreate. The null checks below let close also
    // finish an opening that stopped halfway.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != nullptr) {
        eglDestroySurface(display_, surface_);
    }
    if (context_ != nullptr) {
        eglDestroyContext(display_, context_);
    }
    // The display is shared by every context of the process; it stays initialised.
    surface_ = nullptr;
    context_ = nullptr;
    config_ = nullptr;
    display_ = nullptr;
    width_ = 0;
    height_ = 0;
}

}  // namespace render
