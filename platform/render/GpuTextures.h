#pragma once
// The GL textures of engine textures, keyed by the texture's name: uploaded on first use with
// premultiplied alpha (as a phone's engine loads PNGs), uploaded again when the pixels change,
// freed when the texture goes, and forgotten all at once when the GL context is lost. A picture
// over the GL maximum texture size is refused (logged once) and draws nothing.

#include <string>
#include <unordered_map>

#include "render/GL.h"

namespace engine {
class Texture2D;
}

namespace render {

class GpuTextures {
  public:
    // Needs a current GL context. maxSize 0 takes GL's maximum texture size.
    void init(int maxSize);
    // The GL texture for the engine texture, 0 when it cannot be drawn (empty or refused).
    GLuint textureFor(const engine::Texture2D& texture);
    // A 1 x 1 opaque white texture for untextured drawing.
    GLuint white() const { return white_; }
    int maxSize() const { return maxSize_; }

    // The texture went: free its GL side.
    void release(unsigned int name);
    // The context is gone with every GL object: forget them without freeing.
    void forget();
    // Frees every GL texture (the context is still current).
    void destroy();
    size_t count() const { return textures_.size(); }

  private:
    struct Entry {
        GLuint id = 0;
        unsigned int revision = 0;
        bool refused = false;
    };
    bool upload(const engine::Texture2D& texture, Entry* entry);

    std::unordered_map<unsigned int, Entry> textures_;
    GLuint white_ = 0;
    int maxSize_ = 0;
};

}  // namespace render
