#pragma once
// The property-list reader: XML and binary ".plist" files into engine values. A binary list is
// checked before it is expanded (see BinaryPropertyList.h).

#include <cstddef>
#include <string>

#include "base/Value.h"

namespace engine {

class PropertyList {
  public:
    // Texts larger than this are refused without parsing.
    static constexpr size_t kMaxBytes = 8u * 1024u * 1024u;
    // Nesting deeper than this is refused (a deep file must not exhaust the stack).
    static constexpr int kMaxDepth = 64;
    // A binary list that would expand to more values than this (its objects are shared by
    // reference, so a small file can describe a huge tree) is refused before it is expanded.
    static constexpr size_t kMaxBinaryValues = 100000;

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
