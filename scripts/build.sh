#!/usr/bin/env bash
# Configures and builds one flavour: "plain" (build/) or "sanitized" (build-sanitized/).
set -euo pipefail
cd "$(dirname "$0")/.."
flavour="${1:-plain}"
jobs="${JOBS:-$(nproc)}"
werror="${ZOZI_WERROR:-OFF}"
case "$flavour" in
    plain) dir=build; extra=() ;;
    sanitized) dir=build-sanitized; extra=(-DZOZI_SANITIZE=ON) ;;
    *) echo "build.sh: unknown flavour $flavour" >&2; exit 2 ;;
esac
if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
    export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi
cmake -S . -B "$dir" -DZOZI_WERROR="$werror" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
