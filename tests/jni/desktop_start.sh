#!/usr/bin/env bash
# The desktop start as scripts/run.sh makes it: the stand-in activity loads the native library,
# which starts and calls the host, and the phone's start (prices, remote variables, level files,
# lives) reaches the game; then the game's frames run. Without a display (as here: the display
# settings are cleared) they run headless through EGL, say so, and end by themselves; the last
# frame is written as a picture. With "window" as a sixth argument the run goes through
# xvfb-run in a real SDL window instead. Passes when the run exits 0 and shows the round trip.
# Usage: desktop_start.sh JAVA LIBRARY_DIR CLASS_PATH ACTIVITY_CLASS WRITABLE_DIR [window]
set -uo pipefail
java="$1" libdir="$2" classpath="$3" activity="$4" writable="$5" mode="${6:-headless}"
mkdir -p "$writable"
picture="$writable/last-frame.png"
rm -f "$picture"
# A save that a kill cut short left its temporary file; the start clears it.
stale="$writable/inventory.dat.tmp-99999-1"
printf 'half a save' >"$stale"
if [ "$mode" = window ]; then
    output="$(xvfb-run -a -s "-screen 0 1280x1024x24" "$java" -Djava.library.path="$libdir" \
        -cp "$classpath" "$activity" --writable "$writable" --frames 20 --size 480x800 \
        --picture "$picture" 2>&1)"
    surface_line="HostActivity: the game runs in a window"
    frames_line="the game ended after 20 frames"
else
    output="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$java" \
        -Djava.library.path="$libdir" -cp "$classpath" "$activity" --writable "$writable" \
        --picture "$picture" 2>&1)"
    surface_line="HostActivity: no display; the game runs headless through EGL for 120 frames"
    frames_line="the game ended after 120 frames"
fi
status=$?
printf '%s\n' "$output"
if [ $status -ne 0 ]; then
    echo "desktop start: exit status $status" >&2
    exit 1
fi
for expected in "Zozi native library started: writable $writable" \
    "HostActivity: isNetworkConnected()" "Network connected: no" "Lives: 6, next life in 30 min" \
    "Store prices: 68 products priced" "Remote variables: promo \"Globbo Week\"" \
    "Level data: 75 stages in 10 areas" "HostActivity: -> lifesUpdated" "$surface_line" \
    "$frames_line" "removed $stale, left by a save that did not finish"; do
    if ! grep -qF -- "$expected" <<<"$output"; then
        echo "desktop start: missing \"$expected\"" >&2
        exit 1
    fi
done
if [ ! -s "$picture" ]; then
    echo "desktop start: no picture of the last frame at $picture" >&2
    exit 1
fi
if [ -e "$stale" ]; then
    echo "desktop start: $stale is still there" >&2
    exit 1
fi
