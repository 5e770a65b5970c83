#include "pictures/ScreenList.h"

#include "pictures/EngineScenes.h"
#include "pictures/SocialScreens.h"

namespace pictures {

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
        // The engine and the toolkit.
        {"engine/sprites", "sprites: colour, opacity, z order, sheet frames, flips, turns",
         spritesScene, Request()},
        {"engine/labels", "labels in the shipped fonts, a system font, a shadow label, a text box",
         labelsScene, Request()},
        {"engine/scrollview", "a scroll view clipping its content", scrollViewScene, Request()},
        {"engine/progress", "progress timers: a bar and radial sweeps", progressScene, Request()},
        {"engine/particles", "an additive particle fountain", particlesScene, Request().steps(45)},
        {"engine/primitives", "lines with their width, a circle, a rectangle, points",
         primitivesScene, Request()},
        {"engine/menu", "menu item images: normal, selected, disabled", menuScene, Request()},
        {"engine/render-texture", "a picture drawn into a render texture", renderTextureScene,
         Request()},
        {"engine/fade", "a fade between two scenes, a quarter of the way", fadeScene,
         Request().steps(15)},
        {"engine/stats", "1,200 sprites of one sheet with the frame statistics",
         [] { return sheetSpritesScene(1200); }, Request().size(640, 960).withStats()},
        {"toolkit/silhouette", "the white and black silhouette programs", silhouetteScene,
         Request()},
        {"toolkit/transition", "the animated transition holding a tip", animTransitionScene,
         Request().steps(50)},
        // The social popups, opened on the hub.
        {"social/friends", "the help-friends picker with pictures, two friends ticked",
         friendPickerScene, Request().steps(30)},
        {"social/friends-640", "the help-friends picker on a 640 x 960 phone", friendPickerScene,
         Request().steps(30).size(640, 960)},
        {"social/invite-empty", "the invite picker before any friend has arrived",
         emptyInvitePickerScene, Request().steps(30)},
        {"social/gifts", "the Davu Zezi three Facebook friends sent", giftsReceivedScene,
         Request().steps(30)},
        {"social/gifts-640", "the received gifts on a 640 x 960 phone", giftsReceivedScene,
         Request().steps(30).size(640, 960)},
        {"social/gifts-tokko", "a Roze Ror from the messaging app", tokkoGiftScene,
         Request().steps(30)},
        {"social/facebook", "the Facebook popup", facebookPopUpScene, Request().steps(30)},
        {"social/facebook-480", "the Facebook popup on a 480 x 800 phone", facebookPopUpScene,
         Request().steps(30).size(480, 800)},
        {"social/tokko-connect", "the messaging app's connection dialog", tokkoConnectScene,
         Request().steps(30)},
        {"social/google", "the Google Play Games popup", googlePopUpScene, Request().steps(30)},
        {"social/login", "the hub's social login popup", shareScreenScene, Request().steps(30)},
        {"social/login-480", "the social login popup on a 480 x 800 phone", shareScreenScene,
         Request().steps(30).size(480, 800)},
        {"social/promo", "the title screen's promotion box with the phone's icon", promoBoxScene,
         Request().steps(30)},
        {"social/promo-640", "the promotion box on a 640 x 960 phone", promoBoxScene,
         Request().steps(30).size(640, 960)},
        {"social/google-640", "the Google Play Games popup on a 640 x 960 phone", googlePopUpScene,
         Request().steps(30).size(640, 960)},
    };
    return list;
}

const Screen* findScreen(const std::string& name) {
    for (const Screen& screen : screens()) {
        if (screen.name == name) {
            return &screen;
        }
    }
    return nullptr;
}

std::string pictureFileName(const std::string& screenName) {
    std::string file = screenName;
    for (char& c : file) {
        if (c == '/') {
            c = '-';
        }
    }
    return file + ".png";
}

}  // namespace pictures
