// The bytes rc16 writes for dialogs, menus, accelerators and string tables,
// against layouts worked out by hand.
#include "rc16_test_util.h"

using namespace rc16_test;
using corvane::kernel::ResName;

namespace {

// The resource type number for dialogs, used to pick the compiled entry whose bytes are compared.
constexpr std::uint16_t kDialog = 5;

// Starts an expected dialog template with its fixed 13 bytes: a four-byte style, a one-byte
// control count, then x, y, width and height as words, low byte first. The menu, class and caption
// fields follow at once, so a missing or extra number here shifts everything after it.
Bytes header(std::initializer_list<int> style_and_geometry) {
    Bytes b;
    put(b, style_and_geometry);
    return b;
}

} // namespace

TEST(DialogHeader, MenuClassCaptionAndFontFieldsFollowTheLayout) {
    struct Case {
        const char* script;
        Bytes expected;
    };
    std::vector<Case> cases;
    {
        // No STYLE: WS_POPUP | WS_BORDER | WS_SYSMENU; no menu, class or caption.
        Bytes b = header({0x00, 0x00, 0x88, 0x80, 0, 1, 0, 2, 0, 30, 0, 40, 0});
        // One zero byte each for the absent menu, class and caption. Without DS_SETFONT the
        // template ends here, with no font fields at all.
        put(b, {0x00, 0x00, 0x00});
        cases.push_back({"1 DIALOG 1, 2, 30, 40\nBEGIN\nEND\n", b});
    }
    {
        // CAPTION adds WS_CAPTION, FONT adds DS_SETFONT; an ordinal menu and a class name.
        Bytes b = header({0x40, 0x00, 0xC8, 0x80, 0, 0xF6, 0xFF, 0, 0, 0x10, 0x01, 0x20, 0});
        // 0xFF announces an ordinal, so menu 5 takes three bytes instead of a zero-terminated
        // name. In the header above, x = -10 is stored as 0xFFF6 and the width 272 as 0x0110.
        put(b, {0xFF, 0x05, 0x00});
        put_z(b, "MyClass");
        put_z(b, "Hi");
        put(b, {8, 0});
        put_z(b, "MS Sans Serif");
        cases.push_back({"1 DIALOG -10, 0, 272, 32\nMENU 5\nCLASS \"MyClass\"\nCAPTION \"Hi\"\n"
                         "FONT 8, \"MS Sans Serif\"\nBEGIN\nEND\n",
                         b});
    }
    {
        // STYLE replaces the default; a menu by name is upper-cased; no DS_SETFONT, no font.
        Bytes b = header({0x00, 0x00, 0x00, 0x40, 0, 0, 0, 0, 0, 1, 0, 1, 0});
        // The script gives CAPTION before MENU, yet the bytes keep the fixed order of menu, class,
        // caption. The style stays exactly WS_CHILD: with STYLE given first, CAPTION does not add
        // WS_CAPTION.
        put_z(b, "MAINMENU");
        put(b, {0x00});
        put_z(b, "T");
        cases.push_back({"1 DIALOG 0, 0, 1, 1\nSTYLE WS_CHILD\nCAPTION \"T\"\nMENU MainMenu\n"
                         "BEGIN\nEND\n",
                         b});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(data_of(compile_text(c.script), kDialog), c.expected) << c.script;
    }
}

TEST(DialogItems, PackOrdinalClassesNamedClassesAndOrdinalTextsBackToBack) {
    const char* script = R"(
#define IDI_APP 2
1 DIALOG 0, 0, 10, 10
STYLE WS_POPUP
BEGIN
    PUSHBUTTON "Go", 7, 1, 2, 3, 4
    CONTROL "", 8, "MyCls", WS_TABSTOP, -1, 2, 3, 4
    ICON IDI_APP, 9, 5, 6
    CONTROL "d", 10, "static", SS_CENTER, 0, 0, 1, 1
    BEGIN
        0x0201, "z"
    END
END
)";
    Bytes b = header({0x00, 0x00, 0x00, 0x80, 4, 0, 0, 0, 0, 10, 0, 10, 0});
    put(b, {0x00, 0x00, 0x00});
    // An item is x, y, width, height and id as words, a four-byte style, the class, the text and a
    // count byte for extra data. A predefined class is a single byte, here 0x80 for a button, and
    // no padding separates items.
    put(b, {1, 0, 2, 0, 3, 0, 4, 0, 7, 0, 0x00, 0x00, 0x01, 0x50, 0x80});
    put_z(b, "Go");
    put(b, {0});
    put(b, {0xFF, 0xFF, 2, 0, 3, 0, 4, 0, 8, 0, 0x00, 0x00, 0x01, 0x50});
    // A class that is not predefined is written as a zero-terminated name where the class byte
    // would be. The two zeros after it are the empty text and the extra data count.
    put_z(b, "MyCls");
    put(b, {0x00, 0});
    // ICON without a size gets width and height 0. Its text is the ordinal form, 0xFF then 2 as a
    // word, because IDI_APP expands to a number.
    put(b, {5, 0, 6, 0, 0, 0, 0, 0, 9, 0, 0x03, 0x00, 0x00, 0x50, 0x82, 0xFF, 0x02, 0x00, 0});
    put(b, {0, 0, 0, 0, 1, 0, 1, 0, 10, 0, 0x01, 0x00, 0x00, 0x50, 0x82});
    put_z(b, "d");
    // The count covers three bytes of extra data: the word 0x0201 low byte first, then "z" without
    // a terminating zero.
    put(b, {3, 0x01, 0x02, 'z'});
    EXPECT_EQ(data_of(compile_text(script), kDialog), b);
}

// Each control statement's class and style, its defaults OR-ed with what it names.
TEST(DialogItems, ControlsGetTheClassicDefaultStyles) {
    struct Case {
        const char* control;
        int class_byte;
        std::uint32_t style;
    };
    // The base is WS_CHILD | WS_VISIBLE, 0x50000000, and NOT clears bits from the defaults. For
    // example, EDITTEXT starts at 0x50810000; dropping WS_BORDER (0x00800000) and adding
    // ES_AUTOHSCROLL (0x80) gives 0x50010080. Generic CONTROL rows get only the base and what they
    // name, and class names match in any case, quoted or not.
    const Case cases[] = {
        {"LTEXT \"a\", 1, 0, 0, 1, 1", 0x82, 0x50020000},
        {"RTEXT \"a\", 1, 0, 0, 1, 1", 0x82, 0x50020002},
        {"CTEXT \"a\", 1, 0, 0, 1, 1", 0x82, 0x50020001},
        {"PUSHBUTTON \"a\", 1, 0, 0, 1, 1", 0x80, 0x50010000},
        {"DEFPUSHBUTTON \"a\", 1, 0, 0, 1, 1", 0x80, 0x50010001},
        {"CHECKBOX \"a\", 1, 0, 0, 1, 1", 0x80, 0x50010002},
        {"AUTOCHECKBOX \"a\", 1, 0, 0, 1, 1", 0x80, 0x50010003},
        {"RADIOBUTTON \"a\", 1, 0, 0, 1, 1", 0x80, 0x50010004},
        {"AUTORADIOBUTTON \"a\", 1, 0, 0, 1, 1", 0x80, 0x50010009},
        {"GROUPBOX \"a\", 1, 0, 0, 1, 1", 0x80, 0x50000007},
        {"EDITTEXT 1, 0, 0, 1, 1", 0x81, 0x50810000},
        {"LISTBOX 1, 0, 0, 1, 1", 0x83, 0x50800001},
        {"COMBOBOX 1, 0, 0, 1, 1", 0x85, 0x50010001},
        {"SCROLLBAR 1, 0, 0, 1, 1", 0x84, 0x50000000},
        {"ICON \"app\", 1, 0, 0", 0x82, 0x50000003},
        {"CONTROL \"a\", 1, \"EDIT\", ES_MULTILINE, 0, 0, 1, 1", 0x81, 0x50000004},
        {"CONTROL \"a\", 1, Listbox, 0, 0, 0, 1, 1", 0x83, 0x50000000},
        {"CONTROL \"a\", 1, \"ComboBox\", NOT WS_VISIBLE, 0, 0, 1, 1", 0x85, 0x40000000},
        {"EDITTEXT 1, 0, 0, 1, 1, ES_AUTOHSCROLL | NOT WS_BORDER", 0x81, 0x50010080},
        {"LTEXT \"a\", 1, 0, 0, 1, 1, NOT WS_VISIBLE | WS_DISABLED", 0x82, 0x48020000},
        {"LISTBOX 1, 0, 0, 1, 1, LBS_SORT | WS_VSCROLL", 0x83, 0x50A00003},
        {"PUSHBUTTON \"a\", 1, 0, 0, 1, 1, NOT WS_TABSTOP | NOT WS_VISIBLE", 0x80, 0x40000000},
    };
    for (const Case& c : cases) {
        std::string script =
            std::string("1 DIALOG 0, 0, 9, 9\nSTYLE WS_POPUP\nBEGIN\n") + c.control + "\nEND\n";
        Bytes d = data_of(compile_text(script), kDialog);
        // Header: style, count, 4 words, three empty strings = 16 bytes; then
        // x y cx cy id (10 bytes), the style and the class byte.
        ASSERT_GT(d.size(), 30u) << c.control;
        // The top byte is cast first because a value of 0x80 or more shifted by 24 would run into
        // the sign bit of int.
        std::uint32_t style =
            d[26] | d[27] << 8 | d[28] << 16 | static_cast<std::uint32_t>(d[29]) << 24;
        EXPECT_EQ(style, c.style) << c.control;
        EXPECT_EQ(d[30], c.class_byte) << c.control;
    }
}

TEST(Menu, WritesFlagsIdsAndTextsWithEndMarksPerLevel) {
    const char* script = R"(
1 MENU
BEGIN
    POPUP "&F"
    BEGIN
        MENUITEM "&N\tC\aR", 10
        MENUITEM SEPARATOR
        MENUITEM "X", 11, GRAYED, CHECKED
    END
    MENUITEM "I", 12, INACTIVE MENUBARBREAK
    MENUITEM "H", 0xE140, HELP, MENUBREAK
END
)";
    Bytes b;
    // Two zero words form the menu header. A popup then has only flags and text, while an ordinary
    // item has an id word between them.
    put(b, {0, 0, 0, 0});
    put(b, {0x10, 0x00});
    put_z(b, "&F");
    put(b, {0x00, 0x00, 10, 0});
    // The raw string passes the backslashes on to the compiler under test, which must turn \t into
    // a tab and \a into byte 0x08, written \b here.
    put_z(b, "&N\tC\bR");
    put(b, {0x00, 0x00, 0x00, 0x00, 0x00});
    // 0x89 is the end mark 0x80 plus CHECKED (8) and GRAYED (1). It closes the popup's level only;
    // "H" below carries its own 0x80 for the top level.
    put(b, {0x89, 0x00, 11, 0});
    put_z(b, "X");
    put(b, {0x22, 0x00, 12, 0});
    put_z(b, "I");
    put(b, {0xC0, 0x40, 0x40, 0xE1});
    put_z(b, "H");
    EXPECT_EQ(data_of(compile_text(script), 4), b);
}

TEST(Accelerators, WriteFiveByteEntriesWithTheLastMarked) {
    const char* script = R"(
1 ACCELERATORS
BEGIN
    "a", 1
    "^C", 2
    "n", 3, VIRTKEY, CONTROL, SHIFT
    VK_F6, 4, VIRTKEY, NOINVERT, ALT
    65, 5, ASCII
END
)";
    Bytes b;
    // An entry is a flag byte, a key word and an id word. Without VIRTKEY the letter keeps its
    // case, and "^C" becomes control code 3.
    put(b, {0x00, 'a', 0, 1, 0});
    put(b, {0x00, 0x03, 0, 2, 0});
    // 0x0D is VIRTKEY (1), SHIFT (4) and CONTROL (8). With VIRTKEY the letter "n" is stored as the
    // key code 'N'.
    put(b, {0x0D, 'N', 0, 3, 0});
    put(b, {0x13, 0x75, 0, 4, 0});
    put(b, {0x80, 'A', 0, 5, 0});
    EXPECT_EQ(data_of(compile_text(script), 9), b);
}

TEST(StringTable, GroupsStringsInBlocksOfSixteenLengthPrefixed) {
    const char* script = R"(
STRINGTABLE
BEGIN
    17 "c"
    1, "ab"
END
STRINGTABLE PRELOAD
BEGIN
    0xE000 "App"
END
)";
    // String id n goes to block n / 16 + 1, slot n % 16, and an unused slot is a single zero
    // length byte. Id 1 is slot 1 of block 1: one empty slot, three bytes for "ab" and 14 empty
    // slots make 18 bytes.
    Bytes block1;
    put(block1, {0, 2, 'a', 'b'});
    block1.resize(18, 0);
    Bytes block2;
    put(block2, {0, 1, 'c'});
    block2.resize(17, 0);
    // 0xE000 / 16 + 1 is 3585, slot 0. The length replaces the first zero and the text is inserted
    // after it, leaving 15 empty slots.
    Bytes block3585(16, 0);
    block3585[0] = 3;
    block3585.insert(block3585.begin() + 1, {'A', 'p', 'p'});

    // The whole output is compared, so entry order and memory flags count too: block 1 comes
    // before block 2 although the script lists id 17 first.
    Bytes expected;
    corvane::kernel::append_res(expected, ResName::from_ordinal(6), ResName::from_ordinal(1),
                                0x1030, block1);
    corvane::kernel::append_res(expected, ResName::from_ordinal(6), ResName::from_ordinal(2),
                                0x1030, block2);
    corvane::kernel::append_res(expected, ResName::from_ordinal(6), ResName::from_ordinal(3585),
                                0x1070, block3585);
    EXPECT_EQ(compile_text(script), expected);
}

TEST(RcData, WritesWordsDoubleWordsAndStringsUnterminated) {
    const char* script = "1 RCDATA\nBEGIN\n  1, -2, 0x12345678L, \"ab\", L\"c\"\n  3\nEND\n";
    Bytes b;
    // Plain numbers take two bytes, so -2 is 0xFFFE, and the L suffix makes four. L"c" is written
    // as a two-byte character, and the 3 needs no comma before it.
    put(b, {1, 0, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 'a', 'b', 'c', 0, 3, 0});
    EXPECT_EQ(data_of(compile_text(script), 10), b);
}

TEST(MemoryFlags, ClassicDefaultsAndTheOptionsThatChangeThem) {
    struct Case {
        const char* script;
        std::uint16_t flags;
    };
    // The bits are MOVEABLE 0x10, PURE 0x20, PRELOAD 0x40 and DISCARDABLE 0x1000. FIXED clears
    // both MOVEABLE and DISCARDABLE, taking a dialog from 0x1030 to 0x0020, and a later MOVEABLE
    // sets its bit again.
    const Case cases[] = {
        {"1 DIALOG 0,0,1,1 BEGIN END", 0x1030},
        {"1 MENU BEGIN MENUITEM \"a\", 1 END", 0x1030},
        {"1 ACCELERATORS BEGIN \"a\", 1 END", 0x0030},
        {"1 RCDATA BEGIN 1 END", 0x0030},
        {"1 MYTYPE BEGIN 1 END", 0x0030},
        {"1 DIALOG PRELOAD 0,0,1,1 BEGIN END", 0x1070},
        {"1 DIALOG FIXED 0,0,1,1 BEGIN END", 0x0020},
        {"1 DIALOG IMPURE LOADONCALL 0,0,1,1 BEGIN END", 0x1010},
        {"1 RCDATA DISCARDABLE BEGIN 1 END", 0x1030},
        {"1 RCDATA FIXED IMPURE BEGIN 1 END", 0x0000},
        {"1 RCDATA FIXED MOVEABLE BEGIN 1 END", 0x0030},
    };
    for (const Case& c : cases) {
        auto entries = entries_of(compile_text(c.script));
        ASSERT_EQ(entries.size(), 1u) << c.script;
        EXPECT_EQ(entries[0].flags, c.flags) << c.script;
    }
}

TEST(ResourceNames, NumbersDefinedNamesAndUpperCasedNames) {
    const char* script = R"(
#define IDD_PAGE 300
#define IDD_SUM (IDD_PAGE + 2)
IDD_PAGE RCDATA BEGIN 1 END
IDD_SUM RCDATA BEGIN 1 END
radio_Dialog RCDATA BEGIN 1 END
"quoted" RCDATA BEGIN 1 END
7 300 BEGIN 1 END
8 Custom BEGIN 1 END
)";
    // Names and types that expand to a number become ordinals, with expressions evaluated, so
    // IDD_SUM is 302. Other words are upper-cased, quoted or not.
    auto entries = entries_of(compile_text(script));
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].name, ResName::from_ordinal(300));
    EXPECT_EQ(entries[1].name, ResName::from_ordinal(302));
    EXPECT_EQ(entries[2].name.name, "RADIO_DIALOG");
    EXPECT_EQ(entries[3].name.name, "QUOTED");
    EXPECT_EQ(entries[4].type, ResName::from_ordinal(300));
    EXPECT_EQ(entries[5].type.name, "CUSTOM");
}
