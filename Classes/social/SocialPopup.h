#pragma once
// What the social popups share: finding the popup host they sit in and the screen that holds
// it, having that screen open a friend picker once the host has closed, closing with the close
// sound, and scaling their content with its buttons.
//
// A screen puts a popup into its host's content node (the host's child with tag 10), so the
// host is the popup's parent's parent and the host's parent is the screen (the home hub or the
// title screen, both PopupScreens). Every link is checked: a popup placed anywhere else finds no
// host, and a host held by another kind of node gets no picker.

#include <initializer_list>

namespace engine {
class Node;
}
class PopupContainer;
class PopupScreen;

class SocialPopup {
  public:
    // The picker a host opens once it has closed.
    enum class Next { GIFT_PICKER, INVITE_PICKER };

    // The popup host the popup sits in, or null (logged with the caller's name) when the
    // popup's parent's parent is not one.
    static PopupContainer* hostOf(const engine::Node* popup, const char* caller);
    // The screen that holds the host, or null when its parent is not a PopupScreen.
    static PopupScreen* screenOf(const PopupContainer* host);

    // Makes the host's close callback open the picker on the screen that holds the host, and
    // leaves the callback's target as the screen set it. False (logged, the host untouched)
    // when the host is not held by a screen or its callback's target is not that screen.
    static bool openAfterClose(PopupContainer* host, Next next, const char* caller);

    // The "close" sound of the configuration's "sfx", then hide on the popup's host; only the
    // sound (logged) when the popup is in no host.
    static void playCloseAndHide(const engine::Node* popup, const char* caller);

    // The content node's scale := factor (replacing the file's); the image menu items with the
    // given tags in the menus directly under it get their pressed and disabled images. Items
    // elsewhere keep the file's images. A null content node is skipped.
    static void scaleContent(engine::Node* content, float factor, std::initializer_list<int> tags);
};
