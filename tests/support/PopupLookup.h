#pragma once
// Finding a popup in its host, for tests that drive the hub's and the title screen's popups.

#include "frontend/PopupContainer.h"
#include "frontend/PopupScreen.h"

namespace zozi_test {

// The popup of the screen's newest host (the first child of its content node) as T, or null.
template <class T>
T* popupIn(PopupScreen* screen) {
    PopupContainer* host = screen != nullptr ? screen->getCurrentPopup() : nullptr;
    if (host == nullptr || host->content() == nullptr || host->content()->getChildren().empty()) {
        return nullptr;
    }
    return dynamic_cast<T*>(host->content()->getChildren().front());
}

}  // namespace zozi_test
