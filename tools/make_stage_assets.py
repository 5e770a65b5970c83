#!/usr/bin/env python3
"""Writes the stand-in assets of the stage and the overlays around it under assets/:

- the speech bubble of the stage's tips (OtherAssets/SpeechBubble1.png), the face that
  speaks the first-damage tip (Globbo_Head.png) and the speakers of the areas' dialogs that the
  level data names (Dialogs/<speaker>.png);
- the boss introduction (CutScene.ccbi, the heroine CutScene/Zozi.png and every area's boss
  picture Bosses/<boss>.png named by "MonsterPng" in Stages.json) and the ending picture
  (EndStory.png);
- the area card (HomeScreen/PlayScroller.ccbi with its pictures under HomeScreen/PlayScroller/),
  which the endless mode's difficulty signs show;
- the stage: GamePlay.ccbi with its nested pause screen (GamePlay/PauseScreen.ccbi) and result
  screen (GamePlay/ResultScreen.ccbi), the HUD sheet GamePlay/Hud.plist, the backgrounds of the
  ten areas (Backgrounds/area<n>.png), the cooldown picture timer.png, the victory fireworks
  (OtherAssets/victory_sfx.plist) and the tutorial overlay FtueAnimations.ccbi;
- the power-up selection (PowerUpSelection/PowerUpSelection.ccbi and its pictures) and the
  power-up icons (PowerUps/p<k>.png) the stage's buttons show.

The layouts are those of a 320 x 480 design; scene files use our JSON ".ccbi" format
(platform/ccb/FORMAT.md). Only the standard library; the output is deterministic. Run it from
anywhere; it overwrites what it writes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_front_end_assets as fe  # noqa: E402
import make_game_data  # noqa: E402
import make_gameplay_art as art  # noqa: E402
import pictograms as pg  # noqa: E402

WHITE = (255, 255, 255, 255)
INK = (60, 40, 30, 255)


def canvas_png(path, canvas):
    art.write(path, canvas.png())


# ------------------------------------------------------------------------------ the tips


def speech_bubble():
    """A white bubble of 380 x 170 with a dark rim and its tail at the bottom left, towards the
    face that speaks; the dialog's text box (290 x 150 around (190, 80), from the bottom left)
    sits inside its oval, lines of three words and all."""
    c = art.Canvas(380, 170)
    rim = (70, 60, 60, 255)
    c.polygon([(2, 166), (44, 112), (84, 134)], rim)
    c.ellipse(192, 88, 182, 80, WHITE, rim, 4)
    c.polygon([(9, 161), (48, 117), (79, 134)], WHITE)
    canvas_png("OtherAssets/SpeechBubble1.png", c)


def globbo_head():
    """A Globbo's face, 96 x 96, for the first-damage tip."""
    c = art.Canvas(96, 96)
    body = (120, 200, 90, 255)
    c.ellipse(48, 52, 44, 40, body, art.darker(body), 3)
    for x in (32, 64):
        c.ellipse(x, 40, 11, 13, WHITE, INK, 2)
        c.ellipse(x + 3, 43, 5, 6, INK)
    c.ellipse(48, 72, 16, 8, (120, 30, 40, 255))
    canvas_png("Globbo_Head.png", c)


# ------------------------------------------------------------------------------ drawing


def over(canvas, other, ox, oy, scale=1.0):
    """Composites another canvas onto this one at (ox, oy), optionally scaled (nearest pixel)."""
    w, h = int(other.w * scale), int(other.h * scale)
    for y in range(h):
        for x in range(w):
            cx, cy = ox + x, oy + y
            if not (0 <= cx < canvas.w and 0 <= cy < canvas.h):
                continue
            p = other.px[int(y / scale) * other.w + int(x / scale)]
            if p[3] > 0:
                canvas._blend(cx, cy, (p[0], p[1], p[2], 255), p[3])


def boss_picture(name):
    """The boss as the introduction shows it: its body, eyes, mouth and crown, 96 x 96."""
    kind = art.family(name)
    colour = art.creature_colour(name)
    c = art.Canvas(96, 96)
    body = art.creature_body(kind, colour)
    over(c, body, (96 - int(body.w * 1.3)) // 2, 24, 1.3)
    eyes = art.creature_eyes(kind)
    over(c, eyes, (96 - eyes.w) // 2, 38)
    mouth = art.creature_mouth()
    over(c, mouth, (96 - mouth.w) // 2, 62)
    crown = art.crown()
    over(c, crown, (96 - crown.w) // 2, 6)
    return c


def dialog_faces():
    """The speakers of the areas' dialogs that the level data names (Dialogs/<speaker>.png),
    96 x 96 like the tip's face: Zozi's head and shoulders, or the area's boss."""
    names = {d["icon"] for area in make_game_data.stages()["Areas"] for d in area.get("Dialogs", [])}
    for path in sorted(names):
        speaker = os.path.splitext(os.path.basename(path))[0]
        if speaker.startswith("Boss"):
            canvas_png(path, boss_picture(speaker))
            continue
        c = art.Canvas(96, 96)
        c.ellipse(48, 48, 46, 46, (255, 236, 200, 255), (200, 120, 80, 255), 3)
        pg.zozi(c, 48, 196, 200)
        canvas_png(path, c)


def zozi_portrait():
    """The heroine facing the boss: hair, face, dress and her weapon, 80 x 110."""
    c = art.Canvas(80, 110)
    skin = (245, 200, 160, 255)
    hair = (50, 30, 25, 255)
    dress = (220, 60, 90, 255)
    c.polygon([(16, 108), (24, 56), (56, 56), (64, 108)], dress)
    c.rect(30, 40, 50, 60, skin)
    c.ellipse(40, 30, 20, 22, hair)
    c.ellipse(40, 34, 16, 17, skin)
    for x in (33, 47):
        c.ellipse(x, 33, 3, 3.5, INK)
    c.ellipse(40, 43, 5, 2.5, (180, 60, 60, 255))
    c.rect(56, 50, 78, 58, (160, 160, 170, 255))
    return c


# ------------------------------------------------------------------------------ boss intro

BOSSES = ["BossZub1", "BossZub2", "BossTobrel1", "BossTobrel2", "BossQuenlowe1",
          "BossPalvo1", "BossZub3", "BossQuenlowe2", "BossTobrel3", "BossPalvo2"]


def boss_cut_scene():
    """The heroine and the boss slide in from the sides ("in"), the boss's name and "VS" pop,
    and everything slides away again ("out"). Children with a tag above 0 scale with the
    window; the dark backdrop (tag 0) covers the window as it is."""
    for boss in BOSSES:
        canvas_png("Bosses/%s.png" % boss, boss_picture(boss))
    canvas_png("CutScene/Zozi.png", zozi_portrait())
    fe.picture("CutScene/Band.png", 320, 150, (250, 200, 70, 255))
    slide = lambda start, end: {  # noqa: E731
        "in": {"position": fe.keys((0, start), (0.45, end, "easeOut"))},
        "out": {"position": fe.keys((0, end), (0.5, start, "easeIn"))}}
    pop = {"in": {"scale": fe.keys((0, 0), (0.5, 0), (0.75, 1.3, "easeOut"), (0.9, 1))},
           "out": {"scale": fe.keys((0, 1), (0.3, 0, "easeIn"))}}
    group = fe.node("Node", tag=1, positionType="percent", position=[0.5, 0.5], children=[
        fe.sprite("CutScene/Band.png", (0, 0), animations={
            "in": {"scale": fe.keys((0, [1, 0]), (0.3, [1, 1], "easeOut"))},
            "out": {"scale": fe.keys((0, [1, 1]), (0.5, [1, 0], "easeIn"))}}),
        dict(fe.sprite("CutScene/Zozi.png", (-80, -6), member="zozi"), animations=slide(
            [-300, -6], [-80, -6])),
        dict(fe.sprite("Bosses/BossZub1.png", (82, 0), member="monster", scale=1.3),
             animations=slide([300, 0], [82, 0])),
        fe.label("VS", (0, 4), 34, color=(150, 20, 20), animations=pop),
        # Under the band, on the dark backdrop, clear of the boss's feet.
        fe.label("", (82, -92), 18, member="bossName", color=(255, 255, 255), animations=pop),
    ])
    backdrop = fe.node("LayerColor", tag=0, color=[20, 10, 30], opacity=0, animations={
        "in": {"opacity": fe.keys((0, 0), (0.3, 200))},
        "out": {"opacity": fe.keys((0, 200), (0.5, 0))}})
    fe.scene("CutScene.ccbi", fe.node("Layer", customClass="CutScenesMonster",
                                      children=[backdrop, group]),
             sequences=[("in", 1.2), ("out", 0.6)])


def end_story():
    """The ending picture, drawn at twice the design size: the freed children and Zozi before
    the wall at sunset."""
    c = art.Canvas(640, 960)
    for band, colour in enumerate([(250, 150, 90), (250, 180, 110), (250, 205, 140),
                                   (240, 225, 170)]):
        c.rect(0, band * 120, 640, band * 120 + 120, colour + (255,))
    c.ellipse(320, 470, 120, 120, (255, 240, 150, 255))
    c.rect(0, 480, 640, 960, (110, 170, 80, 255))
    c.rect(0, 600, 640, 700, (160, 120, 80, 255))
    c.rect(0, 600, 640, 612, (120, 90, 60, 255))
    kid = (250, 200, 150, 255)
    for i, shirt in enumerate([(230, 80, 80), (80, 160, 230), (240, 200, 60), (120, 200, 120),
                               (190, 110, 220)]):
        x = 90 + i * 115
        c.ellipse(x, 760, 22, 24, kid)
        c.polygon([(x - 26, 860), (x - 18, 786), (x + 18, 786), (x + 26, 860)], shirt + (255,))
    over(c, zozi_portrait(), 280, 640, 2.0)
    canvas_png("EndStory.png", c)


# ------------------------------------------------------------------------------ area card


def area_card():
    """An area card of 80 x 100: a tile that its area tints, holding a creature's white
    silhouette; the holder ("scaleNode") sits in a node that enlarges it, so that the drawing at
    the card's fixed scale of 0.25 fills the tile."""
    base = "HomeScreen/PlayScroller/"
    tile = art.Canvas(40, 46)
    tile.shape(lambda x, y: ((x - 20) / 19.5) ** 6 + ((y - 23) / 22.5) ** 6 <= 1, (0, 0, 40, 46),
               (235, 235, 235, 255))
    tile.shape(lambda x, y: ((x - 20) / 16) ** 6 + ((y - 23) / 19) ** 6 <= 1, (0, 0, 40, 46),
               (200, 200, 200, 255))
    canvas_png(base + "Tile.png", tile)
    ring = art.Canvas(40, 46)
    ring.shape(lambda x, y: ((x - 20) / 19.5) ** 6 + ((y - 23) / 22.5) ** 6 <= 1, (0, 0, 40, 46),
               (255, 255, 255, 140))
    canvas_png(base + "Ring.png", ring)
    glow = art.Canvas(48, 54)
    glow.radial(24, 27, 26, (255, 250, 180, 255))
    canvas_png(base + "Glow.png", glow)
    lock = art.Canvas(18, 22)
    lock.shape(lambda x, y: 3.5 ** 2 <= (x - 9) ** 2 + (y - 9) ** 2 <= 6.5 ** 2 and y < 10,
               (0, 0, 18, 12), (90, 90, 100, 255))
    lock.rect(1, 9, 17, 22, (90, 90, 100, 255))
    canvas_png(base + "Lock.png", lock)
    caption = art.Canvas(76, 26)
    caption.shape(lambda x, y: ((x - 38) / 37.5) ** 8 + ((y - 13) / 12.5) ** 8 <= 1, (0, 0, 76, 26),
                  (180, 140, 90, 255))
    caption.shape(lambda x, y: ((x - 38) / 36) ** 8 + ((y - 13) / 11) ** 8 <= 1, (0, 0, 76, 26),
                  (255, 244, 220, 255))
    canvas_png(base + "Caption.png", caption)
    holder = fe.node("Node", member="scaleNode", position=[0, 0], children=[
        fe.sprite(base + "Tile.png", (0, 0), member="area"),
        fe.sprite(base + "Ring.png", (0, 0), member="progress", visible=False),
        fe.sprite(base + "Glow.png", (0, 0), member="highlights", visible=False),
    ])
    fe.scene("HomeScreen/PlayScroller.ccbi", fe.node(
        "Layer", customClass="AreaElements", contentSize=[80, 100], children=[
            # The tile, at most 1.2 times its size on the centred card, stays above the caption.
            fe.node("Node", position=[40, 66], scale=1.4, children=[holder]),
            fe.sprite(base + "Lock.png", (66, 86), member="lock"),
            # The caption on a cream plate of its own, so that it reads on any ground.
            fe.sprite(base + "Caption.png", (40, 14)),
            fe.label("Area 1", (40, 19), 12, member="AreaNumber", color=(60, 40, 30)),
            fe.label("1", (40, 7), 9, member="StageNumber", color=(60, 40, 30)),
        ]))


# ------------------------------------------------------------------------------ sheets


def pack_sheet(plist, canvases):
    """Packs named canvases in rows of a texture beside the plist and writes both."""
    width = 256
    x = y = row = 0
    placed = []
    for name, canvas in canvases:
        if x + canvas.w > width:
            x, y, row = 0, y + row + 2, 0
        placed.append((name, x, y, canvas))
        x += canvas.w + 2
        row = max(row, canvas.h)
    texture = art.Canvas(width, y + row)
    for name, px, py, canvas in placed:
        texture.paste(canvas, px, py)
    base = os.path.splitext(os.path.basename(plist))[0] + ".png"
    art.write(os.path.join(os.path.dirname(plist), base), texture.png())
    art.write(plist, art.sheet_plist(base, [(n, px, py, c.w, c.h) for n, px, py, c in placed],
                                     (texture.w, texture.h)))


def disc_canvas(size, colour, rim=None, width=2.0):
    c = art.Canvas(size, size)
    r = size / 2.0
    c.ellipse(r, r, r - 0.5, r - 0.5, colour, rim, width)
    return c


def ring_canvas(size, colour, thickness):
    c = art.Canvas(size, size)
    r = size / 2.0
    c.shape(lambda x, y: r - thickness <= ((x - r) ** 2 + (y - r) ** 2) ** 0.5 <= r - 0.5,
            (0, 0, size, size), colour)
    return c


def hud_sheet():
    """The stage's small pictures: the sugar cube (white, tinted per cube), the coin, the
    progress ring and its track, the pause button, the power-up slot, the sugar button and the
    pictures of the result screen's counting box."""
    cube = art.Canvas(18, 18)
    cube.polygon([(9, 1), (17, 5), (17, 13), (9, 17), (1, 13), (1, 5)], (255, 255, 255, 255))
    cube.polygon([(9, 1), (17, 5), (9, 9), (1, 5)], (235, 235, 235, 255))
    coin = disc_canvas(32, (250, 205, 50, 255), (190, 140, 20, 255), 3)
    coin.ellipse(16, 16, 7, 9, (255, 235, 120, 255))
    sugar_icon = art.Canvas(28, 28)
    sugar_icon.polygon([(14, 2), (26, 8), (26, 20), (14, 26), (2, 20), (2, 8)],
                       (255, 255, 255, 255))
    sugar_icon.polygon([(14, 2), (26, 8), (14, 14), (2, 8)], (220, 230, 255, 255))
    sugar_icon.polygon([(14, 14), (26, 8), (26, 20), (14, 26)], (200, 210, 240, 255))
    pause = disc_canvas(32, (60, 70, 110, 230), (30, 35, 60, 255), 2)
    pause.rect(10, 9, 14, 23, WHITE)
    pause.rect(18, 9, 22, 23, WHITE)
    slot = disc_canvas(58, (60, 70, 110, 200), (250, 250, 250, 255), 3)
    slot_bg = disc_canvas(64, (0, 0, 0, 90))
    buy = disc_canvas(28, (90, 190, 70, 255), (50, 120, 40, 255), 2)
    buy.rect(12, 6, 16, 22, WHITE)
    buy.rect(6, 12, 22, 16, WHITE)
    wall_icon = art.Canvas(36, 28)
    for row_y, offset in ((2, 0), (10, 8), (18, 0)):
        for bx in range(-8 + offset, 36, 16):
            wall_icon.rect(max(0, bx + 1), row_y, min(36, bx + 15), row_y + 7, (170, 120, 70, 255))
    head = art.Canvas(32, 32)
    head.ellipse(16, 17, 15, 14, (120, 200, 90, 255), (70, 120, 50, 255), 2)
    for x in (11, 21):
        head.ellipse(x, 13, 4, 4.5, WHITE, INK, 1.2)
    pack_sheet("GamePlay/Hud.plist", [
        ("SugarCube_InGame.png", cube), ("Coins_Icon.png", coin),
        ("hudProgress.png", ring_canvas(40, (120, 230, 90, 255), 6)),
        ("hudProgressBg.png", ring_canvas(40, (30, 30, 40, 160), 6)),
        ("Sugar_Icon.png", sugar_icon), ("Pause.png", pause), ("PowerSlot.png", slot),
        ("PowerSlotBg.png", slot_bg), ("SugarBuy.png", buy), ("Wall Health.png", wall_icon),
        ("Monster_head.png", head),
    ])
    canvas_png("timer.png", disc_canvas(76, (0, 0, 0, 150)))
    glow = art.Canvas(150, 150)
    glow.shape(lambda x, y: 58 <= ((x - 75) ** 2 + (y - 75) ** 2) ** 0.5 <= 72, (0, 0, 150, 150),
               (255, 255, 255, 220))
    for k in range(8):
        import math
        a = k * math.pi / 4
        cx, cy = 75 + 66 * math.cos(a), 75 + 66 * math.sin(a)
        glow.ellipse(cx, cy, 7, 7, WHITE)
    canvas_png("PowerUpSelection/PowerupLoader.png", glow)


def powerup_icons():
    """The icon of each power-up on a round button face, for the selection's buttons (the
    configuration's own icons, "PowerUps/p<k>.png", are the shop generator's)."""
    for k in range(7):
        c = disc_canvas(56, (250, 245, 230, 255), (120, 90, 60, 255), 3)
        over(c, art.powerup_item(k), 4, 4)
        canvas_png("PowerUpSelection/p%d.png" % k, c)


# ------------------------------------------------------------------------------ backgrounds

AREA_GROUNDS = [(150, 190, 110), (120, 170, 170), (205, 185, 130), (160, 140, 175),
                (125, 160, 110), (200, 150, 120), (140, 150, 190), (190, 185, 135),
                (140, 185, 170), (175, 130, 145)]


def background(area):
    """The field of an area, 320 x 480: a muted ground with tufts, a lighter path down the
    middle that widens towards the wall, and a darker band where the wall stands."""
    import zlib
    base = AREA_GROUNDS[area]
    path = tuple(min(255, int(v * 1.15 + 20)) for v in base)
    w, h = 320, 480
    rows = []
    for y in range(h):  # y from the top of the picture
        row = bytearray(b"\x00")
        half = 40 + (y / h) * 70
        for x in range(w):
            seed = (x * 73856093 ^ y * 19349663 ^ area * 83492791) & 0xFFFF
            if abs(x - 160) < half + (seed % 5):
                colour = path
            else:
                colour = base
            if seed % 97 == 0:
                colour = tuple(int(v * 0.8) for v in base)
            shade = 1.0 - 0.25 * max(0.0, (y - 390) / 90.0)
            row.extend(int(v * shade) for v in colour)
            row.append(255)
        rows.append(bytes(row))
    art.write("Backgrounds/area%d.png" % (area + 1), art.encode_png(w, h, b"".join(rows)))


def props():
    """Trees along the top edge: creatures come out from under them."""
    c = art.Canvas(320, 56)
    for i, x in enumerate(range(-6, 340, 36)):
        green = (60 + (i * 37) % 50, 120 + (i * 23) % 60, 60, 255)
        c.ellipse(x, 30 + (i % 3) * 4, 26, 22, green, art.darker(green), 2)
    canvas_png("GamePlay/Trees.png", c)


def victory_particles():
    text = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>maxParticles</key><integer>120</integer>
    <key>duration</key><real>1.5</real>
    <key>emitterType</key><integer>0</integer>
    <key>particleLifespan</key><real>1.6</real>
    <key>particleLifespanVariance</key><real>0.4</real>
    <key>angle</key><real>250</real>
    <key>angleVariance</key><real>40</real>
    <key>sourcePositionVariancex</key><real>140</real>
    <key>sourcePositionVariancey</key><real>0</real>
    <key>startParticleSize</key><real>14</real>
    <key>startParticleSizeVariance</key><real>6</real>
    <key>finishParticleSize</key><real>6</real>
    <key>startColorRed</key><real>1</real>
    <key>startColorGreen</key><real>0.8</real>
    <key>startColorBlue</key><real>0.3</real>
    <key>startColorAlpha</key><real>1</real>
    <key>startColorVarianceRed</key><real>0</real>
    <key>startColorVarianceGreen</key><real>0.2</real>
    <key>startColorVarianceBlue</key><real>0.7</real>
    <key>finishColorRed</key><real>1</real>
    <key>finishColorGreen</key><real>1</real>
    <key>finishColorBlue</key><real>1</real>
    <key>finishColorAlpha</key><real>0</real>
    <key>speed</key><real>260</real>
    <key>speedVariance</key><real>80</real>
    <key>gravityx</key><real>0</real>
    <key>gravityy</key><real>-180</real>
    <key>blendAdditive</key><true/>
    <key>textureFileName</key><string>fireParticle.png</string>
</dict>
</plist>
"""
    fe.write_text("OtherAssets/victory_sfx.plist", text)


# ------------------------------------------------------------------------------ the stage

HUD = "GamePlay/Hud.plist"
BUTTONS = "OtherAssets/Buttons.plist"


def rel(x, y):
    """A design point (320 x 480) as a share of the window."""
    return [round(x / 320.0, 4), round(y / 480.0, 4)]


def placed(cls, x, y, **props):
    return fe.node(cls, positionType="percent", position=rel(x, y), **props)


def stage_scene():
    """The play layer. Its direct children keep their share of the window at any size and the
    layout scales them; the two halves of the wall show the starting wall's frames until the
    layout puts the wall of the player's level in."""
    wall = fe.node("Node", member="m_pWall", positionType="percent", position=[0.5, 0], anchor=[0.5, 0],
                   contentSize=[320, 64], children=[
                       fe.sprite("Wall_1.png", (80, 32), tag=0),
                       fe.sprite("Wall_1.png", (240, 32), tag=1, flipX=True)])
    power_buttons = []
    for k, x in ((1, 40), (2, 280)):
        power_buttons += [
            placed("Sprite", x, 41, member="p%dBG" % k, spriteFrame="PowerSlotBg.png"),
            fe.node("Menu", positionType="percent", position=rel(x, 41), anchor=[0, 0], ignoreAnchor=True,
                    children=[fe.image_button("p%dMenuItem" % k, "p%dClicked" % k,
                                              "PowerSlot.png", (0, 0))]),
            placed("Node", x, 84, member="p%dCostNode" % k, children=[
                fe.sprite("Sugar_Icon.png", (-10, 0), scale=0.6),
                fe.label("0", (8, 0), 14, member="p%dSugarCost" % k)]),
        ]
    children = [
        placed("Sprite", 160, 240, member="m_pBg", spriteFrame="Backgrounds/area1.png"),
        placed("Sprite", 160, 456, member="m_pBGProp", spriteFrame="GamePlay/Trees.png"),
        placed("Node", 160, 240, member="cb1", contentSize=[320, 480], anchor=[0.5, 0.5]),
        # The wall's round hit box: a square whose top is the top of the wall, its middle far
        # below the screen, so that creatures reach it along a flat arc.
        fe.node("Node", member="cb2", positionType="percent", position=[0.5, -0.3667], contentSize=[480, 480],
                anchor=[0.5, 0.5]),
        wall,
        fe.node("Sprite", customClass="Cannon", member="m_pCannon", positionType="percent", position=rel(160, 60)),
        # The sugar button and the pause button sit in the counter's and the progress display's
        # nodes, which the layout raises above the trees (and scales with the interface).
        placed("Node", 46, 456, member="scoreCounteNode", children=[
            fe.sprite("Sugar_Icon.png", (-18, 0)),
            fe.label("0", (14, 0), 18, member="m_pScoreCounter"),
            fe.menu([fe.image_button("SugarButton", "buySugar", "SugarBuy.png", (0, 0))],
                    pos=(50, 0))]),
        placed("Node", 292, 454, member="ProgressBarNode", children=[
            fe.sprite("hudProgressBg.png", (0, 0), member="progressSprite"),
            fe.menu([fe.image_button(None, "pauseClicked", "Pause.png", (0, 0))], pos=(-46, 2))]),
    ] + power_buttons + [
        fe.node("File", file="GamePlay/PauseScreen.ccbi", member="m_pPauseScreen"),
        fe.node("File", file="GamePlay/ResultScreen.ccbi", member="ResultScreen"),
    ]
    fe.scene("GamePlay.ccbi", fe.node("Layer", customClass="GameScene", children=children),
             sheets=[HUD, "Walls/StoneWall.plist", BUTTONS])


POP = {"scale": fe.keys((0, 0.3), (0.2, 1.05, "easeOut"), (0.25, 1))}
SHRINK = {"scale": fe.keys((0, 1), (0.2, 0, "easeIn"))}


def short_text(button, factor=0.7):
    """A text button whose word is long for the button: its text drawn smaller."""
    button["custom"]["textScale"] = str(factor)
    return button


def dim(opacity_in=True):
    """A dark veil over the whole window, drawn at 8 x 8 and scaled past any window."""
    return fe.sprite("GamePlay/Dim.png", (0, 0), scale=120)


def pause_screen():
    """The pause overlay: switches, three quest rows, restart and home; a tap beside its
    buttons resumes the stage. Its root sits in the middle of the window and is scaled as a
    whole, so its children are placed around (0, 0)."""
    art.write("GamePlay/Dim.png", fe.art.picture(8, 8, (0, 0, 0, 255)))
    fe.picture("GamePlay/PausePanel.png", 260, 330, (250, 236, 205, 255))
    fe.picture("GamePlay/QuestRow.png", 230, 40, (235, 220, 185, 255))
    fe.picture("GamePlay/Off.png", 34, 6, (230, 40, 40, 255))
    fe.disc("GamePlay/Tick.png", 22, (80, 190, 70, 255))
    rows = []
    for n, y in ((1, 62), (2, 18), (3, -26)):
        rows.append(fe.node("Node", member="TaskNode%d" % n, position=[0, y], children=[
            fe.sprite("GamePlay/QuestRow.png", (0, 0)),
            fe.label("", (-22, 0), 11, member="TaskTitle%d" % n, color=(60, 40, 30),
                     dimensions=[160, 34], hAlign="left", vAlign="center"),
            fe.label("0%", (86, 6), 12, member="ProgressText%d" % n, color=(60, 40, 30)),
            fe.node("Node", member="TimerNode%d" % n, position=[86, -10], children=[
                fe.label("00:00", (0, 0), 10, member="TimerText%d" % n, color=(160, 60, 40))]),
            fe.sprite("GamePlay/Tick.png", (86, 0), member="TickTask%d" % n)]))
    quest = fe.node("Node", position=[0, 0], children=rows, animations={
        "appear": {"visible": fe.keys((0, False))},
        "appearWithQuest": {"visible": fe.keys((0, True))},
        "queststart": {"visible": fe.keys((0, True))}})
    group = fe.node("Node", position=[0, 0], animations={
        "appear": POP, "appearWithQuest": POP, "queststart": POP,
        "hide": SHRINK, "hideWithQuest": SHRINK, "hideQuest": SHRINK}, children=[
        fe.sprite("GamePlay/PausePanel.png", (0, 0)),
        fe.shadow_label("QUESTS", (0, 138), 26, member="heading"),
        quest,
        fe.menu([
            fe.text_button("music", "musicClicked", "Blue_Button.png", (-62, 104), "Music",
                           scale=0.7),
            fe.text_button("sound", "soundClicked", "Blue_Button.png", (62, 104), "Sound",
                           scale=0.7),
            short_text(fe.text_button(None, "restartClicked", "Red_Button.png", (-62, -84),
                                  "Restart", scale=0.8)),
            fe.text_button(None, "homeClicked", "Green_Button.png", (62, -84), "Home",
                           scale=0.8),
        ]),
        fe.sprite("GamePlay/Off.png", (-62, 104), member="musicOff", rotation=-30),
        fe.sprite("GamePlay/Off.png", (62, 104), member="soundOff", rotation=-30),
        fe.label("Tap anywhere to play on", (0, -134), 13, color=(90, 70, 50)),
    ])
    veil = dim()
    veil["opacity"] = 0
    veil["animations"] = {
        name: {"opacity": fe.keys((0, 0), (0.2, 150))}
        for name in ("appear", "appearWithQuest", "queststart")}
    veil["animations"].update({
        name: {"opacity": fe.keys((0, 150), (0.2, 0))}
        for name in ("hide", "hideWithQuest", "hideQuest")})
    fe.scene("GamePlay/PauseScreen.ccbi", fe.node(
        "Node", customClass="PauseScreen", positionType="percent", position=[0.5, 0.5], children=[veil, group]),
        sequences=[("appear", 0.25), ("appearWithQuest", 0.25), ("queststart", 0.25),
                   ("hide", 0.2), ("hideWithQuest", 0.2), ("hideQuest", 0.2)],
        sheets=[BUTTONS])


def reward_pictures():
    """The pictures of the rewards that have no record of their own: lives and premium coins."""
    heart = art.Canvas(64, 60)
    red = (225, 60, 80, 255)
    heart.ellipse(19, 20, 16, 16, red)
    heart.ellipse(45, 20, 16, 16, red)
    heart.polygon([(4, 25), (60, 25), (32, 57)], red)
    heart.ellipse(17, 16, 6, 5, (250, 150, 160, 255))
    canvas_png("GamePlay/RewardLives.png", heart)
    gem = art.Canvas(64, 60)
    gem.polygon([(14, 4), (50, 4), (62, 20), (32, 58), (2, 20)], (70, 200, 230, 255))
    gem.polygon([(14, 4), (50, 4), (42, 20), (22, 20)], (170, 235, 250, 255))
    gem.polygon([(2, 20), (62, 20), (32, 58)], (40, 150, 200, 255))
    canvas_png("GamePlay/RewardPremium.png", gem)


def result_screen():
    """The result popup: the heading, the stage line, the counting box (caption, picture,
    value), the running total with its coin, the reward on show with its "Next" button, the skip
    button and the home button. Placed around (0, 0) in the middle of the window. A reward shows
    in place of the counting; the count comes in with the creature and wall sequences, and the
    skip button leaves when the home button comes."""
    fe.picture("GamePlay/ResultPanel.png", 270, 320, (250, 236, 205, 255))
    fe.picture("GamePlay/CountBox.png", 210, 70, (235, 220, 185, 255))
    reward_pictures()
    box = fe.node("Node", member="variableBox", position=[0, 18], children=[
        fe.sprite("GamePlay/CountBox.png", (0, 0)),
        fe.label("Sugar saved", (0, 22), 13, member="variableCounterheading", color=(90, 70, 50)),
        fe.sprite("Sugar_Icon.png", (-60, -8), member="variableSprite"),
        fe.shadow_label("0", (20, -8), 26, member="variableCounter", face=INK[:3])])
    total = fe.node("Node", position=[0, -46], children=[
        fe.sprite("Coins_Icon.png", (-44, 0)),
        fe.shadow_label("0", (10, 0), 26, member="total_wallhealth", face=INK[:3])],
        animations={"appear_health": {"scale": fe.keys((0, 0.3), (0.3, 1.1, "easeOut"),
                                                       (0.4, 1))}})
    counting = fe.node("Node", position=[0, 0], children=[box, total], animations={
        "appear_reward": {"visible": fe.keys((0, False))},
        "appear_Monsters": {"visible": fe.keys((0, True))}})
    reward = fe.node("Node", position=[0, 0], visible=False, children=[
        fe.label("New reward!", (0, 70), 16, color=(90, 70, 50)),
        fe.sprite("PowerUps/p0.png", (0, 14), member="rewardIcon"),
        fe.shadow_label("", (0, -46), 20, member="rewardHeading", face=INK[:3]),
        fe.menu([fe.text_button(None, "rewardNext", "Blue_Button.png", (0, -118), "Next",
                                scale=0.85)]),
    ], animations={
        "appear_reward": {"visible": fe.keys((0, True)),
                          "scale": fe.keys((0, 0.3), (0.25, 1.05, "easeOut"), (0.3, 1))},
        "hide_reward": {"scale": fe.keys((0, 1), (0.2, 0, "easeIn"))},
        "appear_Monsters": {"visible": fe.keys((0, False))}})
    skip = fe.menu([fe.text_button("skipButton", "skipClicked", "Gray_Button.png", (0, -118),
                                   "Skip", scale=0.85)], animations={
        "appear_reward": {"visible": fe.keys((0, False))},
        "appear_Monsters": {"visible": fe.keys((0, True))},
        "appear_button": {"visible": fe.keys((0, False))}})
    home = fe.menu([fe.text_button("actionButton", "NextClicked", "Green_Button.png", (0, -118),
                                   "Home", scale=0.85)], animations={
        "appear_button": {"scale": fe.keys((0, 0.3), (0.25, 1.05, "easeOut"), (0.3, 1))}})
    group = fe.node("Node", position=[0, 0], children=[
        fe.sprite("GamePlay/ResultPanel.png", (0, 0), member="resultPopupBG"),
        fe.shadow_label("Victory", (0, 130), 30, member="m_heading"),
        fe.label("You cleared Stage 1", (0, 96), 36, member="stageIndicator", color=(60, 40, 30)),
        counting,
        fe.node("Node", member="areaImage", position=[0, 60]),
        reward,
        skip,
        home,
    ], animations={
        "appear_Monsters": {"scale": fe.keys((0, 0.3), (0.3, 1.05, "easeOut"), (0.4, 1))},
        "Hide": {"scale": fe.keys((0, 1), (0.2, 0, "easeIn"))}})
    veil = dim()
    veil["opacity"] = 150
    fe.scene("GamePlay/ResultScreen.ccbi", fe.node(
        "Node", customClass="ResultScreen", positionType="percent", position=[0.5, 0.5], children=[veil, group]),
        sequences=[("appear_Monsters", 0.6), ("appear_health", 0.4), ("appear_reward", 0.3),
                   ("hide_reward", 0.2), ("appear_button", 0.3), ("Hide", 0.2)],
        sheets=[BUTTONS, HUD])


def tutorial_overlay():
    """The tutorials' pointers: a hand that taps the field ("Shoot"), points at the first
    power-up button ("Power"), at the sugar counter ("MoreMarbles") and at the sugar button
    ("BuyMarbles"), each with its line."""
    hand = art.Canvas(40, 48)
    skin = (250, 215, 175, 255)
    edge = (150, 100, 70, 255)
    hand.rect(14, 2, 24, 28, edge)
    hand.rect(16, 4, 22, 28, skin)
    hand.ellipse(20, 34, 16, 13, skin, edge, 2)
    canvas_png("GamePlay/Hand.png", hand)
    sequences = ["Shoot", "Power", "MoreMarbles", "BuyMarbles"]

    def pointer(own, place, text, text_at, tap=False):
        shows = {name: {"visible": fe.keys((0, name == own))} for name in sequences}
        bob = fe.keys((0, [0, 0]), (0.4, [0, -14], "easeOut"), (0.8, [0, 0], "easeIn"))
        hand_anim = {own: {"position": bob}}
        if tap:
            hand_anim[own]["scale"] = fe.keys((0, 1), (0.4, 0.85), (0.8, 1))
        return fe.node("Node", positionType="percent", position=rel(*place), visible=False, animations=shows,
                       children=[
            fe.sprite("GamePlay/Hand.png", (0, 0), animations=hand_anim, rotation=0 if tap else 180),
            fe.label(text, text_at, 15, color=(255, 255, 255), dimensions=[220, 60],
                     hAlign="center", vAlign="center")])

    veil = fe.node("LayerColor", tag=10, color=[0, 0, 0], opacity=0, animations={
        name: {"opacity": fe.keys((0, 90))} for name in sequences})
    # A layer: the window's size, so that the pointers take their share of the window.
    fe.scene("FtueAnimations.ccbi", fe.node("Layer", children=[
        veil,
        pointer("Shoot", (160, 260), "Tap anywhere to shoot the Globbos!", (0, -60), tap=True),
        pointer("Power", (40, 110), "Tap your power-up to use it!", (80, 50)),
        pointer("MoreMarbles", (46, 412), "Globbos drop sugar. Power-ups cost sugar!", (90, -50)),
        pointer("BuyMarbles", (96, 412), "Out of sugar? Buy more with coins!", (70, -50)),
    ]), sequences=[(name, 0.8) for name in sequences])


def selection_screen():
    """The power-up selection: seven buttons on their places (tag k + 10) with their lock
    marks (tag k) in the group tagged 999, the two slot markers, the numbers of the power-up
    last tapped, the upgrade and the play buttons. The group sits in the middle of the window
    and is scaled as a whole."""
    fe.picture("PowerUpSelection/Panel.png", 290, 420, (250, 236, 205, 255))
    fe.disc("PowerUpSelection/Place.png", 60, (225, 205, 165, 255))
    lock = art.Canvas(20, 24)
    lock.shape(lambda x, y: 4 ** 2 <= (x - 10) ** 2 + (y - 10) ** 2 <= 7 ** 2 and y < 11,
               (0, 0, 20, 13), (80, 80, 90, 255))
    lock.rect(2, 10, 18, 24, (80, 80, 90, 255))
    canvas_png("PowerUpSelection/Lock.png", lock)
    for n, colour in ((1, (230, 80, 60, 255)), (2, (60, 120, 210, 255))):
        marker = ring_canvas(64, colour, 5)
        marker.ellipse(54, 10, 9, 9, colour)
        canvas_png("PowerUpSelection/Equipped_%d.png" % n, marker)
    for name, colour in (("Icon_Range", (90, 160, 220, 255)), ("Icon_Damage", (220, 80, 60, 255)),
                         ("Icon_ReloadTime", (90, 190, 90, 255))):
        canvas_png("PowerUpSelection/%s.png" % name, disc_canvas(20, colour))
    places = [(-105, 96), (-35, 96), (35, 96), (105, 96), (-70, 26), (0, 26), (70, 26)]
    children = [fe.sprite("PowerUpSelection/Panel.png", (0, 0)),
                fe.shadow_label("Pick two power-ups", (0, 180), 22),
                fe.label("The last two you pick go with you.", (0, 152), 11,
                         color=(90, 70, 50))]
    for k, (x, y) in enumerate(places):
        children.append(fe.node("Node", tag=k + 10, position=[x, y], contentSize=[60, 60],
                                anchor=[0.5, 0.5], children=[
                                    fe.sprite("PowerUpSelection/Place.png", (30, 30))]))
    for k, (x, y) in enumerate(places):
        item = fe.image_button("power%d" % (k + 1) if k < 5 else None, "powerUpSelected",
                               "PowerUpSelection/p%d.png" % k, (30, 30), tag=k)
        children.append(fe.node("Menu", position=[x, y], contentSize=[60, 60], anchor=[0.5, 0.5],
                                ignoreAnchor=False, children=[item]))
    for k, (x, y) in enumerate(places):
        children.append(fe.sprite("PowerUpSelection/Lock.png", (x + 20, y - 20), tag=k))
    children += [
        fe.sprite("PowerUpSelection/Equipped_1.png", (-105, 96), member="Equipped_1"),
        fe.sprite("PowerUpSelection/Equipped_2.png", (-35, 96), member="Equipped_2"),
        fe.label("", (0, -24), 18, member="heading", color=(60, 40, 30)),
        fe.label("LVL 01", (104, -24), 12, member="lvlIndicator", color=(120, 80, 40)),
        fe.label("", (0, -46), 11, member="desciptiontext", color=(90, 70, 50),
                 dimensions=[240, 30], hAlign="center", vAlign="center"),
        fe.sprite("PowerUpSelection/Icon_Range.png", (-110, -76), member="MetricImg_1"),
        fe.sprite("PowerUpSelection/Icon_Damage.png", (-110, -100), member="MetricImg_2"),
        fe.node("Node", member="infoNode", position=[0, -70]),
    ]
    for name, value, y in (("rangeHeading", "range", -76), ("damgeHeading", "damage", -100),
                           ("durationHeading", "duration", -124)):
        children += [fe.label("", (-50, y), 13, member=name, color=(60, 40, 30)),
                     fe.label("", (60, y), 13, member=value, color=(120, 60, 40))]
    children.append(fe.menu([
        short_text(fe.text_button(None, "upgradeClicked", "Blue_Button.png", (-68, -170),
                                  "Upgrade", scale=0.8)),
        fe.text_button("Playclicked", "playCLicked", "Green_Button.png", (68, -170), "Play",
                       scale=0.9),
    ]))
    fe.scene("PowerUpSelection/PowerUpSelection.ccbi", fe.node(
        "Layer", customClass="PowerUpSelectionScreen", children=[
            fe.node("LayerColor", color=[0, 0, 0], opacity=140),
            fe.node("Node", tag=999, positionType="percent", position=[0.5, 0.5], children=children),
        ]), sheets=[BUTTONS])


def main():
    dialog_faces()
    speech_bubble()
    globbo_head()
    boss_cut_scene()
    end_story()
    area_card()
    hud_sheet()
    powerup_icons()
    for area in range(10):
        background(area)
    props()
    victory_particles()
    stage_scene()
    pause_screen()
    result_screen()
    tutorial_overlay()
    selection_screen()


if __name__ == "__main__":
    main()
