#!/usr/bin/env bash
# Turns a directory into a writable directory that a phone may hand the game in a bad state,
# for the desktop start's tests, and back.
#   hostile_writable.sh full DIR      a small tmpfs filled to its last block
#   hostile_writable.sh readonly DIR  a read-only file system (a tmpfs remounted read-only, else
#                                     a read-only bind mount)
#   hostile_writable.sh release DIR   undoes either
# Files already in DIR are kept in it (the read-only directory holds what it held). Where the
# machine allows no mount, DIR loses its write permission instead, which only holds for a user
# other than root. Exits 77 when DIR cannot be made so (checked by a write that must fail), and
# says which way it took otherwise.
set -uo pipefail
mode="$1" dir="$2"

cannot_write() {
    ! (printf x >"$dir/.probe") 2>/dev/null
}

seed="$(mktemp -d)"
trap 'rm -rf "$seed"' EXIT
keep() { mkdir -p "$dir" && cp -a "$dir/." "$seed/"; }
restore() { cp -a "$seed/." "$dir/"; }

case "$mode" in
    release)
        while mountpoint -q "$dir"; do
            umount "$dir" 2>/dev/null || umount -l "$dir" || break
        done
        chmod u+w "$dir" 2>/dev/null
        exit 0
        ;;
    full)
        keep
        if mount -t tmpfs -o size=256k tmpfs "$dir" 2>/dev/null; then
            restore
            # Every block taken; an empty file can still be made, as on a full disk.
            dd if=/dev/zero of="$dir/filler" bs=4k 2>/dev/null
            way="a tmpfs of 256 KiB, full"
        else
            chmod a-w "$dir"
            way="a directory without write permission (no mount allowed)"
        fi
        ;;
    readonly)
        keep
        if mount -t tmpfs -o size=1m tmpfs "$dir" 2>/dev/null; then
            restore
            mount -o remount,ro "$dir"
            way="a tmpfs remounted read-only"
        elif mount --bind "$dir" "$dir" 2>/dev/null && mount -o remount,ro,bind "$dir"; then
            way="a read-only bind mount"
        else
            chmod a-w "$dir"
            way="a directory without write permission (no mount allowed)"
        fi
        ;;
    *)
        echo "hostile_writable: unknown mode $mode" >&2
        exit 2
        ;;
esac
if ! cannot_write; then
    rm -f "$dir/.probe"
    bash "$0" release "$dir"
    echo "hostile_writable: $dir stays writable here ($way); skipped" >&2
    exit 77
fi
rm -f "$dir/.probe" 2>/dev/null
echo "hostile_writable: $dir is $way"
