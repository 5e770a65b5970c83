/*
 * Checks which thread counts as the main one and how work from other threads is handed over to it.
 * Work given to runOrPost runs at once on the main thread; from elsewhere it waits in a queue that
 * the next frame empties, and pendingCount shows its length. The tests drive frames by hand with
 * step.
 */
#include "base/MainThread.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/EngineFixture.h"

using engine::MainThread;

namespace {

class MainThreadTest : public zozi_test::EngineTest {};

// Runs the function on a thread of its own and waits for it.
template <class F>
void onAnotherThread(F f) {
    std::thread thread(f);
    // Joining before the return makes the other thread's writes visible to the caller, so plain
    // captured locals need no atomics or locks.
    thread.join();
}

}  // namespace

TEST_F(MainThreadTest, EveryThreadIsTheMainOneUntilOneIsRecorded) {
    // Needs to start with no thread recorded, whatever an earlier test adopted.
    bool elsewhere = false;
    onAnotherThread([&] { elsewhere = MainThread::isCurrent(); });
    EXPECT_TRUE(elsewhere);
    MainThread::adoptCurrentThread();
    EXPECT_TRUE(MainThread::isCurrent());
    onAnotherThread([&] { elsewhere = MainThread::isCurrent(); });
    EXPECT_FALSE(elsewhere);
}

TEST_F(MainThreadTest, WorkFromAnotherThreadRunsOnTheMainThreadAtTheNextFrame) {
    MainThread::adoptCurrentThread();
    std::vector<std::string> ran;
    std::vector<bool> onMain;
    auto record = [&](const std::string& name) {
        // The name is captured by value because the parameter is gone by the time queued work
        // runs; the two vectors outlive it and go by reference.
        return [&, name] {
            ran.push_back(name);
            onMain.push_back(MainThread::isCurrent());
        };
    };
    zozi_test::LogCapture log;
    MainThread::runOrPost("here", record("here"));
    EXPECT_EQ(ran, std::vector<std::string>{"here"});  // on the main thread: at once
    onAnotherThread([&] {
        MainThread::runOrPost("onConsumed", record("first"));
        MainThread::runOrPost("setFbUserData", record("second"));
    });
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(MainThread::pendingCount(), 2u);
    EXPECT_TRUE(log.contains(
        "onConsumed arrived on another thread; it runs on the main thread at the next frame"));
    step(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"here", "first", "second"}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(MainThread::pendingCount(), 0u);
}

TEST_F(MainThreadTest, WorkQueuedByQueuedWorkWaitsForTheFrameAfter) {
    int runs = 0;
    // The first frame runs the outer work (runs is 1) and queues the inner one, which the second
    // frame runs (2). Draining until empty would let work that posts itself again hold a frame
    // forever.
    MainThread::post([&] {
        ++runs;
        MainThread::post([&] { ++runs; });
    });
    director()->pause();  // a paused director still runs what was handed over
    step(1);
    EXPECT_EQ(runs, 1);
    step(1);
    EXPECT_EQ(runs, 2);
    director()->resume();
}
