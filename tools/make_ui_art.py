#!/usr/bin/env python3
"""Writes the interface's placeholder art under assets/: flat pictures with a darker border,
and sprite sheets (a ".png" texture with its ".plist" frame list, format 2).

Run it from anywhere; it writes into the repository's assets/ directory and overwrites what is
there. The ".sam" animations that use these pictures are written by hand beside them.
"""
import os
import struct
import zlib

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# Single pictures: path, width, height, RGBA fill.
PICTURES = [
    # The round button animation (ZoziAnimations/Buttons/Button_Round.sam).
    ("ZoziAnimations/Buttons/Button_Base.png", 120, 60, (34, 128, 52, 255)),
    ("ZoziAnimations/Buttons/Button_Shine.png", 96, 14, (255, 255, 255, 150)),
    # The icon button animation (ZoziAnimations/Buttons/Button_Icon.sam) and its spare icons.
    ("ZoziAnimations/Buttons/Icon_Back.png", 60, 60, (60, 120, 200, 255)),
    ("ZoziAnimations/Buttons/Icon.png", 40, 40, (250, 220, 80, 255)),
    ("ZoziAnimations/Buttons/Icon_Off.png", 40, 40, (120, 120, 120, 255)),
    # The scene transition (ZoziAnimations/transition.sam), drawn at twice the design size.
    ("ZoziAnimations/Transition/Curtain_Left.png", 320, 960, (200, 60, 110, 255)),
    ("ZoziAnimations/Transition/Curtain_Right.png", 320, 960, (180, 50, 100, 255)),
    ("ZoziAnimations/Transition/Logo.png", 200, 200, (255, 230, 120, 255)),
    # A friend row of the friend picker (DialogBoxes/InviteNode.ccbi). The slot's background is
    # near white because the picker tints it; the tap area is transparent.
    ("DialogBoxes/InviteNode/Slot.png", 136, 64, (250, 250, 250, 255)),
    ("DialogBoxes/InviteNode/PicFrame.png", 56, 56, (120, 80, 50, 255)),
    ("DialogBoxes/InviteNode/Tick.png", 24, 24, (70, 190, 60, 255)),
    ("DialogBoxes/InviteNode/TapArea.png", 136, 64, (0, 0, 0, 0)),
]

def arrow(width, height, x, y):
    """A yellow arrow pointing right with a dark rim: the paged scroller's arrows (the left one
    is its mirror image)."""
    cy = (height - 1) / 2.0
    # The head: a triangle from x = 12 to the tip; the shaft: a bar before it.
    head = 12 <= x <= width - 2 and abs(y - cy) <= (width - 2 - x) * (height / 2.0) / (width - 14)
    shaft = 2 <= x < 13 and abs(y - cy) <= height / 6.0
    rim_head = 10 <= x <= width - 1 and abs(y - cy) <= (width - x) * (height / 2.0 + 2) / (width - 12)
    rim_shaft = 0 <= x < 13 and abs(y - cy) <= height / 6.0 + 2
    if head or shaft:
        return b"\xfa\xc8\x3c\xff"
    if rim_head or rim_shaft:
        return b"\x8c\x5a\x14\xff"
    return b"\x00\x00\x00\x00"


# Sprite sheets: plist path, texture path (beside it), frames (name, width, height, RGBA).
SHEETS = [
    ("OtherAssets/Buttons.plist", "Buttons.png", [
        ("Gray_Button.png", 120, 48, (100, 100, 100, 255)),
        ("Green_Button.png", 120, 48, (34, 128, 52, 255)),
        ("Blue_Button.png", 120, 48, (40, 90, 180, 255)),
        ("Red_Button.png", 120, 48, (180, 40, 35, 255)),
        ("Navigation_Icon.png", 32, 40, arrow),
        ("Pagination_On.png", 12, 12, (255, 255, 255, 255)),
        ("Pagination_Off.png", 12, 12, (120, 120, 120, 255)),
    ]),
]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, pixel):
    rows = []
    for y in range(height):
        row = bytearray(b"\x00")
        for x in range(width):
            row.extend(pixel(x, y))
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def framed(width, height, fill, x, y):
    """The fill colour with a two-pixel border a third darker, so that pictures read apart."""
    if x < 2 or y < 2 or x >= width - 2 or y >= height - 2:
        return bytes((fill[0] * 2 // 3, fill[1] * 2 // 3, fill[2] * 2 // 3, fill[3]))
    return bytes(fill)


def write(path, data):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as out:
        out.write(data)


def picture(width, height, fill):
    return png(width, height, lambda x, y: framed(width, height, fill, x, y))


def silhouette(width, height, x, y):
    """A grey head and shoulders on a pale blue ground."""
    ground = (190, 205, 225, 255)
    figure = (110, 120, 140, 255)
    cx = width / 2
    head = (x - cx) ** 2 + (y - height * 0.38) ** 2 <= (width * 0.2) ** 2
    shoulders = (x - cx) ** 2 / (width * 0.36) ** 2 + (y - height) ** 2 / (height * 0.36) ** 2 <= 1
    return bytes(figure if head or shoulders else ground)


# Pictures drawn by a function of (width, height, x, y): path, width, height, function.
DRAWN = [
    # The friend's picture until the download arrives: a head and shoulders, shown at 0.5.
    ("DialogBoxes/InviteNode/Placeholder.png", 96, 96, silhouette),
]


def sheet(plist, texture, frames):
    """Packs the frames in one row, two pixels apart, and writes the texture and its plist."""
    placed = []
    x = 0
    for name, w, h, fill in frames:
        placed.append((name, x, w, h, fill))
        x += w + 2
    width = max(1, x - 2)
    height = max(h for _, _, h, _ in frames)

    def pixel(px, py):
        for _, fx, w, h, fill in placed:
            if fx <= px < fx + w and py < h:
                if callable(fill):
                    return fill(w, h, px - fx, py)
                return framed(w, h, fill, px - fx, py)
        return b"\x00\x00\x00\x00"

    write(os.path.join(os.path.dirname(plist), texture), png(width, height, pixel))
    entries = []
    for name, fx, w, h, _ in placed:
        entries.append(
            "        <key>%s</key>\n"
            "        <dict>\n"
            "            <key>frame</key><string>{{%d,0},{%d,%d}}</string>\n"
            "            <key>offset</key><string>{0,0}</string>\n"
            "            <key>rotated</key><false/>\n"
            "            <key>sourceSize</key><string>{%d,%d}</string>\n"
            "        </dict>\n" % (name, fx, w, h, w, h))
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n    <key>frames</key>\n    <dict>\n' +
            "".join(entries) +
            "    </dict>\n    <key>metadata</key>\n    <dict>\n"
            "        <key>format</key><integer>2</integer>\n"
            "        <key>textureFileName</key><string>%s</string>\n"
            "        <key>size</key><string>{%d,%d}</string>\n"
            "    </dict>\n</dict>\n</plist>\n" % (texture, width, height))
    write(plist, text.encode("utf-8"))


def main():
    for path, width, height, fill in PICTURES:
        write(path, picture(width, height, fill))
    for path, width, height, drawing in DRAWN:
        write(path, png(width, height, lambda x, y: drawing(width, height, x, y)))
    for plist, texture, frames in SHEETS:
        sheet(plist, texture, frames)


if __name__ == "__main__":
    main()
