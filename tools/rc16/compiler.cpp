// The statement parser and the assembly of the .res image.
//
//   [1] token helpers: keywords, blocks, numbers, names
//   [2] memory options
//   [3] DIALOG and its controls
//   [4] MENU
//   [5] ACCELERATORS
//   [6] STRINGTABLE
//   [7] RCDATA and user-defined resources
//   [8] BITMAP, ICON and CURSOR files
//   [9] VERSIONINFO
//   [10] the statement loop and the image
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
// WS_CAPTION contains the WS_BORDER bit (0x00C00000 includes 0x00800000), so adding a caption to a
// bordered style changes just one further bit.
constexpr std::uint32_t kWsCaption = 0x00C00000;
constexpr std::uint32_t kWsBorder = 0x00800000;
constexpr std::uint32_t kWsSysMenu = 0x00080000;
constexpr std::uint32_t kWsGroup = 0x00020000;
constexpr std::uint32_t kWsTabStop = 0x00010000;
constexpr std::uint32_t kDsSetFont = 0x40;

// Shared by menus and VERSIONINFO blocks. Both are parsed by recursion, so the limit also bounds
// the call stack. The outermost block is depth 0 and a nested one must stay below 16, which allows
// depths 0 to 15.
constexpr int kMaxMenuDepth = 16;

// One finished entry of the image, in the order the script defined it. String tables are not kept
// this way: they gather in StringBlock until the whole script is read.
struct Resource {
    ResName type;
    ResName name;
    std::uint16_t flags = 0;
    std::vector<std::uint8_t> data;
};

// Sixteen consecutive string ids, the unit in which the image stores strings. Several STRINGTABLE
// statements can fill the same block, which is why it stays open until image() encodes it.
struct StringBlock {
    std::uint16_t flags = 0;
    std::uint16_t language = 0;
    std::array<std::string, 16> strings;
    // Kept apart from the texts because an empty string is a legal definition, and a second one
    // for the same id must still be refused.
    std::array<bool, 16> defined{};
};

// The kind is tested first, so a quoted "BEGIN" or "MENU" is text and can serve as a name without
// being taken for the keyword.
bool same_keyword(const Token& t, std::string_view keyword) {
    return t.kind == TokenKind::Identifier && same_letters(t.text, keyword);
}

// The cast to unsigned char is required: toupper has undefined behaviour for negative values other
// than EOF, which a char above 0x7F becomes where char is signed.
std::string upper(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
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

// Recursive-descent parser over the preprocessed tokens. run() dispatches the statements, each
// statement method builds its bytes and hands them to add(), and image() and languages() are read
// once run() has returned. An error leaves by exception from fail(), so no method has to report or
// undo a half-parsed statement.
class Parser {
public:
    // The cursor pulls its tokens from pre as they are needed. The parser keeps references to all
    // four arguments, so they must outlive it.
    Parser(Preprocessor& pre, const FileSystem& fs, const FileTable& files,
           const CompileOptions& options)
        : pre_(pre), cursor_([&pre](std::vector<Token>& out) { return pre.next(out); }), fs_(fs),
          files_(files), options_(options) {}

    void run();
    std::vector<std::uint8_t> image() const;
    const std::vector<std::string>& files_read() const { return files_read_; }
    std::vector<std::string>& warnings() { return warnings_; }
    std::vector<ResourceLanguage> languages() const;

private:
    // [1]
    [[noreturn]] void fail(Loc loc, const std::string& message) const {
        // The noreturn promise rests on this throw; callers such as read_file() end in fail()
        // without a return statement and depend on it.
        throw CompileError(files_.name(loc.file), loc, message);
    }
    // What the 16-bit format cannot hold is said once per statement, and
    // compiled as its classic equivalent.
    void warn(Loc loc, const std::string& message) {
        // Raised to an error here, at the one place warnings pass through, so a statement stops
        // before its resource is added. With this option set a DIALOGEX or MENUEX fails even if
        // nothing of it is dropped, since both warn in any case.
        if (options_.warnings_as_errors) {
            fail(loc, message + " (warnings are errors)");
        }
        warnings_.push_back(files_.name(loc.file) + ":" + std::to_string(loc.line) + ":" +
                            std::to_string(loc.column) + ": warning: " + message);
    }
    // Returns a reference into the cursor's own storage, which keeps a limited number of tokens.
    // Copy the token or its location if it is needed after an expression or a run of joined
    // strings has been read.
    const Token& peek(std::size_t ahead = 0) { return cursor_.peek(ahead); }
    const Token& take() { return cursor_.take(); }
    // Consumes the token only on a match, so calls can be chained in an if/else ladder and the
    // first one that fits wins.
    bool accept_keyword(std::string_view keyword) {
        if (!same_keyword(peek(), keyword)) {
            return false;
        }
        take();
        return true;
    }
    bool accept_punct(std::string_view p) {
        if (!peek().is_punct(p)) {
            return false;
        }
        take();
        return true;
    }
    // The text names what came before the comma, so the message reads "expected ',' after the
    // width, found ...".
    void expect_comma(std::string_view after) {
        if (!accept_punct(",")) {
            fail(peek().loc,
                 "expected ',' after " + std::string(after) + ", found " + describe(peek()));
        }
    }
    // The two spellings are tested independently of each other at both ends, so a block opened
    // with '{' may be closed with END.
    bool at_begin() { return same_keyword(peek(), "BEGIN") || peek().is_punct("{"); }
    bool at_end_of_block() { return same_keyword(peek(), "END") || peek().is_punct("}"); }
    void expect_begin(std::string_view what) {
        if (!at_begin()) {
            fail(peek().loc,
                 "expected BEGIN or '{' " + std::string(what) + ", found " + describe(peek()));
        }
        take();
    }
    // True when the block's END has been taken; fails at the end of the input.
    bool block_done(Loc block) {
        if (peek().kind == TokenKind::End) {
            fail(block, "BEGIN without END");
        }
        if (!at_end_of_block()) {
            return false;
        }
        take();
        return true;
    }
    // Builds a fresh parser at each call. That works because the position lives in cursor_: one
    // temporary can test starts_expression() and the next can parse from the same token. Its error
    // callback goes to fail() and therefore throws.
    ExpressionParser expression() {
        return ExpressionParser(cursor_, ExprMode::Statement,
                                [this](Loc loc, const std::string& m) { fail(loc, m); });
    }
    // Reads one numeric expression. The test beforehand gives a message that names the missing
    // field instead of a general expression error.
    std::int64_t number(std::string_view what) {
        if (!expression().starts_expression()) {
            fail(peek().loc, "expected " + std::string(what) + ", found " + describe(peek()));
        }
        // Reduces the value to 32 bits and then reads it as signed, so 0xFFFFFFFF becomes -1 and
        // 0x80000000 the lowest negative number. The range checks in word() and coordinate() see
        // these signed values.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(expression().parse().value));
    }
    // Takes both the signed and the unsigned reading of 16 bits: -1 and 65535 both give 0xFFFF,
    // while 65536 and -32769 are errors.
    std::uint16_t word(std::string_view what) {
        // Taken before the expression is parsed, so a range error points at its first token and
        // not at what follows it.
        Loc at = peek().loc;
        std::int64_t v = number(what);
        if (v < -32768 || v > 65535) {
            fail(at, std::string(what) + " " + std::to_string(v) + " does not fit in 16 bits");
        }
        return static_cast<std::uint16_t>(v);
    }
    // Stricter than word(): positions and sizes are signed, so 40000 is refused here although it
    // would fit in 16 unsigned bits.
    std::int16_t coordinate(std::string_view what) {
        Loc at = peek().loc;
        std::int64_t v = number(what);
        if (v < -32768 || v > 32767) {
            fail(at, std::string(what) + " " + std::to_string(v) + " is out of range");
        }
        return static_cast<std::int16_t>(v);
    }
    // Parses a style that begins from the bits in start, which is how a control statement supplies
    // its defaults. NOT is tested separately because a style may open with it.
    std::uint32_t style(std::uint32_t start) {
        if (!same_keyword(peek(), "NOT") && !expression().starts_expression()) {
            fail(peek().loc, "expected a style, found " + describe(peek()));
        }
        return static_cast<std::uint32_t>(expression().parse_style(start).value);
    }
    // A string, and the strings written right after it joined to it ("a" "b").
    std::string strings(std::string_view what) {
        if (peek().kind != TokenKind::String) {
            fail(peek().loc,
                 "expected " + std::string(what) + " in double quotes, found " + describe(peek()));
        }
        std::string joined = take().text;
        // Joining happens before any length or NUL check by the callers, so these see the whole
        // text and not its pieces.
        while (peek().kind == TokenKind::String) {
            joined += take().text;
        }
        return joined;
    }
    // strings() for fields that end at a NUL in the image: a NUL inside would cut the text short
    // and shift the fields behind it. String table entries, which carry a length, use strings()
    // directly.
    std::string text(std::string_view what) {
        Loc at = peek().loc;
        std::string t = strings(what);
        if (t.find('\0') != std::string::npos) {
            fail(at, std::string(what) + " contains a NUL character");
        }
        return t;
    }
    // LANGUAGE, VERSION and CHARACTERISTICS, before a resource's block or on
    // their own: checked; only LANGUAGE is kept, outside the image.
    bool common_option(std::uint16_t& language);
    std::uint16_t language_option();
    // The names of what a statement dropped, joined for its one warning.
    static std::string listed(const std::vector<std::string>& items);
    ResName resource_name(std::string_view what);

    // [2]
    struct MemoryOptions {
        std::vector<std::pair<std::uint16_t, std::uint16_t>> steps; // bits set, bits cleared
        std::uint16_t apply(std::uint16_t flags) const {
            for (auto [set, clear] : steps) {
                // Steps run in script order, so the later option wins. From 0x1030, FIXED gives
                // 0x0020; FIXED followed by DISCARDABLE gives 0x1030 again.
                flags = static_cast<std::uint16_t>((flags | set) & ~clear);
            }
            return flags;
        }
    };
    MemoryOptions memory_options();
    std::uint16_t memory_options(std::uint16_t defaults) {
        return memory_options().apply(defaults);
    }

    // [3]
    struct Dropped; // what an extended statement holds that the image cannot
    void dialog(const ResName& name, Loc at, bool extended);
    DialogItem control(Loc dialog_at, bool extended, Dropped& dropped);

    // [4]
    void menu(const ResName& name, Loc at, bool extended);
    void menu_items(std::vector<MenuItem>& items, int depth);
    void extended_menu_items(std::vector<MenuItem>& items, int depth, Dropped& dropped);
    std::uint16_t menu_options(bool popup);

    // [5]
    void accelerators(const ResName& name, Loc at);
    void toolbar(const ResName& name, Loc at);

    // [6]
    void string_table(Loc at);

    // [7]
    std::vector<std::uint8_t> raw_data(Loc at, std::size_t limit);
    void user_resource(const ResName& type, const ResName& name, Loc at);

    // [8]
    std::vector<std::uint8_t> read_file(const Token& name_token, std::string& path);
    void bitmap(const ResName& name, Loc at);
    void icon(const ResName& name, Loc at, bool cursor);

    // [9]
    void version_info(const ResName& name, Loc at);
    void version_block(std::vector<std::uint8_t>& out, int depth);

    // [10]
    void add(Loc at, ResName type, ResName name, std::uint16_t flags,
             std::vector<std::uint8_t> data, std::uint16_t language);
    // For statements that have no LANGUAGE of their own, such as BITMAP and ICON: the script's
    // language in force at that point applies.
    void add(Loc at, ResName type, ResName name, std::uint16_t flags,
             std::vector<std::uint8_t> data) {
        add(at, std::move(type), std::move(name), flags, std::move(data), language_);
    }

    Preprocessor& pre_;
    TokenCursor cursor_;
    const FileSystem& fs_;
    const FileTable& files_;
    const CompileOptions& options_;
    std::vector<Resource> resources_;
    // Type and name of what add() has accepted, in printed form, to refuse duplicates. String
    // blocks are not entered; they detect duplicates per string id.
    std::set<std::pair<std::string, std::string>> defined_;
    // Keyed by block number, not string id. The map's ordering is what puts the blocks into the
    // image in ascending order whatever the order in the script.
    std::map<std::uint16_t, StringBlock> strings_;
    // Data files opened by read_file(). Sources and headers are tracked by the preprocessor, and
    // compile() merges the two lists.
    std::vector<std::string> files_read_;
    std::vector<std::string> warnings_;
    std::vector<ResourceLanguage> languages_;
    std::uint16_t language_ = 0; // the script's LANGUAGE in force
    // Numbers for single icon images, handed out across the whole script because groups refer to
    // their images by ordinal. Zero marks the counter as used up, see icon().
    std::uint16_t next_icon_ordinal_ = 1;
    std::uint16_t next_cursor_ordinal_ = 1;
};

// Returns true if it consumed an option, so callers loop on it until it returns false. The
// language goes to the caller's variable: a resource passes a local copy, which keeps its LANGUAGE
// from leaking into later statements, while run() stores it as the new default.
bool Parser::common_option(std::uint16_t& language) {
    if (accept_keyword("LANGUAGE")) {
        language = language_option();
        return true;
    }
    if (accept_keyword("VERSION") || accept_keyword("CHARACTERISTICS")) {
        // Parsed so that a malformed number is still an error; the value itself is discarded.
        number("a number");
        return true;
    }
    return false;
}

// Reads "primary, sub" and packs them into one 16-bit id, the sublanguage above the 10 bits of the
// primary language.
std::uint16_t Parser::language_option() {
    Loc at = peek().loc;
    std::int64_t primary = number("a language");
    expect_comma("the language");
    std::int64_t sub = number("a sublanguage");
    if (primary < 0 || primary > 0x3FF || sub < 0 || sub > 0x3F) {
        fail(at, "LANGUAGE " + std::to_string(primary) + ", " + std::to_string(sub) +
                     " is out of range (0 to 1023, 0 to 63)");
    }
    // The shift binds tighter than the '|'. LANGUAGE 9, 1 gives 9 | 1024 = 1033 (0x0409). The
    // range check above guarantees that the two parts cannot overlap or exceed 16 bits.
    return static_cast<std::uint16_t>(primary | sub << 10);
}

std::string Parser::listed(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i == 0 ? "" : "; ") + items[i];
    }
    return out;
}

// Accepts the three ways to write a name: a bare word, a quoted string, or a numeric expression,
// which becomes an ordinal. It serves for resource names, for types and for a dialog's MENU.
ResName Parser::resource_name(std::string_view what) {
    const Token& t = peek();
    // NOT is left out because it begins an expression; any other word that survives preprocessing
    // is a name.
    if (t.kind == TokenKind::Identifier && !same_keyword(t, "NOT")) {
        return ResName::from_name(take().text);
    }
    if (t.kind == TokenKind::String) {
        if (t.text.empty() || t.text.find('\0') != std::string::npos) {
            fail(t.loc, std::string(what) + " must not be empty or hold a NUL");
        }
        // In the image a name that begins with 0xFF is a number's mark.
        if (static_cast<unsigned char>(t.text[0]) == 0xFF) {
            fail(t.loc, std::string(what) +
                            " must not begin with the byte 0xFF, which the image takes for the "
                            "mark of a number");
        }
        return ResName::from_name(take().text);
    }
    if (!expression().starts_expression()) {
        fail(t.loc, "expected " + std::string(what) + ", found " + describe(t));
    }
    // Copied first, since number() consumes the token that t refers to.
    Loc at = t.loc;
    std::int64_t v = number(what);
    // Unlike word(), negative numbers are refused: an ordinal is unsigned, and -1 must not quietly
    // turn into 65535.
    if (v < 0 || v > 65535) {
        fail(at, std::string(what) + " " + std::to_string(v) + " is out of range (0 to 65535)");
    }
    return ResName::from_ordinal(static_cast<std::uint16_t>(v));
}

// [2] memory options -------------------------------------------------------------

Parser::MemoryOptions Parser::memory_options() {
    // Collects options until the next token is not one, so an empty list is valid and leaves the
    // defaults unchanged. The caller parses them directly after the resource type, before any
    // LANGUAGE or size.
    MemoryOptions options;
    for (;;) {
        std::pair<std::uint16_t, std::uint16_t> step;
        if (accept_keyword("MOVEABLE")) {
            step = {kMoveable, 0};
        } else if (accept_keyword("FIXED")) {
            // A discardable block has to be moveable, so FIXED must clear both bits; clearing one
            // alone would leave a contradictory pair.
            step = {0, kMoveable | kDiscardable};
        } else if (accept_keyword("PURE")) {
            step = {kPure, 0};
        } else if (accept_keyword("IMPURE")) {
            step = {0, kPure};
        } else if (accept_keyword("PRELOAD")) {
            step = {kPreload, 0};
        } else if (accept_keyword("LOADONCALL")) {
            step = {0, kPreload};
        } else if (accept_keyword("DISCARDABLE")) {
            step = {kDiscardable | kMoveable | kPure,
                    0}; // a discardable block is moveable and pure
        } else {
            return options;
        }
        options.steps.push_back(step);
    }
}

// [3] DIALOG ---------------------------------------------------------------------

struct ControlKind {
    std::string_view keyword;
    // Text needs a quoted string first. NoText starts with the id. Icon also takes a name or an
    // ordinal as its text and may omit its size. Generic writes out its class and style between
    // the id and the position.
    enum class Form { Text, NoText, Icon, Generic } form;
    // Zero in the CONTROL row means "not known yet"; control() fills it in from the class name
    // that the statement gives.
    std::uint8_t class_ordinal;
    std::uint32_t style; // besides WS_CHILD | WS_VISIBLE
};

// The low bits of a style select the variant within its class, and the high word holds the window
// style bits. A statement that gives its own style starts from these defaults.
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
    {"PUSHBOX", ControlKind::Form::Text, kClassButton, kWsTabStop | 0x0A},
    {"EDITTEXT", ControlKind::Form::NoText, kClassEdit, kWsTabStop | kWsBorder | 0x00},
    {"LISTBOX", ControlKind::Form::NoText, kClassListbox, kWsBorder | 0x0001},
    {"COMBOBOX", ControlKind::Form::NoText, kClassCombobox, kWsTabStop | 0x0001},
    {"SCROLLBAR", ControlKind::Form::NoText, kClassScrollbar, 0x0000},
    {"ICON", ControlKind::Form::Icon, kClassStatic, 0x03},
    {"CONTROL", ControlKind::Form::Generic, 0, 0},
};

// Classes that the template can store as a single byte. A CONTROL that names one of them is
// encoded like the dedicated statement; other classes are stored by name.
constexpr std::pair<std::string_view, std::uint8_t> kClassNames[] = {
    {"BUTTON", kClassButton},   {"EDIT", kClassEdit},           {"STATIC", kClassStatic},
    {"LISTBOX", kClassListbox}, {"SCROLLBAR", kClassScrollbar}, {"COMBOBOX", kClassCombobox},
};

// What an extended statement (DIALOGEX, MENUEX, or a DIALOG's 32-bit
// extras) holds that the 16-bit image has no place for, in the order met.
struct Parser::Dropped {
    std::vector<std::string> items;
    void add(const std::string& what) {
        // Repeats are ignored: a dialog with forty extended styles mentions them once. The linear
        // search is cheap because the list holds a handful of fixed phrases.
        if (std::find(items.begin(), items.end(), what) == items.end()) {
            items.push_back(what);
        }
    }
};

// Parses the header, then the options before BEGIN, then the controls, and encodes the template at
// the end. The style can be settled only then, because it depends on whether CAPTION and FONT
// appeared and those may come in any order.
void Parser::dialog(const ResName& name, Loc at, bool extended) {
    DialogTemplate d;
    Dropped dropped;
    // A copy, so that a LANGUAGE inside this dialog holds for the dialog alone.
    std::uint16_t language = language_;
    std::uint16_t flags = memory_options(kMoveable | kPure | kDiscardable);
    d.x = coordinate("the dialog's x");
    expect_comma("x");
    d.y = coordinate("the dialog's y");
    expect_comma("y");
    d.cx = coordinate("the dialog's width");
    expect_comma("the width");
    d.cy = coordinate("the dialog's height");
    // The fifth number exists only in the extended form. In a plain DIALOG the comma is not
    // accepted here and then fails as an unexpected token in the option loop.
    if (extended && accept_punct(",")) {
        number("a help id");
        dropped.add("help ids");
    }
    // Optional and not zero, because STYLE 0 is a legitimate choice and must not bring the default
    // style back.
    std::optional<std::uint32_t> explicit_style;
    bool has_caption = false;
    bool has_font = false;
    // Options are accepted in any order. A repeated option overwrites the earlier one, so the last
    // STYLE, CAPTION or FONT counts.
    while (!at_begin()) {
        const Token& t = peek();
        if (accept_keyword("STYLE")) {
            explicit_style = style(0);
        } else if (accept_keyword("EXSTYLE")) {
            // Parsed with the same checks as a real style, then dropped, because the 16-bit
            // template has no field for it.
            style(0);
            dropped.add("extended styles");
        } else if (accept_keyword("CAPTION")) {
            d.caption = text("a caption");
            has_caption = true;
        } else if (accept_keyword("FONT")) {
            d.point_size = word("a point size");
            expect_comma("the point size");
            d.face = text("a face name");
            has_font = true;
            // Each of the three extra fields can follow only if the one before it was given, hence
            // the nesting. They share one entry in the warning.
            if (extended && accept_punct(",")) { // weight, italic, character set
                number("a font weight");
                if (accept_punct(",")) {
                    number("an italic flag");
                    if (accept_punct(",")) {
                        number("a character set");
                    }
                }
                dropped.add("font weight, italic and character set");
            }
        } else if (accept_keyword("MENU")) {
            ResName menu = resource_name("a menu name");
            // Both the ordinal and the name are copied below; this tag says which of the two the
            // encoder is to use.
            d.menu = menu.is_ordinal ? DialogTemplate::Menu::Ordinal : DialogTemplate::Menu::Name;
            d.menu_ordinal = menu.ordinal;
            d.menu_name = menu.name;
        } else if (accept_keyword("CLASS")) {
            const Loc class_at = t.loc; // the strings joined may outrun the cursor's keeping
            if (peek().kind == TokenKind::Identifier) {
                d.class_name = take().text;
            } else {
                d.class_name = text("a class name");
            }
            if (d.class_name.empty()) {
                fail(class_at, "a class name must not be empty");
            }
        } else if (common_option(language)) {
        } else if (t.kind == TokenKind::End) {
            fail(t.loc, std::string(extended ? "DIALOGEX" : "DIALOG") + " without BEGIN");
        } else {
            fail(t.loc, "unexpected " + describe(t) + " in " + (extended ? "DIALOGEX" : "DIALOG") +
                            " (expected STYLE, EXSTYLE, CAPTION, FONT, MENU, CLASS, LANGUAGE "
                            "or BEGIN)");
        }
    }
    Loc block = peek().loc;
    take();
    while (!block_done(block)) {
        Loc item_at = peek().loc;
        d.items.push_back(control(at, extended, dropped));
        // The 16-bit template counts its controls in one byte, so a 256th control could not be
        // represented. The check follows the push, hence the comparison with 255.
        if (d.items.size() > 255) {
            fail(item_at, "a dialog holds at most 255 controls");
        }
    }
    // An explicit STYLE is taken as written, and CAPTION does not add its bit to it. Without STYLE
    // the result is 0x80880000, or 0x80C80000 if there is a caption.
    d.style = explicit_style ? *explicit_style
                             : kWsPopup | kWsBorder | kWsSysMenu | (has_caption ? kWsCaption : 0);
    if (has_font) {
        // Added even to an explicit STYLE. A loader reads the point size and face name only if
        // this bit is set; without it their bytes would be taken for the fields that follow.
        d.style |= kDsSetFont;
    }
    // The extended form is reported even when nothing was lost, since the output is of another
    // kind than the script asked for. A plain DIALOG is reported only if 32-bit extras were
    // dropped.
    if (extended) {
        warn(at, "DIALOGEX compiled as DIALOG" +
                     (dropped.items.empty()
                          ? std::string()
                          : ": the 16-bit format drops its " + listed(dropped.items)));
    } else if (!dropped.items.empty()) {
        warn(at, "the 16-bit format drops this DIALOG's " + listed(dropped.items));
    }
    add(at, ResName::from_ordinal(kernel::kResDialog), name, flags, encode_dialog(d), language);
}

// Parses one control statement of any form. The order is text, id, class and style (CONTROL only),
// position, size, then the optional style and extras. The bits in defaults are replaced as soon as
// a style is read and stored in the item at the end.
DialogItem Parser::control(Loc dialog_at, bool extended, Dropped& dropped) {
    const Token& keyword = peek();
    const ControlKind* kind = nullptr;
    // The loop has no break, which is harmless: the keywords in the table are distinct, so at most
    // one row matches.
    for (const ControlKind& k : kControls) {
        if (same_keyword(keyword, k.keyword)) {
            kind = &k;
        }
    }
    if (!kind) {
        if (keyword.kind == TokenKind::End) {
            fail(dialog_at, std::string(extended ? "DIALOGEX" : "DIALOG") + " without END");
        }
        fail(keyword.loc, "expected a control statement, found " + describe(keyword));
    }
    take();
    DialogItem item;
    item.class_ordinal = kind->class_ordinal;
    // Child and visible are common to all controls. For LTEXT this gives 0x40000000 | 0x10000000 |
    // 0x00020000 = 0x50020000.
    std::uint32_t defaults = kWsChild | kWsVisible | kind->style;
    using Form = ControlKind::Form;
    // EDITTEXT, LISTBOX, COMBOBOX and SCROLLBAR have no text field; reading one would swallow
    // their id.
    if (kind->form != Form::NoText) {
        const Token& t = peek();
        if (t.kind == TokenKind::String) {
            item.text = text("a control text");
        } else if (kind->form != Form::Text && t.kind == TokenKind::Identifier) {
            item.text = take().text; // a resource name that no macro turns into a number
        } else if (kind->form != Form::Text && expression().starts_expression()) {
            // An ordinal is flagged separately from the text, so that the number 5 and the string
            // "5" remain different things for the encoder.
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
        // A class may be quoted or bare. Any other token leaves the name empty and is refused just
        // below, as is a quoted empty string.
        std::string name = c.kind == TokenKind::String       ? c.text
                           : c.kind == TokenKind::Identifier ? c.text
                                                             : std::string();
        if (name.empty() || name.find('\0') != std::string::npos) {
            fail(c.loc, "expected a class name, found " + describe(c));
        }
        take();
        // Only the comparison uses capitals. A class that is not in the table keeps the spelling
        // of the script.
        std::string key = upper(name);
        for (const auto& [class_name, ordinal] : kClassNames) {
            if (key == class_name) {
                item.class_ordinal = ordinal;
            }
        }
        if (!item.class_ordinal) {
            item.class_name = name;
        }
        expect_comma("the class");
        // The table's style is not used for CONTROL: its style is mandatory and starts from the
        // child and visible bits, so "CONTROL" with style 0 still yields 0x50000000.
        defaults = style(kWsChild | kWsVisible);
        expect_comma("the style");
    }
    item.x = coordinate("x");
    expect_comma("x");
    item.y = coordinate("y");
    // After the style: the extended style, and in a DIALOGEX a help id.
    auto extras = [&] {
        if (!accept_punct(",")) {
            return;
        }
        // Parsed for its errors only. The comma has already been taken, so a missing style after
        // it is reported and not skipped.
        style(0);
        dropped.add("extended styles");
        if (extended && accept_punct(",")) {
            number("a help id");
            dropped.add("help ids");
        }
    };
    // An ICON may stop after its position. If a width is given the height must follow, and a style
    // can be given only after both.
    if (kind->form == Form::Icon) {
        if (accept_punct(",")) {
            item.cx = coordinate("width");
            expect_comma("the width");
            item.cy = coordinate("height");
            if (accept_punct(",")) {
                defaults = style(defaults);
                extras();
            }
        }
    } else {
        expect_comma("y");
        item.cx = coordinate("width");
        expect_comma("the width");
        item.cy = coordinate("height");
        if (kind->form == Form::Generic) {
            // CONTROL has read its style already, so what follows its size is the extended style.
            // In the other statements the first extra field is the style itself.
            extras();
        } else if (accept_punct(",")) {
            defaults = style(defaults);
            extras();
        }
    }
    item.style = defaults;
    // A block directly after a control is its creation data. The template stores the length in one
    // byte, hence the limit of 255.
    if (at_begin()) {
        Loc at = peek().loc;
        item.creation_data = raw_data(at, 255);
    }
    return item;
}

// [4] MENU -------------------------------------------------------------------------

std::uint16_t Parser::menu_options(bool popup) {
    // Reads the options after an item's text or id. Each may be preceded by a comma or just by a
    // blank, so "GRAYED, CHECKED" and "GRAYED CHECKED" give the same flags.
    std::uint16_t flags = 0;
    for (;;) {
        // Looks past a comma without taking it, because the token behind the comma decides whether
        // this is an option at all.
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
            // Without a comma the list has simply ended. After a comma an option is required, so a
            // misspelt one is reported by name.
            if (ahead) {
                fail(t.loc, std::string("expected a ") + (popup ? "POPUP" : "MENUITEM") +
                                " option, found " + describe(t));
            }
            return flags;
        }
        if (ahead) {
            take();
        }
        take();
        flags |= bit;
    }
}

// Fills items from one BEGIN ... END and calls itself for each POPUP. It does not refuse an empty
// block; menu() does that for the outermost level and the POPUP branch for the inner ones.
void Parser::menu_items(std::vector<MenuItem>& items, int depth) {
    Loc block = peek().loc;
    expect_begin("to open the menu's items");
    while (!block_done(block)) {
        const Token& t = peek();
        MenuItem item;
        if (accept_keyword("MENUITEM")) {
            if (accept_keyword("SEPARATOR")) {
                // A separator is a MenuItem with nothing set. It takes neither id nor options, so
                // the loop moves on at once.
                items.push_back(item);
                continue;
            }
            item.text = text("a menu item text");
            expect_comma("the item's text");
            item.id = word("a command id");
            item.flags = menu_options(false);
        } else if (accept_keyword("POPUP")) {
            // Depth 0 is the menu bar, and a popup's items sit one deeper. The test runs before
            // the recursion, so the limit holds before another stack frame is used.
            if (depth + 1 >= kMaxMenuDepth) {
                fail(t.loc, "popups nest too deeply (more than 16 levels)");
            }
            item.popup = true;
            item.text = text("a popup text");
            item.flags = menu_options(true);
            menu_items(item.children, depth + 1);
            if (item.children.empty()) {
                fail(t.loc, "POPUP \"" + item.text + "\" has no items");
            }
        } else {
            fail(t.loc, "expected MENUITEM or POPUP, found " + describe(t));
        }
        items.push_back(std::move(item));
    }
}

// MENUEX items: MENUITEM "text" [, id [, type [, state]]] and POPUP "text"
// [, id [, type [, state [, help id]]]], any field left empty. The types and
// states that the classic menu has become its flags; the rest is dropped.
void Parser::extended_menu_items(std::vector<MenuItem>& items, int depth, Dropped& dropped) {
    constexpr std::uint32_t kSeparator = 0x800, kMenuBarBreak = 0x20, kMenuBreak = 0x40,
                            kRightJustify = 0x4000, kBitmap = 0x4, kOwnerDraw = 0x100,
                            kRadioCheck = 0x200, kRightOrder = 0x2000;
    // The 32-bit value for grayed covers two bits, 0x1 and 0x2, the same two positions that the
    // classic grayed and disabled flags use. That is why the state can be masked and copied
    // further down.
    constexpr std::uint32_t kGrayed = 0x3, kChecked = 0x8, kHilite = 0x80, kDefault = 0x1000;
    Loc block = peek().loc;
    expect_begin("to open the menu's items");
    while (!block_done(block)) {
        const Token& t = peek();
        bool popup = same_keyword(t, "POPUP");
        if (!popup && !same_keyword(t, "MENUITEM")) {
            fail(t.loc, "expected MENUITEM or POPUP, found " + describe(t));
        }
        Loc item_at = t.loc;
        take();
        MenuItem item;
        if (!popup && accept_keyword("SEPARATOR")) {
            items.push_back(item);
            continue;
        }
        item.text = text(popup ? "a popup text" : "a menu item text");
        // Omitted and empty fields remain 0, which means no id, a plain string item and an enabled
        // state.
        std::uint32_t fields[4] = {0, 0, 0, 0}; // id, type, state, help id
        // The comma is taken in the loop condition, so the list ends at the first missing one. A
        // popup has four fields and an item three.
        for (int i = 0; i < (popup ? 4 : 3) && accept_punct(","); ++i) {
            // A comma followed by something that cannot start a value leaves that field empty. In
            // MENUITEM "Cut", 100, , 3 the id is 100, the type stays 0 and the state becomes 3.
            if (peek().is_punct(",") || at_begin() || same_keyword(peek(), "MENUITEM") ||
                same_keyword(peek(), "POPUP") || at_end_of_block()) {
                continue;
            }
            fields[i] = static_cast<std::uint32_t>(number(i == 0   ? "an id"
                                                          : i == 1 ? "a menu type"
                                                          : i == 2 ? "a menu state"
                                                                   : "a help id"));
        }
        auto [id, type, state, help] = fields;
        // In MENUEX a separator can also be written as a type. It then becomes the same blank item
        // that the SEPARATOR keyword yields, and its text and id are not kept.
        if (type & kSeparator) {
            items.push_back(MenuItem{});
            continue;
        }
        item.id = static_cast<std::uint16_t>(id);
        // Bits that differ between the two formats are translated one by one. Bitmap, owner-draw
        // and grayed have the same values in both and are masked straight through. Right-justified
        // becomes the classic help flag, which has that effect on a menu bar.
        item.flags = static_cast<std::uint16_t>(
            (type & kMenuBarBreak ? kMfMenuBarBreak : 0) | (type & kMenuBreak ? kMfMenuBreak : 0) |
            (type & kRightJustify ? kMfHelp : 0) | (type & (kBitmap | kOwnerDraw)) |
            (state & kGrayed) | (state & kChecked ? kMfChecked : 0));
        // Reported only when not zero, so a popup that leaves its id empty causes no remark. The
        // tests below work in the same way.
        if (popup && id) {
            dropped.add("popup ids");
        }
        if (help) {
            dropped.add("help ids");
        }
        if (type & kRadioCheck) {
            dropped.add("radio checks");
        }
        if (type & kRightOrder) {
            dropped.add("right-to-left order");
        }
        if (state & kDefault) {
            dropped.add("default items");
        }
        if (state & kHilite) {
            dropped.add("highlighted states");
        }
        if (popup) {
            if (depth + 1 >= kMaxMenuDepth) {
                fail(item_at, "popups nest too deeply (more than 16 levels)");
            }
            item.popup = true;
            extended_menu_items(item.children, depth + 1, dropped);
            if (item.children.empty()) {
                fail(item_at, "POPUP \"" + item.text + "\" has no items");
            }
        }
        items.push_back(std::move(item));
    }
}

// Both forms end in the same MenuItem tree and the same encoder; they differ in the item parser
// and in the warning. Memory options must come before LANGUAGE, because they are read once, first.
void Parser::menu(const ResName& name, Loc at, bool extended) {
    std::uint16_t flags = memory_options(kMoveable | kPure | kDiscardable);
    std::uint16_t language = language_;
    // The body is empty because common_option() does the work and stops the loop at the first
    // token that is not an option.
    while (common_option(language)) {
    }
    std::vector<MenuItem> items;
    Dropped dropped;
    if (extended) {
        extended_menu_items(items, 0, dropped);
    } else {
        menu_items(items, 0);
    }
    if (items.empty()) {
        fail(at, std::string(extended ? "MENUEX" : "MENU") + " has no items");
    }
    if (extended) {
        warn(at, "MENUEX compiled as MENU" +
                     (dropped.items.empty()
                          ? std::string()
                          : ": the 16-bit format drops its " + listed(dropped.items)));
    }
    add(at, ResName::from_ordinal(kernel::kResMenu), name, flags, encode_menu(items), language);
}

// [5] ACCELERATORS -------------------------------------------------------------------

void Parser::accelerators(const ResName& name, Loc at) {
    // Each entry is a key, a command id and options in any order. The key text can be judged only
    // after the options, since VIRTKEY changes what it means, so it is held in key_text until
    // then.
    std::uint16_t flags = memory_options(kMoveable | kPure);
    std::uint16_t language = language_;
    while (common_option(language)) {
    }
    Loc block = peek().loc;
    expect_begin("to open the accelerator table");
    std::vector<Accelerator> entries;
    while (!block_done(block)) {
        Accelerator entry;
        // A copy, because the errors after the option loop still point at the key when many tokens
        // have been taken since.
        const Token event = peek();
        std::optional<std::string> key_text;
        if (event.kind == TokenKind::String) {
            key_text = take().text;
        } else {
            entry.key = word("a key");
        }
        expect_comma("the key");
        entry.id = word("a command id");
        // ASCII sets no flag, as it is the default meaning of a key. It is noted only to catch its
        // use together with VIRTKEY.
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
                // Keeps the place of the first SHIFT or CONTROL. Whether it is an error depends on
                // a VIRTKEY that may still follow, as in "A", 1, SHIFT, VIRTKEY.
                if (!shift_or_control) {
                    option_at = o.loc;
                }
                shift_or_control = true;
            } else {
                fail(o.loc, "expected an accelerator option (VIRTKEY, ASCII, NOINVERT, ALT, "
                            "SHIFT, CONTROL), found " +
                                describe(o));
            }
        }
        bool virtkey = entry.flags & kFVirtKey;
        if (virtkey && ascii) {
            fail(event.loc, "an accelerator cannot be both ASCII and VIRTKEY");
        }
        if (shift_or_control && !virtkey) {
            fail(option_at, "SHIFT and CONTROL need VIRTKEY");
        }
        if (key_text) {
            const std::string& k = *key_text;
            auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)); };
            // A lone "^" has size 1 and falls into the next branch as an ordinary character.
            if (k.size() == 2 && k[0] == '^') {
                if (virtkey) {
                    fail(event.loc, "a control character (\"^X\") cannot be a VIRTKEY");
                }
                if (!letter(k[1])) {
                    fail(event.loc, "'^' must be followed by a letter");
                }
                // Control characters count from the letter A: "^A" is 1, "^C" is 3 and "^Z" is 26,
                // in either case of the letter.
                entry.key = static_cast<std::uint16_t>(std::toupper(k[1]) - 'A' + 1);
            } else if (k.size() == 1) {
                unsigned char c = static_cast<unsigned char>(k[0]);
                // Virtual key codes of letters are their capitals, so "a" with VIRTKEY becomes 65.
                // Without VIRTKEY the case matters and "a" stays 97.
                entry.key =
                    virtkey && letter(k[0]) ? static_cast<std::uint16_t>(std::toupper(c)) : c;
            } else {
                fail(event.loc, "an accelerator key is one character or '^' and a letter");
            }
        }
        entries.push_back(entry);
    }
    if (entries.empty()) {
        fail(at, "ACCELERATORS has no entries");
    }
    add(at, ResName::from_ordinal(kernel::kResAccelerator), name, flags,
        encode_accelerators(entries), language);
}

// A toolbar's button size and its buttons' commands, SEPARATOR a gap.
void Parser::toolbar(const ResName& name, Loc at) {
    std::uint16_t flags = memory_options(kMoveable | kPure);
    std::uint16_t language = language_;
    while (common_option(language)) {
    }
    // The size stands between the options and the block, so the LANGUAGE loop above has to be
    // finished first.
    const std::uint16_t width = word("the buttons' width");
    expect_comma("the width");
    const std::uint16_t height = word("the buttons' height");
    Loc block = peek().loc;
    expect_begin("to open the toolbar");
    std::vector<std::uint16_t> commands;
    while (!block_done(block)) {
        if (accept_keyword("SEPARATOR")) {
            // A gap is stored as command 0 in the same list as the buttons, which keeps their
            // order. "BUTTON 0" would therefore be the same as a gap.
            commands.push_back(0);
        } else if (accept_keyword("BUTTON")) {
            commands.push_back(word("a command id"));
        } else {
            fail(peek().loc, "expected BUTTON or SEPARATOR, found " + describe(peek()));
        }
    }
    add(at, ResName::from_ordinal(kernel::kResToolbar), name, flags,
        encode_toolbar(width, height, commands), language);
}

// [6] STRINGTABLE ---------------------------------------------------------------------

void Parser::string_table(Loc) {
    // Strings go into the shared strings_ map and not through add(), because a block of 16 ids may
    // be spread over several statements. They reach the image in image().
    std::uint16_t flags = memory_options(kMoveable | kPure | kDiscardable);
    std::uint16_t language = language_;
    while (common_option(language)) {
    }
    Loc block = peek().loc;
    expect_begin("to open the string table");
    while (!block_done(block)) {
        Loc at = peek().loc;
        std::uint16_t id = word("a string id");
        // The comma between id and string is optional.
        accept_punct(",");
        if (peek().kind != TokenKind::String) {
            fail(peek().loc, "expected the string in double quotes, found " + describe(peek()));
        }
        Loc string_at = peek().loc;
        // strings() and not text(): an entry is stored with its length, so a NUL inside it is
        // allowed.
        std::string text = strings("a string");
        if (text.size() > 255) {
            warn(string_at, "string " + std::to_string(id) + " is " + std::to_string(text.size()) +
                                " characters long; the 16-bit string table holds 255 and "
                                "the rest is cut");
            // The length is a single byte in the image. A text of 300 characters keeps its first
            // 255; the warning above has already been given, or has stopped the compilation if
            // warnings are errors.
            text.resize(255);
        }
        // Blocks are numbered from 1 and hold 16 ids each. Id 100 goes to block 7, slot 4; id 0 to
        // block 1, slot 0; id 65535 to block 4096, slot 15.
        auto block_id = static_cast<std::uint16_t>(id / 16 + 1);
        auto [it, fresh] = strings_.try_emplace(block_id);
        // The statement that opens a block decides its flags and language. A later STRINGTABLE
        // that adds ids to the same block does not change them, since the image has room for one
        // set per block.
        if (fresh) {
            it->second.flags = flags;
            it->second.language = language;
        }
        StringBlock& b = it->second;
        // The map outlives the statement, so an id repeated in another STRINGTABLE is found as
        // well.
        if (b.defined[id % 16]) {
            fail(at, "string id " + std::to_string(id) + " is already defined");
        }
        b.defined[id % 16] = true;
        b.strings[id % 16] = std::move(text);
    }
}

// [7] RCDATA and user-defined resources -------------------------------------------------

std::vector<std::uint8_t> Parser::raw_data(Loc at, std::size_t limit) {
    // Reads BEGIN ... END as a run of bytes for user resources and for a control's creation data.
    // Items follow one another without padding, and strings get no closing NUL; a script that
    // needs one has to write it.
    std::vector<std::uint8_t> data;
    Loc block = peek().loc;
    expect_begin("to open the data");
    while (!block_done(block)) {
        // The expression below may take more tokens than the cursor keeps: what
        // is needed of the first one is copied.
        const Loc item_at = peek().loc;
        if (peek().kind == TokenKind::String) {
            const bool wide = peek().wide;
            for (char c : take().text) {
                data.push_back(static_cast<std::uint8_t>(c));
                // A wide string is widened byte by byte with a zero high byte: L"AB" gives 41 00
                // 42 00.
                if (wide) {
                    data.push_back(0);
                }
            }
        } else {
            if (!expression().starts_expression()) {
                fail(item_at, "expected a number or a string, found " + describe(peek()));
            }
            ExprValue v = expression().parse();
            auto value = static_cast<std::uint32_t>(v.value);
            // Without an L suffix an item takes two bytes, and a value that needs more is refused
            // and not cut. Both -1 and 65535 pass and give FF FF.
            if (!v.is_long) {
                auto s = static_cast<std::int32_t>(value);
                if (s < -32768 || s > 65535) {
                    fail(item_at,
                         "value " + std::to_string(s) +
                             " does not fit in a word (an L suffix makes it a double word)");
                }
            }
            // Low byte first: 0x1234 becomes 34 12, and 0x12345678L becomes 78 56 34 12.
            for (int i = 0; i < (v.is_long ? 4 : 2); ++i) {
                data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
            }
        }
        // Tested after each item, so a block that is far too large stops at the item that crosses
        // the limit and does not keep growing.
        if (data.size() > limit) {
            fail(at, "data exceeds " + std::to_string(limit) + " bytes");
        }
        // Commas between items are optional, which lets strings and numbers on successive lines
        // simply follow each other.
        accept_punct(",");
    }
    return data;
}

// Serves the named types whose content is taken as it stands (RCDATA, HTML, MESSAGETABLE, DLGINIT)
// and the script's own types. The data is either an inline block or the whole of a file.
void Parser::user_resource(const ResName& type, const ResName& name, Loc at) {
    std::uint16_t flags = memory_options(kMoveable | kPure);
    std::uint16_t language = language_;
    while (common_option(language)) {
    }
    std::vector<std::uint8_t> data;
    if (at_begin()) {
        data = raw_data(at, kMaxFileSize);
    } else {
        std::string path;
        data = read_file(peek(), path);
    }
    add(at, type, name, flags, std::move(data), language);
}

// [8] BITMAP and ICON ------------------------------------------------------------------

std::vector<std::uint8_t> Parser::read_file(const Token& t, std::string& path) {
    // Finds, reads and records a data file. Quoted and bare names are both accepted; path receives
    // the candidate that was opened.
    if (t.kind != TokenKind::String && t.kind != TokenKind::Identifier) {
        fail(t.loc, "expected a file name, found " + describe(t));
    }
    take();
    if (t.text.empty() || t.text.find('\0') != std::string::npos) {
        fail(t.loc, "invalid file name");
    }
    // The folder of the source file that contains the statement comes first, then the include
    // directories in their given order. A statement inside an included script is thus resolved
    // relative to that script.
    std::vector<std::string> candidates{join_path(folder_of(files_.name(t.loc.file)), t.text)};
    for (const std::string& dir : options_.include_dirs) {
        candidates.push_back(join_path(dir, t.text));
    }
    for (std::string& candidate : candidates) {
        FileSystem::Result r = fs_.read_any_case(candidate, kMaxFileSize);
        // Only a missing file leads on to the next directory. One that exists but is too large or
        // not a regular file is an error, so a later file of the same name cannot silently take
        // its place.
        if (r.status == FileSystem::Status::Missing) {
            continue;
        }
        if (r.status == FileSystem::Status::TooLarge) {
            fail(t.loc, "'" + t.text + "' is larger than 16 MB");
        }
        if (r.status == FileSystem::Status::NotAFile) {
            fail(t.loc, "'" + t.text + "' is not a regular file");
        }
        // Data files are reported to the preprocessor's account of input as well, with the
        // location of the name for its errors.
        pre_.charge_input(r.bytes.size(), t.loc);
        path = candidate;
        // Recorded only on success, so the dependencies list the file actually used and not the
        // places searched.
        files_read_.push_back(candidate);
        // The move is needed here: bytes is a member of a local, which a return statement would
        // copy otherwise.
        return std::move(r.bytes);
    }
    fail(t.loc, "cannot open file '" + t.text + "'");
}

void Parser::bitmap(const ResName& name, Loc at) {
    std::uint16_t flags = memory_options(kMoveable | kPure);
    // A copy, because read_file() takes the token while its text and location are still wanted for
    // the message below.
    const Token t = peek();
    std::string path;
    std::vector<std::uint8_t> file = read_file(t, path);
    std::vector<std::uint8_t> dib;
    std::string error;
    if (!bitmap_from_file(file, dib, error)) {
        fail(t.loc, "'" + t.text + "': " + error);
    }
    add(at, ResName::from_ordinal(kernel::kResBitmap), name, flags, std::move(dib));
}

// One file becomes several resources: each image under an ordinal of its own, then the group under
// the script's name, which lists those ordinals. Programs ask for the group by name, so the image
// ordinals need only be unique.
void Parser::icon(const ResName& name, Loc at, bool cursor) {
    // The directory and the images take the same options on different defaults.
    MemoryOptions options = memory_options();
    // With no options the group gets 0x1030 and the images 0x1010. FIXED leaves 0x0020 for the
    // group and 0 for the images.
    std::uint16_t group_flags = options.apply(kMoveable | kPure | kDiscardable);
    std::uint16_t image_flags = options.apply(kMoveable | kDiscardable);
    const Token t = peek();
    std::string path;
    std::vector<std::uint8_t> file = read_file(t, path);
    std::vector<IconImage> images;
    std::string error;
    int skipped = 0;
    if (!(cursor ? cursor_from_file(file, images, error, skipped)
                 : icon_from_file(file, images, error, skipped))) {
        fail(t.loc, "'" + t.text + "': " + error);
    }
    // Leaving out some images is a warning and not an error, because the group is still usable
    // with the remaining ones. The total shown is the skipped count plus the kept count.
    if (skipped) {
        warn(t.loc, "'" + t.text + "': " + std::to_string(skipped) + " of its " +
                        std::to_string(skipped + images.size()) +
                        " images (PNG, or 16 or 32 bits a pixel) left out; the 16-bit format "
                        "holds the others");
    }
    // Icons and cursors are numbered separately; they are different resource types, so ordinal 1
    // can exist in both.
    std::uint16_t& next = cursor ? next_cursor_ordinal_ : next_icon_ordinal_;
    std::vector<std::uint16_t> ordinals;
    for (IconImage& image : images) {
        // The counter wraps to 0 after 65535 has been handed out. The check comes before use, so
        // 65535 is still assigned and the next image fails.
        if (next == 0) {
            fail(t.loc, cursor ? "too many cursor images" : "too many icon images");
        }
        ordinals.push_back(next);
        // The image data is copied and not moved, since the images are passed to the group encoder
        // afterwards. Ordinals are collected in the same order so that the two lists match.
        add(at, ResName::from_ordinal(cursor ? kernel::kResCursor : kernel::kResIcon),
            ResName::from_ordinal(next++), image_flags, image.data);
    }
    add(at, ResName::from_ordinal(cursor ? kernel::kResGroupCursor : kernel::kResGroupIcon), name,
        group_flags,
        cursor ? encode_cursor_group(images, ordinals) : encode_icon_group(images, ordinals));
}

// [9] VERSIONINFO ------------------------------------------------------------------------
//
// The 16-bit layout: each node is its byte count (a word, children
// included), its value's byte count (a word), its key (NUL-terminated), then
// its value and its children, each starting on a 4-byte boundary.

namespace {

// Low byte first, whatever the byte order of the machine that compiles.
void put_word(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_dword(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_word(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put_word(out, static_cast<std::uint16_t>(v >> 16));
}

// Alignment is measured from node_start and not from the buffer's beginning. Passing 0 aligns to
// the whole resource; as nodes begin on such a boundary, both measures agree.
void pad4(std::vector<std::uint8_t>& out, std::size_t node_start) {
    while ((out.size() - node_start) % 4) {
        out.push_back(0);
    }
}

// Starts a node at out.size(): its two counts (filled in by end_node), key and padding.
std::size_t begin_node(std::vector<std::uint8_t>& out, const std::string& key) {
    // The start offset is returned, not a pointer, because the vector may reallocate as the node's
    // contents are appended. The caller gives it back to end_node().
    std::size_t start = out.size();
    put_word(out, 0);
    put_word(out, 0);
    out.insert(out.end(), key.begin(), key.end());
    out.push_back(0);
    pad4(out, start);
    return start;
}

// Patches the counts once the node's contents are known. It must run before any padding for the
// next sibling, which belongs to the parent's size. False means that a count does not fit in its
// word, and the caller reports it.
bool end_node(std::vector<std::uint8_t>& out, std::size_t start, std::size_t value_bytes) {
    std::size_t size = out.size() - start;
    if (size > 0xFFFF || value_bytes > 0xFFFF) {
        return false;
    }
    out[start] = static_cast<std::uint8_t>(size & 0xFF);
    out[start + 1] = static_cast<std::uint8_t>(size >> 8);
    out[start + 2] = static_cast<std::uint8_t>(value_bytes & 0xFF);
    out[start + 3] = static_cast<std::uint8_t>(value_bytes >> 8);
    return true;
}

} // namespace

// Writes the root node: its key, the fixed block of 13 double words, then the string and
// translation blocks as children. The header statements only fill the array, so their order in the
// script does not matter and omitted ones stay 0.
void Parser::version_info(const ResName& name, Loc at) {
    std::uint16_t flags = memory_options(kMoveable | kPure);
    std::uint16_t language = language_;
    std::uint32_t fixed[13] = {0xFEEF04BD, 0x00010000}; // signature, layout version
    auto version = [&](int field) {
        // One to four numbers, the missing ones 0. FILEVERSION 1, 2, 3, 4 gives 0x00010002 and
        // 0x00030004; FILEVERSION 5 gives 0x00050000 and 0.
        std::uint16_t parts[4] = {0, 0, 0, 0};
        parts[0] = word("a version number");
        for (int i = 1; i < 4 && accept_punct(","); ++i) {
            parts[i] = word("a version number");
        }
        fixed[field] = static_cast<std::uint32_t>(parts[0]) << 16 | parts[1];
        fixed[field + 1] = static_cast<std::uint32_t>(parts[2]) << 16 | parts[3];
    };
    // Indexes into the fixed array. Entries 2 to 5 belong to the two versions, which take two
    // double words each, and the last two entries are not set by any statement.
    constexpr std::pair<std::string_view, int> kFields[] = {
        {"FILEFLAGSMASK", 6}, {"FILEFLAGS", 7}, {"FILEOS", 8}, {"FILETYPE", 9}, {"FILESUBTYPE", 10},
    };
    while (!at_begin()) {
        const Token& t = peek();
        if (accept_keyword("FILEVERSION")) {
            version(2);
            continue;
        }
        if (accept_keyword("PRODUCTVERSION")) {
            version(4);
            continue;
        }
        bool known = false;
        for (auto [keyword, field] : kFields) {
            if (accept_keyword(keyword)) {
                fixed[field] = static_cast<std::uint32_t>(number("a number"));
                known = true;
                break;
            }
        }
        if (known || common_option(language)) {
            continue;
        }
        fail(t.loc, "unexpected " + describe(t) +
                        " in VERSIONINFO (expected FILEVERSION, PRODUCTVERSION, FILEFLAGSMASK, "
                        "FILEFLAGS, FILEOS, FILETYPE, FILESUBTYPE or BEGIN)");
    }
    std::vector<std::uint8_t> out;
    // Four bytes of counts, 15 of key and the NUL make 20, already a multiple of 4, so the fixed
    // block starts right there and ends at 72.
    std::size_t root = begin_node(out, "VS_VERSION_INFO");
    for (std::uint32_t v : fixed) {
        put_dword(out, v);
    }
    version_block(out, 0);
    // The value is 13 * 4 = 52 bytes. The children are part of the node's size but not of its
    // value count.
    if (!end_node(out, root, sizeof fixed)) {
        fail(at, "VERSIONINFO is larger than 64 KB");
    }
    add(at, ResName::from_ordinal(kernel::kResVersion), name, flags, std::move(out), language);
}

// The BEGIN ... END of a node: BLOCK "key" BEGIN ... END and VALUE "key", data.
void Parser::version_block(std::vector<std::uint8_t>& out, int depth) {
    Loc block = peek().loc;
    expect_begin("to open the block");
    while (!block_done(block)) {
        Loc at = peek().loc;
        bool is_block = accept_keyword("BLOCK");
        if (!is_block && !accept_keyword("VALUE")) {
            fail(at, "expected BLOCK or VALUE, found " + describe(peek()));
        }
        // Aligns the start of this node before it is opened. The padding lies after the previous
        // sibling was closed, so it counts for the parent alone.
        pad4(out, 0);
        std::string key = text("a key");
        // For VALUE "A", "xy" the header and key take 6 bytes, padded to 8. The value adds 3, so
        // the node's size is 11 and the next sibling starts at 12.
        std::size_t node = begin_node(out, key);
        std::size_t value_bytes = 0;
        if (is_block) {
            // A BLOCK has only children and its value count stays 0. The recursion is limited here
            // in the same manner as for popups.
            if (depth + 1 >= kMaxMenuDepth) {
                fail(at, "blocks nest too deeply (more than 16 levels)");
            }
            version_block(out, depth + 1);
        } else {
            // Strings are written with their NUL; numbers as words, or double
            // words with an L suffix.
            while (accept_punct(",")) {
                const Token& v = peek();
                if (v.kind == TokenKind::String) {
                    // Strings written side by side are joined and share one NUL, while strings
                    // separated by a comma get one each: "a" "b" takes 3 bytes and "a", "b" takes
                    // 4.
                    std::string s = strings("a value");
                    out.insert(out.end(), s.begin(), s.end());
                    out.push_back(0);
                    value_bytes += s.size() + 1;
                    continue;
                }
                if (!expression().starts_expression()) {
                    fail(v.loc, "expected a number or a string, found " + describe(v));
                }
                ExprValue e = expression().parse();
                auto value = static_cast<std::uint32_t>(e.value);
                if (e.is_long) {
                    put_dword(out, value);
                } else {
                    put_word(out, static_cast<std::uint16_t>(value));
                }
                // Counts the value's own bytes and not the padding before it. A pair such as
                // 0x409, 1252 gives 4.
                value_bytes += e.is_long ? 4 : 2;
            }
        }
        if (!end_node(out, node, value_bytes)) {
            fail(at, "'" + key + "' is larger than 64 KB");
        }
    }
}

// [10] statements and the image -----------------------------------------------------------

void Parser::add(Loc at, ResName type, ResName name, std::uint16_t flags,
                 std::vector<std::uint8_t> data, std::uint16_t language) {
    // Registers the pair and tests it in one step. It comes first because type and name are moved
    // away at the end of the function.
    if (!defined_.emplace(type.to_string(), name.to_string()).second) {
        fail(at, "resource " + name.to_string() + " of type " + type.to_string() +
                     " is already defined");
    }
    // Zero means that no language was given, and such resources are left out of the list. The
    // image itself has no field for a language.
    if (language) {
        languages_.push_back({type.to_string(), name.to_string(), language});
    }
    resources_.push_back({std::move(type), std::move(name), flags, std::move(data)});
}

std::vector<ResourceLanguage> Parser::languages() const {
    std::vector<ResourceLanguage> all = languages_;
    for (const auto& [block, b] : strings_) {
        if (b.language) {
            // String blocks do not pass through add(), so their entries are made here by hand:
            // type 6 is the string table, and the name is the block number.
            all.push_back({"#6", "#" + std::to_string(block), b.language});
        }
    }
    return all;
}

// FONT needs the FONTDIR the classic compiler makes from the font files' headers.
constexpr std::string_view kUnsupported[] = {"FONT"};

// The main loop. A statement is STRINGTABLE, an option that holds from here on, or a name followed
// by a type. Each branch consumes its whole statement, so the loop resumes at the start of the
// next.
void Parser::run() {
    while (peek().kind != TokenKind::End) {
        const Token first = peek();
        // Tested before a name is read, because it is the one resource statement without a name;
        // otherwise the keyword would be taken for one.
        if (accept_keyword("STRINGTABLE")) {
            string_table(first.loc);
            continue;
        }
        std::uint16_t language = language_;
        if (common_option(language)) {
            // Holds for the statements that follow until the next LANGUAGE. VERSION and
            // CHARACTERISTICS arrive here too and leave the value as it was.
            language_ = language;
            continue;
        }
        ResName name = resource_name("a resource name");
        // A copy: the type is still compared and quoted after it has been taken.
        const Token type = peek();
        if (type.kind == TokenKind::End) {
            fail(first.loc, "resource " + name.to_string() + " has no type");
        }
        if (type.kind == TokenKind::Identifier) {
            take();
            if (same_keyword(type, "DIALOG") || same_keyword(type, "DIALOGEX")) {
                dialog(name, first.loc, same_keyword(type, "DIALOGEX"));
            } else if (same_keyword(type, "MENU") || same_keyword(type, "MENUEX")) {
                menu(name, first.loc, same_keyword(type, "MENUEX"));
            } else if (same_keyword(type, "ACCELERATORS")) {
                accelerators(name, first.loc);
            } else if (same_keyword(type, "BITMAP")) {
                bitmap(name, first.loc);
            } else if (same_keyword(type, "ICON") || same_keyword(type, "CURSOR")) {
                icon(name, first.loc, same_keyword(type, "CURSOR"));
            } else if (same_keyword(type, "VERSIONINFO")) {
                version_info(name, first.loc);
            } else if (same_keyword(type, "DLGINIT")) {
                user_resource(ResName::from_ordinal(kernel::kResDlgInit), name, first.loc);
            } else if (same_keyword(type, "RCDATA")) {
                user_resource(ResName::from_ordinal(kernel::kResRcData), name, first.loc);
            } else if (same_keyword(type, "MESSAGETABLE")) {
                user_resource(ResName::from_ordinal(kernel::kResMessageTable), name, first.loc);
            } else if (same_keyword(type, "HTML")) {
                user_resource(ResName::from_ordinal(kernel::kResHtml), name, first.loc);
            } else if (same_keyword(type, "TOOLBAR")) {
                toolbar(name, first.loc);
            } else if (same_keyword(type, "STRINGTABLE")) {
                fail(first.loc, "a STRINGTABLE has no name");
            } else if (std::any_of(std::begin(kUnsupported), std::end(kUnsupported),
                                   [&](std::string_view k) { return same_keyword(type, k); })) {
                fail(type.loc, upper(type.text) + " resources are not supported");
            } else {
                // An unknown word is a type of the script's own and no error, so a misspelt
                // keyword ends up here and is then read as user data.
                user_resource(ResName::from_name(type.text), name, first.loc);
            }
            continue;
        }
        // A type written as a number or a string. Its contents are taken raw even if the number is
        // that of a built-in type.
        ResName user_type = resource_name("a resource type");
        user_resource(user_type, name, first.loc);
    }
}

std::vector<std::uint8_t> Parser::image() const {
    std::vector<std::uint8_t> out;
    // Resources in script order, then the string blocks by ascending number. Nothing is changed
    // here, so the method may be called repeatedly with the same result.
    for (const Resource& r : resources_) {
        kernel::append_res(out, r.type, r.name, r.flags, r.data);
    }
    for (const auto& [block, b] : strings_) {
        kernel::append_res(out, ResName::from_ordinal(kernel::kResString),
                           ResName::from_ordinal(block), b.flags, encode_string_block(b.strings));
    }
    return out;
}

} // namespace

// Runs the whole compilation for one script. Errors leave as exceptions, so a result is returned
// only for a script that compiled completely.
CompileResult compile(const std::string& path, const FileSystem& fs,
                      const CompileOptions& options) {
    FileTable files;
    Preprocessor pre(fs, files, {options.include_dirs, options.defines});
    // The preprocessor is started before the parser exists, because the parser's cursor draws its
    // tokens from it.
    pre.start(path);
    Parser parser(pre, fs, files, options);
    parser.run();
    CompileResult result;
    result.res = parser.image();
    // Moved out of the parser, which is not used for warnings again.
    result.warnings = std::move(parser.warnings());
    result.languages = parser.languages();
    std::vector<std::string> read = pre.files_read();
    read.insert(read.end(), parser.files_read().begin(), parser.files_read().end());
    // A file can be read more than once, for instance an icon used by two statements. Each is
    // listed once, at its first appearance, with the preprocessor's files ahead of the data files.
    for (const std::string& f : read) {
        if (std::find(result.dependencies.begin(), result.dependencies.end(), f) ==
            result.dependencies.end()) {
            result.dependencies.push_back(f);
        }
    }
    return result;
}

} // namespace corvane::rc16
