#!/usr/bin/env bash
# The desktop start as scripts/run.sh makes it: the stand-in activity loads the native library,
# which starts and calls the host, and the phone's start (prices, remote variables, level files,
# lives) reaches the game; then the game's frames run. Without a display (as here: the display
# settings are cleared) they run headless through EGL, say so, and end by themselves; the last
# frame is written as a picture. The phone's lives come from its file, counted on the wall clock.
# The sixth argument chooses the run:
#   headless (default)  as above
#   window              through xvfb-run in a real SDL window instead
#   full, readonly      headless on a full or a read-only writable directory: the start logs
#                       what it could not write, leaves no temporary file, and runs on with the
#                       level data of the assets and the remote variables the directory holds
# Passes when the run exits 0 and shows the round trip.
# Usage: desktop_start.sh JAVA LIBRARY_DIR CLASS_PATH ACTIVITY_CLASS WRITABLE_DIR [MODE]
set -uo pipefail
java="$1" libdir="$2" classpath="$3" activity="$4" writable="$5" mode="${6:-headless}"
hostile="$(dirname "$0")/hostile_writable.sh"
bash "$hostile" release "$writable"
mkdir -p "$writable"
picture="$writable/last-frame.png"
rm -f "$picture" "$writable/PhoneLives.properties"
# A save that a kill cut short left its temporary file; the start clears it.
stale="$writable/inventory.dat.tmp-99999-1"
printf 'half a save' >"$stale"
expected=("HostActivity: isNetworkConnected()" "Network connected: no"
    "Store prices: 68 products priced" "Level data: 75 stages in 10 areas"
    "HostActivity: -> lifesUpdated")
case "$mode" in
    headless)
        # Two lives, the next one due 45 minutes ago: one came then and one 15 minutes ago.
        printf 'lives=2\nnextLifeAt=%s\n' "$(($(date +%s) - 45 * 60))" \
            >"$writable/PhoneLives.properties"
        expected+=("Lives: 4, next life in 15 min" "Remote variables: promo \"Globbo Week\""
            "removed $stale, left by a save that did not finish")
        ;;
    window)
        expected+=("Lives: 6, next life in 30 min" "Remote variables: promo \"Globbo Week\""
            "removed $stale, left by a save that did not finish")
        ;;
    full | readonly)
        rm -rf "${writable:?}"/*
        if [ "$mode" = readonly ]; then
            # What an earlier start left: the game reads these remote variables again.
            printf '{"promoTitle":"Kept Promo","promoLocation":"main"}' \
                >"$writable/LeanplumVairables.json"
            expected+=("Remote variables: promo \"Kept Promo\"")
        else
            expected+=("Remote variables: promo \"Promo Title\"")
        fi
        bash "$hostile" "$mode" "$writable"
        case $? in
            0) ;;
            77) exit 77 ;;
            *) exit 1 ;;
        esac
        trap 'bash "$hostile" release "$writable"' EXIT
        picture="$(mktemp -d)/last-frame.png"
        expected+=("Lives: 6, next life in 30 min"
            "HostActivity: $writable/LeanplumVairables.json could not be written"
            "HostActivity: $writable/Stages.json could not be written")
        ;;
    *)
        echo "desktop start: unknown mode $mode" >&2
        exit 2
        ;;
esac
if [ "$mode" = window ]; then
    output="$(xvfb-run -a -s "-screen 0 1280x1024x24" "$java" -Djava.library.path="$libdir" \
        -cp "$classpath" "$activity" --writable "$writable" --frames 20 --size 480x800 \
        --picture "$picture" 2>&1)"
    status=$?
    expected+=("HostActivity: the game runs in a window" "the game ended after 20 frames")
else
    output="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$java" \
        -Djava.library.path="$libdir" -cp "$classpath" "$activity" --writable "$writable" \
        --picture "$picture" 2>&1)"
    status=$?
    expected+=("HostActivity: no display; the game runs headless through EGL for 120 frames"
        "the game ended after 120 frames")
fi
printf '%s\n' "$output"
if [ $status -ne 0 ]; then
    echo "desktop start: exit status $status" >&2
    exit 1
fi
for line in "Zozi native library started: writable $writable" "${expected[@]}"; do
    if ! grep -qF -- "$line" <<<"$output"; then
        echo "desktop start: missing \"$line\"" >&2
        exit 1
    fi
done
if [ ! -s "$picture" ]; then
    echo "desktop start: no picture of the last frame at $picture" >&2
    exit 1
fi
case "$mode" in
    full | readonly)
        left="$(find "$writable" -name '*.tmp*')"
        if [ -n "$left" ]; then
            echo "desktop start: temporary files left: $left" >&2
            exit 1
        fi
        ;;
    *)
        if [ -e "$stale" ]; then
            echo "desktop start: $stale is still there" >&2
            exit 1
        fi
        if [ "$mode" = headless ] && ! grep -qx 'lives=4' "$writable/PhoneLives.properties"; then
            echo "desktop start: the phone's lives were not kept" >&2
            exit 1
        fi
        ;;
esac
