#!/usr/bin/env python3
"""Writes the social popups' stand-in assets under assets/: the scene files (our JSON ".ccbi"
format, platform/ccb/FORMAT.md) of the friend picker, the received gifts, the Facebook and Google
Play Games popups, the promotion box and the social login popup, and the pictures they show.

Every popup is laid out around the centre of a 320 x 480 design: its content sits in a node
placed at the middle of the window ("positionType": "percent"), which the popup scales by the window's
UI factor, so that it looks the same on every phone. The popups shown in the popup host are
cards of the shop tabs' size, 270 x 410, with their own close button inside the card's
top-right corner (the host shows none). The friend rows are the front end's
("DialogBoxes/InviteNode.ccbi"). Run it from anywhere; it overwrites what it writes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_front_end_assets as fe  # noqa: E402

BUTTONS = fe.BUTTONS
CLOSE = fe.CLOSE
SOCIAL = "HomeScreen/Social.plist"
CREAM = (250, 236, 205, 255)
INK = (60, 40, 30)
HEADING = (170, 70, 10)
CENTRE = [0.5, 0.5]
# The card of a hosted popup and the place of its close button, inside the card's top-right
# corner and clear of the hub's top bar.
CARD = (270, 410)
CLOSE_AT = (112, 180)

POP_IN = {"scale": fe.keys((0, 0.2), (0.2, 1.05, "easeOut"), (0.25, 1))}
SHRINK = {"scale": fe.keys((0, 1), (0.2, 0.0, "easeIn"))}


def social_sheet():
    """The wide buttons of the social popups, one sheet so that a popup's buttons share a
    texture."""
    fe.sheet(SOCIAL, "Social.png", [
        ("Social_Green.png", 200, 46, (34, 128, 52, 255)),
        ("Social_Blue.png", 200, 46, (40, 80, 170, 255)),
        ("Social_Orange.png", 200, 46, (170, 80, 15, 255)),
        ("Social_Red.png", 200, 46, (180, 40, 35, 255)),
        ("Social_Teal.png", 200, 46, (20, 110, 100, 255)),
    ])


def wide_button(selector, frame, pos, text, tag=None, member=None):
    button = fe.text_button(member, selector, frame, pos, text, scale=0.9)
    if tag is not None:
        button["tag"] = tag
    return button


def close_button(pos=CLOSE_AT, selector="hide", **extra):
    return fe.image_button(None, selector, CLOSE, pos, **extra)


def friend_picker():
    """The friend picker: a panel with its heading, the select-all box, the list's area (the
    template "scrollviewcontentsize" and its lower-left corner "postionalnode"), the message for
    an empty list, the send button and the close button. The rows come from InviteNode.ccbi."""
    base = "DialogBoxes/Friends/"
    fe.picture(base + "Panel.png", 300, 420, CREAM)
    fe.picture(base + "ListBack.png", 292, 256, (236, 218, 180, 255))
    fe.picture(base + "CheckBox.png", 26, 26, (255, 255, 255, 255))
    fe.picture(base + "SelectAll.png", 130, 32, (0, 0, 0, 0))
    scale_node = fe.node("Node", member="scalenode", positionType="percent", position=CENTRE, children=[
        fe.sprite(base + "Panel.png", (0, 0), member="popup"),
        fe.label("Help friends", (0, 182), 26, member="heading",
                 color=HEADING),
        fe.sprite(base + "CheckBox.png", (-118, 150)),
        fe.sprite("DialogBoxes/InviteNode/Tick.png", (-116, 152), member="tickmark",
                  visible=False),
        fe.label("Select all", (-62, 150), 15, color=INK),
        fe.sprite(base + "ListBack.png", (0, 8)),
        fe.node("Layer", member="scrollviewcontentsize", position=[-144, -118],
                contentSize=[288, 252]),
        fe.node("Node", member="postionalnode", position=[-144, -118]),
        fe.label("Everyone has had a Roze Ror from you today. Invite more friends to play!",
                 (0, 8), 16, member="m_noFriendsText", color=INK, dimensions=[240, 120],
                 hAlign="center", vAlign="center", visible=False),
        fe.menu([
            fe.image_button(None, "allClicked", base + "SelectAll.png", (-84, 150)),
            close_button(CLOSE_AT, "hideClicked"),
            fe.text_button("actionButton", "sendClicked", "Green_Button.png", (0, -170), "Send"),
        ]),
    ])
    fe.scene("DialogBoxes/InviteFriends.ccbi",
             fe.node("Layer", customClass="FriendsMFS", children=[scale_node]),
             sheets=[BUTTONS])


def cup_pixel(x, y):
    """A cup of chai on its saucer, the handle on the right; rows run from the top."""
    tea, rim, saucer = (200, 120, 60, 255), (150, 80, 40, 255), (235, 225, 210, 255)
    if 84 <= y < 92 and 8 <= x < 104:
        return bytes(saucer)
    if 10 <= y < 84:
        # The body narrows a little towards the bottom.
        inset = (y - 10) // 8
        left, right = 18 + inset, 82 - inset
        if left <= x < right:
            return bytes(rim if y < 16 or x < left + 3 or x >= right - 3 else tea)
        # The handle: a ring beside the body.
        dx, dy = x - 86, y - 42
        if 9 ** 2 <= dx * dx + dy * dy <= 15 ** 2 and x >= 82:
            return bytes(rim)
    return b"\x00\x00\x00\x00"


def gifts_received():
    """The received gifts: who sent Davu Zezi, a button that sends one back ("LeftButton") and
    two that close the popup."""
    base = "DialogBoxes/Gifts/"
    fe.picture(base + "Panel.png", *CARD, CREAM)
    fe.art.write(base + "Cup.png", fe.art.png(112, 96, cup_pixel))
    fe.disc(base + "Steam.png", 22, (255, 255, 255, 170))
    group = fe.node("Node", positionType="percent", position=CENTRE, children=[
        fe.sprite(base + "Panel.png", (0, 0)),
        fe.label("Davu Zezi!", (0, 164), 28, member="Heading",
                 color=HEADING),
        fe.sprite(base + "Steam.png", (-16, 146)),
        fe.sprite(base + "Steam.png", (6, 134)),
        fe.sprite(base + "Cup.png", (0, 72)),
        fe.label("", (0, -6), 17, member="PeopleList", color=INK, dimensions=[236, 90],
                 hAlign="center", vAlign="center"),
        fe.menu([
            wide_button("sendBackClicked", "Social_Green.png", (0, -96), "Send Back",
                        member="LeftButton"),
            wide_button("hide", "Social_Blue.png", (0, -156), "Later"),
            close_button(),
        ]),
    ])
    fe.scene("DialogBoxes/GiftsReceived.ccbi",
             fe.node("Layer", customClass="GiftsReceivedPopUp", children=[group]),
             sheets=[BUTTONS, SOCIAL])


def badge_card(base, colour, letter, heading, line, buttons, heading_member=None):
    """A card with a round badge, its heading and a line under it, and three wide buttons."""
    fe.picture(base + "Panel.png", *CARD, CREAM)
    fe.disc(base + "Badge.png", 56, colour)
    return fe.node("Node", member="scaleNode", positionType="percent", position=CENTRE, children=[
        fe.sprite(base + "Panel.png", (0, 0)),
        fe.sprite(base + "Badge.png", (0, 158)),
        fe.label(letter, (0, 160), 34, color=(255, 255, 255)),
        fe.label(heading, (0, 110), 26, member=heading_member,
                 color=HEADING),
        fe.label(line, (0, 76), 13, color=INK, dimensions=[250, 36], hAlign="center"),
        fe.menu(buttons + [close_button()]),
    ])


def facebook_popup():
    """The Facebook popup: send Davu Zezi (tag 1), invite (tag 2) and the game's page (tag 3)."""
    scale_node = badge_card("HomeScreen/Facebook/", (60, 90, 170, 255), "f", "FACEBOOK",
                            "Davu Zezi are better with friends", [
        wide_button("buttonClicked", "Social_Green.png", (0, 16), "Send Gifts", tag=1),
        wide_button("buttonClicked", "Social_Blue.png", (0, -56), "Invite", tag=2),
        wide_button("buttonClicked", "Social_Orange.png", (0, -128), "Like Us", tag=3),
    ], heading_member="heading")
    fe.scene("HomeScreen/FaceBookPopUp.ccbi",
             fe.node("Layer", customClass="FacebookPopUp", children=[scale_node]),
             sheets=[BUTTONS, SOCIAL])


def google_popup():
    """The Google Play Games popup: achievements (tag 1), leaderboards (tag 2) and sign-out
    (tag 3, on the second selector)."""
    scale_node = badge_card("HomeScreen/Google/", (80, 180, 70, 255), "G", "PLAY GAMES",
                            "Your trophies and the best Zozis", [
        wide_button("buttonClicked", "Social_Green.png", (0, 16), "Trophies", tag=1),
        wide_button("buttonClicked", "Social_Blue.png", (0, -56), "Leaders", tag=2),
        wide_button("actionClicked", "Social_Red.png", (0, -128), "Sign Out", tag=3),
    ])
    fe.scene("HomeScreen/GooglePopUp.ccbi",
             fe.node("Layer", customClass="GooglePopUp", children=[scale_node]),
             sheets=[BUTTONS, SOCIAL])


def promo_box():
    """The promotion box: title, icon (replaced by "PromoIcon.png" when the phone has one), body
    and the call-to-action button; "hide" shrinks it away. It has no close button of its own: a
    touch outside it closes it, and the host's button closes the host."""
    base = "PromoBox/"
    fe.picture(base + "Panel.png", *CARD, CREAM)
    fe.disc(base + "Icon.png", 120, (240, 170, 60, 255))
    fe.picture(base + "ButtonArea.png", 120, 60, (0, 0, 0, 0))
    button = fe.node("MenuItemImage", customClass="AnimatedButton", member="ctaButton",
                     selector="ctaClicked", position=[0, -146],
                     normalImage=base + "ButtonArea.png")
    button["custom"] = {"animFile": "ZoziAnimations/Buttons/Button_Round.sam", "buttonText": "OK"}
    group = fe.node("Node", animations={"hide": SHRINK}, children=[
        fe.sprite(base + "Panel.png", (0, 0), member="promoPopup"),
        fe.label("Promo Title", (0, 164), 26, member="promoTitle", color=(170, 80, 30)),
        fe.sprite(base + "Icon.png", (0, 78), member="promoIcon"),
        fe.label("", (0, -40), 17, member="promoInfo", color=INK, dimensions=[236, 110],
                 hAlign="center", vAlign="center"),
        fe.menu([button]),
    ])
    fe.scene("PromoBox/PromoMessageBox.ccbi",
             fe.node("Node", customClass="PromoMessageBox", contentSize=[0, 0],
                     children=[group]),
             sequences=[("hide", 0.2)])


def share_screen():
    """The social login popup of the hub: Google, Facebook and the messaging app, and a close
    button (tag 9 of the menu tagged 8) that the hub wires to its own handler."""
    base = "HomeScreen/Share/"
    fe.picture(base + "Panel.png", 260, 300, CREAM)

    def login(member, selector, frame, y, text):
        return fe.node("MenuItemImage", member=member, selector=selector, position=[0, y],
                       normalImage=frame, children=[fe.label(text, (100, 23), 18)])

    # The popup scales the group in the middle by the window's factor; the sequences grow and
    # shrink the panel inside it.
    panel = fe.node("Node", animations={"appear": POP_IN, "hide": SHRINK}, children=[
        fe.sprite(base + "Panel.png", (0, 0)),
        fe.label("CONNECT", (0, 118), 24, color=HEADING),
        fe.label("Play with your friends and keep your progress", (0, 86), 12, color=INK,
                 dimensions=[220, 32], hAlign="center"),
        fe.menu([
            login("m_google", "googleClicked", "Social_Red.png", 38, "Google"),
            login("m_facebook", "facebookClicked", "Social_Blue.png", -20, "Facebook"),
            login("m_tokko", "tokkoClicked", "Social_Teal.png", -78, "Tokko"),
            close_button((118, 138), None, tag=9),
        ], tag=8),
    ])
    group = fe.node("Node", tag=1, positionType="percent", position=CENTRE, children=[panel])
    # The hub dims behind it; the popup covers the window, so the backdrop is window-sized.
    shade = fe.node("LayerColor", color=[10, 10, 30], opacity=150,
                    animations={"appear": {"opacity": fe.keys((0, 0), (0.2, 150))},
                                "hide": {"opacity": fe.keys((0, 150), (0.2, 0))}})
    fe.scene("HomeScreen/ShareScreen.ccbi",
             fe.node("Node", customClass="ShareScreen", visible=False, children=[shade, group]),
             sequences=[("appear", 0.25), ("hide", 0.2)], sheets=[SOCIAL])


def main():
    social_sheet()
    friend_picker()
    gifts_received()
    facebook_popup()
    google_popup()
    promo_box()
    share_screen()


if __name__ == "__main__":
    main()
