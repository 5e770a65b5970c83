#pragma once
// The sprite-frame cache: named frames of sprite sheets, shared by every sprite that shows them.
//
// Sprite-sheet format (a ".plist" property list whose root is a dictionary):
//
//   frames      dictionary: frame name (such as "Coins_Icon.png") -> dictionary:
//     frame       rectangle text "{{x,y},{w,h}}": the frame's origin in the texture and the
//                 picture's own upright width and height, in pixels (required)
//     offset      point text "{x,y}": trimmed centre minus untrimmed centre (default {0,0})
//     sourceSize  size text "{w,h}": the untrimmed size (default: the frame's size)
//     rotated     boolean: the picture lies turned 90 degrees clockwise in the texture, covering
//                 h x w pixels from (x, y); read only when format is 2 (default false)
//   metadata    dictionary (optional):
//     format           integer 0, 1 or 2 (default 0); any other value refuses the sheet
//     textureFileName  the texture's file name, relative to the sheet's directory
//                      (default: the sheet's own path with ".png" in place of its extension)
//
// The text forms are those of engine/GeometryText.h. A frame whose "frame" text is not a
// rectangle, whose size is negative, or that lies outside its texture is skipped with a log
// line; the others still load.

#include <map>
#include <set>
#include <string>

#include "base/Value.h"
#include "engine/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    // Drops every frame and the cache itself (frames still held elsewhere live on).
    static void destroyInstance();

    // Loads every frame of a sheet (asset-relative or absolute path) with its texture. A sheet
    // already loaded is not read again. False (logged) when the sheet, its format or its texture
    // cannot be read; no frame is added then.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture file given by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Adds the frames of an already read sheet dictionary, cut from texture.
    bool addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture);
    // Adds (or replaces) one frame under name; the cache retains it.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame, or null (logged) when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

    // Removes the frame, and forgets which sheets were loaded (the next add of a sheet reads
    // it again, so the sheet that held the frame can bring it back).
    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that the sheet names, and forgets that the sheet was loaded.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops the frames that only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    size_t getSpriteFrameCount() const { return frames_.size(); }

  private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    bool addFromFile(const std::string& plist, const std::string* textureFile);

    std::map<std::string, SpriteFrame*> frames_;
    std::set<std::string> loadedSheets_;
};

}  // namespace engine
