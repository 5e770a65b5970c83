#!/usr/bin/env python3
"""Writes the shop's stand-in assets under assets/: the scene files (our JSON ".ccbi" format,
platform/ccb/FORMAT.md) of the weapon, wall and power-up cards and of the coin shop, the sheet
"HomeScreen/Shop.plist" that they share (the coin, the bars, the buttons' looks), the card and
picture frames, the upgrade particles "HomeScreen/upgrade_sfx.plist", and the pictures the
configuration names for the shop: each weapon at each level (Weapons/gun_w<i>_l<level>.png),
each wall level (Walls/wall_icon_<level>.png) and each power-up's icon (PowerUps/p<i>.png).

The cards are laid out for a 320 x 480 design (the game scales them by ScaleFactorForUIMin) on a
280 x 360 card. The names come from tools/make_game_data.py, so the configuration and the files
agree. Only the standard library; the output is deterministic. Run it from anywhere.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_front_end_assets as fe  # noqa: E402
import make_game_data  # noqa: E402
import make_gameplay_art as ga  # noqa: E402

Canvas = ga.Canvas
SHEET = "HomeScreen/Shop.plist"
BUTTONS = fe.BUTTONS
CARD_W, CARD_H = 280, 360
BAR_X = 104          # where the bars start on the card
BAR_FULL = 400       # a bar frame's width: 0.4 of it is a full bar
INK = (70, 45, 30)   # the cards' text
SOFT = (120, 90, 60)

# ------------------------------------------------------------------------------ pictures


def shop_sheet():
    """The sheet the cards share: the coin, the bars (a back, the next level, the current) and the
    picture frame."""
    frames = []
    coin = Canvas(26, 26)
    coin.ellipse(13, 13, 12.5, 12.5, (250, 210, 60, 255), (190, 140, 30, 255), 2)
    coin.ellipse(13, 13, 6, 7, (255, 235, 130, 255))
    frames.append(("Coins_Icon.png", coin))
    back = Canvas(160, 14)
    back.rect(0, 0, 160, 14, (120, 90, 60, 255))
    back.rect(2, 2, 158, 12, (215, 195, 160, 255))
    frames.append(("Bar_Back.png", back))
    for name, colour in (("Bar_Next.png", (150, 220, 110, 255)), ("Bar_Now.png", (240, 150, 40, 255))):
        bar = Canvas(BAR_FULL, 10)
        bar.rect(0, 0, BAR_FULL, 10, colour)
        bar.rect(0, 0, BAR_FULL, 3, tuple(min(255, c + 40) for c in colour[:3]) + (255,))
        frames.append((name, bar))
    width = max(c.w for _, c in frames)
    height = sum(c.h + 2 for _, c in frames)
    texture = Canvas(width, height)
    placed = []
    y = 0
    for name, canvas in frames:
        texture.paste(canvas, 0, y)
        placed.append((name, 0, y, canvas.w, canvas.h))
        y += canvas.h + 2
    ga.write("HomeScreen/Shop.png", texture.png())
    ga.write(SHEET, ga.sheet_plist("Shop.png", placed, (texture.w, texture.h)))


def panels():
    card = Canvas(CARD_W, CARD_H)
    card.rect(0, 0, CARD_W, CARD_H, (140, 95, 55, 255))
    card.rect(4, 4, CARD_W - 4, CARD_H - 4, (250, 236, 205, 255))
    card.rect(4, 4, CARD_W - 4, 40, (240, 222, 185, 255))  # the name's band
    ga.write("HomeScreen/Shop/Card.png", card.png())
    frame = Canvas(150, 96)
    frame.rect(0, 0, 150, 96, (140, 95, 55, 255))
    frame.rect(3, 3, 147, 93, (255, 250, 235, 255))
    ga.write("HomeScreen/Shop/Frame.png", frame.png())
    page = Canvas(280, 300)
    page.rect(0, 0, 280, 300, (140, 95, 55, 255))
    page.rect(4, 4, 276, 296, (250, 236, 205, 255))
    for row in range(4):
        y = 38 + row * 62
        page.rect(14, y, 266, y + 54, (240, 222, 185, 255))
    ga.write("HomeScreen/Shop/BuyPanel.png", page.png())


def gun(index, level):
    """Weapon index at an upgrade level: a kitchen cannon seen from the side, longer and with
    more bands and a star per level."""
    colour = ga.WEAPON_COLOURS[index] + (255,)
    dark = ga.darker(colour, 0.5)
    c = Canvas(120, 72)
    length = 70 + level * 8
    x0 = 60 - length // 2
    c.rect(x0, 26, x0 + length, 46, dark)
    c.rect(x0 + 2, 28, x0 + length - 2, 44, colour)
    c.rect(x0 + length - 8, 22, x0 + length, 50, ga.darker(colour, 0.4))  # the muzzle
    c.polygon([(x0 + 14, 44), (x0 + 26, 44), (x0 + 20, 64), (x0 + 8, 64)], dark)  # the grip
    for band in range(level):
        bx = x0 + 30 + band * 9
        c.rect(bx, 26, bx + 4, 46, (240, 170, 40, 255))
    for star in range(level):
        sx = 14 + star * 12
        c.polygon([(sx, 4), (sx + 3, 10), (sx + 9, 10), (sx + 4, 14), (sx + 6, 20), (sx, 16),
                   (sx - 6, 20), (sx - 4, 14), (sx - 9, 10), (sx - 3, 10)], (250, 200, 40, 255))
    return c


def wall_icon(level):
    """A wall level: a brick wall, taller and with battlements as it grows."""
    colour = ga.WALL_COLOURS[level % len(ga.WALL_COLOURS)] + (255,)
    mortar = ga.darker(colour, 0.55)
    c = Canvas(120, 72)
    top = 30 - level * 5
    c.rect(6, top, 114, 72, mortar)
    rows = (72 - top) // 12
    for row in range(rows):
        y0 = 72 - (row + 1) * 12
        shift = 0 if row % 2 == 0 else 12
        for i in range(-1, 6):
            x0 = 8 + shift + i * 24
            c.rect(max(8, x0), y0 + 1, min(112, x0 + 22), y0 + 11, ga.darker(colour, 1.0 - 0.06 * (i % 3)))
    for merlon in range(level + 1):
        mx = 10 + merlon * (96 // max(1, level + 1))
        c.rect(mx, top - 10, mx + 14, top, mortar)
        c.rect(mx + 2, top - 8, mx + 12, top, colour)
    return c


def powerup_icon(index):
    c = Canvas(64, 64)
    c.radial(32, 32, 31, ga.POWERUP_COLOURS[index] + (170,))
    item = ga.powerup_item(index)
    for y in range(item.h):
        for x in range(item.w):
            p = item.px[y * item.w + x]
            if p[3] > 0:
                c._blend(x + 8, y + 8, (p[0], p[1], p[2], 255), p[3])
    return c


def coin_pile(count):
    c = Canvas(56, 44)
    for i in range(count):
        x = 10 + (i * 13) % 36
        y = 30 - (i // 3) * 8
        c.ellipse(x + 6, y, 9, 6, (250, 210, 60, 255), (190, 140, 30, 255), 1.5)
    return c


def pictures():
    for i in range(len(make_game_data.WEAPONS)):
        for level in range(5):
            ga.write("Weapons/gun_w%d_l%d.png" % (i, level), gun(i, level).png())
    for level in range(5):
        ga.write("Walls/wall_icon_%d.png" % level, wall_icon(level).png())
    for i in range(len(make_game_data.POWERUPS)):
        ga.write("PowerUps/p%d.png" % i, powerup_icon(i).png())
    for n, count in ((1, 3), (2, 6), (3, 9)):
        ga.write("HomeScreen/Shop/Pack%d.png" % n, coin_pile(count).png())


def particles():
    """Gold sparkles bursting from the picture once a coin lands."""
    keys = [("maxParticles", 24), ("duration", 0.15), ("particleLifespan", 0.5),
            ("particleLifespanVariance", 0.2), ("angle", 90), ("angleVariance", 180),
            ("speed", 90), ("speedVariance", 30), ("gravityx", 0), ("gravityy", -120),
            ("startParticleSize", 14), ("startParticleSizeVariance", 4), ("finishParticleSize", 2),
            ("startColorRed", 1), ("startColorGreen", 0.85), ("startColorBlue", 0.3),
            ("startColorAlpha", 1), ("finishColorRed", 1), ("finishColorGreen", 0.6),
            ("finishColorBlue", 0.1), ("finishColorAlpha", 0)]
    body = "".join("    <key>%s</key><real>%g</real>\n" % kv for kv in keys)
    body += "    <key>emitterType</key><integer>0</integer>\n"
    body += "    <key>blendAdditive</key><true/>\n"
    body += "    <key>textureFileName</key><string>Sparkle.png</string>\n"
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n' + body + '</dict>\n</plist>\n')
    ga.write("HomeScreen/upgrade_sfx.plist", text)

# ------------------------------------------------------------------------------ scene files


def left_label(text, pos, size, **extra):
    return fe.label(text, pos, size, color=INK, anchor=[0, 0.5], **extra)


def bar_row(caption, y, info, upgrade):
    """A bar: its caption, its back, the next level's length under the current level's."""
    return [
        left_label(caption, (22, y), 13),
        fe.sprite("Bar_Back.png", (BAR_X - 2, y), anchor=[0, 0.5]),
        fe.sprite("Bar_Next.png", (BAR_X, y), anchor=[0, 0.5], member=info, scale=[0.4, 1]),
        fe.sprite("Bar_Now.png", (BAR_X, y), anchor=[0, 0.5], member=upgrade, scale=[0.4, 1]),
    ]


def price_button(member, selector, frame, pos, scale, tag=None):
    n = fe.node("MenuItemImage", customClass="TextImageButton", member=member, selector=selector,
                position=list(pos), normalImage=frame, scale=scale, tag=tag)
    n["custom"] = {"buttonText": "", "autoImages": True}
    return n


def shadow_price(member, pos, size, **extra):
    # White on the green button, with a dark edge.
    return fe.shadow_label("0", pos, size, member=member, face=(255, 255, 255),
                           shadow=(10, 60, 20), **extra)


def card_root(custom_class, children):
    return fe.node("Node", customClass=custom_class, contentSize=[CARD_W, CARD_H], position=[0, 0],
                   children=[fe.sprite("HomeScreen/Shop/Card.png", (CARD_W / 2, CARD_H / 2))] +
                   children)


# The buttons' row: the action on the left; the single layout's upgrade on the right; the dual
# layout's coin upgrade in the middle and its purchase for money on the right.
ACTION = (56, 46)
SINGLE = (196, 46)
DUAL = (150, 46)
DIRECT = (236, 46)
SMALL = 0.66
PICTURE = (CARD_W / 2, 262)
# The bars' rows, below the band where the power-up scroller's arrows sit (about y 176 to 214).
BARS = (166, 144, 122)
HEADING = 76
# The card's name, a little left of the middle so that it clears the card's close button in its
# top-right corner.
NAME_AT = (CARD_W / 2 - 14, 338)
CLOSE_AT = (CARD_W - 34, CARD_H - 22)


def unlock_info():
    return fe.label("", (CARD_W / 2, 102), 12, member="UnlockInfo", color=(170, 60, 40),
                    dimensions=[256, 16], hAlign="center", vAlign="center")


def weapon_card():
    children = [
        fe.label("Weapon", NAME_AT, 22, member="weaponName", color=INK),
        fe.sprite("HomeScreen/Shop/Frame.png", PICTURE, member="weaponImage"),
    ] + bar_row("Speed", BARS[0], "speedInfo", "speedUpgrade") + \
        bar_row("Damage", BARS[1], "damageInfo", "damageUpgrade") + \
        bar_row("Reload", BARS[2], "agilityInfo", "agilityUpgrade") + [
        unlock_info(),
        fe.label("UPGRADE", (SINGLE[0], HEADING), 12, member="upcostHeading", color=SOFT),
        fe.menu([
            fe.image_button("actionButton", "actionClicked", "Blue_Button.png", ACTION,
                            disabledImage="Gray_Button.png", scale=SMALL,
                            children=[fe.label("EQUIP", (60, 24), 22)]),
            price_button("upgradeButton", "upgradeClicked", "Green_Button.png", SINGLE, 1.0),
            price_button("upgradeButtonnew", "upgradeClicked", "Green_Button.png", DUAL, SMALL),
            fe.text_button("directbuyButton", "directClicked", "Blue_Button.png", DIRECT, "Buy",
                           scale=SMALL),
            # Inside the card, right of its name: the popup host shows no close of its own.
            fe.text_button("closeButton", "hide", fe.CLOSE, CLOSE_AT, "", scale=0.8),
        ]),
        fe.sprite("Coins_Icon.png", (SINGLE[0] - 30, SINGLE[1]), member="coin"),
        shadow_price("cost", (SINGLE[0] + 12, SINGLE[1]), 20),
        fe.sprite("Coins_Icon.png", (DUAL[0] - 24, DUAL[1]), member="coinnew", scale=0.75),
        shadow_price("costnew", (DUAL[0] + 8, DUAL[1]), 15),
    ]
    fe.scene("HomeScreen/WeaponInfo.ccbi", card_root("WeaponInfo", children),
             sheets=[BUTTONS, SHEET])


def wall_card():
    icon = "Walls/wall_icon_0.png"
    children = [
        fe.label("Wall", NAME_AT, 22, member="wallName", color=INK),
        fe.node("Node", position=list(PICTURE), children=[
            fe.sprite("HomeScreen/Shop/Frame.png", (0, 0)),
            fe.sprite(icon, (0, 0), member="wallImage")]),
        fe.label("", (CARD_W / 2, 196), 12, member="upgradeCost", color=SOFT),
    ] + bar_row("Health", BARS[0], "healthInfo", "healthUpgrade") + \
        bar_row("Shield", BARS[1], "shieldInfo", "shieldUpgrade") + [
        fe.label("Friends who play add to the shield", (CARD_W / 2, BARS[2]), 11, color=SOFT),
        fe.label("UPGRADE", (SINGLE[0], HEADING), 12, member="upcostHeading", color=SOFT),
        fe.menu([
            fe.text_button("actionButton", "actionClicked", "Blue_Button.png", ACTION, "INVITE",
                           scale=SMALL),
            price_button("upgradeButton", "upgradeClicked", "Green_Button.png", SINGLE, 1.0),
            price_button("upgradeButtonnew", "upgradeClicked", "Green_Button.png", DUAL, SMALL),
            fe.text_button("directBuyButton", "directClicked", "Blue_Button.png", DIRECT, "Buy",
                           scale=SMALL),
            fe.image_button("closeButton", "hide", fe.CLOSE, CLOSE_AT, scale=0.8),
        ]),
        fe.sprite("Coins_Icon.png", (SINGLE[0] - 30, SINGLE[1]), member="coin"),
        shadow_price("cost", (SINGLE[0] + 12, SINGLE[1]), 20),
        fe.sprite("Coins_Icon.png", (DUAL[0] - 24, DUAL[1]), member="coinnew", scale=0.75),
        shadow_price("costnew", (DUAL[0] + 8, DUAL[1]), 15),
    ]
    fe.scene("HomeScreen/WallInfo.ccbi", card_root("WallInfo", children), sheets=[BUTTONS, SHEET])


def powerup_card():
    children = [
        fe.label("Power-up", NAME_AT, 19, member="weaponName", color=INK),
        fe.sprite("HomeScreen/Shop/Frame.png", PICTURE, member="weaponImage"),
    ] + bar_row("Damage", BARS[0], "damageInfo", "damageUpgrade") + \
        bar_row("Range", BARS[1], "rangeInfo", "rangeUpgrade") + \
        bar_row("Duration", BARS[2], "timeInfo", "timeUpgrade") + [
        unlock_info(),
        fe.label("UPGRADE FOR", (SINGLE[0], HEADING), 12, member="upgardeFor", color=SOFT),
        fe.menu([
            fe.text_button("actionButton", "actionClicked", "Blue_Button.png", ACTION, "Use",
                           scale=SMALL),
            price_button("upgradeButton", "upgradeClicked", "Green_Button.png", SINGLE, 1.0),
            price_button("upgradeButtonnew", "upgradeClicked", "Green_Button.png", DUAL, SMALL),
            fe.text_button("directbuy", "directClicked", "Blue_Button.png", DIRECT, "Buy",
                           scale=SMALL),
            # Inside the card: the scroller shows the neighbouring cards' edges.
            fe.text_button("closeButton", "hide", fe.CLOSE, CLOSE_AT, "", scale=0.8),
        ]),
        # The prices sit in the nodes the coins fly from; the card moves the single one beside
        # its coin.
        fe.node("Node", member="upgradeNode", position=list(SINGLE), children=[
            fe.sprite("Coins_Icon.png", (-14, 0), member="coinImage"),
            shadow_price("upgradePrice", (20, 0), 20)]),
        fe.node("Node", member="upgradeNodeNew", position=list(DUAL), children=[
            fe.sprite("Coins_Icon.png", (-24, 0), member="coinImagenew", scale=0.75),
            shadow_price("upgradePricenew", (8, 0), 15)]),
    ]
    root = card_root("PowerUpInfo", children)
    fe.scene("HomeScreen/PowerUpInfo.ccbi", root, sheets=[BUTTONS, SHEET])


def buy_page():
    rows = [(1, "Pack1.png", "8,000 coins"), (2, "Pack2.png", "45,000 coins"),
            (3, "Pack3.png", "100,000 coins"), (6, None, "5 Davu Zezi")]
    children = [fe.sprite("HomeScreen/Shop/BuyPanel.png", (0, -14))]
    buttons = []
    for n, (tag, picture, caption) in enumerate(rows):
        # In the middle of the panel's n-th band; the caption ends well before the button.
        y = 71 - n * 62
        children.append(fe.sprite("HomeScreen/Shop/" + picture if picture else "DialogBoxes/ChaiCup.png",
                                  (-98, y), scale=1.0 if picture else 0.7))
        children.append(left_label(caption, (-66, y), 13))
        button = fe.node("MenuItemImage", customClass="TextImageButton", member="pack%d" % tag,
                         selector="buyClicked", position=[92, y], normalImage="Green_Button.png",
                         tag=tag, scale=0.7)
        button["custom"] = {"buttonText": "Buy"}
        buttons.append(button)
    # In the panel's top-right corner, above the first band.
    buttons.append(fe.image_button(None, "hide", fe.CLOSE, (122, 118), scale=0.8))
    children.append(fe.menu(buttons))
    fe.scene("HomeScreen/BuyPage.ccbi", fe.node("Node", customClass="BuyPage", children=children),
             sheets=[BUTTONS])


def main():
    shop_sheet()
    panels()
    pictures()
    particles()
    weapon_card()
    wall_card()
    powerup_card()
    buy_page()


if __name__ == "__main__":
    main()
