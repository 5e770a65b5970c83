#!/usr/bin/env python3
"""Writes the stand-in assets of the screens at the end of a run under assets/:

- the endless result popup (ResultScreen/EndlessResult.ccbi with its panel) and the three
  endless mode icons (EndlessModeIcons/Mode1.png to Mode3.png: easy, medium, hard);
- the game-over screen (GameOverScreen.ccbi) and the stage-over screen (StageOverScreen.ccbi),
  each a whole scene placed around (0, 0), which the screen puts in the middle of the window.

The layouts are those of a 320 x 480 design; scene files use our JSON ".ccbi" format
(platform/ccb/FORMAT.md). Only the standard library; the output is deterministic. Run it from
anywhere; it overwrites what it writes. The result screen of a story stage is written by
tools/make_stage_assets.py with the rest of the stage.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_front_end_assets as fe  # noqa: E402
import make_gameplay_art as art  # noqa: E402

BUTTONS = "OtherAssets/Buttons.plist"
INK = (60, 40, 30)
SOFT = (110, 80, 60)
POP = {"scale": fe.keys((0, 0.3), (0.25, 1.05, "easeOut"), (0.3, 1))}


def mode_icons():
    """A round sign per difficulty: green with one chevron, orange with two, red with three."""
    colours = {1: (80, 180, 70, 255), 2: (240, 150, 40, 255), 3: (210, 60, 50, 255)}
    for mode, colour in colours.items():
        c = art.Canvas(56, 56)
        c.ellipse(28, 28, 27, 27, colour, (255, 255, 255, 255), 3)
        for k in range(mode):
            y = 38 - k * 10 + (mode - 1) * 5
            c.polygon([(16, y), (28, y - 9), (40, y), (40, y + 5), (28, y - 4), (16, y + 5)],
                      (255, 255, 255, 255))
        art.write("EndlessModeIcons/Mode%d.png" % mode, c.png())


def endless_result():
    """The endless result: the mode's icon at the top, this run's kills and waves beside the
    mode's bests, the lives won, and the share and home buttons. The root sits in the middle of
    the window; the play layer scales it."""
    fe.picture("ResultScreen/EndlessPanel.png", 270, 330, (250, 236, 205, 255))
    fe.picture("ResultScreen/EndlessRow.png", 230, 34, (235, 220, 185, 255))
    children = [
        fe.sprite("GamePlay/Dim.png", (0, 0), scale=120, opacity=150),
        fe.sprite("ResultScreen/EndlessPanel.png", (0, 0)),
        fe.node("Node", member="areaImage", position=[0, 136]),
        fe.label("Endless run over", (0, 96), 22, color=INK),
        fe.label("This run", (40, 66), 12, color=SOFT),
        fe.label("Best", (100, 66), 12, color=SOFT),
    ]
    rows = (("Globbos killed", "globbosKilled", "BestglobbosKilled", 40),
            ("Waves cleared", "wavesCleared", "BestWavesCleared", 2))
    for caption, run, best, y in rows:
        children += [
            fe.sprite("ResultScreen/EndlessRow.png", (0, y)),
            fe.label(caption, (-58, y), 13, color=INK),
            fe.label("0", (40, y), 18, member=run, color=INK),
            fe.label("0", (100, y), 18, member=best, color=(150, 90, 30)),
        ]
    children += [
        fe.sprite("GamePlay/RewardLives.png", (-40, -44), scale=0.5),
        fe.label("Lives won", (16, -36), 12, color=SOFT),
        fe.label("0", (16, -54), 20, member="rewardCount", color=(200, 50, 70)),
        fe.menu([
            fe.text_button(None, "share", "Blue_Button.png", (-64, -124), "Share", scale=0.8),
            fe.text_button(None, "NextClicked", "Green_Button.png", (64, -124), "Home",
                           scale=0.8),
        ]),
    ]
    fe.scene("ResultScreen/EndlessResult.ccbi", fe.node(
        "Node", customClass="EndlessResult", positionType="percent", position=[0.5, 0.5], children=[
            fe.node("Node", position=[0, 0], children=children)]), sheets=[BUTTONS])


def button_with_text(selector, member, frame, pos, text):
    """A plain image menu item with its text on top (the end screens bind image menu items)."""
    return [fe.menu([fe.image_button(member, selector, frame, pos, scale=0.85)]),
            fe.label(text, pos, 18, color=(255, 255, 255))]


def game_over():
    """The game-over screen: a heading, a Globbo's face, restart and home."""
    fe.picture("GameOver/Panel.png", 260, 300, (250, 236, 205, 255))
    fe.picture("GameOver/Backdrop.png", 8, 8, (60, 30, 50, 255))
    children = [
        fe.sprite("GameOver/Backdrop.png", (0, 0), scale=120),
        fe.sprite("GameOver/Panel.png", (0, 0)),
        fe.label("Game over", (0, 110), 30, member="heading", color=INK),
        fe.sprite("Globbo_Head.png", (0, 20), member="globbo"),
    ]
    children += button_with_text("restartClicked", "restartButton", "Red_Button.png", (-62, -96),
                                 "Restart")
    children += button_with_text("homeClicked", "m_homeButton", "Green_Button.png", (62, -96),
                                 "Home")
    fe.scene("GameOverScreen.ccbi", fe.node("Node", customClass="GameOverScreen",
                                            children=children), sheets=[BUTTONS])


def stage_over():
    """The stage-over screen: a heading and home."""
    fe.picture("StageOver/Panel.png", 260, 200, (250, 236, 205, 255))
    fe.picture("StageOver/Backdrop.png", 8, 8, (30, 50, 70, 255))
    children = [
        fe.sprite("StageOver/Backdrop.png", (0, 0), scale=120),
        fe.sprite("StageOver/Panel.png", (0, 0)),
        fe.label("Stage over", (0, 50), 30, member="heading", color=INK),
    ]
    children += button_with_text("homeClicked", None, "Green_Button.png", (0, -48), "Home")
    fe.scene("StageOverScreen.ccbi", fe.node("Node", customClass="StageOverScreen",
                                             children=children), sheets=[BUTTONS])


def main():
    mode_icons()
    endless_result()
    game_over()
    stage_over()


if __name__ == "__main__":
    main()
