/*
 * Makes views with a positive size or, for an invalid one, a zero size, and holds the current view
 * in one file-wide pointer that keeps a reference to it.
 */
#include "engine/GLView.h"

#include "base/Log.h"

namespace engine {
namespace {

GLView* gCurrent = nullptr;  // retained

}  // namespace

GLView* GLView::create(const Size& frameSize) {
    auto* view = new GLView();
    if (frameSize.width > 0 && frameSize.height > 0) {
        view->frameSize_ = frameSize;
    } else {
        log("GLView::create: invalid size %.1f x %.1f", frameSize.width, frameSize.height);
    }
    view->autorelease();
    return view;
}

GLView* GLView::getCurrent() {
    return gCurrent;
}

void GLView::setCurrent(GLView* view) {
    assignRetained(gCurrent, view);
}

}  // namespace engine
