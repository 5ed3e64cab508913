// A bounded little-endian reader over the bytes of a resource template.
// Every read checks the remaining length first and fails instead of running over.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace corvane::user {

// Keeps a view of the bytes and a position that only moves forward. A read that finds too few
// bytes returns false and leaves the position where it was. The bytes are not copied, so their
// owner must outlive the reader.
class TemplateReader {
public:
    explicit TemplateReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool at_end() const { return pos_ == bytes_.size(); }
    const std::uint8_t* here() const { return bytes_.data() + pos_; }

    bool skip(std::size_t n) {
        // Comparing n with what remains, instead of adding it to the position first, cannot
        // overflow for a huge n.
        if (remaining() < n) {
            return false;
        }
        pos_ += n;
        return true;
    }
    bool peek_u8(std::uint8_t& v) const {
        if (remaining() < 1) {
            return false;
        }
        v = bytes_[pos_];
        return true;
    }
    bool u8(std::uint8_t& v) {
        if (!peek_u8(v)) {
            return false;
        }
        ++pos_;
        return true;
    }
    bool u16(std::uint16_t& v) {
        if (remaining() < 2) {
            return false;
        }
        // The low byte comes first: 34 12 reads as 0x1234 whatever the host's own byte order.
        v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool i16(std::int16_t& v) {
        std::uint16_t u = 0;
        if (!u16(u)) {
            return false;
        }
        v = static_cast<std::int16_t>(u);
        return true;
    }
    bool u32(std::uint32_t& v) {
        std::uint16_t lo = 0, hi = 0;
        if (remaining() < 4) {
            return false;
        }
        // All four bytes were checked above, so neither half can fail and leave the position
        // inside the value.
        u16(lo);
        u16(hi);
        v = lo | (static_cast<std::uint32_t>(hi) << 16);
        return true;
    }
    // A NUL-terminated string; the NUL must lie inside the bytes.
    bool string(std::string& out) {
        const void* nul = std::memchr(here(), 0, remaining());
        if (nul == nullptr) {
            return false;
        }
        const auto len = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - here());
        out.assign(reinterpret_cast<const char*>(here()), len);
        // Steps past the NUL as well: "ab" moves the position by 3, an empty string by 1.
        pos_ += len + 1;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

} // namespace corvane::user
