#pragma once
// Little-endian packing of the save files' raw fields. The writer appends to a string; the
// reader walks a byte string and refuses to read past its end, so a short file can never fill
// a field with bytes it does not hold.

#include <cstddef>
#include <cstdint>
#include <string>

class ByteWriter {
  public:
    void u8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void raw(const void* data, size_t size) { bytes_.append(static_cast<const char*>(data), size); }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

class ByteReader {
  public:
    explicit ByteReader(const std::string& bytes) : bytes_(bytes) {}

    // Each read returns false (and leaves *out alone) when fewer bytes are left than it needs.
    bool u8(uint8_t* out) {
        if (remaining() < 1) {
            return false;
        }
        *out = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    bool u16(uint16_t* out) {
        uint8_t lo = 0, hi = 0;
        if (remaining() < 2 || !u8(&lo) || !u8(&hi)) {
            return false;
        }
        *out = static_cast<uint16_t>(lo | (hi << 8));
        return true;
    }
    bool u32(uint32_t* out) {
        uint16_t lo = 0, hi = 0;
        if (remaining() < 4 || !u16(&lo) || !u16(&hi)) {
            return false;
        }
        *out = static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16);
        return true;
    }
    bool i16(int16_t* out) {
        uint16_t v = 0;
        if (!u16(&v)) {
            return false;
        }
        *out = static_cast<int16_t>(v);
        return true;
    }
    bool i32(int32_t* out) {
        uint32_t v = 0;
        if (!u32(&v)) {
            return false;
        }
        *out = static_cast<int32_t>(v);
        return true;
    }
    bool raw(void* out, size_t size) {
        if (remaining() < size) {
            return false;
        }
        bytes_.copy(static_cast<char*>(out), size, at_);
        at_ += size;
        return true;
    }
    bool skip(size_t size) {
        if (remaining() < size) {
            return false;
        }
        at_ += size;
        return true;
    }
    size_t remaining() const { return bytes_.size() - at_; }

  private:
    const std::string& bytes_;
    size_t at_ = 0;
};
