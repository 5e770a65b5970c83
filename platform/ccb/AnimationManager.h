#pragma once
// The named sequences of one scene file and the player that runs them.
//
// The reader builds one manager per file and attaches it to the file's root as the root's user
// object; a screen that plays sequences takes it from there and either keeps it attached or
// holds its own reference and detaches it. Running a sequence replaces the one running; the
// keyframes of its nodes are applied every frame until its duration has passed, then the final
// values are applied, the sequence's name becomes the last completed one and the completion
// callback runs.
//
// Ticking. The manager advances with the director's scheduler, as its own target, never
// paused: it runs whether or not its root (or any animated node) is paused or attached, and
// stops only with the director. It stays alive until its completion callback has returned, even
// when the callback releases the last reference to it; the callback may run another sequence.
//
// Lifetimes. The manager retains every node it animates except its root node, which owns it (a
// cycle otherwise). Whoever destroys a root while its manager lives on clears the root with
// setRootNode(nullptr) first; keyframes of a cleared root are skipped.

#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "ccb/SceneDescription.h"
#include "engine/ActionInstant.h"

namespace engine {
class Node;

namespace ccb {

class AnimationManager : public Ref {
  public:
    // A new autoreleased manager with no sequences.
    static AnimationManager* create();
    ~AnimationManager() override;

    // --- Building (the reader) ------------------------------------------------------------------
    // Adds a sequence; a name already there keeps its first definition (logged).
    void addSequence(const std::string& name, float duration);
    // Adds the keyframes of one property of a node to a sequence; unknown sequences and null
    // nodes are refused with a log line. Nodes other than the root node are retained.
    void addTrack(Node* node, const KeyframeTrack& track);

    // --- Playing --------------------------------------------------------------------------------
    // Starts the sequence from its beginning (its nodes take their first keyframes at once),
    // replacing the one running. False (logged, nothing changed) for an unknown name.
    bool runAnimationsForSequenceNamed(const std::string& name);
    // Stops the running sequence where it is, without completing it.
    void stopAnimations();
    // The running sequence's name, "" when none runs.
    const std::string& getRunningSequenceName() const { return running_; }
    // The name of the sequence that ended last ("" before the first end); inside the
    // completion callback, the one that has just ended.
    const std::string& getLastCompletedSequenceName() const { return lastCompleted_; }
    bool hasSequence(const std::string& name) const;
    // The duration of a sequence, or -1 when there is none of that name.
    float getSequenceDuration(const std::string& name) const;
    std::vector<std::string> getSequenceNames() const;
    // The sequence the file starts by itself ("" when none).
    void setAutoPlaySequenceName(const std::string& name) { autoPlay_ = name; }
    const std::string& getAutoPlaySequenceName() const { return autoPlay_; }

    // The member called each time a sequence ends; a null target or callback clears it. The
    // target is not retained: it is the screen that owns the manager, and clears the callback
    // before it goes.
    void setAnimationCompletedCallback(Ref* target, SEL_CallFunc callback);
    template <class T>
    void setAnimationCompletedCallback(T* target, void (T::*callback)()) {
        setAnimationCompletedCallback(static_cast<Ref*>(target),
                                      static_cast<SEL_CallFunc>(callback));
    }
    void clearAnimationCompletedCallback() { setAnimationCompletedCallback(nullptr, nullptr); }
    Ref* getCompletedCallbackTarget() const { return callbackTarget_; }

    // The root node of the file (not retained). Clearing it skips the root's own keyframes.
    void setRootNode(Node* root);
    Node* getRootNode() const { return root_; }

    // One tick of dt seconds (the scheduler calls it).
    void update(float dt);

  private:
    struct Track {
        Node* node = nullptr;
        bool retained = false;
        KeyframeTrack keys;
    };
    struct Sequence {
        std::string name;
        float duration = 0.0f;
        std::vector<Track> tracks;
    };

    AnimationManager() = default;
    Sequence* find(const std::string& name);
    const Sequence* find(const std::string& name) const;
    void apply(const Sequence& sequence, float time);
    void applyTrack(const Track& track, float time);
    void scheduleTicks();
    void unscheduleTicks();

    std::vector<Sequence> sequences_;
    std::string running_;
    std::string lastCompleted_;
    std::string autoPlay_;
    float elapsed_ = 0.0f;
    Node* root_ = nullptr;
    Ref* callbackTarget_ = nullptr;
    SEL_CallFunc callback_ = nullptr;
};

}  // namespace ccb
}  // namespace engine
