#pragma once
// The game runs on one thread, the engine's main thread. Work that arrives on another thread (a
// callback that the Java side made from one of its own threads) is handed over here and runs on
// the main thread at the start of the director's next frame, in the order it arrived; nothing
// in the game itself takes a lock.
//
// The platform records the main thread when the library starts. Until one is recorded every
// thread counts as the main thread, as before the engine runs nothing else does.

#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
  public:
    // Records the calling thread as the main thread.
    static void adoptCurrentThread();
    // True on the main thread, and on every thread while none is recorded.
    static bool isCurrent();

    // Queues the work for the main thread; safe from any thread.
    static void post(std::function<void()> work);
    // Runs `work` now on the main thread; from any other thread queues it (post) with a log
    // line naming `what`.
    static void runOrPost(const char* what, std::function<void()> work);
    // Runs the work queued so far, oldest first (work that it queues waits for the next call).
    // The director calls it at the start of every frame. Returns how many ran.
    static size_t runPending();
    static size_t pendingCount();

    // Forgets the recorded thread and drops the queued work (tests).
    static void reset();
};

}  // namespace engine
