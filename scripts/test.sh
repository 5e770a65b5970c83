#!/usr/bin/env bash
# Runs every check: the format check, the library configured inside another project, then the
# whole test suite in the plain build and again in the sanitized build (AddressSanitizer and
# UndefinedBehaviorSanitizer, no recovery), the fuzz smokes, and the callbacks from several
# threads under ThreadSanitizer, and last the unit suite and the soak built for 32-bit and 64-bit
# ARM (the phone's processors) with Debian's cross compilers, run under qemu-user. The plain run also
# writes the picture of every screen of the picture list into build/pictures/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format.sh --check
bash scripts/embed-check.sh
export ZOZI_WERROR=ON
jobs="${JOBS:-$(nproc)}"
for flavour in plain sanitized; do
    echo "=== $flavour build"
    bash scripts/build.sh "$flavour"
    dir=build
    [ "$flavour" = sanitized ] && dir=build-sanitized
    echo "=== $flavour tests"
    # intercept_tls_get_addr=0: this toolchain's LeakSanitizer reads a stale dynamic-TLS range of
    # the GL driver's threads at exit and its tracer crashes; leaks are still checked everywhere.
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}" \
        UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$dir" --output-on-failure -j "$jobs"
    if [ "$flavour" = plain ]; then
        echo "=== pictures of every screen (build/pictures/)"
        "$dir/pictures/zozi_pictures" --all "$dir/pictures" >/dev/null
        echo "pictures: $(ls "$dir"/pictures/*.png | wc -l) written"
    fi
    if [ -x scripts/fuzz.sh ] && [ "$flavour" = sanitized ]; then
        bash scripts/fuzz.sh
    fi
done
bash scripts/tsan.sh
for arch in armhf arm64; do
    echo "=== $arch build"
    bash scripts/build.sh "$arch"
    echo "=== $arch tests (qemu-user)"
    ctest --test-dir "build-$arch" --output-on-failure -j "$jobs"
done
