#pragma once
// The player's saved state, brought up once per process before anything reads, changes or
// saves it: on a later run "inventory.dat" and "analytics.dat" are loaded; on the first run the
// starting items are granted and saved.
//
// The splash brings it up at start-up. A purchase credit that arrives before the splash brings
// it up first, so the credit lands on the player's items (never on an empty inventory that its
// save would then write over the file), and the splash's own bring-up later finds it done and
// does not load the file again over the credit.
//
// The first run: no "inventory.dat" loads and the setting "isFirstRun" is false. A player whose
// settings were lost but whose inventory survives is on a later run, so the grant is never saved
// over the player's items. The grant is saved (the inventory, then the counters) before
// "isFirstRun" is set and flushed, so a start cut short never leaves the flag set without the
// grant on disk.

class PlayerData {
  public:
    enum class Start {
        NOT_YET,    // not brought up in this process
        FIRST_RUN,  // the starting items were granted
        LATER_RUN,  // the saves were loaded (or were missing on a later run)
    };

    // Brings the state up unless that is done already; returns how this process started.
    static Start bringUp();
    static Start start() { return start_; }
    static bool isUp() { return start_ != Start::NOT_YET; }

    // Back to the state at process start (tests).
    static void reset() { start_ = Start::NOT_YET; }

  private:
    static void grantStartingItems();

    static Start start_;
};
