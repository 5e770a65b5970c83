#pragma once
// The HTTP client's network thread: runs every transfer through one libcurl multi handle, so any
// number of downloads share a single thread, and hands the finished ones back to the client.
//
// Transfers to one host beyond kMaxConnectionsPerHost wait in this class's queue, in the order
// they were added, and are handed to libcurl only when one to that host finishes: a transfer's
// limits then count from when it is sent, never from the wait behind slower ones. A transfer that
// waits longer than its queue limit fails without being sent, saying so.
//
// A picture asked for is decoded on this thread as its transfer finishes, so the main thread only
// takes the finished pixels. Only plain data crosses between threads (jobs in, results out, each
// under the lock); no engine object is touched and nothing is logged off the main thread. Every
// method is called on the main thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Image.h"

namespace engine {
namespace network {

struct TransferJob {
    uint64_t id = 0;
    std::string url;
    size_t maxResponseBytes = 0;
    long connectTimeoutMs = 0;  // from when it is sent
    long timeoutMs = 0;         // from when it is sent, connecting included
    long queueTimeoutMs = 0;    // the longest wait for a connection to its host
    // Above 0: the body is decoded as a picture of at most this size (Image::decode).
    uint32_t pictureMaxWidth = 0;
    uint32_t pictureMaxHeight = 0;
};

struct TransferResult {
    uint64_t id = 0;
    bool succeeded = false;
    long responseCode = 0;
    std::vector<char> body;  // empty unless succeeded
    bool isPicture = false;  // a picture asked for and decoded into `picture`
    Image::Pixels picture;
    std::string error;  // empty when succeeded
};

class CurlTransfers {
  public:
    // At most this many transfers to one host (of the link asked for) at once; further
    // transfers to it wait in the queue.
    static constexpr int kMaxConnectionsPerHost = 6;
    // Redirects followed, each to an http or https link only.
    static constexpr long kMaxRedirects = 5;

    // Makes the multi handle and starts the thread; check isReady.
    CurlTransfers();
    // Abandons the transfers in flight and the finished ones not taken, and joins the thread.
    ~CurlTransfers();
    CurlTransfers(const CurlTransfers&) = delete;
    CurlTransfers& operator=(const CurlTransfers&) = delete;

    // False when libcurl or the thread could not be set up; nothing is fetched then.
    bool isReady() const { return ready_; }
    // Queues a transfer; the thread sends it at once, or when its host has a connection free.
    void add(TransferJob job);
    // The transfers finished since the last call, in the order they finished.
    std::vector<TransferResult> takeFinished();

  private:
    struct Queued {
        TransferJob job;
        std::chrono::steady_clock::time_point addedAt;
    };

    void run();

    void* multi_ = nullptr;  // the CURLM, made and freed on the main thread
    bool ready_ = false;
    std::mutex mutex_;
    std::vector<Queued> incoming_;
    std::vector<TransferResult> finished_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace network
}  // namespace engine
