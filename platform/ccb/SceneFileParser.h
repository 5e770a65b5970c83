#pragma once
// Reads the text of a scene file (format in FORMAT.md) into a SceneDescription.
//
// The document's shape is checked strictly: a text that is not JSON, a wrong "version", a
// missing or malformed root, a node without a "class", children or sequences of the wrong kind,
// nesting deeper than kMaxDepth, or an animation naming an unknown sequence fail the whole
// file. A single property of the wrong shape, or an unknown key, is skipped with a log line
// naming the file and the node; the rest of the file still loads.

#include <string>

#include "ccb/SceneDescription.h"

namespace engine {
namespace ccb {

class SceneFileParser {
  public:
    // Deepest child nesting accepted (the root is depth 0).
    static constexpr int kMaxDepth = 64;

    // Parses text into *out. label names the file in log lines. False when the file cannot be
    // used; *error (if given) then says why, and *out is left empty.
    static bool parse(const std::string& text, const std::string& label, SceneDescription* out,
                      std::string* error = nullptr);
};

}  // namespace ccb
}  // namespace engine
