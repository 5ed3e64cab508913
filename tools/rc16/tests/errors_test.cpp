// Faulty scripts: each stops with one located message.
#include "rc16_test_util.h"

using namespace rc16_test;
using corvane::rc16::MemoryFileSystem;

// Each script goes through error_of and the whole message is compared, place included. Lines and
// columns count from 1. In `1 RCDATA BEGIN 1 / (2 - 2) END` the slash stands at column 18, and
// that is where the division by zero is reported.
TEST(Errors, NameTheFileLineColumnAndFault) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"1 DIALOG 0, 0, 10\nBEGIN\nEND\n",
         "input.rc:2:1: error: expected ',' after the width, found 'BEGIN'"},
        {"\n  #include \"missing.h\"\n",
         "input.rc:2:12: error: cannot open include file 'missing.h'"},
        {"#include <also_missing.h>\n",
         "input.rc:1:10: error: cannot open include file 'also_missing.h'"},
        {"#if 1\n", "input.rc:1:1: error: #if without #endif"},
        {"#endif\n", "input.rc:1:1: error: #endif without #if"},
        {"#if 1\n#else\n#else\n#endif\n", "input.rc:3:1: error: #else after #else"},
        {"#foo\n", "input.rc:1:2: error: unknown directive '#foo'"},
        {"#error stop here  \n", "input.rc:1:1: error: #error stop here"},
        {"#define F(a) a\n1 RCDATA BEGIN F(1, 2) END\n",
         "input.rc:2:16: error: macro 'F' expects 1 argument, got 2"},
        {"1 MENU\nBEGIN\n  MENUITEM \"a\" 1\nEND\n",
         "input.rc:3:16: error: expected ',' after the item's text, found '1'"},
        {"1 MENU BEGIN END\n", "input.rc:1:1: error: MENU has no items"},
        {"1 MENU BEGIN POPUP \"p\" BEGIN END END\n",
         "input.rc:1:14: error: POPUP \"p\" has no items"},
        {"1 ACCELERATORS BEGIN \"ab\", 1 END\n",
         "input.rc:1:22: error: an accelerator key is one character or '^' and a letter"},
        {"1 ACCELERATORS BEGIN \"a\", 1, SHIFT END\n",
         "input.rc:1:30: error: SHIFT and CONTROL need VIRTKEY"},
        {"STRINGTABLE BEGIN 1 \"a\"\n 1 \"b\" END\n",
         "input.rc:2:2: error: string id 1 is already defined"},
        {"1 DIALOG 0,0,1,1 BEGIN LTEXT \"a\", 1, 0, 0, 1, 70000 END\n",
         "input.rc:1:47: error: height 70000 is out of range"},
        {"1 DIALOG 0,0,1,1 BEGIN FOO END\n",
         "input.rc:1:24: error: expected a control statement, found 'FOO'"},
        {"1 DIALOG 0,0,1,1 STYLE WS_POPUP 1 BEGIN END\n",
         "input.rc:1:33: error: unexpected '1' in DIALOG (expected STYLE, EXSTYLE, CAPTION, FONT, "
         "MENU, CLASS, LANGUAGE or BEGIN)"},
        {"1 RCDATA BEGIN 1 / (2 - 2) END\n", "input.rc:1:18: error: division by zero"},
        {"1 RCDATA BEGIN FOO END\n",
         "input.rc:1:16: error: 'FOO' is not a number (undefined symbol?)"},
        {"1 RCDATA BEGIN 70000 END\n",
         "input.rc:1:16: error: value 70000 does not fit in a word (an L suffix makes it a double "
         "word)"},
        {"1 RCDATA BEGIN 1 2\n", "input.rc:1:10: error: BEGIN without END"},
        {"1 RCDATA BEGIN 1 END\n1 RCDATA BEGIN 2 END\n",
         "input.rc:2:1: error: resource #1 of type #10 is already defined"},
        {"1 BITMAP \"nothere.bmp\"\n", "input.rc:1:10: error: cannot open file 'nothere.bmp'"},
        {"1 RCDATA BEGIN \"open\nEND\n", "input.rc:1:16: error: unterminated string"},
        {"/* never closed\n", "input.rc:1:1: error: unterminated comment"},
        {"1 RCDATA BEGIN 12ab END\n", "input.rc:1:16: error: invalid number '12ab'"},
        {"1 RCDATA BEGIN 0x100000000 END\n",
         "input.rc:1:16: error: number '0x100000000' does not fit in 32 bits"},
        {"1 RCDATA BEGIN @ END\n", "input.rc:1:16: error: unexpected character '@'"},
        {"1 FONT \"a.fnt\"\n", "input.rc:1:3: error: FONT resources are not supported"},
        {"70000 RCDATA BEGIN 1 END\n",
         "input.rc:1:1: error: a resource name 70000 is out of range (0 to 65535)"},
        {"IDD_X\n", "input.rc:1:1: error: resource IDD_X has no type"},
        // The image would take the name for a number: the fuzzer's find.
        {"STR \"\xFF\xFFTEXT\" \"a.bin\"\n",
         "input.rc:1:5: error: a resource type must not begin with the byte 0xFF, which the "
         "image takes for the mark of a number"},
        {"\"\xFFname\" RCDATA BEGIN 1 END\n",
         "input.rc:1:1: error: a resource name must not begin with the byte 0xFF, which the "
         "image takes for the mark of a number"},
        {"#pragma code_page(65001)\n1 DIALOG 0,0,1,1 CAPTION \"a \xCE\xA9\" BEGIN END\n",
         "input.rc:2:29: error: character U+03A9 has no place in the Western code page (1252)"},
        {"#pragma code_page(65001)\n1 RCDATA BEGIN \"\xC3\" END\n",
         "input.rc:2:17: error: invalid UTF-8 in a string (the code page is 65001)"},
        {"#pragma code_page(1251)\n",
         "input.rc:1:19: error: code page 1251 is not supported (1252, 65001 or DEFAULT; text is "
         "kept in 1252)"},
        {"#define HIGH(v) ((v) & 0xFF00000000000000)\n1 RCDATA BEGIN HIGH(1) END\n",
         "input.rc:2:16: error: number '0xFF00000000000000' does not fit in 32 bits"},
        {"/* spans\n two lines */ 1 RCDATA BEGIN X END\n",
         "input.rc:2:30: error: 'X' is not a number (undefined symbol?)"},
    };
    for (const Case& c : cases) {
        // EXPECT lets the remaining cases run, and the script is printed to tell which one failed.
        EXPECT_EQ(error_of(c.script), c.message) << c.script;
    }
}

// A statement whose value or name takes more tokens than the parser keeps
// behind it (a long expression, many strings joined) still reports where it
// began, from a copy: the fuzzer found the reference to the first token used
// after the tokens were dropped.
TEST(Errors, LongItemsReportWhereTheyBegan) {
    // Column 16, after the 15 characters of `1 RCDATA BEGIN `, is the first of the 200 plus signs,
    // not the number. Their count must stay below the nesting limit, which 300 minus signs exceed
    // in LimitsStopRunawayInput, or that error would come first.
    EXPECT_EQ(error_of("1 RCDATA BEGIN " + std::string(200, '+') + "70000 END\n"),
              "input.rc:1:16: error: value 70000 does not fit in a word (an L suffix makes it a "
              "double word)");
    std::string empty_strings;
    for (int i = 0; i < 100; ++i) {
        empty_strings += "\"\" ";
    }
    // The 100 empty strings join into one empty class name, and the error points at the CLASS
    // keyword, column 21, not at the first string, column 27.
    EXPECT_EQ(error_of("1 DIALOG 0, 0, 1, 1 CLASS " + empty_strings + "BEGIN END\n"),
              "input.rc:1:21: error: a class name must not be empty");
}

TEST(Errors, InAnIncludedFileNameThatFile) {
    MemoryFileSystem fs;
    fs.add("sub/bad.h", "#define OK 1\n#if OK\n");
    EXPECT_EQ(error_of("#include \"sub/bad.h\"\n", fs), "sub/bad.h:2:1: error: #if without #endif");
}

TEST(Errors, LimitsStopRunawayInput) {
    struct Case {
        std::string script;
        // Just a fragment of the message: these cases leave the place out of the comparison.
        std::string message;
    };
    std::string deep_parens =
        "1 RCDATA BEGIN " + std::string(300, '(') + "1" + std::string(300, ')') + " END\n";
    std::string deep_unary = "1 RCDATA BEGIN " + std::string(300, '-') + "1 END\n";
    std::string macro_chain;
    for (int i = 0; i < 100; ++i) {
        // M0 stands for M1 and so on up to M99, which stands for the undefined M100: 100
        // replacements in a row with no cycle.
        macro_chain += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + "\n";
    }
    macro_chain += "1 RCDATA BEGIN M0 END\n";
    std::string macro_bomb = "#define A0 1\n";
    for (int i = 1; i < 30; ++i) {
        // Each name doubles the one before: A1 gives 2 ones, A2 gives 4, and A29 would give 2 to
        // the power 29, or 536,870,912, against a limit of 262144 tokens.
        macro_bomb += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" +
                      std::to_string(i - 1) + "\n";
    }
    macro_bomb += "1 RCDATA BEGIN A29 END\n";
    std::string deep_menu = "1 MENU BEGIN\n";
    for (int i = 0; i < 20; ++i) {
        // The popups are left without their ENDs, so the limit has to be met on the way down,
        // before the text runs out.
        deep_menu += "POPUP \"p\" BEGIN\n";
    }
    // The first script includes itself, since error_of stores it as input.rc. SELF does not loop:
    // a macro's name is not expanded again within its own expansion, so it stays a plain name and
    // fails as a number.
    const Case cases[] = {
        {"#include \"input.rc\"\n", "#include nested too deeply (more than 32 levels)"},
        {deep_parens, "expression nested too deeply"},
        {deep_unary, "expression nested too deeply"},
        {macro_chain, "macros nest too deeply"},
        {macro_bomb, "macro expansion of this line exceeds 262144 tokens"},
        {"#define SELF SELF\n1 RCDATA BEGIN SELF END\n", "'SELF' is not a number"},
        {deep_menu, "popups nest too deeply (more than 16 levels)"},
    };
    for (const Case& c : cases) {
        std::string message = error_of(c.script);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(Errors, ADialogHoldsAtMost255Controls) {
    std::string script = "1 DIALOG 0, 0, 9, 9\nBEGIN\n";
    for (int i = 0; i < 256; ++i) {
        script += "LTEXT \"x\", -1, 0, 0, 1, 1\n";
    }
    script += "END\n";
    EXPECT_EQ(error_of(script), "input.rc:258:1: error: a dialog holds at most 255 controls");
}
