/*
 * Answers HTTP requests on the loopback address from a table of replies kept by path. One thread
 * accepts connections and starts another for each; that thread reads the request head, counts the
 * hit, copies the reply, waits out any hold and delay, then sends and closes. One mutex guards the
 * table, the counts and the two flags, and one condition variable wakes the waiting threads on
 * release or stop. The destructor raises the stop flag, then joins the acceptor before the
 * connection threads.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace zozi_test {
namespace {

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

void sendAll(int connection, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, so the loop goes on from there. MSG_NOSIGNAL turns
        // a closed peer into an error return; without it SIGPIPE could end the test process.
        ssize_t n = ::send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;  // the client has gone (a timeout or a refused size); nothing to do
        }
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        ADD_FAILURE() << "loopback server: no socket: " << std::strerror(errno);
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "loopback server: cannot listen: " << std::strerror(errno);
        ::close(fd);
        return;
    }
    // Stored only once everything has succeeded, so ok() stays false after a failure. The thread
    // starts last because it uses listener_ at once.
    listener_ = fd;
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread(&LoopbackHttpServer::acceptLoop, this);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that a thread between testing its condition and going to sleep
        // cannot miss the notify.
        stopping_ = true;
    }
    changed_.notify_all();
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    // The acceptor has stopped, so the list no longer grows.
    for (std::thread& connection : connections_) {
        connection.join();
    }
    if (listener_ >= 0) {
        ::close(listener_);
    }
}

void LoopbackHttpServer::route(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = std::move(reply);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = hits_.find(path);
    return found == hits_.end() ? 0 : found->second;
}

void LoopbackHttpServer::holdReplies() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
}

void LoopbackHttpServer::releaseReplies() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

bool LoopbackHttpServer::waitForRelease() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || !held_; });
    return !stopping_;
}

bool LoopbackHttpServer::waitFor(int milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_for gives the condition's value, so a full delay yields true and a stop false.
    // releaseReplies notifies the same variable, but that wake-up does not cut the delay short.
    return !changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                              [this] { return stopping_; });
}

void LoopbackHttpServer::acceptLoop() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) {
                return;
            }
        }
        pollfd ready{listener_, POLLIN, 0};
        // The 20 ms limit brings the loop back to test stopping_; a bare accept could block the
        // destructor's join for good.
        if (::poll(&ready, 1, 20) <= 0) {
            continue;
        }
        int connection = ::accept(listener_, nullptr, nullptr);
        if (connection >= 0) {
            connections_.emplace_back(&LoopbackHttpServer::serve, this, connection);
        }
    }
}

void LoopbackHttpServer::serve(int connection) {
    std::string head;
    char buffer[1024];
    // Reads up to the blank line that ends the head, and stops early after 2 seconds of silence, a
    // closed peer or 16384 bytes. Whatever arrived is still handled as a request.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        pollfd ready{connection, POLLIN, 0};
        if (::poll(&ready, 1, 2000) <= 0) {
            break;
        }
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        head.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    std::string path;
    size_t start = head.find(' ');
    if (start != std::string::npos) {
        size_t end = head.find(' ', start + 1);
        // For "GET /a HTTP/1.1" start is 3 and end is 6, so two characters from index 4 give "/a".
        path = head.substr(start + 1, end == std::string::npos ? end : end - start - 1);
    }
    Reply reply;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the hold, so a test can see the request arrive while its reply is still
        // held.
        ++hits_[path];
        auto found = replies_.find(path);
        if (found != replies_.end()) {
            reply = found->second;
        } else {
            reply.status = 404;
            reply.body = "<html>not found</html>";
        }
    }
    if (!waitForRelease()) {
        ::close(connection);
        return;
    }
    if (reply.delayMs <= 0 || waitFor(reply.delayMs)) {
        sendReply(connection, reply);
    }
    ::close(connection);
}

void LoopbackHttpServer::sendReply(int connection, const Reply& reply) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) +
                       "\r\nConnection: close\r\n";
    for (const auto& header : reply.headers) {
        head += header.first + ": " + header.second + "\r\n";
    }
    if (!reply.chunked) {
        sendAll(connection, head + "Content-Length: " + std::to_string(reply.body.size()) +
                                "\r\n\r\n" + reply.body);
        return;
    }
    sendAll(connection, head + "Transfer-Encoding: chunked\r\n\r\n");
    const size_t piece = 4096;
    // A 10000-byte body goes out as pieces of 4096, 4096 and 1808 bytes, with the hex sizes 1000,
    // 1000 and 710. The zero-size chunk after the loop ends the body.
    for (size_t at = 0; at < reply.body.size(); at += piece) {
        std::string part = reply.body.substr(at, piece);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        sendAll(connection, size + part + "\r\n");
    }
    sendAll(connection, "0\r\n\r\n");
}

}  // namespace zozi_test
