#!/usr/bin/env bash
# Configures and builds one flavour: "plain" (build/), "sanitized" (build-sanitized/), or a
# phone's processor, "armhf" (32-bit ARM, build-armhf/) or "arm64" (64-bit ARM, build-arm64/),
# with Debian's cross compilers. The ARM flavours build without the desktop host (no window, SDL,
# picture tool or JVM suites) and only the unit suite, the soak and the native library.
set -euo pipefail
cd "$(dirname "$0")/.."
flavour="${1:-plain}"
jobs="${JOBS:-$(nproc)}"
werror="${ZOZI_WERROR:-OFF}"
targets=()
case "$flavour" in
    plain) dir=build; extra=() ;;
    sanitized) dir=build-sanitized; extra=(-DZOZI_SANITIZE=ON) ;;
    armhf | arm64)
        dir="build-$flavour"
        extra=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$flavour.cmake" -DZOZI_DESKTOP=OFF)
        targets=(--target zozi_unit_tests zozi_soak zozi zozi_phone_library_tests)
        # The compiler cache, where there is one.
        if command -v ccache >/dev/null; then
            extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
        fi
        ;;
    *) echo "build.sh: unknown flavour $flavour" >&2; exit 2 ;;
esac
if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
    export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi
cmake -S . -B "$dir" -DZOZI_WERROR="$werror" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "${targets[@]}"
