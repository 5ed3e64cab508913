// What classic resource editors and 32-bit scripts write, each construct
// compiled and checked through the listing, with the warnings' texts.
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "corvane/rc16/dump.h"
#include "rc16_test_util.h"

using namespace rc16_test;
using corvane::rc16::CompileError;
using corvane::rc16::CompileOptions;
using corvane::rc16::MemoryFileSystem;

namespace {

// What a compilation produced, as text, so that a case can compare all of it with two strings.
struct Compiled {
    std::string listing;  // --dump of the image
    // The last line ends in a newline too; a compilation without warnings leaves this empty.
    std::string warnings; // one a line
};

// Compiles `script` under the name app.rc, beside the files of `fs`, and returns the listing of
// the image and the warnings. The file system is taken by value, so app.rc is added to this call's
// own copy and a test can pass the same set again with another script.
Compiled compile_listing(std::string_view script, MemoryFileSystem fs = {},
                         const CompileOptions& options = {}) {
    fs.add("app.rc", script);
    Compiled c;
    // Declared outside the try block because the listing is made after it.
    corvane::rc16::CompileResult r;
    try {
        r = corvane::rc16::compile("app.rc", fs, options);
    } catch (const CompileError& e) {
        // A failure that does not leave the function: the fatal macros such as ASSERT_TRUE return
        // without a value and cannot be used here. The early return hands back empty texts, so a
        // caller that expects a listing fails as well, with the compiler's message printed first.
        ADD_FAILURE() << e.what();
        return c;
    }
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(corvane::rc16::dump_res(r.res, out, error)) << error;
    c.listing = out.str();
    for (const std::string& w : r.warnings) {
        // The newline keeps neighbouring warnings apart, so two of them cannot be mistaken for one
        // longer text.
        c.warnings += w + "\n";
    }
    return c;
}

// The files the cases refer to, in the letter case of a case-blind file system.
MemoryFileSystem fixtures() {
    // The expected listings depend on the exact bytes of these files, so a change to one of them
    // has to be carried over to the cases that read it.
    MemoryFileSystem fs;
    // The scripts ask for resource.h in small letters, so finding this file at all shows that
    // letter case is ignored. IDD_MAIN and IDC_LIST name resources in several cases and appear in
    // the listings as #100 and #1001. The HTML case takes the same file as raw data, 64 bytes
    // long.
    fs.add("RESOURCE.H", "#define IDD_MAIN 100\n#define IDC_LIST 1001\n#define IDC_HAND 200\n");
    // Built on the spot by a function called at once. dib(2, 2, 4, 2) is 40 bytes of header, 64 of
    // colours and two padded rows of 4 bytes: the 112 bytes the listing shows once the 14-byte
    // file header is gone.
    fs.add("Res/Toolbar.BMP", [] {
        Bytes info = dib(2, 2, 4, 2);
        Bytes b{'B', 'M'};
        put32(b, static_cast<std::uint32_t>(14 + info.size()));
        put32(b, 0);
        // The pixels start right after the colour table, at byte 118.
        put32(b, 14 + 40 + 64);
        b.insert(b.end(), info.begin(), info.end());
        return b;
    }());
    // The image is 40 bytes of header, 8 of colours, 128 of pixels and 128 of mask. With the 4
    // bytes of the hot spot in front it makes the 308 bytes of the CURSOR listing.
    fs.add("hand.cur", ico_file({{32, icon_image(32, 1)}}, 2));
    // An icon as today's editors save it: the classic images beside 32-bit ones.
    fs.add("app.ico", ico_file({{32, icon_image(32, 4)},
                                {32, dib(32, 64, 32, 32)},
                                {16, icon_image(16, 4)},
                                {48, dib(48, 96, 32, 48)}}));
    // Included as a script by the rcinclude case and stored byte for byte, all 83 of them, by the
    // MESSAGETABLE case. IDD_ABOUT is not defined in RESOURCE.H, so the dialog keeps it as a name
    // where a defined symbol would give a number.
    fs.add("about.dlg", "IDD_ABOUT DIALOG 0, 0, 80, 40\nBEGIN\n  DEFPUSHBUTTON \"OK\", IDOK, "
                        "20, 20, 40, 14\nEND\n");
    return fs;
}

} // namespace

TEST(RealWorld, EachConstructCompilesToWhatTheImageCanHold) {
    struct Case {
        // Used only to name the case when something in it fails.
        const char* construct;
        std::string script;
        // The sizes can be worked out by hand. An empty dialog takes 16 bytes: 4 of style, 1 for
        // the number of items, 8 for the position and size, and one each for the empty menu, class
        // and caption. A caption of 15 characters makes that 31. A string block has 16 length
        // bytes plus its text, so "Eins" gives 20 and "three four" 26.
        std::string listing;
        // Each line gives the place and what the 16-bit format cannot hold. A construct that loses
        // nothing must leave this empty, so a new warning in the compiler shows up here too.
        std::string warnings;
    };
    // DLGINIT data is written word by word, low byte first: IDC_LIST is 1001 or 0x3E9 and gives E9
    // 03, and 0x6e4f gives 4F 6E. TOOLBAR data begins with a 1, then the button's width 16 and
    // height 15 and the number of items, 3; a separator is stored as id 0 between E100 and E140.
    // The string of 300 characters is cut to 255, which with 16 length bytes makes 271. In the
    // code page case each UTF-8 sequence becomes one byte: the euro sign's E2 82 AC turns into 80.
    const Case cases[] = {
        {"Win95 dialog styles",
         "1 DIALOG 0, 0, 80, 40\n"
         "STYLE DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP\n"
         "BEGIN\n"
         "END\n"
         "2 DIALOG 0, 0, 80, 40\n"
         "STYLE DS_SETFOREGROUND | DS_CONTROL | DS_FIXEDSYS | DS_CENTERMOUSE | DS_NOFAILCREATE | "
         "WS_"
         "CHILD\n"
         "BEGIN\n"
         "END\n",
         "DIALOG #1  size 16  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  style 0x80000884  items 0  x 0  y 0  cx 80  cy 40\n"
         "  menu none\n"
         "  class default\n"
         "  caption \"\"\n"
         "DIALOG #2  size 16  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  style 0x40001618  items 0  x 0  y 0  cx 80  cy 40\n"
         "  menu none\n"
         "  class default\n"
         "  caption \"\"\n",
         ""},
        {"VERSIONINFO",
         "VS_VERSION_INFO VERSIONINFO\n"
         "FILEVERSION 2,1,0,7\n"
         "PRODUCTVERSION 2,1\n"
         "FILEFLAGSMASK 0x3fL\n"
         "FILEFLAGS VS_FF_PRERELEASE\n"
         "FILEOS VOS_DOS_WINDOWS16\n"
         "FILETYPE VFT_DLL\n"
         "FILESUBTYPE VFT2_UNKNOWN\n"
         "BEGIN\n"
         "    BLOCK \"StringFileInfo\"\n"
         "    BEGIN\n"
         "        BLOCK \"040904E4\"\n"
         "        BEGIN\n"
         "            VALUE \"CompanyName\", \"Example Works\\0\"\n"
         "            VALUE \"FileDescription\", \"Tab library\"\n"
         "        END\n"
         "    END\n"
         "    BLOCK \"VarFileInfo\"\n"
         "    BEGIN\n"
         "        VALUE \"Translation\", 0x409, 1252\n"
         "    END\n"
         "END\n",
         "VERSIONINFO #1  size 208  flags 0x0030 MOVEABLE PURE\n"
         "  file 2.1.0.7  product 2.1.0.0  flags 0x00000002 of 0x0000003F  os 0x00010001  type 2  "
         "su"
         "btype 0\n"
         "  \\StringFileInfo\n"
         "  \\StringFileInfo\\040904E4\n"
         "  \\StringFileInfo\\040904E4\\CompanyName = \"Example Works\\x00\"\n"
         "  \\StringFileInfo\\040904E4\\FileDescription = \"Tab library\"\n"
         "  \\VarFileInfo\n"
         "  \\VarFileInfo\\Translation = 09 04 E4 04\n",
         ""},
        {"32-bit control styles and keys",
         "#include <commctrl.h>\n"
         "1 DIALOG 0, 0, 100, 100\n"
         "BEGIN\n"
         "    EDITTEXT 10, 0, 0, 20, 10, ES_NUMBER | ES_AUTOHSCROLL\n"
         "    CONTROL \"\", 11, \"Static\", SS_BITMAP | SS_CENTERIMAGE, 0, 0, 20, 20\n"
         "    PUSHBUTTON \"Go\", 12, 0, 0, 20, 10, BS_MULTILINE | BS_FLAT | BS_NOTIFY | BS_CENTER\n"
         "    CONTROL \"\", 13, WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL | WS_BORDER, 0, 0, 50, 50\n"
         "    CONTROL \"\", 14, WC_TREEVIEW, TVS_HASLINES | TVS_HASBUTTONS, 0, 0, 50, 50\n"
         "    CONTROL \"\", 15, UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT, 0, 0, 8, 10\n"
         "    CONTROL \"\", 16, TRACKBAR_CLASS, TBS_AUTOTICKS | TBS_BOTH, 0, 0, 50, 10\n"
         "    CONTROL \"\", 17, PROGRESS_CLASS, PBS_SMOOTH, 0, 0, 50, 10\n"
         "END\n"
         "1 ACCELERATORS\n"
         "BEGIN\n"
         "    VK_OEM_PLUS, 20, VIRTKEY, CONTROL\n"
         "    VK_OEM_MINUS, 21, VIRTKEY, CONTROL\n"
         "END\n",
         "DIALOG #1  size 229  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  style 0x80880000  items 8  x 0  y 0  cx 100  cy 100\n"
         "  menu none\n"
         "  class default\n"
         "  caption \"\"\n"
         "  item 1: class Edit  id 10  text \"\"  x 0  y 0  cx 20  cy 10  style 0x50812080\n"
         "  item 2: class Static  id 11  text \"\"  x 0  y 0  cx 20  cy 20  style 0x5000020E\n"
         "  item 3: class Button  id 12  text \"Go\"  x 0  y 0  cx 20  cy 10  style 0x5001E300\n"
         "  item 4: class \"SysListView32\"  id 13  text \"\"  x 0  y 0  cx 50  cy 50  style "
         "0x50800"
         "005\n"
         "  item 5: class \"SysTreeView32\"  id 14  text \"\"  x 0  y 0  cx 50  cy 50  style "
         "0x50000"
         "003\n"
         "  item 6: class \"msctls_updown32\"  id 15  text \"\"  x 0  y 0  cx 8  cy 10  style "
         "0x5000"
         "0012\n"
         "  item 7: class \"msctls_trackbar32\"  id 16  text \"\"  x 0  y 0  cx 50  cy 10  style "
         "0x5"
         "0000009\n"
         "  item 8: class \"msctls_progress32\"  id 17  text \"\"  x 0  y 0  cx 50  cy 10  style "
         "0x5"
         "0000001\n"
         "ACCELERATORS #1  size 10  flags 0x0030 MOVEABLE PURE\n"
         "  VIRTKEY 0xBB  id 20  CONTROL\n"
         "  VIRTKEY 0xBD  id 21  CONTROL\n",
         ""},
        {"LANGUAGE, also through a macro",
         "#define ENGLISH_US LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\n"
         "LANGUAGE 9, 1\n"
         "1 RCDATA BEGIN 1 END\n"
         "ENGLISH_US\n"
         "STRINGTABLE LANGUAGE LANG_GERMAN, SUBLANG_GERMAN\n"
         "BEGIN\n"
         "    1 \"Eins\"\n"
         "END\n",
         "RCDATA #1  size 2  flags 0x0030 MOVEABLE PURE\n"
         "  data 01 00\n"
         "STRING #1  size 20  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  1 \"Eins\"\n",
         ""},
        {"DIALOGEX",
         "#include \"resource.h\"\n"
         "IDD_MAIN DIALOGEX 0, 0, 120, 60, 4711\n"
         "STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
         "EXSTYLE WS_EX_CONTEXTHELP\n"
         "CAPTION \"Options\"\n"
         "FONT 8, \"MS Shell Dlg\", 400, 0, 0x1\n"
         "BEGIN\n"
         "    LTEXT \"Name:\", -1, 4, 4, 30, 8, SS_LEFT, WS_EX_TRANSPARENT\n"
         "    CONTROL \"\", IDC_LIST, \"SysListView32\", LVS_REPORT | WS_BORDER, 4, 14, 100, 30, "
         "WS_"
         "EX_CLIENTEDGE, 12\n"
         "    DEFPUSHBUTTON \"OK\", IDOK, 70, 46, 40, 12\n"
         "END\n",
         "DIALOG #100  size 109  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  style 0x80C000C0  items 3  x 0  y 0  cx 120  cy 60\n"
         "  menu none\n"
         "  class default\n"
         "  caption \"Options\"\n"
         "  font 8 \"MS Shell Dlg\"\n"
         "  item 1: class Static  id 65535  text \"Name:\"  x 4  y 4  cx 30  cy 8  style 0x50020000"
         "\n"
         "  item 2: class \"SysListView32\"  id 1001  text \"\"  x 4  y 14  cx 100  cy 30  style "
         "0x5"
         "0800001\n"
         "  item 3: class Button  id 1  text \"OK\"  x 70  y 46  cx 40  cy 12  style 0x50010001\n",
         "app.rc:2:1: warning: DIALOGEX compiled as DIALOG: the 16-bit format drops its help "
         "ids; extended styles; font weight, italic and character set\n"},
        {"file names in another letter case, with back slashes",
         "#include \"resource.h\"\n"
         "IDD_MAIN BITMAP \"res\\\\toolbar.bmp\"\n"
         "IDC_LIST BITMAP RES\\TOOLBAR.BMP\n",
         "BITMAP #100  size 112  flags 0x0030 MOVEABLE PURE\n"
         "  width 2  height 2  bits 4  colors 16\n"
         "BITMAP #1001  size 112  flags 0x0030 MOVEABLE PURE\n"
         "  width 2  height 2  bits 4  colors 16\n",
         ""},
        {"CURSOR",
         "#include \"resource.h\"\n"
         "IDC_HAND CURSOR \"hand.cur\"\n",
         "CURSOR #1  size 308  flags 0x1010 MOVEABLE DISCARDABLE\n"
         "  hot spot 3, 5  width 32  height 32  bits 1\n"
         "GROUP_CURSOR #200  size 20  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  image 1: 32 x 64  planes 1  bits 1  bytes 308  cursor #1\n",
         ""},
        {"system headers passed over",
         "#include <winresrc.h>\n"
         "#include <richedit.h>\n"
         "#include <commctrl.h>\n"
         "#include <dlgs.h>\n"
         "1 DIALOG 0, 0, 100, 40\n"
         "BEGIN\n"
         "    LTEXT TEXT(\"File &name:\"), stc3, 2, 2, 40, 8\n"
         "    LISTBOX lst1, 2, 12, 40, 20\n"
         "    CONTROL \"\", edt1, RICHEDIT_CLASS, ES_MULTILINE, 50, 2, 40, 30\n"
         "END\n",
         "DIALOG #1  size 89  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  style 0x80880000  items 3  x 0  y 0  cx 100  cy 40\n"
         "  menu none\n"
         "  class default\n"
         "  caption \"\"\n"
         "  item 1: class Static  id 1090  text \"File &name:\"  x 2  y 2  cx 40  cy 8  style "
         "0x5002"
         "0000\n"
         "  item 2: class Listbox  id 1120  text \"\"  x 2  y 12  cx 40  cy 20  style 0x50800001\n"
         "  item 3: class \"RichEdit20A\"  id 1152  text \"\"  x 50  y 2  cx 40  cy 30  style "
         "0x5000"
         "0004\n",
         ""},
        {"icon with classic and 32-bit images", "1 ICON \"app.ico\"\n",
         "ICON #1  size 744  flags 0x1010 MOVEABLE DISCARDABLE\n"
         "  width 32  height 32  bits 4\n"
         "ICON #2  size 296  flags 0x1010 MOVEABLE DISCARDABLE\n"
         "  width 16  height 16  bits 4\n"
         "GROUP_ICON #1  size 34  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  image 1: 32 x 32  colors 16  planes 1  bits 4  bytes 744  icon #1\n"
         "  image 2: 16 x 16  colors 16  planes 1  bits 4  bytes 296  icon #2\n",
         "app.rc:1:8: warning: 'app.ico': 2 of its 4 images (PNG, or 16 or 32 bits a pixel) left "
         "out"
         "; the 16-bit format holds the others\n"},
        {"rcinclude",
         "#include \"resource.h\"\n"
         "rcinclude about.dlg\n",
         "DIALOG IDD_ABOUT  size 35  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  style 0x80880000  items 1  x 0  y 0  cx 80  cy 40\n"
         "  menu none\n"
         "  class default\n"
         "  caption \"\"\n"
         "  item 1: class Button  id 1  text \"OK\"  x 20  y 20  cx 40  cy 14  style 0x50010001\n",
         ""},
        {"MENUEX",
         "1 MENUEX\n"
         "BEGIN\n"
         "    POPUP \"&File\", 100, MFT_STRING, MFS_ENABLED, 9\n"
         "    BEGIN\n"
         "        MENUITEM \"&Open\", 101, MFT_STRING, MFS_DEFAULT\n"
         "        MENUITEM \"\", 0, MFT_SEPARATOR\n"
         "        MENUITEM \"&Recent\", 102, MFT_RADIOCHECK, MFS_CHECKED\n"
         "        MENUITEM \"E&xit\", 103,, MFS_GRAYED\n"
         "    END\n"
         "    MENUITEM \"&Help\", 104, MFT_RIGHTJUSTIFY\n"
         "END\n",
         "MENU #1  size 59  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  POPUP \"&File\"\n"
         "    MENUITEM \"&Open\"  id 101\n"
         "    SEPARATOR\n"
         "    MENUITEM \"&Recent\"  id 102  CHECKED\n"
         "    MENUITEM \"E&xit\"  id 103  GRAYED  INACTIVE\n"
         "  MENUITEM \"&Help\"  id 104  HELP\n",
         "app.rc:1:1: warning: MENUEX compiled as MENU: the 16-bit format drops its popup ids; "
         "help ids; default items; radio checks\n"},
        {"DLGINIT",
         "#include \"resource.h\"\n"
         "IDD_MAIN DLGINIT\n"
         "BEGIN\n"
         "    IDC_LIST, 0x403, 4, 0, 0x6e4f, 0x0065,\n"
         "    0\n"
         "END\n",
         "DLGINIT #100  size 14  flags 0x0030 MOVEABLE PURE\n"
         "  data E9 03 03 04 04 00 00 00 4F 6E 65 00 00 00\n",
         ""},
        {"string over 255 characters",
         "STRINGTABLE\n"
         "BEGIN\n"
         "    1 "
         "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "x"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "x"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"\n"
         "END\n",
         "STRING #1  size 271  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  1 "
         "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "x"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"\n",
         "app.rc:3:7: warning: string 1 is 300 characters long; the 16-bit string table holds 255 "
         "an"
         "d the rest is cut\n"},
        {"string concatenation",
         "1 DIALOG 0, 0, 80, 40\n"
         "CAPTION \"Tab \" \"Demo\"\n"
         "BEGIN\n"
         "    LTEXT \"one \" \"two\", 1, 0, 0, 40, 8\n"
         "END\n"
         "STRINGTABLE\n"
         "BEGIN\n"
         "    2 \"three \" \"four\"\n"
         "END\n",
         "DIALOG #1  size 48  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  style 0x80C80000  items 1  x 0  y 0  cx 80  cy 40\n"
         "  menu none\n"
         "  class default\n"
         "  caption \"Tab Demo\"\n"
         "  item 1: class Static  id 1  text \"one two\"  x 0  y 0  cx 40  cy 8  style 0x50020000\n"
         "STRING #1  size 26  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  2 \"three four\"\n",
         ""},
        {"macro arguments over several lines",
         "#define W(a,b) LTEXT a,-1,b,0,40,8\n"
         "1 DIALOG 0, 0, 80, 40\n"
         "BEGIN\n"
         "    W(\"x\",\n"
         "      1)\n"
         "    W(\n"
         "      \"y\", 2\n"
         "    )\n"
         "END\n",
         "DIALOG #1  size 52  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  style 0x80880000  items 2  x 0  y 0  cx 80  cy 40\n"
         "  menu none\n"
         "  class default\n"
         "  caption \"\"\n"
         "  item 1: class Static  id 65535  text \"x\"  x 1  y 0  cx 40  cy 8  style 0x50020000\n"
         "  item 2: class Static  id 65535  text \"y\"  x 2  y 0  cx 40  cy 8  style 0x50020000\n",
         ""},
        {"a 64-bit literal in a macro never expanded",
         "#define HIGH_BYTE(v) ((v) & 0xFF00000000000000)\n"
         "1 RCDATA BEGIN 1 END\n",
         "RCDATA #1  size 2  flags 0x0030 MOVEABLE PURE\n"
         "  data 01 00\n",
         ""},
        {"code page 65001",
         "#pragma code_page(65001)\n"
         "1 DIALOG 0, 0, 80, 40\n"
         "CAPTION \"\xC2"
         "\xA9"
         " 2026 \xE2"
         "\x80"
         "\x93"
         " Caf\xC3"
         "\xA9"
         " \xE2"
         "\x82"
         "\xAC"
         "\"\n"
         "BEGIN\n"
         "END\n"
         "2 RCDATA BEGIN \"\xC2\xA9 \xE2\x80\x93 Caf\xC3\xA9 \xE2\x82\xAC\" END\n",
         "DIALOG #1  size 31  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  style 0x80C80000  items 0  x 0  y 0  cx 80  cy 40\n"
         "  menu none\n"
         "  class default\n"
         "  caption \"\xC2\xA9 2026 \xE2\x80\x93 Caf\xC3\xA9 \xE2\x82\xAC\"\n"
         "RCDATA #2  size 10  flags 0x0030 MOVEABLE PURE\n"
         "  data A9 20 96 20 43 61 66 E9 20 80\n",
         ""},
        {"TOOLBAR",
         "IDR_MAINFRAME TOOLBAR DISCARDABLE 16, 15\n"
         "BEGIN\n"
         "    BUTTON ID_FILE_NEW\n"
         "    SEPARATOR\n"
         "    BUTTON ID_APP_ABOUT\n"
         "END\n",
         "TOOLBAR IDR_MAINFRAME  size 14  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  data 01 00 10 00 0F 00 03 00 00 E1 00 00 40 E1\n",
         ""},
        {"MESSAGETABLE and HTML from files",
         "1 MESSAGETABLE \"about.dlg\"\n2 HTML DISCARDABLE \"RESOURCE.H\"\n",
         "MESSAGETABLE #1  size 83  flags 0x0030 MOVEABLE PURE\n"
         "  data 49 44 44 5F 41 42 4F 55 54 20 44 49 41 4C 4F 47 20 30 2C 20 30 2C 20 38 30 2C 20 "
         "34 30 0A 42 45 ...\n"
         "HTML #2  size 64  flags 0x1030 MOVEABLE PURE DISCARDABLE\n"
         "  data 23 64 65 66 69 6E 65 20 49 44 44 5F 4D 41 49 4E 20 31 30 30 0A 23 64 65 66 69 6E "
         "65 20 49 44 43 ...\n",
         ""},
    };
    for (const Case& c : cases) {
        // Adds the construct's name to each failure in this pass, including those raised inside
        // compile_listing, which does not know the case.
        SCOPED_TRACE(c.construct);
        // Every case gets its own set of fixtures, whether it reads them or not, so no case can
        // depend on an earlier one.
        Compiled got = compile_listing(c.script, fixtures());
        // Both texts are checked even if the first differs, and the loop goes on, so one run shows
        // all the constructs that changed.
        EXPECT_EQ(got.listing, c.listing);
        EXPECT_EQ(got.warnings, c.warnings);
    }
}

// LANGUAGE changes nothing in the image; each resource's is kept beside it.
TEST(RealWorld, LanguagesAreKeptBesideTheImage) {
    MemoryFileSystem fs;
    // A LANGUAGE statement of its own holds for what follows, and one inside a resource's
    // statement gives that resource its language. Resource 1 gets German from the first line, 2
    // has its own, 3 follows `LANGUAGE 0, 0`, and the string table has its own again.
    fs.add("app.rc", "LANGUAGE LANG_GERMAN, SUBLANG_GERMAN\n1 RCDATA BEGIN 1 END\n"
                     "2 RCDATA LANGUAGE 9, 1 BEGIN 2 END\nLANGUAGE 0, 0\n3 RCDATA BEGIN 3 END\n"
                     "STRINGTABLE LANGUAGE 12, 1 BEGIN 1 \"un\" END\n");
    auto r = corvane::rc16::compile("app.rc", fs, {});
    // Three entries for four resources: number 3, under the neutral language 0, 0, has none.
    // ASSERT stops here if the count is off, because the lines below index the list.
    ASSERT_EQ(r.languages.size(), 3u);
    EXPECT_EQ(r.languages[0].name, "#1");
    // A language id is the sublanguage shifted left by 10 bits, with the primary language below
    // it: 1 << 10 | 7 is 0x0407. In the same way 9, 1 gives 0x0409 and 12, 1 gives 0x040C.
    EXPECT_EQ(r.languages[0].language, 0x0407);
    EXPECT_EQ(r.languages[1].name, "#2");
    EXPECT_EQ(r.languages[1].language, 0x0409);
    // Type 6 is the string table. Its entry comes third, which also shows that number 3 was left
    // out and not merely moved.
    EXPECT_EQ(r.languages[2].type, "#6");
    EXPECT_EQ(r.languages[2].language, 0x040C);
}

// With warnings as errors the first warning stops the compilation where it is.
TEST(RealWorld, WarningsAsErrorsStopAtTheFirst) {
    MemoryFileSystem fs;
    fs.add("app.rc", "1 RCDATA BEGIN 1 END\n1 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n");
    CompileOptions strict;
    strict.warnings_as_errors = true;
    try {
        corvane::rc16::compile("app.rc", fs, strict);
        // Reached only if nothing was thrown. Without this line a compiler that ignored the option
        // would pass the test.
        ADD_FAILURE() << "compiled";
    } catch (const CompileError& e) {
        // The dialog uses no help ids, extended styles or font, and the message has no list of
        // dropped features like the one in the DIALOGEX case above. STREQ compares the characters,
        // as what() returns a pointer.
        EXPECT_STREQ(e.what(),
                     "app.rc:2:1: error: DIALOGEX compiled as DIALOG (warnings are errors)");
    }
}

// Each type's default memory flags, and each option, as the classic compiler
// writes them: DISCARDABLE makes a block moveable, pure and discardable; FIXED
// takes away moveable and discardable.
TEST(RealWorld, MemoryFlagsFollowTheClassicDefaultsAndOptions) {
    struct Case {
        const char* script;
        std::vector<int> flags; // of each entry in the image, in order
    };
    // The bits are 0x0010 moveable, 0x0020 pure, 0x0040 preload and 0x1000 discardable. FIXED
    // IMPURE takes 0x0010 and 0x0020 from RCDATA's 0x0030 and leaves 0. Options work in the order
    // written, the later one deciding: FIXED MOVEABLE ends at 0x0030 again, and PRELOAD LOADONCALL
    // at the dialog's plain 0x1030. On an icon or cursor an option reaches the images and the
    // group alike: FIXED turns 0x1010 into 0 and 0x1030 into 0x0020.
    const Case cases[] = {
        {"1 DIALOG 0,0,1,1 BEGIN END", {0x1030}},
        {"1 MENU BEGIN MENUITEM \"a\", 1 END", {0x1030}},
        {"STRINGTABLE BEGIN 1 \"a\" END", {0x1030}},
        {"1 ACCELERATORS BEGIN \"a\", 1 END", {0x0030}},
        {"1 RCDATA BEGIN 1 END", {0x0030}},
        {"1 MYTYPE BEGIN 1 END", {0x0030}},
        {"1 DLGINIT BEGIN 1 END", {0x0030}},
        {"1 VERSIONINFO BEGIN END", {0x0030}},
        {"1 BITMAP res\\toolbar.bmp", {0x0030}},
        {"1 ICON app.ico", {0x1010, 0x1010, 0x1030}},
        {"1 CURSOR hand.cur", {0x1010, 0x1030}},
        {"1 ICON DISCARDABLE app.ico", {0x1030, 0x1030, 0x1030}},
        {"1 CURSOR PRELOAD hand.cur", {0x1050, 0x1070}},
        {"1 CURSOR FIXED hand.cur", {0x0000, 0x0020}},
        {"1 RCDATA DISCARDABLE BEGIN 1 END", {0x1030}},
        {"1 RCDATA PRELOAD BEGIN 1 END", {0x0070}},
        {"1 RCDATA FIXED IMPURE BEGIN 1 END", {0x0000}},
        {"1 RCDATA FIXED MOVEABLE BEGIN 1 END", {0x0030}},
        {"1 DIALOG PRELOAD LOADONCALL 0,0,1,1 BEGIN END", {0x1030}},
        {"1 DIALOG FIXED PURE 0,0,1,1 BEGIN END", {0x0020}},
        {"1 MENU IMPURE BEGIN MENUITEM \"a\", 1 END", {0x1010}},
        {"STRINGTABLE PRELOAD BEGIN 1 \"a\" END", {0x1070}},
        {"1 ACCELERATORS DISCARDABLE BEGIN \"a\", 1 END", {0x1030}},
        {"1 BITMAP DISCARDABLE res\\toolbar.bmp", {0x1030}},
        {"1 VERSIONINFO PRELOAD BEGIN END", {0x0070}},
    };
    for (const Case& c : cases) {
        // Several scripts read the bitmap, icon or cursor, so the fixtures are there for all of
        // them. The icon file has four images, of which two fit the 16-bit format; with the group
        // that makes three flags for each ICON case.
        MemoryFileSystem fs = fixtures();
        std::vector<int> got;
        for (const auto& e : entries_of(compile_text(c.script, fs))) {
            got.push_back(e.flags);
        }
        // Comparing the lists as a whole checks the number and order of the entries as well:
        // images first, their group last.
        EXPECT_EQ(got, c.flags) << c.script;
    }
}

// Every id of the framework's afxres.h is rc16's, with the header's value,
// whether or not the script includes the header.
TEST(RealWorld, TheFrameworksIdsAreThoseOfItsHeader) {
    // AFXRES_H expands to the header's path, which the next line prints if the file cannot be
    // opened. Reading the real header keeps this test in step with it: an id added there is
    // checked here without a change.
    std::ifstream header(AFXRES_H);
    ASSERT_TRUE(header) << AFXRES_H;
    // Takes a line that is one #define of a name with a plain hexadecimal or decimal number. Other
    // lines, such as guards, macros with arguments or a define followed by a comment, do not match
    // and are passed over.
    const std::regex define(R"(^#define (\w+) (0x[0-9A-Fa-f]+|\d+)\s*$)");
    // The script and the listing expected from it grow together, one resource for each id, so the
    // whole header is checked with one compilation.
    std::string script;
    std::string expected;
    int ids = 0;
    for (std::string line; std::getline(header, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, define)) {
            continue;
        }
        // Counted before use, so the resources are named from 1 upwards and no two share a name; a
        // repeated name would stop the compilation.
        ++ids;
        script += std::to_string(ids) + " RCDATA BEGIN " + m[1].str() + " END\n";
        // Base 0 lets stoul read both forms the pattern admits, 0x with hexadecimal digits and
        // decimal.
        const auto value = static_cast<unsigned>(std::stoul(m[2].str(), nullptr, 0));
        // Room for the two lines of one entry, which come to 58 characters plus the digits of the
        // number. snprintf would cut anything longer, and the comparison would then fail.
        char data[80];
        // The value appears as its two bytes, low one first: 0xE100 is listed as `00 E1`.
        std::snprintf(data, sizeof data,
                      "RCDATA #%d  size 2  flags 0x0030 MOVEABLE PURE\n  data %02X %02X\n", ids,
                      value & 0xFF, (value >> 8) & 0xFF);
        expected += data;
    }
    // Without this a header that matched nothing would give an empty script and an empty expected
    // listing, and the test would pass without having checked a single id.
    ASSERT_GT(ids, 50) << "the header read";
    // The first pass leaves the header out, so the values must be the compiler's own. The second
    // includes it and must give the same listing.
    for (const char* include : {"", "#include \"afxres.h\"\n"}) {
        EXPECT_EQ(compile_listing(include + script).listing, expected) << include;
    }
}

// A script as a classic resource editor writes it: its read-only symbols,
// the TEXTINCLUDE blocks it keeps for itself, the framework's ids in
// accelerators and strings, and a second script included at the end.
TEST(RealWorld, AnEditorsScriptCompilesWhole) {
    MemoryFileSystem fs;
    // APSTUDIO_INVOKED is defined nowhere in this test, so the editor's own part of the header is
    // skipped, as are the blocks under the same condition in the script.
    fs.add("resource.h", "//{{NO_DEPENDENCIES}}\n#define IDR_MAINFRAME 128\n"
                         "#define ID_VIEW_GRID 32771\n#ifdef APSTUDIO_INVOKED\n"
                         "#define _APS_NEXT_RESOURCE_VALUE 129\n#endif\n");
    // The doubled back slash puts the two characters \n into the script, where they are the escape
    // for a line break. The listing writes that break as \n again, so the text checked below looks
    // the same as the one here.
    fs.add("res/app.rc2", "STRINGTABLE\nBEGIN\n  ID_VIEW_GRID \"Grid lines\\nGrid\"\nEND\n");
    // The last include is written with a back slash, as the editors do, and has to find
    // res/app.rc2. ID_VIEW_GRID, used in that second script, is defined in resource.h, so symbols
    // must carry over from one included file to the next.
    const std::string script = "#include \"resource.h\"\n"
                               "#define APSTUDIO_READONLY_SYMBOLS\n"
                               "#include \"afxres.h\"\n"
                               "#undef APSTUDIO_READONLY_SYMBOLS\n"
                               "#if !defined(AFX_RESOURCE_DLL) || defined(AFX_TARG_ENU)\n"
                               "#ifdef _WIN32\nLANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\n#endif\n"
                               "#ifdef APSTUDIO_INVOKED\n"
                               "1 TEXTINCLUDE DISCARDABLE\nBEGIN\n  \"resource.h\\0\"\nEND\n"
                               "#endif\n"
                               "IDR_MAINFRAME ACCELERATORS PRELOAD MOVEABLE PURE\nBEGIN\n"
                               "  VK_F1, ID_HELP, VIRTKEY\n"
                               "  VK_F1, ID_CONTEXT_HELP, VIRTKEY, SHIFT\n"
                               "END\n"
                               "STRINGTABLE DISCARDABLE\nBEGIN\n"
                               "  AFX_IDS_SCCLOSE \"Close the active window\"\n"
                               "  ID_SEPARATOR \" \"\n"
                               "END\n"
                               "#endif\n"
                               "#ifndef APSTUDIO_INVOKED\n#include \"res\\app.rc2\"\n#endif\n";
    Compiled got = compile_listing(script, fs);
    EXPECT_EQ(got.warnings, "");
    // ID_HELP is 57669, or 0xE145, and 0x70 is the F1 key. The newline right after the id matters:
    // a modifier would be listed there, so this is the accelerator without SHIFT and not the
    // second one for the same key.
    EXPECT_NE(got.listing.find("VIRTKEY 0x70  id 57669\n"), std::string::npos) << got.listing;
    // AFX_IDS_SCCLOSE is 61190, or 0xEF06. The script defines no such symbol itself, so the number
    // comes from the framework's ids.
    EXPECT_NE(got.listing.find("61190 \"Close the active window\""), std::string::npos);
    EXPECT_NE(got.listing.find("32771 \"Grid lines\\nGrid\""), std::string::npos);
    // The TEXTINCLUDE block is for the editor alone and stands under `#ifdef APSTUDIO_INVOKED`;
    // nothing of it may reach the image.
    EXPECT_EQ(got.listing.find("TEXTINCLUDE"), std::string::npos);
}

// The framework's standard script, which every editor-written script of the
// framework includes at its end: built in, each of its texts in the image,
// beside the program's own strings; the other framework scripts, for parts
// the framework does not have, are passed over. A copy beside the script (a
// translation) is read instead. Only real files count as dependencies.
TEST(RealWorld, TheFrameworksStandardScriptIsBuiltIn) {
    // The script's own source is read for the texts to expect, so the test follows it when a text
    // is added or reworded.
    std::ifstream rc(AFXRES_RC);
    ASSERT_TRUE(rc) << AFXRES_RC;
    // The pattern contains a closing parenthesis followed by a quote, which would end a plain raw
    // string early, hence the delimiter `re`. It captures the symbol and everything between the
    // first quote and the last one on the line, escapes left as written.
    const std::regex entry(R"re(^\s*(AFX_ID\w+)\s+"(.*)"\s*$)re");
    std::vector<std::pair<std::string, std::string>> texts;
    for (std::string line; std::getline(rc, line);) {
        std::smatch m;
        if (std::regex_match(line, m, entry)) {
            // Copied into strings, because the match refers to `line`, which the next getline
            // overwrites.
            texts.emplace_back(m[1].str(), m[2].str());
        }
    }
    // An empty list would make the loop over the texts below check nothing, so it has to be ruled
    // out first.
    ASSERT_GT(texts.size(), 20U) << "the script read";
    // Neither afxres.rc nor afxprint.rc is put into the file system. The first must come from the
    // compiler, the second must be passed over without an error or a warning.
    const std::string script = "#include \"afxres.h\"\n"
                               "STRINGTABLE DISCARDABLE\nBEGIN\n"
                               "  AFX_IDS_APP_TITLE \"Notes\"\n"
                               "  AFX_IDS_IDLEMESSAGE \"Ready\"\n"
                               "END\n"
                               "#ifndef APSTUDIO_INVOKED\n"
                               "#include \"afxres.rc\"  // Standard components\n"
                               "#include \"afxprint.rc\"\n"
                               "#endif\n";
    Compiled got = compile_listing(script);
    EXPECT_EQ(got.warnings, "");
    // AFX_IDS_APP_TITLE is 57344, or 0xE000. The program's own strings must survive beside those
    // the standard script adds.
    EXPECT_NE(got.listing.find("57344 \"Notes\""), std::string::npos) << got.listing;
    for (const auto& [id, text] : texts) {
        // The quotes and the newline around the text make sure that it is the whole string and not
        // part of a longer one. The id is not compared here, only named when the text is absent.
        EXPECT_NE(got.listing.find("\"" + text + "\"\n"), std::string::npos) << id;
    }
    // One text is checked together with its number, 61706 or 0xF10A, since the loop above looks at
    // texts alone.
    EXPECT_NE(got.listing.find("61706 \"Insufficient memory to perform operation.\""),
              std::string::npos);

    MemoryFileSystem fs;
    fs.add("app.rc", script);
    // The script includes three framework files, yet app.rc is the only dependency: what is built
    // in is never read from disk, so a build has nothing to watch.
    EXPECT_EQ(corvane::rc16::compile("app.rc", fs, {}).dependencies,
              std::vector<std::string>{"app.rc"});

    // Added to the same file system under the name the script includes, so the second compilation
    // differs from the first in this file alone.
    fs.add("afxres.rc", "STRINGTABLE\nBEGIN\n  AFX_IDP_ASK_TO_SAVE \"Keep %1?\"\nEND\n");
    corvane::rc16::CompileResult translated = corvane::rc16::compile("app.rc", fs, {});
    // Now that the file exists it was really read, so it joins the list after the script.
    EXPECT_EQ(translated.dependencies, (std::vector<std::string>{"app.rc", "afxres.rc"}));
    // Listed by hand because compile_listing returns only texts, and this part needs the
    // dependencies of the same compilation as well.
    std::ostringstream listing;
    std::string error;
    ASSERT_TRUE(corvane::rc16::dump_res(translated.res, listing, error)) << error;
    EXPECT_NE(listing.str().find("61699 \"Keep %1?\""), std::string::npos) << listing.str();
    // The file takes the place of the built-in script and is not merged with it: a text that it
    // does not define is gone from the image.
    EXPECT_EQ(listing.str().find("Insufficient memory"), std::string::npos);
}

// Scripts as today's editors save them: UTF-16 with its byte order mark, in
// either order, or UTF-8 with its mark. Their strings reach the image in the
// Western code page whatever the code page pragma says (an editor writes
// code_page(1252) into a UTF-16 script); an included file without a mark is
// read as it is.
TEST(RealWorld, ScriptsWithAByteOrderMarkAreReadAsUnicode) {
    const std::u16string text = u"#pragma code_page(1252)\r\n#include \"ids.h\"\r\n"
                                u"STRINGTABLE\r\nBEGIN\r\n  ID_ONE \"caf\u00e9 \u00a9 \u20ac\"\r\n"
                                u"  ID_TWO \"\xe9\"\r\nEND\r\n";
    auto utf16 = [&](bool big_endian) {
        // The mark is U+FEFF in the chosen byte order: FE FF with the high byte first, FF FE with
        // the low byte first.
        std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t c : text) {
            const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
            // The braces build a string of exactly two characters. For plain letters one of them
            // is zero, which a C string would take for its end.
            out += big_endian ? std::string{hi, lo} : std::string{lo, hi};
        }
        return out;
    };
    // The same mark, U+FEFF, encoded as UTF-8.
    std::string utf8 = "\xEF\xBB\xBF";
    for (char16_t c : text) {
        const auto u = static_cast<unsigned>(c);
        if (u < 0x80) {
            utf8 += static_cast<char>(u);
        } else if (u < 0x800) {
            // Two bytes hold 5 and 6 bits: 0xE9 becomes 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
            utf8 += {static_cast<char>(0xC0 | u >> 6), static_cast<char>(0x80 | (u & 0x3F))};
        } else {
            // Three bytes hold 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
            utf8 += {static_cast<char>(0xE0 | u >> 12), static_cast<char>(0x80 | (u >> 6 & 0x3F)),
                     static_cast<char>(0x80 | (u & 0x3F))};
        }
    }
    MemoryFileSystem fs;
    // An ANSI header beside it: its string keeps its byte.
    fs.add("ids.h", "#define ID_ONE 1\n#define ID_TWO 2\n");
    // Three encodings of one text must lead to the same string in the image, all with the same
    // unmarked ids.h included from them.
    for (const std::string& script : {utf16(false), utf16(true), utf8}) {
        Compiled got = compile_listing(script, fs);
        EXPECT_NE(got.listing.find("  1 \"caf\xC3\xA9 \xC2\xA9 \xE2\x82\xAC\"\n"),
                  std::string::npos)
            << got.listing;
    }
    MemoryFileSystem lone;
    // A low-byte-first script of 14 characters after the mark, 30 bytes in all; the length must be
    // given because of the zeros. The literal is split after \xFE, or the 1 would be read as a
    // further digit of that escape. 00 D8 is the first half of a surrogate pair, and a quote
    // follows where the second half belongs.
    lone.add("app.rc", std::string("\xFF\xFE"
                                   "1\0 \0R\0C\0D\0A\0T\0A\0 \0{\0\"\0\x00\xD8\"\0}\0",
                                   30));
    try {
        corvane::rc16::compile("app.rc", lone, {});
        ADD_FAILURE() << "a lone surrogate compiled";
    } catch (const CompileError& e) {
        // The half pair is read as U+FFFD, the replacement character, which code page 1252 lacks.
        // Column 12 counts characters, not bytes: ten up to the brace, the quote, then this one.
        EXPECT_STREQ(e.what(),
                     "app.rc:1:12: error: character U+FFFD has no place in the Western code page "
                     "(1252)");
    }
}
