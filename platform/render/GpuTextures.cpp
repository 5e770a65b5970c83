/*
 * Turns the straight-alpha RGBA bytes of an engine texture into a GL texture on demand and
 * remembers the result under the texture's name. textureFor compares the revision stored in the
 * entry with the texture's own and hands over to upload when they differ; upload checks the size
 * limit, multiplies the colours by alpha and replaces the older GL object. init has to run first
 * with a current context, since maxSize_ starts at 0 and pictures with pixels in them would be
 * refused.
 */
#include "render/GpuTextures.h"

#include <vector>

#include "base/Log.h"
#include "engine/Texture2D.h"

namespace render {
namespace {

GLuint makeTexture(int width, int height, const uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return id;
}

}  // namespace

void GpuTextures::init(int maxSize) {
    GLint glMax = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glMax);
    // The smaller of the asked size and GL's: 4096 asked where GL allows 8192 gives 4096, 16384
    // asked gives 8192. If GL reports nothing, a positive asked size stands.
    maxSize_ = maxSize > 0 && (glMax <= 0 || maxSize < glMax) ? maxSize : glMax;
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, white);
}

bool GpuTextures::upload(const engine::Texture2D& texture, Entry* entry) {
    const int w = texture.getPixelsWide();
    const int h = texture.getPixelsHigh();
    if (w > maxSize_ || h > maxSize_) {
        if (!entry->refused) {
            engine::log(
                "Renderer: the picture %s of %dx%d is over the GL maximum texture size %d;"
                " it is not drawn",
                texture.getPath().empty() ? "(made in memory)" : texture.getPath().c_str(), w, h,
                maxSize_);
        }
        // An older GL texture of this entry stays in place, hidden by the flag, until a later
        // upload or a release deletes it.
        entry->refused = true;
        return false;
    }
    const std::vector<uint8_t>& straight = texture.getPixels();
    std::vector<uint8_t> premultiplied(straight.size());
    for (size_t i = 0; i + 3 < straight.size(); i += 4) {
        const unsigned a = straight[i + 3];
        // Adding 127 rounds to the nearest value instead of down: 100 at alpha 129 gives 13027 /
        // 255 = 51, where plain division would give 50.
        premultiplied[i] = static_cast<uint8_t>((straight[i] * a + 127u) / 255u);
        premultiplied[i + 1] = static_cast<uint8_t>((straight[i + 1] * a + 127u) / 255u);
        premultiplied[i + 2] = static_cast<uint8_t>((straight[i + 2] * a + 127u) / 255u);
        premultiplied[i + 3] = static_cast<uint8_t>(a);
    }
    if (entry->id != 0) {
        glDeleteTextures(1, &entry->id);
    }
    entry->id = makeTexture(w, h, premultiplied.data());
    entry->refused = false;
    return true;
}

GLuint GpuTextures::textureFor(const engine::Texture2D& texture) {
    if (texture.isEmpty()) {
        return 0;
    }
    Entry& entry = textures_[texture.getName()];
    // The second test catches a new entry whose revision 0 equals the texture's. The refused flag
    // keeps an oversized picture from being tried again until its revision changes.
    if (entry.revision != texture.getRevision() || (entry.id == 0 && !entry.refused)) {
        entry.revision = texture.getRevision();
        if (!upload(texture, &entry)) {
            return 0;
        }
    }
    return entry.refused ? 0 : entry.id;
}

void GpuTextures::release(unsigned int name) {
    auto found = textures_.find(name);
    if (found == textures_.end()) {
        return;
    }
    if (found->second.id != 0) {
        glDeleteTextures(1, &found->second.id);
    }
    textures_.erase(found);
}

// The ids are dropped without glDeleteTextures, because in a new context the same numbers may name
// other objects.
void GpuTextures::forget() {
    textures_.clear();
    white_ = 0;
}

void GpuTextures::destroy() {
    for (auto& entry : textures_) {
        if (entry.second.id != 0) {
            glDeleteTextures(1, &entry.second.id);
        }
    }
    textures_.clear();
    if (white_ != 0) {
        glDeleteTextures(1, &white_);
        white_ = 0;
    }
}

}  // namespace render
