#pragma once
// The promotion box ("PromoBox/PromoMessageBox.ccbi", custom class "PromoMessageBox"): a title,
// a body, an icon and one call-to-action button, all configured remotely. The title screen
// opens it in a popup host when the remote variables ask for it (PopupScreen::showPromoBoxOnce).
//
// A touch outside its panel closes the box alone (the host stays open); its button runs the
// call to action and closes the host, whose close callback may start the screen's Facebook or
// Google Play Games flow. While the box is on screen it takes every touch first, at priority
// kTouchPriority, and it stops as it leaves the screen, whichever way it leaves.
//
// The icon is the scene file's, or "PromoIcon.png" from the writable directory when the phone
// has placed one there.

#include <string>

#include "ccb/ControlSelectorResolver.h"
#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Node.h"
#include "engine/TouchDispatcher.h"
#include "frontend/CTA.h"

namespace engine {
class LabelTTF;
class Sprite;
namespace ccb {
class AnimationManager;
}
}  // namespace engine
class AnimatedButtons;
class PopupContainer;

class PromoMessageBox : public engine::Node,
                        public engine::ccb::MemberBinding,
                        public engine::ccb::MenuSelectorResolver,
                        public engine::ccb::ControlSelectorResolver,
                        public engine::TouchDelegate {
  public:
    static constexpr const char* kFile = "PromoBox/PromoMessageBox.ccbi";
    static constexpr const char* kAssertBoxFile = "Classes/PromoMessageBox.cpp";
    static constexpr const char* kIconFile = "PromoIcon.png";
    static constexpr int kTag = 2345;
    // Before every handler but one at the smallest priority (the toolkit's touch swallower).
    static constexpr int kTouchPriority = -2147483647;

    // A new box with nothing bound and no action (autoreleased).
    static PromoMessageBox* create();
    // The box read from its file, at the middle of the window, tag kTag, its icon loaded;
    // no texts, action or host yet. Null, logged, when the file cannot be read.
    static PromoMessageBox* loadFromCCBI();
    ~PromoMessageBox() override;

    // "promoTitle" and "promoInfo" (labels), "ctaButton" (an AnimatedButton), "promoIcon" and
    // "promoPopup" (sprites).
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    // "ctaClicked".
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;
    engine::ccb::SEL_ControlHandler onResolveControlSelector(engine::Ref* target,
                                                             const std::string& name) override;

    // The texts that are not null replace the file's; in every case the box starts taking
    // touches. Called once per box.
    void setText(const char* title, const char* info, const char* buttonText);
    void setCTA(const CTA& action) { cta = action; }
    const CTA& getCTA() const { return cta; }
    // The button: the call to action (when it is complete), then the host's hide. Nothing when
    // the box is not in the host written into container.
    void ctaClicked(engine::Ref* sender);
    // The link action: the text after its first five characters ("link:"), opened when it is
    // an http or https link.
    void openLink(const std::string& action);
    // The box closes itself: it stops taking touches and shrinks away ("hide").
    void hide();
    // The end of "hide": the box leaves its host's content node.
    void hideAndRemove();
    // Loads "PromoIcon.png" from the writable directory into the icon, read afresh each time.
    void updateIcon();
    void setAnimationManager(engine::ccb::AnimationManager* manager);

    // A touch outside the panel's area (the panel's size at ScaleFactorForUIMin, centred on the
    // window; its edges count as inside) is claimed and closes the box.
    bool ccTouchBegan(engine::Touch* touch) override;
    void onExit() override;

    bool isTakingTouches() const { return takingTouches; }

    engine::LabelTTF* promoTitle = nullptr;  // retained
    engine::LabelTTF* promoInfo = nullptr;   // retained
    AnimatedButtons* ctaButton = nullptr;    // retained
    engine::Sprite* promoIcon = nullptr;     // retained
    engine::Sprite* promoPopup = nullptr;    // retained
    // The host the box sits in, written by the screen that opens it (not retained).
    PopupContainer* container = nullptr;

  private:
    PromoMessageBox() = default;
    void stopTakingTouches();

    CTA cta;
    engine::ccb::AnimationManager* animationManager = nullptr;  // retained
    bool takingTouches = false;
};
