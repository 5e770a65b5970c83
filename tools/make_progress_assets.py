#!/usr/bin/env python3
"""Writes the stand-in assets of the quest popup and the daily bonus popup under assets/:

- DialogBoxes/QuestBox.ccbi: the quest popup (our JSON ".ccbi" format, platform/ccb/FORMAT.md)
  with its title ribbon, three task rows, the reward card and the enlarged reward that the
  sequences "showReward", "blink" and "hideReward" bring forward and take away; "show" (played
  when the file is read) and "hideTasks" bring the rows in and out. Its pictures are under
  DialogBoxes/Quest/;
- DialogBoxes/DailyTask.ccbi: the daily bonus popup with the five day tiles, the task part
  ("TodaysTask"), the reward part ("Reward"), the announcement of tomorrow's reward
  ("Tomorrow") and its one button. Its pictures are under DialogBoxes/Daily/, and the day
  pictures that the daily list names ("DailyBonus/day1.png" ... "DailyBonus/day5.png", with
  "DailyBonus/Unknown.png" for a day without one) are the frames of DialogBoxes/DailyBonus.plist;
- the reward pictures the quest card shows: the buff icons that the configuration's "buffs"
  name and OtherAssets/Weapon04Buff.png, the picture of every weapon reward;
- the pictures that the quest list and the achievement list name (Quests/<task>.png, a badge
  of what the task counts, and Achievements/a<id>.png, a trophy).

The layouts are those of a 320 x 480 design, centred on the popup's origin. Only the standard
library; the output is deterministic. Run it from anywhere; it overwrites what it writes.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_front_end_assets as fe  # noqa: E402
import make_game_data  # noqa: E402
import pictograms as pg  # noqa: E402
from make_gameplay_art import Canvas, darker, sheet_plist, write  # noqa: E402

from make_front_end_assets import keys, label, menu, node, scene, sprite  # noqa: E402

QUEST = "DialogBoxes/Quest/"
DAILY = "DialogBoxes/Daily/"
DAILY_SHEET = "DialogBoxes/DailyBonus.plist"
CREAM = (250, 236, 205, 255)
BROWN = (120, 70, 30, 255)
DARK_TEXT = [90, 55, 25]
WHITE = (255, 255, 255, 255)
GOLD = (250, 200, 60, 255)

# ------------------------------------------------------------------------------ drawing


def rounded(c, x0, y0, x1, y1, r, colour):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    c.shape(inside, (x0, y0, x1, y1), colour)


def panel(path, w, h, fill, rim, radius=14, width=4):
    c = Canvas(w, h)
    rounded(c, 0, 0, w, h, radius, rim)
    rounded(c, width, width, w - width, h - width, max(1, radius - width), fill)
    # A soft light along the top.
    rounded(c, width + 4, width + 3, w - width - 4, width + 3 + h * 0.08, 4,
            (255, 255, 255, 60))
    write(path, c.png())


def star(c, cx, cy, outer, inner, points, colour, turn=0.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + math.pi * i / points
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    c.polygon(pts, colour)


def tick(c, x0, y0, size, colour):
    s = size / 24.0
    c.polygon([(x0 + 2 * s, y0 + 13 * s), (x0 + 6 * s, y0 + 9 * s), (x0 + 10 * s, y0 + 14 * s),
               (x0 + 19 * s, y0 + 3 * s), (x0 + 23 * s, y0 + 7 * s), (x0 + 10 * s, y0 + 22 * s)],
              colour)


def tick_picture(path, size):
    c = Canvas(size, size)
    c.ellipse(size / 2, size / 2, size / 2 - 0.5, size / 2 - 0.5, (70, 170, 60, 255),
              (40, 110, 30, 255), 2)
    tick(c, size * 0.18, size * 0.16, size * 0.66, WHITE)
    write(path, c.png())


def coin(c, cx, cy, r):
    c.ellipse(cx, cy, r, r, GOLD, darker(GOLD, 0.65), 1.5)
    c.ellipse(cx, cy, r * 0.55, r * 0.55, (255, 225, 110, 255))


def coins_picture(path, size=48):
    c = Canvas(size, size)
    for cx, cy, r in ((15, 32, 11), (33, 32, 11), (24, 18, 12)):
        coin(c, cx, cy, r)
    write(path, c.png())


def clock_picture(path, size=14):
    c = Canvas(size, size)
    h = size / 2
    c.ellipse(h, h, h - 0.5, h - 0.5, WHITE, (150, 60, 40, 255), 1.5)
    c.rect(h - 0.7, 3, h + 0.7, h, (60, 40, 30, 255))
    c.rect(h, h - 0.7, size - 4, h + 0.7, (60, 40, 30, 255))
    write(path, c.png())


def glow_picture(path, size):
    c = Canvas(size, size)
    for i in range(12):
        a = math.pi * 2 * i / 12
        tip = (size / 2 + math.sin(a) * size * 0.5, size / 2 - math.cos(a) * size * 0.5)
        side = 0.11
        left = (size / 2 + math.sin(a - side) * size * 0.16, size / 2 - math.cos(a - side) * size * 0.16)
        right = (size / 2 + math.sin(a + side) * size * 0.16, size / 2 - math.cos(a + side) * size * 0.16)
        c.polygon([left, tip, right], (255, 240, 150, 110))
    c.radial(size / 2, size / 2, size * 0.45, (255, 250, 200, 220))
    write(path, c.png())


# Buff icons: a badge of the buff's colour with its sign.
BUFF_LOOKS = {
    "BUFF_WALLHEALTH": ((150, 110, 80, 255), "shield"),
    "BUFF_WEAPONRELOAD": ((80, 160, 220, 255), "arrows"),
    "BUFF_WEAPONDMG": ((210, 70, 60, 255), "star"),
    "BUFF_BULLETSPEED": ((90, 200, 140, 255), "arrows"),
    "BUFF_POWERDMG": ((200, 90, 200, 255), "star"),
    "BUFF_GLOBBODMG": ((120, 120, 220, 255), "shield"),
    "BUFF_POWERCOST": ((240, 170, 50, 255), "drop"),
}


def badge(c, size, colour, sign):
    h = size / 2
    c.ellipse(h, h, h - 1, h - 1, colour, darker(colour, 0.6), 2.5)
    if sign == "shield":
        c.polygon([(h - 11, h - 12), (h + 11, h - 12), (h + 11, h), (h, h + 13), (h - 11, h)],
                  WHITE)
    elif sign == "arrows":
        for dy in (-7, 5):
            c.polygon([(h - 12, h + dy - 3), (h + 2, h + dy - 3), (h + 2, h + dy - 7),
                       (h + 12, h + dy), (h + 2, h + dy + 7), (h + 2, h + dy + 3),
                       (h - 12, h + dy + 3)], WHITE)
    elif sign == "drop":
        c.ellipse(h, h + 4, 9, 9, WHITE)
        c.polygon([(h - 8, h + 1), (h, h - 14), (h + 8, h + 1)], WHITE)
    else:
        star(c, h, h + 1, 14, 6, 5, WHITE)


def buff_icons():
    for name, entry in make_game_data.game_config()["buffs"].items():
        colour, sign = BUFF_LOOKS[name]
        c = Canvas(48, 48)
        badge(c, 48, colour, sign)
        write(entry["icon"], c.png())


def weapon_picture(path, size=48):
    """Every weapon reward's picture: a kitchen cannon on a red badge."""
    c = Canvas(size, size)
    h = size / 2
    colour = (210, 80, 60, 255)
    c.ellipse(h, h, h - 1, h - 1, colour, darker(colour, 0.6), 2.5)
    metal = (90, 90, 105, 255)
    c.polygon([(10, 30), (30, 14), (36, 20), (16, 36)], metal)
    c.ellipse(33, 17, 5, 5, darker(metal, 0.7))
    c.ellipse(15, 33, 7, 7, (120, 80, 40, 255), (70, 45, 20, 255), 1.5)
    star(c, 36, 36, 7, 3, 5, GOLD)
    write(path, c.png())


# ------------------------------------------------------------------------------ the quest popup

ROW_W, ROW_H = 264, 54
ROW_Y = [94, 36, -22]
CARD_W, CARD_H = 264, 96
CARD_Y = -122
# The enlarged reward, in the card's own coordinates (the popup's centre is (132, 170)).
PRIZE = (132, 200)


def quest_pictures():
    panel(QUEST + "Panel.png", 292, 392, CREAM, BROWN, 18, 4)
    panel(QUEST + "Ribbon.png", 224, 44, (170, 80, 20, 255), (120, 55, 15, 255), 12, 3)
    panel(QUEST + "Row.png", ROW_W, ROW_H, (255, 248, 230, 255), (210, 170, 120, 255), 10, 2)
    panel(QUEST + "Card.png", CARD_W, CARD_H, (255, 230, 150, 255), (200, 140, 40, 255), 12, 3)
    panel(QUEST + "Prize.png", 210, 220, (255, 245, 215, 255), (200, 140, 40, 255), 20, 4)
    panel(QUEST + "Close.png", 34, 34, (210, 70, 60, 255), (130, 40, 30, 255), 17, 3)
    c = Canvas(16, 16)
    c.rect(0, 0, 16, 16, (20, 15, 10, 255))
    write(QUEST + "Dim.png", c.png())
    clock_picture(QUEST + "Clock.png")
    tick_picture(QUEST + "Tick.png", 30)
    coins_picture(QUEST + "Coins.png")
    glow_picture(QUEST + "Glow.png", 220)
    # The cross on the close button.
    c = Canvas(34, 34)
    rounded(c, 0, 0, 34, 34, 17, (130, 40, 30, 255))
    rounded(c, 3, 3, 31, 31, 14, (210, 70, 60, 255))
    c.polygon([(10, 12), (12, 10), (24, 22), (22, 24)], WHITE)
    c.polygon([(22, 10), (24, 12), (12, 24), (10, 22)], WHITE)
    write(QUEST + "Close.png", c.png())


def stagger(r, start, end, first, last):
    return keys((0, first), (start + 0.05 * r, first), (end + 0.05 * r, last, "easeOut"))


def task_row(r):
    n = str(r + 1)
    return node("Node", member="TaskNode" + n, position=[0, ROW_Y[r]], anchor=[0.5, 0.5],
                contentSize=[ROW_W, ROW_H], animations={
                    "show": {"scale": stagger(r, 0.05, 0.3, 0.0, 1.0)},
                    "hideTasks": {"scale": stagger(r, 0.0, 0.2, 1.0, 0.0)}}, children=[
        sprite(QUEST + "Row.png", (ROW_W / 2, ROW_H / 2)),
        label("", (12, 34), 11, member="TaskTitle" + n, color=DARK_TEXT, anchor=[0, 0.5],
              dimensions=[196, 30], hAlign="left", vAlign="center"),
        node("Node", member="TimerNode" + n, position=[12, 12], visible=False, children=[
            sprite(QUEST + "Clock.png", (7, 0)),
            label("", (18, 0), 11, member="TimerText" + n, color=[170, 60, 40],
                  anchor=[0, 0.5])]),
        label("0%", (234, 27), 16, member="ProgressText" + n, color=[40, 110, 40]),
        node("Node", member="TickTask" + n, position=[234, 27], visible=False,
             children=[sprite(QUEST + "Tick.png", (0, 0))]),
    ])


def prize_part(part, come, go, extra=None):
    """A part of the enlarged reward: hidden until "showReward" grows it in, "hideReward"
    shrinks it away again."""
    props = {"visible": False, "scale": 0}
    props.update(extra or {})
    part.update(props)
    part["animations"] = {
        "showReward": {"visible": keys((0, True)),
                       "scale": keys((0, 0.0), (come, 1.1, "easeOut"), (come + 0.1, 1.0))},
        "hideReward": {"scale": keys((0, 1.0), (go, 0.0, "easeIn")),
                       "visible": keys((0, True), (go, False))},
    }
    return part


def reward_card():
    dim = sprite(QUEST + "Dim.png", (132, 170), visible=False, opacity=0,
                 scale=[292 / 16.0, 392 / 16.0])
    dim["animations"] = {
        "showReward": {"visible": keys((0, True)), "opacity": keys((0, 0), (0.3, 170))},
        "hideReward": {"opacity": keys((0, 170), (0.25, 0)),
                       "visible": keys((0, True), (0.25, False))}}
    px, py = PRIZE
    glow = prize_part(sprite(QUEST + "Glow.png", (px, py + 45)), 0.35, 0.2)
    glow["animations"]["blink"] = {"rotation": keys((0, 0), (1.6, 60))}
    tap = prize_part(label("TAP TO COLLECT", (px, py - 82), 15, color=[170, 70, 10]), 0.45,
                     0.15)
    tap["animations"]["blink"] = {"opacity": keys((0, 255), (0.4, 70), (0.8, 255), (1.2, 70),
                                                  (1.6, 255))}
    holder = prize_part(node("Node", member="RewardHolder", position=[px, py + 45],
                             anchor=[0.5, 0.5], contentSize=[80, 80],
                             children=[sprite(QUEST + "Coins.png", (40, 40), scale=1.5)]),
                        0.4, 0.2)
    # The enlarged card's description over its shadow.
    description = [prize_part(label("Coins to spend on upgrades", (px + 1, py - 32), 13,
                                    member=member, color=colour, dimensions=[180, 44],
                                    hAlign="center", vAlign="center", **extra), 0.4, 0.2)
                   for member, colour, extra in (
                       ("RewardCardInfo1", [0, 0, 0], {"opacity": 90}),
                       ("RewardCardInfo2", DARK_TEXT, {}))]
    description[1]["position"] = [px, py - 30]
    return node("Node", position=[0, CARD_Y], anchor=[0.5, 0.5], contentSize=[CARD_W, CARD_H],
                animations={"show": {"scale": keys((0, 0.8), (0.3, 1.0, "easeOut"))}},
                children=[
        sprite(QUEST + "Card.png", (CARD_W / 2, CARD_H / 2)),
        label("REWARD", (CARD_W / 2, CARD_H - 13), 11, color=[120, 70, 15]),
        sprite(QUEST + "Coins.png", (44, 42), member="rewardIcon"),
        label("Reward: Coins", (82, 40), 12, member="RewardInfo", color=DARK_TEXT,
              anchor=[0, 0.5], dimensions=[170, 52], hAlign="left", vAlign="center"),
        dim,
        prize_part(sprite(QUEST + "Prize.png", PRIZE), 0.3, 0.2),
        glow,
        holder,
    ] + description + [tap])


def quest_box():
    quest_pictures()
    scene("DialogBoxes/QuestBox.ccbi", node("Node", customClass="QuestBox", children=[
        sprite(QUEST + "Panel.png", (0, 0)),
        sprite(QUEST + "Ribbon.png", (0, 176)),
        label("QUESTS", (0, 177), 19, color=[255, 255, 255]),
        label("", (0, 140), 16, member="QuestTitle", color=[160, 70, 20],
              dimensions=[250, 24], hAlign="center", vAlign="center"),
        label("New quests are on their way. Come back soon!", (0, 40), 16, member="ComingSoon",
              color=DARK_TEXT, visible=False, dimensions=[230, 90], hAlign="center",
              vAlign="center"),
    ] + [task_row(r) for r in range(3)] + [
        reward_card(),
        menu([fe.image_button(None, "hide", QUEST + "Close.png", (128, 178))]),
    ]), sequences=[("show", 0.45), ("showReward", 0.55), ("blink", 1.6), ("hideReward", 0.3),
                   ("hideTasks", 0.35)], auto_play="show")


# ------------------------------------------------------------------------------ the daily popup

TILE_W, TILE_H = 46, 64
TILE_X = [-104, -52, 0, 52, 104]
TILE_Y = 118
DAY_COLOURS = [(250, 200, 60, 255), (150, 110, 80, 255), (250, 180, 40, 255),
               (90, 200, 220, 255), (210, 80, 60, 255)]


def day_pictures():
    """The frames of the day pictures, 40 x 40 each: coins, a wall-health shield, a heap of
    coins, a gem and a weapon; and the question mark of a day without a picture."""
    frames = []

    def day1(c):
        for cx, cy in ((13, 26), (27, 26), (20, 14)):
            coin(c, cx, cy, 9)

    def day2(c):
        badge(c, 40, DAY_COLOURS[1], "shield")

    def day3(c):
        for cx, cy in ((9, 30), (20, 30), (31, 30), (14, 19), (26, 19), (20, 9)):
            coin(c, cx, cy, 7.5)

    def day4(c):
        gem = DAY_COLOURS[3]
        c.polygon([(8, 15), (14, 6), (26, 6), (32, 15), (20, 35)], darker(gem, 0.6))
        c.polygon([(10, 15), (15, 8), (25, 8), (30, 15), (20, 32)], gem)
        c.polygon([(15, 8), (20, 15), (25, 8)], (200, 245, 255, 255))

    def day5(c):
        colour = DAY_COLOURS[4]
        c.ellipse(20, 20, 19, 19, colour, darker(colour, 0.6), 2)
        c.polygon([(8, 25), (25, 11), (30, 16), (13, 30)], (90, 90, 105, 255))
        star(c, 29, 29, 6, 2.5, 5, GOLD)

    def unknown(c):
        c.ellipse(20, 20, 18, 18, (200, 190, 170, 255), (150, 140, 120, 255), 2)
        c.ellipse(20, 15, 7, 7, WHITE)
        c.ellipse(20, 15, 3.5, 3.5, (200, 190, 170, 255))
        c.rect(13, 13, 20, 17, (200, 190, 170, 255))
        c.rect(18, 19, 22, 26, WHITE)
        c.ellipse(20, 31, 2.5, 2.5, WHITE)

    for name, draw in (("day1", day1), ("day2", day2), ("day3", day3), ("day4", day4),
                       ("day5", day5), ("Unknown", unknown)):
        c = Canvas(40, 40)
        draw(c)
        frames.append(("DailyBonus/%s.png" % name, c))
    sheet = Canvas(len(frames) * 42 - 2, 40)
    placed = []
    for i, (name, c) in enumerate(frames):
        sheet.paste(c, i * 42, 0)
        placed.append((name, i * 42, 0, 40, 40))
    write(os.path.join(os.path.dirname(DAILY_SHEET), "DailyBonus.png"), sheet.png())
    write(DAILY_SHEET, sheet_plist("DailyBonus.png", placed, (sheet.w, sheet.h)))


def daily_pictures():
    panel(DAILY + "Panel.png", 300, 400, CREAM, BROWN, 18, 4)
    panel(DAILY + "Ribbon.png", 240, 44, (34, 128, 52, 255), (20, 80, 30, 255), 12, 3)
    # A tile with a brown band for its header, which turns white on today's tile.
    c = Canvas(TILE_W, TILE_H)
    rounded(c, 0, 0, TILE_W, TILE_H, 9, (200, 150, 90, 255))
    rounded(c, 2, 2, TILE_W - 2, TILE_H - 2, 7, (255, 248, 230, 255))
    rounded(c, 2, 2, TILE_W - 2, 18, 7, (110, 60, 25, 255))
    c.rect(2, 10, TILE_W - 2, 18, (110, 60, 25, 255))
    write(DAILY + "Tile.png", c.png())
    c = Canvas(72, 72)
    star(c, 36, 36, 36, 23, 8, (255, 215, 80, 240))
    c.radial(36, 36, 27, (255, 255, 220, 170))
    write(DAILY + "Highlight.png", c.png())
    tick_picture(DAILY + "Tick.png", 22)
    c = Canvas(124, 52)
    write(DAILY + "ButtonArea.png", c.png())
    glow_picture(DAILY + "Glow.png", 150)
    day_pictures()


def day_tile(i):
    n = str(i + 1)
    return node("Node", member="day%sNode" % n, position=[TILE_X[i], TILE_Y], anchor=[0.5, 0.5],
                contentSize=[TILE_W, TILE_H], children=[
        sprite(DAILY + "Highlight.png", (TILE_W / 2, TILE_H / 2), member="d%sHighlight" % n,
               visible=False),
        sprite(DAILY + "Tile.png", (TILE_W / 2, TILE_H / 2)),
        label("DAY " + n, (TILE_W / 2, TILE_H - 9), 10, member="d%sHeader" % n,
              color=[240, 205, 150]),
        sprite("DailyBonus/Unknown.png", (TILE_W / 2, 25), member="day%sReward" % n, scale=0.85),
        node("Node", member="d%sTaskTick" % n, position=[TILE_W - 9, 9], visible=False,
             children=[sprite(DAILY + "Tick.png", (0, 0))]),
    ])


def shadowed(member, shadow, text, pos, size, colour):
    """A text over its shadow: the shadow first (drawn below), one point right, two down."""
    return [label(text, (pos[0] + 1, pos[1] - 2), size, member=shadow, color=[0, 0, 0],
                  opacity=110),
            label(text, pos, size, member=member, color=colour)]


def part(children, sequence, extra=None):
    """A part of the popup that its sequence shows, popping in."""
    animations = {sequence: {"visible": keys((0, True)),
                             "scale": keys((0, 0.6), (0.3, 1.05, "easeOut"), (0.4, 1.0))}}
    animations.update(extra or {})
    return node("Node", position=[0, 0], visible=False, animations=animations, children=children)


def daily_task():
    daily_pictures()
    task = part([node("Node", member="taskNode", position=[0, 6])] +
                shadowed("taskText", "taskTextShadow", "", (0, -72), 15, [170, 50, 20]) +
                [label("TODAY'S REWARD", (0, -98), 10, color=[120, 70, 25])] +
                shadowed("taskRewardText", "taskRewardTextShadow", "", (0, -116), 14,
                         [40, 110, 40]), "TodaysTask")
    reward = part([label("WELL DONE!", (0, 58), 20, color=[40, 110, 40]),
                   sprite(DAILY + "Glow.png", (0, 8)),
                   sprite("DailyBonus/Unknown.png", (0, 8), member="rewardBG", scale=1.8),
                   label("YOU EARNED", (0, -44), 10, color=[120, 70, 25])] +
                  shadowed("receivedRewardText", "receivedRewardShadow", "", (0, -62), 16,
                           [170, 50, 20]), "Reward")
    tomorrow = node("Node", position=[0, 0], visible=False, animations={
        "Tomorrow": {"visible": keys((0, True)),
                     "position": keys((0, [0, -30]), (0.5, [0, 0], "easeOut")),
                     "opacity": keys((0, 0), (0.5, 255))}}, children=[
        label("COME BACK TOMORROW", (0, -92), 10, color=[120, 70, 25])] +
        shadowed("tomorrowReward", "tomorrowRewardShadow", "", (0, -110), 14, [40, 110, 40]))
    button = node("MenuItemImage", customClass="AnimatedButton", member="closeButton",
                  selector="hide", position=[0, -160], normalImage=DAILY + "ButtonArea.png")
    button["custom"] = {"animFile": "ZoziAnimations/Buttons/Button_Round.sam",
                        "color": "34,128,52,255", "colorFrames": "Button_Base.png"}
    group = node("Node", position=[0, 0], children=[
        sprite(DAILY + "Panel.png", (0, 0)),
        sprite(DAILY + "Ribbon.png", (0, 180)),
        label("DAILY BONUS", (0, 181), 20, color=[255, 255, 255]),
    ] + [day_tile(i) for i in range(5)] + [task, reward, tomorrow, menu([button])])
    scene("DialogBoxes/DailyTask.ccbi", node("Node", customClass="DailyBonusPopUp",
                                               children=[group]),
          sequences=[("TodaysTask", 0.4), ("Reward", 0.4), ("Tomorrow", 0.6)],
          sheets=[DAILY_SHEET])


# The pictogram of a quest's task by the counter it watches (the first word that matches).
TASK_MARKS = [("CHAPPAL", "sandal"), ("COINS", "coin"), ("POWERUP", "bolt"), ("WALL", "bricks"),
              ("WEAPON", "weapon"), ("SUGAR", "sugar"), ("WAVES", "flag"), ("STAGES", "flag"),
              ("AREA", "flag"), ("GLOBBO", "globbo")]


def task_pictures():
    """The pictures that the quest list and the achievement list name ("img"): a quest's badge
    shows what its task counts, an achievement's a trophy."""
    def mark(kind):
        if kind == "coin":
            return lambda c, x, y, s: coin(c, x, y, s * 0.42)
        if kind == "sugar":
            return lambda c, x, y, s: c.polygon(
                [(x, y - s * 0.4), (x + s * 0.38, y - s * 0.2), (x + s * 0.38, y + s * 0.22),
                 (x, y + s * 0.42), (x - s * 0.38, y + s * 0.22), (x - s * 0.38, y - s * 0.2)], WHITE)
        if kind == "globbo":
            return lambda c, x, y, s: pg.globbo(c, x, y + s * 0.42, s * 0.85)
        return getattr(pg, kind)
    for quest in make_game_data.quest_list():
        for task in quest["tasks"]:
            kind = next(k for word, k in TASK_MARKS if word in task["task"])
            write(task["img"], pg.badge(Canvas(48, 48), 48, (70, 120, 190, 255), mark(kind)).png())
    for entry in make_game_data.achievements():
        write(entry["img"], pg.badge(Canvas(48, 48), 48, (120, 70, 150, 255), pg.trophy).png())


def main():
    task_pictures()
    buff_icons()
    weapon_picture("OtherAssets/Weapon04Buff.png")
    quest_box()
    daily_task()


if __name__ == "__main__":
    main()
