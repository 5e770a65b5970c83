#pragma once
// Shared test support: temporary directories, log capture and the recording host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/RecordingHostBridge.h"

namespace zozi_test {

// Gives the whole process a scratch root under /tmp, removed at the end.
class ProcessEnvironment : public ::testing::Environment {
  public:
    void SetUp() override;
    void TearDown() override;
    static const std::string& root();
};

// A fresh, empty directory under the process's scratch root.
std::string makeTempDir(const std::string& label);

// Writes a file (creating its directory); fails the test when it cannot.
void writeFile(const std::string& path, const std::string& data);
std::string readFile(const std::string& path);

// Collects the engine log while alive; lines still reach stderr when echo is true. Captures
// nest: while an inner one is alive it takes the lines, and the outer one takes them again
// once it is gone.
class LogCapture {
  public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    // True when some line contains the text.
    bool contains(const std::string& text) const;
    size_t count(const std::string& text) const;

  private:
    void install();

    std::vector<std::string> lines_;
    bool echo_ = false;
    LogCapture* outer_ = nullptr;
};

// A fixture for game code: fresh writable and asset directories, fresh settings, a recording
// host installed as the current bridge, the clock fixed at 2026-03-10 12:00 UTC and the random
// generator seeded with 1.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    host::RecordingHostBridge host_;
    std::string writable_;
    std::string assets_;
};

}  // namespace zozi_test
