/*
 * Plays sections of a parsed animation by posing one sprite per part. The play position, counted
 * in frames from the section's start, is the central state: update advances it, fires the time
 * events it reaches and reports section ends, and applyPose turns it into sprite positions,
 * colours and opacities. Listener calls happen in the middle of an update and may change what
 * plays, so playSection, setCurrentFrame, pause and cleanup bump a generation counter that the
 * running update compares after its calls. Sprites, part definitions and tints share one index,
 * fixed when the node is built.
 */
#include "sam/AnimNode.h"

#include <algorithm>
#include <cmath>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "sam/AnimCache.h"

namespace sam {

namespace {

// A frame so long that a looped section would end thousands of times (a debugger stop, a
// stalled device) reports this many ends and drops the rest.
constexpr int kMaxEndsPerUpdate = 1000;

// Holds a reference for the length of a scope, so that a listener releasing the node's last
// owner does not free it under the running update.
class KeepAlive {
  public:
    explicit KeepAlive(engine::Ref* ref) : ref_(ref) { ref_->retain(); }
    ~KeepAlive() { ref_->release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

  private:
    engine::Ref* ref_;
};

}  // namespace

AnimNode* AnimNode::create(const std::string& fullPath, int animId, AnimListener* listener) {
    std::shared_ptr<const AnimData> data = AnimCache::getInstance()->load(fullPath);
    if (data == nullptr) {
        engine::log("AnimNode::create: no animation from %s", fullPath.c_str());
        return nullptr;
    }
    auto* node = new AnimNode();
    // A failed init may leave some parts already built; the destructor releases the sprites and
    // textures gathered so far.
    if (!node->initWithData(std::move(data), animId, listener)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

AnimNode::~AnimNode() {
    for (Part& part : parts_) {
        if (part.sprite != nullptr) {
            part.sprite->release();
        }
        if (part.ownTexture != nullptr) {
            part.ownTexture->release();
        }
    }
}

bool AnimNode::initWithData(std::shared_ptr<const AnimData> data, int animId,
                            AnimListener* listener) {
    if (!Node::init()) {
        return false;
    }
    data_ = std::move(data);
    animId_ = animId;
    listener_ = listener;
    setContentSize(data_->size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    for (size_t i = 0; i < data_->parts.size(); ++i) {
        const PartDef& def = data_->parts[i];
        engine::Sprite* sprite = engine::Sprite::create(def.imagePath);
        if (sprite == nullptr) {
            engine::log("AnimNode::create: %s: the image %s of part %s cannot be loaded",
                        data_->path.c_str(), def.imagePath.c_str(), def.name.c_str());
            return false;
        }
        Part part;
        part.sprite = sprite;
        // Retained apart from the child list, so the pointer in parts_ stays valid even if the
        // sprite is removed from the node.
        sprite->retain();
        // Remembered so that restorePartImage can bring the first picture back after
        // replacePartImage has swapped it.
        part.ownTexture = sprite->getTexture();
        if (part.ownTexture != nullptr) {
            part.ownTexture->retain();
        }
        parts_.push_back(part);
        // The part's index is also its z order, so later parts draw over earlier ones.
        addChild(sprite, static_cast<int>(i));
    }
    applyPose();
    scheduleUpdate();
    return true;
}

bool AnimNode::playSection(const std::string& section, bool loop) {
    const SectionDef* def = data_->findSection(section);
    if (def == nullptr) {
        engine::log("AnimNode::playSection: %s has no section \"%s\"", data_->path.c_str(),
                    section.c_str());
        return false;
    }
    // Stays valid because data_ keeps the parsed animation alive and const.
    section_ = def;
    sectionName_ = def->name;
    loop_ = loop;
    position_ = 0.0;
    finished_ = false;
    animPaused_ = false;
    ++generation_;
    // Comes after the name and position are set, since it compares this section's events with the
    // new position. At position 0 no event counts as passed, not even one at time 0.
    armEvents();
    applyPose();
    return true;
}

bool AnimNode::hasSection(const std::string& section) const {
    return data_->findSection(section) != nullptr;
}

int AnimNode::getStartFrame() const {
    return section_ != nullptr ? section_->first : 0;
}

int AnimNode::getEndFrame() const {
    return section_ != nullptr ? section_->last : 0;
}

int AnimNode::getCurrentFrame() const {
    if (section_ == nullptr) {
        return 0;
    }
    int offset = static_cast<int>(std::floor(position_));
    // A finished section rests at its full length, one past the last offset. For frames 5 to 14
    // the position is then 10, and the cap at 9 gives frame 14.
    return section_->first + std::min(offset, section_->length() - 1);
}

void AnimNode::setCurrentFrame(int frame) {
    if (section_ == nullptr) {
        engine::log("AnimNode::setCurrentFrame: %s plays no section", data_->path.c_str());
        return;
    }
    if (frame < section_->first || frame > section_->last) {
        engine::log("AnimNode::setCurrentFrame: frame %d is outside \"%s\" (%d-%d)", frame,
                    sectionName_.c_str(), section_->first, section_->last);
        frame = std::max(section_->first, std::min(frame, section_->last));
    }
    position_ = static_cast<double>(frame - section_->first);
    finished_ = false;
    // Called from a listener, this ends the running update, which would otherwise overwrite the
    // position just set.
    ++generation_;
    armEvents();
    applyPose();
}

bool AnimNode::getSectionFrames(const std::string& section, int* first, int* last) const {
    const SectionDef* def = data_->findSection(section);
    if (def == nullptr) {
        return false;
    }
    if (first != nullptr) {
        *first = def->first;
    }
    if (last != nullptr) {
        *last = def->last;
    }
    return true;
}

void AnimNode::pause() {
    animPaused_ = true;
    // update tests the pause flag only on entry, so the bump is what stops it when a listener
    // pauses the node. A listener that pauses and resumes in one call still drops the rest of that
    // frame's advance.
    ++generation_;
}

void AnimNode::resume() {
    animPaused_ = false;
}

bool AnimNode::addTimeEvent(const std::string& section, int eventId, float time) {
    const SectionDef* def = data_->findSection(section);
    if (def == nullptr) {
        engine::log("AnimNode::addTimeEvent: %s has no section \"%s\"", data_->path.c_str(),
                    section.c_str());
        return false;
    }
    // NaN and both infinities become 0, the section's start; other values are clamped.
    float clamped = std::isfinite(time) ? std::max(0.0f, std::min(time, 1.0f)) : 0.0f;
    TimeEvent* event = nullptr;
    for (TimeEvent& existing : events_) {
        if (existing.section == section && existing.id == eventId) {
            event = &existing;
        }
    }
    if (event == nullptr) {
        events_.push_back(TimeEvent());
        event = &events_.back();
        event->section = section;
        event->id = eventId;
    }
    // An event that exists already is moved, and whether it has fired is worked out afresh, so
    // moving it ahead of the position lets it fire again in the same pass.
    event->time = clamped;
    // Strictly before the position counts as passed. With 20 frames and position 10, time 0.25
    // (frame 5) is marked fired, while 0.5 (frame 10) is still due at the next advance.
    event->fired = section_ != nullptr && section == sectionName_ &&
                   static_cast<double>(clamped) * sectionLength() < position_;
    return true;
}

bool AnimNode::addTimeEventAtSeconds(const std::string& section, int eventId, float seconds) {
    const SectionDef* def = data_->findSection(section);
    if (def == nullptr) {
        engine::log("AnimNode::addTimeEventAtSeconds: %s has no section \"%s\"",
                    data_->path.c_str(), section.c_str());
        return false;
    }
    const float frames = std::isfinite(seconds) ? seconds * data_->fps : 0.0f;
    // At 24 fps in a section of 48 frames, 0.5 seconds is 12 frames, or 0.25 of the length. 3
    // seconds gives 1.5, which addTimeEvent clamps to 1.
    return addTimeEvent(section, eventId, frames / static_cast<float>(def->length()));
}

void AnimNode::removeTimeEvent(const std::string& section, int eventId) {
    events_.erase(
        std::remove_if(events_.begin(), events_.end(),
                       [&](const TimeEvent& e) { return e.section == section && e.id == eventId; }),
        events_.end());
}

bool AnimNode::hasTimeEvent(const std::string& section, int eventId) const {
    for (const TimeEvent& e : events_) {
        if (e.section == section && e.id == eventId) {
            return true;
        }
    }
    return false;
}

bool AnimNode::recolorPart(const std::string& part, const engine::Color4B& color) {
    int index = data_->findPart(part);
    if (index < 0) {
        engine::log("AnimNode::recolorPart: %s has no part \"%s\"", data_->path.c_str(),
                    part.c_str());
        return false;
    }
    // Kept in the part and not just set on the sprite, because applyPose rewrites the sprite's
    // colour and opacity each time it runs.
    parts_[static_cast<size_t>(index)].tint = color;
    applyPose();
    return true;
}

bool AnimNode::replacePartImage(const std::string& part, const std::string& image) {
    int index = data_->findPart(part);
    if (index < 0) {
        engine::log("AnimNode::replacePartImage: %s has no part \"%s\"", data_->path.c_str(),
                    part.c_str());
        return false;
    }
    engine::Sprite* sprite = parts_[static_cast<size_t>(index)].sprite;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // A cached sprite frame wins over files. An empty name skips this lookup and the texture load
    // below, and so ends in the failure branch with the old picture still showing.
    if (!image.empty() && frames->hasSpriteFrame(image)) {
        sprite->setDisplayFrame(frames->getSpriteFrameByName(image));
        return true;
    }
    std::string beside = data_->directory + image;
    std::string path = engine::FileUtils::isFileExist(beside)
                           ? beside
                           : engine::FileUtils::fullPathForFilename(image);
    engine::Texture2D* texture =
        image.empty() ? nullptr : engine::TextureCache::getInstance()->addImage(path);
    if (texture == nullptr) {
        engine::log("AnimNode::replacePartImage: no image \"%s\" for part \"%s\" of %s",
                    image.c_str(), part.c_str(), data_->path.c_str());
        return false;
    }
    showWhole(sprite, texture);
    return true;
}

bool AnimNode::restorePartImage(const std::string& part) {
    int index = data_->findPart(part);
    if (index < 0) {
        engine::log("AnimNode::restorePartImage: %s has no part \"%s\"", data_->path.c_str(),
                    part.c_str());
        return false;
    }
    Part& p = parts_[static_cast<size_t>(index)];
    showWhole(p.sprite, p.ownTexture);
    return true;
}

void AnimNode::showWhole(engine::Sprite* sprite, engine::Texture2D* texture) {
    if (texture == nullptr) {
        // A part whose sprite was created without a texture gets that state back on restore.
        sprite->setTexture(nullptr);
        return;
    }
    // As a frame of its own, so that nothing of a sheet's frame shown before (its trim offset,
    // its rotation) stays behind.
    const engine::Size size = texture->getContentSize();
    sprite->setDisplayFrame(engine::SpriteFrame::createWithTexture(
        texture, engine::Rect(0, 0, size.width, size.height)));
}

void AnimNode::setFlipX(bool flip) {
    flipX_ = flip;
    applyPose();
}

void AnimNode::setAnchorPoint(const engine::Vec2& anchor) {
    Node::setAnchorPoint(anchor);
    // The anchor matters to the pose only as the mirror line, so an unflipped node needs no new
    // pose.
    if (flipX_) {
        applyPose();
    }
}

void AnimNode::setContentSize(const engine::Size& size) {
    Node::setContentSize(size);
    // applyPose reads data_, which is null until initWithData stores it.
    if (flipX_ && data_ != nullptr) {
        applyPose();
    }
}

engine::Sprite* AnimNode::getPartSprite(const std::string& part) const {
    int index = data_->findPart(part);
    return index < 0 ? nullptr : parts_[static_cast<size_t>(index)].sprite;
}

void AnimNode::visit(engine::DrawVisitor& visitor, const engine::AffineTransform& parentToWorld) {
    for (Part& part : parts_) {
        // The node's program is pushed down before the children draw, so a program set directly on
        // a part's sprite lasts only until the next visit.
        if (part.sprite->getShaderProgram() != getShaderProgram()) {
            part.sprite->setShaderProgram(getShaderProgram());
        }
    }
    Node::visit(visitor, parentToWorld);
}

// Spends the step in passes, each reaching at most the section's end. In a looped section of 10
// frames at position 8, a step of 5 gives target 13: events up to 10 fire, the end is reported,
// and the 3 frames left over carry the next pass to position 3.
void AnimNode::update(float dt) {
    if (animPaused_ || section_ == nullptr || finished_) {
        return;
    }
    KeepAlive keep(this);
    const unsigned int generation = generation_;
    // NaN and negative steps advance nothing.
    double frames = dt > 0.0f ? static_cast<double>(dt) * data_->fps : 0.0;
    int ends = 0;
    for (;;) {
        const double length = sectionLength();
        // Fixed before any event fires, because the loop below moves position_ to each event's
        // time and the step must not be counted from there.
        const double target = position_ + frames;
        while (TimeEvent* event = nextDueEvent(std::min(target, length))) {
            // Marked before the listener runs; otherwise the next search would return the same
            // event.
            event->fired = true;
            // Copied because the listener may add or remove events, which can move or destroy the
            // entry that event points to.
            const int id = event->id;
            // Shows the frame of the event while its listener runs. The max keeps an event that is
            // due late from pulling the position back.
            position_ = std::max(position_, static_cast<double>(event->time) * length);
            applyPose();
            // Read again for each call, since an earlier call may have cleared the listener.
            if (listener_ != nullptr) {
                // A copy: the listener may play another section while it reads the name.
                const std::string section = sectionName_;
                listener_->OnTimeEvent(animId_, section, id);
            }
            if (generation != generation_) {
                return;
            }
        }
        if (target < length) {
            position_ = target;
            applyPose();
            return;
        }
        frames = target - length;
        const std::string ended = sectionName_;
        // The state after the end is set before the listener hears of it, so a section that the
        // listener starts is not overwritten here.
        if (loop_) {
            position_ = 0.0;
            armEvents();
        } else {
            position_ = length;
            finished_ = true;
        }
        applyPose();
        if (listener_ != nullptr) {
            listener_->OnAnimSectionEnd(animId_, ended);
        }
        if (!loop_ || generation != generation_ || finished_) {
            return;
        }
        if (++ends >= kMaxEndsPerUpdate) {
            // Skips the remaining whole cycles without reporting them: 25003 frames left in a
            // section of 10 put the position at 3.
            position_ = std::fmod(frames, length);
            applyPose();
            return;
        }
    }
}

void AnimNode::cleanup() {
    // A listener that removes the node from inside a callback ends that frame's advance.
    ++generation_;
    Node::cleanup();
}

double AnimNode::sectionLength() const {
    return section_ != nullptr ? static_cast<double>(section_->length()) : 1.0;
}

void AnimNode::armEvents() {
    const double length = sectionLength();
    for (TimeEvent& e : events_) {
        if (e.section == sectionName_) {
            e.fired = static_cast<double>(e.time) * length < position_;
        }
    }
}

AnimNode::TimeEvent* AnimNode::nextDueEvent(double position) {
    const double length = sectionLength();
    TimeEvent* next = nullptr;
    for (TimeEvent& e : events_) {
        if (e.fired || e.section != sectionName_ ||
            static_cast<double>(e.time) * length > position) {
            continue;
        }
        // The earliest due event wins. The strict comparison leaves events with equal times in the
        // order they were registered.
        if (next == nullptr || e.time < next->time) {
            next = &e;
        }
    }
    return next;
}

void AnimNode::applyPose() {
    float frame = 0.0f;
    if (section_ != nullptr) {
        // The cap holds the last frame for its full duration. In frames 5 to 14, position 9.6
        // would be 14.6 and is shown as 14, as is the finished position 10.
        frame = static_cast<float>(std::min(static_cast<double>(section_->first) + position_,
                                            static_cast<double>(section_->last)));
    } else if (!data_->sections.empty()) {
        frame = static_cast<float>(data_->sections.front().first);
    }
    // The mirror line: the anchor's x in the content.
    const float mirrorX = 2.0f * getAnchorPointInPoints().x;
    for (size_t i = 0; i < parts_.size(); ++i) {
        PartPose pose = data_->poseAt(i, frame);
        if (flipX_) {
            // With the anchor at x 50, mirrorX is 100 and a part at 30 moves to 70.
            pose.position.x = mirrorX - pose.position.x;
            pose.rotation = -pose.rotation;
        }
        const Part& part = parts_[i];
        engine::Sprite* sprite = part.sprite;
        sprite->setPosition(pose.position);
        sprite->setScaleX(pose.scaleX);
        sprite->setScaleY(pose.scaleY);
        sprite->setRotation(pose.rotation);
        sprite->setFlipX(flipX_);
        // Key alpha 128 with tint alpha 128 gives 64.25, rounded to 64. The clamp keeps
        // out-of-range key values within what the cast to uint8_t can hold.
        float alpha = std::round(pose.alpha * static_cast<float>(part.tint.a) / 255.0f);
        alpha = std::max(0.0f, std::min(alpha, 255.0f));
        sprite->setOpacity(static_cast<uint8_t>(alpha));
        // Tested after rounding, so a part whose alpha falls below 0.5 is hidden altogether.
        sprite->setVisible(alpha > 0.0f);
        sprite->setColor(engine::Color3B(part.tint.r, part.tint.g, part.tint.b));
    }
}

}  // namespace sam
