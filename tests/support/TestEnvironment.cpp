/*
 * Scratch directories, log capture and per-test global state for the tests. The process
 * environment makes one root directory, and each directory from makeTempDir lies beneath it, so
 * removing the root clears them together. GameTest points the engine's process-wide settings at
 * two such directories before a test, then undoes the clock, host and write fault afterwards. Log
 * captures form a chain through a shared pointer to the innermost one.
 */
#include "support/TestEnvironment.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/MainThread.h"
#include "base/UserDefault.h"

namespace zozi_test {
namespace {

std::string gRoot;
int gCounter = 0;

}  // namespace

// mkdtemp fills in the X's of its argument, so the pattern must be a writable array. If it fails,
// gRoot stays empty and TearDown removes nothing.
void ProcessEnvironment::SetUp() {
    char pattern[] = "/tmp/zozi-test-XXXXXX";
    char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    gRoot = made;
    engine::FileUtils::setWritablePath(gRoot + "/writable");
    engine::FileUtils::setAssetPath(gRoot + "/assets");
}

void ProcessEnvironment::TearDown() {
    if (!gRoot.empty() && std::getenv("ZOZI_KEEP_TEST_FILES") == nullptr) {
        std::string command = "rm -rf '" + gRoot + "'";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "could not remove %s\n", gRoot.c_str());
        }
    }
}

const std::string& ProcessEnvironment::root() {
    return gRoot;
}

// The counter is shared by all labels: a first "writable" gives writable-1, then "assets" gives
// assets-2.
std::string makeTempDir(const std::string& label) {
    std::string dir = gRoot + "/" + label + "-" + std::to_string(++gCounter);
    engine::FileUtils::createDirectories(dir);
    return dir;
}

// A failed ASSERT returns from this function only; the caller runs on.
void writeFile(const std::string& path, const std::string& data) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        engine::FileUtils::createDirectories(path.substr(0, slash));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out.good()) << "cannot write " << path;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

namespace {
LogCapture* gInnermostCapture = nullptr;
}  // namespace

LogCapture::LogCapture(bool echo) : echo_(echo), outer_(gInnermostCapture) {
    gInnermostCapture = this;
    install();
}

// Captures must end in reverse order of creation, because outer_ is a plain pointer.
LogCapture::~LogCapture() {
    gInnermostCapture = outer_;
    if (outer_ != nullptr) {
        outer_->install();
    } else {
        engine::setLogSink(nullptr);
    }
}

void LogCapture::install() {
    engine::setLogSink([this](const std::string& line) {
        lines_.push_back(line);
        if (echo_) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    });
}

bool LogCapture::contains(const std::string& text) const {
    return count(text) > 0;
}

// Counts matching lines, not occurrences: a line holding the text twice adds one.
size_t LogCapture::count(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

void GameTest::SetUp() {
    writable_ = makeTempDir("writable");
    assets_ = makeTempDir("assets");
    engine::FileUtils::setWritablePath(writable_);
    engine::FileUtils::setAssetPath(assets_);
    engine::UserDefault::purgeSharedUserDefault();
    engine::Clock::setFixedTime(1773144000);  // 2026-03-10 12:00:00 UTC
    srand48(1);
    engine::MainThread::reset();
    host::setCurrent(&host_);
}

void GameTest::TearDown() {
    engine::MainThread::reset();
    // host_ dies with the fixture, so the global pointer must not outlive it.
    host::setCurrent(nullptr);
    engine::Clock::clearFixedTime();
    engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::None);
    engine::UserDefault::purgeSharedUserDefault();
}

}  // namespace zozi_test
