#pragma once
// Shared set-up of the fuzz harnesses: a scratch writable directory, a silent log and a
// configuration with the shipped creature table.

#include <cstdlib>
#include <string>

#include "base/FileUtils.h"
#include "base/Log.h"

inline void fuzzSetUp() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    char pattern[] = "/tmp/zozi-fuzz-XXXXXX";
    const char* dir = mkdtemp(pattern);
    engine::FileUtils::setWritablePath(dir != nullptr ? dir : "/tmp");
    engine::setLogSink([](const std::string&) {});
}
