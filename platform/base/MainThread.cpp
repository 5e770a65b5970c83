/*
 * Hands work from any thread to one recorded thread through a queue that a single mutex guards.
 * runOrPost either calls the work at once or passes it to post, and runPending later takes the
 * whole queue and runs it on its caller's thread. Work runs with the mutex released, so it may
 * itself call these functions.
 */
#include "base/MainThread.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "base/Log.h"

namespace engine {
namespace {

// Shared between threads, so under one lock: the recorded thread and the queue.
struct State {
    std::mutex mutex;
    bool recorded = false;
    std::thread::id main;
    std::deque<std::function<void()>> queue;
};

State& state() {
    static State* shared = new State();  // never destroyed: threads may post at exit
    return *shared;
}

}  // namespace

void MainThread::adoptCurrentThread() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.recorded = true;
    s.main = std::this_thread::get_id();
}

bool MainThread::isCurrent() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return !s.recorded || s.main == std::this_thread::get_id();
}

void MainThread::post(std::function<void()> work) {
    // Calling an empty std::function throws std::bad_function_call, so it is dropped before it can
    // reach runPending.
    if (!work) {
        return;
    }
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.queue.push_back(std::move(work));
}

void MainThread::runOrPost(const char* what, std::function<void()> work) {
    if (isCurrent()) {
        if (work) {
            work();
        }
        return;
    }
    log("%s arrived on another thread; it runs on the main thread at the next frame",
        what != nullptr ? what : "a call");
    post(std::move(work));
}

size_t MainThread::runPending() {
    std::deque<std::function<void()>> batch;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // The swap empties the shared queue under the lock and the work runs after it. Were the
        // lock still held, a work item that posts would lock the same mutex again and hang.
        batch.swap(s.queue);
    }
    for (std::function<void()>& work : batch) {
        work();
    }
    return batch.size();
}

size_t MainThread::pendingCount() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.queue.size();
}

void MainThread::reset() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.recorded = false;
    s.main = std::thread::id();
    s.queue.clear();
}

}  // namespace engine
