/*
 * Runs the main-thread side of web requests. Sending files each request under a fresh id in
 * pending_, then either hands a job to the network thread or puts a ready-made failure in
 * refused_. A scheduled step gathers the results of both, finds each request by its id and calls
 * its handler, and it stops being scheduled once nothing is pending. Nothing here takes a lock,
 * because pending_, refused_ and the limits are touched on the main thread only; what crosses
 * threads goes through CurlTransfers.
 */
#include "network/HttpClient.h"

#include <curl/curl.h>

#include "base/Log.h"
#include "base/Ref.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Scheduler.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

namespace engine {
namespace network {
namespace {

HttpClient* gInstance = nullptr;

// An empty object that only serves as the scheduler's key for the delivery step, so HttpClient
// need not be a Ref itself.
class Ticker : public Ref {
  public:
    Ticker() = default;
};

// A refused value leaves the limit as it was; the setter's name is used only for the log.
void setLimitMs(const char* setter, int milliseconds, int* limit) {
    if (milliseconds <= 0) {
        log("HttpClient::%s: %d ms refused", setter, milliseconds);
        return;
    }
    *limit = milliseconds;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) {
            return false;
        }
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (gInstance == nullptr) {
        gInstance = new HttpClient();
    }
    return gInstance;
}

void HttpClient::destroyInstance() {
    if (gInstance == nullptr) {
        return;
    }
    // deliver is still looping over this object's members while a handler runs, so deleting the
    // client here would leave that loop on freed memory.
    if (gInstance->delivering_) {
        log("HttpClient::destroyInstance: refused inside an answer's handler");
        return;
    }
    delete gInstance;
    gInstance = nullptr;
}

// libcurl's global setup comes before send can make the first CurlTransfers; the destructor undoes
// it last, after the network thread has been joined.
HttpClient::HttpClient() : ticker_(new Ticker()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() {
    // The thread stops first, so nothing finishes while the requests are let go.
    transfers_.reset();
    if (!pending_.empty()) {
        log("HttpClient: %zu requests dropped unanswered", pending_.size());
    }
    // Releasing a request can destroy it and its target, whose destructor may call back in;
    // walking a local map keeps such a call from changing the map under the loop.
    std::map<uint64_t, HttpRequest*> pending;
    pending.swap(pending_);
    for (auto& entry : pending) {
        entry.second->release();
    }
    Director::getInstance()->getScheduler()->unscheduleUpdate(ticker_);
    ticker_->release();
    curl_global_cleanup();
}

bool HttpClient::isFetchableUrl(const std::string& url) {
    size_t host = 0;
    if (startsWithNoCase(url, "http://")) {
        host = 7;
    } else if (startsWithNoCase(url, "https://")) {
        host = 8;
    } else {
        return false;
    }
    if (host >= url.size() || url[host] == '/' || url[host] == '?' || url[host] == '#') {
        return false;
    }
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters; the cast lets them through.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

void HttpClient::setConnectTimeoutMs(int milliseconds) {
    setLimitMs("setConnectTimeoutMs", milliseconds, &connectTimeoutMs_);
}

void HttpClient::setTimeoutMs(int milliseconds) {
    setLimitMs("setTimeoutMs", milliseconds, &timeoutMs_);
}

void HttpClient::setQueueTimeoutMs(int milliseconds) {
    setLimitMs("setQueueTimeoutMs", milliseconds, &queueTimeoutMs_);
}

void HttpClient::setMaxResponseBytes(size_t bytes) {
    if (bytes == 0) {
        log("HttpClient::setMaxResponseBytes: 0 bytes refused");
        return;
    }
    maxResponseBytes_ = bytes;
}

void HttpClient::send(HttpRequest* request) {
    if (request == nullptr) {
        log("HttpClient::send: no request");
        return;
    }
    // Retained, filed and scheduled before any check, so a refused request takes the same way to
    // its handler as a sent one.
    request->retain();
    uint64_t id = nextId_++;
    pending_[id] = request;
    scheduleDelivery();
    // The link is not logged: picture links may carry a login token.
    if (!isFetchableUrl(request->getUrl())) {
        log("HttpClient: request \"%s\" refused: only http and https links are fetched",
            request->getTag().c_str());
        answerLater(id, "only http and https links are fetched");
        return;
    }
    // Made for the first link that passes the check, so refused links alone start no thread.
    if (transfers_ == nullptr) {
        transfers_ = std::make_unique<CurlTransfers>();
    }
    if (!transfers_->isReady()) {
        log("HttpClient: request \"%s\" failed: the network thread could not start",
            request->getTag().c_str());
        answerLater(id, "the network thread could not start");
        return;
    }
    TransferJob job;
    job.id = id;
    job.url = request->getUrl();
    // The limits are copied into the job, so a setter called later affects only later requests.
    job.maxResponseBytes = maxResponseBytes_;
    job.connectTimeoutMs = connectTimeoutMs_;
    job.timeoutMs = timeoutMs_;
    job.queueTimeoutMs = queueTimeoutMs_;
    if (request->wantsPicture()) {
        job.pictureMaxWidth = static_cast<uint32_t>(request->getPictureMaxWidth());
        job.pictureMaxHeight = static_cast<uint32_t>(request->getPictureMaxHeight());
    }
    transfers_->add(std::move(job));
}

// The other fields keep their defaults, so the handler sees a failure with status 0 and an empty
// body.
void HttpClient::answerLater(uint64_t id, const std::string& error) {
    TransferResult result;
    result.id = id;
    result.error = error;
    refused_.push_back(std::move(result));
}

void HttpClient::scheduleDelivery() {
    // Scheduled again on every send: a director reset unschedules everything.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler->isUpdateScheduled(ticker_)) {
        scheduler->scheduleUpdate(ticker_, Scheduler::PRIORITY_SYSTEM, false,
                                  [this](float) { deliver(); });
    }
}

void HttpClient::deliver() {
    std::vector<TransferResult> ready;
    // Swapping leaves refused_ empty for the handlers: a refused link sent from one is answered at
    // the next step, not added to the list being walked.
    ready.swap(refused_);
    if (transfers_ != nullptr) {
        for (TransferResult& result : transfers_->takeFinished()) {
            ready.push_back(std::move(result));
        }
    }
    delivering_ = true;
    for (TransferResult& result : ready) {
        auto found = pending_.find(result.id);
        if (found == pending_.end()) {
            continue;
        }
        HttpRequest* request = found->second;
        // Erased before the handler runs, so the handler may send again and change the map freely.
        // The client's reference is kept until the release below.
        pending_.erase(found);
        // Not autoreleased: the request and its target go as soon as the handler returns.
        HttpResponse* response = new HttpResponse(request);
        response->setSucceed(result.succeeded);
        response->setResponseCode(result.responseCode);
        response->setResponseData(std::move(result.body));
        response->setErrorBuffer(result.error);
        if (result.isPicture) {
            // Only the finished pixels are taken over here; nothing is decoded on this thread.
            Image* image = Image::create();
            // A picture whose pixels are not accepted turns an answer already marked as succeeded
            // into a failure.
            if (image->initWithRawData(std::move(result.picture.rgba), result.picture.width,
                                       result.picture.height)) {
                response->setImage(image);
            } else {
                response->setSucceed(false);
                response->setErrorBuffer("the decoded picture could not be kept");
            }
        }
        Ref* target = request->getTarget();
        SEL_HttpResponse selector = request->getSelector();
        if (target != nullptr && selector != nullptr) {
            (target->*selector)(this, response);
        } else {
            log("HttpClient: the answer to \"%s\" has no handler", request->getTag().c_str());
        }
        response->release();
        request->release();
    }
    delivering_ = false;
    // Checked after the handlers have run: a request sent by one of them keeps the step scheduled.
    if (pending_.empty()) {
        Director::getInstance()->getScheduler()->unscheduleUpdate(ticker_);
    }
}

}  // namespace network
}  // namespace engine
