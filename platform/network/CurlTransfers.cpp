#include "network/CurlTransfers.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace engine {
namespace network {
namespace {

// One transfer in flight; lives on the network thread only.
struct Transfer {
    uint64_t id = 0;
    std::string host;
    size_t maxResponseBytes = 0;
    uint32_t pictureMaxWidth = 0;
    uint32_t pictureMaxHeight = 0;
    bool tooLarge = false;
    std::vector<char> body;
    char error[CURL_ERROR_SIZE] = {0};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    Transfer* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (bytes > transfer->maxResponseBytes - transfer->body.size()) {
        // Any count but the one given makes libcurl abort the transfer.
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

// The easy handle of a job, or null when libcurl refuses one of the settings.
CURL* makeEasy(const TransferJob& job, Transfer* transfer) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        return nullptr;
    }
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str()) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
              // Only web links, also after a redirect: never file:, ftp: or anything else.
              curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_MAXREDIRS, CurlTransfers::kMaxRedirects) == CURLE_OK &&
              // Timeouts must not raise signals in a threaded process.
              curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.timeoutMs) == CURLE_OK &&
              // Refuses an announced length at once; onBody enforces the limit on the bytes.
              curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                               static_cast<curl_off_t>(job.maxResponseBytes)) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer) == CURLE_OK;
    if (!ok) {
        curl_easy_cleanup(easy);
        return nullptr;
    }
    return easy;
}

TransferResult resultOf(CURL* easy, Transfer* transfer, CURLcode code) {
    TransferResult result;
    result.id = transfer->id;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.responseCode);
    char text[CURL_ERROR_SIZE + 64];
    if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        std::snprintf(text, sizeof text, "the answer is larger than %zu bytes",
                      transfer->maxResponseBytes);
        result.error = text;
    } else if (code != CURLE_OK) {
        result.error = transfer->error[0] != '\0' ? transfer->error : curl_easy_strerror(code);
    } else if (result.responseCode < 200 || result.responseCode > 299) {
        std::snprintf(text, sizeof text, "HTTP status %ld", result.responseCode);
        result.error = text;
    }
    result.succeeded = result.error.empty();
    if (result.succeeded) {
        result.body = std::move(transfer->body);
    }
    return result;
}

// Decodes the body of a finished picture transfer into its pixels; a picture refused or broken
// makes the transfer a failure with the decoder's reason.
void decodePicture(const Transfer& transfer, TransferResult* result) {
    if (!result->succeeded || transfer.pictureMaxWidth == 0 || transfer.pictureMaxHeight == 0) {
        return;
    }
    std::string why;
    if (!Image::decode(reinterpret_cast<const unsigned char*>(result->body.data()),
                       result->body.size(), transfer.pictureMaxWidth, transfer.pictureMaxHeight,
                       &result->picture, &why)) {
        result->succeeded = false;
        result->error = "the answer is not a picture that can be shown: " + why;
        result->body.clear();
        return;
    }
    result->isPicture = true;
}

TransferResult failedResult(uint64_t id, const char* why) {
    TransferResult result;
    result.id = id;
    result.error = why;
    return result;
}

// The host and port of the link, in lower case: what the limit per host counts. A link that does
// not parse counts as a host of its own (libcurl then refuses it).
std::string hostOf(const std::string& url) {
    std::string key = url;
    CURLU* parts = curl_url();
    if (parts == nullptr) {
        return key;
    }
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        key = std::string(host) + ":" + port;
        for (char& c : key) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
    }
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(parts);
    return key;
}

}  // namespace

CurlTransfers::CurlTransfers() {
    multi_ = curl_multi_init();
    if (multi_ == nullptr) {
        return;
    }
    try {
        thread_ = std::thread(&CurlTransfers::run, this);
    } catch (const std::system_error&) {
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
        return;
    }
    ready_ = true;
}

CurlTransfers::~CurlTransfers() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
    }
    if (multi_ != nullptr) {
        curl_multi_cleanup(multi_);
    }
}

void CurlTransfers::add(TransferJob job) {
    if (!ready_) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(Queued{std::move(job), std::chrono::steady_clock::now()});
    }
    curl_multi_wakeup(multi_);
}

std::vector<TransferResult> CurlTransfers::takeFinished() {
    std::vector<TransferResult> done;
    std::lock_guard<std::mutex> lock(mutex_);
    done.swap(finished_);
    return done;
}

void CurlTransfers::run() {
    using Clock = std::chrono::steady_clock;
    CURLM* multi = multi_;
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    std::map<std::string, int> sentToHost;
    // Waiting for a connection to their host, oldest first.
    std::list<std::pair<std::string, Queued>> waiting;
    auto finish = [this](TransferResult result) {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(std::move(result));
    };
    auto send = [&](const TransferJob& job, const std::string& host) {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = job.id;
        transfer->host = host;
        transfer->maxResponseBytes = job.maxResponseBytes;
        transfer->pictureMaxWidth = job.pictureMaxWidth;
        transfer->pictureMaxHeight = job.pictureMaxHeight;
        CURL* easy = makeEasy(job, transfer.get());
        if (easy == nullptr) {
            finish(failedResult(job.id, "libcurl refused the request"));
            return;
        }
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            finish(failedResult(job.id, "libcurl could not start the request"));
            return;
        }
        ++sentToHost[host];
        active[easy] = std::move(transfer);
    };
    for (;;) {
        std::vector<Queued> added;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) {
                break;
            }
            added.swap(incoming_);
        }
        for (Queued& queued : added) {
            std::string host = hostOf(queued.job.url);
            waiting.emplace_back(std::move(host), std::move(queued));
        }
        // Sends what its host has room for and fails what has waited too long, oldest first;
        // the nearest end of a wait bounds the sleep below.
        const Clock::time_point now = Clock::now();
        Clock::time_point wake = now + std::chrono::seconds(1);
        for (auto it = waiting.begin(); it != waiting.end();) {
            const TransferJob& job = it->second.job;
            const Clock::time_point giveUp =
                it->second.addedAt + std::chrono::milliseconds(job.queueTimeoutMs);
            auto sent = sentToHost.find(it->first);
            if (sent == sentToHost.end() || sent->second < kMaxConnectionsPerHost) {
                send(job, it->first);
            } else if (now >= giveUp) {
                char text[128];
                std::snprintf(text, sizeof text,
                              "timed out after %ld ms waiting for a free connection to its host",
                              job.queueTimeoutMs);
                finish(failedResult(job.id, text));
            } else {
                wake = std::min(wake, giveUp);
                ++it;
                continue;
            }
            it = waiting.erase(it);
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        bool connectionFreed = false;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* easy = message->easy_handle;
            CURLcode code = message->data.result;
            auto found = active.find(easy);
            curl_multi_remove_handle(multi, easy);
            if (found != active.end()) {
                auto host = sentToHost.find(found->second->host);
                if (host != sentToHost.end() && --host->second == 0) {
                    sentToHost.erase(host);
                }
                connectionFreed = true;
                TransferResult result = resultOf(easy, found->second.get(), code);
                decodePicture(*found->second, &result);
                finish(std::move(result));
                active.erase(found);
            }
            curl_easy_cleanup(easy);
        }
        if (connectionFreed && !waiting.empty()) {
            continue;  // the next in the queue goes out at once
        }
        // Sleeps until a socket is ready, a timeout of libcurl's is due, add() or the
        // destructor wakes it, or the next wait in the queue ends.
        auto sleep = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now());
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::max<long long>(sleep.count(), 0)),
                        nullptr);
    }
    for (auto& entry : active) {
        curl_multi_remove_handle(multi, entry.first);
        curl_easy_cleanup(entry.first);
    }
}

}  // namespace network
}  // namespace engine
