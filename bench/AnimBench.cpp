// Reading a large ".sam" file: N parts, each with two keys, and one section, parsed from text
// in memory. The load should grow with N, not with N squared.

#include <benchmark/benchmark.h>

#include <string>

#include "sam/AnimReader.h"

namespace {

std::string animationWithParts(int parts) {
    std::string text = "sam 1\nfps 30\nsize 480 320\nsection idle 0 10\n";
    for (int i = 0; i < parts; ++i) {
        text += "part p" + std::to_string(i) + " p.png 1 2\n";
    }
    for (int i = 0; i < parts; ++i) {
        const std::string name = "p" + std::to_string(i);
        text += "key " + name + " 0 0 0 1 1 0 255\n";
        text += "key " + name + " 10 5 5 1 1 90 128\n";
    }
    return text;
}

void BM_AnimReaderLargeFile(benchmark::State& state) {
    const std::string text = animationWithParts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        auto data = sam::AnimReader::parse(text, "/bench/large.sam", &error);
        if (data == nullptr) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(data->parts.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimReaderLargeFile)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
