// The 16-bit .res file: resources back to back, each a header and its data.
//
// Header of one resource, little-endian, packed:
//   type   0xFF then a 16-bit ordinal, or a NUL-terminated name
//   name   0xFF then a 16-bit ordinal, or a NUL-terminated name
//   flags  16 bits of memory flags (MOVEABLE 0x10, PURE 0x20, PRELOAD 0x40, DISCARDABLE 0x1000)
//   size   32 bits, the byte count of the data that follows
// Both rc16 (which writes it) and the kernel (which reads the embedded copy) use this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace corvane::kernel {

// A resource type or name: an ordinal, or a name kept in upper case (names match
// without regard to case, as the classic loader matches them).
struct ResName {
    bool is_ordinal = true;
    std::uint16_t ordinal = 0;
    std::string name;

    static ResName from_ordinal(std::uint16_t ordinal);
    static ResName from_name(std::string_view name);
    bool operator==(const ResName&) const = default;
    std::string to_string() const; // "#5" or the name
};

struct ResEntry {
    ResName type;
    ResName name;
    std::uint16_t flags = 0;
    std::span<const std::uint8_t> data; // points into the parsed buffer
    std::size_t header_offset = 0;      // where the entry's header starts in the file
};

struct ResError {
    std::size_t offset = 0; // byte offset of the damage
    std::string what;
};

// Parses a whole .res image. On damage returns false and says where; no byte
// outside `bytes` is ever read.
bool parse_res(std::span<const std::uint8_t> bytes, std::vector<ResEntry>& entries, ResError& error);

// Appends one entry in the layout above (used by rc16 and by tests building images).
void append_res(std::vector<std::uint8_t>& out, const ResName& type, const ResName& name,
                std::uint16_t flags, std::span<const std::uint8_t> data);

// Resource type ordinals.
enum ResType : std::uint16_t {
    kResCursor = 1,
    kResBitmap = 2,
    kResIcon = 3,
    kResMenu = 4,
    kResDialog = 5,
    kResString = 6,
    kResFontDir = 7,
    kResFont = 8,
    kResAccelerator = 9,
    kResRcData = 10,
    kResGroupCursor = 12,
    kResGroupIcon = 14,
    kResMessageTable = 11,
    kResVersion = 16,
    kResHtml = 23,
    kResDlgInit = 240, // the framework's initial contents of dialog controls
    kResToolbar = 241, // a toolbar's button size and commands
};

} // namespace corvane::kernel
