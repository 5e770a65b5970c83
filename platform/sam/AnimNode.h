#pragma once
// A node that plays a ".sam" animation: one sprite child per part of the file, posed every frame
// from the section being played.
//
// Timing. The node advances with the engine's scheduler by dt x fps frames a frame. A section of
// frames first..last lasts (last - first + 1) frames; the play position runs from 0 to that
// length. Reaching the length ends the section: a section played once stops on its last frame,
// a looped one starts over. Each end is reported to the listener (OnAnimSectionEnd); while the
// node is paused nothing advances, so no end is reported.
//
// Time events are registered per section with an id and a time given as a fraction of the
// section's length (0 its start, 1 its end). An event fires once per pass of its section when
// the play position reaches its time; events due in the same frame fire in time order, and an
// event at the end fires before the end is reported. Setting the current frame counts the events
// before the new frame as passed. An event can also be registered at a time in seconds from the
// section's start; a time past the section's end then fires at the end, before the end is
// reported.
//
// Flipping mirrors the drawing left to right about the node's anchor point: each part's
// position, rotation and picture are mirrored; the node's own geometry does not change.
//
// The listener is not retained: it is the node's owner (usually its parent), which clears it
// with setListener(nullptr) before it goes away while the node may live on. From inside a
// listener call the node may be played, paused, changed or removed; the rest of that frame's
// advance is then dropped.
//
// Parts are addressed by the names the file gives them. Recolouring multiplies a part: its
// colour is the tint's red, green and blue, its opacity the key's alpha times the tint's alpha
// (alpha 0 hides it).

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "sam/AnimData.h"
#include "sam/AnimListener.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace sam {

class AnimNode : public engine::Node {
  public:
    // A new autoreleased node playing the file at fullPath (read through AnimCache) with the
    // animation id that its listener calls carry. Null, with a log line, when the file cannot
    // be read, is malformed or one of its images cannot be loaded. No section plays until
    // playSection is called; the node shows the file's first section's first frame.
    static AnimNode* create(const std::string& fullPath, int animId, AnimListener* listener);

    ~AnimNode() override;

    // Plays the section from its first frame, once or looped, and unpauses the node. False
    // (logged, nothing changed) when the file has no such section.
    bool playSection(const std::string& section, bool loop = false);
    bool hasSection(const std::string& section) const;
    // The section last played ("" before the first playSection).
    const std::string& currentSectionName() const { return sectionName_; }
    bool isLooping() const { return loop_; }
    // A section played once has reached its end and stopped there.
    bool isSectionFinished() const { return finished_; }

    // Frames of the current section (0 when none plays) and the frame shown.
    int getStartFrame() const;
    int getEndFrame() const;
    int getCurrentFrame() const;
    // Moves within the current section (clamped to its frames, logged when out of them). A
    // section that had finished plays on from there.
    void setCurrentFrame(int frame);
    // The frames of any section of the file; false when there is no such section.
    bool getSectionFrames(const std::string& section, int* first, int* last) const;

    void pause();
    void resume();
    bool isPaused() const { return animPaused_; }

    // Registers (or moves) the time event (section, eventId) at a fraction of the section's
    // length, clamped to 0..1. False (logged) when the file has no such section.
    bool addTimeEvent(const std::string& section, int eventId, float time);
    // Removes the event; an event that is not registered is ignored.
    // Registers (or moves) the time event at `seconds` from the section's start (negative or
    // not a number: its start; past its end: its end). False (logged) when there is no such
    // section.
    bool addTimeEventAtSeconds(const std::string& section, int eventId, float seconds);
    void removeTimeEvent(const std::string& section, int eventId);
    bool hasTimeEvent(const std::string& section, int eventId) const;

    // Tints the part (see above). False (logged) when there is no such part.
    bool recolorPart(const std::string& part, const engine::Color4B& color);
    // Shows another image in the part: a frame of the sprite-frame cache with that name, else
    // an image file of that name beside the .sam file, else an asset of that name. False
    // (logged, nothing changed) when the part or the image does not exist.
    bool replacePartImage(const std::string& part, const std::string& image);
    // Shows the part's own image again. False (logged) when there is no such part.
    bool restorePartImage(const std::string& part);
    // Mirrors the drawing about the anchor point (see above), or shows it as drawn again.
    void setFlipX(bool flip);
    bool isFlipX() const { return flipX_; }

    // The mirror follows the anchor and the content size.
    void setAnchorPoint(const engine::Vec2& anchor) override;
    void setContentSize(const engine::Size& size) override;

    // The sprite that draws the part, or null.
    engine::Sprite* getPartSprite(const std::string& part) const;

    int getAnimId() const { return animId_; }
    AnimListener* getListener() const { return listener_; }
    void setListener(AnimListener* listener) { listener_ = listener; }
    const std::string& getFilePath() const { return data_->path; }
    float getFps() const { return data_->fps; }

    // The parts draw with the node's shader program (a silhouette covers the whole drawing).
    void visit(engine::DrawVisitor& visitor, const engine::AffineTransform& parentToWorld) override;

    void update(float dt) override;
    void cleanup() override;

  private:
    struct TimeEvent {
        std::string section;
        int id = 0;
        float time = 0.0f;
        bool fired = false;
    };
    struct Part {
        engine::Sprite* sprite = nullptr;         // a child of the node, also retained here
        engine::Texture2D* ownTexture = nullptr;  // retained
        engine::Color4B tint;
    };

    AnimNode() = default;
    bool initWithData(std::shared_ptr<const AnimData> data, int animId, AnimListener* listener);
    double sectionLength() const;
    // Re-arms the current section's events: those before the play position count as passed.
    void armEvents();
    TimeEvent* nextDueEvent(double position);
    void applyPose();
    // Shows the whole texture in the sprite, untrimmed and unrotated.
    static void showWhole(engine::Sprite* sprite, engine::Texture2D* texture);

    std::shared_ptr<const AnimData> data_;
    std::vector<Part> parts_;
    std::vector<TimeEvent> events_;
    const SectionDef* section_ = nullptr;  // points into data_, which the node holds
    std::string sectionName_;
    double position_ = 0.0;  // frames since the section's first frame
    bool loop_ = false;
    bool finished_ = false;
    bool animPaused_ = false;
    bool flipX_ = false;
    // Bumped by everything that changes what plays, so an update can tell that a listener call
    // took over the node.
    unsigned int generation_ = 0;
    int animId_ = 0;
    AnimListener* listener_ = nullptr;
};

}  // namespace sam
