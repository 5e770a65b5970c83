// The Java side's callbacks made from eight threads at once, without a JVM (ThreadSanitizer
// cannot run one): each worker hands the same calls that the native shims make to the main
// thread, and asks for the lives as a screen might, while the main thread runs frames and reads
// the stores. Built and run under ThreadSanitizer by scripts/test.sh; it fails (exit 1) when a
// purchase is not credited exactly once, and ThreadSanitizer fails it on any data race.
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/MainThread.h"
#include "bridge/HostCallbacks.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Purchases.h"
#include "bridge/Quorix.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"
#include "engine/Director.h"
#include "host/HostBridge.h"

namespace {

// A phone without the activity's methods: every call reports the method missing. It keeps no
// state, so any thread may call it.
class AbsentHost : public host::HostBridge {
  public:
    bool callVoid(const host::Call&) override { return false; }
    bool callBool(const host::Call&, bool*) override { return false; }
    bool callInt(const host::Call&, int*) override { return false; }
    bool callString(const host::Call&, std::string*, bool*) override { return false; }
};

const char* const kFriends =
    R"({"responseStatus":"SUCCESS","data":[{"fname":"Zoë","nickName":"Zoë","nid":"FB|77"}]})";

// One delivery as the shim makes it: the text read on the calling thread, the work handed over.
struct Delivery {
    const char* callback;
    std::function<void()> work;
};

std::vector<Delivery> deliveries() {
    return {
        {"onConsumed", [] { Purchases::onConsumed("SKU_VNT_001"); }},
        {"setFBInAppFriendData", [] { HostCallbacks::setFBInAppFriendData(kFriends); }},
        {"setGPlusAllFriendData", [] { HostCallbacks::setGPlusAllFriendData(kFriends); }},
        {"passMoneyValuesForSkus",
         [] { Purchases::passMoneyValuesForSkus(R"({"SKU_VNT_001":"80.00"})"); }},
        {"setQevUserData",
         [] {
             HostCallbacks::setQevUserData(R"({"responseStatus":"SUCCESS","data":{"nid":"q"}})");
         }},
        {"lifesUpdated", [] { HostCallbacks::lifesUpdated(); }},
        {"setFbUserData", [] { HostCallbacks::setFbUserData(R"({"id":"1"})"); }},
        {"setFBAllFriendData", [] { HostCallbacks::setFBAllFriendData(kFriends); }},
    };
}

}  // namespace

int main() {
    char pattern[] = "/tmp/zozi-threads-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr || !engine::FileUtils::setWritablePath(dir)) {
        std::fprintf(stderr, "no scratch directory\n");
        return 1;
    }
    engine::setLogSink([](const std::string&) {});
    AbsentHost absent;
    host::setCurrent(&absent);
    engine::MainThread::adoptCurrentThread();
    // The saves come up first, as the splash brings them up (a fresh directory: the first-run
    // grant), so that the coins counted below are the purchases' alone.
    PlayerData::bringUp();
    const uint32_t granted = Inventory::getItemCount(Inventory::COINS);

    constexpr int kThreads = 8;
    constexpr int kCallsEach = 200;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&running] {
            const std::vector<Delivery> all = deliveries();
            for (int i = 0; i < kCallsEach; ++i) {
                const Delivery& d = all[static_cast<size_t>(i) % all.size()];
                engine::MainThread::runOrPost(d.callback, d.work);
                if (i % 25 == 0) {
                    LeanPlumVariable::getLifes();  // a screen's question from another thread
                }
            }
            running.fetch_sub(1);
        });
    }
    engine::Director* director = engine::Director::getInstance();
    size_t seen = 0;
    while (running.load() > 0 || engine::MainThread::pendingCount() > 0) {
        director->mainLoop(1.0f / 60.0f);
        seen += Quorix::inAppFbFriends.size() + static_cast<size_t>(LeanPlumVariable::getLifes());
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    director->mainLoop(1.0f / 60.0f);

    const uint32_t purchases = kThreads * ((kCallsEach + 7) / 8);
    const uint32_t coins = Inventory::getItemCount(Inventory::COINS);
    Inventory::reset();
    const bool saved = Inventory::load() && Inventory::getItemCount(Inventory::COINS) == coins;
    std::string command = std::string("rm -rf '") + dir + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "could not remove %s\n", dir);
    }
    if (coins - granted != 8000u * purchases || !saved) {
        std::fprintf(stderr, "credited %u coins for %u purchases (saved whole: %s)\n",
                     coins - granted, purchases, saved ? "yes" : "no");
        return 1;
    }
    std::printf("%d threads x %d callbacks: %u purchases credited once each (%zu reads)\n",
                kThreads, kCallsEach, purchases, seen);
    return 0;
}
