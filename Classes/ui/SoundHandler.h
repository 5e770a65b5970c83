#pragma once
// The two sound switches of the settings and pause screens.

class SoundHandler {
  public:
    // Background music at volume 0 when muted, else 1.
    static void MuteBgMusic(bool mute);
    // Sound effects at volume 0 when muted, else 1.
    static void MuteEffects(bool mute);
};
