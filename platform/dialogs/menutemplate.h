// Menu templates and accelerator tables of the 16-bit format, read into values.
//
// Menu: a header of two words (version 0, offset of the items after the
// header), then items back to back. An item is its flags word, its command
// word unless it is a popup, and its NUL-terminated text; a popup's own items
// follow it. The item with MF_END (0x80) is the last of its level.
//
// Accelerators: 5-byte entries (flags byte, key word, command word); the entry
// whose flags have 0x80 set is the last.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace corvane::user {

struct MenuItemTemplate {
    std::uint16_t flags = 0; // MF_* without MF_END
    std::uint16_t id = 0;    // zero for popups
    std::string text;
    std::vector<MenuItemTemplate> children; // a popup's items
};

// Popups nest at most this deep; deeper templates are refused.
inline constexpr int kMaxMenuDepth = 16;

// False when the template runs past `bytes`, nests too deep or has no items.
bool parse_menu_template(std::span<const std::uint8_t> bytes, std::vector<MenuItemTemplate>& out,
                         std::string* error = nullptr);

struct AccelEntry {
    std::uint8_t flags = 0; // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT
    std::uint16_t key = 0;
    std::uint16_t cmd = 0;
};

// Reads entries up to the one marked last. False, with no entries, when the
// bytes end before that mark: the table was cut.
bool parse_accelerators(std::span<const std::uint8_t> bytes, std::vector<AccelEntry>& out);

} // namespace corvane::user
