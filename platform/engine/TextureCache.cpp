/*
 * Keeps decoded textures in a map from full path to texture, with one retained reference per
 * entry. Both addImage forms look in the map first and make a texture only on a miss; lookups and
 * removals by key pass through the same keyFor, so they agree on spelling. Returned pointers are
 * lent, so a caller that must outlast a removal has to retain the texture.
 */
#include "engine/TextureCache.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/Image.h"

namespace engine {
namespace {
TextureCache* gInstance = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (gInstance == nullptr) {
        gInstance = new TextureCache();
    }
    return gInstance;
}

void TextureCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& path) {
    // An empty path stays empty rather than being resolved to some full path.
    return path.empty() ? path : FileUtils::fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("TextureCache: no image path given");
        return nullptr;
    }
    std::string key = keyFor(path);
    auto found = textures_.find(key);
    if (found != textures_.end()) {
        return found->second;
    }
    Image* image = Image::create();
    if (!image->initWithImageFile(key)) {
        log("TextureCache: cannot load %s", key.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image);
    if (texture == nullptr) {
        return nullptr;
    }
    texture->setPath(key);
    // createWithImage returns an autoreleased texture; without this reference the map would be
    // left with a dead pointer.
    texture->retain();
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (key.empty()) {
        log("TextureCache: no key given for an image");
        return nullptr;
    }
    std::string full = keyFor(key);
    // An existing entry is returned before the image is examined, so even a null image succeeds
    // when the key is taken.
    auto found = textures_.find(full);
    if (found != textures_.end()) {
        return found->second;
    }
    Texture2D* texture = Texture2D::createWithImage(image);
    if (texture == nullptr) {
        log("TextureCache: no picture for %s", full.c_str());
        return nullptr;
    }
    texture->retain();
    // No path is set on this texture: the key can be found through getKeyForTexture, not through
    // getPath.
    textures_[full] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(keyFor(key));
    return found == textures_.end() ? nullptr : found->second;
}

std::string TextureCache::getKeyForTexture(const Texture2D* texture) const {
    for (const auto& entry : textures_) {
        if (entry.second == texture) {
            return entry.first;
        }
    }
    return std::string();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (texture == nullptr) {
        return;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            // The pointer is saved because erase invalidates the iterator that leads to it.
            Texture2D* dropped = it->second;
            it = textures_.erase(it);
            dropped->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto found = textures_.find(keyFor(key));
    if (found == textures_.end()) {
        return;
    }
    Texture2D* dropped = found->second;
    textures_.erase(found);
    dropped->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A sheet texture held by the cache and two frames has a count of 3, and qualifies once
        // both frames are gone.
        if (it->second->getReferenceCount() == 1) {
            Texture2D* dropped = it->second;
            it = textures_.erase(it);
            dropped->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> dropped;
    // The map is emptied before the first release, so anything a release sets off finds no
    // half-cleared cache.
    dropped.swap(textures_);
    for (auto& entry : dropped) {
        entry.second->release();
    }
}

}  // namespace engine
