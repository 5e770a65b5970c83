/*
 * Runs the HTTP client against a server on the loopback interface and checks what comes back to
 * the callback target. A test sets up routes, sends requests that carry a tag, and then steps
 * engine frames, since answers are delivered on the main thread during a step. The receiver copies
 * each response into a plain record, and tests match records to requests by tag because the order
 * of arrival is mostly open. Timeouts, size limits, refused links, redirects and the lifetime of
 * targets are covered in this way.
 */
#include "network/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/Image.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "support/EngineFixture.h"
#include "support/FixtureFiles.h"
#include "support/LoopbackHttpServer.h"
#include "support/PictureBytes.h"

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
using Reply = zozi_test::LoopbackHttpServer::Reply;

namespace {

// Plain values copied out of a response inside the callback, so that tests can look at them later
// without holding the response or its image.
struct Answer {
    std::string tag;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    bool onMainThread = false;
    uint64_t frame = 0;
    // The decoded picture of a picture request: its size and its top left pixel.
    bool hasImage = false;
    int width = 0;
    int height = 0;
    uint32_t topLeft = 0;
};

// A response target that records its answers and says when it is destroyed.
class Receiver : public engine::Ref {
  public:
    // The flag may be null; if given, it must outlive the receiver, whose destructor writes to it.
    // The receiver is autoreleased, so a caller that wants to keep it has to retain it.
    static Receiver* create(bool* destroyed = nullptr) {
        Receiver* receiver = new Receiver();
        receiver->destroyed_ = destroyed;
        receiver->autorelease();
        return receiver;
    }
    ~Receiver() override {
        if (destroyed_ != nullptr) {
            *destroyed_ = true;
        }
    }

    // Called through the selector set on the request. It only records, apart from checking that
    // the client passed in is the shared one, and leaves judging the answer to the test.
    void onAnswer(HttpClient* client, HttpResponse* response) {
        EXPECT_EQ(client, HttpClient::getInstance());
        Answer answer;
        answer.tag = response->getHttpRequest()->getTag();
        answer.succeed = response->isSucceed();
        answer.code = response->getResponseCode();
        answer.body.assign(response->getResponseData().begin(), response->getResponseData().end());
        answer.error = response->getErrorBuffer();
        answer.onMainThread = std::this_thread::get_id() == mainThread;
        answer.frame = engine::Director::getInstance()->getTotalFrames();
        // Null unless a picture was asked for and could be decoded; the size and pixel fields then
        // keep their zeros.
        if (engine::Image* image = response->getImage()) {
            answer.hasImage = true;
            answer.width = image->getWidth();
            answer.height = image->getHeight();
            answer.topLeft = image->pixelAt(0, 0);
        }
        answers.push_back(answer);
    }

    // Set in SetUp before any request is sent, so each callback can compare its own thread with
    // it.
    static std::thread::id mainThread;
    std::vector<Answer> answers;

  private:
    Receiver() = default;
    bool* destroyed_ = nullptr;
};

std::thread::id Receiver::mainThread;

class HttpClientTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Receiver::mainThread = std::this_thread::get_id();
        ASSERT_TRUE(server_.ok());
        picture_ = zozi_test::readFile(zozi_test::fixturePath("engine/red_blue_3x2.png"));
        receiver_ = Receiver::create();
        // The receiver is autoreleased, and the pool may be emptied while a test steps frames;
        // this hold lasts until TearDown releases it.
        receiver_->retain();
    }
    void TearDown() override {
        // The client goes first, which drops the requests still waiting together with their holds
        // on targets. The receiver and the engine must still exist at that point.
        HttpClient::destroyInstance();
        receiver_->release();
        EngineTest::TearDown();
    }

    HttpRequest* get(const std::string& url, const std::string& tag, engine::Ref* target,
                     int pictureSide = 0) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        // One side limits both width and height. The default of 0 asks for no decoding, and the
        // body is then handed over as it came.
        request->setPictureSizeLimit(pictureSide, pictureSide);
        request->setResponseCallback(target, httpresponse_selector(Receiver::onAnswer));
        HttpClient::getInstance()->send(request);
        return request;
    }
    HttpRequest* get(const std::string& url, const std::string& tag = "0") {
        return get(url, tag, receiver_);
    }

    // Steps frames, a little real time apart, until `count` answers have arrived (or ten seconds
    // have gone, which fails the test).
    void awaitAnswers(size_t count) {
        // Measured on the steady clock, so a change of the system time cannot shorten or lengthen
        // the wait.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (receiver_->answers.size() < count && std::chrono::steady_clock::now() < deadline) {
            step(1);
            // Frames alone pass too quickly for the network; the pause gives the transfers real
            // time to move on.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Exact rather than at least, so an answer too many fails as well.
        ASSERT_EQ(receiver_->answers.size(), count);
    }

    zozi_test::LoopbackHttpServer server_;
    std::string picture_;
    Receiver* receiver_ = nullptr;
};

TEST_F(HttpClientTest, PictureArrivesOnTheMainThreadAtALaterFrameWithItsTag) {
    server_.route("/friend/7.png", Reply{200, picture_, {}, false, 0});
    get(server_.url("/friend/7.png"), "7");
    // Taken right after sending. The answer must carry a greater frame number, which rules out
    // delivery within the frame that sent it.
    uint64_t sentAt = director()->getTotalFrames();
    EXPECT_TRUE(receiver_->answers.empty());
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 1u);

    awaitAnswers(1);
    const Answer& answer = receiver_->answers[0];
    EXPECT_EQ(answer.tag, "7");
    EXPECT_TRUE(answer.succeed) << answer.error;
    EXPECT_EQ(answer.code, 200);
    EXPECT_EQ(answer.error, "");
    EXPECT_EQ(answer.body, picture_);
    EXPECT_TRUE(answer.onMainThread);
    EXPECT_GT(answer.frame, sentAt);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);

    engine::Image* image = engine::Image::create();
    EXPECT_TRUE(image->initWithImageData(reinterpret_cast<const unsigned char*>(answer.body.data()),
                                         answer.body.size()));
    EXPECT_EQ(image->getWidth(), 3);

    // Nothing more arrives later.
    step(5);
    EXPECT_EQ(receiver_->answers.size(), 1u);
}

TEST_F(HttpClientTest, APictureAskedForArrivesDecodedWithinItsSizeLimitAndFailsBeyondIt) {
    struct Case {
        const char* tag;
        std::string body;
        bool shown;
        int width, height;
        const char* error;
    };
    const std::string jpeg = zozi_test::readFile(zozi_test::fixturePath("engine/solid_8x8.jpg"));
    // All of these are asked for with a side limit of 4. The 4x4 picture lies on the limit and
    // passes, while 5x4 and 4x5 each break it in one direction only. Failed cases expect 0 for
    // width and height, since no image is recorded for them.
    const Case cases[] = {
        {"png 3x2", picture_, true, 3, 2, ""},
        {"tiff 3x2", zozi_test::readFile(zozi_test::fixturePath("engine/red_blue_3x2.tif")), true,
         3, 2, ""},
        {"png at the limit", zozi_test::pngBytes(4, 4), true, 4, 4, ""},
        {"png too wide", zozi_test::pngBytes(5, 4), false, 0, 0,
         "PNG of 5x4 refused (at most 4x4)"},
        {"png too tall", zozi_test::pngBytes(4, 5), false, 0, 0,
         "PNG of 4x5 refused (at most 4x4)"},
        {"jpeg too large", jpeg, false, 0, 0, "JPEG of 8x8 refused (at most 4x4)"},
        // Refused from its header alone: the broken data after it is never reached.
        {"hostile header", zozi_test::pngWithHeader(8192, 8192), false, 0, 0,
         "PNG of 8192x8192 refused (at most 4x4)"},
        {"broken data", zozi_test::pngWithHeader(2, 2), false, 0, 0, "bad PNG data"},
        {"not a picture", "<html>", false, 0, 0, "data of 6 bytes is not a known picture format"},
    };
    for (const Case& c : cases) {
        // The tag becomes a path without spaces, as links with spaces are refused: "png 3x2" is
        // served at /png-3x2. The request keeps the tag unchanged, which is what the lookup below
        // relies on.
        std::string path = "/" + std::string(c.tag);
        std::replace(path.begin(), path.end(), ' ', '-');
        server_.route(path, Reply{200, c.body, {}, false, 0});
        get(server_.url(path), c.tag, receiver_, 4);
    }
    // Without a limit the body is handed over undecoded.
    server_.route("/plain", Reply{200, picture_, {}, false, 0});
    get(server_.url("/plain"), "plain");
    // Nine cases and the plain request make ten answers.
    awaitAnswers(std::size(cases) + 1);
    for (const Answer& answer : receiver_->answers) {
        EXPECT_TRUE(answer.onMainThread);
        if (answer.tag == "plain") {
            EXPECT_TRUE(answer.succeed);
            EXPECT_FALSE(answer.hasImage);
            EXPECT_EQ(answer.body, picture_);
            continue;
        }
        // Answers may come in any order, so the case is found by its tag. Each tag other than
        // "plain" was sent from this table, so the search cannot come up empty.
        const Case& c = *std::find_if(std::begin(cases), std::end(cases),
                                      [&](const Case& k) { return answer.tag == k.tag; });
        EXPECT_EQ(answer.succeed, c.shown) << c.tag << ": " << answer.error;
        EXPECT_EQ(answer.hasImage, c.shown) << c.tag;
        // The status stays 200 even for refused pictures: the transfer worked, and only the
        // content was turned down.
        EXPECT_EQ(answer.code, 200) << c.tag;
        EXPECT_EQ(answer.width, c.width) << c.tag;
        EXPECT_EQ(answer.height, c.height) << c.tag;
        if (c.shown) {
            EXPECT_EQ(answer.error, "") << c.tag;
        } else {
            EXPECT_TRUE(answer.body.empty()) << c.tag;
            // Finding the text at position 0 means that the error starts with it; the decoder's
            // own reason follows and is checked next.
            EXPECT_EQ(answer.error.rfind("the answer is not a picture that can be shown: ", 0), 0u)
                << answer.error;
            EXPECT_NE(answer.error.find(c.error), std::string::npos)
                << c.tag << ": " << answer.error;
        }
    }
    const Answer& png = *std::find_if(receiver_->answers.begin(), receiver_->answers.end(),
                                      [](const Answer& a) { return a.tag == "png 3x2"; });
    EXPECT_EQ(png.topLeft, 0xff0000ffu);
}

TEST_F(HttpClientTest, BrokenPictureArrivesButDoesNotDecode) {
    // Only the first 40 bytes are served and no size limit is set, so the client does not look
    // inside. The transfer counts as a success, and the damage shows only when the caller decodes.
    server_.route("/broken.png", Reply{200, picture_.substr(0, 40), {}, false, 0});
    get(server_.url("/broken.png"));
    awaitAnswers(1);
    const Answer& answer = receiver_->answers[0];
    ASSERT_TRUE(answer.succeed) << answer.error;
    zozi_test::LogCapture log;
    engine::Image* image = engine::Image::create();
    EXPECT_FALSE(image->initWithImageData(
        reinterpret_cast<const unsigned char*>(answer.body.data()), answer.body.size()));
    EXPECT_TRUE(image->isEmpty());
}

TEST_F(HttpClientTest, AnswersReachTheirOwnTagsInTheOrderTheyFinish) {
    // The slowest is asked first; each answer still carries its own body back to its own tag.
    const int delays[] = {600, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        std::string path = "/pic/" + std::to_string(i);
        // Each body names its number and so does the tag, so a mixed-up pair would show in the
        // comparison below.
        server_.route(path, Reply{200, "body of " + std::to_string(i), {}, false, delays[i]});
        get(server_.url(path), std::to_string(i));
    }
    awaitAnswers(4);
    for (const Answer& answer : receiver_->answers) {
        EXPECT_TRUE(answer.succeed) << answer.tag << ": " << answer.error;
        EXPECT_EQ(answer.body, "body of " + answer.tag);
    }
    // Request 0 is held back for 600 ms and the others not at all, so it must come last. The order
    // among the other three is left open.
    EXPECT_EQ(receiver_->answers.back().tag, "0");
}

TEST_F(HttpClientTest, AnswersLargerThanTheLimitFail) {
    HttpClient::getInstance()->setMaxResponseBytes(1000);
    std::string big(5000, 'x');
    server_.route("/announced", Reply{200, big, {}, false, 0});
    // Differs from the route above only in the fourth field of the reply; both must run into the
    // limit and end with the same error.
    server_.route("/unannounced", Reply{200, big, {}, true, 0});
    // Exactly 1000 bytes still passes, so the limit is inclusive.
    server_.route("/exact", Reply{200, big.substr(0, 1000), {}, true, 0});
    get(server_.url("/announced"), "announced");
    get(server_.url("/unannounced"), "unannounced");
    get(server_.url("/exact"), "exact");
    awaitAnswers(3);
    for (const Answer& answer : receiver_->answers) {
        if (answer.tag == "exact") {
            EXPECT_TRUE(answer.succeed) << answer.error;
            EXPECT_EQ(answer.body.size(), 1000u);
            continue;
        }
        EXPECT_FALSE(answer.succeed) << answer.tag;
        // Nothing of an oversized answer is handed over, not even the part that fitted.
        EXPECT_TRUE(answer.body.empty()) << answer.tag;
        EXPECT_EQ(answer.error, "the answer is larger than 1000 bytes") << answer.tag;
    }
}

TEST_F(HttpClientTest, SlowAnswerTimesOutAndFails) {
    HttpClient::getInstance()->setTimeoutMs(200);
    // The reply is held for 5000 ms against a timeout of 200 ms, which leaves a wide margin on a
    // slow machine.
    server_.route("/slow.png", Reply{200, picture_, {}, false, 5000});
    get(server_.url("/slow.png"));
    awaitAnswers(1);
    const Answer& answer = receiver_->answers[0];
    EXPECT_FALSE(answer.succeed);
    EXPECT_TRUE(answer.body.empty());
    // Either wording is accepted, so the check does not hang on one exact message.
    EXPECT_TRUE(answer.error.find("timed out") != std::string::npos ||
                answer.error.find("Timeout") != std::string::npos)
        << answer.error;
    // One hit shows that the request did go out and was not repeated after the timeout.
    EXPECT_EQ(server_.hits("/slow.png"), 1);
}

TEST_F(HttpClientTest, ARequestQueuedBehindStalledOnesHasItsWholeTimeoutOnceSent) {
    // Six stalled answers take every connection to the host; the seventh request waits for one
    // and then has its own timeout, counted from when it goes out.
    HttpClient::getInstance()->setTimeoutMs(700);
    // These six time out about 700 ms after they go out, and only then does a connection come
    // free. Were the seventh's time counted from the call to send, its 700 ms would be used up by
    // then and it would fail too.
    for (int i = 0; i < 6; ++i) {
        const std::string path = "/stalled/" + std::to_string(i);
        server_.route(path, Reply{200, picture_, {}, false, 5000});
        get(server_.url(path), "stalled " + std::to_string(i));
    }
    server_.route("/good.png", Reply{200, picture_, {}, false, 0});
    get(server_.url("/good.png"), "good");
    awaitAnswers(7);
    for (const Answer& answer : receiver_->answers) {
        if (answer.tag == "good") {
            EXPECT_TRUE(answer.succeed) << answer.error;
            EXPECT_EQ(answer.body, picture_);
            continue;
        }
        EXPECT_FALSE(answer.succeed) << answer.tag;
        EXPECT_NE(answer.error.find("timed out"), std::string::npos) << answer.error;
    }
    // It went out only once a stalled answer had given up its connection; the other stalled
    // ones may give up before or after it arrives.
    EXPECT_NE(receiver_->answers.front().tag, "good");
    EXPECT_EQ(server_.hits("/good.png"), 1);
}

TEST_F(HttpClientTest, ARequestWaitingTooLongForAConnectionFailsUnsentSayingSo) {
    // A separate limit for the time spent waiting for a connection; the transfer timeout is left
    // at its default here.
    HttpClient::getInstance()->setQueueTimeoutMs(300);
    // Has to come before the requests, so that the first six stay unanswered and keep their
    // connections occupied.
    server_.holdReplies();
    for (int i = 0; i < 6; ++i) {
        const std::string path = "/held/" + std::to_string(i);
        server_.route(path, Reply{200, "held", {}, false, 0});
        get(server_.url(path), "held " + std::to_string(i));
    }
    server_.route("/queued", Reply{200, "queued", {}, false, 0});
    get(server_.url("/queued"), "queued");
    // Another host (the same server under another name) has connections of its own.
    server_.route("/other", Reply{200, "other", {}, false, 0});
    // The first 16 characters are the scheme and the numeric loopback address. What is left starts
    // with the colon and port, and is put behind the other host name.
    const std::string other = "http://localhost" + server_.url("/other").substr(16);
    get(other, "other");
    // Only the queued request can finish now, since replies to the others are held back at the
    // server.
    awaitAnswers(1);
    const Answer& queued = receiver_->answers[0];
    EXPECT_EQ(queued.tag, "queued");
    EXPECT_FALSE(queued.succeed);
    EXPECT_EQ(queued.code, 0);
    EXPECT_EQ(queued.error, "timed out after 300 ms waiting for a free connection to its host");
    // No hit together with a code of 0 shows that the request never left. The hit on the other
    // host shows that its request did not have to wait behind the six.
    EXPECT_EQ(server_.hits("/queued"), 0);
    EXPECT_EQ(server_.hits("/other"), 1);

    server_.releaseReplies();
    // Six held, one queued and one to the other host make eight. The queued failure is already at
    // index 0, so the loop starts at 1.
    awaitAnswers(8);
    for (size_t i = 1; i < receiver_->answers.size(); ++i) {
        EXPECT_TRUE(receiver_->answers[i].succeed) << receiver_->answers[i].tag;
    }
}

TEST_F(HttpClientTest, LinksOtherThanHttpAreRefusedWithoutTouchingTheNetwork) {
    // Leaves the colon and port number, to build links that point at the running server.
    const std::string port = server_.url("").substr(std::string("http://127.0.0.1").size());
    // Covers other schemes in either letter case, a link without a scheme, one without a host, a
    // space, a line break that would start a header of its own, and the empty link.
    const std::string refused[] = {
        "file:///etc/passwd",
        "FILE:///etc/hostname",
        "ftp://127.0.0.1" + port + "/friend.png",
        "gopher://127.0.0.1" + port + "/",
        "127.0.0.1" + port + "/friend.png",
        "http:///friend.png",
        "http://127.0.0.1" + port + "/friend .png",
        "http://127.0.0.1" + port + "/friend.png\r\nX-Injected: 1",
        "",
    };
    zozi_test::LogCapture log;
    for (const std::string& url : refused) {
        EXPECT_FALSE(HttpClient::isFetchableUrl(url)) << url;
        get(url, url);
    }
    EXPECT_TRUE(receiver_->answers.empty()) << "answered inside send";
    // Refusals also arrive through the callback on a later frame, never from inside send. One step
    // is enough for all of them because there is no transfer to wait for.
    step(1);
    ASSERT_EQ(receiver_->answers.size(), std::size(refused));
    for (const Answer& answer : receiver_->answers) {
        EXPECT_FALSE(answer.succeed) << answer.tag;
        EXPECT_EQ(answer.code, 0) << answer.tag;
        EXPECT_EQ(answer.error, "only http and https links are fetched") << answer.tag;
    }
    EXPECT_EQ(server_.hits("/friend.png"), 0);
    // Each refused link is logged once.
    EXPECT_EQ(log.count("refused: only http and https links are fetched"), std::size(refused));
    // The scheme is compared without regard to case, so upper case letters do not get a web link
    // refused.
    EXPECT_TRUE(HttpClient::isFetchableUrl("HTTPS://graph.example.com/7/picture?type=square"));
}

TEST_F(HttpClientTest, RedirectsAreFollowedToWebLinksOnly) {
    server_.route("/friend.png", Reply{200, picture_, {}, false, 0});
    server_.route("/to-friend",
                  Reply{302, "", {{"Location", server_.url("/friend.png")}}, false, 0});
    server_.route("/to-file", Reply{302, "", {{"Location", "file:///etc/passwd"}}, false, 0});
    server_.route("/to-ftp",
                  Reply{301, "", {{"Location", "ftp://127.0.0.1/friend.png"}}, false, 0});
    // Redirects to itself, so only a limit on the number of redirects can end it.
    server_.route("/loop", Reply{302, "", {{"Location", server_.url("/loop")}}, false, 0});
    get(server_.url("/to-friend"), "web");
    get(server_.url("/to-file"), "file");
    get(server_.url("/to-ftp"), "ftp");
    get(server_.url("/loop"), "loop");
    awaitAnswers(4);
    for (const Answer& answer : receiver_->answers) {
        if (answer.tag == "web") {
            EXPECT_TRUE(answer.succeed) << answer.error;
            EXPECT_EQ(answer.body, picture_);
            continue;
        }
        EXPECT_FALSE(answer.succeed) << answer.tag;
        // A redirect that was not followed to its end gives an error and no body, whichever way it
        // failed.
        EXPECT_TRUE(answer.body.empty()) << answer.tag;
        EXPECT_FALSE(answer.error.empty()) << answer.tag;
    }
    // Fetched once, through the redirect; the tests asks for this path only by way of /to-friend.
    EXPECT_EQ(server_.hits("/friend.png"), 1);
    // The first request and at most five repeats.
    EXPECT_LE(server_.hits("/loop"), 6);
}

// No route is set for this path, so the server answers 404. The status is passed on with the
// failure, but the body is not.
TEST_F(HttpClientTest, StatusOutsideTwoHundredsFailsWithItsCode) {
    get(server_.url("/nobody.png"));
    awaitAnswers(1);
    const Answer& answer = receiver_->answers[0];
    EXPECT_FALSE(answer.succeed);
    EXPECT_EQ(answer.code, 404);
    EXPECT_EQ(answer.error, "HTTP status 404");
    EXPECT_TRUE(answer.body.empty());
}

TEST_F(HttpClientTest, TargetLivesUntilItsAnswerIsHandled) {
    // The delay of 100 ms keeps the answer outstanding while the pool is emptied below.
    server_.route("/friend.png", Reply{200, picture_, {}, false, 100});
    bool destroyed = false;
    Receiver* target = Receiver::create(&destroyed);
    get(server_.url("/friend.png"), "0", target);
    // Only the request holds the target from now on (a picker closed while it waits).
    drainPool();
    EXPECT_FALSE(destroyed);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // This target is not the fixture's receiver, so awaitAnswers cannot be used; the loop waits
    // for the destructor's flag instead.
    while (!destroyed && std::chrono::steady_clock::now() < deadline) {
        step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(destroyed);

    // Stopping the client lets go of waiting requests and their targets unanswered.
    server_.route("/slow.png", Reply{200, picture_, {}, false, 5000});
    bool dropped = false;
    get(server_.url("/slow.png"), "1", Receiver::create(&dropped));
    drainPool();
    // Gives the request some frames to get under way; with a reply delayed by 5000 ms it is still
    // unanswered when the client stops.
    step(2);
    EXPECT_FALSE(dropped);
    zozi_test::LogCapture log;
    // The first request has been answered by now, so just one is reported as dropped. TearDown
    // calls destroyInstance again, which must therefore be harmless without an instance.
    HttpClient::destroyInstance();
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(log.contains("1 requests dropped unanswered"));
}

TEST_F(HttpClientTest, AnswersStillArriveAfterADirectorReset) {
    server_.route("/a", Reply{200, "a", {}, false, 0});
    get(server_.url("/a"), "a");
    awaitAnswers(1);
    // The same client is used before and after the reset, so its delivery of answers must not
    // depend on anything that the reset clears for good.
    director()->reset();
    director()->setFrameSize(engine::Size(320, 480));
    get(server_.url("/a"), "again");
    // Counts from the start of the test: the answer from before the reset is the first of the two.
    awaitAnswers(2);
    EXPECT_EQ(receiver_->answers[1].body, "a");
}

}  // namespace
