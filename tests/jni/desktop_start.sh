#!/usr/bin/env bash
# The desktop start as scripts/run.sh makes it: the stand-in activity loads the native library,
# which starts and calls the host, and the phone's start (prices, remote variables, level files,
# lives) reaches the game. Passes when the run exits 0 and shows the round trip.
# Usage: desktop_start.sh JAVA LIBRARY_DIR CLASS_PATH ACTIVITY_CLASS WRITABLE_DIR
set -uo pipefail
java="$1" libdir="$2" classpath="$3" activity="$4" writable="$5"
# A save that a kill cut short left its temporary file; the start clears it.
mkdir -p "$writable"
stale="$writable/inventory.dat.tmp-99999-1"
printf 'half a save' >"$stale"
output="$("$java" -Djava.library.path="$libdir" -cp "$classpath" "$activity" \
    --writable "$writable" 2>&1)"
status=$?
printf '%s\n' "$output"
if [ $status -ne 0 ]; then
    echo "desktop start: exit status $status" >&2
    exit 1
fi
for expected in "Zozi native library started: writable $writable" \
    "HostActivity: isNetworkConnected()" "Network connected: no" "Lives: 6, next life in 30 min" \
    "Store prices: 68 products priced" "Remote variables: promo \"Globbo Week\"" \
    "Level data: 75 stages in 10 areas" "HostActivity: -> lifesUpdated" \
    "removed $stale, left by a save that did not finish"; do
    if ! grep -qF -- "$expected" <<<"$output"; then
        echo "desktop start: missing \"$expected\"" >&2
        exit 1
    fi
done
if [ -e "$stale" ]; then
    echo "desktop start: $stale is still there" >&2
    exit 1
fi
