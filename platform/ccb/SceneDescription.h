#pragma once
// What a scene file says, checked and typed, before any node exists: the tree that
// SceneFileParser produces from the text (FORMAT.md) and SceneReader turns into nodes.

#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
namespace ccb {

// The kind of a property value; it decides which loader hook receives it.
enum class PropertyKind {
    Point,        // position, anchor
    Size,         // contentSize, dimensions
    Scale,        // scale (x and y)
    Float,        // rotation, fontSize
    Check,        // booleans, base and custom
    Integer,      // tag, opacity, alignments, custom integers
    Color3,       // color
    SpriteFrame,  // spriteFrame and the menu item images: a frame name or an image file
    Text,         // the label's string
    FontTTF,      // the label's font
    String,       // custom texts
};

struct PropertyValue {
    std::string name;
    PropertyKind kind = PropertyKind::Integer;
    Vec2 point;  // Point and Scale (x, y)
    Size size;
    float number = 0.0f;
    bool check = false;
    int integer = 0;
    Color3B color;
    std::string text;  // SpriteFrame, Text, FontTTF, String
};

enum class AnimatedProperty { Position, Scale, Rotation, Opacity, Color, Visible };

enum class Easing { Linear, Instant, EaseIn, EaseOut, EaseInOut };

struct Keyframe {
    float time = 0.0f;
    Easing easing = Easing::Linear;
    Vec2 vec;             // Position, Scale
    float number = 0.0f;  // Rotation, Opacity
    Color3B color;
    bool check = false;  // Visible
};

// The keyframes of one property of one node in one sequence, sorted by time.
struct KeyframeTrack {
    std::string sequence;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keyframes;
};

// How a node's "position" is read (FORMAT.md, "Layout").
enum class PositionType { BottomLeft, TopLeft, TopRight, BottomRight, Percent, Scaled };
// How a node's "contentSize" and "scale" are read.
enum class SizeType { Absolute, Percent, Scaled };
enum class ScaleType { Absolute, Scaled };

struct NodeDescription {
    std::string className;    // engine kind, or "File"
    std::string customClass;  // "" when none
    std::string file;         // "File" only
    std::string member;
    std::string selector;
    std::string controlSelector;
    std::vector<PropertyValue> properties;  // base properties, file order
    std::vector<PropertyValue> custom;      // custom properties, file order
    std::vector<KeyframeTrack> tracks;
    std::vector<NodeDescription> children;
    PositionType positionType = PositionType::BottomLeft;
    SizeType sizeType = SizeType::Absolute;
    ScaleType scaleType = ScaleType::Absolute;
    // Where the node sits in the file ("root/children[2]"), for log lines.
    std::string where;
};

struct SequenceDescription {
    std::string name;
    float duration = 0.0f;
};

struct SceneDescription {
    std::vector<std::string> spriteSheets;
    std::vector<SequenceDescription> sequences;
    std::string autoPlay;
    NodeDescription root;
};

}  // namespace ccb
}  // namespace engine
