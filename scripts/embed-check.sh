#!/usr/bin/env bash
# Checks that the library can be built as part of another CMake project: configures a small
# project that adds this one as a subdirectory (tests and benchmarks on, so every path of theirs
# is resolved too) and checks that the asset directory the build bakes in is this project's own.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
    export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi
outer="$root/build-embed"
rm -rf "$outer"
mkdir -p "$outer/src"
cat >"$outer/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(embedding LANGUAGES C CXX)
set(ZOZI_BUILD_TESTS ON CACHE BOOL "" FORCE)
set(ZOZI_BUILD_BENCHMARKS ON CACHE BOOL "" FORCE)
add_subdirectory("$root" zozi)
CMAKE
cmake -S "$outer/src" -B "$outer/build" >"$outer/configure.log" 2>&1 || {
    cat "$outer/configure.log"
    echo "embed check: the project does not configure inside another project" >&2
    exit 1
}
activity="$(find "$outer/build" -name HostActivity.java | head -n 1)"
if [ -z "$activity" ] || ! grep -qF "\"$root/assets\"" "$activity"; then
    echo "embed check: the built asset directory is not $root/assets" >&2
    exit 1
fi
echo "embed check: the project configures inside another project"
