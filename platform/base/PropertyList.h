#pragma once
// The property-list reader: XML and binary ".plist" files into engine values.

#include <string>

#include "base/Value.h"

namespace engine {

class PropertyList {
  public:
    // Texts larger than this are refused without parsing.
    static constexpr size_t kMaxBytes = 8u * 1024u * 1024u;
    // Nesting deeper than this is refused (a deep file must not exhaust the stack).
    static constexpr int kMaxDepth = 64;

    // Parses XML or binary property-list bytes. Returns false (logged, *out null) when the
    // bytes are not a property list.
    static bool parse(const std::string& bytes, Value* out);
    // Reads and parses a whole file.
    static bool readFile(const std::string& path, Value* out);
    // The root dictionary of a file; empty when the file is missing, unreadable or its root is
    // not a dictionary.
    static ValueMap dictionaryFromFile(const std::string& path);
    // The root array of a file; empty likewise.
    static ValueVector arrayFromFile(const std::string& path);
};

}  // namespace engine
