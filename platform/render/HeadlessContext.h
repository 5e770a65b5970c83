#pragma once
// A GL ES 2 context without a display: Mesa's EGL on its surfaceless platform, drawing into a
// pbuffer of the frame's size (llvmpipe renders it on the CPU, so it works on a machine with no
// GPU and no X). The picture tool, the picture tests, the benchmark and the desktop host without
// a display draw through it.

namespace render {

class HeadlessContext {
  public:
    HeadlessContext() = default;
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // Opens the display and a context with a width x height surface, and makes it current.
    // False (logged with EGL's error) when EGL cannot give one.
    bool open(int width, int height);
    // A surface of the new size (the context and its objects stay). False (logged) on failure.
    bool resize(int width, int height);
    // Drops the context and makes a new one, as a phone's GL view does after a pause: every GL
    // object of the old context is gone. False (logged) on failure.
    bool recreate();
    void close();
    // Makes this context current again (another context of the process may have been).
    bool makeCurrent();

    bool isOpen() const { return context_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    bool makeSurface(int width, int height);
    bool makeContext();

    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace render
