// rc16 --dump: the listing of a compiled script, and damage located by offset.
#include "rc16_test_util.h"

#include <sstream>

#include "corvane/rc16/dump.h"

using namespace rc16_test;

namespace {

// In this raw string \t and \n stay two characters each, so it is the script compiler that has to
// decode them. The two strings lie far enough apart to fall into separate blocks.
const char* const kScript = R"(
PAGE DIALOG DISCARDABLE 0, 0, 241, 92
STYLE WS_POPUP | WS_CAPTION
CAPTION "Dialog"
FONT 8, "MS Sans Serif"
MENU 2
BEGIN
    AUTOCHECKBOX "&Check1", 103, 9, 8, 73, 16
    ICON 2, -1, 10, 23, 18, 20
    CONTROL "Text", 7, "Custom", WS_BORDER, 1, 2, 3, 4
END
2 MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&New\tCtrl+N", 57600
        MENUITEM SEPARATOR
        MENUITEM "Recent File", 57616, GRAYED
    END
    MENUITEM "&Help", 57664, HELP
END
2 ACCELERATORS
BEGIN
    "N", 57600, VIRTKEY, CONTROL
    VK_DELETE, 57635, VIRTKEY, SHIFT
    "^Z", 57643
END
STRINGTABLE
BEGIN
    57345 "Ready"
    2 "Title\nDoc"
END
7 RCDATA BEGIN 1, 2 END
)";

// The sizes can be checked by hand. The dialog has 40 bytes up to its font name and items of 24,
// 19 and 27, which makes 110. String 57345 belongs to block 57345 / 16 + 1 = 3585, with 16 length
// bytes and 5 characters, so 21. The id -1 is listed as the unsigned word 65535, and "^Z" as 0x1A.
// String blocks come after RCDATA, although the script has them the other way round.
const char* const kListing = R"(DIALOG PAGE  size 110  flags 0x1030 MOVEABLE PURE DISCARDABLE
  style 0x80C00040  items 3  x 0  y 0  cx 241  cy 92
  menu #2
  class default
  caption "Dialog"
  font 8 "MS Sans Serif"
  item 1: class Button  id 103  text "&Check1"  x 9  y 8  cx 73  cy 16  style 0x50010003
  item 2: class Static  id 65535  text #2  x 10  y 23  cx 18  cy 20  style 0x50000003
  item 3: class "Custom"  id 7  text "Text"  x 1  y 2  cx 3  cy 4  style 0x50800000
MENU #2  size 59  flags 0x1030 MOVEABLE PURE DISCARDABLE
  POPUP "&File"
    MENUITEM "&New\tCtrl+N"  id 57600
    SEPARATOR
    MENUITEM "Recent File"  id 57616  GRAYED
  MENUITEM "&Help"  id 57664  HELP
ACCELERATORS #2  size 15  flags 0x0030 MOVEABLE PURE
  VIRTKEY 0x4E 'N'  id 57600  CONTROL
  VIRTKEY 0x2E  id 57635  SHIFT
  ASCII 0x1A "^Z"  id 57643
RCDATA #7  size 4  flags 0x0030 MOVEABLE PURE
  data 01 00 02 00
STRING #1  size 25  flags 0x1030 MOVEABLE PURE DISCARDABLE
  2 "Title\nDoc"
STRING #3585  size 21  flags 0x1030 MOVEABLE PURE DISCARDABLE
  57345 "Ready"
)";

} // namespace

TEST(Dump, ListsEveryResourceDecoded) {
    Bytes image = compile_text(kScript);
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(corvane::rc16::dump_res(image, out, error)) << error;
    EXPECT_EQ(out.str(), kListing);
}

// A prefix that ends between two resources is a shorter, valid image; every
// other prefix is reported, with an offset inside it.
TEST(Dump, ReportsEveryTruncationWithAnOffset) {
    Bytes image = compile_text(kScript);
    std::vector<std::size_t> boundaries;
    for (const auto& e : entries_of(image)) {
        // A prefix of this length stops just before a header, so it holds whole resources only.
        boundaries.push_back(e.header_offset);
    }
    // Starts at 1, which leaves the empty image out of the test.
    for (std::size_t length = 1; length < image.size(); ++length) {
        Bytes prefix(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
        std::ostringstream out;
        std::string error;
        bool ok = corvane::rc16::dump_res(prefix, out, error);
        bool boundary = std::find(boundaries.begin(), boundaries.end(), length) != boundaries.end();
        EXPECT_EQ(ok, boundary) << "prefix of " << length << " bytes: " << error;
        if (!ok) {
            // rfind with position 0 tests for a leading "offset ". It is an assertion because the
            // number is parsed from character 7 on, and stoul throws when it finds no digits
            // there.
            ASSERT_EQ(error.rfind("offset ", 0), 0u) << error;
            // The offset may equal length, since a missing field can start right where the prefix
            // ends.
            EXPECT_LE(std::stoul(error.substr(7)), length) << error;
        }
    }
}

TEST(Dump, FindsDamageInsideTheData) {
    Bytes data;
    // Style 0x80000000 lacks the 0x40 bit, so no font fields follow and these 16 bytes are the
    // whole dialog header, ending in empty menu, class and caption.
    put(data, {0x00, 0x00, 0x00, 0x80, 2, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0}); // says 2 items
    // The only item present: position, size, id 5, style 0x50000000 and the class byte 0x80. Its
    // text and a zero creation data length follow.
    put(data, {0, 0, 0, 0, 1, 0, 1, 0, 5, 0, 0, 0, 0, 0x50, 0x80});
    put_z(data, "one");
    put(data, {0});
    Bytes image;
    corvane::kernel::append_res(image, corvane::kernel::ResName::from_ordinal(5),
                                corvane::kernel::ResName::from_ordinal(1), 0x1030, data);
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(corvane::rc16::dump_res(image, out, error));
    // The header is 12 bytes; the missing second item would start at the data's end.
    EXPECT_EQ(error,
              "offset " + std::to_string(12 + data.size()) + ": DIALOG #1: dialog item cut short");

    Bytes menu;
    // Without an end mark the reader looks for another item after these 10 bytes, at 12 + 10 = 22,
    // which is the offset expected below.
    put(menu, {0, 0, 0, 0, 0x00, 0x00, 1, 0, 'a', 0}); // no item carries the end mark
    // append_res adds to the image, so the dialog has to be cleared out first.
    image.clear();
    corvane::kernel::append_res(image, corvane::kernel::ResName::from_ordinal(4),
                                corvane::kernel::ResName::from_ordinal(1), 0x1030, menu);
    EXPECT_FALSE(corvane::rc16::dump_res(image, out, error));
    EXPECT_EQ(error, "offset 22: MENU #1: menu item flags cut short");
}

// Texts are listed as a terminal shows them: code page 1252 as UTF-8, the
// controls and the code page's five unused bytes as escapes.
TEST(Dump, QuotesTextInUtf8WithEscapes) {
    // 0xE9, 0x80 and 0x96 become the UTF-8 for é, € and an en dash. 0x81 and 0x9D have no
    // character in the code page and are escaped like the control bytes 0x01 and 0x7F; quotes and
    // backslashes get a backslash.
    EXPECT_EQ(corvane::rc16::quoted("Caf\xE9 \x80 \x96 \"q\" \\ \n\t\x01\x7F\x81\x9D"),
              "\"Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x93 \\\"q\\\" \\\\ \\n\\t\\x01\\x7F\\x81\\x9D\"");
}
