#!/usr/bin/env python3
"""Writes the stand-in assets of the stage and the overlays around it under assets/:

- the speech bubble of the stage's tips (OtherAssets/SpeechBubble1.png) and the face that
  speaks the first-damage tip (Globbo_Head.png).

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


def main():
    speech_bubble()
    globbo_head()


if __name__ == "__main__":
    main()
