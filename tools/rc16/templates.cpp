/*
 * Turns dialogs, menus, accelerator tables, toolbars and string blocks into the byte layout of
 * 16-bit resources. Each encoder fills a Writer of its own, field after field in the order a
 * reader expects, and hands its buffer to the caller. Nothing is aligned or padded, so one field
 * of the wrong width shifts all that follow. Lists end either by a count written ahead of them or
 * by a flag on their last entry.
 */
#include "corvane/rc16/templates.h"

namespace corvane::rc16 {

namespace {

class Writer {
public:
    void byte(std::uint8_t v) { out.push_back(v); }
    // Low byte first on any host: 0x1234 is written as 34 12.
    void word(std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void dword(std::uint32_t v) {
        word(static_cast<std::uint16_t>(v & 0xFFFF));
        word(static_cast<std::uint16_t>(v >> 16));
    }
    void sword(std::int16_t v) { word(static_cast<std::uint16_t>(v)); }
    void string(const std::string& s) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    std::vector<std::uint8_t> out;
};

// Writes one level depth first, a popup's children right after its text. No count is stored, so
// the end flag on the last item is what closes a level, and a popup needs at least one child to
// carry it.
void encode_menu_level(Writer& w, const std::vector<MenuItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        std::uint16_t flags = item.flags;
        if (item.popup) {
            flags |= kMfPopup;
        }
        if (i + 1 == items.size()) {
            flags |= kMfEnd;
        }
        w.word(flags);
        if (!item.popup) {
            w.word(item.id);
        }
        w.string(item.text);
        if (item.popup) {
            encode_menu_level(w, item.children);
        }
    }
}

} // namespace

std::vector<std::uint8_t> encode_dialog(const DialogTemplate& dialog) {
    Writer w;
    w.dword(dialog.style);
    // The count is a single byte, so a dialog can hold at most 255 items.
    w.byte(static_cast<std::uint8_t>(dialog.items.size()));
    w.sword(dialog.x);
    w.sword(dialog.y);
    w.sword(dialog.cx);
    w.sword(dialog.cy);
    switch (dialog.menu) {
    case DialogTemplate::Menu::None:
        w.byte(0);
        break;
    // The 0xFF byte tells a number from a name: menu 2 becomes FF 02 00.
    case DialogTemplate::Menu::Ordinal:
        w.byte(0xFF);
        w.word(dialog.menu_ordinal);
        break;
    case DialogTemplate::Menu::Name:
        w.string(dialog.menu_name);
        break;
    }
    w.string(dialog.class_name);
    w.string(dialog.caption);
    // The font fields exist only when this style bit is set; a reader tests the same bit to know
    // whether to expect them.
    if (dialog.style & 0x40) { // DS_SETFONT
        w.word(dialog.point_size);
        w.string(dialog.face);
    }
    for (const DialogItem& item : dialog.items) {
        w.sword(item.x);
        w.sword(item.y);
        w.sword(item.cx);
        w.sword(item.cy);
        w.word(item.id);
        w.dword(item.style);
        // Zero means that the class is given by name. An ordinal is one bare byte, without the
        // 0xFF that precedes menu and text ordinals.
        if (item.class_ordinal) {
            w.byte(item.class_ordinal);
        } else {
            w.string(item.class_name);
        }
        if (item.text_is_ordinal) {
            w.byte(0xFF);
            w.word(item.text_ordinal);
        } else {
            w.string(item.text);
        }
        w.byte(static_cast<std::uint8_t>(item.creation_data.size()));
        w.out.insert(w.out.end(), item.creation_data.begin(), item.creation_data.end());
    }
    // out is a member of w, so a plain return would copy it.
    return std::move(w.out);
}

std::vector<std::uint8_t> encode_menu(const std::vector<MenuItem>& items) {
    Writer w;
    w.word(0); // version
    w.word(0); // offset of the items after the header
    encode_menu_level(w, items);
    return std::move(w.out);
}

// Entries are five bytes each with no count, so three of them take 15 bytes and the last is known
// by its flag.
std::vector<std::uint8_t> encode_accelerators(const std::vector<Accelerator>& entries) {
    Writer w;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t flags = entries[i].flags;
        if (i + 1 == entries.size()) {
            flags |= kFLast;
        }
        w.byte(flags);
        w.word(entries[i].key);
        w.word(entries[i].id);
    }
    return std::move(w.out);
}

std::vector<std::uint8_t> encode_toolbar(std::uint16_t width, std::uint16_t height,
                                         const std::vector<std::uint16_t>& commands) {
    Writer w;
    w.word(1);
    w.word(width);
    w.word(height);
    w.word(static_cast<std::uint16_t>(commands.size()));
    for (std::uint16_t command : commands) {
        w.word(command);
    }
    return std::move(w.out);
}

std::vector<std::uint8_t> encode_string_block(const std::array<std::string, 16>& strings) {
    Writer w;
    // An empty string still writes its zero length byte, which keeps the later strings in their
    // slots. One string of 9 characters makes a block of 16 + 9 = 25 bytes. Lengths must fit in a
    // byte.
    for (const std::string& s : strings) {
        w.byte(static_cast<std::uint8_t>(s.size()));
        w.out.insert(w.out.end(), s.begin(), s.end());
    }
    return std::move(w.out);
}

} // namespace corvane::rc16
