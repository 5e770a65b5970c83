#include "ccb/SceneFileParser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "base/Json.h"
#include "base/Log.h"

namespace engine {
namespace ccb {

namespace {

using rapidjson::Value;

struct BaseProperty {
    const char* name;
    PropertyKind kind;
};

// The base properties every loader may receive, by name.
const BaseProperty kBaseProperties[] = {
    {"position", PropertyKind::Point},
    {"relativePosition", PropertyKind::Point},
    {"anchor", PropertyKind::Point},
    {"ignoreAnchor", PropertyKind::Check},
    {"scale", PropertyKind::Scale},
    {"rotation", PropertyKind::Float},
    {"visible", PropertyKind::Check},
    {"tag", PropertyKind::Integer},
    {"color", PropertyKind::Color3},
    {"opacity", PropertyKind::Integer},
    {"contentSize", PropertyKind::Size},
    {"spriteFrame", PropertyKind::SpriteFrame},
    {"flipX", PropertyKind::Check},
    {"flipY", PropertyKind::Check},
    {"text", PropertyKind::Text},
    {"fontName", PropertyKind::FontTTF},
    {"fontSize", PropertyKind::Float},
    {"dimensions", PropertyKind::Size},
    {"hAlign", PropertyKind::Integer},
    {"vAlign", PropertyKind::Integer},
    {"normalImage", PropertyKind::SpriteFrame},
    {"selectedImage", PropertyKind::SpriteFrame},
    {"disabledImage", PropertyKind::SpriteFrame},
    {"enabled", PropertyKind::Check},
    {"touchEnabled", PropertyKind::Check},
    {"keypadEnabled", PropertyKind::Check},
};

const char* const kStructuralKeys[] = {"class",  "customClass", "file",
                                       "member", "selector",    "controlSelector",
                                       "custom", "animations",  "children"};

bool isStructural(const char* key) {
    for (const char* s : kStructuralKeys) {
        if (std::strcmp(s, key) == 0) {
            return true;
        }
    }
    return false;
}

const BaseProperty* findBase(const char* key) {
    for (const BaseProperty& p : kBaseProperties) {
        if (std::strcmp(p.name, key) == 0) {
            return &p;
        }
    }
    return nullptr;
}

bool isFiniteNumber(const Value& v) {
    return v.IsNumber() && std::isfinite(v.GetDouble());
}

bool readPair(const Value& v, float* a, float* b) {
    if (!v.IsArray() || v.Size() != 2 || !isFiniteNumber(v[0]) || !isFiniteNumber(v[1])) {
        return false;
    }
    *a = static_cast<float>(v[0].GetDouble());
    *b = static_cast<float>(v[1].GetDouble());
    return true;
}

bool readByte(const Value& v, int* out) {
    if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) {
        return false;
    }
    *out = v.GetInt();
    return true;
}

bool readColor(const Value& v, Color3B* out) {
    int c[3];
    if (!v.IsArray() || v.Size() != 3 || !readByte(v[0], &c[0]) || !readByte(v[1], &c[1]) ||
        !readByte(v[2], &c[2])) {
        return false;
    }
    *out =
        Color3B(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]));
    return true;
}

bool readScale(const Value& v, Vec2* out) {
    if (isFiniteNumber(v)) {
        out->x = out->y = static_cast<float>(v.GetDouble());
        return true;
    }
    return readPair(v, &out->x, &out->y);
}

bool readAlignment(const char* name, const Value& v, int* out) {
    static const char* const kH[] = {"left", "center", "right"};
    static const char* const kV[] = {"top", "center", "bottom"};
    const char* const* names = std::strcmp(name, "hAlign") == 0 ? kH : kV;
    if (!v.IsString()) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (std::strcmp(names[i], v.GetString()) == 0) {
            *out = i;
            return true;
        }
    }
    return false;
}

// Reads a base property's value by its kind; false when the value has the wrong shape.
bool readBase(const BaseProperty& base, const Value& v, PropertyValue* out) {
    out->name = base.name;
    out->kind = base.kind;
    switch (base.kind) {
        case PropertyKind::Point:
            return readPair(v, &out->point.x, &out->point.y);
        case PropertyKind::Size:
            return readPair(v, &out->size.width, &out->size.height) && out->size.width >= 0 &&
                   out->size.height >= 0;
        case PropertyKind::Scale:
            return readScale(v, &out->point);
        case PropertyKind::Float:
            if (!isFiniteNumber(v)) {
                return false;
            }
            out->number = static_cast<float>(v.GetDouble());
            return true;
        case PropertyKind::Check:
            if (!v.IsBool()) {
                return false;
            }
            out->check = v.GetBool();
            return true;
        case PropertyKind::Integer:
            if (out->name == "hAlign" || out->name == "vAlign") {
                return readAlignment(base.name, v, &out->integer);
            }
            if (out->name == "opacity") {
                return readByte(v, &out->integer);
            }
            if (!v.IsInt()) {
                return false;
            }
            out->integer = v.GetInt();
            return true;
        case PropertyKind::Color3:
            return readColor(v, &out->color);
        case PropertyKind::SpriteFrame:
        case PropertyKind::Text:
        case PropertyKind::FontTTF:
        case PropertyKind::String:
            if (!v.IsString()) {
                return false;
            }
            out->text.assign(v.GetString(), v.GetStringLength());
            return true;
    }
    return false;
}

struct AnimatedName {
    const char* name;
    AnimatedProperty property;
};

const AnimatedName kAnimated[] = {
    {"position", AnimatedProperty::Position}, {"scale", AnimatedProperty::Scale},
    {"rotation", AnimatedProperty::Rotation}, {"opacity", AnimatedProperty::Opacity},
    {"color", AnimatedProperty::Color},       {"visible", AnimatedProperty::Visible},
};

bool readEasing(const Value& v, Easing* out) {
    static const struct {
        const char* name;
        Easing easing;
    } kEasings[] = {{"linear", Easing::Linear},
                    {"instant", Easing::Instant},
                    {"easeIn", Easing::EaseIn},
                    {"easeOut", Easing::EaseOut},
                    {"easeInOut", Easing::EaseInOut}};
    if (!v.IsString()) {
        return false;
    }
    for (const auto& e : kEasings) {
        if (std::strcmp(e.name, v.GetString()) == 0) {
            *out = e.easing;
            return true;
        }
    }
    return false;
}

bool readKeyframeValue(AnimatedProperty property, const Value& v, Keyframe* k) {
    switch (property) {
        case AnimatedProperty::Position:
            return readPair(v, &k->vec.x, &k->vec.y);
        case AnimatedProperty::Scale:
            return readScale(v, &k->vec);
        case AnimatedProperty::Rotation:
            if (!isFiniteNumber(v)) {
                return false;
            }
            k->number = static_cast<float>(v.GetDouble());
            return true;
        case AnimatedProperty::Opacity: {
            int byte = 0;
            if (!readByte(v, &byte)) {
                return false;
            }
            k->number = static_cast<float>(byte);
            return true;
        }
        case AnimatedProperty::Color:
            return readColor(v, &k->color);
        case AnimatedProperty::Visible:
            if (!v.IsBool()) {
                return false;
            }
            k->check = v.GetBool();
            return true;
    }
    return false;
}

class Parser {
  public:
    Parser(const std::string& label, SceneDescription* out) : label_(label), out_(out) {}

    bool run(const Value& document) {
        if (!document.IsObject()) {
            return fail("the document is not an object");
        }
        if (json::getInt(document, "version", 0) != 1) {
            return fail("\"version\" must be 1");
        }
        for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
            const char* key = it->name.GetString();
            if (std::strcmp(key, "version") != 0 && std::strcmp(key, "spriteSheets") != 0 &&
                std::strcmp(key, "sequences") != 0 && std::strcmp(key, "autoPlay") != 0 &&
                std::strcmp(key, "root") != 0) {
                log("SceneFileParser: %s: unknown key \"%s\" skipped", label_.c_str(), key);
            }
        }
        if (!readSheets(document) || !readSequences(document)) {
            return false;
        }
        if (const Value* autoPlay = json::member(document, "autoPlay")) {
            if (!autoPlay->IsString() || !hasSequence(autoPlay->GetString())) {
                return fail("\"autoPlay\" must name a sequence");
            }
            out_->autoPlay = autoPlay->GetString();
        }
        const Value* root = json::member(document, "root");
        if (root == nullptr) {
            return fail("the document has no \"root\"");
        }
        return readNode(*root, "root", 0, &out_->root);
    }

    const std::string& error() const { return error_; }

  private:
    bool fail(const std::string& why) {
        if (error_.empty()) {
            error_ = why;
        }
        return false;
    }

    bool hasSequence(const std::string& name) const {
        return std::any_of(out_->sequences.begin(), out_->sequences.end(),
                           [&](const SequenceDescription& s) { return s.name == name; });
    }

    float durationOf(const std::string& name) const {
        for (const SequenceDescription& s : out_->sequences) {
            if (s.name == name) {
                return s.duration;
            }
        }
        return 0.0f;
    }

    bool readSheets(const Value& document) {
        const Value* sheets = json::member(document, "spriteSheets");
        if (sheets == nullptr) {
            return true;
        }
        if (!sheets->IsArray()) {
            return fail("\"spriteSheets\" must be an array of texts");
        }
        for (const Value& sheet : sheets->GetArray()) {
            if (!sheet.IsString() || sheet.GetStringLength() == 0) {
                return fail("\"spriteSheets\" must be an array of texts");
            }
            out_->spriteSheets.emplace_back(sheet.GetString(), sheet.GetStringLength());
        }
        return true;
    }

    bool readSequences(const Value& document) {
        const Value* sequences = json::member(document, "sequences");
        if (sequences == nullptr) {
            return true;
        }
        if (!sequences->IsArray()) {
            return fail("\"sequences\" must be an array");
        }
        for (const Value& s : sequences->GetArray()) {
            if (!json::hasString(s, "name") || !json::hasNumber(s, "duration")) {
                return fail("a sequence needs a \"name\" and a \"duration\"");
            }
            SequenceDescription sequence;
            sequence.name = json::getString(s, "name", "");
            double duration = json::getDouble(s, "duration", -1.0);
            if (sequence.name.empty() || !(duration >= 0.0) || !std::isfinite(duration)) {
                return fail("sequence \"" + sequence.name +
                            "\" needs a name and a duration of 0 or more");
            }
            if (hasSequence(sequence.name)) {
                return fail("sequence \"" + sequence.name + "\" is named twice");
            }
            sequence.duration = static_cast<float>(duration);
            out_->sequences.push_back(sequence);
        }
        return true;
    }

    bool readText(const Value& node, const char* key, const std::string& where, std::string* out) {
        const Value* v = json::member(node, key);
        if (v == nullptr) {
            return true;
        }
        if (!v->IsString()) {
            return fail(where + ": \"" + key + "\" must be a text");
        }
        out->assign(v->GetString(), v->GetStringLength());
        return true;
    }

    bool readNode(const Value& node, const std::string& where, int depth, NodeDescription* out) {
        if (depth > SceneFileParser::kMaxDepth) {
            return fail(where + ": nodes nested too deeply");
        }
        if (!node.IsObject()) {
            return fail(where + ": a node must be an object");
        }
        out->where = where;
        if (!json::hasString(node, "class") || json::getString(node, "class", "").empty()) {
            return fail(where + ": a node needs a \"class\"");
        }
        out->className = json::getString(node, "class", "");
        if (!readText(node, "customClass", where, &out->customClass) ||
            !readText(node, "file", where, &out->file) ||
            !readText(node, "member", where, &out->member) ||
            !readText(node, "selector", where, &out->selector) ||
            !readText(node, "controlSelector", where, &out->controlSelector)) {
            return false;
        }
        if ((out->className == "File") != !out->file.empty()) {
            return fail(where + ": a \"File\" node, and only that, names a \"file\"");
        }
        for (auto it = node.MemberBegin(); it != node.MemberEnd(); ++it) {
            const char* key = it->name.GetString();
            if (isStructural(key)) {
                continue;
            }
            const BaseProperty* base = findBase(key);
            if (base == nullptr) {
                log("SceneFileParser: %s: %s: unknown property \"%s\" skipped", label_.c_str(),
                    where.c_str(), key);
                continue;
            }
            PropertyValue value;
            if (!readBase(*base, it->value, &value)) {
                log("SceneFileParser: %s: %s: property \"%s\" has the wrong value, skipped",
                    label_.c_str(), where.c_str(), key);
                continue;
            }
            out->properties.push_back(std::move(value));
        }
        if (!readCustom(node, where, out) || !readAnimations(node, where, out)) {
            return false;
        }
        const Value* children = json::member(node, "children");
        if (children == nullptr) {
            return true;
        }
        if (!children->IsArray()) {
            return fail(where + ": \"children\" must be an array");
        }
        out->children.resize(children->Size());
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            if (!readNode((*children)[i], where + "/children[" + std::to_string(i) + "]", depth + 1,
                          &out->children[i])) {
                return false;
            }
        }
        return true;
    }

    bool readCustom(const Value& node, const std::string& where, NodeDescription* out) {
        const Value* custom = json::member(node, "custom");
        if (custom == nullptr) {
            return true;
        }
        if (!custom->IsObject()) {
            return fail(where + ": \"custom\" must be an object");
        }
        for (auto it = custom->MemberBegin(); it != custom->MemberEnd(); ++it) {
            PropertyValue value;
            value.name.assign(it->name.GetString(), it->name.GetStringLength());
            const Value& v = it->value;
            if (v.IsString()) {
                value.kind = PropertyKind::String;
                value.text.assign(v.GetString(), v.GetStringLength());
            } else if (v.IsBool()) {
                value.kind = PropertyKind::Check;
                value.check = v.GetBool();
            } else if (v.IsInt()) {
                value.kind = PropertyKind::Integer;
                value.integer = v.GetInt();
            } else {
                log("SceneFileParser: %s: %s: custom property \"%s\" is not a text, a check or "
                    "an integer, skipped",
                    label_.c_str(), where.c_str(), value.name.c_str());
                continue;
            }
            out->custom.push_back(std::move(value));
        }
        return true;
    }

    bool readAnimations(const Value& node, const std::string& where, NodeDescription* out) {
        const Value* animations = json::member(node, "animations");
        if (animations == nullptr) {
            return true;
        }
        if (!animations->IsObject()) {
            return fail(where + ": \"animations\" must be an object");
        }
        for (auto s = animations->MemberBegin(); s != animations->MemberEnd(); ++s) {
            std::string sequence = s->name.GetString();
            if (!hasSequence(sequence)) {
                return fail(where + ": animations for the unknown sequence \"" + sequence + "\"");
            }
            if (!s->value.IsObject()) {
                return fail(where + ": the animations of \"" + sequence + "\" must be an object");
            }
            for (auto p = s->value.MemberBegin(); p != s->value.MemberEnd(); ++p) {
                KeyframeTrack track;
                track.sequence = sequence;
                if (!readTrack(p->name.GetString(), p->value, where, &track)) {
                    return false;
                }
                out->tracks.push_back(std::move(track));
            }
        }
        return true;
    }

    bool readTrack(const char* property, const Value& keyframes, const std::string& where,
                   KeyframeTrack* track) {
        const std::string context = where + ": \"" + track->sequence + "\"/" + property;
        const AnimatedName* animated = nullptr;
        for (const AnimatedName& a : kAnimated) {
            if (std::strcmp(a.name, property) == 0) {
                animated = &a;
            }
        }
        if (animated == nullptr) {
            return fail(context + ": this property cannot be animated");
        }
        track->property = animated->property;
        if (!keyframes.IsArray() || keyframes.Empty()) {
            return fail(context + ": keyframes must be a non-empty array");
        }
        const float duration = durationOf(track->sequence);
        for (const Value& k : keyframes.GetArray()) {
            Keyframe frame;
            const Value* value = json::member(k, "value");
            double time = json::getDouble(k, "time", -1.0);
            if (!json::hasNumber(k, "time") || !(time >= 0.0) || !std::isfinite(time) ||
                value == nullptr || !readKeyframeValue(track->property, *value, &frame)) {
                return fail(context + ": a keyframe needs a \"time\" of 0 or more and a value");
            }
            if (const Value* easing = json::member(k, "easing")) {
                if (!readEasing(*easing, &frame.easing)) {
                    return fail(context + ": unknown easing");
                }
            }
            if (track->property == AnimatedProperty::Visible) {
                frame.easing = Easing::Instant;
            }
            if (time > duration) {
                log("SceneFileParser: %s: %s: keyframe at %.3f s after the sequence's end, moved "
                    "to %.3f s",
                    label_.c_str(), context.c_str(), time, duration);
                time = duration;
            }
            frame.time = static_cast<float>(time);
            track->keyframes.push_back(frame);
        }
        std::stable_sort(track->keyframes.begin(), track->keyframes.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        return true;
    }

    std::string label_;
    SceneDescription* out_;
    std::string error_;
};

}  // namespace

bool SceneFileParser::parse(const std::string& text, const std::string& label,
                            SceneDescription* out, std::string* error) {
    *out = SceneDescription();
    rapidjson::Document document;
    std::string why;
    if (!json::parse(document, text, &why)) {
        if (error != nullptr) {
            *error = "not JSON: " + why;
        }
        return false;
    }
    Parser parser(label, out);
    if (!parser.run(document)) {
        if (error != nullptr) {
            *error = parser.error();
        }
        *out = SceneDescription();
        return false;
    }
    return true;
}

}  // namespace ccb
}  // namespace engine
