// The preprocessor and expressions, seen through the words an RCDATA block writes.
#include "corvane/rc16/expression.h"
#include "rc16_test_util.h"

using namespace rc16_test;
using corvane::rc16::MemoryFileSystem;

namespace {

// The words of the one RCDATA resource.
std::vector<int> words_of(const Bytes& image) {
    // Type 10 is RCDATA; data_of fails the test unless the image has exactly one such resource.
    Bytes d = data_of(image, 10);
    std::vector<int> words;
    // Testing i + 1 keeps the loop within the data when it is empty or has an odd length.
    for (std::size_t i = 0; i + 1 < d.size(); i += 2) {
        // Words are stored low byte first: 02 01 reads as 0x0102.
        words.push_back(d[i] | d[i + 1] << 8);
    }
    return words;
}

} // namespace

TEST(Preprocessor, ConditionalsChooseOneBranch) {
    // Every branch that must not be taken defines its letter as a number from 94 to 99, so a wrong
    // choice shows up in the words and tells which branch it was. The `#elif 1` is true but
    // follows a branch already taken, and the quotes and #error under `#if 0` must not be looked
    // at beyond their directives.
    const char* script = R"(
#define TWO 2
#define EMPTY
#if TWO > 1 && defined(EMPTY)
#define A 1
#elif 1
#define A 99
#else
#define A 98
#endif
#ifdef MISSING
#define B 97
#else
#define B 2
#endif
#ifndef TWO
#define C 96
#elif !defined TWO || UNDEFINED_IS_ZERO
#define C 95
#else
#define C 3
#endif
#if 0
   this text is skipped, even 'unbalanced quotes and "strings
#if 1
#error nested in a skipped block
#endif
#endif
#undef TWO
#ifdef TWO
#define D 94
#else
#define D 4
#endif
1 RCDATA BEGIN A, B, C, D END
)";
    EXPECT_EQ(words_of(compile_text(script)), (std::vector<int>{1, 2, 3, 4}));
}

TEST(Preprocessor, ExpandsObjectAndFunctionMacrosAndJoinsLines) {
    // ADD(BASE, 2) expands its argument to 0x100 and gives 0x102. LONG_ONE goes on over the joined
    // line for 0x101, and SELF is replaced twice on the way to 7. The comment in the last
    // statement runs over a line end inside the list.
    const char* script =
        "#define BASE 0x100\n"
        "#define ADD(a, b) ((a) + (b))\n"
        "#define LONG_ONE BASE + \\\n   1\n"
        "#define SELF SELF_ID\n"
        "#define SELF_ID 7\n"
        "1 RCDATA BEGIN ADD(BASE, 2), LONG_ONE, SELF /* a\n comment */ , 5 // end\n"
        "END\n";
    EXPECT_EQ(words_of(compile_text(script)), (std::vector<int>{0x102, 0x101, 7, 5}));
}

TEST(Preprocessor, IncludesRelativeToTheIncluderThenTheSearchPath) {
    MemoryFileSystem fs;
    fs.add("res/ids.h", "#include \"../common/more.h\"\n#define ID_A 1\n"
                        "// a C header: only its directives count\nint declaration;\n");
    fs.add("common/more.h", "#define ID_B 2\n");
    fs.add("inc/found.h", "#define ID_C 3\n");
    corvane::rc16::CompileOptions options;
    options.include_dirs = {"inc"};
    options.defines = {{"ID_D", "4"}, {"ID_E", "1"}};
    // Neither windows.h nor afxres.h is in the file system, yet IDCANCEL (2) and ID_FILE_NEW
    // (0xE100) get their values, and neither header counts as a dependency below.
    fs.add("input.rc", "#include \"res/ids.h\"\n#include <found.h>\n#include <windows.h>\n"
                       "#include \"afxres.h\"\n"
                       "1 RCDATA BEGIN ID_A, ID_B, ID_C, ID_D, ID_E, IDCANCEL, ID_FILE_NEW END\n");
    auto result = corvane::rc16::compile("input.rc", fs, options);
    EXPECT_EQ(words_of(result.res), (std::vector<int>{1, 2, 3, 4, 1, 2, 0xE100}));
    EXPECT_EQ(result.dependencies,
              (std::vector<std::string>{"input.rc", "res/ids.h", "common/more.h", "inc/found.h"}));
}

TEST(Expressions, EvaluateWithCPrecedence) {
    struct Case {
        const char* expression;
        // Compared with the first 16-bit word written, which is why -1 is expected as 0xFFFF.
        int value;
    };
    // Values are chosen so that a wrong precedence gives another number: `6 & 3 ^ 1` is 2 ^ 1 = 3,
    // but would be 6 & 2 = 2 if ^ bound tighter. `10 - 2 - 3` is 5 from the left and 11 from the
    // right.
    const Case cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"0x10 | 0x01", 0x11},
        {"~0 & 0xF0", 0xF0},
        {"-1", 0xFFFF},
        {"10 - 2 - 3", 5},
        {"7 / 2 + 7 % 2", 4},
        {"1 << 4 >> 2", 4},
        {"6 & 3 ^ 1", 3},
        {"NOT 1 & 0xFF", 0xFE},
        {"'A'", 65},
        {"2 > 1 ? 10 : 20", 10},
        {"0x1234L - 0x1234", 0},
        {"WS_TABSTOP >> 16", 1},
    };
    for (const Case& c : cases) {
        std::string script = std::string("1 RCDATA BEGIN ") + c.expression + " END\n";
        auto words = words_of(compile_text(script));
        ASSERT_FALSE(words.empty()) << c.expression;
        EXPECT_EQ(words[0], c.value) << c.expression;
    }
}

TEST(Preprocessor, IfTreatsUnknownNamesAsZeroAndComparesSigned) {
    // Taken as unsigned, -1 would be the largest number and the test false. The RCDATA would then
    // be skipped and data_of would find no resource.
    const char* script =
        "#if UNKNOWN == 0 && -1 < 0 && IDC_STATIC < 0\n1 RCDATA BEGIN 1 END\n#endif\n";
    EXPECT_EQ(words_of(compile_text(script)), (std::vector<int>{1}));
}

// The cursor over pieces of one to five tokens: peeking across pieces, and
// each token taken still readable while fewer than kKeptBehind followed it.
TEST(TokenCursor, ReadsAcrossPiecesAndKeepsRecentTokens) {
    using corvane::rc16::Token;
    using corvane::rc16::TokenCursor;
    int next = 0;
    TokenCursor cursor([&](std::vector<Token>& out) {
        if (next >= 1000) {
            return false;
        }
        // The size is settled before `next` moves on, so the pieces hold 1, 2, 4 and 3 tokens and
        // then start over.
        for (int i = 0, n = next % 5 + 1; i < n && next < 1000; ++i) {
            Token t;
            t.kind = corvane::rc16::TokenKind::Number;
            t.value = static_cast<std::uint32_t>(next++);
            out.push_back(t);
        }
        return true;
    });
    std::vector<const Token*> taken;
    for (std::uint32_t i = 0; i < 1000; ++i) {
        // Looking past the last token gives an end token, whose value is 0.
        ASSERT_EQ(cursor.peek(7).value, i + 7 < 1000 ? i + 7 : 0u) << i;
        // Keeps the address, not a copy, so the loop below finds out whether a taken token is
        // still in place.
        taken.push_back(&cursor.take());
        for (std::size_t back = 0; back < TokenCursor::kKeptBehind && back < taken.size(); ++back) {
            ASSERT_EQ(taken[taken.size() - 1 - back]->value, i - back) << i;
        }
    }
    EXPECT_TRUE(cursor.at_end());
    EXPECT_EQ(cursor.take().kind, corvane::rc16::TokenKind::End);
}
