#pragma once
// The social popups that the home hub and the title screen open in their popup hosts: the
// Google Play Games popup, the Facebook and messaging-app popup, the friend picker, the received
// gifts and the promotion box. They are built by the social features' own classes; until those
// are part of the build each answers null, logged, and the opener shows nothing.

#include <string>

#include "frontend/CTA.h"

namespace engine {
class Node;
}
class PopupContainer;

class SocialPopups {
  public:
    // PromoMessageBox::loadFromCCBI() with its texts and call to action set and host as its
    // container.
    static engine::Node* promoBox(const std::string& title, const std::string& info,
                                  const std::string& buttonText, const CTA& cta,
                                  PopupContainer* host);
};
