#pragma once
// The fixture of the social popups: the front end's (FrontendTest: the shipped assets and
// configuration, a recording host like a phone) with helpers that open a popup on the hub or
// the title screen the way their buttons do, find it in its host, let the host's sequences run
// and read what the host was asked.

#include <string>
#include <vector>

#include "Classes/frontend/FrontendTest.h"
#include "base/FileUtils.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "frontend/PopupContainer.h"
#include "network/HttpClient.h"
#include "social/GiftCache.h"
#include "support/PopupLookup.h"

namespace zozi_test {

class SocialTest : public FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        GiftCache::reset();
    }
    void TearDown() override {
        // Pending picture requests hold their pickers; they go with the client.
        engine::network::HttpClient::destroyInstance();
        engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::None);
        GiftCache::reset();
        FrontendTest::TearDown();
    }

    // Lengths of the host's sequences, with a frame to spare.
    static constexpr float kShowSeconds = 0.35f;
    static constexpr float kHideSeconds = 0.25f;

    // The shared lookup, reachable from the suites' own namespaces.
    template <class T>
    static T* popupIn(PopupScreen* screen) {
        return zozi_test::popupIn<T>(screen);
    }

    // The phone is online and logged in to Facebook (and Google when asked).
    void goOnline(bool facebook = true, bool google = false) {
        host_.answerBool("isNetworkConnected", true);
        host_.answerBool("isLoggedInFB", facebook);
        host_.answerBool("isLoggedInGoogle", google);
    }

    // The title screen made the running scene.
    LoadScreen* enterTitle() {
        LoadScene* scene = LoadScreen::getScene();
        if (scene == nullptr) {
            ADD_FAILURE() << "no title screen";
            return nullptr;
        }
        runScene(scene);
        return dynamic_cast<LoadScreen*>(scene->getChildren().back());
    }

    // The menu item with the tag in the menus directly under the node.
    static engine::MenuItem* itemTagged(engine::Node* node, int tag) {
        for (engine::Node* child : node->getChildren()) {
            if (dynamic_cast<engine::Menu*>(child) != nullptr) {
                if (auto* item = dynamic_cast<engine::MenuItem*>(child->getChildByTag(tag))) {
                    return item;
                }
            }
        }
        return nullptr;
    }

    // The arguments of every call of the host method, in order.
    std::vector<std::vector<std::string>> argsOf(const std::string& method) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& call : host_.callsOf(method)) {
            out.push_back(call.args);
        }
        return out;
    }
    // The analytics rows whose event is the name.
    std::vector<std::vector<std::string>> rowsOf(const std::string& event) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& call : host_.callsOf("logCounter")) {
            if (!call.args.empty() && call.args[0] == event) {
                out.push_back(call.args);
            }
        }
        return out;
    }
};

}  // namespace zozi_test
