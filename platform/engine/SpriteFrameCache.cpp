/*
 * Turns sprite sheets into named frames and keeps one reference to each. A load by file name
 * resolves the path, reads the property list, gets the texture from the texture cache and hands
 * both to the dictionary loader, which checks the frames and files them through addSpriteFrame.
 * frames_ maps names to retained frames, while loadedSheets_ holds the full paths of sheets that
 * need no second read. Taking frames out by name or as unused also empties loadedSheets_, or a
 * later load would report success while frames were missing.
 */
#include "engine/SpriteFrameCache.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/PropertyList.h"
#include "engine/GeometryText.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

SpriteFrameCache* gInstance = nullptr;

// The sheet's texture: metadata's textureFileName beside the sheet, else the sheet's own name
// with ".png".
std::string texturePathFor(const std::string& sheetPath, const ValueMap& sheet) {
    auto meta = sheet.find("metadata");
    if (meta != sheet.end()) {
        std::string name = meta->second["textureFileName"].asString();
        if (!name.empty()) {
            if (name[0] == '/') {
                return name;
            }
            // The cut keeps the slash: "/res/ui/coins.plist" with the name "gold.png" gives
            // "/res/ui/gold.png".
            size_t slash = sheetPath.rfind('/');
            return slash == std::string::npos ? name : sheetPath.substr(0, slash + 1) + name;
        }
    }
    size_t dot = sheetPath.rfind('.');
    size_t slash = sheetPath.rfind('/');
    // A dot before the last slash belongs to a directory, not to an extension: "/res/v1.2/coins"
    // becomes "/res/v1.2/coins.png" instead of being cut at "/res/v1".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return sheetPath + ".png";
    }
    return sheetPath.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (gInstance == nullptr) {
        gInstance = new SpriteFrameCache();
    }
    return gInstance;
}

void SpriteFrameCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addFromFile(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    return addFromFile(plist, &textureFile);
}

// A null textureFile means that the sheet itself decides which texture to use; both public
// overloads end here.
bool SpriteFrameCache::addFromFile(const std::string& plist, const std::string* textureFile) {
    std::string full = FileUtils::fullPathForFilename(plist);
    // The resolved path is the key, so two spellings of one file count as one sheet. This test
    // comes before textureFile is looked at: loading a sheet again with another texture leaves the
    // earlier frames as they are.
    if (loadedSheets_.count(full) != 0) {
        return true;
    }
    Value root;
    if (!PropertyList::readFile(full, &root) || !root.isMap()) {
        log("SpriteFrameCache: cannot read the sprite sheet %s", full.c_str());
        return false;
    }
    const ValueMap& sheet = root.asValueMap();
    std::string texturePath = textureFile != nullptr ? FileUtils::fullPathForFilename(*textureFile)
                                                     : texturePathFor(full, sheet);
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (texture == nullptr) {
        log("SpriteFrameCache: no texture %s for the sprite sheet %s", texturePath.c_str(),
            full.c_str());
        return false;
    }
    if (!addSpriteFramesWithDictionary(sheet, texture)) {
        log("SpriteFrameCache: the sprite sheet %s was refused", full.c_str());
        return false;
    }
    // Recorded only after success, so a failed load is tried afresh next time. A sheet whose
    // frames were skipped one by one still counts as loaded.
    loadedSheets_.insert(full);
    return true;
}

// The checks that refuse a whole sheet come before the loop, so a false result means that no frame
// was added or replaced.
bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture) {
    if (texture == nullptr) {
        log("SpriteFrameCache: no texture for a sprite sheet");
        return false;
    }
    int format = 0;
    auto meta = sheet.find("metadata");
    if (meta != sheet.end()) {
        format = meta->second["format"].asInt(0);
    }
    if (format < 0 || format > 2) {
        log("SpriteFrameCache: sprite-sheet format %d is not supported", format);
        return false;
    }
    auto frames = sheet.find("frames");
    if (frames == sheet.end() || !frames->second.isMap()) {
        log("SpriteFrameCache: the sprite sheet has no frames dictionary");
        return false;
    }
    for (const auto& entry : frames->second.asValueMap()) {
        const Value& info = entry.second;
        Rect rect;
        if (!parseRect(info["frame"].asString(), &rect) || rect.size.width < 0 ||
            rect.size.height < 0) {
            log("SpriteFrameCache: frame %s has no valid rectangle, skipped", entry.first.c_str());
            continue;
        }
        Vec2 offset = PointFromString(info["offset"].asString());
        // Preset to the cut size, which stands when the sheet gives no sourceSize.
        Size original = rect.size;
        parseSize(info["sourceSize"].asString(), &original);
        bool rotated = format == 2 && info["rotated"].asBool(false);
        // A rotated frame covers its height across and its width down the texture.
        const float across = rotated ? rect.size.height : rect.size.width;
        const float down = rotated ? rect.size.width : rect.size.height;
        // The texture's edge itself is allowed. Take a texture 150 wide and the frame
        // {{100,0},{40,60}}: upright it ends at 100 + 40 = 140 and fits, but rotated it covers 60
        // across, ends at 160 and is skipped.
        if (rect.origin.x < 0 || rect.origin.y < 0 ||
            rect.origin.x + across > static_cast<float>(texture->getPixelsWide()) ||
            rect.origin.y + down > static_cast<float>(texture->getPixelsHigh())) {
            log("SpriteFrameCache: frame %s lies outside its %dx%d texture, skipped",
                entry.first.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
            continue;
        }
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        // The new frame is autoreleased, and the cache's hold starts here. A name that is already
        // cached gets the new frame, so the sheet loaded last wins.
        addSpriteFrame(frame, entry.first);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr || name.empty()) {
        log("SpriteFrameCache: no frame or no name to add");
        return;
    }
    // A new name gets a null slot first; the reference lets assignRetained change the pointer
    // inside the map.
    SpriteFrame*& slot = frames_[name];
    assignRetained(slot, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        log("SpriteFrameCache: frame '%s' not found", name.c_str());
        return nullptr;
    }
    // The pointer is lent: a caller that keeps the frame past its removal from the cache must
    // retain it.
    return found->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        return;
    }
    SpriteFrame* dropped = found->second;
    // The entry goes before the release, so the map does not hold a pointer to a frame that may be
    // gone.
    frames_.erase(found);
    dropped->release();
    // The cache does not know which sheet the frame came from: it forgets every sheet, so that
    // adding the frame's sheet again reads it rather than finding it loaded without the frame.
    loadedSheets_.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::fullPathForFilename(plist);
    loadedSheets_.erase(full);
    // The cache keeps no list of frames per sheet, so the names come from reading the file again.
    // Frames are matched by name alone: one that another sheet has since put under the same name
    // is removed too. If the file yields no frames dictionary, the cached frames stay.
    ValueMap sheet = PropertyList::dictionaryFromFile(full);
    auto frames = sheet.find("frames");
    if (frames == sheet.end()) {
        log("SpriteFrameCache: no frames to remove from %s", full.c_str());
        return;
    }
    for (const auto& entry : frames->second.asValueMap()) {
        removeSpriteFrameByName(entry.first);
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the cache's own reference. Frames retain their texture, so run this
        // before TextureCache::removeUnusedTextures if the sheets' textures are to go as well.
        if (it->second->getReferenceCount() == 1) {
            SpriteFrame* dropped = it->second;
            it = frames_.erase(it);
            dropped->release();
        } else {
            ++it;
        }
    }
    loadedSheets_.clear();
}

void SpriteFrameCache::removeSpriteFrames() {
    std::map<std::string, SpriteFrame*> dropped;
    // Swapping first leaves the cache already empty while the frames are released, and the loop
    // walks a map that nothing else can reach.
    dropped.swap(frames_);
    loadedSheets_.clear();
    for (auto& entry : dropped) {
        entry.second->release();
    }
}

}  // namespace engine
