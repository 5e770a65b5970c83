#pragma once
// One popup class for two dialogs, each read from its scene file:
// - the lives dialog, "DialogBoxes/BuyDavuZezi.ccbi": the lives count while a refill is pending,
//   a button that buys the lives product, one that asks Facebook friends for lives, and close;
// - the two-button confirmation dialog, "DialogBoxes/ConfirmationPopup.ccbi": a heading, a
//   message line ("Timer") and two buttons plus a close button whose texts and actions the
//   opening screen sets.
// Both are shown inside a popup host, or (the pause and settings screens) on a screen itself.

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Node.h"

namespace engine {
class LabelTTF;
}
class PopupContainer;
class TextImageButton;

class DavuZeziBuy : public engine::Node,
                    public engine::ccb::MemberBinding,
                    public engine::ccb::MenuSelectorResolver {
  public:
    static constexpr const char* kLivesFile = "DialogBoxes/BuyDavuZezi.ccbi";
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/DavuZeziBuy.cpp";
    static constexpr const char* kConfirmationFile = "DialogBoxes/ConfirmationPopup.ccbi";
    static constexpr const char* kLivesProduct = "SKU_VNT_004";

    // Reads the dialog's file (with the text-button and shadow-label loaders), scales the root by
    // ScaleFactorForUIMin and returns it, autoreleased, with the file's manager attached; null,
    // logged, when the file cannot be read or its root is not a DavuZeziBuy.
    static DavuZeziBuy* getDavuZeziBuy(const std::string& path);
    static DavuZeziBuy* create();
    ~DavuZeziBuy() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Plays "close", stops the per-frame update and hides the popup host.
    void hideClicked(engine::Ref* sender);
    // Starts the purchase of the lives product, unless one is under way (Purchases::buyFor),
    // then closes; the lives arrive from the host.
    void buyClicked(engine::Ref* sender);
    // Asks Facebook friends for lives: the network toast without a connection, the login while
    // logged out (the dialog stays in both cases); otherwise the host closes and its close
    // callback opens the ask-friends picker.
    void askClicked(engine::Ref* sender);
    // The lives dialog's frame: the buy button shows the price, the lives count follows the hub.
    void update(float dt) override;

    // The popup host the dialog sits in (its parent's parent), or null.
    PopupContainer* host() const;

    // Bound members; null when the file lacks them.
    engine::LabelTTF* Heading = nullptr;
    engine::LabelTTF* Timer = nullptr;
    TextImageButton* LeftButton = nullptr;
    TextImageButton* RightButton = nullptr;
    TextImageButton* closeButton = nullptr;
    engine::LabelTTF* rechargein = nullptr;

  private:
    DavuZeziBuy() = default;
};
