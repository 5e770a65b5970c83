#!/usr/bin/env python3
"""Writes the stand-in assets of the stage and the overlays around it under assets/:

- the speech bubble of the stage's tips (OtherAssets/SpeechBubble1.png) and the face that
  speaks the first-damage tip (Globbo_Head.png);
- the boss introduction (CutScene.ccbi, the heroine CutScene/Zozi.png and every area's boss
  picture Bosses/<boss>.png named by "MonsterPng" in Stages.json) and the ending picture
  (EndStory.png);
- the area card (HomeScreen/PlayScroller.ccbi with its pictures under HomeScreen/PlayScroller/),
  which the endless mode's difficulty signs show;

The layouts are those of a 320 x 480 design; scene files use our JSON ".ccbi" format
(platform/ccb/FORMAT.md). Only the standard library; the output is deterministic. Run it from
anywhere; it overwrites what it writes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_front_end_assets as fe  # noqa: E402
import make_gameplay_art as art  # noqa: E402

WHITE = (255, 255, 255, 255)
INK = (60, 40, 30, 255)


def canvas_png(path, canvas):
    art.write(path, canvas.png())


# ------------------------------------------------------------------------------ the tips


def speech_bubble():
    """A white bubble of 300 x 160 with a dark rim and its tail at the bottom left, towards the
    face that speaks; the text box sits in it at (40..330, 5..155) of the bubble's design."""
    c = art.Canvas(300, 160)
    rim = (70, 60, 60, 255)
    c.polygon([(4, 150), (40, 100), (70, 118)], rim)
    c.ellipse(160, 78, 140, 72, WHITE, rim, 4)
    c.polygon([(10, 146), (44, 104), (66, 118)], WHITE)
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
    group = fe.node("Node", tag=1, relativePosition=[0.5, 0.5], children=[
        fe.sprite("CutScene/Band.png", (0, 0), animations={
            "in": {"scale": fe.keys((0, [1, 0]), (0.3, [1, 1], "easeOut"))},
            "out": {"scale": fe.keys((0, [1, 1]), (0.5, [1, 0], "easeIn"))}}),
        dict(fe.sprite("CutScene/Zozi.png", (-80, -6), member="zozi"), animations=slide(
            [-300, -6], [-80, -6])),
        dict(fe.sprite("Bosses/BossZub1.png", (82, 0), member="monster", scale=1.3),
             animations=slide([300, 0], [82, 0])),
        fe.label("VS", (0, 4), 34, color=(200, 40, 40), animations=pop),
        fe.label("", (82, -64), 18, member="bossName", color=(255, 255, 255), animations=pop),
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
    holder = fe.node("Node", member="scaleNode", position=[0, 0], children=[
        fe.sprite(base + "Tile.png", (0, 0), member="area"),
        fe.sprite(base + "Ring.png", (0, 0), member="progress", visible=False),
        fe.sprite(base + "Glow.png", (0, 0), member="highlights", visible=False),
    ])
    fe.scene("HomeScreen/PlayScroller.ccbi", fe.node(
        "Layer", customClass="AreaElements", contentSize=[80, 100], children=[
            fe.node("Node", position=[40, 56], scale=2, children=[holder]),
            fe.sprite(base + "Lock.png", (66, 86), member="lock"),
            fe.label("Area 1", (40, 12), 12, member="AreaNumber", color=(60, 40, 30)),
            fe.label("1", (40, 2), 9, member="StageNumber", color=(60, 40, 30)),
        ]))


def main():
    speech_bubble()
    globbo_head()
    boss_cut_scene()
    end_story()
    area_card()


if __name__ == "__main__":
    main()
