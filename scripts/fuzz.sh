#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/, replays the kept regression inputs, then runs each harness for a short smoke.
# FUZZ_SECONDS sets the length of each run (default 20), FUZZ_SEED its seed (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
# A fixed seed makes a CI run repeatable; FUZZ_SEED=0 lets libFuzzer pick one.
seed_value="${FUZZ_SEED:-1}"
jobs="${JOBS:-$(nproc)}"
if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
    export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZOZI_FUZZ=ON \
    -DZOZI_BUILD_TESTS=OFF -DZOZI_BUILD_BENCHMARKS=OFF -DZOZI_WERROR="${ZOZI_WERROR:-OFF}" \
    >/dev/null
harnesses=(LevelDataFuzz ConfigFuzz TaskListFuzz SaveFilesFuzz SceneFilesFuzz HostAnswersFuzz)
cmake --build build-fuzz -j "$jobs" --target "${harnesses[@]}"

seeds() {
    case "$1" in
        LevelDataFuzz) echo assets/Stages.json tests/fixtures/data/stages_small.json ;;
        ConfigFuzz) echo assets/GameConfig.json ;;
        TaskListFuzz) echo assets/Achievements.plist assets/desktop/QuestList.plist \
            assets/desktop/DailyBonusList.plist fuzz/seeds/TaskListFuzz/* ;;
        SaveFilesFuzz) echo ;;
        SceneFilesFuzz) echo tests/fixtures/ccb/*.ccbi tests/fixtures/ccb/transition_fixture.sam \
            assets/ZoziAnimations/*.sam assets/ZoziAnimations/Buttons/*.sam \
            tests/fixtures/engine/gray_2x2.png tests/fixtures/engine/red_blue_3x2.tif ;;
        HostAnswersFuzz) echo fuzz/seeds/HostAnswersFuzz/* ;;
    esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
for h in "${harnesses[@]}"; do
    regressions="fuzz/regressions/$h"
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
        echo "=== $h: regression inputs"
        "build-fuzz/fuzz/$h" "$regressions"/* >/dev/null 2>&1 || {
            echo "fuzz: $h fails on a kept regression input" >&2
            "build-fuzz/fuzz/$h" "$regressions"/* 2>&1 | tail -40 >&2
            exit 1
        }
    fi
    corpus="build-fuzz/corpus/$h"
    mkdir -p "$corpus" "build-fuzz/crashes/$h"
    for seed in $(seeds "$h"); do
        cp "$seed" "$corpus/"
    done
    echo "=== $h: ${seconds}s"
    if ! "build-fuzz/fuzz/$h" "$corpus" -max_total_time="$seconds" -seed="$seed_value" -max_len=200000 \
        -rss_limit_mb=2048 -artifact_prefix="build-fuzz/crashes/$h/" -print_final_stats=1 \
        >"build-fuzz/$h.log" 2>&1; then
        tail -60 "build-fuzz/$h.log" >&2
        echo "fuzz: $h found a crash; keep its input under $regressions/" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' "build-fuzz/$h.log" || true
done
echo "fuzz: ${#harnesses[@]} harnesses clean"
