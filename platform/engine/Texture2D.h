#pragma once
// A texture: a picture's pixels kept for the renderer, with its size.
//
// The pixels stay in memory, straight (not premultiplied): the renderer uploads them on first use
// and again whenever they change (the revision) or the GL context was lost. One pixel is one
// point.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "engine/Geometry.h"

namespace engine {

class Image;

class Texture2D : public Ref {
  public:
    // A new empty texture (size 0 x 0), autoreleased.
    static Texture2D* create();
    // A texture of the image's pixels, autoreleased; null (logged) when the image is null or
    // empty.
    static Texture2D* createWithImage(Image* image);

    // Copies the image's pixels. False (logged, the texture left empty) for a null or empty
    // image.
    bool initWithImage(Image* image);

    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const {
        return Size(static_cast<float>(width_), static_cast<float>(height_));
    }
    // RGBA, 4 bytes a pixel, rows from the top.
    const std::vector<uint8_t>& getPixels() const { return pixels_; }

    // The path the texture was read from ("" when made from memory); set by the texture cache.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    // A number unique to this texture over the process: the renderer's key for its GL texture.
    unsigned int getName() const { return name_; }
    // Counts the changes of the pixels (each initWithImage), so the renderer uploads again.
    unsigned int getRevision() const { return revision_; }

    ~Texture2D() override;

  private:
    Texture2D();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string path_;
    unsigned int name_ = 0;
    unsigned int revision_ = 0;
};

}  // namespace engine
