#pragma once
// What an AnimNode tells its listener. Both calls come from the node's per-frame update on the
// main thread; the listener may play, pause, recolour or remove the node from inside them.

#include <string>

namespace sam {

class AnimListener {
  public:
    virtual ~AnimListener() = default;

    // A section has reached its end: once for a section played once, at the end of every cycle
    // for a looped one. section is the name of the section that ended.
    virtual void OnAnimSectionEnd(int animId, const std::string& section) {
        (void)animId;
        (void)section;
    }
    // A time event registered on the node has been reached in its section.
    virtual void OnTimeEvent(int animId, const std::string& section, int eventId) {
        (void)animId;
        (void)section;
        (void)eventId;
    }
};

}  // namespace sam
