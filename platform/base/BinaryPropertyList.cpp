/*
 * Validates the bytes of a bplist00 property list and bounds what it would expand to, without
 * building any of its values. The trailer gives the number widths and the place of the offset
 * table, each table entry is then parsed into a small record, and a walk from the top object adds
 * up values, payload bytes and nesting. The order matters: the walk indexes records by reference
 * without testing them, because the parse has already refused references out of range. The first
 * failure ends the check and supplies the message.
 */
#include "base/BinaryPropertyList.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr size_t kHeaderSize = 8;
// Read here as one-byte widths at offsets 6 and 7, then three 8-byte numbers from offset 8.
constexpr size_t kTrailerSize = 32;

// One object of the table, as far as the walk needs it.
struct Object {
    size_t payloadBytes = 0;  // texts and data
    size_t refsAt = 0;        // where its references start (containers)
    size_t refCount = 0;      // references it holds (a dictionary: keys and values)
    bool container = false;   // an array, a set or a dictionary
};

// Keeps a pointer into the caller's string, which must outlive it and stay unchanged.
class Checker {
  public:
    Checker(const std::string& bytes, const BinaryPropertyListLimits& limits)
        : data_(reinterpret_cast<const unsigned char*>(bytes.data())),
          size_(bytes.size()),
          limits_(limits) {}

    bool run() {
        // The length test comes first, so that the comparison and the trailer reads stay inside
        // the buffer.
        if (size_ < kHeaderSize + kTrailerSize || std::memcmp(data_, "bplist00", 8) != 0) {
            return fail("not a binary property list");
        }
        const unsigned char* trailer = data_ + size_ - kTrailerSize;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        uint64_t count = bigEndian(trailer + 8, 8);
        uint64_t top = bigEndian(trailer + 16, 8);
        uint64_t table = bigEndian(trailer + 24, 8);
        objectsEnd_ = size_ - kTrailerSize;
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) {
            return fail("bad offset or reference size");
        }
        // Dividing the room avoids overflow in count * offsetSize_. With 12 bytes between the
        // table and the trailer and 2-byte offsets, at most 6 objects pass.
        if (count == 0 || top >= count || table < kHeaderSize || table > objectsEnd_ ||
            count > (objectsEnd_ - table) / offsetSize_) {
            return fail("bad object table");
        }
        // Sized in full before any object is read, since readObject() checks references against
        // this size and an object may refer to a later one.
        objects_.resize(static_cast<size_t>(count));
        for (size_t i = 0; i < objects_.size(); ++i) {
            uint64_t at = bigEndian(data_ + table + i * offsetSize_, offsetSize_);
            if (at < kHeaderSize || at >= objectsEnd_ || !readObject(static_cast<size_t>(at), i)) {
                return fail("object " + std::to_string(i) + " is not well formed");
            }
        }
        return walk(static_cast<size_t>(top));
    }

    const std::string& why() const { return why_; }

  private:
    // Keeps the first message, and returns false so that a caller can fail in one statement.
    bool fail(const std::string& why) {
        if (why_.empty()) {
            why_ = why;
        }
        return false;
    }

    static uint64_t bigEndian(const unsigned char* p, size_t n) {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) {
            v = (v << 8) | p[i];
        }
        return v;
    }

    // The count of an object whose low nibble is `info`; 0xF means an integer object follows.
    bool count(size_t* at, unsigned info, uint64_t* out) const {
        if (info != 0xF) {
            *out = info;
            return true;
        }
        // The bytes 5F 11 01 2C start a text of 300 bytes: nibble F, then a 2-byte integer,
        // 0x012C. Afterwards *at stands on the first payload byte.
        if (*at >= objectsEnd_ || (data_[*at] >> 4) != 0x1 || (data_[*at] & 0xF) > 3) {
            return false;
        }
        size_t n = size_t{1} << (data_[*at] & 0xF);
        ++*at;
        if (n > objectsEnd_ - *at) {
            return false;
        }
        *out = bigEndian(data_ + *at, n);
        *at += n;
        return true;
    }

    // Whether n items of `unit` bytes lie between `at` and the trailer. The division keeps a huge
    // n from wrapping; unit must not be zero.
    bool fits(size_t at, uint64_t n, uint64_t unit) const {
        return at <= objectsEnd_ && n <= (objectsEnd_ - at) / unit;
    }

    bool readObject(size_t at, size_t index) {
        const unsigned type = data_[at] >> 4;
        const unsigned info = data_[at] & 0xF;
        ++at;
        Object& object = objects_[index];
        uint64_t n = 0;
        switch (type) {
            case 0x0:  // null, false, true, fill
                return true;
            case 0x1:  // integer of 2^info bytes
            case 0x2:  // real of 2^info bytes
                return info <= 4 && fits(at, uint64_t{1} << info, 1);
            case 0x3:  // date
                return fits(at, 8, 1);
            case 0x8:  // uid of info + 1 bytes
                return fits(at, info + 1u, 1);
            case 0x4:  // data
            case 0x5:  // ASCII text
            case 0x6:  // UTF-16 text
            {
                const uint64_t unit = type == 0x6 ? 2 : 1;
                if (!count(&at, info, &n) || !fits(at, n, unit)) {
                    return false;
                }
                // UTF-16 counts are in 2-byte units, so a count of 5 gives 10 bytes. fits() has
                // already bounded the product.
                object.payloadBytes = static_cast<size_t>(n * unit);
                return true;
            }
            case 0xA:  // array
            case 0xC:  // set
            case 0xD:  // dictionary: the keys' references, then the values'
            {
                const uint64_t per = type == 0xD ? 2 : 1;
                // The wrap test must precede n * per. A dictionary of 3 pairs holds 6 references,
                // 12 bytes when each takes 2.
                if (!count(&at, info, &n) || n > UINT64_MAX / per || !fits(at, n * per, refSize_)) {
                    return false;
                }
                object.container = true;
                object.refsAt = at;
                object.refCount = static_cast<size_t>(n * per);
                for (size_t k = 0; k < object.refCount; ++k) {
                    if (bigEndian(data_ + at + k * refSize_, refSize_) >= objects_.size()) {
                        return false;
                    }
                }
                return true;
            }
            default:
                return false;
        }
    }

    size_t child(const Object& object, size_t k) const {
        return static_cast<size_t>(bigEndian(data_ + object.refsAt + k * refSize_, refSize_));
    }

    // Adds without overflow, stopping at cap: with cap 11, 8 + 5 gives 11.
    static size_t add(size_t a, size_t b, size_t cap) {
        return a >= cap || b >= cap - a ? cap : a + b;
    }

    // Post-order walk from the top object with an explicit stack; the totals of an object shared
    // by several parents are counted once per reference, as the expansion would.
    bool walk(size_t top) {
        // kOpen marks objects on the stack, so meeting one again is a cycle. A kDone object is not
        // entered again; its stored totals are reused.
        enum : unsigned char { kNew, kOpen, kDone };
        // One past the limit, so that a total stopped at the cap still exceeds it.
        const size_t valueCap = limits_.maxValues + 1;
        const size_t byteCap = limits_.maxPayloadBytes + 1;
        std::vector<unsigned char> state(objects_.size(), kNew);
        std::vector<size_t> values(objects_.size(), 0);
        std::vector<size_t> payload(objects_.size(), 0);
        std::vector<int> depth(objects_.size(), 0);
        struct Frame {
            size_t object;
            size_t next;
        };
        std::vector<Frame> stack;
        stack.push_back({top, 0});
        state[top] = kOpen;
        while (!stack.empty()) {
            // This reference dies when the stack grows or shrinks, so next is advanced before the
            // push and the object's index is copied before the pop.
            Frame& frame = stack.back();
            const Object& object = objects_[frame.object];
            if (frame.next < object.refCount) {
                size_t c = child(object, frame.next++);
                if (state[c] == kOpen) {
                    return fail("an object contains itself");
                }
                if (state[c] == kNew) {
                    // Stops the descent early, which also bounds the stack. A leaf is let through,
                    // as it adds no nesting.
                    if (objects_[c].container &&
                        static_cast<int>(stack.size()) >= limits_.maxDepth) {
                        return fail("nesting deeper than " + std::to_string(limits_.maxDepth));
                    }
                    state[c] = kOpen;
                    stack.push_back({c, 0});
                }
                continue;
            }
            // Every child is done: total this object.
            size_t id = frame.object;
            // The object counts itself: an array listing one text twice totals 1 + 1 + 1 = 3
            // values.
            size_t v = 1;
            size_t p = object.payloadBytes;
            int d = 0;
            for (size_t k = 0; k < object.refCount; ++k) {
                size_t c = child(object, k);
                v = add(v, values[c], valueCap);
                p = add(p, payload[c], byteCap);
                d = depth[c] > d ? depth[c] : d;
            }
            // Height above the leaves: 0 for a leaf, 1 for an empty array or one holding only
            // leaves.
            depth[id] = object.container ? d + 1 : 0;
            values[id] = v;
            payload[id] = p;
            state[id] = kDone;
            stack.pop_back();
            // Needed besides the test on descent: a shared container finished through a short path
            // is not walked again under a longer one, but its height still counts there.
            if (depth[id] > limits_.maxDepth) {
                return fail("nesting deeper than " + std::to_string(limits_.maxDepth));
            }
            if (v > limits_.maxValues) {
                return fail("it expands to more than " + std::to_string(limits_.maxValues) +
                            " values");
            }
            if (p > limits_.maxPayloadBytes) {
                return fail("it expands to more than " + std::to_string(limits_.maxPayloadBytes) +
                            " bytes of text and data");
            }
        }
        return true;
    }

    const unsigned char* data_;
    size_t size_;
    BinaryPropertyListLimits limits_;
    size_t offsetSize_ = 0;
    size_t refSize_ = 0;
    size_t objectsEnd_ = 0;
    std::vector<Object> objects_;
    std::string why_;
};

}  // namespace

// On failure the reason goes to *why, which may be null; on success *why is left untouched.
bool checkBinaryPropertyList(const std::string& bytes, const BinaryPropertyListLimits& limits,
                             std::string* why) {
    Checker checker(bytes, limits);
    bool ok = checker.run();
    if (!ok && why != nullptr) {
        *why = checker.why();
    }
    return ok;
}

}  // namespace engine
