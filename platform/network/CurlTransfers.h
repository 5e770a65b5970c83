#pragma once
// The HTTP client's network thread: runs every transfer through one libcurl multi handle, so any
// number of downloads share a single thread, and hands the finished ones back to the client.
//
// Only plain data crosses between threads (jobs in, results out, each under the lock); no engine
// object is touched and nothing is logged off the main thread. Every method is called on the
// main thread.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace network {

struct TransferJob {
    uint64_t id = 0;
    std::string url;
    size_t maxResponseBytes = 0;
    long connectTimeoutMs = 0;
    long timeoutMs = 0;
};

struct TransferResult {
    uint64_t id = 0;
    bool succeeded = false;
    long responseCode = 0;
    std::vector<char> body;  // empty unless succeeded
    std::string error;       // empty when succeeded
};

class CurlTransfers {
  public:
    // At most this many connections to one host at once; further transfers to it wait.
    static constexpr long kMaxConnectionsPerHost = 6;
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
    // Queues a transfer; the thread starts it at once.
    void add(TransferJob job);
    // The transfers finished since the last call, in the order they finished.
    std::vector<TransferResult> takeFinished();

  private:
    void run();

    void* multi_ = nullptr;  // the CURLM, made and freed on the main thread
    bool ready_ = false;
    std::mutex mutex_;
    std::vector<TransferJob> incoming_;
    std::vector<TransferResult> finished_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace network
}  // namespace engine
