/*
 * Stores parts and sections in vectors, with name maps beside them that hold vector indices, and
 * turns a part's sparse keys into a pose at a given frame.
 */
#include "sam/AnimData.h"

#include <utility>

namespace sam {

namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

bool AnimData::addPart(PartDef part) {
    // The index is the slot the part is about to take. The name has to be read here, before the
    // part is moved into the vector.
    if (!partIndex_.emplace(part.name, parts.size()).second) {
        return false;
    }
    parts.push_back(std::move(part));
    return true;
}

bool AnimData::addSection(SectionDef section) {
    if (!sectionIndex_.emplace(section.name, sections.size()).second) {
        return false;
    }
    sections.push_back(std::move(section));
    return true;
}

const SectionDef* AnimData::findSection(const std::string& name) const {
    auto found = sectionIndex_.find(name);
    // Points into the vector, so a later addSection may invalidate it; take it once the sections
    // are complete.
    return found != sectionIndex_.end() ? &sections[found->second] : nullptr;
}

int AnimData::findPart(const std::string& name) const {
    auto found = partIndex_.find(name);
    return found != partIndex_.end() ? static_cast<int>(found->second) : -1;
}

PartPose AnimData::poseAt(size_t part, float frame) const {
    if (part >= parts.size()) {
        return PartPose();
    }
    const std::vector<PartKey>& keys = parts[part].keys;
    if (keys.empty()) {
        return parts[part].base;
    }
    // Negated so that NaN also lands on the first key.
    if (!(frame > static_cast<float>(keys.front().frame))) {
        return keys.front().pose;
    }
    if (frame >= static_cast<float>(keys.back().frame)) {
        return keys.back().pose;
    }
    // Keys are few per part; a linear walk is cheaper than anything cleverer.
    size_t next = 1;
    while (next < keys.size() && static_cast<float>(keys[next].frame) < frame) {
        ++next;
    }
    const PartKey& a = keys[next - 1];
    const PartKey& b = keys[next];
    // The walk stops with a before the frame and b at or after it, so the divisor is not zero.
    // Keys at 10 and 20 with frame 15 give t = 0.5.
    float t = (frame - static_cast<float>(a.frame)) / static_cast<float>(b.frame - a.frame);
    PartPose pose;
    pose.position = engine::Vec2(lerp(a.pose.position.x, b.pose.position.x, t),
                                 lerp(a.pose.position.y, b.pose.position.y, t));
    pose.scaleX = lerp(a.pose.scaleX, b.pose.scaleX, t);
    pose.scaleY = lerp(a.pose.scaleY, b.pose.scaleY, t);
    pose.rotation = lerp(a.pose.rotation, b.pose.rotation, t);
    pose.alpha = lerp(a.pose.alpha, b.pose.alpha, t);
    return pose;
}

}  // namespace sam
