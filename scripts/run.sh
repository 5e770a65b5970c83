#!/usr/bin/env bash
# Sets up the machine, builds, and runs the desktop host: the Java stand-in activity loads the
# native library over JNI, starts the game and runs it in a window (headless through EGL when
# there is no display). Extra arguments go to the activity (--size WxH, --frames N,
# --picture FILE, --lose-context, --writable DIR, --assets DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh plain
if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
    export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi
if [ ! -f build/platform/java/host.jar ] || [ ! -f build/native/libzozi.so ]; then
    echo "run: the desktop host is not built" >&2
    exit 1
fi
# The activity's class follows the build setting, as configured in this build.
activity="$(sed -n 's/^ZOZI_ACTIVITY_CLASS:[A-Z]*=//p' build/CMakeCache.txt | tr / .)"
java=java
[ -n "${JAVA_HOME:-}" ] && java="$JAVA_HOME/bin/java"
exec "$java" -Djava.library.path=build/native -cp build/platform/java/host.jar "$activity" "$@"
