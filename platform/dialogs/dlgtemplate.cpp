/*
 * Converts between the packed bytes of a dialog template and structures the program can use.
 * parse_dialog_template reads the header, the optional font and then the items strictly in
 * sequence, since each field's position depends on the lengths of those before it. The writer
 * produces the same layout: its constructor appends the header with an item count of zero, and
 * each item call raises that count and appends one record. Both sides must change together if the
 * layout does.
 */
#include "dlgtemplate.h"

#include <cstring>

#include "template_reader.h"

namespace corvane::user {

// Maps 0x80 to 0x85 onto the table, so 0x82 gives "Static". Any other value gives null, which
// read_item reports as an error.
const char* predefined_class_name(std::uint8_t ordinal) {
    static const char* const names[] = {"Button",  "Edit",      "Static",
                                        "Listbox", "Scrollbar", "Combobox"};
    if (ordinal < 0x80 || ordinal > 0x85) {
        return nullptr;
    }
    return names[ordinal - 0x80];
}

namespace {

// Geometry, id, style, a class ordinal, an empty text and no creation data.
constexpr std::size_t kSmallestItem = 17;

bool read_name_or_ordinal(TemplateReader& in, TemplateName& out) {
    std::uint8_t first = 0;
    if (!in.peek_u8(first)) {
        return false;
    }
    // 0xFF marks a 16-bit ordinal in place of a string; any other first byte is left unread, as it
    // belongs to the string.
    if (first == 0xFF) {
        in.skip(1);
        out.is_ordinal = true;
        return in.u16(out.ordinal);
    }
    out.is_ordinal = false;
    return in.string(out.name);
}

bool read_item(TemplateReader& in, DialogItemTemplate& item, std::string& what) {
    what = "item geometry";
    if (!in.i16(item.x) || !in.i16(item.y) || !in.i16(item.cx) || !in.i16(item.cy) ||
        !in.u16(item.id) || !in.u32(item.style)) {
        return false;
    }
    what = "item class";
    std::uint8_t first = 0;
    if (!in.peek_u8(first)) {
        return false;
    }
    // The high bit tells an ordinal from a class name, so a name in a template cannot begin with a
    // byte of 0x80 or above.
    if (first & 0x80) {
        in.skip(1);
        const char* name = predefined_class_name(first);
        if (name == nullptr) {
            what = "item class ordinal";
            return false;
        }
        item.class_name = name;
    } else if (!in.string(item.class_name)) {
        return false;
    }
    what = "item text";
    // Taken before the text is read, so it marks the first byte of the field, which is the 0xFF
    // when the text is an ordinal.
    item.text_bytes = in.here();
    if (!read_name_or_ordinal(in, item.text)) {
        return false;
    }
    what = "item creation data";
    // This marks the size byte itself, not the data that follows it.
    item.create_data = in.here();
    if (!in.u8(item.create_data_size) || !in.skip(item.create_data_size)) {
        return false;
    }
    return true;
}

} // namespace

bool parse_dialog_template(std::span<const std::uint8_t> bytes, DialogTemplate& out,
                           std::string* error) {
    out = DialogTemplate{};
    TemplateReader in(bytes);
    std::string what = "header";
    // Reports whichever field `what` names at the moment of failure. Two values are compared
    // literally here, so their spelling must match where they are set. The items are dropped, but
    // header fields already read stay in `out`.
    auto fail = [&] {
        if (error) {
            *error = what == "item class ordinal" ? "unknown control class ordinal"
                     : what == "item count" ? "more items than the template holds"
                                            : what + " runs past the end of the template";
        }
        out.items.clear();
        return false;
    };
    std::uint8_t count = 0;
    if (!in.u32(out.style) || !in.u8(count) || !in.i16(out.x) || !in.i16(out.y) ||
        !in.i16(out.cx) || !in.i16(out.cy)) {
        return fail();
    }
    what = "menu name";
    std::uint8_t first = 0;
    if (!in.peek_u8(first)) {
        return fail();
    }
    // A single zero byte means no menu, and out.menu keeps its defaults.
    if (first == 0) {
        in.skip(1);
    } else if (!read_name_or_ordinal(in, out.menu)) {
        return fail();
    }
    what = "class name";
    if (!in.string(out.class_name)) {
        return fail();
    }
    what = "caption";
    if (!in.string(out.caption)) {
        return fail();
    }
    if (out.style & 0x40) { // DS_SETFONT
        what = "font";
        out.has_font = true;
        if (!in.u16(out.point_size) || !in.string(out.face_name)) {
            return fail();
        }
    }
    // Refused before the items are made, so that a count byte costs no more
    // than the bytes that could hold its items.
    what = "item count";
    // A count of 3, for example, needs at least 51 bytes left.
    if (std::size_t{count} * kSmallestItem > in.remaining()) {
        return fail();
    }
    out.items.resize(count);
    for (auto& item : out.items) {
        if (!read_item(in, item, what)) {
            return fail();
        }
    }
    return true;
}

DialogTemplateWriter::DialogTemplateWriter(std::uint32_t style, int x, int y, int cx, int cy,
                                           const std::string& caption, int point_size,
                                           const std::string& face) {
    // The style bit is made to agree with `face` whatever the caller passed, because the parser
    // uses it to decide whether font fields follow. A mismatch would shift every item after it.
    if (!face.empty()) {
        style |= 0x40; // DS_SETFONT
    } else {
        style &= ~0x40u;
    }
    u32(style);
    // The item count, at offset 4 behind the four style bytes; geometry() raises it there.
    u8(0);
    u16(x);
    u16(y);
    u16(cx);
    u16(cy);
    u8(0); // no menu
    u8(0); // the built-in dialog class
    sz(caption);
    if (!face.empty()) {
        u16(point_size);
        sz(face);
    }
}

void DialogTemplateWriter::geometry(int x, int y, int cx, int cy, int id, std::uint32_t style) {
    // The count is a single byte, so a template holds at most 255 items.
    ++bytes_[4];
    u16(x);
    u16(y);
    u16(cx);
    u16(cy);
    u16(id);
    u32(style);
}

void DialogTemplateWriter::item(int x, int y, int cx, int cy, int id, std::uint32_t style,
                                std::uint8_t class_ordinal, const std::string& text) {
    geometry(x, y, cx, cy, id, style);
    // Must be 0x80 to 0x85 for the parser to accept the item.
    u8(class_ordinal);
    sz(text);
    u8(0);
}

void DialogTemplateWriter::item(int x, int y, int cx, int cy, int id, std::uint32_t style,
                                const std::string& class_name, const std::string& text) {
    geometry(x, y, cx, cy, id, style);
    sz(class_name);
    sz(text);
    u8(0);
}

void DialogTemplateWriter::icon_item(int x, int y, int cx, int cy, int id, std::uint32_t style,
                                     std::uint16_t icon) {
    geometry(x, y, cx, cy, id, style);
    // Class 0x82 is "Static", and its text is written as 0xFF plus an ordinal, the form
    // read_name_or_ordinal recognises.
    u8(0x82);
    u8(0xFF);
    u16(icon);
    u8(0);
}

void DialogTemplateWriter::u8(int v) {
    bytes_.push_back(static_cast<std::uint8_t>(v));
}

void DialogTemplateWriter::u16(int v) {
    // Low byte first. Negative coordinates keep their two's complement form: -2 becomes FE FF.
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
}

void DialogTemplateWriter::u32(std::uint32_t v) {
    u16(static_cast<int>(v & 0xFFFF));
    u16(static_cast<int>(v >> 16));
}

void DialogTemplateWriter::sz(const std::string& s) {
    // The string must hold no zero byte of its own, since that would end it early and its tail
    // would be read as the next field.
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    u8(0);
}

} // namespace corvane::user
