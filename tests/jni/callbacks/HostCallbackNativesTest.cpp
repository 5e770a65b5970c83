// The library's callbacks, called from Java: the stand-in activity delivers each of them once
// and the game's state shows its effect, first through the functions that JNI_OnLoad registers
// and then, with the registrations dropped, through the exported names alone. Then the phone's
// own flows: a purchase from buyJni to the saved coins, the lives' refill on the phone's clock
// and by the hub's timer, the lives kept across starts, scripted answers.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "JvmFixture.h"
#include "NativeRegistrations.h"
#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/MainThread.h"
#include "base/NotificationCenter.h"
#include "base/Ref.h"
#include "base/UserDefault.h"
#include "bridge/HostCall.h"
#include "bridge/HostCallbacks.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Purchases.h"
#include "bridge/Quorix.h"
#include "ccb/AnimationManager.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/PlayerData.h"
#include "data/StagesSystem.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "frontend/BuyPage.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/LivesTimer.h"
#include "frontend/PopupContainer.h"
#include "frontend/PowerUpInfo.h"
#include "frontend/WeaponInfo.h"
#include "jni/JniEnv.h"
#include "jni/JniText.h"
#include "support/TestEnvironment.h"
#include "ui/ShadowLabel.h"
#include "ui/TextImageButton.h"

namespace {

using zozi_jni_test::env;

// Each call makes a new local reference, so the caller has to release it with DeleteLocalRef, as
// callActivity and the tests do.
jclass activity() {
    return env()->FindClass(HostCall::activityClass());
}

// Calls a static method of the activity with text arguments (nullptr for a Java null) and the
// given JNI signature; fails the test on any Java exception.
jint callActivity(const char* method, const char* signature, std::vector<const char*> texts = {},
                  std::vector<jint> ints = {}) {
    JNIEnv* e = env();
    jclass cls = activity();
    jmethodID id = e->GetStaticMethodID(cls, method, signature);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value. The branch below therefore leaves by hand: a failed lookup leaves a Java
    // exception pending, and it must be cleared before further JNI calls such as DeleteLocalRef's
    // successors in the test.
    EXPECT_NE(id, nullptr) << method;
    if (id == nullptr) {
        e->ExceptionClear();
        e->DeleteLocalRef(cls);
        return 0;
    }
    // The arguments are laid out texts first, then ints, whatever the signature says. A method can
    // be called through here if its parameters come in that order: "(II)V" with {} and {3, 30}
    // works, while a method with an int before a string, or with a boolean, needs its own JNI
    // call.
    std::vector<jvalue> args;
    for (const char* text : texts) {
        jvalue v;
        v.l = text != nullptr ? jni::newString(e, text) : nullptr;
        args.push_back(v);
    }
    for (jint i : ints) {
        jvalue v;
        v.i = i;
        args.push_back(v);
    }
    jint result = 0;
    std::string sig = signature;
    if (sig.back() == 'I') {
        result = e->CallStaticIntMethodA(cls, id, args.data());
    } else {
        e->CallStaticVoidMethodA(cls, id, args.data());
    }
    // A Java exception left pending would spoil the JNI calls that follow, so it is printed,
    // cleared and turned into a test failure here. The cleanup below then runs in either case.
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << method << " threw";
    }
    // The texts were pushed first, so args[k] belongs to texts[k]. The loop must stop at
    // texts.size(): the entries after that hold ints in the same union, and reading their l member
    // as a reference would be wrong.
    for (size_t k = 0; k < texts.size(); ++k) {
        if (args[k].l != nullptr) {
            e->DeleteLocalRef(args[k].l);
        }
    }
    e->DeleteLocalRef(cls);
    return result;
}

// Hands the activity the callback's name and its text; a nullptr text arrives as a Java null. The
// tests check the effect as soon as this returns, with no runPending in between.
void deliver(const char* callback, const char* text) {
    callActivity("deliver", "(Ljava/lang/String;Ljava/lang/String;)V", {callback, text});
}

int runPending() {
    return callActivity("runPending", "()I");
}

// Much of the state these tests look at is static and outlives a test, so the fixture puts it back
// both before and after. It also records three of the notifications in posted_, which lets a test
// check what was announced, how often and in what order.
class CallbackTest : public zozi_jni_test::JniTest {
  protected:
    // gtest calls this once for each suite built on the fixture, so it can run several times in
    // one process, and the loader has to put up with repeated calls.
    static void SetUpTestSuite() {
        // The library this binary is linked with; the JVM finds the same copy.
        zozi_jni_test::java_host::loadNativeLibraryOnce(ZOZI_NATIVE_LIBRARY);
    }

    // The order matters. The paths come first, so that what is set up afterwards works in this
    // test's own directory. The user defaults are purged before the flag is written, since a later
    // purge would drop the instance that holds it, and the flag is in place before
    // PlayerData::bringUp runs.
    void SetUp() override {
        JniTest::SetUp();
        writable_ = zozi_test::makeTempDir("writable");
        engine::FileUtils::setWritablePath(writable_);
        engine::FileUtils::setAssetPath(ZOZI_SOURCE_ASSETS);
        engine::UserDefault::purgeSharedUserDefault();
        Inventory::reset();
        // A later run whose saves are missing: credits land on the inventory the tests set up.
        PlayerData::reset();
        engine::UserDefault::getInstance().setBoolForKey("isFirstRun", true);
        PlayerData::bringUp();
        HostCallbacks::clearStores();
        StagesSystem::reset();
        GameConfig::reset();
        // The observers are registered with the fixture as their target, which is how TearDown
        // finds and removes them. The name is captured by value because the loop variable changes;
        // the literals it points to live as long as the program.
        for (const char* name : {"LIFE_UPDATED", "TOKKOAPP_CONNECTED", "FBUSERDATA_JSON"}) {
            engine::NotificationCenter::getInstance().addObserverFunction(
                this, name, [this, name](engine::Ref*) { posted_.push_back(name); });
        }
    }
    // The observers go first: their functions write to posted_, which dies with this fixture, and
    // a notification sent afterwards would reach a destroyed object. The base class is torn down
    // last, mirroring SetUp.
    void TearDown() override {
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        HostCallbacks::clearStores();
        Inventory::reset();
        PlayerData::reset();
        StagesSystem::reset();
        GameConfig::reset();
        engine::UserDefault::purgeSharedUserDefault();
        JniTest::TearDown();
    }

    std::vector<std::string> log() { return zozi_jni_test::java_host::callLog(); }

    std::string writable_;
    // Names of the observed notifications in the order they were posted, with repeats kept. Tests
    // clear it between steps to see what one step causes.
    std::vector<std::string> posted_;
};

// One line of the callback table. The test runs before with the writable directory, delivers text
// to callback, then asks effect whether the state has changed as it should. A null text is passed
// on as a Java null.
struct Row {
    const char* callback;
    const char* text;
    std::function<void(const std::string& writable)> before;
    std::function<bool()> effect;
};

// One friend, used for the Facebook and the Google lists alike. The emoji lies outside the Basic
// Multilingual Plane, so it takes four bytes in UTF-8 and a surrogate pair in a Java string, and a
// wrong conversion in either direction would damage the name. The id carries a prefix: the tests
// expect "FB|77" to be stored as "77".
const char* const kFriends =
    R"({"responseStatus":"SUCCESS","data":[{"fname":"Zoë 🙂","nickName":"Zoë 🙂","nid":"FB|77"}]})";

// The rows run one after another on the same state, which is not reset between them, so an effect
// must not already hold because of an earlier row. The coin row, for example, can expect exactly
// 8000 because no other row credits coins. Some rows keep the posted pointer, so the vector must
// outlive them.
std::vector<Row> everyCallback(std::vector<std::string>* posted) {
    auto noop = [](const std::string&) {};
    // Puts the shipped stage and configuration files where a download would have left them, in the
    // writable directory, so that FilesReadyCallback finds something to read.
    auto copyLevelFiles = [](const std::string& writable) {
        for (const char* name : {"Stages.json", "GameConfig.json"}) {
            zozi_test::writeFile(writable + "/" + name,
                                 zozi_test::readFile(std::string(ZOZI_SOURCE_ASSETS) + "/" + name));
        }
    };
    // Builds a check that exactly this one notification was posted: a second one, or one of
    // another observed name, fails the row too. It relies on the list having been emptied just
    // before the row's delivery.
    auto postedOnce = [posted](const char* name) {
        return [posted, name] { return *posted == std::vector<std::string>{name}; };
    };
    return {
        {"FilesReadyCallback", nullptr, copyLevelFiles,
         [] { return StagesSystem::m_Stages.size() == 75 && GameConfig::isConfigRead; }},
        {"LeanplumVariablesCallback", nullptr,
         [](const std::string& w) {
             // The name has to be spelled exactly like this: the row passes if the callback finds
             // the file under it and reads the title.
             zozi_test::writeFile(w + "/LeanplumVairables.json", R"({"promoTitle":"Fête"})");
         },
         [] { return LeanPlumVariable::promoTitle == "Fête"; }},
        {"doneWithPromo", nullptr,
         [](const std::string&) { LeanPlumVariable::isPromoReady = false; },
         [] { return LeanPlumVariable::isPromoReady; }},
        {"onConsumed", "SKU_VNT_001", noop,
         [] { return Inventory::getItemCount(Inventory::COINS) == 8000; }},
        {"passMoneyValuesForSkus", R"({"SKU_VNT_004":"₹ 99"})", noop,
         [] { return Quorix::skuPriceMap["SKU_VNT_004"] == "₹ 99"; }},
        {"lifesUpdated", nullptr, noop, postedOnce("LIFE_UPDATED")},
        {"tokkoConnectionCallback", "0", noop, postedOnce("TOKKOAPP_CONNECTED")},
        {"tokkoGiftCallBack", "Zoë 🙂", noop,
         [] { return Quorix::tokkoGiftName == "Zoë 🙂"; }},
        {"newGcm", "m", noop, [] { return Quorix::newMessgae == "m"; }},
        {"setErrorResponse", "e", noop, [] { return Quorix::errorResponseJson == "e"; }},
        {"getGameUserData", "u", noop, [] { return Quorix::userDataResponse == "u"; }},
        {"setGPlusUserData", "g", noop, [] { return Quorix::gpUserJson == "g"; }},
        {"setFbUserData", R"({"responseStatus":"SUCCESS"})", noop,
         [posted] {
             // Two effects are wanted: the saved login flag and a single notification. The default
             // of false makes a flag that was never written count as a failure.
             return engine::UserDefault::getInstance().getBoolForKey("isFbLoggedin", false) &&
                    *posted == std::vector<std::string>{"FBUSERDATA_JSON"};
         }},
        {"setQevUserData", R"({"responseStatus":"SUCCESS","data":{"nid":"q-1"}})", noop,
         [] { return Quorix::qevid == "q-1"; }},
        {"setCanonicalIds", "c", noop, [] { return Quorix::canonicalIds == "c"; }},
        {"setTokkoFriendPickerData", "p", noop,
         [] { return Quorix::pickerTokkoFriendsJson == "p"; }},
        {"setGPlusInAppFriendData", kFriends, noop,
         [] {
             // The stored id is the part after the bar, "77" from "FB|77".
             return Quorix::inAppGpFriends.size() == 1 && Quorix::inAppGpFriends[0].nid == "77";
         }},
        {"setGPlusAllFriendData", kFriends, noop, [] { return Quorix::allGpFriends.size() == 1; }},
        {"setFbRequestData",
         R"({"responseStatus":"SUCCESS","data":[{"id":"r","from":{"name":"Zoë","id":"z"}}]})", noop,
         [] {
             // The sender's name comes from the nested "from" object, not from the request itself.
             return Quorix::m_fbGiftUser.size() == 1 && Quorix::m_fbGiftUser[0].senderName == "Zoë";
         }},
        {"setFBInAppFriendData", kFriends, noop,
         [] {
             return Quorix::inAppFbFriends.size() == 1 &&
                    Quorix::inAppFbFriends[0].fname == "Zoë 🙂";
         }},
        {"setFBAllFriendData", kFriends, noop, [] { return Quorix::inviteFbFriends.size() == 1; }},
    };
}

// false: through the functions JNI_OnLoad registered; true: through the exported names only.
class EveryCallback : public CallbackTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EveryCallback, IsCalledFromJavaAndTakesEffect) {
    jclass cls = activity();
    // UnregisterNatives takes the class back to its unlinked state, so the JVM has to find the
    // functions by their exported names at the next call. The other branch registers again instead
    // of relying on what the tests before it left behind.
    if (GetParam()) {
        ASSERT_EQ(env()->UnregisterNatives(cls), JNI_OK);
    } else {
        ASSERT_TRUE(zozi_native::registerHostCallbacks(env()));
    }
    env()->DeleteLocalRef(cls);

    std::vector<Row> rows = everyCallback(&posted_);
    // Guards the table's completeness. The number also appears in the log text that the stale
    // activity test expects, so a new callback needs a row here and a change in both places.
    ASSERT_EQ(rows.size(), 21u);
    for (const Row& row : rows) {
        // Some rows demand exactly one notification, so those of the row before must be gone
        // first.
        posted_.clear();
        row.before(writable_);
        deliver(row.callback, row.text);
        // EXPECT lets the remaining rows run after a failure, and the callback's name tells which
        // row it was.
        EXPECT_TRUE(row.effect()) << row.callback;
    }
    if (GetParam()) {
        ASSERT_TRUE(zozi_native::registerHostCallbacks(env()));  // for the tests after this one
    }
}

// The parameter becomes a readable suffix of the test's name. gtest accepts letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Binding, EveryCallback, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ExportedNames" : "Registered";
                         });

TEST_F(CallbackTest, AJavaNullOrBrokenTextChangesNothing) {
    // A marker that differs from the cleared state, so that both an overwritten and an emptied
    // value would be noticed.
    Quorix::qevid = "kept";
    for (const char* callback : {"setQevUserData", "setFBInAppFriendData", "onConsumed",
                                 "passMoneyValuesForSkus", "setFbRequestData"}) {
        deliver(callback, nullptr);
        // The text breaks off inside the array, after a "SUCCESS" that a reader working on a
        // partial parse might already act upon. For onConsumed it is simply a product id that
        // matches nothing.
        deliver(callback, "{\"responseStatus\":\"SUCCESS\",\"data\":[1,");
    }
    EXPECT_EQ(Quorix::qevid, "kept");
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 0u);
    EXPECT_TRUE(Quorix::skuPriceMap.empty());
    // No credit means no save either: the inventory's file must not even have been created.
    EXPECT_FALSE(engine::FileUtils::isFileExist(Inventory::filePath()));
}

TEST_F(CallbackTest, APurchaseGoesFromBuyJniToSavedCoins) {
    // The id is set before the purchase because it appears in both logCounter entries checked
    // below.
    engine::UserDefault::getInstance().setStringForKey("qevid", "q-5");
    Inventory::setItemCount(Inventory::COINS, 100);
    buyJni("SKU_VNT_002");
    // The store answers later, on the main thread.
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 100u);
    EXPECT_EQ(runPending(), 1);
    // 100 coins from the start plus the pack's 45000.
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 45100u);
    // The order is part of the check: "initiate" is logged before the phone is asked, "finished"
    // after the credit. The last entry carries the amount credited, 45000, not the new total of
    // 45100.
    EXPECT_EQ(
        log(),
        (std::vector<std::string>{
            R"(logCounter("currency_source", "q-5", "SKU_VNT_002", "initiate", "", "", "", "", "", ""))",
            R"(buyJni("SKU_VNT_002"))",
            R"(logCounter("currency_source", "q-5", "SKU_VNT_002", "finished", "COINS", "45000", "", "", "", ""))"}));
    // Saved before the callback returned: a fresh start reads the coins back.
    Inventory::reset();
    // The reset dropped the coins held in memory, so the 45100 below can come from the saved file
    // alone.
    ASSERT_TRUE(Inventory::load());
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 45100u);

    // A purchase that fails in the store gets no answer and credits nothing.
    JNIEnv* e = env();
    jclass cls = activity();
    // This method takes a boolean, which callActivity cannot pass, hence the direct JNI call.
    jmethodID fails = e->GetStaticMethodID(cls, "setPurchaseFails", "(Ljava/lang/String;Z)V");
    ASSERT_NE(fails, nullptr);
    jstring sku = jni::newString(e, "SKU_VNT_003");
    e->CallStaticVoidMethod(cls, fails, sku, JNI_TRUE);
    ASSERT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(sku);
    e->DeleteLocalRef(cls);
    buyJni("SKU_VNT_003");
    // No answer is queued for the failed purchase, so nothing runs and the balance stays at the
    // 45100 of the first one.
    EXPECT_EQ(runPending(), 0);
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 45100u);
}

// The phone's start with the shipped files, and a screen of 320 x 480 for the shop.
class ShopCallbackTest : public CallbackTest {
  protected:
    // The phone is started and its queued answers are delivered before any screen exists, so the
    // prices are there when the shop is built. The director gets its frame size before the scene
    // runs. The log's length is taken last, so that the calls of the start do not count as the
    // test's own.
    void SetUp() override {
        CallbackTest::SetUp();
        callActivity("startPhone", "(Ljava/lang/String;Ljava/lang/String;)V",
                     {writable_.c_str(), ZOZI_SOURCE_ASSETS});
        runPending();
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize(engine::Size(320, 480));
        GameConfig::initialize();
        scene_ = engine::Scene::create();
        director->runWithScene(scene_);
        // A frame of no length brings the scene up without moving any animation on.
        director->mainLoop(0);
        logStart_ = log().size();
    }
    void TearDown() override {
        // The screens go before the base class resets the stores that they show.
        engine::Director::getInstance()->reset();
        CallbackTest::TearDown();
    }
    void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }
    // The calls the phone received since the start.
    std::vector<std::string> newCalls() {
        // Cuts the log at logStart_. This holds as long as the log has only grown since then; a
        // log emptied in the meantime would be shorter than logStart_ and the range invalid.
        std::vector<std::string> all = log();
        return std::vector<std::string>(all.begin() + static_cast<long>(logStart_), all.end());
    }
    engine::Scene* scene_ = nullptr;
    // Length of the call log at the moment from which newCalls counts. A test may move it forward
    // to look at one step alone.
    size_t logStart_ = 0;
};

TEST_F(ShopCallbackTest, ACoinPackBoughtInTheCoinShopIsCreditedAndSaved) {
    engine::UserDefault::getInstance().setStringForKey("qevid", "q-7");
    Inventory::setItemCount(Inventory::COINS, 100);
    BuyPage* page = BuyPage::getPage();
    ASSERT_NE(page, nullptr);
    scene_->addChild(page);
    frame();
    EXPECT_EQ(page->pack1->getTextLabel()->getString(), "₹80.00");  // the phone's price
    // The handler is called directly with the pack's button as the sender, which tells the page
    // what is being bought. The touch path is covered by the test with many taps.
    page->buyClicked(page->pack1);
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 100u);
    EXPECT_EQ(runPending(), 1);
    // 100 + 8000; up to runPending the balance was still 100.
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 8100u);
    EXPECT_EQ(
        newCalls(),
        (std::vector<std::string>{
            R"(logCounter("currency_source", "q-7", "SKU_VNT_001", "initiate", "", "", "", "", "", ""))",
            R"(buyJni("SKU_VNT_001"))",
            R"(logCounter("currency_source", "q-7", "SKU_VNT_001", "finished", "COINS", "8000", "", "", "", ""))"}));
    Inventory::reset();
    ASSERT_TRUE(Inventory::load());
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 8100u);
}

TEST_F(ShopCallbackTest, TheLastPowerUpIsSoldUnderThePriceListsIdAndUnlocksItsCard) {
    std::vector<PowerUpInfo*> cards = PowerUpInfo::getWeaponsInfoList();
    // Checked fatally because index 6 is used next; the line after it makes sure that this card
    // really sells POWERUP6.
    ASSERT_EQ(cards.size(), 7u);
    PowerUpInfo* card = cards[6];
    ASSERT_EQ(card->getItem(), Inventory::POWERUP6);
    scene_->addChild(card);
    frame();
    EXPECT_EQ(card->upgradePrice->getString(), "₹85.00");  // "SKU_VNT_0015" on the list
    card->upgradeClicked(nullptr);
    EXPECT_EQ(runPending(), 1);
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::POWERUP6));
    const std::vector<std::string> calls = newCalls();
    // The three calls are "initiate", buyJni and "finished", in that order, which is why the
    // indexes 1 and 2 are used below. The last is matched in part, on the product and the outcome.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], R"(buyJni("SKU_VNT_0015"))");
    EXPECT_NE(calls[2].find("\"SKU_VNT_0015\", \"finished\""), std::string::npos);
    frame();  // the card follows the credit by itself
    EXPECT_TRUE(card->actionButton->isEnabled());
    EXPECT_EQ(card->actionButton->getTextLabel()->getString(), "Use");
    // Once the item is unlocked, the price label changes from the store's price to a plain number.
    EXPECT_EQ(card->upgradePrice->getString(), "2100");
    Inventory::reset();
    ASSERT_TRUE(Inventory::load());
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::POWERUP6));
}

// A player who taps a buy button again and again before the store's dialog is up pays once:
// one buyJni reaches the phone and one credit comes back, from every button that buys.
TEST_F(ShopCallbackTest, ManyTapsOnABuyButtonStartOnePurchaseAndGetOneCredit) {
    engine::ccb::AnimationManager* manager = nullptr;
    // (160, 240) is the middle of the 320 x 480 window. The frame afterwards lets the new screen
    // take its place before it is touched.
    const auto centred = [this](engine::Node* screen) {
        screen->setPosition(160, 240);
        scene_->addChild(screen);
        frame();
    };
    // The table holds functions instead of buttons, so that each screen is built when its case
    // runs and is not in the scene during the others.
    struct Case {
        const char* name;
        const char* product;
        std::function<engine::Node*()> open;  // puts the screen up; its buy button
    };
    const Case cases[] = {
        {"coin pack", "SKU_VNT_001",
         [&] {
             BuyPage* page = BuyPage::getPage();
             centred(page);
             return page->pack1;
         }},
        {"lives dialog", "SKU_VNT_004",
         [&]() -> engine::Node* {
             PopupContainer* host = PopupContainer::load(manager);
             host->showDavuZezi();
             centred(host);
             // 30 frames of 1/60 s are half a second, enough for the popup's opening sequence to
             // finish before its button is tapped.
             for (int n = 0; n < 30; ++n) {
                 frame();  // the host's "show"
             }
             auto* dialog = dynamic_cast<DavuZeziBuy*>(host->content()->getChildren().at(0));
             return dialog->RightButton;
         }},
        {"locked weapon", "SKU_VNT_008",
         [&] {
             WeaponInfo* card = WeaponInfo::getWeaponsInfoList().at(1);
             centred(card);
             return card->upgradeButton;
         }},
        {"locked power-up", "SKU_VNT_005",
         [&] {
             PowerUpInfo* card = PowerUpInfo::getWeaponsInfoList().at(2);
             centred(card);
             return card->upgradeButton;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* button = c.open();
        ASSERT_NE(button, nullptr);
        // The inventory is not reset between the cases, so the coins of the first one are still
        // there. The check below compares with this value, not with zero.
        const unsigned coins = Inventory::getItemCount(Inventory::COINS);
        logStart_ = log().size();
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        const engine::Size& size = button->getContentSize();
        // Touches are given in world coordinates, so the middle of the button, half its width and
        // height in its own space, is converted first.
        const engine::Vec2 at =
            button->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        // The store's answer is held back until runPending, so all five taps fall while the first
        // purchase is still open. A frame after each tap gives the screen the chance to react as
        // it would on a phone.
        for (int tap = 0; tap < 5; ++tap) {
            touches->touchesBegan({{0, at}});
            touches->touchesEnded({{0, at}});
            frame();
        }
        // The lives bring two deliveries, onConsumed and the lifesUpdated that follows from it;
        // the other products bring one.
        EXPECT_EQ(runPending(), std::string(c.product) == "SKU_VNT_004" ? 2 : 1);
        size_t bought = 0;
        size_t credited = 0;
        for (const std::string& call : newCalls()) {
            // The request is compared whole. The "finished" entry is searched for product and
            // outcome, because the rest of it differs from product to product.
            bought += call == "buyJni(\"" + std::string(c.product) + "\")" ? 1 : 0;
            credited +=
                call.find("\"" + std::string(c.product) + "\", \"finished\"") != std::string::npos
                    ? 1
                    : 0;
        }
        EXPECT_EQ(bought, 1u);
        EXPECT_EQ(credited, 1u);
        // Of the four products the coin pack alone changes the balance, by 8000 for one credit.
        // Five credits would add 40000.
        EXPECT_EQ(Inventory::getItemCount(Inventory::COINS),
                  coins + (std::string(c.product) == "SKU_VNT_001" ? 8000u : 0u));
        // The old screen has to leave before the next case, or it would still lie under the taps
        // meant for the new one.
        scene_->removeAllChildren();
        frame();
    }
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::WEAPON1));
    EXPECT_TRUE(Inventory::isItemUnlocked(Inventory::KULFI));
    engine::Director::getInstance()->reset();
    // Releases the manager that was handed to PopupContainer::load and sets the pointer to null.
    // The director was reset first, so the screens are already out of the running scene.
    engine::assignRetained(manager, static_cast<engine::ccb::AnimationManager*>(nullptr));
}

TEST_F(CallbackTest, BoughtLivesArriveThroughTheHostAndItsLivesUpdate) {
    buyJni("SKU_VNT_004");
    EXPECT_EQ(runPending(), 2);  // onConsumed, then the lifesUpdated that addLifes sends
    EXPECT_EQ(posted_, std::vector<std::string>{"LIFE_UPDATED"});
    // The 6 lives of a fresh phone and the 5 bought: bought lives go past the 5 at which the
    // refill stops.
    EXPECT_EQ(LeanPlumVariable::getLifes(), 11);
}

TEST_F(CallbackTest, ThePhonesClockRefillsTheLivesAndTheHubsTimerAsksForTheSameLife) {
    LeanPlumVariable::consumeLife();
    LeanPlumVariable::consumeLife();
    // A fresh phone has 6 lives, so two used leave 4, one below the 5 at which the refill stops.
    // That starts a full interval of 30 minutes.
    EXPECT_EQ(LeanPlumVariable::getLifes(), 4);
    EXPECT_EQ(LeanPlumVariable::numberOfMinsForNextLife(), 30);
    callActivity("advanceClock", "(I)V", {}, {20 * 60});
    // 30 - 20 minutes. No life is due yet, so the count below is still 4.
    EXPECT_EQ(LeanPlumVariable::numberOfMinsForNextLife(), 10);
    EXPECT_EQ(LeanPlumVariable::getLifes(), 4);
    // While the game is away the phone goes on counting: the life due at 30 minutes comes
    // (told with lifesUpdated), then the lives are full and the clock stands.
    callActivity("advanceClock", "(I)V", {}, {3 * 60 * 60});
    // Three hours hold several intervals, but the first life already takes the count from 4 to 5.
    // It is full then, so one update comes and not six.
    EXPECT_EQ(runPending(), 1);
    EXPECT_EQ(posted_, std::vector<std::string>{"LIFE_UPDATED"});
    EXPECT_EQ(LeanPlumVariable::getLifes(), 5);
    EXPECT_EQ(LeanPlumVariable::numberOfMinsForNextLife(), 30);

    // The hub's timer, on the same clock as the phone's, runs out as the phone's life comes:
    // the lives update makes it read the count again, so the life comes once.
    const std::time_t start = 1773144000;  // the start of a minute
    engine::Clock::setFixedTime(start);
    callActivity("setLives", "(II)V", {}, {3, 30});
    LivesTimer timer;
    timer.update(engine::Clock::now());
    EXPECT_EQ(timer.lives(), 3);
    EXPECT_EQ(timer.timerText(), "30:00");
    std::vector<int> lives;
    for (int minute = 1; minute <= 90; ++minute) {
        engine::Clock::advance(60);
        callActivity("advanceClock", "(I)V", {}, {60});
        // Emptied every minute, so that a non-empty list below means the phone announced a life in
        // this very minute.
        posted_.clear();
        runPending();  // the frame's callbacks, before the hub's update
        if (!posted_.empty()) {
            timer.refresh();
        }
        timer.update(engine::Clock::now());
        // Samples at minutes 30, 60 and 90. Starting from 3, the count reaches 4, then 5, and the
        // third interval adds nothing.
        if (minute % 30 == 0) {
            lives.push_back(LeanPlumVariable::getLifes());
        }
    }
    EXPECT_EQ(lives, (std::vector<int>{4, 5, 5}));  // one life an interval, then full
    EXPECT_EQ(timer.timerText(), LivesTimer::kFullText);
    // The fixed time is shared by the whole process and would otherwise stay in force for later
    // tests.
    engine::Clock::clearFixedTime();
}

// The lives live in the phone's own file in the writable directory: a later start of the
// process finds them with the time of the next life, on the clock the phone counts.
TEST_F(CallbackTest, ThePhonesLivesAndItsNextLifeOutlastTheProcess) {
    const std::string file = writable_ + "/PhoneLives.properties";
    auto startPhone = [this] {
        callActivity("startPhone", "(Ljava/lang/String;Ljava/lang/String;)V",
                     {writable_.c_str(), ZOZI_SOURCE_ASSETS});
        runPending();
    };
    startPhone();
    LeanPlumVariable::consumeLife();
    LeanPlumVariable::consumeLife();
    callActivity("advanceClock", "(I)V", {}, {10 * 60});
    EXPECT_EQ(LeanPlumVariable::numberOfMinsForNextLife(), 20);

    // The next process: a fresh phone, whose scripted clock starts again where it started.
    zozi_jni_test::java_host::reset();
    // The saved lives are read by the phone's start, so before it a fresh phone still shows its
    // own 6.
    EXPECT_EQ(LeanPlumVariable::getLifes(), 6);
    startPhone();
    EXPECT_EQ(LeanPlumVariable::getLifes(), 4);
    // The file holds the moment of the next life, not the minutes left. It was set 30 minutes
    // after the scripted clock's beginning; that clock is back at its beginning, so 30 minutes
    // remain and not the 20 seen before the restart.
    EXPECT_EQ(LeanPlumVariable::numberOfMinsForNextLife(), 30);
    callActivity("advanceClock", "(I)V", {}, {45 * 60});
    // The life due after 30 minutes has come within the 45, and at 5 the refill stops.
    EXPECT_EQ(LeanPlumVariable::getLifes(), 5);
    // The line break is part of the search, so that a longer number beginning with 5 would not
    // match. The file has to follow the refill without another start.
    EXPECT_NE(zozi_test::readFile(file).find("lives=5\n"), std::string::npos);

    // On the wall clock (the desktop run): two lives were due while the game was closed.
    zozi_jni_test::java_host::reset();
    const long long now = static_cast<long long>(std::time(nullptr));
    // The next life was due 45 minutes ago and the one after it 15 minutes ago. That makes 2 + 2 =
    // 4 lives, with the next one due in 15 minutes.
    zozi_test::writeFile(file, "lives=2\nnextLifeAt=" + std::to_string(now - 45 * 60) + "\n");
    // Has to come before the start, which works out the missed lives on whichever clock is in use.
    callActivity("useWallClock", "()V");
    startPhone();
    EXPECT_EQ(LeanPlumVariable::getLifes(), 4);
    EXPECT_EQ(LeanPlumVariable::numberOfMinsForNextLife(), 15);
    // The start also writes the lives it caught up on back to the file.
    EXPECT_NE(zozi_test::readFile(file).find("lives=4\n"), std::string::npos);

    // A file that does not read leaves a fresh phone's lives.
    zozi_jni_test::java_host::reset();
    zozi_test::writeFile(file, "lives=many\n");
    startPhone();
    EXPECT_EQ(LeanPlumVariable::getLifes(), 6);
}

TEST_F(CallbackTest, ScriptedLoginAndFriendAnswersComeBackThroughTheirCallbacks) {
    callActivity("setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V",
                 {"setFbUserData", R"({"responseStatus":"SUCCESS","data":{}})"});
    callActivity("setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V",
                 {"setFBInAppFriendData", kFriends});
    callActivity("setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V",
                 {"tokkoConnectionCallback", "0"});
    // Scripting an answer delivers nothing by itself; the answer is queued when the game makes the
    // matching request.
    Quorix::doFacebookLogin();
    Quorix::getInAppFbFriends();
    Quorix::doTokkoLogin();
    Quorix::getAllFbFriends();  // unscripted: the phone is offline
    // Four requests, four deliveries: the request without a script is answered too, but its answer
    // brings no friends.
    EXPECT_EQ(runPending(), 4);
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("isFbLoggedin", false));
    ASSERT_EQ(Quorix::inAppFbFriends.size(), 1u);
    EXPECT_EQ(Quorix::inAppFbFriends[0].nid, "77");
    EXPECT_TRUE(Quorix::inviteFbFriends.empty());
    // The friend lists leave no trace here because the fixture does not observe their
    // notifications.
    EXPECT_EQ(posted_, (std::vector<std::string>{"FBUSERDATA_JSON", "TOKKOAPP_CONNECTED"}));
}

TEST_F(CallbackTest, ThePhonesStartDeliversPricesVariablesLevelsAndLives) {
    callActivity("startPhone", "(Ljava/lang/String;Ljava/lang/String;)V",
                 {writable_.c_str(), ZOZI_SOURCE_ASSETS});
    EXPECT_EQ(runPending(), 5);
    EXPECT_EQ(Quorix::skuPriceMap.size(), 68u);
    EXPECT_EQ(Quorix::skuPriceMap["SKU_VNT_001"], "₹80.00");
    EXPECT_EQ(LeanPlumVariable::promoTitle, "Globbo Week");
    // The promotion promises what the same variables give: the sugar 50 coins buy in a stage.
    EXPECT_EQ(LeanPlumVariable::promoInfo, "50 coins buy " +
                                               std::to_string(LeanPlumVariable::SugarPerPremium) +
                                               " sugar in every stage!");
    EXPECT_EQ(LeanPlumVariable::ExternalPath, writable_ + "/shared");
    EXPECT_EQ(StagesSystem::m_Stages.size(), 75u);
    EXPECT_EQ(posted_, std::vector<std::string>{"LIFE_UPDATED"});
}

TEST_F(CallbackTest, AStaleActivityGetsWhatMatchesAndTheRestIsLogged) {
    JNIEnv* e = env();
    jclass stale = e->FindClass("zozi/testing/StaleActivity");
    ASSERT_NE(stale, nullptr);
    zozi_test::LogCapture log;
    // The result is the number of callbacks bound. An activity that lacks some of them is no
    // failure: the one match is kept.
    EXPECT_EQ(zozi_native::bindHostCallbacks(e, stale), 1);
    // A native method that the class does not declare makes the JNI raise an exception. It has to
    // be cleared for each miss, or the next binding would run with it pending.
    EXPECT_FALSE(e->ExceptionCheck());
    EXPECT_TRUE(log.contains("declares no native onConsumed(Ljava/lang/String;)V"));
    EXPECT_TRUE(log.contains("declares no native setFbUserData(Ljava/lang/String;)V"));
    EXPECT_TRUE(log.contains("1 of the activity's 21 callbacks bound"));
    // The one that matched works.
    jmethodID lives = e->GetStaticMethodID(stale, "lifesUpdated", "()V");
    ASSERT_NE(lives, nullptr);
    e->CallStaticVoidMethod(stale, lives);
    ASSERT_FALSE(e->ExceptionCheck());
    EXPECT_EQ(posted_, std::vector<std::string>{"LIFE_UPDATED"});
    // The class stays loaded after the test, so its binding is taken back here.
    e->UnregisterNatives(stale);
    e->DeleteLocalRef(stale);
}

// A phone's store, login and network threads may all answer at once: every callback is handed
// to the main thread, so nothing races, and every purchase is credited exactly once.
TEST_F(CallbackTest, CallbacksFromSeveralJavaThreadsRunOnTheMainThread) {
    // Makes the test's thread the one that runs queued callbacks. Calls arriving from the Java
    // threads then wait for this thread's next frame.
    engine::MainThread::adoptCurrentThread();
    const std::thread::id mainThread = std::this_thread::get_id();
    // A set of thread ids: however many notifications arrive, it holds a single element if they
    // all came on one thread.
    std::set<std::thread::id> observedOn;
    for (const char* name : {"FBINAPPFRIENDS_DATA_JSON", "GPALLFRIENDS_DATA_JSON", "USER_DATA_JSON",
                             "FBUSERDATA_JSON"}) {
        engine::NotificationCenter::getInstance().addObserverFunction(
            this, name,
            [&observedOn](engine::Ref*) { observedOn.insert(std::this_thread::get_id()); });
    }
    // Names and texts are matched by position, so a change in one list needs the same change in
    // the other. lifesUpdated takes no text and has a nullptr at its place.
    const std::vector<const char*> callbacks = {
        "onConsumed",     "setFBInAppFriendData", "setGPlusAllFriendData", "passMoneyValuesForSkus",
        "setQevUserData", "lifesUpdated",         "setFbUserData",         "setFBAllFriendData",
    };
    const std::vector<const char*> texts = {
        "SKU_VNT_001",
        kFriends,
        kFriends,
        R"({"SKU_VNT_001":"₹80.00"})",
        R"({"responseStatus":"SUCCESS","data":{"nid":"q-9"}})",
        nullptr,
        R"({"responseStatus":"SUCCESS","data":{}})",
        kFriends,
    };
    constexpr int kThreads = 8;
    // 25 rounds over 8 callbacks are the 200 calls of each thread, 1600 in all.
    constexpr int kRounds = 25;  // 8 threads x 200 calls
    JNIEnv* e = env();
    jclass helper = e->FindClass("zozi/testing/ThreadedCallbacks");
    ASSERT_NE(helper, nullptr);
    jmethodID run =
        e->GetStaticMethodID(helper, "deliverFromThreads",
                             "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;II)I");
    ASSERT_NE(run, nullptr);
    jclass stringClass = e->FindClass("java/lang/String");
    jobjectArray names =
        e->NewObjectArray(static_cast<jsize>(callbacks.size()), stringClass, nullptr);
    jobjectArray answers =
        e->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    // The arrays start out filled with null, so a missing text is simply left unset. The local
    // references are released in each round instead of piling up until the test returns.
    for (size_t i = 0; i < callbacks.size(); ++i) {
        jstring name = jni::newString(e, callbacks[i]);
        e->SetObjectArrayElement(names, static_cast<jsize>(i), name);
        e->DeleteLocalRef(name);
        if (texts[i] != nullptr) {
            jstring text = jni::newString(e, texts[i]);
            e->SetObjectArrayElement(answers, static_cast<jsize>(i), text);
            e->DeleteLocalRef(text);
        }
    }
    std::string activityName = HostCall::activityClass();
    // FindClass wants the class name with slashes, Java's own lookup by name wants dots: "a/b/C"
    // becomes "a.b.C".
    for (char& c : activityName) {
        c = c == '/' ? '.' : c;
    }
    jstring activityText = jni::newString(e, activityName);
    jint failed =
        e->CallStaticIntMethod(helper, run, activityText, names, answers, kThreads, kRounds);
    ASSERT_FALSE(e->ExceptionCheck());
    EXPECT_EQ(failed, 0);
    // The references have different JNI types, which in C++ are distinct pointer types. The casts
    // give the list one common type.
    for (jobject local : {static_cast<jobject>(activityText), static_cast<jobject>(names),
                          static_cast<jobject>(answers), static_cast<jobject>(stringClass),
                          static_cast<jobject>(helper)}) {
        e->DeleteLocalRef(local);
    }

    // Nothing has run yet: it all waits for the main thread's next frame.
    const size_t calls = static_cast<size_t>(kThreads * kRounds) * callbacks.size();
    // 8 x 25 x 8 = 1600 callbacks wait, and the coins are still at 0, so none of them ran on the
    // thread that called it.
    EXPECT_EQ(engine::MainThread::pendingCount(), calls);
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), 0u);
    // A single frame has to empty the whole queue, however long it is.
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(engine::MainThread::pendingCount(), 0u);

    // Each thread delivers onConsumed once a round, so there are 200 credits of 8000, or 1600000
    // coins. A lost or doubled credit would change the sum.
    const uint32_t credited = 8000u * kThreads * kRounds;
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), credited);
    // The same one-friend answer arrived 200 times for each list, and each still has one entry: an
    // answer replaces the list and does not add to it.
    EXPECT_EQ(Quorix::inAppFbFriends.size(), 1u);
    EXPECT_EQ(Quorix::allGpFriends.size(), 1u);
    EXPECT_EQ(Quorix::inviteFbFriends.size(), 1u);
    EXPECT_EQ(Quorix::qevid, "q-9");
    EXPECT_EQ(observedOn, std::set<std::thread::id>{mainThread});
    EXPECT_EQ(std::count(posted_.begin(), posted_.end(), "LIFE_UPDATED"), kThreads * kRounds);
    // Every credit was saved whole.
    Inventory::reset();
    ASSERT_TRUE(Inventory::load());
    EXPECT_EQ(Inventory::getItemCount(Inventory::COINS), credited);
    engine::Director::getInstance()->reset();
    // Undoes adoptCurrentThread, which is in force for the whole process, so that later tests do
    // not find their callbacks waiting for a frame.
    engine::MainThread::reset();
}

}  // namespace
