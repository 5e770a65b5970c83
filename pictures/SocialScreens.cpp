#include "pictures/SocialScreens.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "frontend/HomeScreen.h"
#include "frontend/LoadScreen.h"
#include "frontend/PopupContainer.h"
#include "host/RecordingHostBridge.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "social/FriendElements.h"
#include "social/FriendsMFS.h"

namespace pictures {

namespace {

// A phone that is online and logged in everywhere, with five lives.
host::RecordingHostBridge& phone() {
    static host::RecordingHostBridge bridge;
    static bool scripted = false;
    if (!scripted) {
        for (const char* answer : {"isNetworkConnected", "isLoggedInFB", "isLoggedInGoogle"}) {
            bridge.answerBool(answer, true);
        }
        bridge.answerInt("getLifesCount", 5);
        bridge.answerInt("getTimeInterval", 30);
        scripted = true;
    }
    return bridge;
}

// The window as the game's launch leaves it: the design resolution only for a window smaller
// than the design, and the UI scale factors of that window.
void launchWindow() {
    engine::Director* director = engine::Director::getInstance();
    engine::Size frame = director->getFrameSize();
    if (std::max(frame.width / 320.0f, frame.height / 480.0f) >= 1.0f) {
        director->setFrameSize(frame);
    }
    GameConfig::initialize();
    host::setCurrent(&phone());
    PopupContainer::isActive = false;
    // Gifts left by an earlier picture would be shown by any hub that enters.
    Quorix::tokkoGiftName.clear();
    Quorix::m_fbGiftUser.clear();
}

// A new hub whose first frame, once it has entered (and done what entering does), opens the
// popup as the player would. Entering raises no daily social prompt of its own here.
HomeScene* hubOpening(std::function<void(HomeScreen*)> open) {
    engine::UserDefault::getInstance().setIntegerForKey("dayValueHomeScreenRandSocial",
                                                        LeanPlumVariable::getDayOfYear());
    HomeScene* scene = HomeScreen::getScene();
    auto* hub = scene != nullptr && !scene->getChildren().empty()
                    ? dynamic_cast<HomeScreen*>(scene->getChildren().back())
                    : nullptr;
    if (hub != nullptr) {
        hub->scheduleOnce([hub, open](float) { open(hub); }, 0.0f, "picture-popup");
    }
    return scene;
}

// A made-up face: a disc of the colour on a lighter ground (autoreleased).
engine::Image* face(unsigned char r, unsigned char g, unsigned char b) {
    const int size = 64;
    std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = static_cast<float>(x) - 31.5f;
            float dy = static_cast<float>(y) - 27.5f;
            bool face = dx * dx + dy * dy < 18.0f * 18.0f;
            bool body = y > 46 && std::fabs(dx) < 26.0f;
            uint8_t* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
            p[0] = face || body ? r : static_cast<uint8_t>(200 + r / 5);
            p[1] = face || body ? g : static_cast<uint8_t>(200 + g / 5);
            p[2] = face || body ? b : static_cast<uint8_t>(200 + b / 5);
            p[3] = 255;
        }
    }
    engine::Image* image = engine::Image::create();
    image->initWithRawData(std::move(pixels), size, size);
    return image;
}

std::vector<friendInAppPerson> someFriends() {
    const char* names[] = {"Asha", "Bilal", "Chen", "Dara", "Esi", "Farid", "Gita"};
    std::vector<friendInAppPerson> list;
    for (int i = 0; i < 7; ++i) {
        friendInAppPerson person;
        person.fname = names[i];
        person.nid = "p" + std::to_string(i);
        // Not a web link: the picture below stands in for the download, and nothing goes out.
        person.imageUrl = "picture-of-" + person.nid;
        list.push_back(person);
    }
    return list;
}

}  // namespace

engine::Scene* friendPickerScene() {
    launchWindow();
    Quorix::inAppFbFriends = someFriends();
    return hubOpening([](HomeScreen* hub) {
        if (!hub->sendGiftsCallBack()) {
            return;
        }
        auto* picker =
            dynamic_cast<FriendsMFS*>(hub->getCurrentPopup()->content()->getChildren().at(0));
        if (picker == nullptr) {
            return;
        }
        // The pictures as the downloads bring them.
        const unsigned char colours[][3] = {{200, 90, 60},  {60, 120, 200}, {90, 170, 80},
                                            {170, 90, 170}, {220, 160, 40}, {40, 150, 150}};
        for (int i = 0; i < 6; ++i) {
            auto* request = engine::network::HttpRequest::create();
            request->setTag(std::to_string(i));
            request->setUrl(Quorix::inAppFbFriends[static_cast<size_t>(i)].imageUrl);
            auto* response = engine::network::HttpResponse::create(request);
            response->setSucceed(true);
            response->setResponseCode(200);
            // As the HTTP client answers a picture request: the body and its decoded picture.
            engine::Image* picture = face(colours[i][0], colours[i][1], colours[i][2]);
            const std::string png = picture->encodePng();
            response->setResponseData(std::vector<char>(png.begin(), png.end()));
            response->setImage(picture);
            picker->onImageDataRequestComplete(nullptr, response);
        }
        picker->rows[0]->markIndex(1);
        picker->rows[1]->markIndex(0);
    });
}

engine::Scene* emptyInvitePickerScene() {
    launchWindow();
    Quorix::inviteFbFriends.clear();
    return hubOpening([](HomeScreen* hub) { hub->sendInviteCallBack(); });
}

engine::Scene* giftsReceivedScene() {
    launchWindow();
    Quorix::tokkoGiftName.clear();
    Quorix::m_fbGiftUser = {{"Asha", "r1", "a1"}, {"Bilal", "r2", "b2"}, {"Chen", "r3", "c3"}};
    // Entering the hub shows what friends have sent.
    return HomeScreen::getScene();
}

engine::Scene* tokkoGiftScene() {
    launchWindow();
    Quorix::m_fbGiftUser.clear();
    Quorix::tokkoGiftName = "Dara";
    return HomeScreen::getScene();
}

engine::Scene* promoBoxScene() {
    launchWindow();
    LeanPlumVariable::promoLocation = "main";
    LeanPlumVariable::isPromoReady = true;
    LeanPlumVariable::promoTitle = "Globbo Week";
    LeanPlumVariable::promoInfo = "50 coins buy 60 sugar in every stage! Bring your friends.";
    LeanPlumVariable::ctaText = "Play";
    LeanPlumVariable::ctaAction = "link:https://zozi.example/globbo-week";
    // The phone's icon for this promotion: a gift box.
    const int size = 96;
    std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool box = x >= 12 && x < 84 && y >= 30 && y < 88;
            bool lid = x >= 6 && x < 90 && y >= 20 && y < 34;
            bool ribbon = (x >= 42 && x < 54 && y >= 14) || (box && y >= 52 && y < 62);
            bool bow = (x - 38) * (x - 38) + (y - 12) * (y - 12) < 90 ||
                       (x - 58) * (x - 58) + (y - 12) * (y - 12) < 90;
            uint8_t* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
            const uint8_t red[4] = {210, 50, 60, 255};
            const uint8_t gold[4] = {250, 200, 60, 255};
            const uint8_t none[4] = {0, 0, 0, 0};
            const uint8_t* colour = ribbon || bow ? gold : box || lid ? red : none;
            for (int k = 0; k < 4; ++k) {
                p[k] = colour[k];
            }
        }
    }
    engine::Image* icon = engine::Image::create();
    icon->initWithRawData(std::move(pixels), size, size);
    icon->saveToFile(engine::FileUtils::getWritablePath() + "/PromoIcon.png");
    // The title screen opens the box as it enters.
    return LoadScreen::getScene();
}

engine::Scene* facebookPopUpScene() {
    launchWindow();
    return hubOpening([](HomeScreen* hub) { hub->facebookClicked(nullptr); });
}

engine::Scene* tokkoConnectScene() {
    launchWindow();
    return hubOpening([](HomeScreen* hub) { hub->showTokkoConnectDialog(); });
}

engine::Scene* googlePopUpScene() {
    launchWindow();
    return hubOpening([](HomeScreen* hub) { hub->GplusClicked(nullptr); });
}

engine::Scene* shareScreenScene() {
    launchWindow();
    // Logged in nowhere yet: all three buttons show.
    for (const char* key : {"isFbLoggedin", "isGpLoggedin", "isTokkoLoggedin"}) {
        engine::UserDefault::getInstance().setBoolForKey(key, false);
    }
    return hubOpening([](HomeScreen* hub) { hub->loginClicked(nullptr); });
}

}  // namespace pictures
