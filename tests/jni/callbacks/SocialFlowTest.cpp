// The social popups against the Java stand-in: its scripted answers arrive through the
// library's callbacks, the popups send what the player chose, and the stand-in's call log shows
// what reached the Java side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "base/FileUtils.h"
#include "base/Ref.h"
#include "base/UserDefault.h"
#include "bridge/HostCallbacks.h"
#include "bridge/Quorix.h"
#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "social/FriendElements.h"
#include "social/FriendRequests.h"
#include "social/FriendsMFS.h"
#include "social/GiftCache.h"
#include "social/GiftsReceivedPopUp.h"
#include "social/ShareScreen.h"
#include "support/TestEnvironment.h"

namespace {

namespace java_host = zozi_jni_test::java_host;
using Strings = std::vector<std::string>;

class SocialFlowTest : public zozi_jni_test::JniTest {
  protected:
    static void SetUpTestSuite() { java_host::loadNativeLibraryOnce(ZOZI_NATIVE_LIBRARY); }

    void SetUp() override {
        JniTest::SetUp();
        writable_ = zozi_test::makeTempDir("social");
        engine::FileUtils::setWritablePath(writable_);
        engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
        engine::UserDefault::purgeSharedUserDefault();
        zozi_test::writeFile(
            writable_ + "/GameConfig.json",
            zozi_test::readFile(std::string(ZOZI_SOURCE_ASSETS) + "/GameConfig.json"));
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setFrameSize(engine::Size(320, 480));
        GameConfig::initialize();
        HostCallbacks::clearStores();
        GiftCache::reset();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::current().clear();
        HostCallbacks::clearStores();
        GiftCache::reset();
        GameConfig::reset();
        engine::UserDefault::purgeSharedUserDefault();
        JniTest::TearDown();
    }

    // The stand-in's calls of the method, as it logged them.
    static Strings calls(const std::string& method) {
        Strings out;
        for (const std::string& entry : java_host::callLog()) {
            if (entry.compare(0, method.size() + 1, method + "(") == 0) {
                out.push_back(entry);
            }
        }
        return out;
    }

    std::string writable_;
};

TEST_F(SocialFlowTest, FriendsFromTheJavaSideGetTheRozeRorsThePlayerTicked) {
    java_host::setAnswer("setFBInAppFriendData",
                         R"({"responseStatus":"SUCCESS","data":[{"fname":"Zoë","nid":"FB|77"},)"
                         R"({"fname":"Raj","nid":"FB|78"},{"fname":"Ana","nid":"FB|79"}]})");
    Quorix::getInAppFbFriends();
    EXPECT_EQ(java_host::runPending(), 1);
    ASSERT_EQ(Quorix::inAppFbFriends.size(), 3u);

    FriendsMFS* picker = FriendsMFS::createGiftPopUp();
    ASSERT_NE(picker, nullptr);
    picker->retain();
    ASSERT_EQ(picker->rows.size(), 2u);
    EXPECT_EQ(picker->rows[0]->getName(0)->getString(), "Zoë");
    picker->rows[0]->markIndex(0);
    picker->rows[1]->markIndex(0);
    picker->sendClicked(nullptr);
    EXPECT_EQ(calls("sendFbRequest"),
              Strings{"sendFbRequest(\"77,79\", \"" + FriendRequests::giftText() + "\")"});
    EXPECT_EQ(calls("logCounter"),
              Strings{R"(logCounter("social_Send", "", "2", "", "", "", "", "", "", ""))"});
    // The cache leaves the two out of the next picker of the day.
    FriendsMFS* next = FriendsMFS::createGiftPopUp();
    ASSERT_EQ(next->localInAppFriends.size(), 1u);
    EXPECT_EQ(next->localInAppFriends[0].nid, "78");
    picker->release();
}

TEST_F(SocialFlowTest, GiftsFromTheJavaSideAreConsumedThereAndSentBack) {
    java_host::setAnswer("setFbRequestData", R"({"responseStatus":"SUCCESS","data":[)"
                                             R"({"id":"r1","from":{"name":"Zoë","id":"z"}},)"
                                             R"({"id":"r2","from":{"name":"Raj","id":"j"}}]})");
    Quorix::getFbRequestData();
    EXPECT_EQ(java_host::runPending(), 1);
    GiftsReceivedPopUp* gifts = GiftsReceivedPopUp::getGiftsLayer();
    ASSERT_NE(gifts, nullptr);
    gifts->setType("FB");
    gifts->doinitalSetUp();
    EXPECT_EQ(gifts->PeopleList->getString(), " Zoë and 1 others have sent you Davu Zezi");
    EXPECT_EQ(calls("clearFbData"), Strings{R"(clearFbData("{"ids":["r1","r2"]}"))"});
    gifts->sendBack(nullptr);
    EXPECT_EQ(calls("sendFbRequest"),
              Strings{"sendFbRequest(\"z,j\", \"" + FriendRequests::giftText() + "\")"});
    EXPECT_EQ(calls("logCounter").back(),
              R"(logCounter("social_send_back", "", "2", "", "", "", "", "", "", ""))");
    EXPECT_TRUE(Quorix::m_fbGiftUser.empty());
}

TEST_F(SocialFlowTest, TheLoginPopupFollowsTheJavaSidesAnswersWithoutLoggingTheirTokens) {
    java_host::setAnswer("setFbUserData",
                         R"({"responseStatus":"SUCCESS","data":{"token":"EAAB-secret"}})");
    ShareScreen* popup = ShareScreen::getNode();
    ASSERT_NE(popup, nullptr);
    popup->retain();
    popup->facebookClicked(nullptr);
    EXPECT_EQ(java_host::runPending(), 3);  // the login, then both friend lists (offline)
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("isFbLoggedin", false));
    EXPECT_EQ(calls("getAllFbFriends").size(), 1u);
    EXPECT_EQ(calls("getInAppFbFriends").size(), 1u);
    size_t labels = std::count_if(
        popup->getChildren().begin(), popup->getChildren().end(),
        [](engine::Node* child) { return dynamic_cast<engine::LabelTTF*>(child) != nullptr; });
    EXPECT_EQ(labels, 3u);
    Strings logs = calls("Log");
    EXPECT_FALSE(logs.empty());
    for (const std::string& entry : logs) {
        EXPECT_EQ(entry.find("secret"), std::string::npos) << entry;
    }
    popup->release();
}

}  // namespace
