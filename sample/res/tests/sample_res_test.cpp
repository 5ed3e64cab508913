// The sample's compiled resources, read back through the kernel from the copy
// embedded in this executable and decoded here independently of the compiler,
// against the menu, accelerators, strings, dialogs, bitmaps and icon the
// application relies on.
//
// Sections: decoders, dialogs and pages, menu, accelerators, strings, pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "corvane/kernel/module.h"
#include "windows.h"

namespace {

// ---- Decoders ---------------------------------------------------------------

std::vector<std::uint8_t> resource_bytes(LPCSTR name, LPCSTR type) {
    // The bytes come from the module of the test executable itself, so the sample does not have to
    // run.
    HINSTANCE module = corvane::kernel::main_instance();
    HRSRC found = FindResource(module, name, type);
    if (!found) {
        // A missing resource gives an empty vector and no failure here. decode_dialog and
        // decode_dib then run out of bytes and return nullopt, while the accelerator test notices
        // it by the size of its table.
        return {};
    }
    HGLOBAL loaded = LoadResource(module, found);
    const auto* p = static_cast<const std::uint8_t*>(LockResource(loaded));
    // The bytes are copied before the resource is unlocked and freed, so the result does not
    // depend on the handle. Its length matters: decode_dialog and the menu test demand that
    // reading ends exactly on the last byte.
    std::vector<std::uint8_t> out(p, p + SizeofResource(module, found));
    UnlockResource(loaded);
    FreeResource(loaded);
    return out;
}

// Reads little-endian fields; past the end every read fails and stays failed.
class Reader {
public:
    // Only a reference is kept, so the vector must outlive the reader. Callers hold the bytes in a
    // named variable or a parameter, not in a temporary passed straight to the constructor.
    explicit Reader(const std::vector<std::uint8_t>& data) : data_(data) {}
    bool ok() const { return ok_; }
    // Also true after a read past the end, because a failed read does not move the position. Check
    // ok() as well to tell an exact end from an overrun.
    bool at_end() const { return at_ == data_.size(); }
    std::uint8_t byte() {
        // Once ok_ is false it stays false, so a decoder can read a whole structure and check ok()
        // a single time at the end. Failed reads give 0.
        ok_ = ok_ && at_ < data_.size();
        return ok_ ? data_[at_++] : 0;
    }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    std::uint32_t dword() { return word() | static_cast<std::uint32_t>(word()) << 16; }
    // The cast keeps the sign: a stored 0xFFFF comes back as -1, not 65535.
    std::int16_t short_int() { return static_cast<std::int16_t>(word()); }
    std::string string() {
        std::string s;
        // Takes the terminating zero as well, leaving the position on the next field. If the data
        // ends first, the part read so far is returned and only ok() tells of it.
        for (std::uint8_t c = byte(); ok_ && c != 0; c = byte()) {
            s += static_cast<char>(c);
        }
        return s;
    }
    // Looks without moving and without failing. At the end it gives 0, which the callers take for
    // the start of a string; the read that follows then marks the failure.
    std::uint8_t peek() const { return at_ < data_.size() ? data_[at_] : 0; }

private:
    const std::vector<std::uint8_t>& data_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// One control of a dialog template. The member order is also the order of the braces in the
// expected tables below, so a new member must go into those tables too.
struct Item {
    std::string cls; // predefined classes by name
    int id;
    std::string text; // an ordinal text as "#n"
    int x, y, cx, cy;
    DWORD style;
    bool operator==(const Item&) const = default;
};

// GoogleTest prints an Item through this when EXPECT_EQ fails. It has to stay in the namespace of
// Item to be found. The closing std::dec is needed because std::hex would stick to the stream.
std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << i.cls << " " << i.id << " \"" << i.text << "\" " << i.x << "," << i.y << " "
              << i.cx << "x" << i.cy << " style 0x" << std::hex << i.style << std::dec;
}

// A decoded dialog template. The face and the point size keep their defaults when the style lacks
// DS_SETFONT, and a menu or class that is not given is an empty string.
struct Dialog {
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string menu, cls, caption, face;
    int point_size = 0;
    std::vector<Item> items;
};

// Walks the 16-bit template layout once from front to back: header, optional font, then the
// controls in stored order. It returns nullopt for truncated data, for bytes left over and for a
// class ordinal outside the known six, so a result means that every byte was accounted for.
std::optional<Dialog> decode_dialog(const std::vector<std::uint8_t>& data) {
    // The order follows the class ordinals 0x80 to 0x85, as the index is the ordinal minus 0x80.
    static const char* const classes[] = {"Button",  "Edit",      "Static",
                                          "Listbox", "Scrollbar", "Combobox"};
    Reader r(data);
    Dialog d;
    d.style = r.dword();
    int count = r.byte();
    d.x = r.short_int(), d.y = r.short_int(), d.cx = r.short_int(), d.cy = r.short_int();
    // A leading 0xFF means that a numeric id follows as a word; anything else starts a string. A
    // single zero byte is therefore an empty name, which means no menu.
    if (r.peek() == 0xFF) {
        r.byte();
        d.menu = "#" + std::to_string(r.word());
    } else {
        d.menu = r.string();
    }
    d.cls = r.string();
    d.caption = r.string();
    // The font fields are stored only with this style bit. Reading them without it would shift
    // every control that follows.
    if (d.style & DS_SETFONT) {
        d.point_size = r.word();
        d.face = r.string();
    }
    // The count was a single byte, so even on truncated data this ends after at most 255 rounds;
    // the check after the loop then rejects the result.
    for (int i = 0; i < count; ++i) {
        Item item{};
        item.x = r.short_int(), item.y = r.short_int();
        item.cx = r.short_int(), item.cy = r.short_int();
        // Read unsigned, so the id -1 of IDC_STATIC shows up as 65535 in the expected tables.
        item.id = r.word();
        item.style = r.dword();
        // A high bit in the first byte marks a predefined class: 0x82 gives classes[2], "Static".
        // Otherwise the class name is spelled out.
        if (r.peek() & 0x80) {
            std::uint8_t ordinal = r.byte();
            if (ordinal < 0x80 || ordinal > 0x85) {
                return std::nullopt;
            }
            item.cls = classes[ordinal - 0x80];
        } else {
            item.cls = r.string();
        }
        // Same marker as for the menu. An icon control names its picture this way: 0xFF and the
        // word 2 become "#2".
        if (r.peek() == 0xFF) {
            r.byte();
            item.text = "#" + std::to_string(r.word());
        } else {
            item.text = r.string();
        }
        // A length byte and that many bytes of creation data close each control. They are skipped
        // and not compared, but must be read to reach the next control.
        for (int extra = r.byte(); extra > 0; --extra) {
            r.byte();
        }
        d.items.push_back(item);
    }
    // Both conditions are needed: at_end() also holds after an overrun, and ok() also holds with
    // bytes left over.
    if (!r.ok() || !r.at_end()) {
        return std::nullopt;
    }
    return d;
}

// ---- Dialogs and pages ------------------------------------------------------

constexpr DWORD child = WS_CHILD | WS_VISIBLE;
// BS_PUSHBUTTON is 0, so push is 0x50010000 and def_push 0x50010001. The whole style is compared,
// so one extra or missing bit fails a test.
constexpr DWORD push = child | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD def_push = child | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD radio = child | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr DWORD check = child | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD group_box = child | BS_GROUPBOX;
constexpr DWORD left_text = child | WS_GROUP | SS_LEFT;
constexpr DWORD centred_text = child | WS_GROUP | SS_CENTER;
constexpr DWORD icon = child | SS_ICON;

// The newline belongs to the constant, so its length is also the offset at which the second line
// begins.
const char about_line_one[] = "Corvane - The Tab Dialog library for Windows and Windows NT.\n";

// Cancel, Help, OK is the order in the templates, and the comparison goes by position. The ids 2
// and 1 are IDCANCEL and IDOK, and 3 is IDC_PAGE_HELP. This must stay above pages, whose
// initialiser reads it through with_buttons.
const std::vector<Item> page_buttons = {
    {"Button", 2, "Cancel", 179, 27, 42, 14, push},
    {"Button", 3, "Help", 179, 45, 42, 14, push},
    {"Button", 1, "OK", 179, 9, 42, 14, def_push},
};

// Takes the list by value and appends to that copy, so page_buttons stays the same for the next
// page.
std::vector<Item> with_buttons(std::vector<Item> items) {
    items.insert(items.end(), page_buttons.begin(), page_buttons.end());
    return items;
}

struct PageCase {
    const char* name;
    int cx, cy;
    std::vector<Item> items;
};

// Sizes are in dialog units. DEMO_DIALOG lists its buttons one by one because they sit after its
// first control and not at the end, where with_buttons would put them.
const PageCase pages[] = {
    {"RADIO_DIALOG", 275, 92,
     with_buttons({
         {"Button", 109, "&Radio1", 9, 6, 89, 13, radio | WS_GROUP},
         {"Button", 112, "R&adio2", 9, 23, 89, 13, radio},
         {"Button", 111, "Ra&dio3", 9, 40, 89, 13, radio},
     })},
    {"CHECK_DIALOG", 241, 92,
     with_buttons({
         {"Button", 103, "&Check1", 9, 8, 73, 16, check},
         {"Button", 104, "C&heck2", 9, 24, 73, 16, check},
         {"Button", 107, "Ch&eck3", 9, 40, 73, 16, check},
     })},
    {"EDIT_DIALOG", 241, 92,
     with_buttons({
         {"Button", 65535, "&Enter Some Text", 6, 10, 121, 32, group_box},
         {"Edit", 105, "", 13, 22, 108, 15, child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
         {"Static", 65535,
          "This edit control was dynamically subclassed so that it won't accept numbers-- "
          "it'll beep instead",
          6, 49, 122, 28, left_text},
     })},
    {"DEMO_DIALOG",
     245,
     149,
     {
         {"Button", 108, "&Another Dialog", 13, 9, 114, 15, push},
         page_buttons[0],
         page_buttons[1],
         page_buttons[2],
         {"Button", 115, "Disable/ Enable Check Box Tab", 13, 54, 114, 15, push},
         {"Button", 114, "Change Text On Check Box Tab", 13, 107, 114, 15, push},
         {"Static", 65535, "Bring up another dialog", 13, 27, 125, 8, left_text},
         {"Static", 65535, "Toggle the enabled / disabled state for the tab titled \"Check Boxes\"",
          13, 72, 116, 26, left_text},
         {"Static", 65535, "Demonstrate changing the title of the Check Boxes tab.", 13, 125, 114,
          19, left_text},
     }},
    {"LIST_DIALOG", 241, 92,
     with_buttons({
         {"Listbox", 106, "", 21, 12, 116, 65,
          child | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT |
              LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL},
     })},
    {"ABOUT_DIALOG", 229, 92,
     with_buttons({
         {"Button", 65535, "Info...", 5, 7, 167, 76, group_box},
         {"Static", 65535, "#2", 10, 23, 18, 20, icon},
         {"Static", 65535, "Sample Application for\nCorvane V4.0", 53, 23, 82, 18, centred_text},
         {"Static", 65535, "", 34, 51, 126, 26, centred_text}, // text checked below
     })},
};

// Compares by position, so a change in template order fails even if the same controls are there.
void expect_items(const std::vector<Item>& actual, const std::vector<Item>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Item want = expected[i];
        // An empty text means "not checked here" for a Static only, and the actual text is filled
        // in. For other classes it is a real expectation: the edit control 105 must have no text.
        if (want.text.empty() && want.cls == "Static") {
            want.text = actual[i].text;
        }
        EXPECT_EQ(actual[i], want) << "item " << i;
    }
}

void expect_about_notice(const Item& item) {
    // The first line is fixed; the second is ours and must not be empty.
    ASSERT_EQ(item.text.rfind(about_line_one, 0), 0u) << item.text;
    // Longer than the first line means that the second is not empty, and the search below finds no
    // further newline, so the notice has exactly two lines.
    EXPECT_GT(item.text.size(), std::strlen(about_line_one));
    EXPECT_EQ(item.text.find('\n', std::strlen(about_line_one)), std::string::npos);
}

} // namespace

// One pass over the pages table: common font, caption and position first, then each page's own
// size and controls. The trace adds the page name to a failure.
TEST(SampleResources, EveryPageHoldsItsControlsInTemplateOrder) {
    for (const PageCase& page : pages) {
        SCOPED_TRACE(page.name);
        std::optional<Dialog> d = decode_dialog(resource_bytes(page.name, RT_DIALOG));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->style, WS_POPUP | WS_CAPTION | DS_SETFONT);
        EXPECT_EQ(d->caption, "Dialog");
        EXPECT_EQ(d->point_size, 8);
        EXPECT_EQ(d->face, "MS Sans Serif");
        EXPECT_EQ(d->x, 0);
        EXPECT_EQ(d->y, 0);
        EXPECT_EQ(d->cx, page.cx);
        EXPECT_EQ(d->cy, page.cy);
        EXPECT_EQ(d->menu, "");
        EXPECT_EQ(d->cls, "");
        expect_items(d->items, page.items);
        if (std::string(page.name) == "ABOUT_DIALOG") {
            // The notice is control 3: group box, icon and title come before it, and with_buttons
            // adds the three buttons after it.
            expect_about_notice(d->items[3]);
        }
    }
}

// These two dialogs are found by number, 102 and 100, where the pages are found by name.
TEST(SampleResources, TheTabDialogAndTheAboutBox) {
    std::optional<Dialog> tab = decode_dialog(resource_bytes(MAKEINTRESOURCE(102), RT_DIALOG));
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->style, WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(tab->caption, "Corvane Dialog");
    EXPECT_EQ(tab->face, "MS Sans Serif");
    EXPECT_EQ(tab->point_size, 8);
    // Compared as one vector, so a failure prints all four numbers together.
    EXPECT_EQ((std::vector<int>{tab->x, tab->y, tab->cx, tab->cy}),
              (std::vector<int>{0, 0, 245, 174}));
    // The single control is IDC_PAGE_AREA, the group box whose id the modeless dialog passes to
    // SetTabInfo. OK, Cancel and Help belong to the pages. As a Button, its empty text is really
    // checked.
    expect_items(tab->items, {{"Button", 101, "", 6, 7, 231, 158, group_box}});

    std::optional<Dialog> about = decode_dialog(resource_bytes(MAKEINTRESOURCE(100), RT_DIALOG));
    ASSERT_TRUE(about);
    EXPECT_EQ(about->style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(about->caption, "About Corvane Sample");
    EXPECT_EQ(about->face, "MS Sans Serif");
    EXPECT_EQ(about->point_size, 8);
    EXPECT_EQ((std::vector<int>{about->x, about->y, about->cx, about->cy}),
              (std::vector<int>{34, 22, 229, 83}));
    expect_items(about->items, {
                                   {"Static", 65535, "#2", 11, 17, 18, 20, icon},
                                   {"Button", 1, "OK", 176, 6, 32, 14, def_push},
                                   {"Static", 65535, "Sample Application for\nCorvane V4.0", 66, 19,
                                    82, 18, centred_text},
                                   {"Static", 65535, "", 47, 47, 126, 26, centred_text},
                               });
    expect_about_notice(about->items[3]);
    // The same notice on the About box and on the about page.
    std::optional<Dialog> page = decode_dialog(resource_bytes("ABOUT_DIALOG", RT_DIALOG));
    ASSERT_TRUE(page);
    EXPECT_EQ(about->items[3].text, page->items[3].text);
}

// ---- Menu -------------------------------------------------------------------

TEST(SampleResources, Menu2) {
    // The depth is not stored in the resource; it is counted while reading, so that an item under
    // the wrong popup shows as a difference.
    struct Entry {
        int depth;
        WORD flags;
        int id; // -1 for popups, which carry none
        std::string text;
        bool operator==(const Entry&) const = default;
    };
    std::vector<std::uint8_t> data = resource_bytes(MAKEINTRESOURCE(2), RT_MENU);
    Reader r(data);
    EXPECT_EQ(r.word(), 0); // version
    EXPECT_EQ(r.word(), 0); // header size
    std::vector<Entry> entries;
    // A lambda cannot call itself by name, so it receives itself as self. The return type is
    // written out because the recursive call comes before it could be deduced.
    auto read_level = [&](auto&& self, int depth) -> void {
        // A level normally ends at its MF_END item. The guard and ok() end it for data that lacks
        // one.
        for (int guard = 0; guard < 100 && r.ok(); ++guard) {
            WORD flags = r.word();
            // A popup stores no id. Reading one would swallow the first two characters of its
            // text.
            int id = flags & MF_POPUP ? -1 : r.word();
            entries.push_back({depth, flags, id, r.string()});
            // The items of a popup follow directly after its text, before its next sibling:
            // "&File" is followed by eight entries at depth 1 and then "&Edit" at depth 0.
            if (flags & MF_POPUP) {
                self(self, depth + 1);
            }
            // Checked after the recursion because "&Help" carries both flags: its own items must
            // be read before the level it closes can end.
            if (flags & MF_END) {
                return;
            }
        }
    };
    read_level(read_level, 0);
    EXPECT_TRUE(r.ok() && r.at_end());

    // A const set from a constant, so the expressions with it in the table stay constant and may
    // be narrowed to WORD inside the braces. A separator is an entry with flags, id and text all
    // empty.
    const WORD end = MF_END;
    const std::vector<Entry> expected = {
        {0, MF_POPUP, -1, "&File"},
        {1, 0, 57600, "&New\tCtrl+N"},
        {1, 0, 57601, "&Open...\tCtrl+O"},
        {1, 0, 57603, "&Save\tCtrl+S"},
        {1, 0, 57604, "Save &As..."},
        {1, 0, 0, ""},
        {1, MF_GRAYED, 57616, "Recent File"},
        {1, 0, 0, ""},
        {1, end, 57665, "E&xit"},
        {0, MF_POPUP, -1, "&Edit"},
        {1, 0, 57643, "&Undo\tCtrl+Z"},
        {1, 0, 0, ""},
        {1, 0, 57635, "Cu&t\tCtrl+X"},
        {1, 0, 57634, "&Copy\tCtrl+C"},
        {1, end, 57637, "&Paste\tCtrl+V"},
        {0, MF_POPUP, -1, "&Dialog"},
        {1, 0, 32768, "&Bring Up Modal Corvane Dialog..."},
        {1, 0, 32771, "Bring Up Vertical-Style Corvane Dialog"},
        {1, 0, 32770, "Bring Up Corvane Square Tab Dialog"},
        {1, end, 32769, "Bring Up &Modeless Corvane Dialog"},
        {0, MF_POPUP | end, -1, "&Help"},
        {1, end, 57664, "&About This Corvane Sample"},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(entries[i] == expected[i])
            << "entry " << i << ": flags 0x" << std::hex << entries[i].flags << std::dec << " id "
            << entries[i].id << " \"" << entries[i].text << "\"";
    }
}

// ---- Accelerators -----------------------------------------------------------

TEST(SampleResources, Accelerators2) {
    // An entry takes five bytes in the resource: a flag byte, a key word and an id word, with no
    // padding. It is read field by field for that reason.
    struct Accel {
        BYTE flags;
        WORD key;
        WORD id;
        bool operator==(const Accel&) const = default;
    };
    std::vector<std::uint8_t> data = resource_bytes(MAKEINTRESOURCE(2), RT_ACCELERATOR);
    Reader r(data);
    std::vector<Accel> table;
    // The table stores no count, so entries are read until the bytes run out. A length that is no
    // multiple of five fails in the middle of an entry and shows in ok() below.
    while (r.ok() && !r.at_end()) {
        BYTE flags = r.byte();
        WORD key = r.word();
        table.push_back({flags, key, r.word()});
    }
    EXPECT_TRUE(r.ok());
    const BYTE v = FVIRTKEY;
    std::vector<Accel> expected = {
        {v | FCONTROL, 'N', 57600},     {v | FCONTROL, 'O', 57601},
        {v | FCONTROL, 'S', 57603},     {v | FCONTROL, 'Z', 57643},
        {v | FCONTROL, 'X', 57635},     {v | FCONTROL, 'C', 57634},
        {v | FCONTROL, 'V', 57637},     {v | FALT, VK_BACK, 57643},
        {v | FSHIFT, VK_DELETE, 57635}, {v | FCONTROL, VK_INSERT, 57634},
        {v | FSHIFT, VK_INSERT, 57637}, {v, VK_F6, 57680},
        {v | FSHIFT, VK_F6, 57681},
    };
    // The end mark sits in the flags of the last entry: for Shift+F6, 0x05 becomes 0x85. An entry
    // added to the list must go before or take over this last place.
    expected.back().flags |= 0x80; // the last entry of the table
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(table[i] == expected[i])
            << "entry " << i << ": flags 0x" << std::hex << int(table[i].flags) << " key 0x"
            << table[i].key << std::dec << " id " << table[i].id;
    }
}

// ---- Strings ----------------------------------------------------------------

TEST(SampleResources, StringTable) {
    // Entry 2 is the string of the document template made in InitInstance. Its newlines separate
    // fields that the framework takes by position.
    const std::pair<UINT, const char*> strings[] = {
        {2, "Corvane Sample Application\nCRVN\nCRVN Document"},
        {57344, "Corvane Sample Application"},
        {57345, "Ready"},
        {59136, "EXT"},
        {59137, "CAP"},
        {59138, "NUM"},
        {59139, "SCRL"},
        {59140, "OVR"},
        {59141, "REC"},
        {57600, "Create a new document"},
        {57601, "Open an existing document"},
        {57602, "Close the active document"},
        {57603, "Save the active document"},
        {57604, "Save the active document with a new name"},
        {57664, "Display program information, version number and copyright"},
        {57665, "Quit the application; prompts to save documents"},
        {57616, "Open this document"},
        {57617, "Open this document"},
        {57618, "Open this document"},
        {57619, "Open this document"},
        {57680, "Switch to the next window pane"},
        {57681, "Switch back to the previous window pane"},
        {57632, "Erase the selection"},
        {57633, "Erase everything"},
        {57634, "Copy the selection and put it on the Clipboard"},
        {57635, "Cut the selection and put it on the Clipboard"},
        {57636, "Find the specified text"},
        {57637, "Insert Clipboard contents"},
        {57640, "Repeat the last action"},
        {57641, "Replace specific text with different text"},
        {57642, "Select the entire document"},
        {57643, "Undo the last action"},
        {57644, "Redo the previously undone action"},
    };
    HINSTANCE module = corvane::kernel::main_instance();
    for (const auto& [id, text] : strings) {
        char buffer[256];
        // LoadString returns the length without the terminator and cuts off what does not fit, so
        // comparing lengths also catches a text too long for the buffer.
        EXPECT_EQ(LoadString(module, id, buffer, sizeof buffer), lstrlen(text)) << id;
        EXPECT_STREQ(buffer, text) << id;
    }
    // Ids the table does not hold come back empty.
    char buffer[16];
    // Each of these ids lies right beside one in use and in the same block of 16 in which string
    // tables are stored. So the block is found and the empty entry itself is tested, not a missing
    // block.
    for (UINT id : {1, 3, 57346, 57605, 57620, 57645, 59142}) {
        EXPECT_EQ(LoadString(module, id, buffer, sizeof buffer), 0) << id;
    }
}

// ---- Pictures ---------------------------------------------------------------

namespace {

// The standard 16 colours as a colour table stores them (blue, green, red, 0).
const std::uint8_t standard_colours[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// Pixel (x, y) is at pixels[y * width + x], with y counted from the top.
struct Dib {
    int width = 0, height = 0; // height as stored (an icon's counts its mask too)
    std::vector<int> pixels;   // colour indexes of the colour part, top row first
};

// A 4-bit DIB: BITMAPINFOHEADER, the 16-colour table, the rows bottom-up.
std::optional<Dib> decode_dib(const std::vector<std::uint8_t>& data, int colour_rows) {
    Reader r(data);
    // 40 is the size of BITMAPINFOHEADER; any other header layout is refused.
    if (r.dword() != 40) {
        return std::nullopt;
    }
    Dib dib;
    dib.width = static_cast<int>(r.dword());
    dib.height = static_cast<int>(r.dword());
    // One plane, 4 bits a pixel, no compression. The fields are read from left to right as the
    // conditions are evaluated, so their order must stay.
    if (r.word() != 1 || r.word() != 4 || r.dword() != 0) {
        return std::nullopt;
    }
    for (int i = 0; i < 5; ++i) { // image size, resolution, colours used and important
        r.dword();
    }
    // The colours here are listed red first, while the file gives blue first: entry 1, {128, 0,
    // 0}, is stored as 0, 0, 128, 0 and is dark red. As the whole table must match, the tests can
    // treat an index as a fixed colour.
    for (const auto& c : standard_colours) {
        std::uint8_t b = r.byte(), g = r.byte(), red = r.byte(), zero = r.byte();
        if (red != c[0] || g != c[1] || b != c[2] || zero != 0) {
            return std::nullopt;
        }
    }
    // Rows are padded to 32 bits. A width of 13 is 52 bits, rounded up to 64, so 8 bytes a row; a
    // width of 32 gives 16 bytes.
    int stride = (dib.width * 4 + 31) / 32 * 4;
    std::vector<std::uint8_t> rows;
    // Counts the caller's rows, not the stored height: an icon says 64 but has 32 colour rows.
    // What follows them, such as the mask, is left unread.
    for (int i = 0; i < stride * colour_rows; ++i) {
        rows.push_back(r.byte());
    }
    if (!r.ok()) {
        return std::nullopt;
    }
    dib.pixels.resize(static_cast<std::size_t>(dib.width * colour_rows));
    for (int y = 0; y < colour_rows; ++y) {
        for (int x = 0; x < dib.width; ++x) {
            // Row 0 of the picture is the last one stored: with 15 rows of 8 bytes, the top row
            // starts at byte 112.
            std::uint8_t b = rows[static_cast<std::size_t>((colour_rows - 1 - y) * stride + x / 2)];
            // Two pixels share a byte, the left one in the high half: 0x7C is colour 7 and then
            // colour 12.
            dib.pixels[static_cast<std::size_t>(y * dib.width + x)] = x % 2 ? b & 0x0F : b >> 4;
        }
    }
    return dib;
}

// The indexes must be 0 to 15, which the half bytes from decode_dib ensure. On a tie the lowest
// index wins.
int most_common_colour(const std::vector<int>& pixels) {
    int counts[16] = {};
    for (int p : pixels) {
        ++counts[p];
    }
    return static_cast<int>(std::max_element(counts, counts + 16) - counts);
}

// Index 7 of standard_colours, {192, 192, 192}.
constexpr int light_grey = 7;

} // namespace

TEST(SampleResources, TabBitmapsAreSixteenColourPicturesOnLightGrey) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<int> colours_needed; // what the picture shows must be there
    };
    const Case cases[] = {
        {"TABBITMAP", 13, 15, {15, 12}},   // white page, blue lines
        {"ARROW", 15, 15, {9}},            // red
        {"ABC", 15, 15, {0, 12}},          // black letters, blue tick
        {"GRAPH", 15, 15, {2, 10, 12, 1}}, // green, blue and dark red bars
        {"DRAW", 15, 15, {4, 6, 11}},      // dark blue, teal, yellow
        {"KOR", 15, 15, {12}},             // blue letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> data = resource_bytes(c.name, RT_BITMAP);
        // The expected height sets how many rows are read. A shorter picture runs out of bytes and
        // fails to decode; a taller one is caught by the height check below.
        std::optional<Dib> dib = decode_dib(data, c.height);
        ASSERT_TRUE(dib);
        EXPECT_EQ(dib->width, c.width);
        EXPECT_EQ(dib->height, c.height);
        EXPECT_EQ(dib->pixels[0], light_grey); // the ground shows in the top-left corner
        for (int colour : c.colours_needed) {
            EXPECT_NE(std::find(dib->pixels.begin(), dib->pixels.end(), colour), dib->pixels.end())
                << "colour " << colour;
        }
    }
}

// Follows the icon as the system does: the group directory under id 2 gives the ordinal of the
// image, which is a resource of its own.
TEST(SampleResources, Icon2IsOne32By32SixteenColourImageWithItsMask) {
    std::vector<std::uint8_t> group = resource_bytes(MAKEINTRESOURCE(2), RT_GROUP_ICON);
    Reader r(group);
    EXPECT_EQ(r.word(), 0);
    EXPECT_EQ(r.word(), 1);
    // The fields after this belong to a single directory entry, so more or fewer images would make
    // the remaining reads meaningless.
    ASSERT_EQ(r.word(), 1);
    EXPECT_EQ(r.byte(), 32);
    EXPECT_EQ(r.byte(), 32);
    EXPECT_EQ(r.byte(), 16);
    EXPECT_EQ(r.byte(), 0);
    r.word(); // planes
    r.word(); // bit count
    DWORD bytes = r.dword();
    WORD ordinal = r.word();
    ASSERT_TRUE(r.ok() && r.at_end());

    std::vector<std::uint8_t> image = resource_bytes(MAKEINTRESOURCE(ordinal), RT_ICON);
    // Both are byte counts: 32 pixels of 4 bits make 16 bytes a row, and 32 mask bits make 4. With
    // header and colour table that is 40 + 64 + 512 + 128 = 744 bytes.
    const std::size_t colour_bits = 16 * 32, mask_bits = 4 * 32;
    ASSERT_EQ(image.size(), 40 + 64 + colour_bits + mask_bits);
    // The directory repeats the size of the image, and the two must agree.
    EXPECT_EQ(bytes, image.size());
    // Only the 32 colour rows are decoded, so the mask bits do not count as pixels in the colour
    // checks below.
    std::optional<Dib> dib = decode_dib(image, 32);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, 32);
    EXPECT_EQ(dib->height, 64); // colour rows and mask rows
    EXPECT_EQ(most_common_colour(dib->pixels), light_grey);
    for (int colour : {0, 12}) { // black and blue letters
        EXPECT_NE(std::find(dib->pixels.begin(), dib->pixels.end(), colour), dib->pixels.end());
    }
}
