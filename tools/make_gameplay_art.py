#!/usr/bin/env python3
"""Writes the stand-in art and sounds of a stage under assets/:

- Globbos/<type>.sam for every creature type of the configuration ("walk", "attack", "idle",
  "hurt", "die"; parts "feet", "body", "eyes", "mouth" and, for bosses, "crown"), its pictures
  under Globbos/<type>/, and Globbos/<type>.plist, the sheet that holds its projectile frame
  "globbo_spit.png";
- ZoziAnimations/ig_zozi_w<i>.sam for each weapon ("idle", "shoot"; parts "legs", "dress",
  "apron", "head", "hair", "weapon"), the heroine seen from behind holding the weapon up;
- PowerUps/p<i>.sam for each power-up ("intro", "run", "turn", "exit"; parts "glow", "item")
  and its hit-area picture PowerUps/effect_p<i>.png;
- Walls/wall_<level>.plist (+ .png) for each wall level and Walls/StoneWall.plist, the wall the
  stage's scene file starts with: frames "Wall_1.png" (intact), "WallD_1.png" (damaged) and
  "w_destroyed.png", each at the same rectangle in every sheet;
- Weapons/bullet_w<i>.png, OtherAssets/fireParticle.png, HomeScreen/Sparkle.png and the shadow
  frame "Profile_BG.png" of DialogBoxes/DialogUI.plist;
- every sound file the configuration names: short tones, 8-bit mono WAV.

The names come from tools/make_game_data.py, so the configuration and the files agree. Only the
standard library; the output is deterministic. Run it from anywhere.
"""

import hashlib
import math
import os
import struct
import sys
import wave
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_game_data  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


# --- Pictures -----------------------------------------------------------------------------------

class Canvas:
    """An RGBA picture drawn with 3 x 3 supersampled shapes, composited front over back."""

    SS = 3

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def _blend(self, x, y, colour, cover):
        if cover <= 0:
            return
        p = self.px[y * self.w + x]
        a = colour[3] / 255.0 * cover
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (colour[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def shape(self, inside, box, colour):
        """Fills the points (x, y in pixels, y down) for which inside(x, y) is true."""
        x0, y0, x1, y1 = box
        n = self.SS
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)) + 1)):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        if inside(x + (sx + 0.5) / n, y + (sy + 0.5) / n):
                            hits += 1
                self._blend(x, y, colour, hits / (n * n))

    def ellipse(self, cx, cy, rx, ry, colour, outline=None, width=2.0):
        if outline is not None:
            self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                       (cx - rx, cy - ry, cx + rx, cy + ry), outline)
            rx, ry = rx - width, ry - width
        self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                   (cx - rx, cy - ry, cx + rx, cy + ry), colour)

    def rect(self, x0, y0, x1, y1, colour):
        self.shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1), colour)

    def polygon(self, points, colour):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        self.shape(inside, (min(xs), min(ys), max(xs), max(ys)), colour)

    def radial(self, cx, cy, r, colour, power=1.5):
        """A soft disc: full at the centre, fading to nothing at r."""
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
                if d < 1:
                    self._blend(x, y, colour, (1 - d) ** power)

    def png(self):
        rows = []
        for y in range(self.h):
            row = bytearray(b"\x00")
            for x in range(self.w):
                p = self.px[y * self.w + x]
                row.extend(int(round(max(0.0, min(255.0, v)))) for v in p[:3])
                row.append(int(round(max(0.0, min(1.0, p[3])) * 255)))
            rows.append(bytes(row))
        return encode_png(self.w, self.h, b"".join(rows))

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.px[(oy + y) * self.w + ox + x] = list(other.px[y * other.w + x])


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(width, height, raw):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def darker(colour, k=0.6):
    return (int(colour[0] * k), int(colour[1] * k), int(colour[2] * k), colour[3])


def write(path, data):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(full, mode) as out:
        out.write(data)


def sheet_plist(texture, frames, size):
    """A format-2 sheet: frames is a list of (name, x, y, w, h)."""
    entries = "".join(
        "        <key>%s</key>\n"
        "        <dict>\n"
        "            <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
        "            <key>offset</key><string>{0,0}</string>\n"
        "            <key>rotated</key><false/>\n"
        "            <key>sourceSize</key><string>{%d,%d}</string>\n"
        "        </dict>\n" % (name, x, y, w, h, w, h) for name, x, y, w, h in frames)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n    <key>frames</key>\n    <dict>\n' + entries +
            "    </dict>\n    <key>metadata</key>\n    <dict>\n"
            "        <key>format</key><integer>2</integer>\n"
            "        <key>textureFileName</key><string>%s</string>\n"
            "        <key>size</key><string>{%d,%d}</string>\n"
            "    </dict>\n</dict>\n</plist>\n" % (texture, size[0], size[1]))


# --- Animations ---------------------------------------------------------------------------------

class Anim:
    """Collects the lines of a ".sam" file. Every part gets keys at the first and last frame of
    every section, so no section leans on the keys of its neighbours."""

    def __init__(self, comment, fps, size):
        self.lines = ["# " + line for line in comment] + ["sam 1", "fps %d" % fps,
                                                          "size %d %d" % size, ""]
        self.parts = []

    def part(self, name, image, x, y):
        self.parts.append(name)
        self.lines.append("part %s %s %g %g" % (name, image, x, y))

    def section(self, name, first, last, poses):
        """poses: part -> list of (frame offset, x, y, sx, sy, rotation, alpha)."""
        self.lines += ["", "section %s %d %d" % (name, first, last)]
        for part in self.parts:
            for offset, x, y, sx, sy, rot, alpha in poses[part]:
                self.lines.append("key %s %d %g %g %g %g %g %d" %
                                  (part, first + offset, x, y, sx, sy, rot, alpha))

    def text(self):
        return "\n".join(self.lines) + "\n"


def still(x, y, length, sx=1.0, sy=1.0, alpha=255):
    return [(0, x, y, sx, sy, 0, alpha), (length - 1, x, y, sx, sy, 0, alpha)]


# --- Creatures ----------------------------------------------------------------------------------

CREATURE_SIZE = (80, 80)
# Sections of every creature: name, first frame, last frame (24 frames a second).
CREATURE_SECTIONS = [("walk", 0, 23), ("attack", 24, 41), ("idle", 42, 65), ("hurt", 66, 77),
                     ("die", 78, 101)]
PALETTE = [(120, 200, 90), (90, 170, 220), (230, 150, 60), (170, 110, 210), (220, 90, 110),
           (80, 190, 170), (240, 200, 70), (150, 150, 230), (200, 120, 170), (110, 160, 80)]


def family(name):
    for f in ("Tobrel", "Zub", "Quenlowe", "Palvo"):
        if f in name:
            return f
    return "Tobrel"


def creature_colour(name):
    if name.startswith("Mystery"):
        return (235, 235, 235, 255)  # light, so the configured tint shows its own colour
    index = int(hashlib.md5(name.encode()).hexdigest(), 16) % len(PALETTE)
    return PALETTE[index] + (255,)


def creature_body(kind, colour):
    outline = darker(colour)
    if kind == "Tobrel":
        c = Canvas(60, 52)
        c.ellipse(30, 28, 29, 23, colour, outline)
        c.ellipse(22, 18, 10, 6, (255, 255, 255, 70))
    elif kind == "Zub":
        c = Canvas(50, 62)
        c.polygon([(8, 22), (4, 0), (18, 14)], outline)
        c.polygon([(42, 22), (46, 0), (32, 14)], outline)
        c.ellipse(25, 38, 23, 23, colour, outline)
        c.ellipse(18, 28, 8, 5, (255, 255, 255, 70))
    elif kind == "Quenlowe":
        c = Canvas(70, 48)
        for x in (10, 25, 45, 60):
            c.ellipse(x, 40, 7, 7, outline)
        c.ellipse(35, 24, 34, 20, colour, outline)
        c.ellipse(24, 14, 11, 5, (255, 255, 255, 70))
    else:  # Palvo: a spiky top
        c = Canvas(58, 58)
        spikes = [(4, 30), (9, 12), (17, 22), (22, 2), (29, 18), (36, 2), (41, 22), (49, 12),
                  (54, 30)]
        c.polygon(spikes + [(54, 40), (4, 40)], outline)
        c.ellipse(29, 38, 27, 19, colour, outline)
        c.polygon([(p[0] + (2 if p[0] < 29 else -2), p[1] + 4) for p in spikes] +
                  [(50, 38), (8, 38)], colour)
    return c


def creature_eyes(kind):
    if kind == "Zub":  # one big eye
        c = Canvas(22, 22)
        c.ellipse(11, 11, 10, 10, (255, 255, 255, 255), (40, 40, 40, 255), 1.5)
        c.ellipse(12, 13, 4, 4, (20, 20, 20, 255))
        return c
    c = Canvas(32, 16)
    for x in (8, 24):
        c.ellipse(x, 8, 7, 7, (255, 255, 255, 255), (40, 40, 40, 255), 1.5)
        c.ellipse(x + 1, 10, 3, 3, (20, 20, 20, 255))
    return c


def creature_mouth():
    c = Canvas(22, 10)
    # The lower half of an ellipse: a grin.
    c.shape(lambda x, y: y >= 2 and ((x - 11) / 10) ** 2 + ((y - 2) / 7.5) ** 2 <= 1,
            (0, 0, 22, 10), (120, 20, 30, 255))
    c.rect(5, 3, 8, 6, (255, 255, 255, 255))
    c.rect(14, 3, 17, 6, (255, 255, 255, 255))
    return c


def creature_feet(colour):
    c = Canvas(44, 12)
    for x in (11, 33):
        c.ellipse(x, 6, 10, 5, darker(colour, 0.5))
    return c


def crown():
    c = Canvas(32, 20)
    gold = (250, 205, 50, 255)
    c.polygon([(1, 19), (1, 4), (9, 12), (16, 1), (23, 12), (31, 4), (31, 19)], darker(gold, 0.7))
    c.polygon([(3, 17), (3, 8), (9, 15), (16, 5), (23, 15), (29, 8), (29, 17)], gold)
    c.ellipse(16, 14, 2.5, 2.5, (220, 40, 60, 255))
    return c


def creature_poses(kind, boss):
    """Key poses per section for the parts: feet, body, eyes, mouth[, crown]."""
    body_y = {"Tobrel": 36, "Zub": 40, "Quenlowe": 32, "Palvo": 38}[kind]
    eyes_y = body_y + {"Tobrel": 6, "Zub": 8, "Quenlowe": 6, "Palvo": 4}[kind]
    mouth_y = body_y - 8
    crown_y = body_y + {"Tobrel": 28, "Zub": 28, "Quenlowe": 24, "Palvo": 30}[kind]
    parts = [("feet", 8), ("body", body_y), ("eyes", eyes_y), ("mouth", mouth_y)]
    if boss:
        parts.append(("crown", crown_y))
    sections = {}
    # walk: the body bobs and squashes, the feet step.
    walk = {}
    for name, y in parts:
        if name == "feet":
            walk[name] = [(0, 40, y, 1, 1, 0, 255), (6, 40, y, 0.85, 1, 0, 255),
                          (12, 40, y, 1, 1, 0, 255), (18, 40, y, 0.85, 1, 0, 255),
                          (23, 40, y, 1, 1, 0, 255)]
        else:
            walk[name] = [(0, 40, y, 1, 1, 0, 255), (6, 40, y + 3, 0.96, 1.04, -3, 255),
                          (12, 40, y, 1, 1, 0, 255), (18, 40, y + 3, 0.96, 1.04, 3, 255),
                          (23, 40, y, 1, 1, 0, 255)]
    sections["walk"] = walk
    # attack: winds up, then lunges down with the mouth wide open.
    attack = {}
    for name, y in parts:
        if name == "feet":
            attack[name] = still(40, y, 18)
        elif name == "mouth":
            attack[name] = [(0, 40, y, 1, 1, 0, 255), (6, 40, y + 4, 1, 1, 0, 255),
                            (10, 40, y - 6, 1.8, 2.4, 0, 255), (17, 40, y, 1, 1, 0, 255)]
        else:
            attack[name] = [(0, 40, y, 1, 1, 0, 255), (6, 40, y + 4, 0.92, 1.1, 0, 255),
                            (10, 40, y - 6, 1.15, 0.88, 0, 255), (17, 40, y, 1, 1, 0, 255)]
    sections["attack"] = attack
    # idle: slow breathing.
    idle = {}
    for name, y in parts:
        grow = 1.0 if name == "feet" else 1.04
        idle[name] = [(0, 40, y, 1, 1, 0, 255), (12, 40, y + (0 if name == "feet" else 1), grow,
                                                 grow, 0, 255), (23, 40, y, 1, 1, 0, 255)]
    sections["idle"] = idle
    # hurt: shaken and flashing.
    hurt = {}
    for name, y in parts:
        hurt[name] = [(0, 40, y, 1, 1, 0, 255), (3, 36, y, 1, 1, -8, 140),
                      (6, 44, y, 1, 1, 8, 255), (9, 38, y, 1, 1, -4, 140),
                      (11, 40, y, 1, 1, 0, 255)]
    sections["hurt"] = hurt
    # die: swells, then shrinks away and fades.
    die = {}
    for name, y in parts:
        die[name] = [(0, 40, y, 1, 1, 0, 255), (8, 40, y + 2, 1.25, 1.25, 0, 230),
                     (23, 40, 10, 0.1, 0.1, 40, 0)]
    sections["die"] = die
    return [p for p, _ in parts], sections


def make_creature(name):
    kind = family(name)
    boss = name.startswith("Boss")
    colour = creature_colour(name)
    folder = "Globbos/" + name
    images = {"feet": creature_feet(colour), "body": creature_body(kind, colour),
              "eyes": creature_eyes(kind), "mouth": creature_mouth()}
    if boss:
        images["crown"] = crown()
    for part, canvas in images.items():
        write("%s/%s.png" % (folder, part), canvas.png())
    order, sections = creature_poses(kind, boss)
    anim = Anim(["%s: a %s Globbo%s." % (name, kind, ", the area's boss" if boss else ""),
                 "Written by tools/make_gameplay_art.py."], 24, CREATURE_SIZE)
    for part in order:
        anim.part(part, "%s/%s.png" % (name, part), 40, 40)
    for section, first, last in CREATURE_SECTIONS:
        anim.section(section, first, last, sections[section])
    write("Globbos/%s.sam" % name, anim.text())
    # The sheet of its projectile.
    spit = Canvas(20, 20)
    spit.ellipse(10, 10, 9, 9, (140, 220, 60, 255), (70, 130, 30, 255), 2)
    spit.ellipse(7, 7, 3, 2, (230, 255, 200, 200))
    write("Globbos/%s.png" % name, spit.png())
    write("Globbos/%s.plist" % name, sheet_plist(name + ".png", [("globbo_spit.png", 0, 0, 20, 20)],
                                                 (20, 20)))


# --- The heroine with her weapons -----------------------------------------------------------------

WEAPON_COLOURS = [(200, 200, 210), (150, 110, 70), (230, 220, 170), (110, 140, 200),
                  (170, 170, 170), (190, 140, 90)]


def make_zozi(index):
    folder = "ZoziAnimations/Zozi"
    legs = Canvas(30, 22)
    legs.rect(5, 0, 12, 22, (60, 40, 30, 255))
    legs.rect(18, 0, 25, 22, (60, 40, 30, 255))
    dress = Canvas(44, 36)
    dress.polygon([(10, 0), (34, 0), (43, 35), (1, 35)], (220, 70, 120, 255))
    # Seen from behind, the apron is its straps and the bow at the waist.
    apron = Canvas(30, 30)
    apron.polygon([(4, 0), (8, 0), (13, 18), (9, 18)], (250, 250, 245, 255))
    apron.polygon([(26, 0), (22, 0), (17, 18), (21, 18)], (250, 250, 245, 255))
    apron.polygon([(15, 20), (3, 14), (3, 28)], (250, 250, 245, 255))
    apron.polygon([(15, 20), (27, 14), (27, 28)], (250, 250, 245, 255))
    apron.ellipse(15, 20, 4, 4, (225, 225, 220, 255))
    head = Canvas(30, 30)
    head.ellipse(15, 15, 14, 14, (230, 180, 140, 255), (160, 110, 80, 255), 1.5)
    hair = Canvas(34, 28)
    hair.ellipse(17, 15, 16, 13, (40, 25, 20, 255))
    hair.ellipse(17, 22, 6, 6, (40, 25, 20, 255))  # the bun
    for part, canvas in (("legs", legs), ("dress", dress), ("apron", apron), ("head", head),
                         ("hair", hair)):
        write("%s/%s.png" % (folder, part), canvas.png())
    colour = WEAPON_COLOURS[index] + (255,)
    gun = Canvas(16, 40)
    gun.rect(3, 0, 13, 40, darker(colour, 0.5))
    gun.rect(5, 2, 11, 38, colour)
    gun.rect(1, 0, 15, 6, darker(colour, 0.4))  # the muzzle
    gun.rect(0, 26 - index, 16, 32 - index, darker(colour, 0.7))
    write("%s/weapon_w%d.png" % (folder, index), gun.png())
    anim = Anim(["Zozi seen from behind, holding weapon %d up; its muzzle tops the drawing." % index,
                 "Written by tools/make_gameplay_art.py."], 24, (64, 80))
    for part, image, x, y in (("legs", "legs", 32, 11), ("dress", "dress", 32, 36),
                              ("apron", "apron", 32, 38), ("head", "head", 32, 58),
                              ("hair", "hair", 32, 62), ("weapon", "weapon_w%d" % index, 42, 60)):
        anim.part(part, "Zozi/%s.png" % image, x, y)
    base = {"legs": (32, 11), "dress": (32, 36), "apron": (32, 38), "head": (32, 58),
            "hair": (32, 62), "weapon": (42, 60)}
    idle = {p: [(0, x, y, 1, 1, 0, 255), (12, x, y + (1 if p != "legs" else 0), 1, 1, 0, 255),
                (23, x, y, 1, 1, 0, 255)] for p, (x, y) in base.items()}
    shoot = {p: still(x, y, 6) for p, (x, y) in base.items()}
    shoot["weapon"] = [(0, 42, 60, 1, 1, 0, 255), (2, 42, 55, 1, 0.92, 0, 255),
                       (5, 42, 60, 1, 1, 0, 255)]
    shoot["dress"] = [(0, 32, 36, 1, 1, 0, 255), (2, 32, 35, 1.02, 0.98, 0, 255),
                      (5, 32, 36, 1, 1, 0, 255)]
    anim.section("idle", 0, 23, idle)
    anim.section("shoot", 24, 29, shoot)
    write("ZoziAnimations/ig_zozi_w%d.sam" % index, anim.text())


def make_bullet(index):
    c = Canvas(24, 24)
    # Light, so that the weapon's projectile colour tints it.
    c.ellipse(12, 12, 10, 10, (255, 255, 255, 255), (200, 200, 200, 255), 2)
    c.ellipse(9, 9, 3, 2, (255, 255, 255, 255))
    if index % 2:
        c.rect(11, 3, 13, 21, (220, 220, 220, 255))
    write("Weapons/bullet_w%d.png" % index, c.png())


# --- Power-ups ----------------------------------------------------------------------------------

POWERUP_COLOURS = [(150, 90, 50), (250, 250, 240), (170, 220, 250), (220, 50, 40),
                   (250, 220, 60), (90, 170, 60), (240, 140, 40)]


def powerup_item(index):
    colour = POWERUP_COLOURS[index] + (255,)
    edge = darker(colour)
    c = Canvas(48, 48)
    if index == 0:  # a sandal
        c.ellipse(24, 24, 12, 22, colour, edge)
        c.polygon([(14, 14), (34, 14), (24, 24)], (90, 50, 30, 255))
    elif index == 1:  # dentures
        c.ellipse(24, 24, 22, 15, (230, 110, 130, 255), (170, 70, 90, 255))
        for x in range(8, 42, 7):
            c.rect(x, 15, x + 5, 24, colour)
            c.rect(x, 25, x + 5, 33, colour)
    elif index == 2:  # a kulfi on its stick
        c.rect(21, 34, 27, 47, (200, 160, 110, 255))
        c.ellipse(24, 20, 12, 17, colour, edge)
    elif index == 3:  # a firecracker
        c.rect(14, 10, 34, 44, colour)
        c.rect(14, 10, 34, 14, (250, 220, 80, 255))
        c.rect(23, 2, 25, 10, (60, 60, 60, 255))
        c.ellipse(24, 3, 3, 3, (255, 200, 60, 255))
    elif index == 4:  # a scream: sound rings
        for r, a in ((22, 120), (16, 180), (10, 255)):
            c.ellipse(24, 24, r, r, colour[:3] + (a,), darker(colour)[:3] + (a,), 2)
    elif index == 5:  # a pickle
        c.ellipse(24, 24, 10, 21, colour, edge)
        for y in (12, 22, 32):
            c.ellipse(20, y, 2, 2, (200, 240, 160, 255))
    else:  # a tornado
        for i, r in enumerate((22, 17, 12, 7)):
            c.ellipse(24 + (i % 2) * 3 - 1, 10 + i * 9, r, 5, colour, edge, 1.5)
    return c


def make_powerup(index):
    colour = POWERUP_COLOURS[index]
    folder = "PowerUps/p%d" % index
    glow = Canvas(64, 64)
    glow.radial(32, 32, 32, colour + (200,))
    write(folder + "/glow.png", glow.png())
    write(folder + "/item.png", powerup_item(index).png())
    effect = Canvas(96, 96)
    effect.radial(48, 48, 48, colour + (220,), 0.8)
    effect.shape(lambda x, y: 43 <= math.hypot(x - 48, y - 48) <= 47, (0, 0, 96, 96),
                 colour + (170,))
    write("PowerUps/effect_p%d.png" % index, effect.png())
    name = make_game_data.POWERUPS[index][0]
    anim = Anim(["%s: flies in (\"intro\"), flies on (\"run\"), turns (\"turn\") and goes "
                 "(\"exit\")." % name, "Written by tools/make_gameplay_art.py."], 24, (64, 64))
    anim.part("glow", "p%d/glow.png" % index, 32, 32)
    anim.part("item", "p%d/item.png" % index, 32, 32)
    anim.section("intro", 0, 17, {
        "glow": [(0, 32, 32, 0.2, 0.2, 0, 0), (10, 32, 32, 1.3, 1.3, 0, 255),
                 (17, 32, 32, 1, 1, 0, 200)],
        "item": [(0, 32, 32, 0.2, 0.2, -90, 255), (10, 32, 32, 1.25, 1.25, 10, 255),
                 (17, 32, 32, 1, 1, 0, 255)]})
    anim.section("run", 18, 29, {
        "glow": [(0, 32, 32, 1, 1, 0, 200), (6, 32, 32, 1.1, 1.1, 0, 140),
                 (11, 32, 32, 1, 1, 0, 200)],
        "item": [(0, 32, 32, 1, 1, -10, 255), (6, 32, 34, 1, 1, 10, 255),
                 (11, 32, 32, 1, 1, -10, 255)]})
    anim.section("turn", 30, 35, {
        "glow": still(32, 32, 6, alpha=200),
        "item": [(0, 32, 32, 1, 1, 0, 255), (3, 32, 32, 0.15, 1, 0, 255),
                 (5, 32, 32, 1, 1, 0, 255)]})
    anim.section("exit", 36, 47, {
        "glow": [(0, 32, 32, 1, 1, 0, 200), (11, 32, 32, 1.6, 1.6, 0, 0)],
        "item": [(0, 32, 32, 1, 1, 0, 255), (11, 32, 40, 0.1, 0.1, 180, 0)]})
    write("PowerUps/p%d.sam" % index, anim.text())


# --- The wall -----------------------------------------------------------------------------------

WALL_FRAME = (160, 64)  # one half of the wall; the stage shows it twice, the right half flipped
WALL_COLOURS = [(170, 120, 70), (150, 150, 155), (180, 80, 60), (90, 120, 170), (220, 180, 70)]


def wall_half(colour, damage):
    """damage 0 intact, 1 cracked with missing bricks, 2 rubble."""
    w, h = WALL_FRAME
    c = Canvas(w, h)
    mortar = darker(colour + (255,), 0.55)
    brick = colour + (255,)
    rows = 4
    bh = h // rows
    for row in range(rows):
        y0 = h - (row + 1) * bh
        shift = 0 if row % 2 == 0 else 16
        for i, x0 in enumerate(range(-shift, w, 32)):
            missing = (damage == 1 and row == rows - 1 and i % 3 == 1) or \
                      (damage == 2 and row >= 2 and (i + row) % 2 == 0) or \
                      (damage == 2 and row == 1 and i % 3 == 0)
            if missing:
                continue
            c.rect(max(0, x0), y0, min(w, x0 + 32), y0 + bh, mortar)
            tone = 1.0 - 0.08 * ((i * 7 + row * 3) % 3)
            c.rect(max(0, x0 + 2), y0 + 2, min(w, x0 + 30), y0 + bh - 2, darker(brick, tone))
    if damage >= 1:
        crack = (40, 30, 25, 255)
        for x0, y0, x1, y1 in ((40, 20, 52, 40), (52, 40, 46, 60), (110, 24, 120, 44)):
            c.polygon([(x0, y0), (x1, y1), (x1 + 2, y1), (x0 + 2, y0)], crack)
    if damage == 2:
        for x, y, r in ((30, 52, 9), (70, 56, 7), (104, 50, 10), (140, 56, 8)):
            c.ellipse(x, y, r, r * 0.7, darker(brick, 0.8), mortar, 1.5)
    return c


def make_wall_sheet(plist, colour):
    w, h = WALL_FRAME
    frames = []
    texture = Canvas(w, 3 * h + 4)
    for i, name in enumerate(("Wall_1.png", "WallD_1.png", "w_destroyed.png")):
        texture.paste(wall_half(colour, i), 0, i * (h + 2))
        frames.append((name, 0, i * (h + 2), w, h))
    base = os.path.splitext(os.path.basename(plist))[0]
    write(os.path.join(os.path.dirname(plist), base + ".png"), texture.png())
    write(plist, sheet_plist(base + ".png", frames, (texture.w, texture.h)))


# --- Effects and particles ----------------------------------------------------------------------

def make_effects():
    fire = Canvas(32, 32)
    fire.radial(16, 16, 16, (255, 160, 40, 255), 1.2)
    fire.radial(16, 16, 8, (255, 240, 160, 255), 1.0)
    write("OtherAssets/fireParticle.png", fire.png())
    sparkle = Canvas(32, 32)
    sparkle.radial(16, 16, 10, (255, 255, 255, 255), 1.0)
    sparkle.polygon([(16, 0), (19, 13), (32, 16), (19, 19), (16, 32), (13, 19), (0, 16),
                     (13, 13)], (255, 255, 230, 255))
    write("HomeScreen/Sparkle.png", sparkle.png())
    shadow = Canvas(64, 64)
    shadow.ellipse(32, 32, 31, 31, (255, 255, 255, 255))
    write("DialogBoxes/DialogUI.png", shadow.png())
    write("DialogBoxes/DialogUI.plist",
          sheet_plist("DialogUI.png", [("Profile_BG.png", 0, 0, 64, 64)], (64, 64)))


def main():
    config = make_game_data.game_config()
    for name in config["globbos"]:
        make_creature(name)
    for index in range(len(config["weapons"])):
        make_zozi(index)
        make_bullet(index)
    for index in range(len(config["powerups"])):
        make_powerup(index)
    for level, wall in enumerate(config["walls"]):
        make_wall_sheet(wall["model"], WALL_COLOURS[level % len(WALL_COLOURS)])
    make_wall_sheet("Walls/StoneWall.plist", (150, 150, 155))
    make_effects()


if __name__ == "__main__":
    main()
