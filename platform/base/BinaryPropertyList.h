#pragma once
// A check of a binary property list ("bplist00") before it is expanded.
//
// A binary list is a table of objects that refer to each other by index, so a small file can
// describe a huge tree: an array that names the next array twice, 26 times over, expands to 2^26
// values, and a chain of 100,000 arrays nests deeper than any reader's stack. The check walks the
// object table without recursion and without expanding anything, and refuses a list that is not
// well formed, refers to itself, nests deeper than the limit or would expand past the limits.
//
// Layout: the 8-byte header "bplist00"; the objects, each a marker byte (type in the high
// nibble, a size or count in the low one; 0xF means an integer object with the count follows)
// and its payload; the offset table (one big-endian offset per object); and a 32-byte trailer:
// 6 unused bytes, the offset size, the object-reference size, then three big-endian 64-bit
// numbers: the object count, the top object and the offset table's position.

#include <cstddef>
#include <string>

namespace engine {

struct BinaryPropertyListLimits {
    // Nested arrays, sets and dictionaries, the top one counting as 1.
    int maxDepth = 64;
    // Values of the expanded tree (every container, key and scalar, once per reference).
    size_t maxValues = 100000;
    // Bytes of texts and data in the expanded tree.
    size_t maxPayloadBytes = 16u * 1024u * 1024u;
};

// True when the bytes are a whole binary property list within the limits; otherwise false with
// *why (when given) naming the first fault.
bool checkBinaryPropertyList(const std::string& bytes, const BinaryPropertyListLimits& limits,
                             std::string* why = nullptr);

}  // namespace engine
