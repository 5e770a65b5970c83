#!/usr/bin/env bash
# Builds the native driver of the Java side's callbacks from several threads with
# ThreadSanitizer in build-tsan/ and runs it: any data race, or a purchase not credited exactly
# once, fails the run. (The JVM does not start under ThreadSanitizer; the JNI suite runs the same
# callbacks from Java threads without it.) Then the driver of friends' pictures downloaded and
# decoded on the HTTP client's thread, likewise.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
    export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi
cmake -S . -B build-tsan -DZOZI_TSAN=ON -DZOZI_BUILD_TESTS=OFF -DZOZI_BUILD_BENCHMARKS=OFF \
    -DZOZI_WERROR="${ZOZI_WERROR:-OFF}" >/dev/null
cmake --build build-tsan -j "$jobs" --target zozi_callback_threads zozi_picture_threads
echo "=== callbacks from threads under ThreadSanitizer"
TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}" \
    build-tsan/tests/threads/zozi_callback_threads
echo "=== friends' pictures decoded on the network thread under ThreadSanitizer"
TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}" \
    build-tsan/tests/threads/zozi_picture_threads
