// Friends' pictures downloaded and decoded on the HTTP client's network thread while the main
// thread runs frames, against the suite's loopback server, without a test framework around it
// (built and run under ThreadSanitizer by scripts/tsan.sh). Pictures go to one host, more than
// its connections at once, so some wait in the client's queue; good ones must arrive decoded,
// oversized and broken ones must fail, every one answered once on the main thread. Then the
// client is stopped with transfers in flight. Exit 1 on any wrong answer; ThreadSanitizer fails
// the run on any data race.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/MainThread.h"
#include "base/Ref.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "support/LoopbackHttpServer.h"
#include "support/PictureBytes.h"

namespace {

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

constexpr int kPictures = 40;
constexpr int kLimit = 64;

// What friend i links: a good picture, one too large for a slot, or a broken one.
enum class Kind { Good, TooLarge, Broken };
Kind kindOf(int i) {
    return i % 5 == 3 ? Kind::TooLarge : i % 5 == 4 ? Kind::Broken : Kind::Good;
}

class Receiver : public engine::Ref {
  public:
    void onAnswer(HttpClient*, HttpResponse* response) {
        const std::thread::id here = std::this_thread::get_id();
        if (here != mainThread) {
            ++wrong;
        }
        const int i = std::stoi(response->getHttpRequest()->getTag());
        engine::Image* image = response->getImage();
        const bool good = kindOf(i) == Kind::Good;
        if (response->isSucceed() != good || (image != nullptr) != good ||
            (good && (image->getWidth() != kLimit || image->getHeight() != kLimit / 2))) {
            std::fprintf(stderr, "picture %d: %s (%s)\n", i,
                         response->isSucceed() ? "arrived" : "failed",
                         response->getErrorBuffer().c_str());
            ++wrong;
        }
        ++answers;
    }
    std::thread::id mainThread = std::this_thread::get_id();
    int answers = 0;
    int wrong = 0;
};

void ask(zozi_test::LoopbackHttpServer& server, Receiver* receiver, int i) {
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.url("/friend/" + std::to_string(i) + ".png"));
    request->setTag(std::to_string(i));
    request->setPictureSizeLimit(kLimit, kLimit);
    request->setResponseCallback(receiver, httpresponse_selector(Receiver::onAnswer));
    HttpClient::getInstance()->send(request);
}

}  // namespace

int main() {
    engine::setLogSink([](const std::string&) {});
    engine::MainThread::adoptCurrentThread();
    zozi_test::LoopbackHttpServer server;
    if (!server.ok()) {
        return 1;
    }
    const std::string good = zozi_test::pngBytes(kLimit, kLimit / 2);
    const std::string large = zozi_test::pngBytes(kLimit + 1, kLimit / 2);
    const std::string broken = zozi_test::pngWithHeader(kLimit, kLimit);
    for (int i = 0; i < kPictures; ++i) {
        const Kind kind = kindOf(i);
        const std::string& body = kind == Kind::Good       ? good
                                  : kind == Kind::TooLarge ? large
                                                           : broken;
        server.route("/friend/" + std::to_string(i) + ".png",
                     zozi_test::LoopbackHttpServer::Reply{200, body, {}, false, (i % 7) * 5});
    }
    auto* receiver = new Receiver();
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < kPictures; ++i) {
        ask(server, receiver, i);
    }
    for (int frame = 0; frame < 5000 && receiver->answers < kPictures; ++frame) {
        director->mainLoop(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const int answered = receiver->answers;
    // Stopped with transfers in flight: they are let go unanswered.
    for (int i = 0; i < 12; ++i) {
        ask(server, receiver, i);
    }
    director->mainLoop(1.0f / 60.0f);
    HttpClient::destroyInstance();
    director->mainLoop(1.0f / 60.0f);
    const int wrong = receiver->wrong;
    receiver->release();
    if (answered != kPictures || wrong != 0) {
        std::fprintf(stderr, "%d of %d pictures answered, %d wrongly\n", answered, kPictures,
                     wrong);
        return 1;
    }
    std::printf("%d pictures decoded off the main thread or refused, each answered once\n",
                kPictures);
    return 0;
}
