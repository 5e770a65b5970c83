#!/usr/bin/env python3
"""Writes the front end's stand-in assets under assets/: the scene files (our JSON ".ccbi"
format, platform/ccb/FORMAT.md) of the splash's successors, the title screen, the home hub with
its menus and settings panel, the stage map, the popup host and its dialogs, the ".sam"
animations of the splash logo and the caged children, and the placeholder pictures they show.

The layouts are those of a 320 x 480 design. Run it from anywhere; it overwrites what it writes.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_gameplay_art as ga  # noqa: E402
import make_ui_art as art  # noqa: E402
import pictograms as pg  # noqa: E402

ASSETS = art.ASSETS
FONT = "OtherAssets/GROBOLD.ttf"
BUTTONS = "OtherAssets/Buttons.plist"
CLOSE = "HomeScreen/Popup/Close.png"

# ------------------------------------------------------------------------------ writing


def dumps(value, indent=0):
    """JSON with objects broken over lines and short lists of plain values kept on one line, so
    that the files read well in review."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ["%s  %s: %s" % (pad, json.dumps(k), dumps(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        if all(isinstance(v, dict) and len(json.dumps(v)) < 90 and
               not any(isinstance(x, (dict, list)) and len(json.dumps(x)) > 40 for x in v.values())
               for v in value):
            return "[\n" + ",\n".join(pad + "  " + json.dumps(v, ensure_ascii=False) for v in value) + \
                "\n" + pad + "]"
        return "[\n" + ",\n".join(pad + "  " + dumps(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def write_text(path, text):
    art.write(path, text.encode("utf-8"))


def scene(path, root, sequences=(), sheets=(), auto_play=None):
    doc = {"version": 1}
    if sheets:
        doc["spriteSheets"] = list(sheets)
    if sequences:
        doc["sequences"] = [{"name": n, "duration": d} for n, d in sequences]
    if auto_play:
        doc["autoPlay"] = auto_play
    doc["root"] = root
    write_text(path, dumps(doc) + "\n")


def picture(path, width, height, fill):
    art.write(path, art.picture(width, height, fill))


def disc(path, size, fill):
    """A filled circle with a darker rim, for round markers and stage discs."""
    r = size / 2.0

    def pixel(x, y):
        d = ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2) ** 0.5
        if d > r:
            return b"\x00\x00\x00\x00"
        if d > r - 2:
            return bytes((fill[0] * 2 // 3, fill[1] * 2 // 3, fill[2] * 2 // 3, fill[3]))
        return bytes(fill)

    art.write(path, art.png(size, size, pixel))


def canvas_png(path, canvas):
    art.write(path, canvas.png())


def canvas_sheet(plist, texture, canvases):
    """A sheet of named canvases in one row, two pixels apart: the texture beside the plist."""
    width = sum(c.w for _, c in canvases) + 2 * (len(canvases) - 1)
    sheet_canvas = ga.Canvas(width, max(c.h for _, c in canvases))
    frames = []
    x = 0
    for name, c in canvases:
        sheet_canvas.paste(c, x, 0)
        frames.append((name, x, 0, c.w, c.h))
        x += c.w + 2
    art.write(os.path.join(os.path.dirname(plist), texture), sheet_canvas.png())
    write_text(plist, ga.sheet_plist(texture, frames, (sheet_canvas.w, sheet_canvas.h)))


def badge(size, colour, mark=None, text=None):
    """A round button face with a pictogram or a service's initial (pictograms.badge)."""
    return pg.badge(ga.Canvas(size, size), size, colour, mark, text)


def close_icon(path, size):
    """A red disc with a white cross: the popups' close button."""
    r = size / 2.0

    def pixel(x, y):
        dx, dy = x + 0.5 - r, y + 0.5 - r
        d = (dx * dx + dy * dy) ** 0.5
        if d > r:
            return b"\x00\x00\x00\x00"
        if d > r - 2:
            return b"\x8c\x2d\x28\xff"
        if abs(abs(dx) - abs(dy)) < 2.6 and abs(dx) < r * 0.5:
            return b"\xff\xff\xff\xff"
        return b"\xd2\x46\x3c\xff"

    art.write(path, art.png(size, size, pixel))


# ------------------------------------------------------------------------------ node helpers


def node(cls, **props):
    out = {"class": cls}
    for key, value in props.items():
        if value is not None:
            out[key] = value
    return out


def label(text, pos, size=20, member=None, color=None, custom_class=None, **extra):
    # Font and size go before the text: a shadow label makes its face when its text is set.
    n = node("LabelTTF", customClass=custom_class, member=member, position=list(pos),
             fontName=FONT, fontSize=size)
    if color:
        n["color"] = list(color)
    n.update(extra)
    n["text"] = text
    return n


# The dark ink of headings on the cream panels, and the light edge under it.
HEADING_INK = (150, 62, 20)
HEADING_EDGE = (255, 250, 235)


def shadow_label(text, pos, size=20, member=None, face=HEADING_INK, shadow=HEADING_EDGE,
                 offset=(1, 1), **extra):
    """A shadow label whose face takes the colour given and whose shadow, offset to the lower
    right, the other: the face is made white when the text is set, and the custom
    "shadowColor" (applied after the text) hands the label's colour to the face."""
    n = label(text, pos, size, member=member, color=face, custom_class="ShadowLabel", **extra)
    n["custom"] = {"shadowColor": "%d,%d,%d,255" % tuple(shadow[:3]),
                   "shadowOffset": "{%g,%g}" % offset}
    return n


def sprite(frame, pos, **extra):
    n = node("Sprite", position=list(pos), spriteFrame=frame)
    n.update(extra)
    return n


def text_button(member, selector, frame, pos, text, **extra):
    n = node("MenuItemImage", customClass="TextImageButton", member=member, selector=selector,
             position=list(pos), normalImage=frame)
    n.update(extra)
    n["custom"] = {"buttonText": text, "autoImages": True}
    return n


def image_button(member, selector, image, pos, **extra):
    n = node("MenuItemImage", member=member, selector=selector, position=list(pos),
             normalImage=image)
    n.update(extra)
    return n


def menu(children, pos=(0, 0), **extra):
    n = node("Menu", position=list(pos), anchor=[0, 0], ignoreAnchor=True)
    n.update(extra)
    n["children"] = children
    return n


def keys(*frames):
    """Keyframes from (time, value[, easing]) tuples."""
    out = []
    for frame in frames:
        key = {"time": frame[0], "value": frame[1]}
        if len(frame) > 2:
            key["easing"] = frame[2]
        out.append(key)
    return out


# ------------------------------------------------------------------------------ popups

POP_IN = {"show": {"scale": keys((0, 0.2), (0.25, 1.05, "easeOut"), (0.3, 1))},
          "hide": {"scale": keys((0, 1), (0.2, 0.0, "easeIn"))}}


# How far below the window's middle the host holds its popup, so that the tab heading above it
# stays clear of the hub's top bar.
HOSTED_DROP = 30


def popup_host():
    """The popup host: a backdrop (tag 11) the host scales over the window, the popup's place
    (tag 10), the tab heading and the close button; the popup grows in and shrinks away. Every
    popup the host holds brings its own close button inside its panel, so the host's stays
    hidden (it is still the file's "closeButton", and the back key still closes the host)."""
    picture("HomeScreen/Popup/Backdrop.png", 100, 120, (10, 10, 30, 170))
    close_icon("HomeScreen/Popup/Close.png", 36)
    scene("HomeScreen/WeaponScroller.ccbi", node(
        "Layer", customClass="WeaponScroller", children=[
            sprite("HomeScreen/Popup/Backdrop.png", (0, 0), tag=11, animations={
                "show": {"opacity": keys((0, 0), (0.2, 255))},
                "hide": {"opacity": keys((0, 255), (0.2, 0))}}),
            node("Node", tag=10, position=[0, -HOSTED_DROP], positionType="scaled",
                 animations=POP_IN),
            # The heading grows with the popups the host holds, just above their panels.
            label("", (0, 166), 24, member="tabHeading", positionType="scaled",
                  scaleType="scaled", scale=1,
                  animations={"show": {"visible": keys((0, True))},
                              "hide": {"visible": keys((0, True), (0.1, False))}}),
            menu([image_button("closeButton", "hide", CLOSE, (135, 205))], scaleType="scaled",
                 scale=1, visible=False),
        ]), sequences=[("show", 0.3), ("hide", 0.2)])


def dialogs():
    picture("DialogBoxes/Panel.png", 270, 180, (250, 236, 205, 255))
    picture("DialogBoxes/LivesPanel.png", 270, 230, (250, 236, 205, 255))
    disc("DialogBoxes/ChaiCup.png", 56, (200, 120, 60, 255))
    # The general two-button dialog: the callers set its heading, message and buttons.
    # Its sequences animate a group below the root, whose own scale the dialog's factory sets.
    scene("DialogBoxes/ConfirmationPopup.ccbi", node(
        "Node", customClass="DavuZeziBuy", children=[node("Node", animations=POP_IN, children=[
            sprite("DialogBoxes/Panel.png", (0, 0)),
            shadow_label("Are you sure?", (0, 62), 22, member="Heading"),
            label("", (0, 14), 15, member="Timer", color=(60, 40, 30), dimensions=[240, 60],
                  hAlign="center", vAlign="center"),
            menu([
                text_button("LeftButton", None, "Green_Button.png", (-62, -52), "Yes",
                            scale=0.85),
                text_button("RightButton", None, "Blue_Button.png", (62, -52), "No", scale=0.85),
                text_button("closeButton", None, CLOSE, (122, 78), ""),
            ]),
        ])]), sequences=[("show", 0.3), ("hide", 0.2)], sheets=[BUTTONS])
    # The lives dialog.
    scene("DialogBoxes/BuyDavuZezi.ccbi", node(
        "Node", customClass="DavuZeziBuy", children=[
            sprite("DialogBoxes/LivesPanel.png", (0, 0)),
            shadow_label("Davu Zezi", (0, 88), 24, member="Heading"),
            sprite("DialogBoxes/ChaiCup.png", (-40, 30)),
            label("0", (10, 30), 30, member="Timer", color=(60, 40, 30)),
            label("lives left, more brewing", (0, -8), 13, member="rechargein",
                  color=(90, 70, 50)),
            menu([
                text_button("RightButton", "buyClicked", "Green_Button.png", (-62, -70), "Buy",
                            scale=0.85),
                text_button("LeftButton", "askClicked", "Blue_Button.png", (62, -70), "Ask",
                            scale=0.85),
                text_button("closeButton", "hide", CLOSE, (122, 102), ""),
            ]),
        ]), sheets=[BUTTONS])



# ------------------------------------------------------------------------------ sheets and .sam


def sheet(plist, texture, frames):
    art.sheet(plist, texture, frames)


def sam(path, header, size, parts, sections):
    """A ".sam" file: parts (name, image, x, y) and sections (name, first, last, keys), each key
    (part, frame, x, y, sx, sy, rotation, alpha)."""
    lines = ["# " + line for line in header.split("\n")]
    lines += ["sam 1", "fps 24", "size %d %d" % size, ""]
    for name, image, x, y in parts:
        lines.append("part %s %s %g %g" % (name, image, x, y))
    for name, first, last, keyframes in sections:
        lines.append("")
        lines.append("section %s %d %d" % (name, first, last))
        for key in keyframes:
            lines.append("key %s %d %g %g %g %g %g %d" % key)
    write_text(path, "\n".join(lines) + "\n")


def logo_picture():
    """The game's logo, 240 x 240: "ZOZI and the Globbos" over Zozi and a Globbo on an orange
    tile; the letters are light with a dark outline, so they read on the tile and on black."""
    c = ga.Canvas(240, 240)
    orange = (240, 120, 40, 255)

    def tile(inset, radius):
        lo, hi = inset, 240 - inset

        def inside(x, y):
            qx = min(max(x, lo + radius), hi - radius)
            qy = min(max(y, lo + radius), hi - radius)
            return (x - qx) ** 2 + (y - qy) ** 2 <= radius * radius
        return inside
    c.shape(tile(2, 34), (0, 0, 240, 240), pg.darker(orange, 0.55))
    c.shape(tile(6, 30), (0, 0, 240, 240), orange)
    c.radial(120, 150, 100, (255, 200, 110, 150), 1.2)
    c.ellipse(120, 206, 96, 14, (200, 95, 30, 255))  # the ground they stand on
    pg.zozi(c, 78, 206, 104, weapon=True)
    pg.globbo(c, 170, 210, 72)
    cream = (255, 244, 210, 255)
    brown = (80, 30, 10, 255)
    pg.letters(c, "ZOZI", 120, 42, 46, cream, width=8, outline=brown)
    pg.letters(c, "AND THE GLOBBOS", 120, 222, 13, cream, width=2.6, outline=brown)
    return c


def splash_logo():
    """The maker's logo: grows in, breathes while the game loads, and shrinks away."""
    base = "ZoziAnimations/Kzv_Animation/"
    canvas_png(base + "Kzv_Logo.png", logo_picture())
    ring = ga.Canvas(300, 300)
    ring.radial(150, 150, 150, (255, 220, 120, 230), 0.7)
    canvas_png(base + "Kzv_Ring.png", ring)
    ring, logo = "ring", "logo"
    sam(base + "Kzv_Animation.sam",
        "The splash's logo: \"in\" grows it in, \"wait\" breathes while the game loads (looped)\n"
        "and \"out\" shrinks it away. Drawn at twice the design size; the splash halves it.",
        (400, 400), [(ring, "Kzv_Ring.png", 200, 200), (logo, "Kzv_Logo.png", 200, 200)], [
            ("in", 0, 11, [(ring, 0, 200, 200, 0.2, 0.2, 0, 0), (ring, 11, 200, 200, 1, 1, 0, 200),
                           (logo, 0, 200, 200, 0.1, 0.1, -30, 0), (logo, 11, 200, 200, 1, 1, 0, 255)]),
            ("wait", 12, 35, [(ring, 12, 200, 200, 1, 1, 0, 200), (ring, 24, 200, 200, 1.08, 1.08, 0, 255),
                              (ring, 35, 200, 200, 1, 1, 0, 200), (logo, 12, 200, 200, 1, 1, 0, 255),
                              (logo, 24, 200, 200, 1.04, 1.04, 4, 255), (logo, 35, 200, 200, 1, 1, 0, 255)]),
            ("out", 36, 47, [(ring, 36, 200, 200, 1, 1, 0, 200), (ring, 47, 200, 200, 1.6, 1.6, 0, 0),
                             (logo, 36, 200, 200, 1, 1, 0, 255), (logo, 47, 200, 200, 0.1, 0.1, 30, 0)]),
        ])


def caged_children():
    """The ten caged children: a child in a cage ("locked"), the cage bursting open ("unlocked")
    and the freed child hopping ("idle"). The configuration recolours the shirt per child."""
    picture("Children/Kid_Body.png", 22, 34, (250, 200, 150, 255))
    picture("Children/Kid_Shirt.png", 26, 18, (255, 255, 255, 255))
    picture("Children/Cage.png", 48, 56, (120, 120, 130, 170))
    body, shirt, cage = "body", "shirt", "cage"
    for n in range(1, 11):
        sam("Children/child%d.sam" % n,
            "A caged child of the map: \"locked\" in the cage, \"unlocked\" breaking out, \"idle\"\n"
            "free and hopping. The \"shirt\" part takes the child's colour.",
            (60, 60), [(body, "Kid_Body.png", 30, 26), (shirt, "Kid_Shirt.png", 30, 20),
                       (cage, "Cage.png", 30, 30)], [
                ("locked", 0, 11, [(body, 0, 30, 26, 1, 1, 0, 255), (body, 6, 30, 26, 1, 0.96, 0, 255),
                                   (body, 11, 30, 26, 1, 1, 0, 255), (shirt, 0, 30, 20, 1, 1, 0, 255),
                                   (cage, 0, 30, 30, 1, 1, 0, 255), (cage, 11, 30, 30, 1, 1, 0, 255)]),
                ("unlocked", 12, 23, [(body, 12, 30, 26, 1, 1, 0, 255), (body, 23, 30, 32, 1, 1, 0, 255),
                                      (shirt, 12, 30, 20, 1, 1, 0, 255), (shirt, 23, 30, 26, 1, 1, 0, 255),
                                      (cage, 12, 30, 30, 1, 1, 0, 255), (cage, 23, 30, 30, 1.8, 1.8, 25, 0)]),
                ("idle", 24, 35, [(body, 24, 30, 26, 1, 1, 0, 255), (body, 30, 30, 34, 1, 1, 0, 255),
                                  (body, 35, 30, 26, 1, 1, 0, 255), (shirt, 24, 30, 20, 1, 1, 0, 255),
                                  (shirt, 30, 30, 28, 1, 1, 0, 255), (shirt, 35, 30, 20, 1, 1, 0, 255),
                                  (cage, 24, 30, 30, 1, 1, 0, 0)]),
            ])


# ------------------------------------------------------------------------------ the stage map

STAGES = 75
MAP_HEIGHT = 4800
AREA_COLOURS = [(120, 190, 90, 255), (90, 170, 200, 255), (210, 180, 110, 255), (160, 120, 190, 255),
                (100, 150, 110, 255), (200, 130, 100, 255), (120, 130, 200, 255), (190, 190, 120, 255),
                (130, 190, 180, 255), (170, 100, 130, 255)]
AREA_ENDS = [6, 13, 20, 27, 34, 42, 50, 58, 66, 74]


def stage_position(i):
    import math
    # The first stage sits above the hub's play and endless buttons.
    return [round(160 + 92 * math.sin(i * 0.9)), 170 + i * 62]


# A boss on the map takes 56 x 56 points up and to the right of its marker (its animation's
# box at half size), and walks 150 points to the right and back.
BOSS_BOX = (56, 56)
BOSS_WALK = 150
# How far from an indicator's middle its disc and number reach, with a margin.
INDICATOR_REACH = 20


def boss_walk(first, last):
    """The marker of an area's boss: between two neighbouring stages of the area whose
    indicators both stand far enough to one side that the whole walk passes beside them, at the
    height between the two. Raises when the area has no such pair."""
    for k in range(first, last):
        (x1, y1), (x2, y2) = stage_position(k), stage_position(k + 1)
        y = (y1 + y2) // 2 - BOSS_BOX[1] // 2
        span = BOSS_WALK + BOSS_BOX[0]
        for x in (4, 320 - 4 - span):
            if all(abs(ix - min(max(ix, x), x + span)) > INDICATOR_REACH for ix in (x1, x2)):
                return x, y
    raise ValueError("no room for the boss of stages %d to %d" % (first + 1, last + 1))


def stage_map():
    for a, colour in enumerate(AREA_COLOURS):
        picture("MapScreen/Area%d.png" % (a + 1), 64, 96, colour)
    disc("MapScreen/StageDisc.png", 40, (255, 255, 255, 255))
    disc("MapScreen/StageButton.png", 44, (255, 255, 255, 90))
    # The current stage's glow: a ring around its disc, so that the stage's number shows.
    glow = ga.Canvas(52, 52)
    glow.shape(lambda x, y: 17 <= ((x - 26) ** 2 + (y - 26) ** 2) ** 0.5 <= 25.5, (0, 0, 52, 52),
               (255, 250, 170, 120))
    glow.shape(lambda x, y: 19 <= ((x - 26) ** 2 + (y - 26) ** 2) ** 0.5 <= 23, (0, 0, 52, 52),
               (255, 250, 170, 230))
    canvas_png("MapScreen/levelglow.png", glow)
    lock = ga.Canvas(16, 18)
    pg.padlock(lock, 8, 8, 16)
    canvas_png("MapScreen/Lock.png", lock)
    picture("MapScreen/clouds.png", 160, 60, (255, 255, 255, 200))
    # Every place on the map grows with the interface ("scaled"): the map is as wide as the
    # window and as much taller as the design is.
    bands = [sprite("MapScreen/Area%d.png" % (a + 1), (160, 240 + 480 * a), scale=5,
                    positionType="scaled") for a in range(10)]
    indicators = [node("Node", customClass="StageIndicator", tag=i, position=stage_position(i),
                       positionType="scaled", contentSize=[40, 40], anchor=[0.5, 0.5], children=[
                           sprite("MapScreen/StageDisc.png", (20, 20), tag=1),
                           sprite("MapScreen/Lock.png", (31, 9), tag=2),
                           label("0", (20, 20), 16, tag=3, color=(60, 40, 30))])
                  for i in range(STAGES)]
    items = [image_button(None, "stageClicked", "MapScreen/StageButton.png", stage_position(i), tag=i,
                          positionType="scaled") for i in range(STAGES)]
    markers = []
    start = 0
    for a, end in enumerate(AREA_ENDS):
        x, y = boss_walk(start, end)
        markers.append(node("Node", member="Boss%d" % (a + 1), position=[x, y],
                            positionType="scaled"))
        start = end + 1
    scene("MapScreen/MapScreen.ccbi", node(
        "Layer", customClass="MapHandler", contentSize=[320, MAP_HEIGHT], sizeType="scaled",
        children=bands + [
            node("Node", member="IndicatorContainer", position=[0, 0], anchor=[0, 0],
                 contentSize=[320, MAP_HEIGHT], sizeType="scaled", children=indicators),
            menu(items, member="stagesMenu"),
        ] + markers))

# ------------------------------------------------------------------------------ the home hub

HUB = "HomeScreen/Hub/"
SMALL = "Buttons/SmallBtn.plist"


def round_button(name, colour, mark=None, size=44, text=None):
    """A round hub button showing what it does: a pictogram or an initial on its colour."""
    canvas_png(HUB + name, badge(size, colour, mark, text))
    return HUB + name


def quests_face(c, cx, cy, s):
    """The quests' flag, drawn dark in the upper half: the word sits below it."""
    pg.flag(c, cx + s * 0.1, cy - s * 0.16, s * 0.95, colour=pg.INK, cloth=(200, 60, 60, 255))


def coin_icon(size):
    c = ga.Canvas(size, size)
    r = size / 2.0
    gold = (250, 205, 50, 255)
    c.ellipse(r, r, r - 0.5, r - 0.5, gold, (170, 120, 20, 255), 2)
    c.ellipse(r, r, r * 0.55, r * 0.55, (255, 232, 120, 255), (200, 150, 30, 255), 1.2)
    return c


def kid_icon(size):
    """A child's face: the children freed."""
    c = ga.Canvas(size, size)
    r = size / 2.0
    c.ellipse(r, r + 1, r - 1, r - 1.5, (250, 200, 150, 255), (170, 120, 80, 255), 1.5)
    c.shape(lambda x, y: y < r - 1 and ((x - r) / (r - 1)) ** 2 + ((y - r + 1) / (r - 2)) ** 2 <= 1,
            (0, 0, size, r), (90, 55, 30, 255))
    for x in (r - 3.5, r + 3.5):
        c.ellipse(x, r + 1, 1.3, 1.5, pg.INK)
    pg.stroke(c, [pg.arc(r, r + 3, 3.2, 2.2, 20, 160, 8)], 1.2, (150, 60, 50, 255))
    return c


def toggle_cover(image, pos):
    """The pop-out menu's toggle drawn once more over its folded items, so that the closed menu
    shows what it opens. The toggle itself stays first among the menu's children, so that it
    still takes the touch before the items folded under it."""
    return sprite(image, pos)


def item_menu(tag, button, marker=None, pos=(34, 34)):
    """A pop-out menu's item: a menu (so that its button takes touches) holding the button and,
    optionally, its marker (tag 1)."""
    children = [button]
    if marker:
        children.append(sprite(marker, (14, 14), tag=1))
    return menu(children, pos=pos, tag=tag)


def hub():
    picture(HUB + "TopBar.png", 320, 56, (30, 40, 80, 220))
    disc(HUB + "Marker.png", 14, (230, 40, 40, 255))
    picture(HUB + "Off.png", 30, 6, (230, 40, 40, 255))
    canvas_png(HUB + "Plus.png", badge(22, (90, 190, 70, 255), pg.plus))
    canvas_png(HUB + "ChaiIcon.png", badge(28, (200, 120, 60, 255), pg.cup))
    canvas_png(HUB + "CoinIcon.png", coin_icon(26))
    canvas_png(HUB + "KidIcon.png", kid_icon(24))
    picture(HUB + "Arrow.png", 20, 28, (255, 240, 90, 255))
    # Deep enough colours that their white words stand out (4.5 : 1 and more).
    picture(HUB + "PlayButton.png", 140, 50, (40, 125, 45, 255))
    picture(HUB + "EndlessButton.png", 120, 36, (170, 70, 30, 255))
    google = (220, 70, 60, 255)
    buttons = {
        "offers": round_button("Offers.png", (230, 110, 170, 255), pg.tag),
        "buffs": round_button("Buffs.png", (160, 100, 210, 255), pg.arrow_up),
        "gifts": round_button("Gifts.png", (240, 170, 60, 255), pg.gift),
        "gplus": round_button("Google.png", google, text="G"),
        "fb": round_button("Facebook.png", (60, 90, 170, 255), text="f"),
        "tokko": round_button("Tokko.png", (40, 150, 140, 255), text="T"),
        "more": round_button("More.png", (120, 120, 140, 255), pg.dots),
        "quests": round_button("Quests.png", (170, 225, 150, 255), quests_face),
        "inventory": round_button("Inventory.png", (120, 80, 40, 255), pg.cart, 52),
        "settings": round_button("Settings.png", (90, 90, 120, 255),
                                 lambda c, x, y, s: pg.gear(c, x, y, s, hole=(90, 90, 120, 255)), 52),
        "gun": round_button("Gun.png", (200, 70, 70, 255), pg.weapon),
        "wall": round_button("Wall.png", (150, 110, 80, 255), pg.bricks),
        "power": round_button("Power.png", (200, 150, 30, 255), pg.bolt),
        "music": round_button("Music.png", (60, 130, 200, 255), pg.note),
        "sound": round_button("Sound.png", (50, 150, 100, 255), pg.speaker),
        "notification": round_button("Notification.png", (210, 120, 50, 255), pg.bell),
        "login": round_button("Login.png", (70, 110, 180, 255), pg.person),
    }
    # The hub's Google button shows this picture's rectangle of its own texture: the same size
    # as the button, so that the whole badge shows.
    canvas_png("Icon.png", badge(44, google, text="G"))
    # The hub's other buttons, in three menus (each tagged 1424) held to the window's top-left
    # and top-right corners and to the middle of its bottom; the hub scales each by
    # ScaleFactorForUIMin around its place.
    left_column = [
        image_button("offersButton", "offersClicked", buttons["offers"], (26, -84)),
        image_button(None, "buffsClicked", buttons["buffs"], (26, -134)),
        image_button(None, "sendGiftsClicked", buttons["gifts"], (26, -184)),
        image_button(None, "questModeClicked", buttons["quests"], (26, -234), children=[
            label("QUESTS", (22, 11), 8, color=pg.INK[:3])]),
        image_button(None, "loginClicked", buttons["login"], (26, -284)),
    ]
    right_column = [
        image_button("gplusButton", "gplusClicked", buttons["gplus"], (-26, -84)),
        image_button("fbButton", "fbClicked", buttons["fb"], (-26, -134)),
        image_button("tokkoButton", "tokkoClicked", buttons["tokko"], (-26, -184)),
        image_button(None, "settingsPanelClicked", buttons["more"], (-26, -234)),
    ]
    bottom = [
        image_button(None, "playCLicked", HUB + "PlayButton.png", (0, 44), children=[
            label("PLAY", (70, 25), 26)]),
        image_button(None, "endlessModeClicked", HUB + "EndlessButton.png", (0, 100), children=[
            label("ENDLESS", (60, 18), 16)]),
    ]
    side = [menu(left_column, tag=1424, positionType="topLeft"),
            menu(right_column, tag=1424, positionType="topRight"),
            menu(bottom, pos=(0.5, 0), tag=1424, positionType="percent")]
    top = node("Node", tag=1423, positionType="topLeft", position=[0, 0], children=[
        sprite(HUB + "TopBar.png", (160, -28)),
        node("Node", member="ChainNode", position=[62, -28], children=[
            sprite(HUB + "ChaiIcon.png", (-32, 0)),
            label("5", (-4, 5), 18, member="ChaiText"),
            label("FULL", (-4, -12), 11, member="Timer"),
            menu([image_button("chaiBuyButton", "openChaiBuy", HUB + "Plus.png", (28, 0))])]),
        node("Node", member="CoinNode", position=[170, -28], children=[
            sprite(HUB + "CoinIcon.png", (-38, 0)),
            label("0", (-2, 0), 16, member="CoinsText"),
            menu([image_button("coinsBuyButton", "openMarketTab", HUB + "Plus.png", (36, 0))])]),
        sprite(HUB + "KidIcon.png", (256, -28)),
        label("0/10", (290, -28), 15, member="KidsText"),
    ])
    ctas = [sprite(HUB + "Arrow.png", (34, 78), scale=0, member=name, color=colour)
            for name, colour in (("zoziCTA", [255, 120, 120]), ("wallCTA", [255, 220, 140]),
                                 ("powerCTA", [255, 255, 120]))]
    inventory = node("Node", customClass="MenuAnimator", member="inventoryMenu", position=[0, 0],
                     children=[
        menu([image_button("inventoryButton", "inventoryClicked", buttons["inventory"], (0, 0))],
             pos=(34, 34), tag=0),
        item_menu(2, image_button("gunButton", "showWeaponsTab", buttons["gun"], (0, 0)),
                  HUB + "Marker.png", (34, 104)),
        item_menu(3, image_button("wallButton", "showWallsTab", buttons["wall"], (0, 0)),
                  HUB + "Marker.png", (84, 84)),
        item_menu(4, image_button("powerButton", "showPowerUpsTab", buttons["power"], (0, 0)),
                  HUB + "Marker.png", (104, 34)),
        toggle_cover(buttons["inventory"], (34, 34)),
        sprite(HUB + "Marker.png", (52, 52), tag=1),
    ])
    switches = [(2, "musicButton", "music"), (3, "soundButton", "sound"),
                (4, "notificationButton", "notification")]
    # The settings menu opens from the bottom-right corner; its places count from there.
    places = [(-34, 104), (-84, 84), (-104, 34)]
    settings_items = []
    for (tag, member, key), place in zip(switches, places):
        settings_items.append(menu([
            image_button(member, "settingsSubMenuClicked", buttons[key], (0, 0), tag=tag),
            sprite(HUB + "Off.png", (0, 0), tag=1, rotation=-40)], pos=place, tag=tag))
    settings = node("Node", customClass="MenuAnimator", member="settingsMenu",
                    positionType="bottomRight", position=[0, 0],
                    children=[menu([image_button("settingsButton", "settingsClicked",
                                                 buttons["settings"], (0, 0))], pos=(-34, 34), tag=0)]
                    + settings_items + [toggle_cover(buttons["settings"], (-34, 34))])
    panel = node("File", file="HomeScreen/SettingScreen.ccbi", visible=False,
                 positionType="percent", position=[0.5, 0.5])
    scene("HomeScreen/HomeScreen.ccbi", node(
        "Layer", customClass="HomeScreen", children=[top] + side + ctas +
        [inventory, settings, panel]))


def setting_panel():
    """The settings panel nested in the hub's file; its switches show their state through the
    frames of "Buttons/SmallBtn.plist"."""
    base = ga.Canvas(36, 41)
    base.rect(0, 0, 36, 41, (168, 168, 168, 255))
    base.rect(2, 2, 34, 39, (240, 240, 240, 255))

    def switch_face(colour, mark, on):
        c = badge(30, colour if on else (110, 110, 120, 255), mark)
        if not on:  # struck through
            pg.stroke(c, [[(6, 24), (24, 6)]], 3.5, (230, 60, 50, 255))
        return c
    faces = []
    for name, colour, mark in (("Music", (60, 130, 200, 255), pg.note),
                               ("Sound", (50, 150, 100, 255), pg.speaker),
                               ("Notification", (210, 120, 50, 255), pg.bell)):
        faces += [("Btn_%s_On.png" % name, switch_face(colour, mark, True)),
                  ("Btn_%s_Off.png" % name, switch_face(colour, mark, False))]
    canvas_sheet(SMALL, "SmallBtn.png", [("SmallBtn_36x41.png", base)] + faces)
    picture("HomeScreen/Settings/Panel.png", 260, 300, (250, 236, 205, 255))
    picture("HomeScreen/Settings/Restart.png", 150, 40, (210, 110, 60, 255))
    picture("HomeScreen/Settings/Link.png", 110, 26, (250, 236, 205, 0))

    def switch(member, selector, x, caption):
        n = node("MenuItemImage", customClass="AnimatedButton", member=member, selector=selector,
                 position=[x, 200], normalImage="HomeScreen/Settings/Link.png",
                 contentSize=[60, 60])
        n["custom"] = {"animFile": "ZoziAnimations/Buttons/Button_Icon.sam",
                       "Icon.png": "SmallBtn_36x41.png"}
        return [n, label(caption, (x, 160), 12, color=(60, 40, 30))]

    switches = switch("music", "musicClicked", 60, "Music") + \
        switch("sound", "soundClicked", 130, "Sound") + \
        switch("notification", "homeClicked", 200, "Alerts")
    group = node("Node", tag=1, position=[0, 0], anchor=[0.5, 0.5], contentSize=[260, 300],
                 animations={"appear": {"scale": keys((0, 0.2), (0.2, 1.05, "easeOut"), (0.25, 1))},
                             "hide": {"scale": keys((0, 1), (0.2, 0.0, "easeIn"))}},
                 children=[
        sprite("HomeScreen/Settings/Panel.png", (130, 150)),
        shadow_label("SETTINGS", (130, 272), 24),
        label("Terms of Service", (70, 40), 24, member="tosText", scale=0.5, color=(40, 70, 160)),
        label("Privacy Policy", (190, 40), 24, member="privacyText", scale=0.5, color=(40, 70, 160)),
        menu(switches[0::2] + [
            image_button(None, "restartClicked", "HomeScreen/Settings/Restart.png", (130, 100),
                         children=[label("RESTART STAGE", (75, 20), 16)]),
            image_button(None, "linkClicked", "HomeScreen/Settings/Link.png", (70, 40), tag=20),
            image_button(None, "linkClicked", "HomeScreen/Settings/Link.png", (190, 40), tag=21),
            image_button(None, "closeClicked", CLOSE, (250, 290)),
        ]),
    ] + switches[1::2])
    scene("HomeScreen/SettingScreen.ccbi", node("Node", customClass="SettingScreen", children=[group]),
          sequences=[("appear", 0.25), ("hide", 0.2)], sheets=[SMALL])


def buff_popup():
    """The buffs: seven cards (tag k, their button tag 10k) with cover, picture, count and
    description; card 5 sits where a card is enlarged."""
    picture("HomeScreen/Buffs/Card.png", 84, 104, (250, 236, 205, 255))
    picture("HomeScreen/Buffs/Cover.png", 56, 56, (120, 120, 130, 255))
    picture("HomeScreen/Buffs/Banner.png", 200, 44, (160, 100, 210, 255))
    disc("HomeScreen/Buffs/CountBubble.png", 24, (230, 60, 60, 255))
    picture("HomeScreen/Buffs/Tap.png", 84, 104, (0, 0, 0, 0))
    colours = [(220, 80, 80, 255), (80, 160, 220, 255), (230, 130, 40, 255), (90, 200, 140, 255),
               (200, 90, 200, 255), (120, 120, 220, 255), (240, 200, 60, 255)]
    # Places as fractions of the window, so that the grid spreads over any window.
    # The host holds its popups a little below the window's middle: the grid sits higher so
    # that its last card stays in the window.
    places = [(70, 330), (160, 330), (250, 330), (70, 214), (160, 214), (250, 214), (160, 98)]
    places = [(x / 320.0, y / 480.0) for x, y in places]
    cards = []
    for k in range(1, 8):
        disc("HomeScreen/Buffs/Buff%d.png" % k, 50, colours[k - 1])
        cards.append(node("Node", tag=k, position=list(places[k - 1]), positionType="percent",
                          anchor=[0.5, 0.5],
                          contentSize=[84, 104], animations={"hide": {"visible": keys((0, True), (0.2, False))}},
                          children=[
            sprite("HomeScreen/Buffs/Card.png", (42, 52)),
            sprite("HomeScreen/Buffs/Cover.png", (42, 62), member="Unknown%d" % k),
            sprite("HomeScreen/Buffs/Buff%d.png" % k, (42, 62), member="Icon%d" % k),
            label("Collect buffs in stages", (42, 16), 9, member="description%d" % k,
                  color=(60, 40, 30), dimensions=[78, 26], hAlign="center", vAlign="center"),
            node("Node", position=[72, 92], children=[
                sprite("HomeScreen/Buffs/CountBubble.png", (0, 0)),
                label("0", (0, 0), 12, member="count%d" % k)]),
            menu([image_button(None, "elementClicked", "HomeScreen/Buffs/Tap.png", (42, 52),
                               tag=10 * k)]),
        ]))
    scene("HomeScreen/BuffScreen.ccbi", node("Layer", customClass="BuffScreen", children=[
        node("Node", tag=999, position=[0.5, 0.875], positionType="percent", animations={
            "hide": {"position": keys((0, [0.5, 0.875]), (0.2, [0.5, 7 / 6.0]))}}, children=[
            sprite("HomeScreen/Buffs/Banner.png", (0, 0)), label("BUFFS", (0, 0), 24)]),
    ] + cards + [
        # Right of the banner, clear of the hub's top bar and of the cards.
        node("Node", position=[0.5, 0.5], positionType="percent", children=[
            menu([image_button(None, "NextClicked", CLOSE, (138, 164))])])]),
        sequences=[("hide", 0.2)])


# ------------------------------------------------------------------------------ intro and title


STORY_SIZE = (160, 240)  # shown at twice its size: the window of the design
CAPTION_BAND = 48  # the dark band at the bottom of each page that carries its caption


def story_page(n):
    """Page n of the story, 160 x 240: the village at peace, the Globbos carrying a child off,
    Zozi behind her wall; the bottom band stays dark for the caption."""
    w, h = STORY_SIZE
    c = ga.Canvas(w, h)
    ground_y = h - CAPTION_BAND - 40
    skies = {1: [(140, 200, 240), (170, 215, 245)], 2: [(90, 60, 120), (140, 90, 140)],
             3: [(240, 170, 100), (250, 205, 140)]}[n]
    for band, colour in enumerate(skies):
        c.rect(0, band * ground_y // 2, w, (band + 1) * ground_y // 2 + 1, colour + (255,))
    grass = (110, 180, 80, 255) if n != 2 else (80, 120, 70, 255)
    c.ellipse(40, ground_y + 10, 90, 30, pg.darker(grass, 0.85))
    c.ellipse(130, ground_y + 14, 80, 26, pg.darker(grass, 0.9))
    c.rect(0, ground_y, w, h - CAPTION_BAND, grass)
    base = ground_y + 28
    if n == 1:
        c.ellipse(128, 34, 16, 16, (255, 235, 120, 255))
        pg.hut(c, 34, ground_y + 4, 34)
        pg.hut(c, 124, ground_y + 2, 28, wall=(230, 200, 150, 255), roof=(150, 90, 60, 255))
        pg.child(c, 58, base, 30, (230, 80, 80, 255))
        pg.child(c, 104, base + 2, 28, (240, 200, 60, 255))
        pg.zozi(c, 80, base + 4, 60)
    elif n == 2:
        c.ellipse(34, 30, 12, 12, (240, 240, 220, 255))
        pg.hut(c, 128, ground_y + 2, 30, wall=(170, 150, 130, 255), roof=(110, 60, 50, 255))
        pg.globbo(c, 40, base + 4, 40, (170, 110, 210, 255))
        pg.globbo(c, 118, base + 6, 36, (90, 170, 220, 255), one_eye=True)
        # The caged child they carry between them.
        pg.child(c, 79, base - 8, 30, (80, 160, 230, 255))
        pg.cage(c, 79, base - 6, 30, 38)
        pg.stroke(c, [[(56, base - 30), (102, base - 30)]], 2.5, (120, 80, 50, 255))
    else:
        c.ellipse(80, ground_y - 6, 26, 26, (255, 230, 140, 255))
        pg.zozi(c, 80, base - 4, 64, weapon=True)
        # The wall in front of her, in courses of bricks.
        top = base - 22
        for row in range(3):
            y0 = top + row * 9
            shift = 0 if row % 2 == 0 else 10
            for x0 in range(-shift, w, 20):
                c.rect(max(0, x0), y0, min(w, x0 + 20), y0 + 9, (120, 80, 50, 255))
                c.rect(max(0, x0 + 1), y0 + 1, min(w, x0 + 19), y0 + 8, (185, 125, 75, 255))
        # The Globbos coming at the wall, in front of it.
        pg.globbo(c, 26, base + 10, 28, (220, 90, 110, 255))
        pg.globbo(c, 134, base + 10, 26, (120, 200, 90, 255), one_eye=True)
    c.rect(0, h - CAPTION_BAND, w, h, (30, 25, 45, 255))
    c.rect(0, h - CAPTION_BAND, w, h - CAPTION_BAND + 2, (240, 200, 90, 255))
    return c


def intro_story():
    """Three pictures of the story, one after the other, with the skip button."""
    captions = ["Zozi's village lived in peace...",
                "...until the Globbos came for the children!",
                "Zozi builds a wall. Time to fight back!"]
    children = []
    w, h = STORY_SIZE
    for n, caption in enumerate(captions, start=1):
        canvas_png("Story/Page%d.png" % n, story_page(n))
        start, end = 3.0 * (n - 1), 3.0 * n
        fade = [(0, 0 if n > 1 else 255)]
        if n > 1:
            fade += [(start - 0.01, 0), (start + 0.5, 255)]
        if n < 3:
            fade += [(end - 0.5, 255), (end, 0)]
        else:
            fade += [(end, 255)]
        # A sprite's opacity does not reach its children: the caption fades with its own keys,
        # so that only the page on screen shows its text. It sits on the page's dark band.
        children.append(sprite("Story/Page%d.png" % n, (0.5, 0.5), tag=n, scale=2,
                               positionType="percent",
                               animations={"Storyboard": {"opacity": keys(*fade)}},
                               children=[label(caption, (w / 2, CAPTION_BAND / 2 - 2), 10,
                                               dimensions=[w - 8, CAPTION_BAND - 8],
                                               hAlign="center", vAlign="center",
                                               animations={"Storyboard": {"opacity": keys(*fade)}})]))
    picture("Story/Skip.png", 70, 30, (40, 40, 40, 200))
    # Tag 0: the story leaves it at its own scale, which the file makes the interface's.
    # In the top-right corner, clear of the captions along the bottom.
    children.append(menu([image_button(None, "skipClicked", "Story/Skip.png", (-44, -24),
                                       children=[label("SKIP", (35, 15), 14)])], tag=0,
                         positionType="topRight", scaleType="scaled", scale=1))
    scene("MainScene.ccbi", node("Layer", customClass="StoryBoard", children=children),
          sequences=[("Storyboard", 9.0)])


def title_logo():
    """The title's logo plate, 300 x 130: deep orange, so that the white name on it stands out,
    with Zozi at the left and a Globbo at the right of the words."""
    c = ga.Canvas(300, 130)
    rim, plate = (90, 35, 10, 255), (160, 65, 20, 255)
    c.shape(lambda x, y: ((x - 150) / 149.5) ** 8 + ((y - 65) / 64.5) ** 8 <= 1, (0, 0, 300, 130), rim)
    c.shape(lambda x, y: ((x - 150) / 145) ** 8 + ((y - 65) / 60) ** 8 <= 1, (0, 0, 300, 130), plate)
    pg.zozi(c, 30, 118, 92)
    pg.globbo(c, 274, 112, 40)
    return c


def title_screen():
    """The title: the play button, the social buttons and the links. The Google button's two
    looks ("Connect_Google.png", "Connect_Play.png") share one texture."""
    canvas_sheet("HomeScreen/Title.plist", "Title.png", [
        ("Connect_Google.png", badge(48, (220, 70, 60, 255), text="G")),
        ("Connect_Play.png", badge(48, (60, 160, 70, 255), pg.play_mark)),
    ])
    picture("HomeScreen/Title/Background.png", 80, 120, (120, 190, 230, 255))
    canvas_png("HomeScreen/Title/Logo.png", title_logo())
    # The buttons count from the middle of the window's bottom.
    buttons = [
        text_button("m_playButton", "playClicked", "Green_Button.png", (0, 170), "PLAY",
                    scale=1.2),
        image_button("gplusButton", "gplusClicked", "Connect_Google.png", (-90, 90)),
        image_button("fbButton", "fbClicked", HUB + "Facebook.png", (-30, 90)),
        image_button("tokkoButton", "tokkoClicked", HUB + "Tokko.png", (30, 90)),
        image_button(None, "sendGiftsClicked", HUB + "Gifts.png", (90, 90)),
        text_button("termsButton", "termsClicked", "Gray_Button.png", (-100, 28), "Terms",
                    scale=0.6),
        text_button("privacyButton", "privacyClicked", "Gray_Button.png", (0, 28), "Privacy",
                    scale=0.6),
        text_button("moreGameButton", "moreGamesClicked", "Blue_Button.png", (100, 28), "More",
                    scale=0.6),
    ]
    scene("HomeScreen/HomeScreenNew.ccbi", node("Layer", customClass="LoadScreen", children=[
        sprite("HomeScreen/Title/Background.png", (0.5, 0.5), scale=4, positionType="percent"),
        sprite("HomeScreen/Title/Logo.png", (0.5, 0.75), positionType="percent", children=[
            label("ZOZI", (150, 84), 40), label("and the Globbos", (150, 40), 20)]),
        menu(buttons, pos=(0.5, 0), positionType="percent"),
    ]), sheets=[BUTTONS, "HomeScreen/Title.plist"])


def main():
    popup_host()
    dialogs()
    splash_logo()
    caged_children()
    stage_map()
    hub()
    setting_panel()
    buff_popup()
    intro_story()
    title_screen()


if __name__ == "__main__":
    main()
