/*
 * Turns property-list bytes into a Value tree in stages: a size check, a nesting check suited to
 * the format, libplist's own reader, then a recursive copy of its nodes. The file functions read
 * under the same size limit and pass the bytes to parse. A failure at any stage leaves a null
 * Value and a log line, which the dictionary and array readers turn into an empty container. The
 * node tree belongs to parse, which frees it once the copy is done.
 */
#include "base/PropertyList.h"

#include <plist/plist.h>

#include <cstdlib>

#include "base/BinaryPropertyList.h"
#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {
namespace {

// Counts the deepest <dict>/<array> nesting of an XML text without parsing it, so that a
// hostile file is refused before the recursive reader sees it.
bool xmlTooDeep(const std::string& bytes) {
    // For <array><dict><array/></dict></array> the depth goes 1, 2, stays 2 at the self-closing
    // tag, then falls to 1 and 0.
    int depth = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] != '<') {
            continue;
        }
        bool closing = bytes[i + 1] == '/';
        // When the text ends in "</", this position equals the size, which compare still accepts
        // without throwing.
        size_t at = i + (closing ? 2 : 1);
        bool opensContainer =
            bytes.compare(at, 4, "dict") == 0 || bytes.compare(at, 5, "array") == 0;
        if (!opensContainer) {
            continue;
        }
        // A tag that is never closed gives npos and counts as an opening one.
        size_t close = bytes.find('>', at);
        bool selfClosing = close != std::string::npos && close > 0 && bytes[close - 1] == '/';
        if (closing) {
            --depth;
        } else if (!selfClosing && ++depth > PropertyList::kMaxDepth) {
            return true;
        }
    }
    return false;
}

// Copies one node and everything below it into *out. Only the depth limit makes it return false,
// here or in a nested call, which is why parse can report any failure as too deep.
bool convert(plist_t node, Value* out, int depth) {
    // The root has depth 0. With 64 nested containers the innermost is at depth 63 and its items
    // at 64, which passes; this agrees with xmlTooDeep, which refuses the 65th open container.
    if (depth > PropertyList::kMaxDepth) {
        return false;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            *out = Value(b != 0);
            return true;
        }
        case PLIST_UINT: {
            // A stored -1 arrives as 18446744073709551615, and the cast below turns it back into
            // -1.
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // The reader keeps signed integers in two's complement.
            *out = Value(static_cast<int64_t>(u));
            return true;
        }
        case PLIST_REAL: {
            double d = 0.0;
            plist_get_real_val(node, &d);
            *out = Value(d);
            return true;
        }
        case PLIST_STRING: {
            // The pointer form: libplist's copying reader asserts on a text holding a zero byte.
            uint64_t length = 0;
            // This pointer leads into the node, so it is copied and not freed, unlike the buffer
            // of the data case.
            const char* text = plist_get_string_ptr(node, &length);
            *out = Value(text != nullptr ? std::string(text, length) : std::string());
            return true;
        }
        case PLIST_KEY:
            // A stray <key> outside a dictionary; libplist asserts when it is read as text.
            *out = Value(std::string());
            return true;
        case PLIST_DATA: {
            char* data = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &data, &length);
            *out = Value::data(data != nullptr ? std::string(data, length) : std::string());
            // libplist allocated this buffer for the caller; the Value already has its own copy.
            std::free(data);
            return true;
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            // The two parts become one number of seconds: 10 and 500000 give 10.5.
            plist_get_date_val(node, &sec, &usec);
            *out = Value::date(sec + usec / 1e6);
            return true;
        }
        case PLIST_ARRAY: {
            ValueVector items;
            uint32_t n = plist_array_get_size(node);
            items.reserve(n);
            for (uint32_t i = 0; i < n; ++i) {
                Value item;
                if (!convert(plist_array_get_item(node, i), &item, depth + 1)) {
                    return false;
                }
                items.push_back(std::move(item));
            }
            *out = Value(std::move(items));
            return true;
        }
        case PLIST_DICT: {
            ValueMap members;
            plist_dict_iter it = nullptr;
            // The iterator is allocated by libplist, so the paths below leave the loop by break,
            // not return, to reach the free after it.
            plist_dict_new_iter(node, &it);
            bool ok = true;
            while (it != nullptr) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, it, &key, &value);
                // A null value marks the end of the dictionary.
                if (value == nullptr) {
                    std::free(key);
                    break;
                }
                Value converted;
                ok = convert(value, &converted, depth + 1);
                if (ok && key != nullptr) {
                    members[key] = std::move(converted);
                }
                // The key is a copy owned by the caller and is freed whether or not the conversion
                // worked.
                std::free(key);
                if (!ok) {
                    break;
                }
            }
            std::free(it);
            if (!ok) {
                return false;
            }
            *out = Value(std::move(members));
            return true;
        }
        // Other node kinds become a null Value and count as success, so one such item does not
        // reject the whole list.
        default:
            *out = Value();
            return true;
    }
}

}  // namespace

bool PropertyList::parse(const std::string& bytes, Value* out) {
    *out = Value();
    if (bytes.empty()) {
        log("PropertyList: empty text");
        return false;
    }
    // Besides bounding the work, this limit of 8388608 bytes keeps the casts of the size to
    // uint32_t below from losing anything.
    if (bytes.size() > kMaxBytes) {
        log("PropertyList: text of %zu bytes refused", bytes.size());
        return false;
    }
    bool binary = plist_is_binary(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0;
    if (!binary && xmlTooDeep(bytes)) {
        log("PropertyList: nesting deeper than %d refused", kMaxDepth);
        return false;
    }
    // The binary reader expands shared objects and recurses as deep as the file nests, before
    // any check of ours could run on its result: the object table is checked first.
    BinaryPropertyListLimits limits;
    limits.maxDepth = kMaxDepth;
    limits.maxValues = kMaxBinaryValues;
    limits.maxPayloadBytes = kMaxBytes;
    std::string why;
    if (binary && !checkBinaryPropertyList(bytes, limits, &why)) {
        log("PropertyList: binary list refused: %s", why.c_str());
        return false;
    }
    plist_t root = nullptr;
    if (binary) {
        plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    } else {
        plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    }
    // The reader's return code is not used: a root that is still null is the sign of failure.
    if (root == nullptr) {
        log("PropertyList: not a property list");
        return false;
    }
    bool ok = convert(root, out, 0);
    plist_free(root);
    if (!ok) {
        *out = Value();
        log("PropertyList: nesting deeper than %d refused", kMaxDepth);
    }
    return ok;
}

bool PropertyList::readFile(const std::string& path, Value* out) {
    std::string bytes;
    if (!FileUtils::readFile(path, &bytes, kMaxBytes)) {
        *out = Value();
        log("PropertyList: cannot read %s", path.c_str());
        return false;
    }
    // No log line is needed here, as parse writes its own for each refusal.
    return parse(bytes, out);
}

ValueMap PropertyList::dictionaryFromFile(const std::string& path) {
    Value root;
    if (!readFile(path, &root)) {
        return ValueMap();
    }
    // asValueMap returns a reference into root or to a shared empty map; returning by value copies
    // it before root is destroyed.
    return root.asValueMap();
}

ValueVector PropertyList::arrayFromFile(const std::string& path) {
    Value root;
    if (!readFile(path, &root)) {
        return ValueVector();
    }
    return root.asValueVector();
}

}  // namespace engine
