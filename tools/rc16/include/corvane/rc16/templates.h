// The binary forms of dialogs, menus, accelerator tables and string tables,
// little-endian and byte-packed as the 16-bit system reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "corvane/kernel/resfile.h"

namespace corvane::rc16 {

// Predefined control classes: one byte in a dialog item.
enum ControlClass : std::uint8_t {
    kClassButton = 0x80,
    kClassEdit = 0x81,
    kClassStatic = 0x82,
    kClassListbox = 0x83,
    kClassScrollbar = 0x84,
    kClassCombobox = 0x85,
};

struct DialogItem {
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    std::uint32_t style = 0;
    std::uint8_t class_ordinal = 0; // 0x80..0x85, or 0 when class_name is used
    std::string class_name;
    bool text_is_ordinal = false; // 0xFF and a word instead of a string
    std::uint16_t text_ordinal = 0;
    std::string text;
    std::vector<std::uint8_t> creation_data; // at most 255 bytes
};

struct DialogTemplate {
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    enum class Menu { None, Ordinal, Name } menu = Menu::None;
    std::uint16_t menu_ordinal = 0;
    std::string menu_name;
    std::string class_name; // empty: the default dialog class
    std::string caption;
    std::uint16_t point_size = 0; // written only with DS_SETFONT in `style`
    std::string face;
    std::vector<DialogItem> items; // at most 255
};

std::vector<std::uint8_t> encode_dialog(const DialogTemplate& dialog);

// Menu item flags.
enum MenuFlags : std::uint16_t {
    kMfGrayed = 0x0001,
    kMfDisabled = 0x0002,
    kMfChecked = 0x0008,
    kMfPopup = 0x0010,
    kMfMenuBarBreak = 0x0020,
    kMfMenuBreak = 0x0040,
    kMfEnd = 0x0080,
    kMfHelp = 0x4000,
};

struct MenuItem {
    std::uint16_t flags = 0; // without kMfPopup and kMfEnd: the encoder sets those
    std::uint16_t id = 0;
    std::string text;
    bool popup = false;
    std::vector<MenuItem> children;
};

std::vector<std::uint8_t> encode_menu(const std::vector<MenuItem>& items);

// Accelerator flags.
enum AccelFlags : std::uint8_t {
    kFVirtKey = 0x01,
    kFNoInvert = 0x02,
    kFShift = 0x04,
    kFControl = 0x08,
    kFAlt = 0x10,
    kFLast = 0x80,
};

struct Accelerator {
    std::uint8_t flags = 0; // without kFLast
    std::uint16_t key = 0;
    std::uint16_t id = 0;
};

std::vector<std::uint8_t> encode_accelerators(const std::vector<Accelerator>& entries);

// The framework's toolbar resource: version 1, the buttons' width and height,
// their count, then each button's command (0 for a separator), all words.
std::vector<std::uint8_t> encode_toolbar(std::uint16_t width, std::uint16_t height,
                                         const std::vector<std::uint16_t>& commands);

// One block of 16 strings; string i has the id (block - 1) * 16 + i.
std::vector<std::uint8_t> encode_string_block(const std::array<std::string, 16>& strings);

} // namespace corvane::rc16
