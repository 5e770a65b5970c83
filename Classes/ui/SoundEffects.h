#pragma once
// Sound effects by key: the configuration's "sfx" object maps each key ("button", "close",
// "swipe", "result", ...) to a sound file among the assets.

#include <string>

class SoundEffects {
  public:
    // Plays the sound under key once through the engine's audio engine. Without a
    // configuration, without "sfx", without the key, or with a key that holds no text, nothing
    // plays and nothing is logged.
    static void playSound(const std::string& key);
};
