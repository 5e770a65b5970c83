// A host call through the recording fake, the host the game's unit tests run against: the cost
// of the calling convention itself, without a JVM.
#include <benchmark/benchmark.h>

#include "bridge/Quorix.h"
#include "host/RecordingHostBridge.h"

namespace {

// The fake keeps every call; it is emptied now and then so the run measures calls, not growth.
constexpr int kClearEvery = 4096;

void BM_FakeStaticVoidCall(benchmark::State& state) {
    host::RecordingHostBridge fake;
    host::setCurrent(&fake);
    int n = 0;
    for (auto _ : state) {
        Quorix::doTokkoLogin();
        if (++n % kClearEvery == 0) {
            fake.clear();
        }
    }
    host::setCurrent(nullptr);
}
BENCHMARK(BM_FakeStaticVoidCall);

void BM_FakeTextArgumentsTextResult(benchmark::State& state) {
    host::RecordingHostBridge fake;
    fake.answerString("getUserDataLocal", std::string("stored value"));
    host::setCurrent(&fake);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Quorix::getUserDataLocal("player_key", "default"));
        if (++n % kClearEvery == 0) {
            fake.clear();
        }
    }
    host::setCurrent(nullptr);
}
BENCHMARK(BM_FakeTextArgumentsTextResult);

}  // namespace
