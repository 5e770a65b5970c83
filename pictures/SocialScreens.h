#pragma once
// The social popups as the player meets them: each scene is the home hub (or the title screen)
// with the popup opened through the screen's own opener, on a phone that is online and logged in
// to Facebook and Google Play Games (a recording host stands in for the Java side). The friends,
// their pictures and the gifts are made up here; pictures arrive as a download's bytes would.
//
// Each scene follows the game's launch: a window at least as large as the design keeps its own
// size, and the popups scale with it.

namespace engine {
class Scene;
}

namespace pictures {

// The help-friends picker with seven friends and their pictures, two of them ticked.
engine::Scene* friendPickerScene();
// The invite picker before the Java side has delivered anybody.
engine::Scene* emptyInvitePickerScene();
// The received gifts: Facebook requests from three friends, and a gift from the messaging app.
engine::Scene* giftsReceivedScene();
engine::Scene* tokkoGiftScene();
// The Facebook popup, and the messaging app's connection dialog (the same popup).
engine::Scene* facebookPopUpScene();
engine::Scene* tokkoConnectScene();
// The Google Play Games popup.
engine::Scene* googlePopUpScene();
// The title screen's promotion box with the icon the phone placed in the writable directory.
engine::Scene* promoBoxScene();
// The hub's social login popup.
engine::Scene* shareScreenScene();

}  // namespace pictures
