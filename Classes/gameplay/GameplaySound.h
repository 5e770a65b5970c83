#pragma once
// The one-shot sounds of a stage: the weapon's shots, the creatures' attacks, hurts and deaths,
// the power-ups and the hit sounds. None plays on the sound-reduced device
// (LeanPlumVariable::m_isS2).

#include <string>

class GameplaySound {
  public:
    // Plays the sound file once; returns its id, or 0 when nothing played (no file named, or
    // the sound-reduced device).
    static unsigned int play(const std::string& file);
    // Plays the configuration's "sfx" sound under the key, when there is one.
    static void playKey(const std::string& key);
};
