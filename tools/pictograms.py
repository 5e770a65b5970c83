"""Pictograms and lettering for the stand-in art: what a button does, drawn on a Canvas of
make_gameplay_art (y down, in pixels).

- stroke() and letters(): lines with round ends, and a small stroke font of capital letters (plus
  a lower-case "f"), so that a picture can carry a word or a service's initial without a font
  library;
- badge(): a round button face with a darker rim, and the pictograms drawn on it (a cart, a
  gear, a trophy, a gift, a bell, ...), each a function of (canvas, centre x, centre y, size);
- the cast of the logo and the story pages (Zozi, a Globbo, a child, a house, a cage).

Only the standard library; the output is deterministic.
"""
import math

WHITE = (255, 255, 255, 255)
INK = (40, 30, 30, 255)


def darker(colour, k=0.6):
    return (int(colour[0] * k), int(colour[1] * k), int(colour[2] * k), colour[3])


def _near_segment(px, py, ax, ay, bx, by, r2):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return qx * qx + qy * qy <= r2


def stroke(canvas, lines, width, colour):
    """Draws polylines (lists of points) with round ends and joins, width pixels wide."""
    segments = []
    for line in lines:
        segments += [(line[i], line[i + 1]) for i in range(len(line) - 1)] or [(line[0], line[0])]
    r = width / 2.0
    r2 = r * r
    xs = [p[0] for s in segments for p in s]
    ys = [p[1] for s in segments for p in s]
    canvas.shape(lambda x, y: any(_near_segment(x, y, a[0], a[1], b[0], b[1], r2)
                                  for a, b in segments),
                 (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r), colour)


def arc(cx, cy, rx, ry, start, end, steps=16):
    """Points along an ellipse from angle start to end (degrees, 0 to the right, clockwise as y
    goes down)."""
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + ry * math.sin(math.radians(start + (end - start) * i / steps)))
            for i in range(steps + 1)]


# The stroke font: each glyph a list of polylines in a box 4 wide and 6 tall (y down).
GLYPHS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    "B": [[(0, 3), (3, 3), (4, 3.8), (4, 5.2), (3, 6), (0, 6), (0, 0), (2.8, 0), (3.7, 0.7),
           (3.7, 2.3), (3, 3)]],
    "D": [[(0, 0), (2.2, 0), (4, 1.6), (4, 4.4), (2.2, 6), (0, 6), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "G": [arc(2, 3, 2, 3, -40, -320) + [(4, 3.4), (2.4, 3.4)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(2, 0), (2, 6)], [(0.8, 0), (3.2, 0)], [(0.8, 6), (3.2, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [arc(2, 3, 2, 3, 0, 360, 24)],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 0.9), (4, 2.1), (3, 3), (0, 3)]],
    "S": [arc(2, 1.5, 2, 1.5, -30, -270, 10) + arc(2, 4.5, 2, 1.5, -90, 150, 12)],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    "f": [[(3.6, 0.6), (3, 0), (2.2, 0), (1.6, 0.7), (1.6, 6)], [(0.4, 2.4), (3.2, 2.4)]],
    " ": [],
}


def letters(canvas, text, cx, cy, height, colour, width=None, outline=None, spacing=1.6):
    """Draws the text centred on (cx, cy), its capitals height pixels tall; with an outline
    colour, each stroke first in that colour, wider, so the word reads on any ground."""
    scale = height / 6.0
    width = width or max(1.5, height / 5.0)
    advance = [4 if ch != " " else 2.5 for ch in text]
    total = (sum(advance) + spacing * (len(text) - 1)) * scale
    x = cx - total / 2.0
    glyph_lines = []
    for ch, step in zip(text, advance):
        for line in GLYPHS[ch]:
            glyph_lines.append([(x + px * scale, cy - height / 2.0 + py * scale) for px, py in line])
        x += (step + spacing) * scale
    if outline is not None:
        stroke(canvas, glyph_lines, width + 3, outline)
    stroke(canvas, glyph_lines, width, colour)


# ------------------------------------------------------------------------------ pictograms
# Each draws in a square of side s around (cx, cy), in white with dark edges unless told.


def cart(c, cx, cy, s, colour=WHITE):
    u = s / 10.0
    stroke(c, [[(cx - 4.5 * u, cy - 3 * u), (cx - 3 * u, cy - 3 * u), (cx - 1.8 * u, cy + 1.6 * u),
                (cx + 3.4 * u, cy + 1.6 * u), (cx + 4.2 * u, cy - 1.8 * u), (cx - 2.4 * u, cy - 1.8 * u)]],
           u * 0.9, colour)
    c.polygon([(cx - 2.2 * u, cy - 1.2 * u), (cx + 3.6 * u, cy - 1.2 * u), (cx + 3 * u, cy + 1.1 * u),
               (cx - 1.6 * u, cy + 1.1 * u)], colour)
    for x in (-1.2, 2.6):
        c.ellipse(cx + x * u, cy + 3.2 * u, 0.9 * u, 0.9 * u, colour)


def gear(c, cx, cy, s, colour=WHITE, hole=None):
    r = s * 0.3
    teeth = 8
    points = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r * (1.3 if (i // 2) % 2 == 0 else 1.0)
        points.append((cx + rr * math.cos(a + math.pi / (teeth * 4)),
                       cy + rr * math.sin(a + math.pi / (teeth * 4))))
    c.polygon(points, colour)
    if hole is not None:
        c.ellipse(cx, cy, r * 0.45, r * 0.45, hole)


def trophy(c, cx, cy, s, colour=(250, 205, 60, 255)):
    u = s / 10.0
    edge = darker(colour, 0.6)
    stroke(c, [arc(cx - 2.6 * u, cy - 1.8 * u, 1.6 * u, 1.8 * u, 90, 270, 8),
               arc(cx + 2.6 * u, cy - 1.8 * u, 1.6 * u, 1.8 * u, 90, -90, 8)], u * 0.8, edge)
    c.polygon([(cx - 3 * u, cy - 3.6 * u), (cx + 3 * u, cy - 3.6 * u), (cx + 2.4 * u, cy),
               (cx + 0.8 * u, cy + 1.2 * u), (cx - 0.8 * u, cy + 1.2 * u), (cx - 2.4 * u, cy)], colour)
    c.rect(cx - 0.6 * u, cy + 1 * u, cx + 0.6 * u, cy + 2.8 * u, colour)
    c.rect(cx - 2.4 * u, cy + 2.6 * u, cx + 2.4 * u, cy + 3.8 * u, edge)


def gift(c, cx, cy, s, box=(230, 60, 70, 255), ribbon=(255, 220, 80, 255)):
    u = s / 10.0
    c.rect(cx - 3.4 * u, cy - 0.6 * u, cx + 3.4 * u, cy + 3.6 * u, box)
    c.rect(cx - 3.9 * u, cy - 2 * u, cx + 3.9 * u, cy - 0.2 * u, darker(box, 0.85))
    c.rect(cx - 0.7 * u, cy - 2 * u, cx + 0.7 * u, cy + 3.6 * u, ribbon)
    stroke(c, [arc(cx - 1.4 * u, cy - 3 * u, 1.3 * u, 0.9 * u, 0, 330, 10),
               arc(cx + 1.4 * u, cy - 3 * u, 1.3 * u, 0.9 * u, 180, -150, 10)], u * 0.7, ribbon)


def tag(c, cx, cy, s, colour=WHITE, ink=(200, 60, 120, 255)):
    """A price tag with a percent sign: offers."""
    u = s / 10.0
    c.polygon([(cx - 4 * u, cy), (cx - 1.6 * u, cy - 3 * u), (cx + 4 * u, cy - 3 * u),
               (cx + 4 * u, cy + 3 * u), (cx - 1.6 * u, cy + 3 * u)], colour)
    c.ellipse(cx - 1.8 * u, cy, 0.7 * u, 0.7 * u, ink)
    stroke(c, [[(cx + 0.2 * u, cy + 1.8 * u), (cx + 3 * u, cy - 1.8 * u)]], u * 0.6, ink)
    c.ellipse(cx + 0.6 * u, cy - 1.2 * u, 0.6 * u, 0.6 * u, ink)
    c.ellipse(cx + 2.6 * u, cy + 1.2 * u, 0.6 * u, 0.6 * u, ink)


def arrow_up(c, cx, cy, s, colour=WHITE):
    """A thick arrow pointing up: a boost (the buffs)."""
    u = s / 10.0
    c.polygon([(cx, cy - 4 * u), (cx + 3.6 * u, cy - 0.2 * u), (cx + 1.4 * u, cy - 0.2 * u),
               (cx + 1.4 * u, cy + 3.8 * u), (cx - 1.4 * u, cy + 3.8 * u), (cx - 1.4 * u, cy - 0.2 * u),
               (cx - 3.6 * u, cy - 0.2 * u)], colour)


def flag(c, cx, cy, s, colour=WHITE, cloth=(250, 200, 60, 255)):
    """A flag on its pole: the quests."""
    u = s / 10.0
    c.rect(cx - 2.8 * u, cy - 4 * u, cx - 1.8 * u, cy + 4 * u, colour)
    c.polygon([(cx - 1.8 * u, cy - 4 * u), (cx + 3.6 * u, cy - 2.6 * u), (cx - 1.8 * u, cy - 0.6 * u)],
              cloth)


def person(c, cx, cy, s, colour=WHITE):
    """A head and shoulders: the player's login."""
    u = s / 10.0
    c.ellipse(cx, cy - 1.6 * u, 1.9 * u, 1.9 * u, colour)
    c.shape(lambda x, y: y <= cy + 3.6 * u and ((x - cx) / (3.6 * u)) ** 2 +
            ((y - cy - 3.6 * u) / (3.2 * u)) ** 2 <= 1, (cx - 4 * u, cy, cx + 4 * u, cy + 4 * u), colour)


def note(c, cx, cy, s, colour=WHITE):
    """A pair of quavers: the music."""
    u = s / 10.0
    for x in (-2.2, 2.2):
        c.ellipse(cx + x * u - 0.8 * u, cy + 2.4 * u, 1.4 * u, 1.1 * u, colour)
    c.rect(cx - 2.2 * u, cy - 3 * u, cx - 1.4 * u, cy + 2.4 * u, colour)
    c.rect(cx + 2.2 * u, cy - 3 * u, cx + 3 * u, cy + 2.4 * u, colour)
    c.polygon([(cx - 2.2 * u, cy - 3.6 * u), (cx + 3 * u, cy - 3.6 * u), (cx + 3 * u, cy - 2.2 * u),
               (cx - 2.2 * u, cy - 2.2 * u)], colour)


def speaker(c, cx, cy, s, colour=WHITE):
    """A loudspeaker with its waves: the sound."""
    u = s / 10.0
    c.polygon([(cx - 4 * u, cy - 1.3 * u), (cx - 2.2 * u, cy - 1.3 * u), (cx + 0.4 * u, cy - 3.6 * u),
               (cx + 0.4 * u, cy + 3.6 * u), (cx - 2.2 * u, cy + 1.3 * u), (cx - 4 * u, cy + 1.3 * u)],
              colour)
    stroke(c, [arc(cx + 0.6 * u, cy, 1.8 * u, 1.8 * u, -50, 50, 6),
               arc(cx + 0.6 * u, cy, 3.4 * u, 3.4 * u, -50, 50, 8)], u * 0.7, colour)


def bell(c, cx, cy, s, colour=WHITE):
    """A bell: the notifications."""
    u = s / 10.0
    c.polygon([(cx - 3.6 * u, cy + 2.2 * u)] + arc(cx, cy - 0.6 * u, 2.6 * u, 3 * u, 180, 360, 12) +
              [(cx + 3.6 * u, cy + 2.2 * u)], colour)
    c.rect(cx - 3.6 * u, cy + 1.6 * u, cx + 3.6 * u, cy + 2.4 * u, colour)
    c.ellipse(cx, cy + 3.2 * u, 1 * u, 0.9 * u, colour)
    c.ellipse(cx, cy - 3.8 * u, 0.7 * u, 0.7 * u, colour)


def weapon(c, cx, cy, s, colour=WHITE):
    """A blaster seen from the side: the weapons."""
    u = s / 10.0
    c.rect(cx - 4 * u, cy - 2 * u, cx + 2.6 * u, cy + 0.4 * u, colour)
    c.rect(cx + 2.2 * u, cy - 1.4 * u, cx + 4.2 * u, cy - 0.2 * u, colour)
    c.polygon([(cx - 3.2 * u, cy), (cx - 0.8 * u, cy), (cx - 1.4 * u, cy + 3.8 * u),
               (cx - 3.8 * u, cy + 3.8 * u)], colour)


def bricks(c, cx, cy, s, colour=WHITE, mortar=None):
    """Three courses of bricks: the wall."""
    u = s / 10.0
    for row, y in enumerate((-3.3, -1.0, 1.3)):
        shift = 0 if row % 2 == 0 else 1.8
        for x in (-5.4, -1.8, 1.8, 5.4):
            x0, x1 = max(-4, x + shift - 1.6), min(4, x + shift + 1.6)
            if x1 - x0 > 0.4:
                c.rect(cx + x0 * u, cy + y * u, cx + x1 * u, cy + (y + 2) * u, colour)


def bolt(c, cx, cy, s, colour=WHITE):
    """A lightning bolt: the power-ups."""
    u = s / 10.0
    c.polygon([(cx + 1.2 * u, cy - 4.2 * u), (cx - 3 * u, cy + 0.6 * u), (cx - 0.2 * u, cy + 0.6 * u),
               (cx - 1.4 * u, cy + 4.2 * u), (cx + 3 * u, cy - 0.8 * u), (cx + 0.2 * u, cy - 0.8 * u)],
              colour)


def plus(c, cx, cy, s, colour=WHITE):
    u = s / 10.0
    c.rect(cx - 1 * u, cy - 3.6 * u, cx + 1 * u, cy + 3.6 * u, colour)
    c.rect(cx - 3.6 * u, cy - 1 * u, cx + 3.6 * u, cy + 1 * u, colour)


def padlock(c, cx, cy, s, body=(250, 200, 60, 255), shackle=(120, 120, 130, 255)):
    """A closed padlock: locked."""
    u = s / 10.0
    stroke(c, [arc(cx, cy - 1 * u, 2.4 * u, 3 * u, 180, 360, 12)], 1.2 * u, shackle)
    c.rect(cx - 2.4 * u, cy - 1 * u, cx - 1.8 * u, cy, shackle)
    c.rect(cx + 1.8 * u, cy - 1 * u, cx + 2.4 * u, cy, shackle)
    c.rect(cx - 4 * u, cy - 0.4 * u, cx + 4 * u, cy + 4.4 * u, darker(body, 0.65))
    c.rect(cx - 3.4 * u, cy + 0.2 * u, cx + 3.4 * u, cy + 3.8 * u, body)
    c.ellipse(cx, cy + 1.6 * u, 0.8 * u, 0.8 * u, INK)
    c.rect(cx - 0.35 * u, cy + 1.6 * u, cx + 0.35 * u, cy + 3 * u, INK)


def play_mark(c, cx, cy, s, colour=WHITE):
    """A play triangle: the games service's signed-in look."""
    u = s / 10.0
    c.polygon([(cx - 2.4 * u, cy - 3.6 * u), (cx + 3.8 * u, cy), (cx - 2.4 * u, cy + 3.6 * u)], colour)


def cup(c, cx, cy, s, colour=WHITE, tea=(200, 120, 60, 255)):
    """A cup of chai: the lives ("Davu Zezi")."""
    u = s / 10.0
    c.polygon([(cx - 3.6 * u, cy - 2 * u), (cx + 2.6 * u, cy - 2 * u), (cx + 1.8 * u, cy + 3.4 * u),
               (cx - 2.8 * u, cy + 3.4 * u)], colour)
    stroke(c, [arc(cx + 2.6 * u, cy, 1.4 * u, 1.4 * u, -90, 90, 8)], 0.8 * u, colour)
    c.ellipse(cx - 0.5 * u, cy - 2 * u, 3.1 * u, 0.7 * u, tea)
    stroke(c, [[(cx - 1.6 * u, cy - 3.2 * u), (cx - 1.2 * u, cy - 4.2 * u)],
               [(cx + 0.4 * u, cy - 3.2 * u), (cx + 0.8 * u, cy - 4.2 * u)]], 0.6 * u, colour)


def dots(c, cx, cy, s, colour=WHITE):
    u = s / 10.0
    for x in (-2.8, 0, 2.8):
        c.ellipse(cx + x * u, cy, 1.1 * u, 1.1 * u, colour)


def badge(canvas, size, colour, mark=None, text=None, text_colour=WHITE, rim=None):
    """A round face of the given size and colour with a rim a third darker, and a pictogram
    (a function above) or a word in the middle."""
    r = size / 2.0
    canvas.ellipse(r, r, r - 0.5, r - 0.5, colour, rim or darker(colour, 0.6), 2.5)
    if mark is not None:
        mark(canvas, r, r, size * 0.62)
    if text is not None:
        letters(canvas, text, r, r, size * (0.5 if len(text) == 1 else 0.24), text_colour,
                outline=darker(colour, 0.5))
    return canvas


# ------------------------------------------------------------------------------ characters
# The cast for the logo and the story pages, seen from the front; (cx, cy) is the middle of the
# figure's feet, h its height.

SKIN = (240, 195, 150, 255)
HAIR = (50, 30, 25, 255)
DRESS = (220, 60, 110, 255)


def zozi(c, cx, cy, h, weapon=False):
    """The heroine: dark hair with a bun, a pink dress with a white apron."""
    u = h / 20.0
    c.rect(cx - 2.2 * u, cy - 4 * u, cx - 0.8 * u, cy, darker(SKIN, 0.8))
    c.rect(cx + 0.8 * u, cy - 4 * u, cx + 2.2 * u, cy, darker(SKIN, 0.8))
    c.polygon([(cx - 2.6 * u, cy - 12 * u), (cx + 2.6 * u, cy - 12 * u), (cx + 4.6 * u, cy - 3.6 * u),
               (cx - 4.6 * u, cy - 3.6 * u)], DRESS)
    c.polygon([(cx - 1.8 * u, cy - 10.5 * u), (cx + 1.8 * u, cy - 10.5 * u), (cx + 2.6 * u, cy - 4.4 * u),
               (cx - 2.6 * u, cy - 4.4 * u)], (250, 250, 245, 255))
    c.ellipse(cx, cy - 19 * u, 1.8 * u, 1.6 * u, HAIR)  # the bun
    c.ellipse(cx, cy - 15.2 * u, 3.5 * u, 3.7 * u, HAIR)
    c.ellipse(cx, cy - 14.6 * u, 2.9 * u, 3 * u, SKIN)
    c.shape(lambda x, y: y < cy - 15.6 * u and ((x - cx) / (3.3 * u)) ** 2 +
            ((y - cy + 15.2 * u) / (3.5 * u)) ** 2 <= 1,
            (cx - 4 * u, cy - 19 * u, cx + 4 * u, cy - 15 * u), HAIR)
    for x in (-1.1, 1.1):
        c.ellipse(cx + x * u, cy - 14.6 * u, 0.45 * u, 0.55 * u, INK)
    stroke(c, [arc(cx, cy - 13.6 * u, 1.1 * u, 0.6 * u, 20, 160, 6)], 0.35 * u, (170, 60, 60, 255))
    if weapon:
        c.rect(cx + 3.6 * u, cy - 13 * u, cx + 5 * u, cy - 6 * u, (150, 150, 165, 255))
        c.rect(cx + 3.2 * u, cy - 13.6 * u, cx + 5.4 * u, cy - 12.4 * u, (90, 90, 100, 255))
        c.ellipse(cx + 3.8 * u, cy - 8 * u, 0.9 * u, 0.9 * u, SKIN)


def globbo(c, cx, cy, h, colour=(120, 200, 90, 255), one_eye=False, crown=False):
    """A Globbo: a round blob with big eyes and a toothy grin."""
    u = h / 10.0
    edge = darker(colour)
    c.ellipse(cx - 2.4 * u, cy - 0.6 * u, 2 * u, 0.9 * u, darker(colour, 0.45))
    c.ellipse(cx + 2.4 * u, cy - 0.6 * u, 2 * u, 0.9 * u, darker(colour, 0.45))
    c.ellipse(cx, cy - 4.6 * u, 5 * u, 4.2 * u, colour, edge, max(1.0, 0.35 * u))
    c.ellipse(cx - 1.6 * u, cy - 6.8 * u, 1.6 * u, 0.9 * u, (255, 255, 255, 80))
    eyes = (0,) if one_eye else (-1.6, 1.6)
    for x in eyes:
        r = 1.6 * u if one_eye else 1.1 * u
        c.ellipse(cx + x * u, cy - 5.6 * u, r, r * 1.1, WHITE, INK, max(0.8, 0.2 * u))
        c.ellipse(cx + x * u + 0.2 * u, cy - 5.4 * u, r * 0.45, r * 0.5, INK)
    c.shape(lambda x, y: y >= cy - 3.6 * u and ((x - cx) / (2 * u)) ** 2 +
            ((y - cy + 3.6 * u) / (1.3 * u)) ** 2 <= 1, (cx - 2 * u, cy - 3.6 * u, cx + 2 * u, cy - 2.2 * u),
            (120, 20, 30, 255))
    for x in (-0.9, 0.5):
        c.rect(cx + x * u, cy - 3.6 * u, cx + (x + 0.45) * u, cy - 3 * u, WHITE)
    if crown:
        gold = (250, 205, 50, 255)
        c.polygon([(cx - 2.2 * u, cy - 8.2 * u), (cx - 2.2 * u, cy - 10 * u), (cx - 1.1 * u, cy - 9 * u),
                   (cx, cy - 10.6 * u), (cx + 1.1 * u, cy - 9 * u), (cx + 2.2 * u, cy - 10 * u),
                   (cx + 2.2 * u, cy - 8.2 * u)], gold)


def child(c, cx, cy, h, shirt=(80, 160, 230, 255)):
    """A village child."""
    u = h / 10.0
    c.rect(cx - 1.2 * u, cy - 2.4 * u, cx - 0.3 * u, cy, darker(SKIN, 0.8))
    c.rect(cx + 0.3 * u, cy - 2.4 * u, cx + 1.2 * u, cy, darker(SKIN, 0.8))
    c.polygon([(cx - 1.6 * u, cy - 6 * u), (cx + 1.6 * u, cy - 6 * u), (cx + 2 * u, cy - 2.2 * u),
               (cx - 2 * u, cy - 2.2 * u)], shirt)
    c.ellipse(cx, cy - 7.8 * u, 1.9 * u, 2 * u, SKIN)
    c.shape(lambda x, y: y < cy - 8.2 * u and ((x - cx) / (1.9 * u)) ** 2 +
            ((y - cy + 7.8 * u) / (2 * u)) ** 2 <= 1, (cx - 2 * u, cy - 10 * u, cx + 2 * u, cy - 8 * u),
            (90, 55, 30, 255))
    for x in (-0.7, 0.7):
        c.ellipse(cx + x * u, cy - 7.8 * u, 0.3 * u, 0.35 * u, INK)


def hut(c, cx, cy, w, wall=(220, 180, 120, 255), roof=(170, 80, 50, 255)):
    """A village house: walls, a pointed roof and a door; (cx, cy) the middle of its base."""
    c.rect(cx - w / 2.0, cy - w * 0.6, cx + w / 2.0, cy, wall)
    c.polygon([(cx - w * 0.62, cy - w * 0.55), (cx, cy - w * 1.05), (cx + w * 0.62, cy - w * 0.55)], roof)
    c.rect(cx - w * 0.12, cy - w * 0.32, cx + w * 0.12, cy, darker(wall, 0.5))


def cage(c, cx, cy, w, h, colour=(110, 110, 120, 255)):
    """Bars and a frame over what is already drawn there."""
    c.rect(cx - w / 2.0, cy - h, cx + w / 2.0, cy - h + max(1.5, h * 0.08), colour)
    c.rect(cx - w / 2.0, cy - max(1.5, h * 0.08), cx + w / 2.0, cy, colour)
    for i in range(5):
        x = cx - w / 2.0 + i * w / 4.0
        c.rect(x - 0.8, cy - h, x + 0.8, cy, colour)


def sandal(c, cx, cy, s, colour=(200, 150, 90, 255), strap=(120, 60, 30, 255)):
    """A chappal, the sandal power-up: a sole and its strap."""
    u = s / 10.0
    c.ellipse(cx, cy, 2.6 * u, 4.4 * u, colour, darker(colour, 0.7), 0.5 * u)
    stroke(c, [[(cx - 2.2 * u, cy - 0.4 * u), (cx, cy - 2.4 * u), (cx + 2.2 * u, cy - 0.4 * u)]],
           0.9 * u, strap)
