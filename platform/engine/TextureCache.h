#pragma once
// The texture cache: one texture per image file, shared by every sprite that shows it.
//
// Keys are full paths: an asset-relative name and its full path name the same texture. The
// cache holds one reference to each texture; removeUnusedTextures drops those that nobody else
// holds.

#include <map>
#include <string>

#include "engine/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
  public:
    static TextureCache* getInstance();
    // Drops every texture and the cache itself (textures still held elsewhere live on).
    static void destroyInstance();

    // The texture of an image file, read and decoded on first use. Null (logged) when the file
    // is missing or is not a picture; a failed load is not cached, so a later call tries again.
    Texture2D* addImage(const std::string& path);
    // Makes a texture of a decoded image and caches it under key (replacing nothing: an existing
    // texture under key is returned as it is). Null for a null or empty image.
    Texture2D* addImage(Image* image, const std::string& key);

    // The cached texture for the key, or null. Does not load.
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key under which the texture is cached, or "".
    std::string getKeyForTexture(const Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    size_t getTextureCount() const { return textures_.size(); }

  private:
    TextureCache() = default;
    ~TextureCache();
    static std::string keyFor(const std::string& path);

    std::map<std::string, Texture2D*> textures_;
};

}  // namespace engine
