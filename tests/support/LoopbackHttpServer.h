#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests of the HTTP client: each path answers with
// a scripted reply, and the server counts the requests each path received.
//
// It binds a free port when made and serves until destroyed, one thread per connection, one
// request per connection. A path without a reply answers 404.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zozi_test {

class LoopbackHttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        // Extra header lines, such as {"Location", "file:///etc/passwd"}.
        std::vector<std::pair<std::string, std::string>> headers;
        // Sent in chunks without a Content-Length, so the client cannot know the size ahead.
        bool chunked = false;
        // Waited before anything of the reply is sent.
        int delayMs = 0;
    };

    // Fails the running test when no port can be bound (check ok()).
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool ok() const { return listener_ >= 0; }
    void route(const std::string& path, Reply reply);
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path) const;
    int hits(const std::string& path) const;
    // While held, every request is read and counted but its reply waits until the replies are
    // released (or the server stops), so a test decides when the answers can come.
    void holdReplies();
    void releaseReplies();

  private:
    void acceptLoop();
    void serve(int connection);
    void sendReply(int connection, const Reply& reply);
    // Waits for the delay; false when the server stops first.
    bool waitFor(int milliseconds);
    // Waits while the replies are held; false when the server stops first.
    bool waitForRelease();

    int listener_ = -1;
    uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // the server stops or the replies are released
    bool stopping_ = false;
    bool held_ = false;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> hits_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

}  // namespace zozi_test
