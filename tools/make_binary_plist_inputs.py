#!/usr/bin/env python3
"""Writes the binary property lists of the task-list fuzzer: the binary forms of the shipped
lists as seeds (fuzz/seeds/TaskListFuzz/), and two hostile lists as kept regressions
(fuzz/regressions/TaskListFuzz/): a chain of 100,000 nested arrays, and a 26-level list whose
every array names the next one twice (2^26 values once expanded, from a few hundred bytes).

Only the standard library; the output is deterministic. Usage, from the repository's root:
    python3 tools/make_binary_plist_inputs.py
"""

import os
import plistlib
import struct


def binary_list(objects, top=0, ref_size=4, offset_size=4):
    """A bplist00 file of the given encoded objects (each bytes) with the top object's index."""
    body = bytearray(b"bplist00")
    offsets = []
    for obj in objects:
        offsets.append(len(body))
        body += obj
    table = len(body)
    for offset in offsets:
        body += offset.to_bytes(offset_size, "big")
    body += bytes(6) + bytes([offset_size, ref_size])
    body += struct.pack(">QQQ", len(objects), top, table)
    return bytes(body)


def array(refs, ref_size=4):
    """An array object of the references (fewer than 15)."""
    return bytes([0xA0 | len(refs)]) + b"".join(r.to_bytes(ref_size, "big") for r in refs)


def deep_chain(depth):
    """Array i holds array i + 1; the last one is empty."""
    objects = [array([i + 1]) for i in range(depth - 1)]
    objects.append(array([]))
    return binary_list(objects)


def doubling(levels):
    """Array i names array i + 1 twice; the last object is a short text."""
    objects = [array([i + 1, i + 1]) for i in range(levels)]
    objects.append(b"\x53Zub")
    return binary_list(objects)


def main():
    seeds = "fuzz/seeds/TaskListFuzz"
    regressions = "fuzz/regressions/TaskListFuzz"
    os.makedirs(seeds, exist_ok=True)
    os.makedirs(regressions, exist_ok=True)
    for source, name in (("assets/Achievements.plist", "Achievements.bplist"),
                         ("assets/desktop/QuestList.plist", "QuestList.bplist"),
                         ("assets/desktop/DailyBonusList.plist", "DailyBonusList.bplist")):
        with open(source, "rb") as f:
            root = plistlib.load(f)
        with open(os.path.join(seeds, name), "wb") as f:
            plistlib.dump(root, f, fmt=plistlib.FMT_BINARY, sort_keys=False)
    with open(os.path.join(regressions, "deep-binary.bplist"), "wb") as f:
        f.write(deep_chain(100000))
    with open(os.path.join(regressions, "shared-binary.bplist"), "wb") as f:
        f.write(doubling(26))


if __name__ == "__main__":
    main()
