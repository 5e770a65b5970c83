#pragma once
// The engine's HTTP client: fetches web links (friends' pictures) off the main thread and hands
// each answer to its request's handler on the main thread, at a frame of the director.
//
//   HttpRequest* request = HttpRequest::create();
//   request->setUrl(friend.imageUrl);
//   request->setTag("7");
//   request->setResponseCallback(this, httpresponse_selector(FriendsMFS::onPicture));
//   HttpClient::getInstance()->send(request);
//
// Every request sent gets exactly one answer, in whatever order the transfers finish; a request
// the client refuses (a link other than http or https) is answered too, as a failure, at the
// next frame and never inside send. Redirects are followed to http and https links only. A body
// larger than the size limit and a request slower than the timeout fail. Requests to a host that
// already has CurlTransfers::kMaxConnectionsPerHost in flight wait their turn; the connect limit
// and the timeout count from when a request goes out, and one that waits longer than the queue
// limit fails without being sent. Answers wait while the director is paused. Everything here is
// called on the main thread, the one that steps the director.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "network/CurlTransfers.h"

namespace engine {
class Ref;

namespace network {

class HttpRequest;

class HttpClient {
  public:
    static constexpr size_t kDefaultMaxResponseBytes = 4u * 1024u * 1024u;
    static constexpr int kDefaultConnectTimeoutMs = 10000;
    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr int kDefaultQueueTimeoutMs = 60000;

    // The one shared client, made on first use.
    static HttpClient* getInstance();
    // Stops the client: transfers in flight are abandoned and the requests waiting for an answer
    // are released unanswered (their targets with them). The next getInstance makes a new client
    // with the default limits. Refused inside an answer's handler.
    static void destroyInstance();

    // Whether the client fetches the link: "http://" or "https://" (in any case) and a host,
    // with no space or control character anywhere.
    static bool isFetchableUrl(const std::string& url);

    // Sends a GET of the request's URL. The client retains the request until its handler has
    // returned. A null request is refused with a log line.
    void send(HttpRequest* request);

    // Limits of the requests sent from now on; a value of 0 or less is refused with a log line.
    // The connect limit and the timeout count from when the request goes out; the timeout covers
    // the whole request, redirects and body included. The queue limit is the longest a request
    // waits for a free connection to its host.
    void setConnectTimeoutMs(int milliseconds);
    int getConnectTimeoutMs() const { return connectTimeoutMs_; }
    void setTimeoutMs(int milliseconds);
    int getTimeoutMs() const { return timeoutMs_; }
    void setQueueTimeoutMs(int milliseconds);
    int getQueueTimeoutMs() const { return queueTimeoutMs_; }
    void setMaxResponseBytes(size_t bytes);
    size_t getMaxResponseBytes() const { return maxResponseBytes_; }

    // Requests sent whose handler has not run yet.
    size_t getPendingCount() const { return pending_.size(); }

  private:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void answerLater(uint64_t id, const std::string& error);
    void scheduleDelivery();
    // The per-frame step while answers are awaited: hands every finished one to its handler.
    void deliver();

    // The scheduler's target for the delivery step.
    Ref* ticker_ = nullptr;
    std::unique_ptr<CurlTransfers> transfers_;
    // Answers made on the main thread (refused links), delivered with the next step.
    std::vector<TransferResult> refused_;
    std::map<uint64_t, HttpRequest*> pending_;  // retained
    uint64_t nextId_ = 1;
    bool delivering_ = false;
    int connectTimeoutMs_ = kDefaultConnectTimeoutMs;
    int timeoutMs_ = kDefaultTimeoutMs;
    int queueTimeoutMs_ = kDefaultQueueTimeoutMs;
    size_t maxResponseBytes_ = kDefaultMaxResponseBytes;
};

}  // namespace network
}  // namespace engine
