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
import make_ui_art as art  # noqa: E402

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


def popup_host():
    """The popup host: a backdrop (tag 11) the host scales over the window, the popup's place
    (tag 10), the tab heading and the close button; the popup grows in and shrinks away."""
    picture("HomeScreen/Popup/Backdrop.png", 100, 120, (10, 10, 30, 170))
    picture("HomeScreen/Popup/Close.png", 36, 36, (210, 70, 60, 255))
    scene("HomeScreen/WeaponScroller.ccbi", node(
        "Layer", customClass="WeaponScroller", children=[
            sprite("HomeScreen/Popup/Backdrop.png", (0, 0), tag=11, animations={
                "show": {"opacity": keys((0, 0), (0.2, 255))},
                "hide": {"opacity": keys((0, 255), (0.2, 0))}}),
            node("Node", tag=10, position=[0, 0], animations=POP_IN),
            label("", (0, 200), 24, member="tabHeading",
                  animations={"show": {"visible": keys((0, True))},
                              "hide": {"visible": keys((0, True), (0.1, False))}}),
            menu([image_button("closeButton", "hide", CLOSE, (135, 205))],
                 animations={"hide": {"visible": keys((0, True), (0.1, False))},
                             "show": {"visible": keys((0, True))}}),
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
            label("Are you sure?", (0, 62), 22, member="Heading", custom_class="ShadowLabel"),
            label("", (0, 14), 15, member="Timer", color=(60, 40, 30), dimensions=[240, 60],
                  hAlign="center", vAlign="center"),
            menu([
                text_button("LeftButton", None, "Green_Button.png", (-62, -52), "Yes",
                            scale=0.85),
                text_button("RightButton", None, "Blue_Button.png", (62, -52), "No", scale=0.85),
                text_button("closeButton", None, CLOSE, (122, 78), "X"),
            ]),
        ])]), sequences=[("show", 0.3), ("hide", 0.2)], sheets=[BUTTONS])
    # The lives dialog.
    scene("DialogBoxes/BuyDavuZezi.ccbi", node(
        "Node", customClass="DavuZeziBuy", children=[
            sprite("DialogBoxes/LivesPanel.png", (0, 0)),
            label("Davu Zezi", (0, 88), 24, member="Heading", custom_class="ShadowLabel"),
            sprite("DialogBoxes/ChaiCup.png", (-40, 30)),
            label("0", (10, 30), 30, member="Timer", color=(60, 40, 30)),
            label("lives left, more brewing", (0, -8), 13, member="rechargein",
                  color=(90, 70, 50)),
            menu([
                text_button("RightButton", "buyClicked", "Green_Button.png", (-62, -70), "Buy",
                            scale=0.85),
                text_button("LeftButton", "askClicked", "Blue_Button.png", (62, -70), "Ask",
                            scale=0.85),
                text_button("closeButton", "hide", CLOSE, (122, 102), "X"),
            ]),
        ]), sheets=[BUTTONS])


def main():
    popup_host()
    dialogs()


if __name__ == "__main__":
    main()
