#pragma once
// The soak's phone: an in-process host that behaves like the Java stand-in activity (lives with
// the clock to the next one, purchases answered with onConsumed, logins and friend lists
// answered later) but draws its answers from the soak's random stream: successes, failures,
// network errors and broken texts, delivered at random frames as the Java side delivers them on
// the engine's main thread. It keeps no log of its calls, so it runs for any number of frames.

#include <deque>
#include <random>
#include <string>

#include "host/HostBridge.h"

namespace zozi_soak {

class SoakPhone : public host::HostBridge {
  public:
    explicit SoakPhone(std::mt19937* random) : random_(random) {}

    bool callVoid(const host::Call& call) override;
    bool callBool(const host::Call& call, bool* out) override;
    bool callInt(const host::Call& call, int* out) override;
    bool callString(const host::Call& call, std::string* out, bool* isNull) override;

    // The phone's start once the library runs: the prices, the remote variables written to
    // "LeanplumVairables.json", the level files and the quest and daily lists copied from the
    // assets into the writable directory, and the lives; each answer queued.
    void startPhone(const std::string& writable, const std::string& assets);

    // Delivers the queued answers that are due: each waits a random number of frames.
    void deliverDue();
    // A spontaneous answer of the Java side (a friend list, gifts, a push, lives, prices, a
    // login), queued at random.
    void queueSomething();
    // The phone's clock moves on: the lives' clock counts down, as the stand-in's does.
    void advanceClock(int seconds);

    int lives() const { return lives_; }
    size_t delivered() const { return delivered_; }

  private:
    struct Answer {
        std::string callback;
        std::string text;
        int dueIn = 0;
    };
    void post(const std::string& callback, const std::string& text);
    void deliver(const Answer& answer);
    // A random answer text for a JSON callback: a success with a few entries, a failure, the
    // offline answer, or a broken text.
    std::string randomAnswer(const std::string& callback);
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(*random_); }

    std::mt19937* random_;
    std::deque<Answer> pending_;
    size_t delivered_ = 0;
    int lives_ = 6;
    int secondsToNextLife_ = 30 * 60;
    bool networkConnected_ = false;
    bool loggedInFB_ = false;
    bool notificationsOn_ = true;
};

}  // namespace zozi_soak
