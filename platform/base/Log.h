#pragma once
// The engine log: printf-style lines written to stderr, one line per call.
// The game's entry and exit lines ("+Class::method", "-Class::method") go through it too.

#include <functional>
#include <string>

namespace engine {

// Formats one line and hands it to the sink (stderr unless a test installed its own).
// A trailing newline is added when the text has none.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives each finished line without its newline. Installing an empty function restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
