// The .res listing.
//
//   [1] a reader that knows its place in the image
//   [2] one decoder per resource type
//   [3] the listing
#include "corvane/rc16/dump.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "corvane/kernel/codepage.h"
#include "corvane/kernel/resfile.h"
#include "corvane/kernel/version.h"
#include "corvane/rc16/images.h"

namespace corvane::rc16 {

namespace {

using kernel::ResEntry;

// [1] reader --------------------------------------------------------------------

struct Damage : std::runtime_error {
    // Thrown through Reader::fail by the decoders and caught once per resource in dump_res, so a
    // decoder can give up at whatever depth it has reached.
    Damage(std::size_t at, const std::string& what) : std::runtime_error(what), offset(at) {}
    // Counted from the start of the whole image, not of the resource, so dump_res can print it as
    // it stands.
    std::size_t offset;
};

// A cursor over one resource's bytes. Each read checks the remaining length before it moves, so
// pos_ never passes the end of data_, and the subtraction in left() cannot wrap. The view does not
// own its bytes; they must outlive the reader.
class Reader {
public:
    // base is where data begins in the image: with base 64 and 6 bytes consumed, offset() gives
    // 70.
    Reader(std::span<const std::uint8_t> data, std::size_t base) : data_(data), base_(base) {}
    std::size_t offset() const { return base_ + pos_; } // in the whole image
    std::size_t left() const { return data_.size() - pos_; }
    bool done() const { return pos_ == data_.size(); }
    // Reports the next unread byte. A check made after a value was read therefore points just past
    // that value, not at it.
    [[noreturn]] void fail(const std::string& what) const { throw Damage(offset(), what); }
    // Fails before anything is consumed, so the reported offset is where the missing value should
    // have started. Comparing with left() rather than adding n to pos_ keeps a large n from
    // overflowing.
    void need(std::size_t n, const char* what) const {
        if (left() < n) {
            fail(std::string(what) + " cut short");
        }
    }
    std::uint8_t byte(const char* what) {
        need(1, what);
        return data_[pos_++];
    }
    std::uint16_t word(const char* what) {
        need(2, what);
        // Low byte first: the bytes 34 12 give 0x1234.
        auto v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::uint32_t dword(const char* what) {
        // The low half is read in its own statement because the operands of | have no fixed order
        // of evaluation. With three bytes left the low half succeeds and the failure is reported
        // at the high half, two bytes further on.
        std::uint32_t lo = word(what);
        return lo | static_cast<std::uint32_t>(word(what)) << 16;
    }
    // Reads up to a NUL and consumes it too, but leaves it out of the result. An empty string
    // takes one byte.
    std::string string(const char* what) {
        std::size_t end = pos_;
        while (end < data_.size() && data_[end] != 0) {
            ++end;
        }
        // pos_ has not moved yet, so the offset reported is the start of the string, not the end
        // of the data.
        if (end == data_.size()) {
            fail(std::string(what) + " has no terminating NUL");
        }
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), end - pos_);
        pos_ = end + 1;
        return s;
    }
    // For text whose length is known beforehand: no terminator is expected, and NULs inside are
    // kept.
    std::string chars(std::size_t n, const char* what) {
        need(n, what);
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    void skip(std::size_t n, const char* what) {
        need(n, what);
        pos_ += n;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t base_;
    std::size_t pos_ = 0;
};

// digits is a minimum width padded with zeros: hex(5, 2) gives 0x05, while hex(0x1234, 2) still
// gives 0x1234 in full. The widest call here, 8 digits, takes 11 bytes of the buffer with its
// prefix and NUL.
std::string hex(std::uint32_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
    return buf;
}

// [2] decoders --------------------------------------------------------------------

std::string class_name(std::uint8_t ordinal) {
    static const char* const names[] = {"Button",  "Edit",      "Static",
                                        "Listbox", "Scrollbar", "Combobox"};
    // The predefined window classes are stored as one byte from 0x80 to 0x85, so 0x82 picks
    // names[2], Static. Other values are shown as numbers rather than indexing past the table.
    if (ordinal >= 0x80 && ordinal <= 0x85) {
        return names[ordinal - 0x80];
    }
    return hex(ordinal, 2);
}

// Reads the fixed header, then the menu, class, caption and optional font, then the items. Nothing
// in the template gives the position of a later field, so each one must be consumed exactly, in
// this order, for the next to be found.
void dump_dialog(Reader& r, std::ostream& out) {
    std::uint32_t style = r.dword("dialog style");
    unsigned count = r.byte("dialog item count");
    // Coordinates are signed: a stored 0xFFF6 is listed as -10.
    auto x = static_cast<std::int16_t>(r.word("dialog x"));
    auto y = static_cast<std::int16_t>(r.word("dialog y"));
    auto cx = static_cast<std::int16_t>(r.word("dialog width"));
    auto cy = static_cast<std::int16_t>(r.word("dialog height"));
    out << "  style " << hex(style, 8) << "  items " << count << "  x " << x << "  y " << y
        << "  cx " << cx << "  cy " << cy << "\n";
    out << "  menu ";
    // The first byte decides the form: 0 means no menu, 0xFF means an ordinal word follows, and
    // anything else is already the first character of a name. For 4D 45 00 the byte read here is M
    // and string() returns the remaining E, so the two are joined.
    std::uint8_t first = r.byte("dialog menu name");
    if (first == 0) {
        out << "none\n";
    } else if (first == 0xFF) {
        out << "#" << r.word("dialog menu ordinal") << "\n";
    } else {
        out << quoted(static_cast<char>(first) + r.string("dialog menu name")) << "\n";
    }
    std::string cls = r.string("dialog class name");
    out << "  class " << (cls.empty() ? std::string("default") : quoted(cls)) << "\n";
    out << "  caption " << quoted(r.string("dialog caption")) << "\n";
    // 0x40 is DS_SETFONT. The point size and face name are present only with this bit, so reading
    // them without it would eat into the first item.
    if (style & 0x40) {
        // Read before the output expression so that the size is taken from the data ahead of the
        // face name.
        std::uint16_t points = r.word("dialog font size");
        out << "  font " << points << " " << quoted(r.string("dialog font face")) << "\n";
    }
    for (unsigned i = 0; i < count; ++i) {
        auto ix = static_cast<std::int16_t>(r.word("dialog item"));
        auto iy = static_cast<std::int16_t>(r.word("dialog item"));
        auto icx = static_cast<std::int16_t>(r.word("dialog item"));
        auto icy = static_cast<std::int16_t>(r.word("dialog item"));
        std::uint16_t id = r.word("dialog item id");
        std::uint32_t istyle = r.dword("dialog item style");
        std::string klass;
        std::uint8_t c = r.byte("dialog item class");
        // With the high bit set the class is this single byte and no string follows. Otherwise the
        // byte is the start of a NUL-terminated name, or, if 0, the whole of an empty one.
        if (c & 0x80) {
            klass = class_name(c);
        } else if (c == 0) {
            klass = quoted("");
        } else {
            klass = quoted(static_cast<char>(c) + r.string("dialog item class"));
        }
        std::string text;
        std::uint8_t t = r.byte("dialog item text");
        // Same scheme as the menu name: 0xFF introduces an ordinal, 0 is empty text, and other
        // values begin the string.
        if (t == 0xFF) {
            text = "#" + std::to_string(r.word("dialog item text ordinal"));
        } else if (t == 0) {
            text = quoted("");
        } else {
            text = quoted(static_cast<char>(t) + r.string("dialog item text"));
        }
        unsigned data = r.byte("dialog item creation data count");
        // The creation data is not decoded, but it has to be stepped over to reach the next item.
        // Its size is listed below when it is not zero.
        r.skip(data, "dialog item creation data");
        out << "  item " << i + 1 << ": class " << klass << "  id " << id << "  text " << text
            << "  x " << ix << "  y " << iy << "  cx " << icx << "  cy " << icy << "  style "
            << hex(istyle, 8);
        if (data) {
            out << "  data " << data << " bytes";
        }
        out << "\n";
    }
    // Leftover bytes mean the item count does not match the data, so they are treated as damage
    // rather than ignored.
    if (!r.done()) {
        r.fail("unexpected bytes after the last dialog item");
    }
}

// Lists one menu level and calls itself for each popup. A level has no count; it ends after the
// item that carries flag 0x80. Running out of data before that item makes one of the reads fail.
void dump_menu_level(Reader& r, std::ostream& out, int depth) {
    // Bounds the recursion, whose depth is dictated by the data. The top level is 0, so depths 0
    // to 16 are accepted.
    if (depth > 16) {
        r.fail("menu popups nest too deeply");
    }
    for (;;) {
        std::uint16_t flags = r.word("menu item flags");
        bool popup = flags & 0x10;
        // A popup item has no id word in the data: its text follows the flags directly. The 0 is a
        // placeholder and is not printed.
        std::uint16_t id = popup ? 0 : r.word("menu item id");
        std::string text = r.string("menu item text");
        std::string indent(static_cast<std::size_t>(2 * depth + 2), ' ');
        // The popup and last-item bits describe the structure and show in the listing's shape, so
        // they are removed before the remaining flags are named.
        std::uint16_t shown = flags & static_cast<std::uint16_t>(~(0x10 | 0x80));
        // A separator is stored as an ordinary item with nothing in it. Because shown no longer
        // holds 0x80, a separator that ends its level is recognised too.
        if (!popup && shown == 0 && id == 0 && text.empty()) {
            out << indent << "SEPARATOR\n";
        } else {
            out << indent << (popup ? "POPUP " : "MENUITEM ") << quoted(text);
            if (!popup) {
                out << "  id " << id;
            }
            static const std::pair<std::uint16_t, const char*> names[] = {
                {0x0001, "GRAYED"},       {0x0002, "INACTIVE"},  {0x0008, "CHECKED"},
                {0x0020, "MENUBARBREAK"}, {0x0040, "MENUBREAK"}, {0x4000, "HELP"},
            };
            for (auto [bit, name] : names) {
                if (shown & bit) {
                    out << "  " << name;
                    // Each named bit is cleared once printed, so what remains has no name. Flags
                    // 0x0109 list as GRAYED, CHECKED and then flags 0x0100.
                    shown &= static_cast<std::uint16_t>(~bit);
                }
            }
            if (shown) {
                out << "  flags " << hex(shown, 4);
            }
            out << "\n";
        }
        // The children come right after their popup, so they must be read before its own 0x80 is
        // tested. A popup with flags 0x90 is the last of its level, yet its submenu still follows.
        if (popup) {
            dump_menu_level(r, out, depth + 1);
        }
        if (flags & 0x80) {
            return;
        }
    }
}

void dump_menu(Reader& r, std::ostream& out) {
    std::uint16_t version = r.word("menu header");
    std::uint16_t offset = r.word("menu header");
    if (version != 0) {
        r.fail("menu template version " + std::to_string(version) + " (0 expected)");
    }
    // The second header word is the number of extra header bytes before the first item, normally
    // 0.
    r.skip(offset, "menu header");
    dump_menu_level(r, out, 0);
    if (!r.done()) {
        r.fail("unexpected bytes after the menu's last item");
    }
}

// Entries are five bytes each: flags, key, id. There is no count; the entry with flag 0x80 ends
// the table.
void dump_accelerators(Reader& r, std::ostream& out) {
    for (;;) {
        // Checked between entries so that a table lacking its last-entry flag gets this message. A
        // table that stops inside an entry is reported by the reads as cut short.
        if (r.done()) {
            r.fail("accelerator table has no last entry (flag 0x80)");
        }
        std::uint8_t flags = r.byte("accelerator entry");
        std::uint16_t key = r.word("accelerator entry");
        std::uint16_t id = r.word("accelerator entry");
        bool virtkey = flags & 0x01;
        out << "  " << (virtkey ? "VIRTKEY " : "ASCII ") << hex(key, 2);
        // Virtual key codes equal the ASCII codes just for digits and capital letters. Others are
        // left as numbers, since 0x70 is the F1 key and not the letter p.
        bool named = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
        if (virtkey ? named : key >= 0x20 && key < 0x7F) {
            out << " '" << static_cast<char>(key) << "'";
        } else if (!virtkey && key >= 1 && key <= 26) {
            // Codes 1 to 26 are control characters, shown in the caret form of resource scripts:
            // key 3 gives 'A' + 2, so "^C".
            out << " \"^" << static_cast<char>('A' + key - 1) << "\"";
        }
        out << "  id " << id;
        if (flags & 0x08) {
            out << "  CONTROL";
        }
        if (flags & 0x04) {
            out << "  SHIFT";
        }
        if (flags & 0x10) {
            out << "  ALT";
        }
        if (flags & 0x02) {
            out << "  NOINVERT";
        }
        // The two bits not covered by the tests above and below are listed as a number, so that no
        // set flag is lost from the listing.
        if (flags & 0x60) {
            out << "  flags " << hex(flags & 0x60, 2);
        }
        out << "\n";
        if (flags & 0x80) {
            break;
        }
    }
    if (!r.done()) {
        r.fail("unexpected bytes after the last accelerator");
    }
}

// A block holds exactly 16 strings, each a length byte and that many characters. String ids are
// not stored; they follow from the block number and the position in the block.
void dump_strings(Reader& r, const ResEntry& e, std::ostream& out) {
    // Block 0 would make the subtraction below wrap around, and a named block has no number to
    // compute ids from.
    if (!e.name.is_ordinal || e.name.ordinal == 0) {
        r.fail("a string block must be named by a block number from 1");
    }
    // Block 2 starts at id 16 and block 7 at 96. The widening to 32 bits matters because the
    // highest block numbers give results that do not fit in 16.
    std::uint32_t first = (static_cast<std::uint32_t>(e.name.ordinal) - 1) * 16;
    for (std::uint32_t i = 0; i < 16; ++i) {
        std::uint8_t length = r.byte("string length");
        std::string s = r.chars(length, "string");
        // An empty slot is not listed, but its length byte has been consumed and i still advances,
        // so later ids stay right.
        if (length) {
            out << "  " << first + i << " " << quoted(s) << "\n";
        }
    }
    if (!r.done()) {
        r.fail("unexpected bytes after the 16th string of the block");
    }
}

void dump_bitmap(Reader& r, std::span<const std::uint8_t> data, std::ostream& out) {
    DibInfo info;
    std::string error;
    // The header is parsed from data, not through the reader, which stays at the start. Failures
    // in this decoder are therefore reported at the beginning of the resource.
    if (!read_dib_header(data, info, error)) {
        r.fail(error);
    }
    out << "  width " << info.width << "  height " << info.height << "  bits " << info.bit_count
        << "  colors " << info.colors << "\n";
    // Done after the header line is written, so the dimensions that led to the failure remain in
    // the listing. Extra bytes after the pixels are accepted.
    if (info.header_size + info.palette_bytes + info.bits_bytes > data.size()) {
        r.fail("bitmap is too short for its pixels");
    }
}

void dump_icon(Reader& r, std::span<const std::uint8_t> data, std::ostream& out) {
    DibInfo info;
    std::string error;
    if (!read_dib_header(data, info, error)) {
        r.fail(error);
    }
    // An icon's DIB stacks the colour image and the mask, and its header height covers both: 64 in
    // the header is a 32-pixel icon.
    out << "  width " << info.width << "  height " << info.height / 2 << "  bits " << info.bit_count
        << "\n";
}

void dump_group_icon(Reader& r, std::ostream& out) {
    std::uint16_t reserved = r.word("icon directory");
    std::uint16_t type = r.word("icon directory");
    std::uint16_t count = r.word("icon directory");
    // Type 1 marks icons; dump_group_cursor expects 2 in the same place.
    if (reserved != 0 || type != 1) {
        r.fail("not an icon directory");
    }
    for (unsigned i = 0; i < count; ++i) {
        // Width and height are one byte each here, unlike the words of a cursor directory. They
        // are printed as stored, so a 0, which stands for 256 in this format, appears as 0.
        unsigned w = r.byte("icon directory entry");
        unsigned h = r.byte("icon directory entry");
        unsigned colors = r.byte("icon directory entry");
        // Not listed, but it must be consumed to keep the 14-byte entry aligned.
        r.byte("icon directory entry");
        unsigned planes = r.word("icon directory entry");
        unsigned bits = r.word("icon directory entry");
        std::uint32_t bytes = r.dword("icon directory entry");
        unsigned ordinal = r.word("icon directory entry");
        out << "  image " << i + 1 << ": " << w << " x " << h << "  colors " << colors
            << "  planes " << planes << "  bits " << bits << "  bytes " << bytes << "  icon #"
            << ordinal << "\n";
    }
    if (!r.done()) {
        r.fail("unexpected bytes after the icon directory");
    }
}

// The fallback for types without a decoder: a preview of at most 32 bytes, with dots if there is
// more. Empty data prints no line at all.
void dump_bytes(std::span<const std::uint8_t> data, std::ostream& out) {
    constexpr std::size_t shown = 32;
    if (data.empty()) {
        return;
    }
    out << "  data";
    for (std::size_t i = 0; i < data.size() && i < shown; ++i) {
        // Room for a space, two hex digits and the NUL.
        char buf[4];
        std::snprintf(buf, sizeof buf, " %02X", data[i]);
        out << buf;
    }
    if (data.size() > shown) {
        out << " ...";
    }
    out << "\n";
}

void dump_cursor(Reader& r, std::span<const std::uint8_t> data, std::ostream& out) {
    // A cursor starts with its hot spot, ahead of the DIB. Reading both words first also proves
    // that four bytes exist, which subspan(4) below requires, and leaves the reader at the DIB so
    // that a header error is reported there.
    unsigned x = r.word("cursor hot spot");
    unsigned y = r.word("cursor hot spot");
    DibInfo info;
    std::string error;
    if (!read_dib_header(data.subspan(4), info, error)) {
        r.fail(error);
    }
    out << "  hot spot " << x << ", " << y << "  width " << info.width << "  height "
        << info.height / 2 << "  bits " << info.bit_count << "\n";
}

void dump_group_cursor(Reader& r, std::ostream& out) {
    std::uint16_t reserved = r.word("cursor directory");
    std::uint16_t type = r.word("cursor directory");
    std::uint16_t count = r.word("cursor directory");
    if (reserved != 0 || type != 2) {
        r.fail("not a cursor directory");
    }
    for (unsigned i = 0; i < count; ++i) {
        // Also 14 bytes per entry, but with word-sized dimensions and no colour count or spare
        // byte.
        unsigned w = r.word("cursor directory entry");
        unsigned h = r.word("cursor directory entry");
        unsigned planes = r.word("cursor directory entry");
        unsigned bits = r.word("cursor directory entry");
        std::uint32_t bytes = r.dword("cursor directory entry");
        unsigned ordinal = r.word("cursor directory entry");
        out << "  image " << i + 1 << ": " << w << " x " << h << "  planes " << planes << "  bits "
            << bits << "  bytes " << bytes << "  cursor #" << ordinal << "\n";
    }
    if (!r.done()) {
        r.fail("unexpected bytes after the cursor directory");
    }
}

// The fixed part, then each node's path and value: a string when it is
// printable characters up to a NUL (and perhaps more NULs), else its bytes.
void dump_version(Reader& r, std::span<const std::uint8_t> data, std::ostream& out) {
    std::vector<kernel::VersionNode> nodes;
    std::string error;
    // Both kernel calls work on data directly; the reader serves just to report errors, at the
    // start of the resource.
    if (!kernel::read_version_nodes(data, nodes, error)) {
        r.fail(error);
    }
    kernel::FixedFileInfo f;
    if (!kernel::read_fixed_file_info(data, f)) {
        r.fail("no fixed file information");
    }
    // Splits two 32-bit halves into four numbers: 0x0003000A and 0x00000067 give 3.10.0.103.
    auto version = [](std::uint32_t ms, std::uint32_t ls) {
        return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
               std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
    };
    out << "  file " << version(f.file_version_ms, f.file_version_ls) << "  product "
        << version(f.product_version_ms, f.product_version_ls) << "  flags " << hex(f.file_flags, 8)
        << " of " << hex(f.file_flags_mask, 8) << "  os " << hex(f.file_os, 8) << "  type "
        << f.file_type << "  subtype " << f.file_subtype << "\n";
    for (const kernel::VersionNode& n : nodes) {
        out << "  " << n.path;
        auto v = n.value;
        // Despite its name this is the first byte below 0x20, or the end if there is none. The
        // value counts as text if everything from there on is NUL and there is at least one: 31 2E
        // 30 00 is "1.0", while 41 0A 00 is listed as bytes because of the line feed.
        auto printable = std::find_if(v.begin(), v.end(), [](std::uint8_t c) { return c < 0x20; });
        bool text = !v.empty() && v.back() == 0 &&
                    std::all_of(printable, v.end(), [](std::uint8_t c) { return c == 0; });
        if (text) {
            // Drops one NUL; further ones stay in the string and show up as \x00 escapes.
            out << " = " << quoted(std::string(v.begin(), v.end() - 1));
        } else if (!v.empty()) {
            out << " =";
            for (std::uint8_t c : v) {
                char buf[4];
                std::snprintf(buf, sizeof buf, " %02X", c);
                out << buf;
            }
        }
        out << "\n";
    }
}

// Also used in dump_res's error messages, so a failure names the resource as the listing does.
// Ordinals without a name here fall back to their own text form.
std::string type_name(const kernel::ResName& type) {
    if (!type.is_ordinal) {
        return type.name;
    }
    switch (type.ordinal) {
    case kernel::kResCursor:
        return "CURSOR";
    case kernel::kResBitmap:
        return "BITMAP";
    case kernel::kResIcon:
        return "ICON";
    case kernel::kResMenu:
        return "MENU";
    case kernel::kResDialog:
        return "DIALOG";
    case kernel::kResString:
        return "STRING";
    case kernel::kResFontDir:
        return "FONTDIR";
    case kernel::kResFont:
        return "FONT";
    case kernel::kResAccelerator:
        return "ACCELERATORS";
    case kernel::kResRcData:
        return "RCDATA";
    case kernel::kResGroupCursor:
        return "GROUP_CURSOR";
    case kernel::kResGroupIcon:
        return "GROUP_ICON";
    case kernel::kResVersion:
        return "VERSIONINFO";
    case kernel::kResMessageTable:
        return "MESSAGETABLE";
    case kernel::kResHtml:
        return "HTML";
    case kernel::kResDlgInit:
        return "DLGINIT";
    case kernel::kResToolbar:
        return "TOOLBAR";
    default:
        return type.to_string();
    }
}

// Each name brings its own leading space, so the result can follow the hex value directly and is
// empty when no bit matches. 0x1030 gives MOVEABLE PURE DISCARDABLE; other bits can be seen just
// in the hex value.
std::string flag_names(std::uint16_t flags) {
    std::string s;
    if (flags & 0x0010) {
        s += " MOVEABLE";
    }
    if (flags & 0x0020) {
        s += " PURE";
    }
    if (flags & 0x0040) {
        s += " PRELOAD";
    }
    if (flags & 0x1000) {
        s += " DISCARDABLE";
    }
    return s;
}

} // namespace

// [3] listing ------------------------------------------------------------------------

std::string quoted(std::string_view text) {
    std::string s = "\"";
    for (char c : text) {
        // char may be signed, in which case bytes from 0x80 up would compare as negative in the
        // range tests below.
        auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            s += "\\\"";
            break;
        case '\\':
            s += "\\\\";
            break;
        case '\n':
            s += "\\n";
            break;
        case '\t':
            s += "\\t";
            break;
        case '\r':
            s += "\\r";
            break;
        case '\b':
            s += "\\b";
            break;
        default:
            // Text is code page 1252, shown as UTF-8 as a terminal shows it;
            // controls and the code page's unused bytes as escapes.
            if (u < 0x20 || u == 0x7F || (u >= 0x80 && kernel::unicode_of_ansi(u) < 0xA0)) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", u);
                s += buf;
            } else if (u >= 0x80) {
                s += kernel::ansi_to_utf8(std::string_view(&c, 1));
            } else {
                s += c;
            }
        }
    }
    return s + "\"";
}

// Lists entries in file order and stops at the first damaged one. On false, out keeps what was
// written so far, possibly including part of the failing entry. A failure in parse_res itself
// comes before any output.
bool dump_res(std::span<const std::uint8_t> bytes, std::ostream& out, std::string& error) {
    std::vector<ResEntry> entries;
    kernel::ResError damage;
    if (!kernel::parse_res(bytes, entries, damage)) {
        error = "offset " + std::to_string(damage.offset) + ": " + damage.what;
        return false;
    }
    for (const ResEntry& e : entries) {
        // Relies on the entry's data being a view into bytes, so that the pointer difference is
        // its position in the image.
        std::size_t data_at = static_cast<std::size_t>(e.data.data() - bytes.data());
        // An empty entry has no byte to locate, so errors about it are placed at the end of the
        // image.
        if (e.data.empty()) {
            data_at = bytes.size();
        }
        // Written before decoding, so the heading is there even if the decoder fails.
        out << type_name(e.type) << " " << e.name.to_string() << "  size " << e.data.size()
            << "  flags " << hex(e.flags, 4) << flag_names(e.flags) << "\n";
        Reader r(e.data, data_at);
        try {
            // A named type has no ordinal to switch on, so its contents are shown as raw bytes.
            if (!e.type.is_ordinal) {
                dump_bytes(e.data, out);
                continue;
            }
            switch (e.type.ordinal) {
            case kernel::kResDialog:
                dump_dialog(r, out);
                break;
            case kernel::kResMenu:
                dump_menu(r, out);
                break;
            case kernel::kResAccelerator:
                dump_accelerators(r, out);
                break;
            case kernel::kResString:
                dump_strings(r, e, out);
                break;
            case kernel::kResBitmap:
                dump_bitmap(r, e.data, out);
                break;
            case kernel::kResIcon:
                dump_icon(r, e.data, out);
                break;
            case kernel::kResGroupIcon:
                dump_group_icon(r, out);
                break;
            case kernel::kResCursor:
                dump_cursor(r, e.data, out);
                break;
            case kernel::kResGroupCursor:
                dump_group_cursor(r, out);
                break;
            case kernel::kResVersion:
                dump_version(r, e.data, out);
                break;
            default:
                dump_bytes(e.data, out);
                break;
            }
        } catch (const Damage& d) {
            // d.offset already includes the reader's base, so nothing is added here. Exceptions
            // other than Damage pass through to the caller.
            error = "offset " + std::to_string(d.offset) + ": " + type_name(e.type) + " " +
                    e.name.to_string() + ": " + d.what();
            return false;
        }
    }
    return true;
}

} // namespace corvane::rc16
