/*
 * Finds the host and the screen around a popup and does the closing and scaling steps that popups
 * share. The expected chain is popup, content node, PopupContainer, PopupScreen, and the helpers
 * climb it by parent pointers and casts. A parent of another kind ends in null or false, so
 * callers have to test what they get.
 */
#include "social/SocialPopup.h"

#include "base/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "frontend/PopupContainer.h"
#include "frontend/PopupScreen.h"
#include "ui/SoundEffects.h"
#include "ui/UiUtils.h"

PopupContainer* SocialPopup::hostOf(const engine::Node* popup, const char* caller) {
    engine::Node* holder = popup != nullptr ? popup->getParent() : nullptr;
    // The host is the grandparent, because the popup sits in the host's content node.
    auto* host = holder != nullptr ? dynamic_cast<PopupContainer*>(holder->getParent()) : nullptr;
    if (host == nullptr) {
        engine::log("%s: the popup is not in a popup host", caller);
    }
    return host;
}

PopupScreen* SocialPopup::screenOf(const PopupContainer* host) {
    return host != nullptr ? dynamic_cast<PopupScreen*>(host->getParent()) : nullptr;
}

bool SocialPopup::openAfterClose(PopupContainer* host, Next next, const char* caller) {
    PopupScreen* screen = screenOf(host);
    if (screen == nullptr) {
        engine::log("%s: the popup host is not on the hub or the title screen; no picker follows",
                    caller);
        return false;
    }
    // The callback is one of the screen's own, so it must be called on that screen.
    if (host->closeCallbackTarget != screen) {
        engine::log("%s: the popup host closes back to another object; no picker follows", caller);
        return false;
    }
    // Nothing opens now: the chosen picker is stored as the host's close callback, to run on the
    // screen when the host closes.
    if (next == Next::GIFT_PICKER) {
        host->setCloseCallback(screen, &PopupScreen::giftPickerAfterClose);
    } else {
        host->setCloseCallback(screen, &PopupScreen::invitePickerAfterClose);
    }
    return true;
}

void SocialPopup::playCloseAndHide(const engine::Node* popup, const char* caller) {
    // The sound comes first, so it plays even when no host is found.
    SoundEffects::playSound("close");
    if (PopupContainer* host = hostOf(popup, caller)) {
        host->hide(nullptr);
    }
}

void SocialPopup::scaleContent(engine::Node* content, float factor,
                               std::initializer_list<int> tags) {
    if (content == nullptr) {
        engine::log("SocialPopup::scaleContent: no content node");
        return;
    }
    // The factor is set, not multiplied in, so repeating the call with the same factor leaves the
    // same scale.
    content->setScale(factor);
    for (engine::Node* child : content->getChildren()) {
        if (dynamic_cast<engine::Menu*>(child) == nullptr) {
            continue;
        }
        for (int tag : tags) {
            // Only menus directly under content are searched; a menu without an image item of that
            // tag is passed over.
            if (auto* item = dynamic_cast<engine::MenuItemImage*>(child->getChildByTag(tag))) {
                UiUtils::setSelectedAndDisabledImgs(item);
            }
        }
    }
}
