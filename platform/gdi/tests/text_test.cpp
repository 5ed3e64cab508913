// Fonts and text: the font mapper, LOGFONT heights, extents and metrics of the
// MS Sans Serif strikes, alignment reference points, rotated text, synthetic
// bold, background modes and the CreateFontIndirect fault point.
#include <cstring>
#include <filesystem>

#include "corvane/gdi/text.h"
#include "corvane/kernel/faults.h"
#include "gdi_fixture.h"

namespace corvane::gdi::testing {
namespace {

// The tests draw short strings on a small canvas filled with a sentinel colour, read it back as
// rows of '#' and '.', and mostly compare one drawing with another instead of with stored
// pictures. A font goes from make_font through SelectObject into the DC, where extents, metrics
// and ink() use it, while describe_font tells which file and strike a handle maps to. Attributes
// set on a DC stay until changed, so the order of calls within a test matters. The font
// directories are shared beyond a single DC, so the fixture saves them and puts them back. Exact
// widths such as 11 for "W" belong to the 8-point MS Sans Serif strike.
HFONT make_font(int height, const char* face, int weight = FW_NORMAL, int escapement = 0) {
    return CreateFont(height, 0, escapement, escapement, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                      face);
}

class Text : public GdiTest {
protected:
    // Runs even when a failed ASSERT has left the test body early, so a test that points the
    // mapper at an empty folder cannot change the fonts of the next one.
    void TearDown() override {
        set_font_directories(saved_dirs_);
        GdiTest::TearDown();
    }

    // Ink of `text` drawn black and transparent, as '#' rows over the canvas.
    std::vector<std::string> ink(HDC dc, int x, int y, const char* text,
                                 UINT align = TA_LEFT | TA_TOP) {
        // Clears earlier ink first, so the picture holds this drawing alone. The fill obeys the
        // DC's clip: pixels outside the clip keep what they had.
        fill(kSentinel);
        // Both this mode and the alignment stay on the DC after the call. Tests that call TextOut
        // directly after ink() rely on that to draw transparently from the same kind of reference
        // point.
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, align);
        TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
        return picture();
    }

    // Initialised as the fixture is built, before the test body runs, so it holds the directories
    // as they were before the test could change them.
    std::vector<std::filesystem::path> saved_dirs_ = font_directories();
};

TEST_F(Text, FaceNamesMapToTheirFiles) {
    struct Case {
        const char* face;
        const char* file;
        bool raster;
        const char* reported;
    };
    // Matching ignores case, and the reported face is the one mapped to, not the one asked for:
    // "Helv" and an unknown name both come back as "Arial".
    for (Case c : {Case{"MS Sans Serif", "sserife.fon", true, "MS Sans Serif"},
                   Case{"ms sans serif", "sserife.fon", true, "MS Sans Serif"},
                   Case{"Arial", "LiberationSans-Regular.ttf", false, "Arial"},
                   Case{"Helv", "LiberationSans-Regular.ttf", false, "Arial"},
                   Case{"System", "vgasys.fon", true, "System"},
                   Case{"Courier", "coure.fon", true, "Courier"},
                   Case{"No Such Face", "LiberationSans-Regular.ttf", false, "Arial"}}) {
        HFONT f = make_font(-11, c.face);
        FontMatch m = describe_font(f);
        EXPECT_EQ(m.file.filename(), c.file) << c.face;
        EXPECT_EQ(m.raster, c.raster) << c.face;
        EXPECT_EQ(m.face, c.reported) << c.face;
        DeleteObject(f);
    }
    HDC dc = canvas(4, 4);
    HFONT f = make_font(-11, "Helv");
    SelectObject(dc, f);
    char face[LF_FACESIZE];
    // The count leaves out the terminator: "Arial" gives 5. A buffer of 3 takes two characters and
    // the terminator, giving 2.
    EXPECT_EQ(GetTextFace(dc, sizeof face, face), 5);
    EXPECT_STREQ(face, "Arial");
    EXPECT_EQ(GetTextFace(dc, 3, face), 2);
    EXPECT_STREQ(face, "Ar");
}

TEST_F(Text, LogfontHeightsPickTheStrikes) {
    struct Case {
        int height;
        int cell;
    };
    // Negative: the character height (cell less internal leading); positive: the cell.
    for (Case c : {Case{-MulDiv(8, 96, 72), 13}, Case{13, 13}, Case{0, 13}, Case{-13, 16},
                   Case{16, 16}, Case{15, 13}, Case{-16, 20}, Case{5, 13}, Case{-40, 20}}) {
        HFONT f = make_font(c.height, "MS Sans Serif");
        EXPECT_EQ(describe_font(f).height, c.cell) << c.height;
        DeleteObject(f);
    }
    // Outline fonts: a positive height is the largest cell that fits.
    HFONT arial = make_font(13, "Arial");
    EXPECT_LE(describe_font(arial).height, 13);
    EXPECT_GE(describe_font(arial).height, 12);
    DeleteObject(arial);
}

TEST_F(Text, MsSansSerifEightPointExtentsAndMetrics) {
    HDC dc = canvas(4, 4);
    HFONT f = make_font(-11, "MS Sans Serif");
    SelectObject(dc, f);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent, 11);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(tm.tmAveCharWidth, 5);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH); // variable pitch

    struct Case {
        const char* text;
        int width;
    };
    for (Case c : {Case{"y", 5}, Case{"W", 11}, Case{"i", 2}, Case{" ", 3}, Case{"", 0},
                   Case{"Radio Buttons", 67}}) {
        // The width is in the low word and the height in the high word. An empty string is 0 wide
        // but still 13 high. The three ways of measuring must agree, since callers may mix them.
        DWORD e = GetTextExtent(dc, c.text, static_cast<int>(std::strlen(c.text)));
        EXPECT_EQ(LOWORD(e), c.width) << c.text;
        EXPECT_EQ(HIWORD(e), 13) << c.text;
        SIZE s{};
        EXPECT_TRUE(GetTextExtentPoint(dc, c.text, static_cast<int>(std::strlen(c.text)), &s));
        EXPECT_EQ(s.cx, c.width);
        EXPECT_EQ(text_extent(dc, c.text).cx, c.width);
    }
    int widths[3] = {};
    // The range includes both ends, so 'W' to 'Y' writes three widths and the array needs three
    // places.
    EXPECT_TRUE(GetCharWidth(dc, 'W', 'Y', widths));
    EXPECT_EQ(widths[0], 11);
    SetTextCharacterExtra(dc, 2);
    // The extra follows each character, the last one too: 2 * (5 + 2) = 14.
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "yy", 2)), 14);
    EXPECT_EQ(GetTextExtent(HDC{}, "y", 1), 0u);
    EXPECT_EQ(text_extent(HDC{}, "y").cx, 0);
}

TEST_F(Text, JustificationSpreadsTheBreakExtraOverTheSpaces) {
    HDC dc = canvas(60, 16);
    HFONT f = make_font(-11, "MS Sans Serif");
    SelectObject(dc, f);
    int w = 0, space = 0;
    GetCharWidth(dc, 'W', 'W', &w);
    GetCharWidth(dc, ' ', ' ', &space);
    // With W at 11 and the space at 3 this is 3 * 11 + 2 * 3 = 39.
    const int plain = 3 * w + 2 * space;
    ASSERT_EQ(LOWORD(GetTextExtent(dc, "W W W", 5)), plain);

    // Five pixels over two breaks: the first takes three, the second two.
    EXPECT_EQ(SetTextJustification(dc, 5, 2), 1);
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "W W W", 5)), plain + 5);
    // This prefix holds just the first break, so it shows who gets the odd pixel: 22 + 3 + 3 = 28.
    // An even share rounded down would give 27.
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "W W", 3)), 2 * w + space + 3);
    EXPECT_EQ(text_extent(dc, "W W W").cx, plain + 5);
    const auto justified = ink(dc, 0, 0, "W W W");
    SetTextJustification(dc, 0, 0);
    fill(kSentinel);
    // The letters start at 0, 17 and 33. Drawing them singly checks where each one lands; a split
    // of two then three would keep the right total but put the middle letter at 16.
    for (int x : {0, w + space + 3, 2 * w + 2 * space + 5})
        TextOut(dc, x, 0, "W", 1);
    EXPECT_EQ(picture(), justified);

    // Given widths are used as they are.
    SetTextJustification(dc, 5, 2);
    int dx[5] = {w, space, w, space, w};
    fill(kSentinel);
    ExtTextOut(dc, 0, 0, 0, nullptr, "W W W", 5, dx);
    // Taken before the ink() call below, which refills the canvas.
    const auto given = picture();
    SetTextJustification(dc, 0, 0);
    EXPECT_EQ(given, ink(dc, 0, 0, "W W W"));

    // A negative extra narrows the line; a call with 0 ends justification.
    SetTextJustification(dc, -3, 2);
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "W W W", 5)), plain - 3);
    SetTextJustification(dc, 0, 2);
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "W W W", 5)), plain);
    // A break count of 0 leaves nothing to spread over, so the extra of 4 has no effect and no
    // division by the count may happen.
    SetTextJustification(dc, 4, 0);
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "W W W", 5)), plain);
    EXPECT_EQ(SetTextJustification(HDC{}, 5, 2), 0);
}

TEST_F(Text, AlignmentMovesTheReferencePoint) {
    HDC dc = canvas(40, 40);
    HFONT f = make_font(-11, "MS Sans Serif");
    SelectObject(dc, f);
    const char* s = "Wiy"; // 11 + 2 + 5 = 18 wide, 13 high, ascent 11
    auto reference = ink(dc, 10, 10, s);
    struct Case {
        UINT align;
        int x, y;
    };
    // The text's cell spans x 10 to 28 and y 10 to 23. Each point names the same cell by another
    // corner or line: right edge 10 + 18 = 28, centre 10 + 9 = 19, baseline 10 + 11 = 21, bottom
    // 10 + 13 = 23. All must give the identical picture.
    for (Case c : {Case{TA_RIGHT | TA_TOP, 28, 10}, Case{TA_CENTER | TA_TOP, 19, 10},
                   Case{TA_LEFT | TA_BASELINE, 10, 21}, Case{TA_LEFT | TA_BOTTOM, 10, 23},
                   Case{TA_CENTER | TA_BOTTOM, 19, 23}, Case{TA_RIGHT | TA_BASELINE, 28, 21}}) {
        EXPECT_EQ(ink(dc, c.x, c.y, s, c.align), reference) << c.align;
    }
    // Nothing lands outside the cell of the text.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            bool in_cell = x >= 10 && x < 28 && y >= 10 && y < 23;
            EXPECT_TRUE(reference[y][x] == '.' || in_cell) << x << "," << y;
        }
    }
}

TEST_F(Text, UpdateCpDrawsAtAndMovesTheCurrentPosition) {
    HDC dc = canvas(40, 20);
    SelectObject(dc, make_font(-11, "MS Sans Serif"));
    auto reference = ink(dc, 3, 2, "yW");
    fill(kSentinel);
    MoveTo(dc, 3, 2);
    SetTextAlign(dc, TA_UPDATECP);
    // The point (30, 30) is below the 20-row canvas, so using it by mistake would lose the letter.
    TextOut(dc, 30, 30, "y", 1); // the coordinates are ignored
    TextOut(dc, 0, 0, "W", 1);
    EXPECT_EQ(picture(), reference);
    // The position moves by the widths drawn, 5 + 11 = 16, from x 3 to 19, and y stays at 2.
    EXPECT_EQ(GetCurrentPosition(dc), static_cast<DWORD>(MAKELONG(3 + 16, 2)));
}

TEST_F(Text, EscapementNineHundredTurnsTheTextUpward) {
    HDC dc = canvas(60, 60);
    HFONT upright = make_font(-11, "Arial");
    HFONT turned = make_font(-11, "Arial", FW_NORMAL, 900);
    // Escapement is in tenths of a degree, counter-clockwise, so 900 is one quarter turn.
    EXPECT_EQ(describe_font(turned).quarter_turns, 1);
    SelectObject(dc, upright);
    SIZE size = text_extent(dc, "Tabs");
    auto flat = ink(dc, 0, 0, "Tabs");
    SelectObject(dc, turned);
    EXPECT_EQ(text_extent(dc, "Tabs").cx, size.cx); // extents are along the text
    auto up = ink(dc, 20, 50, "Tabs");
    // Upright pixel (u, v) lands at (x + v, y - 1 - u): the top of the text faces left.
    int inked = 0;
    for (int v = 0; v < size.cy; ++v) {
        for (int u = 0; u < size.cx; ++u) {
            // For example, flat pixel (0, 0) is looked for at column 20, row 49, and (3, 2) at
            // column 22, row 46. Rows fall as u grows because the text runs up the canvas.
            EXPECT_EQ(up[50 - 1 - u][20 + v], flat[v][u]) << u << "," << v;
            inked += flat[v][u] == '#';
        }
    }
    // The loop above looks only inside the turned box; counting the whole canvas catches ink that
    // strays outside it.
    int total = 0;
    for (const auto& row : up) {
        for (char c : row) {
            total += c == '#';
        }
    }
    EXPECT_EQ(total, inked) << "ink outside the turned box";
    EXPECT_GT(inked, 0);

    // TA_CENTER | TA_TOP, as the tab captions use it: centred on the reference point along y.
    auto centred = ink(dc, 20, 50 - size.cx / 2, "Tabs", TA_CENTER | TA_TOP);
    EXPECT_EQ(centred, up);
}

TEST_F(Text, BoldWithoutABoldStrikeIsSmearedOnePixelRight) {
    HDC dc = canvas(40, 16);
    HFONT normal = make_font(-11, "MS Sans Serif");
    HFONT bold = make_font(-11, "MS Sans Serif", FW_BOLD);
    EXPECT_TRUE(describe_font(bold).synthetic_bold);
    EXPECT_FALSE(describe_font(make_font(-11, "Arial", FW_BOLD)).synthetic_bold); // has a bold file
    SelectObject(dc, normal);
    auto thin = ink(dc, 2, 1, "H");
    int thin_width = text_extent(dc, "Hy").cx;
    SelectObject(dc, bold);
    auto thick = ink(dc, 2, 1, "H");
    EXPECT_EQ(text_extent(dc, "Hy").cx, thin_width + 2); // one more pixel a character
    for (int y = 0; y < 16; ++y) {
        // Starts at 1 because each pixel is compared with its left neighbour as well.
        for (int x = 1; x < 40; ++x) {
            bool expect = thin[y][x] == '#' || thin[y][x - 1] == '#';
            EXPECT_EQ(thick[y][x] == '#', expect) << x << "," << y;
        }
    }
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The metrics report the weight asked for, although the strike itself is a regular one.
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

TEST_F(Text, OpaqueBackgroundFillsTheCellAndEtoClippedCuts) {
    HDC dc = canvas(30, 16);
    SelectObject(dc, make_font(-11, "MS Sans Serif"));
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, OPAQUE);
    TextOut(dc, 2, 1, "yi", 2); // 7 x 13
    int background = 0, text = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 30; ++x) {
            bool in_cell = x >= 2 && x < 9 && y >= 1 && y < 14;
            COLORREF c = at(x, y);
            EXPECT_EQ(c != kSentinel, in_cell) << x << "," << y;
            background += c == RGB(0, 0, 255);
            text += c == RGB(255, 0, 0);
        }
    }
    // Each of the 91 cell pixels is exactly the text or the background colour, so raster glyphs
    // are drawn without blended edges.
    EXPECT_EQ(background + text, 7 * 13);
    EXPECT_GT(text, 0);

    fill(kSentinel);
    SetBkMode(dc, TRANSPARENT);
    RECT box{4, 0, 6, 16};
    // ETO_OPAQUE fills the rectangle even though the background mode is transparent, including
    // rows 0, 14 and 15, which the text does not reach. ETO_CLIPPED cuts the glyphs to columns 4
    // and 5, though the text spans 2 to 8.
    ExtTextOut(dc, 2, 1, ETO_OPAQUE | ETO_CLIPPED, &box, "yi", 2, nullptr);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 30; ++x) {
            EXPECT_EQ(at(x, y) != kSentinel, x >= 4 && x < 6) << x << "," << y;
        }
    }
}

// Under a clip of several rectangles (holes through the glyphs, one of them
// splitting a row), text paints exactly its unclipped ink within the clip,
// upright and turned alike.
TEST_F(Text, ComplexClipKeepsExactlyTheInkInside) {
    for (int escapement : {0, 900}) {
        HDC dc = canvas(40, 40);
        SelectObject(dc, make_font(-11, "MS Sans Serif", FW_NORMAL, escapement));
        // Turned text runs upward from its reference point, so it starts lower: it covers rows 12
        // to 29 and columns 10 to 22, against rows 10 to 22 and columns 10 to 27 upright. All
        // three holes cross both cells.
        const int y = escapement ? 30 : 10;
        auto whole = ink(dc, 10, y, "Wiy");
        fill(kSentinel); // before the clip, which would keep the holes from it
        SaveDC(dc);
        ExcludeClipRect(dc, 12, 0, 14, 40);
        ExcludeClipRect(dc, 0, 15, 40, 17);
        ExcludeClipRect(dc, 20, 19, 23, 21);
        auto clipped = ink(dc, 10, y, "Wiy");
        // Drops the holes by returning to the state saved before them; -1 names the most recent
        // save.
        RestoreDC(dc, -1);
        SCOPED_TRACE(escapement);
        int inked = 0;
        for (int py = 0; py < 40; ++py) {
            for (int px = 0; px < 40; ++px) {
                const bool hole = (px >= 12 && px < 14) || (py >= 15 && py < 17) ||
                                  (px >= 20 && px < 23 && py >= 19 && py < 21);
                const char want = hole ? '.' : whole[py][px];
                EXPECT_EQ(clipped[py][px], want) << px << "," << py;
                inked += whole[py][px] == '#' && hole;
            }
        }
        EXPECT_GT(inked, 0); // the holes do cut through ink
        reset_gdi();
    }
}

TEST_F(Text, GetObjectReturnsTheFiftyByteLogfont) {
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_BOLD;
    lf.lfEscapement = 900;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT f = CreateFontIndirect(&lf);
    LOGFONT back;
    // A nonzero pattern makes bytes that GetObject fails to write show up in the comparison, since
    // the unset fields and the tail of the name in lf are zero.
    std::memset(&back, 0x55, sizeof back);
    EXPECT_EQ(GetObject(f, sizeof back, &back), 50);
    EXPECT_EQ(std::memcmp(&lf, &back, 50), 0);
    // With no buffer the call just reports the size needed.
    EXPECT_EQ(GetObject(f, 0, nullptr), 50);
}

TEST_F(Text, CreateFontIndirectFaultPoint) {
    LOGFONT lf{};
    lf.lfHeight = -11;
    kernel::reset_faults();
    // The 2 counts calls from the reset, so the second creation fails and the third works again.
    kernel::arm_fault(kernel::FaultPoint::CreateFontIndirect, 2);
    HFONT first = CreateFontIndirect(&lf);
    HFONT second = CreateFontIndirect(&lf);
    // CreateFont passes through the same fault point, which is why the count below is 3 and not 2.
    HFONT third = CreateFont(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    EXPECT_EQ(kernel::fault_calls(kernel::FaultPoint::CreateFontIndirect), 3u);
    kernel::reset_faults();
}

// Outline faces outside the known folders come through fontconfig, in the
// style asked for; bitmap faces never do.
TEST_F(Text, OutlineFacesOutsideTheFoldersComeFromFontconfig) {
    auto empty = std::filesystem::temp_directory_path() / "corvane-gdi-no-fonts";
    std::filesystem::create_directories(empty);
    // The second argument lets the lookup go on to fontconfig. The next test leaves it out and
    // gets no file at all.
    set_font_directories({empty}, true);
    HFONT regular = make_font(-12, "Arial");
    HFONT bold = make_font(-12, "Arial", FW_BOLD);
    HFONT raster = make_font(-11, "Courier");
    HDC dc = canvas(10, 10);
    for (HFONT f : {regular, bold, raster}) {
        SelectObject(dc, f);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
    }
    const FontMatch r = describe_font(regular), b = describe_font(bold), c = describe_font(raster);
    EXPECT_EQ(r.file.filename(), "LiberationSans-Regular.ttf") << r.file;
    EXPECT_EQ(b.file.filename(), "LiberationSans-Bold.ttf") << b.file;
    EXPECT_FALSE(b.synthetic_bold);
    // Courier has no bitmap file here: its fallback, Courier New, is an outline face.
    EXPECT_EQ(c.file.filename(), "LiberationMono-Regular.ttf") << c.file;
    EXPECT_FALSE(c.raster);
    set_font_directories(saved_dirs_);
}

TEST_F(Text, MissingFontFilesFallBackWithoutCrashing) {
    auto empty = std::filesystem::temp_directory_path() / "corvane-gdi-no-fonts";
    std::filesystem::create_directories(empty);
    HDC dc = canvas(40, 20);
    HFONT f = make_font(-11, "MS Sans Serif");
    SelectObject(dc, f);
    // Changed after the font is made and selected, so the existing handle has to be matched again
    // against the new folders.
    set_font_directories({empty});
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_GT(LOWORD(GetTextExtent(dc, "ab", 2)), 0);
    EXPECT_TRUE(describe_font(f).file.empty());
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 1, 1, "ab", 2);
    EXPECT_GT(painted(), 0); // boxes stand in for the glyphs
    set_font_directories(saved_dirs_);
    // The same handle finds its file once the folders are back, so a failed lookup must not be
    // remembered across a change of directories.
    EXPECT_EQ(describe_font(f).file.filename(), "sserife.fon");
}

TEST_F(Text, MulDivRoundsAndRefusesWhatDoesNotFit) {
    // Results round to nearest, halves away from zero: 768 / 72 = 10.67 gives 11, 3 / 2 gives 2,
    // and 35 / -3 = -11.67 gives -12. A zero divisor gives -1, and so does 900,000,000, which is
    // beyond a 16-bit result. A true quotient of -1 therefore looks the same as a refusal.
    EXPECT_EQ(MulDiv(8, 96, 72), 11);
    EXPECT_EQ(MulDiv(-8, 96, 72), -11);
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(5, 7, -3), -12);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(30000, 30000, 1), -1);
}

} // namespace
} // namespace corvane::gdi::testing
