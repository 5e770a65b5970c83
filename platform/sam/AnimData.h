#pragma once
// One parsed ".sam" animation: its frame rate, content size, sprite parts with their key frames,
// and named sections (frame ranges). Read by AnimReader, shared through AnimCache by every
// AnimNode that plays the file; immutable once read.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"

namespace sam {

// Where a part is and how it looks at one frame. The position is the centre of the part's
// image in the animation's content space (origin bottom left, y up); rotation in degrees,
// clockwise; alpha 0 (hidden) to 255.
struct PartPose {
    engine::Vec2 position;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    float alpha = 255.0f;
};

struct PartKey {
    int frame = 0;
    PartPose pose;
};

// A sprite part: a name (the game addresses parts by it, usually an image name such as
// "Button_Face.png"), the full path of its image, its pose when it has no keys, and its keys in
// increasing frame order.
struct PartDef {
    std::string name;
    std::string imagePath;
    PartPose base;
    std::vector<PartKey> keys;
};

// Frames first to last, both shown; the section lasts (last - first + 1) frames.
struct SectionDef {
    std::string name;
    int first = 0;
    int last = 0;
    int length() const { return last - first + 1; }
};

struct AnimData {
    std::string path;       // full path of the file it was read from
    std::string directory;  // that file's directory, with a trailing '/' ("" for none)
    float fps = 0.0f;
    engine::Size size;
    // In drawing order, first at the back. Added through addPart only, which keeps the names
    // indexed; the parts' keys may be changed in place.
    std::vector<PartDef> parts;
    // Added through addSection only.
    std::vector<SectionDef> sections;

    // Appends the part; false (nothing added) when a part of that name is there already.
    bool addPart(PartDef part);
    // Appends the section; false (nothing added) when a section of that name is there already.
    bool addSection(SectionDef section);
    // The section with the exact name, or null.
    const SectionDef* findSection(const std::string& name) const;
    // The index of the part with the exact name, or -1.
    int findPart(const std::string& name) const;
    // The part's pose at a frame (fractions allowed): linear between its keys, held before the
    // first and after the last; its base pose when it has no keys. An index out of range gives
    // the default pose.
    PartPose poseAt(size_t part, float frame) const;

  private:
    // Name to index in parts / sections: a file of many parts reads in linear time.
    std::unordered_map<std::string, size_t> partIndex_;
    std::unordered_map<std::string, size_t> sectionIndex_;
};

}  // namespace sam
