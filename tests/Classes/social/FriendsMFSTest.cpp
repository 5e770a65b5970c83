/*
 * Drives the friend picker through the hub and checks what a player would see and what leaves the
 * game. A test fills the shared lists in Quorix, opens a help, ask or invite picker, marks slots
 * and taps the action button; it then reads the recorded host calls, the gift cache file, the
 * settings and the picker's own fields. The lists must be filled before the picker opens, because
 * it works from its own copy of them. Static state such as Quorix, PopupContainer::isActive and
 * the engine clock outlives a single picker, so tests that open several reset or advance it
 * between them.
 */
#include "social/FriendsMFS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Classes/social/SocialTest.h"
#include "base/Clock.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "frontend/DavuZeziBuy.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "social/FriendElements.h"
#include "social/FriendList.h"
#include "social/FriendRequests.h"
#include "support/LoopbackHttpServer.h"
#include "support/PictureBytes.h"
#include "ui/TextImageButton.h"

namespace {

using engine::Vec2;
using Strings = std::vector<std::string>;

// Friends who play: "Friend<i>" with the network id "n<i>" and, with a base, a picture link.
std::vector<friendInAppPerson> playing(int count, const std::string& pictureBase = "") {
    std::vector<friendInAppPerson> list;
    for (int i = 0; i < count; ++i) {
        friendInAppPerson person;
        person.fname = "Friend" + std::to_string(i);
        person.lname = "Last";
        person.nid = "n" + std::to_string(i);
        // The number in the link is the friend's index, so friend 3 asks for "/3.png" and routes
        // and hand-made answers can be matched to slots. Without a base the link stays empty,
        // which is also what the cache file then records.
        person.imageUrl = pictureBase.empty() ? "" : pictureBase + "/" + std::to_string(i) + ".png";
        list.push_back(person);
    }
    return list;
}

// Friends to invite, with the request token "t<i>".
std::vector<friendInvitePerson> invitable(int count, const std::string& prefix = "t") {
    std::vector<friendInvitePerson> list;
    for (int i = 0; i < count; ++i) {
        friendInvitePerson person;
        // The prefix leads the name as well as the token. Rows show five bytes of a name, so
        // "tName0" and "tName1" both appear as "tName"; tests that must tell invited friends apart
        // compare tokens instead.
        person.fname = prefix + "Name" + std::to_string(i);
        person.fbRequestToken = prefix + std::to_string(i);
        list.push_back(person);
    }
    return list;
}

// Fixture for the picker tests. Friends fill the rows in pairs, so friend i is found at row i / 2,
// slot i % 2, and the helpers and expected values below count on that layout.
class FriendsMFSTest : public zozi_test::SocialTest {
  protected:
    // A picker of the hub, opened as its buttons open one, with the host's show sequence over.
    FriendsMFS* open(bool (PopupScreen::*opener)()) {
        // The result is kept in the fixture because later steps, such as hiding the current popup
        // or looking for its successor, go through the same hub.
        hub_ = enterHub();
        if (hub_ == nullptr || !(hub_->*opener)()) {
            // An ASSERT macro returns void and cannot be used in a function with a result. The
            // failure is recorded here and null is returned, so callers must check the pointer
            // before they use it.
            ADD_FAILURE() << "no picker";
            return nullptr;
        }
        advance(kShowSeconds);
        return popupIn<FriendsMFS>(hub_);
    }
    // Help and ask pickers both list Quorix::inAppFbFriends, while the invite picker lists
    // Quorix::inviteFbFriends. A test has to fill the list that belongs to its opener.
    FriendsMFS* openHelp() { return open(&PopupScreen::sendGiftsCallBack); }
    FriendsMFS* openInvite() { return open(&PopupScreen::sendInviteCallBack); }
    FriendsMFS* openAsk() { return open(&PopupScreen::showAskFriendsPopUp); }

    // Taps the button of one slot, 0 for left and 1 for right, which is found by using the slot
    // number as its tag. With five friends, row 1 and slot 1 reach friend 3. A failed row check
    // leaves this helper but not the calling test.
    void tapSlot(FriendsMFS* picker, size_t row, int slot) {
        ASSERT_LT(row, picker->rows.size());
        tapNode(picker->rows[row]->getMenu()->getChildByTag(slot));
    }
    void tapSend(FriendsMFS* picker) { tapNode(picker->getActionButton()); }

    // The player holds the list and moves it to the offset.
    void holdListAt(FriendsMFS* picker, float y) {
        // The offset is set between touch down and touch up because the picker builds further rows
        // only while the list is held. Setting the same offset without a finger on the list builds
        // nothing.
        engine::Rect view = picker->scrollView->getViewRect();
        Vec2 inside(view.getMidX(), view.getMidY());
        touchDown(inside);
        picker->scrollView->setContentOffset(Vec2(0, y));
        touchUp(inside);
    }
    // Measured from the first row's bounding box, so the row's own scale is included. The list
    // must have at least one row.
    float rowHeight(FriendsMFS* picker) { return picker->rows.front()->boundingBox().size.height; }

    // One entry per request, not per friend: the first argument holds the recipients joined by
    // commas, so a gift to two friends yields the single string "n0,n3".
    Strings sentIds() {
        Strings out;
        for (const auto& args : argsOf("sendFbRequest")) {
            out.push_back(args.at(0));
        }
        return out;
    }
    Strings listedNames(FriendsMFS* picker) {
        Strings out;
        for (FriendElements* row : picker->rows) {
            for (int slot = 0; slot < 2; ++slot) {
                // With an odd number of friends the last row still has a right slot, but it is
                // hidden. Skipping hidden pictures keeps that slot out of the result.
                if (row->getPicture(slot) != nullptr && row->getPicture(slot)->isVisible()) {
                    out.push_back(row->getName(slot)->getString());
                }
            }
        }
        return out;
    }
    std::string cacheFile() { return zozi_test::readFile(writable_ + "/GiftsFriends.json"); }
    // A help picker over four friends whose pictures the server gives at "/pics/<i>.png". The
    // pictures are asked for as the picker is built; the replies are held, so that no answer can
    // arrive during the host's show sequence, before the placeholders are recorded (friend i's
    // in placeholders[i]). The caller releases them.
    FriendsMFS* openHelpOverPictures(zozi_test::LoopbackHttpServer& server,
                                     std::vector<engine::Sprite*>* placeholders) {
        server.holdReplies();
        Quorix::inAppFbFriends = playing(4, server.url("/pics"));
        FriendsMFS* picker = openHelp();
        for (int i = 0; picker != nullptr && i < 4; ++i) {
            // Friend 3 is recorded from row 1, slot 1. A null picker skips the loop and is passed
            // on, so the caller's own check reports it.
            placeholders->push_back(picker->rows[i / 2]->getPicture(i % 2));
        }
        return picker;
    }
    // Steps frames, a little real time apart, until every picture asked for has been answered.
    void awaitPictures() {
        // The limit uses real time rather than the engine's clock, since the replies come over a
        // real socket. If they do not arrive within ten seconds the loop ends and the check after
        // it fails, instead of the test hanging.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine::network::HttpClient::getInstance()->getPendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            // Stepping lets the engine handle answers that have arrived; the short sleep gives the
            // other threads time to produce more.
            step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(engine::network::HttpClient::getInstance()->getPendingCount(), 0u);
    }

    HomeScreen* hub_ = nullptr;
};

// No list is filled here, so the test relies on the fixture starting with nobody to invite. The
// missing scroll view is part of the contract: code that touches it must first know that the
// picker lists somebody.
TEST_F(FriendsMFSTest, AnInvitePickerOverAnEmptyListSaysSoAndMakesNoList) {
    FriendsMFS* picker = openInvite();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->mode, FriendsMFS::kInviteMode);
    EXPECT_EQ(picker->getHeading()->getString(), "Invite friends");
    EXPECT_TRUE(picker->getNoFriendsText()->isVisible());
    EXPECT_EQ(picker->getNoFriendsText()->getString(), FriendsMFS::kInviteListEmptyText);
    EXPECT_EQ(picker->scrollView, nullptr);
    EXPECT_EQ(picker->actionText(), "Invite");
    tapSend(picker);
    EXPECT_EQ(host_.countOf("sendFbRequest"), 0u);
}

// The row count is half the friends, rounded up: five friends make three rows, and the third has
// only its left slot shown.
TEST_F(FriendsMFSTest, RowsOfTwoWithTheLastRightSlotHiddenForAnOddCount) {
    struct Case {
        int friends;
        size_t rows;
        bool lastRightShown;
    };
    for (const Case& c : {Case{1, 1, false}, Case{2, 1, true}, Case{5, 3, false}}) {
        SCOPED_TRACE(c.friends);
        // The previous round leaves its picker open, so the flag is still set. It is cleared
        // before the hub is asked for another popup.
        PopupContainer::isActive = false;
        Quorix::inAppFbFriends = playing(c.friends);
        FriendsMFS* picker = openHelp();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->getHeading()->getString(), "Help friends");
        EXPECT_EQ(picker->actionText(), "Send");
        EXPECT_FALSE(picker->getNoFriendsText()->isVisible());
        ASSERT_EQ(picker->rows.size(), c.rows);
        EXPECT_EQ(picker->rowCounter, static_cast<int16_t>(c.rows));
        FriendElements* last = picker->rows.back();
        EXPECT_EQ(last->rowIndex, static_cast<int>(c.rows - 1));
        EXPECT_EQ(last->getPicture(1)->isVisible(), c.lastRightShown);
        EXPECT_EQ(picker->rows.front()->getName(0)->getString(), "Frien");  // five bytes
        EXPECT_EQ(picker->rows.front()->getBackground(0)->getColor(), engine::Color3B(255, 0, 0));
        // The top of the list shows first.
        EXPECT_FLOAT_EQ(picker->rows.front()->convertToWorldSpace(Vec2(0, 72)).y,
                        picker->scrollView->getViewRect().getMaxY());
    }
}

TEST_F(FriendsMFSTest, TheListSitsInItsAreaScaledWithTheWindow) {
    // The window size has to change and the configuration has to be computed again before the
    // picker is built, since the picker takes its scale while it is being created.
    director()->setFrameSize(engine::Size(640, 960));
    GameConfig::initialize();
    Quorix::inAppFbFriends = playing(8);
    FriendsMFS* picker = openHelp();
    ASSERT_NE(picker, nullptr);
    EXPECT_FLOAT_EQ(picker->getScaleNode()->getScale(), 2.0f);
    EXPECT_EQ(picker->scrollView->getViewSize(), engine::Size(576, 504));
    // The host holds its popups 30 points below the window's middle.
    EXPECT_EQ(picker->scrollView->getViewRect().origin, Vec2(32, 244 - 2 * 30));
    EXPECT_FLOAT_EQ(rowHeight(picker), 144.0f);
    // Eight friends make four rows of 144, so the content is 576 high in a view of 504. The list
    // can therefore move by 72.
    EXPECT_EQ(picker->scrollView->getContentSize(), engine::Size(576, 4 * 144));
}

TEST_F(FriendsMFSTest, DraggingBelowTheLastRowLoadsTheNextBatchOnce) {
    Quorix::inAppFbFriends = playing(51);
    FriendsMFS* picker = openHelp();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->rows.size(), 25u);  // friends 0 to 49
    const float h = rowHeight(picker);
    // The content has room for all 26 rows from the start, although only 25 are built. The unbuilt
    // row's band is 0 to h, so the lower edge of row 24 lies at height h in the content.
    EXPECT_EQ(picker->scrollView->getContentSize().height, 26 * h);

    holdListAt(picker, -h - 1);  // the lower edge of the view is still on row 24
    EXPECT_EQ(picker->rows.size(), 25u);
    holdListAt(picker, -h);  // exactly at the lower edge of row 24: not below it yet
    EXPECT_EQ(picker->rows.size(), 25u);
    // One point further, the view's lower edge is at content height h - 1, which is below row 24,
    // so the remaining friend's row is built.
    holdListAt(picker, -h + 1);
    ASSERT_EQ(picker->rows.size(), 26u);
    FriendElements* last = picker->rows.back();
    EXPECT_EQ(last->rowIndex, 25);
    EXPECT_EQ(last->getName(0)->getString(), "Frien");
    EXPECT_FALSE(last->getPicture(1)->isVisible());
    EXPECT_EQ(last->getPosition(), Vec2(0, 0));  // the bottom of the content
    // Building the batch must not move the list under the player's finger, so the offset is still
    // the one that row 24 was aligned to at the start, apart from the position the load settles it
    // in.
    EXPECT_FLOAT_EQ(picker->scrollView->getContentOffset().y, -h);
    // The lowest position would ask for more again, but friend 50 was the last one. The row count
    // must stay as it is rather than repeat a batch.
    holdListAt(picker, 0);
    EXPECT_EQ(picker->rows.size(), 26u);
}

TEST_F(FriendsMFSTest, ABigListComesInBatchesOfFiftyAndOnlyWhileDragged) {
    Quorix::inAppFbFriends = playing(120);
    FriendsMFS* picker = openHelp();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->rows.size(), 25u);
    // A fling after the finger has left moves the list but builds nothing.
    picker->scrollView->setContentOffset(Vec2(0, 0));
    EXPECT_EQ(picker->rows.size(), 25u);

    // A real drag: strokes up the list until it has all 60 rows.
    engine::Rect view = picker->scrollView->getViewRect();
    // Records how much each stroke added. For 120 friends the first 25 rows exist already, so the
    // strokes should add 25 and then the last 10.
    std::vector<size_t> batches;
    // The limit of 80 strokes makes a list that stops loading fail the checks below instead of
    // looping for good.
    for (int stroke = 0; stroke < 80 && picker->rows.size() < 60; ++stroke) {
        size_t before = picker->rows.size();
        touchDown(Vec2(view.getMidX(), view.getMinY() + 5));
        // The finger climbs in steps of 20 and sits 7 points to the side of where it began. The
        // sideways part is there to show that the list ignores it.
        for (float y = view.getMinY() + 25; y < view.getMaxY(); y += 20) {
            touchMove(Vec2(view.getMidX() + 7, y));
        }
        touchUp(Vec2(view.getMidX(), view.getMaxY() - 5));
        if (picker->rows.size() != before) {
            batches.push_back(picker->rows.size() - before);
        }
        // Sideways never, and never past either end.
        EXPECT_EQ(picker->scrollView->getContentOffset().x, 0);
        // The offset runs from the negative minimum, where the top of the list shows, up to 0,
        // where its bottom does.
        EXPECT_GE(picker->scrollView->getContentOffset().y,
                  picker->scrollView->minContainerOffset().y);
        EXPECT_LE(picker->scrollView->getContentOffset().y, 0);
    }
    EXPECT_EQ(batches, (std::vector<size_t>{25, 10}));
    EXPECT_EQ(picker->rows.size(), 60u);
    // Nobody was ticked by the strokes that ran over the rows.
    for (FriendElements* row : picker->rows) {
        EXPECT_FALSE(row->isMarked(0));
    }
}

TEST_F(FriendsMFSTest, SelectAllTicksEveryBuiltRowAndTheRowsBuiltLater) {
    // The first batch covers friends 0 to 49. Friends 50 to 52 then need rows 25 and 26, and the
    // right slot of row 26 stays hidden, which gives one late row of each kind to check.
    Quorix::inAppFbFriends = playing(53);
    FriendsMFS* picker = openHelp();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->getTickmark()->isVisible());
    EXPECT_FALSE(picker->rows.front()->isMarked(0));
    picker->allClicked(nullptr);
    EXPECT_TRUE(picker->getTickmark()->isVisible());
    for (FriendElements* row : picker->rows) {
        EXPECT_TRUE(row->isMarked(0) && row->isMarked(1));
    }
    // Moving to the bottom builds the remaining rows while select-all is on. They have to take
    // over that state when they are built, because the click itself could not reach them.
    holdListAt(picker, 0);
    ASSERT_EQ(picker->rows.size(), 27u);
    EXPECT_TRUE(picker->rows.back()->isMarked(0));
    EXPECT_FALSE(picker->rows.back()->isMarked(1));  // the hidden slot stays unmarked
    picker->allClicked(nullptr);
    for (FriendElements* row : picker->rows) {
        EXPECT_FALSE(row->isMarked(0));
    }
}

TEST_F(FriendsMFSTest, PicturesDownloadedFromTheServerReachTheirSlotsAndBrokenOnesAreLeft) {
    zozi_test::LoopbackHttpServer server;
    ASSERT_TRUE(server.ok());
    const std::string picture = zozi_test::pngBytes(8, 8);
    using Reply = zozi_test::LoopbackHttpServer::Reply;
    // This body is 20 bytes long, the size quoted by the error expected below. The status is 200,
    // so it is the decoding that fails and not the request.
    server.route("/pics/0.png", Reply{200, picture, {}, false, 0});
    server.route("/pics/1.png", Reply{200, "not a picture at all", {}, false, 0});
    server.route("/pics/3.png", Reply{200, picture, {}, true, 0});
    // 2.png answers 404.
    std::vector<engine::Sprite*> placeholders;
    FriendsMFS* picker = openHelpOverPictures(server, &placeholders);
    ASSERT_NE(picker, nullptr);
    zozi_test::LogCapture logs;
    // All four requests are still waiting because the server holds its replies. This shows that
    // the recorded sprites are placeholders and not downloaded pictures.
    EXPECT_EQ(engine::network::HttpClient::getInstance()->getPendingCount(), 4u);
    server.releaseReplies();
    awaitPictures();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(server.hits("/pics/" + std::to_string(i) + ".png"), 1) << i;
    }
    // Friend 1 got a body that cannot be decoded and friend 2 a 404, so both keep the very sprite
    // they started with. Sprite pointers are compared because a shown picture replaces the sprite.
    const bool replaced[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* now = picker->rows[i / 2]->getPicture(i % 2);
        EXPECT_EQ(now != placeholders[i], replaced[i]) << i;
        // A downloaded picture covers the placeholder's box.
        EXPECT_FLOAT_EQ(now->boundingBox().size.width, 48.0f) << i;
    }
    EXPECT_TRUE(logs.contains("response code: 404"));
    EXPECT_EQ(logs.count("response failed"), 2u);
    EXPECT_TRUE(
        logs.contains("error buffer: the answer is not a picture that can be shown: data of "
                      "20 bytes is not a known picture format"));
}

TEST_F(FriendsMFSTest, PicturesLargerThanASlotCanShowAreRefusedBeforeTheyAreDecoded) {
    zozi_test::LoopbackHttpServer server;
    ASSERT_TRUE(server.ok());
    using Reply = zozi_test::LoopbackHttpServer::Reply;
    const int side = FriendsMFS::kMaxPictureSide;
    // The limit is pinned because the refusal messages checked below spell out 512. Changing the
    // constant means changing those texts too.
    ASSERT_EQ(side, 512);
    server.route("/pics/0.png", Reply{200, zozi_test::pngBytes(side, side), {}, false, 0});
    // One pixel too many in width here and in height in the next route, so each side is checked by
    // itself and the limit of 512 is shown to be inclusive.
    server.route("/pics/1.png", Reply{200, zozi_test::pngBytes(side + 1, side), {}, false, 0});
    server.route("/pics/2.png", Reply{200, zozi_test::pngBytes(side, side + 1), {}, false, 0});
    // What a hostile link serves: a small file whose header claims 256 MiB of pixels.
    server.route("/pics/3.png", Reply{200, zozi_test::pngWithHeader(8192, 8192), {}, false, 0});
    std::vector<engine::Sprite*> placeholders;
    FriendsMFS* picker = openHelpOverPictures(server, &placeholders);
    ASSERT_NE(picker, nullptr);
    zozi_test::LogCapture logs;
    server.releaseReplies();
    awaitPictures();
    const bool shown[] = {true, false, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(picker->rows[i / 2]->getPicture(i % 2) != placeholders[i], shown[i]) << i;
    }
    EXPECT_EQ(logs.count("response failed"), 3u);
    for (const char* refused :
         {"PNG of 513x512 refused (at most 512x512)", "PNG of 512x513 refused (at most 512x512)",
          "PNG of 8192x8192 refused (at most 512x512)"}) {
        EXPECT_TRUE(logs.contains(refused)) << refused;
    }
}

TEST_F(FriendsMFSTest, AnAnswerFindsItsSlotByItsTagAloneAndNeverAMissingOrChangedRow) {
    Quorix::inAppFbFriends = playing(8, "http://pictures.example");
    FriendsMFS* picker = openHelp();
    ASSERT_NE(picker, nullptr);
    // The client goes only after the picker has been built, since building it asks for the
    // pictures. From here on, answers come from the lambda below, straight into the picker's
    // handler.
    engine::network::HttpClient::destroyInstance();  // nothing reaches the network
    const std::string picture = zozi_test::pngBytes(4, 4);
    // Answers as the client gives them: the body and the picture it decoded from it.
    auto answer = [&](const std::string& tag, const std::string& url, bool decoded = true) {
        auto* request = engine::network::HttpRequest::create();
        request->setTag(tag);
        request->setUrl(url);
        auto* response = engine::network::HttpResponse::create(request);
        response->setSucceed(true);
        response->setResponseCode(200);
        response->setResponseData(std::vector<char>(picture.begin(), picture.end()));
        // Leaving the image out gives an answer that succeeded and has a body but no decoded
        // picture, the case tested last.
        if (decoded) {
            engine::Image* image = engine::Image::create();
            ASSERT_TRUE(image->initWithImageData(
                reinterpret_cast<const unsigned char*>(picture.data()), picture.size()));
            response->setImage(image);
        }
        picker->onImageDataRequestComplete(nullptr, response);
    };
    // Tag 7 is divided into row 3, slot 1. It is answered before tag 0 to show that the order of
    // answers does not decide the slot.
    engine::Sprite* row3slot1 = picker->rows[3]->getPicture(1);
    answer("7", "http://pictures.example/7.png");
    EXPECT_NE(picker->rows[3]->getPicture(1), row3slot1);
    engine::Sprite* row0slot0 = picker->rows[0]->getPicture(0);
    answer("0", "http://pictures.example/0.png");
    EXPECT_NE(picker->rows[0]->getPicture(0), row0slot0);

    // Rows that are not there, tags that name nobody, and a link that the slot no longer shows.
    zozi_test::LogCapture logs;
    // Eight friends use the indexes 0 to 7, so 8 is the first one past the end. "1x" must be
    // rejected as a whole rather than read as 1, and neither a negative nor an empty tag may reach
    // a row.
    for (const char* tag : {"8", "99", "-1", "1x", ""}) {
        answer(tag, "http://pictures.example/8.png");
    }
    engine::Sprite* row1slot0 = picker->rows[1]->getPicture(0);
    // The tag is valid and leads to row 1, slot 0, but that friend's link ends in "2.png". The
    // mismatch alone must keep the picture out.
    answer("2", "http://pictures.example/elsewhere.png");
    EXPECT_EQ(picker->rows[1]->getPicture(0), row1slot0);
    // One line for each of the five bad tags and one for the changed link.
    EXPECT_EQ(logs.count("FriendsMFS:"), 6u);

    // The picker decodes nothing itself: a body the client has not decoded shows nothing.
    engine::Sprite* row2slot1 = picker->rows[2]->getPicture(1);
    answer("5", "http://pictures.example/5.png", false);
    EXPECT_EQ(picker->rows[2]->getPicture(1), row2slot1);
    EXPECT_TRUE(logs.contains("FriendsMFS: the answer for friend 5 carries no decoded picture"));
}

TEST_F(FriendsMFSTest, AGiftGoesToTheTickedFriendsIsCachedForTheDayAndTheListLosesThem) {
    // The event id is set so that it can be recognised in the second column of the logged row; the
    // column after it holds the number of recipients, 2 here.
    Quorix::qevid = "q7";
    Quorix::inAppFbFriends = playing(5);
    FriendsMFS* picker = openHelp();
    ASSERT_NE(picker, nullptr);
    tapSlot(picker, 0, 0);
    tapSlot(picker, 1, 1);
    tapSend(picker);
    EXPECT_EQ(argsOf("sendFbRequest"),
              (std::vector<Strings>{{"n0,n3", FriendRequests::giftText()}}));
    EXPECT_EQ(rowsOf("social_Send"),
              (std::vector<Strings>{{"social_Send", "q7", "2", "", "", "", "", "", "", ""}}));
    // The row goes out before the request.
    Strings order;
    // Only the two calls of interest are collected, so other host traffic between them does not
    // disturb the comparison.
    for (const auto& call : host_.calls()) {
        if (call.method == "sendFbRequest" ||
            (call.method == "logCounter" && call.args.at(0) == "social_Send")) {
            order.push_back(call.method);
        }
    }
    EXPECT_EQ(order, (Strings{"logCounter", "sendFbRequest"}));
    EXPECT_EQ(
        cacheFile(),
        R"({"CachedFriends":[{"fname":"Friend0","lname":"Last","imageUrl":"","gender":"","nid":"n0"},)"
        R"({"fname":"Friend3","lname":"Last","imageUrl":"","gender":"","nid":"n3"}]})");
    // Dropping the settings held in memory makes the next read come from storage, which shows that
    // the date was saved and not merely set.
    engine::UserDefault::purgeSharedUserDefault();  // flushed with the file
    EXPECT_EQ(settings().getIntegerForKey("sendGiftDate", -1), LeanPlumVariable::getDayOfYear());
    // Still open, rebuilt without the two, and nobody ticked.
    EXPECT_TRUE(PopupContainer::isActive);
    EXPECT_EQ(listedNames(picker), (Strings{"Frien", "Frien", "Frien"}));
    EXPECT_EQ(picker->localInAppFriends.size(), 3u);
    // With n0 and n3 gone, n1 has moved to the front. The next tap on row 0, slot 0 therefore
    // picks n1 and not the friend who was there before.
    EXPECT_EQ(picker->localInAppFriends[0].nid, "n1");
    EXPECT_EQ(Quorix::inAppFbFriends.size(), 5u);  // the shared list is not the picker's

    // A second send the same day adds to the file, the earlier send's friends first.
    tapSlot(picker, 0, 0);
    tapSend(picker);
    EXPECT_EQ(sentIds(), (Strings{"n0,n3", "n1"}));
    EXPECT_EQ(GiftCache::parse(cacheFile()).size(), 3u);
    EXPECT_EQ(GiftCache::parse(cacheFile())[2].nid, "n1");
}

TEST_F(FriendsMFSTest, EachFriendGetsOneRozeRorADayFromTheHelpOrTheAskPicker) {
    Quorix::inAppFbFriends = playing(4);
    FriendsMFS* ask = openAsk();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->getHeading()->getString(), "Ask friends");
    EXPECT_EQ(ask->actionText(), "Ask");
    tapSlot(ask, 0, 1);
    tapSend(ask);
    // An ask carries the same text as a gift and uses up the friend's turn for the day in the same
    // way, which is why the help picker opened next leaves n1 out.
    EXPECT_EQ(argsOf("sendFbRequest").at(0).at(1), FriendRequests::giftText());
    EXPECT_EQ(rowsOf("social_Ask").size(), 1u);
    // The open picker has to finish hiding before the next one is opened, so the clock is advanced
    // past the hide sequence.
    hub_->getCurrentPopup()->hide(nullptr);
    advance(kHideSeconds);

    FriendsMFS* help = openHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->localInAppFriends.size(), 3u);  // n1 was asked today
    help->allClicked(nullptr);
    tapSend(help);
    EXPECT_EQ(sentIds().back(), "n0,n2,n3");
    EXPECT_TRUE(help->getNoFriendsText()->isVisible());  // everybody has had one today
    // Once the send leaves nobody to list, the rebuilt picker changes its button: the next tap
    // would lead to invitations instead of sending a gift.
    EXPECT_EQ(help->actionText(), "Invite");
    hub_->getCurrentPopup()->hide(nullptr);
    advance(kHideSeconds);

    // The next day everybody is listed again, and the first gift replaces the file.
    engine::Clock::advance(24 * 3600);
    FriendsMFS* tomorrow = openHelp();
    ASSERT_NE(tomorrow, nullptr);
    EXPECT_EQ(tomorrow->localInAppFriends.size(), 4u);
    tapSlot(tomorrow, 1, 0);
    tapSend(tomorrow);
    // A single entry shows that the first gift of a new day starts the file afresh. Had it been
    // merged, the four friends of the day before would still be in it.
    ASSERT_EQ(GiftCache::parse(cacheFile()).size(), 1u);
    EXPECT_EQ(GiftCache::parse(cacheFile())[0].nid, "n2");
    EXPECT_EQ(settings().getIntegerForKey("sendGiftDate", -1), LeanPlumVariable::getDayOfYear());
}

TEST_F(FriendsMFSTest, TheCacheCountsOnlyForItsDayAndADamagedFileLeavesNobodyOut) {
    struct Case {
        const char* label;
        int stampOffset;  // days from today; 1000: no stamp
        const char* file;
        Strings listed;
    };
    // Entries may lack fields or carry unknown ones; a text nid is enough for a friend to count.
    // This file leaves out n1 and n3.
    const char* valid = R"({"CachedFriends":[{"fname":"F","nid":"n1"},{"nid":"n3","x":1}]})";
    const Case cases[] = {
        {"no stamp", 1000, valid, {"n0", "n2"}},
        {"stamped today", 0, valid, {"n0", "n2"}},
        {"stamped yesterday", -1, valid, {"n0", "n1", "n2", "n3"}},
        {"no file", 0, nullptr, {"n0", "n1", "n2", "n3"}},
        {"empty file", 0, "", {"n0", "n1", "n2", "n3"}},
        {"not JSON", 0, "{\"CachedFriends\":[", {"n0", "n1", "n2", "n3"}},
        {"a list", 0, "[{\"nid\":\"n1\"}]", {"n0", "n1", "n2", "n3"}},
        {"no list", 0, R"({"CachedFriends":{"nid":"n1"}})", {"n0", "n1", "n2", "n3"}},
        {"odd entries",
         0,
         R"({"CachedFriends":[1,"n2",null,{"nid":5},{"nid":"n1"}]})",
         {"n0", "n2", "n3"}},
    };
    Quorix::inAppFbFriends = playing(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The file of the case before is removed, so that "no file" really finds none.
        std::remove((writable_ + "/GiftsFriends.json").c_str());
        if (c.file != nullptr) {
            zozi_test::writeFile(writable_ + "/GiftsFriends.json", c.file);
        }
        // The case without a stamp has to come first: later cases write one and nothing removes it
        // between rounds.
        if (c.stampOffset != 1000) {
            settings().setIntegerForKey("sendGiftDate",
                                        LeanPlumVariable::getDayOfYear() + c.stampOffset);
        }
        // The picker is created directly, without the hub, because the list of friends is already
        // settled at creation and no popup needs to be shown.
        FriendsMFS* picker = FriendsMFS::createGiftPopUp();
        ASSERT_NE(picker, nullptr);
        Strings listed;
        for (const friendInAppPerson& person : picker->localInAppFriends) {
            listed.push_back(person.nid);
        }
        EXPECT_EQ(listed, c.listed);
    }
}

TEST_F(FriendsMFSTest, ACacheThatCannotBeWrittenStillKeepsTodaysRecipientsOut) {
    // Yesterday's file must not become today's when the new one cannot replace it.
    zozi_test::writeFile(writable_ + "/GiftsFriends.json", R"({"CachedFriends":[{"nid":"n2"}]})");
    const int yesterday = LeanPlumVariable::getDayOfYear() - 1;
    settings().setIntegerForKey("sendGiftDate", yesterday);
    // The fault stops the new file from taking the old one's place, so yesterday's content stays
    // on disk after the send.
    engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::Rename,
                                               "GiftsFriends.json");
    Quorix::inAppFbFriends = playing(4);
    FriendsMFS* picker = openHelp();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->localInAppFriends.size(), 4u);
    zozi_test::LogCapture logs;
    tapSlot(picker, 0, 1);
    tapSend(picker);
    EXPECT_EQ(sentIds(), Strings{"n1"});
    EXPECT_TRUE(logs.contains("could not be written"));
    // The date must not move on when the write fails. Stamped with today, the old file would
    // wrongly keep n2 off today's list.
    EXPECT_EQ(settings().getIntegerForKey("sendGiftDate", -1), yesterday);
    ASSERT_EQ(picker->localInAppFriends.size(), 3u);  // n1 left out, n2 still listed
    EXPECT_EQ(picker->localInAppFriends[1].nid, "n2");

    // Another picker of this process leaves n1 out too, until a write succeeds with it.
    hub_->getCurrentPopup()->hide(nullptr);
    advance(kHideSeconds);
    engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::None);
    FriendsMFS* again = openHelp();
    ASSERT_NE(again, nullptr);
    // n1 is missing although neither the file nor the date says so: the failed write's recipients
    // are remembered in memory and shared between pickers.
    EXPECT_EQ(again->localInAppFriends.size(), 3u);
    tapSlot(again, 0, 0);
    tapSend(again);
    Strings cached;
    for (const friendInAppPerson& person : GiftCache::parse(cacheFile())) {
        cached.push_back(person.nid);
    }
    // The successful write stores the remembered n1 ahead of the new n0. Yesterday's n2 is gone,
    // since the file now belongs to today.
    EXPECT_EQ(cached, (Strings{"n1", "n0"}));
    EXPECT_EQ(settings().getIntegerForKey("sendGiftDate", -1), LeanPlumVariable::getDayOfYear());
}

TEST_F(FriendsMFSTest, SelectAllInAHelpPickerAlsoReachesTheFriendsNotBuiltYet) {
    struct Case {
        bool invite;
        size_t sent;
    };
    // Sixty friends need 30 rows, of which 25 are built. Select-all in the help picker reaches all
    // 60, while in the invite picker it stops at the 50 friends whose rows exist.
    for (const Case& c : {Case{false, 60}, Case{true, 50}}) {
        SCOPED_TRACE(c.invite);
        PopupContainer::isActive = false;
        // Calls recorded in the round before are dropped, so that exactly one request is expected
        // in each round.
        host_.clear();
        Quorix::inAppFbFriends = playing(60);
        Quorix::inviteFbFriends = invitable(60);
        FriendsMFS* picker = c.invite ? openInvite() : openHelp();
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->rows.size(), 25u);
        picker->allClicked(nullptr);
        tapSend(picker);
        Strings sent = sentIds();
        ASSERT_EQ(sent.size(), 1u);
        // The recipients are joined by commas, so there is one more friend than there are commas.
        EXPECT_EQ(std::count(sent[0].begin(), sent[0].end(), ',') + 1, static_cast<long>(c.sent));
        EXPECT_EQ(rowsOf(c.invite ? "social_Invite" : "social_Send").at(0).at(2),
                  std::to_string(c.sent));
        // The tick keeps its state after the send.
        EXPECT_TRUE(picker->getTickmark()->isVisible());
    }
    // Only the help round wrote to the cache; the 50 invitations that followed added nothing.
    EXPECT_EQ(GiftCache::parse(cacheFile()).size(), 60u);
}

TEST_F(FriendsMFSTest, AnInvitationGoesToTheTickedFriendsOfThePickersOwnList) {
    Quorix::inviteFbFriends = invitable(3);
    FriendsMFS* picker = openInvite();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->actionText(), "Invite");
    tapSlot(picker, 0, 0);
    // The host refills the shared list while the picker is open.
    Quorix::inviteFbFriends = invitable(3, "x");
    // The shared list now holds x0, x1, x2 and t1. Adding t1, who is not ticked, shows that
    // sending removes the invited by token and leaves the others alone.
    Quorix::inviteFbFriends.push_back(invitable(3)[1]);
    // This slot is friend 2 of the list the picker was opened with, so t2 is sent. Reading the
    // shared list by position would have sent x2.
    tapSlot(picker, 1, 0);
    tapSend(picker);
    EXPECT_EQ(argsOf("sendFbRequest"),
              (std::vector<Strings>{{"t0,t2", FriendRequests::inviteText()}}));
    EXPECT_EQ(rowsOf("social_Invite").at(0).at(2), "2");
    // The invited go from the shared list too; the others keep their order.
    ASSERT_EQ(Quorix::inviteFbFriends.size(), 4u);
    EXPECT_EQ(Quorix::inviteFbFriends[3].fbRequestToken, "t1");
    EXPECT_EQ(listedNames(picker), Strings{"tName"});
    ASSERT_EQ(picker->localInviteFriends.size(), 1u);
    EXPECT_EQ(picker->localInviteFriends[0].fbRequestToken, "t1");
    EXPECT_FALSE(cacheFile().size() > 0);  // invitations are not gifts
}

TEST_F(FriendsMFSTest, NothingIsSentWhenNothingIsTickedOrTheHostCannotSend) {
    Quorix::inAppFbFriends = playing(3);
    FriendsMFS* picker = openHelp();
    ASSERT_NE(picker, nullptr);
    tapSend(picker);
    // A slot marked although it shows nobody (the last row's hidden one) sends to nobody.
    picker->rows[1]->markIndex(1);
    tapSend(picker);
    EXPECT_EQ(host_.countOf("sendFbRequest"), 0u);

    // From here the host behaves as if it had no such method, so the send fails after a friend has
    // been properly ticked.
    host_.setMissing("sendFbRequest");
    tapSlot(picker, 0, 0);
    zozi_test::LogCapture logs;
    tapSend(picker);
    EXPECT_TRUE(logs.contains("nobody was sent one"));
    EXPECT_EQ(rowsOf("social_Send").size(), 1u);  // the row went out before the request
    // A failed send must leave no trace in the cache, or friends who received nothing would be
    // kept off the list for the rest of the day.
    EXPECT_EQ(cacheFile(), "");
    EXPECT_EQ(picker->localInAppFriends.size(), 3u);
    EXPECT_TRUE(picker->rows[0]->isMarked(0));  // nothing was rebuilt
}

TEST_F(FriendsMFSTest, AHelpPickerWithNobodyToListHandsThePlayerToTheInvitePicker) {
    Quorix::inAppFbFriends = playing(2);
    Quorix::inviteFbFriends = invitable(2);
    // No date is stored with this file, and a file without one counts as today's. Both friends are
    // therefore left out and the help picker opens empty.
    zozi_test::writeFile(writable_ + "/GiftsFriends.json",
                         R"({"CachedFriends":[{"nid":"n0"},{"nid":"n1"}]})");
    FriendsMFS* help = openHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->getNoFriendsText()->isVisible());
    EXPECT_NE(help->getNoFriendsText()->getString(), FriendsMFS::kInviteListEmptyText);
    EXPECT_EQ(help->actionText(), "Invite");
    EXPECT_EQ(help->scrollView, nullptr);
    // The popup is remembered so that the check below can tell a new one from the old one still
    // being open.
    PopupContainer* first = hub_->getCurrentPopup();
    tapSend(help);
    advance(kHideSeconds);
    EXPECT_EQ(host_.countOf("sendFbRequest"), 0u);
    // The tap only changes pickers. Nothing was sent, so no invitation may be counted either.
    EXPECT_TRUE(rowsOf("social_Invite").empty());
    EXPECT_NE(hub_->getCurrentPopup(), first);
    auto* invite = popupIn<FriendsMFS>(hub_);
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->mode, FriendsMFS::kInviteMode);
    EXPECT_TRUE(PopupContainer::isActive);
}

TEST_F(FriendsMFSTest, TheLivesDialogsAskButtonOpensTheAskPickerOnceItHasClosed) {
    goOnline();
    Quorix::inAppFbFriends = playing(3);
    // Today's social prompt has been shown already.
    settings().setIntegerForKey("dayValueHomeScreenRandSocial", LeanPlumVariable::getDayOfYear());
    hub_ = enterHub();
    // Entering the hub online could already have opened a popup. The dialog is opened only after
    // it is certain that none is active.
    ASSERT_FALSE(PopupContainer::isActive);
    hub_->openChaiBuy(nullptr);
    advance(kShowSeconds);
    auto* lives = popupIn<DavuZeziBuy>(hub_);
    ASSERT_NE(lives, nullptr);
    lives->askClicked(nullptr);
    // The ask picker appears after the lives dialog has closed, so the hide sequence has to run
    // before it can be found.
    advance(kHideSeconds);
    auto* ask = popupIn<FriendsMFS>(hub_);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->getHeading()->getString(), "Ask friends");
    EXPECT_EQ(ask->rows.size(), 2u);
}

TEST_F(FriendsMFSTest, TheCloseButtonClosesTheHostWithTheCloseSoundTwice) {
    Quorix::inAppFbFriends = playing(2);
    FriendsMFS* picker = openHelp();
    ASSERT_NE(picker, nullptr);
    // The count is taken before the click, since sounds played earlier in the test would otherwise
    // be included in the two expected here.
    size_t closes = soundCount("close");
    picker->hideClicked(nullptr);
    EXPECT_EQ(soundCount("close"), closes + 2);
    advance(kHideSeconds);
    EXPECT_FALSE(PopupContainer::isActive);
    // The hub's button must work again once the picker has gone, or the player could not open
    // another one.
    EXPECT_TRUE(hub_->fbButton->isEnabled());
}

}  // namespace
