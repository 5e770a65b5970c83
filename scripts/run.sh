#!/usr/bin/env bash
# Sets up the machine, builds, and runs the desktop host: the Java stand-in activity loads the
# native library over JNI and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh plain
if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
    export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi
if [ ! -f build/platform/java/host.jar ]; then
    echo "run: the desktop host is not built yet" >&2
    exit 1
fi
java=java
[ -n "${JAVA_HOME:-}" ] && java="$JAVA_HOME/bin/java"
exec "$java" -Djava.library.path=build/native -cp build/platform/java/host.jar \
    "$(sed -n 's/.*ZOZI_ACTIVITY_CLASS "\([^"]*\)".*/\1/p' CMakeLists.txt | tr / .)" "$@"
