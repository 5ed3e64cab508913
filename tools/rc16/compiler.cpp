// The statement parser and the assembly of the .res image.
//
//   [1] token helpers: keywords, blocks, numbers, names
//   [2] memory options
//   [3] DIALOG and its controls
//   [4] MENU
//   [5] ACCELERATORS
//   [6] STRINGTABLE
//   [7] RCDATA and user-defined resources
//   [8] BITMAP and ICON files
//   [9] the statement loop and the image
#include "corvane/rc16/compiler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "corvane/kernel/resfile.h"
#include "corvane/rc16/expression.h"
#include "corvane/rc16/images.h"
#include "corvane/rc16/preprocessor.h"
#include "corvane/rc16/templates.h"

namespace corvane::rc16 {

namespace {

using kernel::ResName;

// Memory flags.
constexpr std::uint16_t kMoveable = 0x0010;
constexpr std::uint16_t kPure = 0x0020;
constexpr std::uint16_t kPreload = 0x0040;
constexpr std::uint16_t kDiscardable = 0x1000;

// Style bits the compiler itself adds.
constexpr std::uint32_t kWsPopup = 0x80000000;
constexpr std::uint32_t kWsChild = 0x40000000;
constexpr std::uint32_t kWsVisible = 0x10000000;
constexpr std::uint32_t kWsCaption = 0x00C00000;
constexpr std::uint32_t kWsBorder = 0x00800000;
constexpr std::uint32_t kWsSysMenu = 0x00080000;
constexpr std::uint32_t kWsGroup = 0x00020000;
constexpr std::uint32_t kWsTabStop = 0x00010000;
constexpr std::uint32_t kDsSetFont = 0x40;

constexpr int kMaxMenuDepth = 16;

struct Resource {
    ResName type;
    ResName name;
    std::uint16_t flags = 0;
    std::vector<std::uint8_t> data;
};

struct StringBlock {
    std::uint16_t flags = 0;
    std::array<std::string, 16> strings;
    std::array<bool, 16> defined{};
};

bool same_keyword(const Token& t, std::string_view keyword) {
    if (t.kind != TokenKind::Identifier || t.text.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(t.text[i])) != keyword[i])
            return false;
    return true;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string describe(const Token& t) {
    switch (t.kind) {
    case TokenKind::End:
    case TokenKind::Newline:
        return "end of file";
    case TokenKind::String:
        return "string \"" + t.text + "\"";
    default:
        return "'" + t.text + "'";
    }
}

class Parser {
public:
    Parser(const std::vector<Token>& tokens, const FileSystem& fs, const FileTable& files,
           const CompileOptions& options)
        : tokens_(tokens), cursor_(tokens_), fs_(fs), files_(files), options_(options) {}

    void run();
    std::vector<std::uint8_t> image() const;
    const std::vector<std::string>& files_read() const { return files_read_; }

private:
    // [1]
    [[noreturn]] void fail(Loc loc, const std::string& message) const {
        throw CompileError(files_.name(loc.file), loc, message);
    }
    const Token& peek(std::size_t ahead = 0) const { return cursor_.peek(ahead); }
    const Token& take() { return cursor_.take(); }
    bool accept_keyword(std::string_view keyword) {
        if (!same_keyword(peek(), keyword))
            return false;
        take();
        return true;
    }
    bool accept_punct(std::string_view p) {
        if (!peek().is_punct(p))
            return false;
        take();
        return true;
    }
    void expect_comma(std::string_view after) {
        if (!accept_punct(","))
            fail(peek().loc,
                 "expected ',' after " + std::string(after) + ", found " + describe(peek()));
    }
    bool at_begin() const { return same_keyword(peek(), "BEGIN") || peek().is_punct("{"); }
    bool at_end_of_block() const { return same_keyword(peek(), "END") || peek().is_punct("}"); }
    void expect_begin(std::string_view what) {
        if (!at_begin())
            fail(peek().loc,
                 "expected BEGIN or '{' " + std::string(what) + ", found " + describe(peek()));
        take();
    }
    // True when the block's END has been taken; fails at the end of the input.
    bool block_done(Loc block) {
        if (peek().kind == TokenKind::End)
            fail(block, "BEGIN without END");
        if (!at_end_of_block())
            return false;
        take();
        return true;
    }
    ExpressionParser expression() {
        return ExpressionParser(cursor_, ExprMode::Statement,
                                [this](Loc loc, const std::string& m) { fail(loc, m); });
    }
    std::int64_t number(std::string_view what) {
        if (!expression().starts_expression())
            fail(peek().loc, "expected " + std::string(what) + ", found " + describe(peek()));
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(expression().parse().value));
    }
    std::uint16_t word(std::string_view what) {
        Loc at = peek().loc;
        std::int64_t v = number(what);
        if (v < -32768 || v > 65535)
            fail(at, std::string(what) + " " + std::to_string(v) + " does not fit in 16 bits");
        return static_cast<std::uint16_t>(v);
    }
    std::int16_t coordinate(std::string_view what) {
        Loc at = peek().loc;
        std::int64_t v = number(what);
        if (v < -32768 || v > 32767)
            fail(at, std::string(what) + " " + std::to_string(v) + " is out of range");
        return static_cast<std::int16_t>(v);
    }
    std::uint32_t style(std::uint32_t start) {
        if (!same_keyword(peek(), "NOT") && !expression().starts_expression())
            fail(peek().loc, "expected a style, found " + describe(peek()));
        return static_cast<std::uint32_t>(expression().parse_style(start).value);
    }
    std::string text(std::string_view what) {
        if (peek().kind != TokenKind::String)
            fail(peek().loc,
                 "expected " + std::string(what) + " in double quotes, found " + describe(peek()));
        const Token& t = take();
        if (t.text.find('\0') != std::string::npos)
            fail(t.loc, std::string(what) + " contains a NUL character");
        return t.text;
    }
    ResName resource_name(std::string_view what);

    // [2]
    struct MemoryOptions {
        std::vector<std::pair<std::uint16_t, std::uint16_t>> steps; // bits set, bits cleared
        std::uint16_t apply(std::uint16_t flags) const {
            for (auto [set, clear] : steps)
                flags = static_cast<std::uint16_t>((flags | set) & ~clear);
            return flags;
        }
    };
    MemoryOptions memory_options();
    std::uint16_t memory_options(std::uint16_t defaults) {
        return memory_options().apply(defaults);
    }

    // [3]
    void dialog(const ResName& name, Loc at);
    DialogItem control(Loc dialog_at);

    // [4]
    void menu(const ResName& name, Loc at);
    void menu_items(std::vector<MenuItem>& items, int depth);
    std::uint16_t menu_options(bool popup);

    // [5]
    void accelerators(const ResName& name, Loc at);

    // [6]
    void string_table(Loc at);

    // [7]
    std::vector<std::uint8_t> raw_data(Loc at, std::size_t limit);
    void user_resource(const ResName& type, const ResName& name, Loc at);

    // [8]
    std::vector<std::uint8_t> read_file(const Token& name_token, std::string& path);
    void bitmap(const ResName& name, Loc at);
    void icon(const ResName& name, Loc at);

    // [9]
    void add(Loc at, ResName type, ResName name, std::uint16_t flags,
             std::vector<std::uint8_t> data);

    std::vector<Token> tokens_;
    TokenCursor cursor_;
    const FileSystem& fs_;
    const FileTable& files_;
    const CompileOptions& options_;
    std::vector<Resource> resources_;
    std::set<std::pair<std::string, std::string>> defined_;
    std::map<std::uint16_t, StringBlock> strings_;
    std::vector<std::string> files_read_;
    std::uint16_t next_icon_ordinal_ = 1;
};

ResName Parser::resource_name(std::string_view what) {
    const Token& t = peek();
    if (t.kind == TokenKind::Identifier && !same_keyword(t, "NOT"))
        return ResName::from_name(take().text);
    if (t.kind == TokenKind::String) {
        if (t.text.empty() || t.text.find('\0') != std::string::npos)
            fail(t.loc, std::string(what) + " must not be empty or hold a NUL");
        return ResName::from_name(take().text);
    }
    if (!expression().starts_expression())
        fail(t.loc, "expected " + std::string(what) + ", found " + describe(t));
    Loc at = t.loc;
    std::int64_t v = number(what);
    if (v < 0 || v > 65535)
        fail(at, std::string(what) + " " + std::to_string(v) + " is out of range (0 to 65535)");
    return ResName::from_ordinal(static_cast<std::uint16_t>(v));
}

// [2] memory options -------------------------------------------------------------

Parser::MemoryOptions Parser::memory_options() {
    MemoryOptions options;
    for (;;) {
        std::pair<std::uint16_t, std::uint16_t> step;
        if (accept_keyword("MOVEABLE"))
            step = {kMoveable, 0};
        else if (accept_keyword("FIXED"))
            step = {0, kMoveable | kDiscardable};
        else if (accept_keyword("PURE"))
            step = {kPure, 0};
        else if (accept_keyword("IMPURE"))
            step = {0, kPure};
        else if (accept_keyword("PRELOAD"))
            step = {kPreload, 0};
        else if (accept_keyword("LOADONCALL"))
            step = {0, kPreload};
        else if (accept_keyword("DISCARDABLE"))
            step = {kDiscardable | kMoveable, 0}; // only a moveable block can be discarded
        else
            return options;
        options.steps.push_back(step);
    }
}

// [3] DIALOG ---------------------------------------------------------------------

struct ControlKind {
    std::string_view keyword;
    enum class Form { Text, NoText, Icon, Generic } form;
    std::uint8_t class_ordinal;
    std::uint32_t style; // besides WS_CHILD | WS_VISIBLE
};

constexpr ControlKind kControls[] = {
    {"LTEXT", ControlKind::Form::Text, kClassStatic, kWsGroup | 0x00},
    {"RTEXT", ControlKind::Form::Text, kClassStatic, kWsGroup | 0x02},
    {"CTEXT", ControlKind::Form::Text, kClassStatic, kWsGroup | 0x01},
    {"PUSHBUTTON", ControlKind::Form::Text, kClassButton, kWsTabStop | 0x00},
    {"DEFPUSHBUTTON", ControlKind::Form::Text, kClassButton, kWsTabStop | 0x01},
    {"CHECKBOX", ControlKind::Form::Text, kClassButton, kWsTabStop | 0x02},
    {"AUTOCHECKBOX", ControlKind::Form::Text, kClassButton, kWsTabStop | 0x03},
    {"RADIOBUTTON", ControlKind::Form::Text, kClassButton, kWsTabStop | 0x04},
    {"STATE3", ControlKind::Form::Text, kClassButton, kWsTabStop | 0x05},
    {"AUTO3STATE", ControlKind::Form::Text, kClassButton, kWsTabStop | 0x06},
    {"GROUPBOX", ControlKind::Form::Text, kClassButton, 0x07},
    {"AUTORADIOBUTTON", ControlKind::Form::Text, kClassButton, kWsTabStop | 0x09},
    {"EDITTEXT", ControlKind::Form::NoText, kClassEdit, kWsTabStop | kWsBorder | 0x00},
    {"LISTBOX", ControlKind::Form::NoText, kClassListbox, kWsBorder | 0x0001},
    {"COMBOBOX", ControlKind::Form::NoText, kClassCombobox, kWsTabStop | 0x0001},
    {"SCROLLBAR", ControlKind::Form::NoText, kClassScrollbar, 0x0000},
    {"ICON", ControlKind::Form::Icon, kClassStatic, 0x03},
    {"CONTROL", ControlKind::Form::Generic, 0, 0},
};

constexpr std::pair<std::string_view, std::uint8_t> kClassNames[] = {
    {"BUTTON", kClassButton},   {"EDIT", kClassEdit},           {"STATIC", kClassStatic},
    {"LISTBOX", kClassListbox}, {"SCROLLBAR", kClassScrollbar}, {"COMBOBOX", kClassCombobox},
};

void Parser::dialog(const ResName& name, Loc at) {
    DialogTemplate d;
    std::uint16_t flags = memory_options(kMoveable | kPure | kDiscardable);
    d.x = coordinate("the dialog's x");
    expect_comma("x");
    d.y = coordinate("the dialog's y");
    expect_comma("y");
    d.cx = coordinate("the dialog's width");
    expect_comma("the width");
    d.cy = coordinate("the dialog's height");
    std::optional<std::uint32_t> explicit_style;
    bool has_caption = false;
    bool has_font = false;
    while (!at_begin()) {
        const Token& t = peek();
        if (accept_keyword("STYLE")) {
            explicit_style = style(0);
        } else if (accept_keyword("CAPTION")) {
            d.caption = text("a caption");
            has_caption = true;
        } else if (accept_keyword("FONT")) {
            d.point_size = word("a point size");
            expect_comma("the point size");
            d.face = text("a face name");
            has_font = true;
        } else if (accept_keyword("MENU")) {
            ResName menu = resource_name("a menu name");
            d.menu = menu.is_ordinal ? DialogTemplate::Menu::Ordinal : DialogTemplate::Menu::Name;
            d.menu_ordinal = menu.ordinal;
            d.menu_name = menu.name;
        } else if (accept_keyword("CLASS")) {
            if (peek().kind == TokenKind::Identifier)
                d.class_name = take().text;
            else
                d.class_name = text("a class name");
            if (d.class_name.empty())
                fail(t.loc, "a class name must not be empty");
        } else if (t.kind == TokenKind::End) {
            fail(t.loc, "DIALOG without BEGIN");
        } else {
            fail(t.loc, "unexpected " + describe(t) +
                            " in DIALOG (expected STYLE, CAPTION, FONT, MENU, CLASS or BEGIN)");
        }
    }
    Loc block = peek().loc;
    take();
    while (!block_done(block)) {
        Loc item_at = peek().loc;
        d.items.push_back(control(at));
        if (d.items.size() > 255)
            fail(item_at, "a dialog holds at most 255 controls");
    }
    d.style = explicit_style ? *explicit_style
                             : kWsPopup | kWsBorder | kWsSysMenu | (has_caption ? kWsCaption : 0);
    if (has_font)
        d.style |= kDsSetFont;
    add(at, ResName::from_ordinal(kernel::kResDialog), name, flags, encode_dialog(d));
}

DialogItem Parser::control(Loc dialog_at) {
    const Token& keyword = peek();
    const ControlKind* kind = nullptr;
    for (const ControlKind& k : kControls)
        if (same_keyword(keyword, k.keyword))
            kind = &k;
    if (!kind) {
        if (keyword.kind == TokenKind::End)
            fail(dialog_at, "DIALOG without END");
        fail(keyword.loc, "expected a control statement, found " + describe(keyword));
    }
    take();
    DialogItem item;
    item.class_ordinal = kind->class_ordinal;
    std::uint32_t defaults = kWsChild | kWsVisible | kind->style;
    using Form = ControlKind::Form;
    if (kind->form != Form::NoText) {
        const Token& t = peek();
        if (t.kind == TokenKind::String) {
            item.text = text("a control text");
        } else if (kind->form != Form::Text && t.kind == TokenKind::Identifier) {
            item.text = take().text; // a resource name that no macro turns into a number
        } else if (kind->form != Form::Text && expression().starts_expression()) {
            item.text_is_ordinal = true;
            item.text_ordinal = word("a resource ordinal");
        } else {
            fail(t.loc, "expected the control's text in double quotes, found " + describe(t));
        }
        expect_comma("the text");
    }
    item.id = word("a control id");
    expect_comma("the id");
    if (kind->form == Form::Generic) {
        const Token& c = peek();
        std::string name = c.kind == TokenKind::String       ? c.text
                           : c.kind == TokenKind::Identifier ? c.text
                                                             : std::string();
        if (name.empty() || name.find('\0') != std::string::npos)
            fail(c.loc, "expected a class name, found " + describe(c));
        take();
        std::string key = upper(name);
        for (const auto& [class_name, ordinal] : kClassNames)
            if (key == class_name)
                item.class_ordinal = ordinal;
        if (!item.class_ordinal)
            item.class_name = name;
        expect_comma("the class");
        defaults = style(kWsChild | kWsVisible);
        expect_comma("the style");
    }
    item.x = coordinate("x");
    expect_comma("x");
    item.y = coordinate("y");
    if (kind->form == Form::Icon) {
        if (accept_punct(",")) {
            item.cx = coordinate("width");
            expect_comma("the width");
            item.cy = coordinate("height");
            if (accept_punct(","))
                defaults = style(defaults);
        }
    } else {
        expect_comma("y");
        item.cx = coordinate("width");
        expect_comma("the width");
        item.cy = coordinate("height");
        if (kind->form != Form::Generic && accept_punct(","))
            defaults = style(defaults);
    }
    item.style = defaults;
    if (at_begin()) {
        Loc at = peek().loc;
        item.creation_data = raw_data(at, 255);
    }
    return item;
}

// [4] MENU -------------------------------------------------------------------------

std::uint16_t Parser::menu_options(bool popup) {
    std::uint16_t flags = 0;
    for (;;) {
        std::size_t ahead = peek().is_punct(",") ? 1 : 0;
        const Token& t = peek(ahead);
        std::uint16_t bit = same_keyword(t, "GRAYED")         ? kMfGrayed
                            : same_keyword(t, "INACTIVE")     ? kMfDisabled
                            : same_keyword(t, "CHECKED")      ? kMfChecked
                            : same_keyword(t, "MENUBREAK")    ? kMfMenuBreak
                            : same_keyword(t, "MENUBARBREAK") ? kMfMenuBarBreak
                            : same_keyword(t, "HELP")         ? kMfHelp
                                                              : 0;
        if (!bit) {
            if (ahead)
                fail(t.loc, std::string("expected a ") + (popup ? "POPUP" : "MENUITEM") +
                                " option, found " + describe(t));
            return flags;
        }
        if (ahead)
            take();
        take();
        flags |= bit;
    }
}

void Parser::menu_items(std::vector<MenuItem>& items, int depth) {
    Loc block = peek().loc;
    expect_begin("to open the menu's items");
    while (!block_done(block)) {
        const Token& t = peek();
        MenuItem item;
        if (accept_keyword("MENUITEM")) {
            if (accept_keyword("SEPARATOR")) {
                items.push_back(item);
                continue;
            }
            item.text = text("a menu item text");
            expect_comma("the item's text");
            item.id = word("a command id");
            item.flags = menu_options(false);
        } else if (accept_keyword("POPUP")) {
            if (depth + 1 >= kMaxMenuDepth)
                fail(t.loc, "popups nest too deeply (more than 16 levels)");
            item.popup = true;
            item.text = text("a popup text");
            item.flags = menu_options(true);
            menu_items(item.children, depth + 1);
            if (item.children.empty())
                fail(t.loc, "POPUP \"" + item.text + "\" has no items");
        } else {
            fail(t.loc, "expected MENUITEM or POPUP, found " + describe(t));
        }
        items.push_back(std::move(item));
    }
}

void Parser::menu(const ResName& name, Loc at) {
    std::uint16_t flags = memory_options(kMoveable | kPure | kDiscardable);
    std::vector<MenuItem> items;
    menu_items(items, 0);
    if (items.empty())
        fail(at, "MENU has no items");
    add(at, ResName::from_ordinal(kernel::kResMenu), name, flags, encode_menu(items));
}

// [5] ACCELERATORS -------------------------------------------------------------------

void Parser::accelerators(const ResName& name, Loc at) {
    std::uint16_t flags = memory_options(kMoveable | kPure);
    Loc block = peek().loc;
    expect_begin("to open the accelerator table");
    std::vector<Accelerator> entries;
    while (!block_done(block)) {
        Accelerator entry;
        const Token event = peek();
        std::optional<std::string> key_text;
        if (event.kind == TokenKind::String) {
            key_text = take().text;
        } else {
            entry.key = word("a key");
        }
        expect_comma("the key");
        entry.id = word("a command id");
        bool ascii = false;
        bool shift_or_control = false;
        Loc option_at{};
        while (accept_punct(",")) {
            const Token& o = peek();
            if (accept_keyword("VIRTKEY")) {
                entry.flags |= kFVirtKey;
            } else if (accept_keyword("ASCII")) {
                ascii = true;
            } else if (accept_keyword("NOINVERT")) {
                entry.flags |= kFNoInvert;
            } else if (accept_keyword("ALT")) {
                entry.flags |= kFAlt;
            } else if (accept_keyword("SHIFT") || accept_keyword("CONTROL")) {
                entry.flags |= same_keyword(o, "SHIFT") ? kFShift : kFControl;
                if (!shift_or_control)
                    option_at = o.loc;
                shift_or_control = true;
            } else {
                fail(o.loc, "expected an accelerator option (VIRTKEY, ASCII, NOINVERT, ALT, "
                            "SHIFT, CONTROL), found " +
                                describe(o));
            }
        }
        bool virtkey = entry.flags & kFVirtKey;
        if (virtkey && ascii)
            fail(event.loc, "an accelerator cannot be both ASCII and VIRTKEY");
        if (shift_or_control && !virtkey)
            fail(option_at, "SHIFT and CONTROL need VIRTKEY");
        if (key_text) {
            const std::string& k = *key_text;
            auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)); };
            if (k.size() == 2 && k[0] == '^') {
                if (virtkey)
                    fail(event.loc, "a control character (\"^X\") cannot be a VIRTKEY");
                if (!letter(k[1]))
                    fail(event.loc, "'^' must be followed by a letter");
                entry.key = static_cast<std::uint16_t>(std::toupper(k[1]) - 'A' + 1);
            } else if (k.size() == 1) {
                unsigned char c = static_cast<unsigned char>(k[0]);
                entry.key =
                    virtkey && letter(k[0]) ? static_cast<std::uint16_t>(std::toupper(c)) : c;
            } else {
                fail(event.loc, "an accelerator key is one character or '^' and a letter");
            }
        }
        entries.push_back(entry);
    }
    if (entries.empty())
        fail(at, "ACCELERATORS has no entries");
    add(at, ResName::from_ordinal(kernel::kResAccelerator), name, flags,
        encode_accelerators(entries));
}

// [6] STRINGTABLE ---------------------------------------------------------------------

void Parser::string_table(Loc) {
    std::uint16_t flags = memory_options(kMoveable | kPure | kDiscardable);
    Loc block = peek().loc;
    expect_begin("to open the string table");
    while (!block_done(block)) {
        Loc at = peek().loc;
        std::uint16_t id = word("a string id");
        accept_punct(",");
        if (peek().kind != TokenKind::String)
            fail(peek().loc, "expected the string in double quotes, found " + describe(peek()));
        const Token& s = take();
        if (s.text.size() > 255)
            fail(s.loc, "string " + std::to_string(id) + " is longer than 255 characters");
        auto block_id = static_cast<std::uint16_t>(id / 16 + 1);
        auto [it, fresh] = strings_.try_emplace(block_id);
        if (fresh)
            it->second.flags = flags;
        StringBlock& b = it->second;
        if (b.defined[id % 16])
            fail(at, "string id " + std::to_string(id) + " is already defined");
        b.defined[id % 16] = true;
        b.strings[id % 16] = s.text;
    }
}

// [7] RCDATA and user-defined resources -------------------------------------------------

std::vector<std::uint8_t> Parser::raw_data(Loc at, std::size_t limit) {
    std::vector<std::uint8_t> data;
    Loc block = peek().loc;
    expect_begin("to open the data");
    while (!block_done(block)) {
        const Token& t = peek();
        if (t.kind == TokenKind::String) {
            for (char c : take().text) {
                data.push_back(static_cast<std::uint8_t>(c));
                if (t.wide)
                    data.push_back(0);
            }
        } else {
            if (!expression().starts_expression())
                fail(t.loc, "expected a number or a string, found " + describe(t));
            ExprValue v = expression().parse();
            auto value = static_cast<std::uint32_t>(v.value);
            if (!v.is_long) {
                auto s = static_cast<std::int32_t>(value);
                if (s < -32768 || s > 65535)
                    fail(t.loc, "value " + std::to_string(s) +
                                    " does not fit in a word (an L suffix makes it a double word)");
            }
            for (int i = 0; i < (v.is_long ? 4 : 2); ++i)
                data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        if (data.size() > limit)
            fail(at, "data exceeds " + std::to_string(limit) + " bytes");
        accept_punct(",");
    }
    return data;
}

void Parser::user_resource(const ResName& type, const ResName& name, Loc at) {
    std::uint16_t flags = memory_options(kMoveable | kPure);
    std::vector<std::uint8_t> data;
    if (at_begin()) {
        data = raw_data(at, kMaxFileSize);
    } else {
        std::string path;
        data = read_file(peek(), path);
    }
    add(at, type, name, flags, std::move(data));
}

// [8] BITMAP and ICON ------------------------------------------------------------------

std::vector<std::uint8_t> Parser::read_file(const Token& t, std::string& path) {
    if (t.kind != TokenKind::String && t.kind != TokenKind::Identifier)
        fail(t.loc, "expected a file name, found " + describe(t));
    take();
    if (t.text.empty() || t.text.find('\0') != std::string::npos)
        fail(t.loc, "invalid file name");
    std::vector<std::string> candidates{join_path(folder_of(files_.name(t.loc.file)), t.text)};
    for (const std::string& dir : options_.include_dirs)
        candidates.push_back(join_path(dir, t.text));
    for (const std::string& candidate : candidates) {
        FileSystem::Result r = fs_.read(candidate, kMaxFileSize);
        if (r.status == FileSystem::Status::Missing)
            continue;
        if (r.status == FileSystem::Status::TooLarge)
            fail(t.loc, "'" + t.text + "' is larger than 16 MB");
        if (r.status == FileSystem::Status::NotAFile)
            fail(t.loc, "'" + t.text + "' is not a regular file");
        path = candidate;
        files_read_.push_back(candidate);
        return std::move(r.bytes);
    }
    fail(t.loc, "cannot open file '" + t.text + "'");
}

void Parser::bitmap(const ResName& name, Loc at) {
    std::uint16_t flags = memory_options(kMoveable | kPure);
    const Token t = peek();
    std::string path;
    std::vector<std::uint8_t> file = read_file(t, path);
    std::vector<std::uint8_t> dib;
    std::string error;
    if (!bitmap_from_file(file, dib, error))
        fail(t.loc, "'" + t.text + "': " + error);
    add(at, ResName::from_ordinal(kernel::kResBitmap), name, flags, std::move(dib));
}

void Parser::icon(const ResName& name, Loc at) {
    // The directory and the images take the same options on different defaults.
    MemoryOptions options = memory_options();
    std::uint16_t group_flags = options.apply(kMoveable | kPure | kDiscardable);
    std::uint16_t image_flags = options.apply(kMoveable | kDiscardable);
    const Token t = peek();
    std::string path;
    std::vector<std::uint8_t> file = read_file(t, path);
    std::vector<IconImage> images;
    std::string error;
    if (!icon_from_file(file, images, error))
        fail(t.loc, "'" + t.text + "': " + error);
    std::vector<std::uint16_t> ordinals;
    for (IconImage& image : images) {
        if (next_icon_ordinal_ == 0)
            fail(t.loc, "too many icon images");
        ordinals.push_back(next_icon_ordinal_);
        add(at, ResName::from_ordinal(kernel::kResIcon),
            ResName::from_ordinal(next_icon_ordinal_++), image_flags, image.data);
    }
    add(at, ResName::from_ordinal(kernel::kResGroupIcon), name, group_flags,
        encode_icon_group(images, ordinals));
}

// [9] statements and the image -----------------------------------------------------------

void Parser::add(Loc at, ResName type, ResName name, std::uint16_t flags,
                 std::vector<std::uint8_t> data) {
    if (!defined_.emplace(type.to_string(), name.to_string()).second)
        fail(at, "resource " + name.to_string() + " of type " + type.to_string() +
                     " is already defined");
    resources_.push_back({std::move(type), std::move(name), flags, std::move(data)});
}

constexpr std::string_view kUnsupported[] = {
    "CURSOR", "FONT",    "VERSIONINFO",  "DIALOGEX", "MENUEX",
    "HTML",   "TOOLBAR", "MESSAGETABLE", "DLGINIT",
};

void Parser::run() {
    while (peek().kind != TokenKind::End) {
        const Token first = peek();
        if (accept_keyword("STRINGTABLE")) {
            string_table(first.loc);
            continue;
        }
        if (same_keyword(first, "LANGUAGE") || same_keyword(first, "VERSION") ||
            same_keyword(first, "CHARACTERISTICS"))
            fail(first.loc, first.text + " statements are not part of 16-bit resource scripts");
        ResName name = resource_name("a resource name");
        const Token type = peek();
        if (type.kind == TokenKind::End)
            fail(first.loc, "resource " + name.to_string() + " has no type");
        if (type.kind == TokenKind::Identifier) {
            take();
            if (same_keyword(type, "DIALOG"))
                dialog(name, first.loc);
            else if (same_keyword(type, "MENU"))
                menu(name, first.loc);
            else if (same_keyword(type, "ACCELERATORS"))
                accelerators(name, first.loc);
            else if (same_keyword(type, "BITMAP"))
                bitmap(name, first.loc);
            else if (same_keyword(type, "ICON"))
                icon(name, first.loc);
            else if (same_keyword(type, "RCDATA"))
                user_resource(ResName::from_ordinal(kernel::kResRcData), name, first.loc);
            else if (same_keyword(type, "STRINGTABLE"))
                fail(first.loc, "a STRINGTABLE has no name");
            else if (std::any_of(std::begin(kUnsupported), std::end(kUnsupported),
                                 [&](std::string_view k) { return same_keyword(type, k); }))
                fail(type.loc, upper(type.text) + " resources are not supported");
            else
                user_resource(ResName::from_name(type.text), name, first.loc);
            continue;
        }
        ResName user_type = resource_name("a resource type");
        user_resource(user_type, name, first.loc);
    }
}

std::vector<std::uint8_t> Parser::image() const {
    std::vector<std::uint8_t> out;
    for (const Resource& r : resources_)
        kernel::append_res(out, r.type, r.name, r.flags, r.data);
    for (const auto& [block, b] : strings_)
        kernel::append_res(out, ResName::from_ordinal(kernel::kResString),
                           ResName::from_ordinal(block), b.flags, encode_string_block(b.strings));
    return out;
}

} // namespace

CompileResult compile(const std::string& path, const FileSystem& fs,
                      const CompileOptions& options) {
    FileTable files;
    Preprocessor pre(fs, files, {options.include_dirs, options.defines});
    std::vector<Token> tokens = pre.run(path);
    Parser parser(tokens, fs, files, options);
    parser.run();
    CompileResult result;
    result.res = parser.image();
    std::vector<std::string> read = pre.files_read();
    read.insert(read.end(), parser.files_read().begin(), parser.files_read().end());
    for (const std::string& f : read)
        if (std::find(result.dependencies.begin(), result.dependencies.end(), f) ==
            result.dependencies.end())
            result.dependencies.push_back(f);
    return result;
}

} // namespace corvane::rc16
