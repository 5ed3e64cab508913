// Calls classic programs make beside the everyday drawing: DIB pattern brushes,
// the display's DCs and ICs, the font and object lists.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "corvane/gdi/text.h"
#include "gdi_fixture.h"
#include "win16/kernel.h"

namespace corvane::gdi::testing {
namespace {

// A packed 24-bit DIB in a global block: a 2 x 2 image whose top row is
// `top_left`, `top_right` and bottom row black, white.
HGLOBAL packed_dib(COLORREF top_left, COLORREF top_right) {
    // The block holds the header and then the bits, with no colour table between them, as 24-bit
    // pixels carry their own colours.
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 2;
    h.biHeight = 2;
    h.biPlanes = 1;
    h.biBitCount = 24;
    // DIB pixels store blue first and red last.
    auto bgr = [](COLORREF c, std::uint8_t* p) {
        p[0] = GetBValue(c);
        p[1] = GetGValue(c);
        p[2] = GetRValue(c);
    };
    // Two pixels take 6 bytes, and a row is padded to a multiple of 4, so each row is 8 bytes and
    // both take 16. Rows run bottom-up: the bottom one is at offset 0 and the top one at offset 8.
    std::uint8_t rows[16] = {};
    bgr(RGB(0, 0, 0), rows);
    bgr(RGB(255, 255, 255), rows + 3);
    bgr(top_left, rows + 8);
    bgr(top_right, rows + 11);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof h + sizeof rows);
    auto* p = static_cast<std::uint8_t*>(GlobalLock(mem));
    std::memcpy(p, &h, sizeof h);
    std::memcpy(p + sizeof h, rows, sizeof rows);
    // Undoes the lock, so that the tests can free the block.
    GlobalUnlock(mem);
    return mem;
}

using DibPatternBrushes = GdiTest;

// The block is freed before the brush is used, so the fill would show it if the brush still read
// from there.
TEST_F(DibPatternBrushes, TileThePackedDibAndOutliveItsBlock) {
    HDC dc = canvas(4, 4);
    HGLOBAL mem = packed_dib(RGB(255, 0, 0), RGB(0, 0, 255));
    HBRUSH brush = CreateDIBPatternBrush(mem, DIB_RGB_COLORS);
    ASSERT_TRUE(brush);
    // GlobalFree answers null on success, hence the FALSE.
    EXPECT_FALSE(GlobalFree(mem)); // the brush keeps its own copy
    RECT all{0, 0, 4, 4};
    FillRect(dc, &all, brush);
    const COLORREF expected[2][2] = {{RGB(255, 0, 0), RGB(0, 0, 255)},
                                     {RGB(0, 0, 0), RGB(255, 255, 255)}};
    // The tile repeats every two pixels both ways, starting at (0, 0). Pixel (3, 2), for instance,
    // takes expected[0][1], which is blue. The top row coming out first also shows that the
    // bottom-up rows were turned over.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(x, y), expected[y % 2][x % 2]) << x << "," << y;
    LOGBRUSH log{};
    ASSERT_EQ(GetObject(brush, sizeof log, &log), static_cast<int>(sizeof log));
    EXPECT_EQ(log.lbStyle, static_cast<UINT>(BS_DIBPATTERN));
    DeleteObject(brush);
}

// Three kinds of bad block are tried: no handle, contents that are no DIB, and a handle already
// freed.
TEST_F(DibPatternBrushes, BadBlocksGiveNoBrush) {
    EXPECT_FALSE(CreateDIBPatternBrush(HGLOBAL{}, DIB_RGB_COLORS));
    // Long enough for a header, but zeroed, so the header states a size of 0.
    HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
    EXPECT_FALSE(CreateDIBPatternBrush(junk, DIB_RGB_COLORS));
    GlobalFree(junk);
    EXPECT_FALSE(CreateDIBPatternBrush(junk, DIB_RGB_COLORS)); // freed
    // A refused call must not leave a half-made brush among the live objects.
    EXPECT_EQ(gdi_counts().brushes, 0u);
}

using BitmapDimensions = GdiTest;

// The dimension is a pair of numbers stored beside the bitmap, 0 by 0 at first. Both setters and
// both getters work on the same pair.
TEST_F(BitmapDimensions, KeptWithTheBitmapAndAnsweredInBothForms) {
    HBITMAP bm = CreateBitmap(4, 4, 1, 1, nullptr);
    EXPECT_EQ(GetBitmapDimension(bm), 0u);
    // The setter answers the previous pair, here still 0.
    EXPECT_EQ(SetBitmapDimension(bm, 254, 127), 0u);
    // The width is in the low word and the height in the high one: 127 * 65536 + 254 = 8323326.
    EXPECT_EQ(GetBitmapDimension(bm), static_cast<DWORD>(MAKELONG(254, 127)));
    // Starts at -1, so that a call which failed to write the old pair would be noticed.
    SIZE old{-1, -1};
    EXPECT_TRUE(SetBitmapDimensionEx(bm, 10, 20, &old));
    EXPECT_EQ(old.cx, 254);
    EXPECT_EQ(old.cy, 127);
    // The place for the old pair is optional here, whereas the getter below refuses a null one.
    EXPECT_TRUE(SetBitmapDimensionEx(bm, 30, 40, nullptr));
    SIZE now{};
    EXPECT_TRUE(GetBitmapDimensionEx(bm, &now));
    EXPECT_EQ(now.cx, 30);
    EXPECT_EQ(now.cy, 40);
    EXPECT_FALSE(GetBitmapDimensionEx(bm, nullptr));
    // The pixels are not touched: the bitmap is still 4 x 4.
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 4);
    DeleteObject(bm);
    // Once the bitmap is deleted its handle is dead, and the four calls report 0 or FALSE.
    EXPECT_EQ(GetBitmapDimension(bm), 0u);
    EXPECT_EQ(SetBitmapDimension(bm, 1, 1), 0u);
    EXPECT_FALSE(SetBitmapDimensionEx(bm, 1, 1, &old));
    EXPECT_FALSE(GetBitmapDimensionEx(HBITMAP{}, &now));
}

using DisplayDcs = GdiTest;

// The driver name is matched whole and without regard to case: "display" opens, while
// "DISPLAY.DRV" and the empty name do not.
TEST_F(DisplayDcs, OnlyTheDisplayDriverOpens) {
    struct Case {
        const char* driver;
        bool opens;
    };
    const Case cases[] = {
        {"DISPLAY", true}, {"display", true}, {"Display", true},    {"DISPLAY.DRV", false},
        {"PSCRIPT", false}, {"HPPCL", false}, {"", false},          {nullptr, false},
    };
    for (const Case& c : cases) {
        // Streaming a null char pointer is not allowed, so the failure messages need a text in its
        // place.
        const char* what = c.driver ? c.driver : "(null)";
        HDC dc = CreateDC(c.driver, nullptr, nullptr, nullptr);
        // The device and port names given here do not keep the display's IC from opening.
        HDC ic = CreateIC(c.driver, "LPT1:", "LPT1:", nullptr);
        EXPECT_EQ(static_cast<bool>(dc), c.opens) << what;
        EXPECT_EQ(static_cast<bool>(ic), c.opens) << what;
        // A refused call gave a null handle, and deleting that must fail. Those that opened are
        // closed here, which is why the count at the end is 0.
        EXPECT_EQ(DeleteDC(dc), c.opens ? TRUE : FALSE) << what;
        EXPECT_EQ(DeleteDC(ic), c.opens ? TRUE : FALSE) << what;
    }
    EXPECT_EQ(gdi_counts().dcs, 0u);
}

// Both kinds answer questions about the device, but drawing through the IC has to leave the screen
// as it was.
TEST_F(DisplayDcs, ADcPaintsTheWholeScreenAndAnIcNothing) {
    set_screen_size(800, 600);
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    for (HDC h : {dc, ic}) {
        EXPECT_EQ(GetDeviceCaps(h, HORZRES), 800);
        EXPECT_EQ(GetDeviceCaps(h, VERTRES), 600);
        EXPECT_EQ(GetDeviceCaps(h, BITSPIXEL), 32);
        TEXTMETRIC tm{};
        EXPECT_TRUE(GetTextMetrics(h, &tm));
        EXPECT_GT(tm.tmHeight, 0);
    }
    // The last pixel of an 800 x 600 screen: it can be set only if the DC's clip reaches the far
    // corner.
    EXPECT_EQ(SetPixel(dc, 799, 599, RGB(255, 0, 0)), RGB(255, 0, 0));
    // The surface keeps red in the high byte, as 0xRRGGBB, while a COLORREF keeps it in the low
    // one, so RGB(255, 0, 0) is stored as 0xFF0000.
    EXPECT_EQ(screen().pixel(799, 599), 0xFF0000u);
    EXPECT_EQ(GetPixel(dc, 799, 599), RGB(255, 0, 0));

    EXPECT_EQ(SetPixel(ic, 10, 10, RGB(0, 255, 0)), CLR_INVALID);
    // PatBlt reports success on an IC all the same. Had it drawn, both pixels checked next would
    // be white.
    EXPECT_TRUE(PatBlt(ic, 0, 0, 800, 600, WHITENESS));
    EXPECT_EQ(screen().pixel(10, 10), 0u);
    EXPECT_EQ(screen().pixel(799, 599), 0xFF0000u);

    // The DC follows the screen when it grows.
    set_screen_size(1024, 768);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    // This point lies outside the former 800 x 600, so the pixel arrives only if resizing dropped
    // the clip the DC had cached.
    SetPixel(dc, 1000, 700, RGB(0, 0, 255));
    EXPECT_EQ(screen().pixel(1000, 700), 0x0000FFu);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteDC(ic));
    // The handle went with the first deletion, so a second one fails.
    EXPECT_FALSE(DeleteDC(dc));
}

// DeleteDC must refuse a DC from create_screen_dc(), which has its own function to end it. The
// query after the refusal shows that the DC is still alive.
TEST_F(DisplayDcs, DeleteDcLeavesTheWindowManagersDcs) {
    HDC window_dc = create_screen_dc();
    EXPECT_FALSE(DeleteDC(window_dc));
    EXPECT_EQ(GetDeviceCaps(window_dc, HORZRES), 640);
    delete_screen_dc(window_dc);
}

// What the font lists hand their callbacks, one entry a call.
struct Listed {
    LOGFONT lf;
    TEXTMETRIC tm;
    int type;
    // These two and the metrics below are filled by collect_family(); collect_font() leaves them
    // empty.
    std::string full_name, style;
    NEWTEXTMETRIC ntm;
};
using ListedFonts = std::vector<Listed>;

// `data` carries the address of the list to append to. The answer 1 asks for the next font and,
// coming from the last call too, becomes the result of the enumeration.
int CALLBACK collect_font(const LOGFONT FAR* lf, const TEXTMETRIC FAR* tm, int type, LPARAM data) {
    reinterpret_cast<ListedFonts*>(data)->push_back({*lf, *tm, type, {}, {}, {}});
    return 1;
}

int CALLBACK collect_family(const ENUMLOGFONT FAR* elf, const NEWTEXTMETRIC FAR* ntm, int type,
                            LPARAM data) {
    TEXTMETRIC tm{};
    // NEWTEXTMETRIC begins with the fields of TEXTMETRIC in the same order, so copying that many
    // bytes gives the older form.
    std::memcpy(&tm, ntm, sizeof tm);
    reinterpret_cast<ListedFonts*>(data)->push_back(
        {elf->elfLogFont, tm, type, elf->elfFullName, elf->elfStyle, *ntm});
    return 1;
}

// Answers the count of calls so far, 0 at the second: the list stops there.
int CALLBACK stop_at_second(const LOGFONT FAR*, const TEXTMETRIC FAR*, int, LPARAM data) {
    int& calls = *reinterpret_cast<int*>(data);
    // The first call answers 1 + 40 = 41, a value the tests can recognise when it comes back as
    // the result; the second answers 0.
    return ++calls == 2 ? 0 : calls + 40;
}

// These tests change the font folders, a setting that outlasts a single test, so the fixture puts
// the former ones back at the end.
class FontLists : public GdiTest {
protected:
    void TearDown() override {
        set_font_directories(saved_dirs_);
        GdiTest::TearDown();
    }
    ListedFonts fonts(HDC dc, const char* face) {
        ListedFonts out;
        // The result is expected to be 1 even when no font matches and the callback is not called,
        // as with "No Such Face" below.
        EXPECT_EQ(EnumFonts(dc, face, collect_font, reinterpret_cast<LPARAM>(&out)), 1);
        return out;
    }
    // Keeps the order and any repeats, so that comparing with a plain list checks both.
    static std::vector<std::string> faces(const ListedFonts& list) {
        std::vector<std::string> out;
        for (const Listed& f : list)
            out.push_back(f.lf.lfFaceName);
        return out;
    }
    // Read while the fixture is being constructed, before a test body can change the folders.
    std::vector<std::filesystem::path> saved_dirs_ = font_directories();
};

// With no face named, the list has one entry a face. The order is part of what is checked.
TEST_F(FontLists, EachFaceThePlatformHasOnce) {
    HDC dc = canvas(4, 4);
    set_font_directories({"/usr/share/wine/fonts"});
    const ListedFonts bitmap_only = fonts(dc, nullptr);
    EXPECT_EQ(faces(bitmap_only), (std::vector<std::string>{"MS Sans Serif", "Courier", "System",
                                                            "Fixedsys", "Small Fonts"}));
    for (const Listed& f : bitmap_only)
        EXPECT_EQ(f.type, RASTER_FONTTYPE) << f.lf.lfFaceName;

    // Adding the second folder brings in three TrueType faces, which take their places after MS
    // Sans Serif rather than at the end.
    set_font_directories({"/usr/share/wine/fonts", "/usr/share/fonts/truetype/liberation"});
    const ListedFonts all = fonts(dc, nullptr);
    EXPECT_EQ(faces(all),
              (std::vector<std::string>{"MS Sans Serif", "Arial", "Times New Roman", "Courier New",
                                        "Courier", "System", "Fixedsys", "Small Fonts"}));
    EXPECT_EQ(all[1].type, TRUETYPE_FONTTYPE);
    // Entry 3 is Courier New and entry 1 is Arial, one of fixed pitch and one of variable.
    EXPECT_EQ(all[3].lf.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    EXPECT_EQ(all[1].lf.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
}

// Every font listed is the one CreateFontIndirect makes of its LOGFONT.
TEST_F(FontLists, AFaceListsItsSizesOrStylesAndEachMakesItsFont) {
    HDC dc = canvas(4, 4);
    set_font_directories({"/usr/share/wine/fonts", "/usr/share/fonts/truetype/liberation"});
    struct Case {
        const char* asked;
        const char* face;
        std::size_t at_least;
    };
    // Asking for "helv" must list Arial, so the face that comes back may differ from the one asked
    // for. The counts are minimums: sizes for a bitmap face, styles for a TrueType one.
    for (const Case c : {Case{"MS Sans Serif", "MS Sans Serif", 3}, Case{"helv", "Arial", 4},
                         Case{"Courier", "Courier", 1}, Case{"Times New Roman", "Times New Roman", 4}}) {
        const ListedFonts list = fonts(dc, c.asked);
        ASSERT_GE(list.size(), c.at_least) << c.asked;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Listed& f = list[i];
            EXPECT_STREQ(f.lf.lfFaceName, c.face);
            // Heights must rise strictly from one bitmap entry to the next, which rules out
            // repeats. TrueType entries are styles and need not differ in height.
            if (f.type == RASTER_FONTTYPE && i > 0) {
                EXPECT_GT(f.tm.tmHeight, list[i - 1].tm.tmHeight) << c.asked; // each size once
            }
            // The listed LOGFONT is made into a font and selected, and what the DC then reports
            // must match the metrics the list gave.
            HFONT font = CreateFontIndirect(&f.lf);
            SelectObject(dc, font);
            TEXTMETRIC tm{};
            GetTextMetrics(dc, &tm);
            char face[LF_FACESIZE] = {};
            GetTextFace(dc, sizeof face, face);
            EXPECT_STREQ(face, c.face) << c.asked << " #" << i;
            EXPECT_EQ(tm.tmHeight, f.tm.tmHeight) << c.asked << " #" << i;
            EXPECT_EQ(tm.tmWeight, f.tm.tmWeight) << c.asked << " #" << i;
            EXPECT_EQ(tm.tmItalic, f.tm.tmItalic) << c.asked << " #" << i;
            EXPECT_EQ(f.lf.lfHeight, f.tm.tmHeight);
            // The stock font goes back in first, so that the DC no longer holds the font about to
            // be deleted.
            SelectObject(dc, GetStockObject(SYSTEM_FONT));
            DeleteObject(font);
        }
    }
    EXPECT_TRUE(fonts(dc, "No Such Face").empty());
}

// One family gives its four styles in a fixed order, each with its names and flags.
TEST_F(FontLists, FamiliesNameTheirStyles) {
    HDC dc = canvas(4, 4);
    set_font_directories({"/usr/share/wine/fonts", "/usr/share/fonts/truetype/liberation"});
    ListedFonts arial;
    EXPECT_EQ(EnumFontFamilies(dc, "Arial", collect_family, reinterpret_cast<LPARAM>(&arial)), 1);
    // An ASSERT, because the loop below indexes four entries.
    ASSERT_EQ(arial.size(), 4u);
    const struct {
        const char* full;
        const char* style;
        DWORD flags;
    } expected[] = {{"Arial", "Regular", NTM_REGULAR},
                    {"Arial Bold", "Bold", NTM_BOLD},
                    {"Arial Italic", "Italic", NTM_ITALIC},
                    {"Arial Bold Italic", "Bold Italic", NTM_BOLD | NTM_ITALIC}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(arial[i].full_name, expected[i].full);
        EXPECT_EQ(arial[i].style, expected[i].style);
        EXPECT_EQ(arial[i].ntm.ntmFlags, expected[i].flags);
        EXPECT_EQ(arial[i].ntm.ntmSizeEM, 2048);
        // The cell includes room above and below the em square, so it is taller than the 2048
        // units of the em.
        EXPECT_GT(arial[i].ntm.ntmCellHeight, arial[i].ntm.ntmSizeEM);
        EXPECT_GT(arial[i].ntm.ntmAvgWidth, 0);
    }
    ListedFonts system;
    EnumFontFamilies(dc, "System", collect_family, reinterpret_cast<LPARAM>(&system));
    ASSERT_FALSE(system.empty());
    EXPECT_EQ(system[0].type, RASTER_FONTTYPE);
    // A bitmap font has no em square to report, so the field is 0.
    EXPECT_EQ(system[0].ntm.ntmSizeEM, 0);
    // The TEXTMETRIC that collect_family() copied out must agree with the structure it came from.
    EXPECT_EQ(system[0].tm.tmHeight, system[0].ntm.tmHeight);
}

// The enumeration ends as soon as a callback answers 0, and the last answer given is what the
// caller receives.
TEST_F(FontLists, TheCallbackStopsTheListAndGivesTheResult) {
    HDC dc = canvas(4, 4);
    int calls = 0;
    EXPECT_EQ(EnumFonts(dc, nullptr, stop_at_second, reinterpret_cast<LPARAM>(&calls)), 0);
    EXPECT_EQ(calls, 2);
    // The counter starts again, so the one call made for System answers 41.
    calls = 0;
    // One font only: its callback's answer is the result.
    set_font_directories({"/usr/share/wine/fonts"});
    EXPECT_EQ(EnumFonts(dc, "System", stop_at_second, reinterpret_cast<LPARAM>(&calls)), 41);
    // The data is null here, and stop_at_second() would write through it if it were called. The 0
    // must therefore come without a callback being made.
    EXPECT_EQ(EnumFonts(HDC{}, nullptr, stop_at_second, 0), 0);
    EXPECT_EQ(EnumFonts(dc, nullptr, nullptr, 0), 0);
    EXPECT_EQ(EnumFontFamilies(dc, nullptr, nullptr, 0), 0);
}

// A negative height asks for the size of the characters without internal leading, not of the whole
// cell.
HFONT face_font(const char* face) {
    return CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

// Adding the same file again counts as another use, so the face stays until there have been as
// many removals as additions.
TEST_F(FontLists, AnAddedFileServesItsFaceUntilRemoved) {
    HDC dc = canvas(4, 4);
    set_font_directories({"/usr/share/wine/fonts"});
    const char* file = "/usr/share/wine/fonts/tahoma.ttf";
    // Proves that the face is absent beforehand; otherwise the checks after the file is added
    // would prove nothing.
    ASSERT_TRUE(fonts(dc, "Tahoma").empty());
    // The result is the number of fonts added, one for this file.
    EXPECT_EQ(AddFontResource(file), 1);
    // Asked for in lower case, the face is found all the same and reported with its own spelling.
    HFONT font = face_font("tahoma");
    EXPECT_EQ(describe_font(font).face, "Tahoma");
    EXPECT_EQ(describe_font(font).file, file);
    DeleteObject(font);
    const ListedFonts tahoma = fonts(dc, "Tahoma");
    ASSERT_EQ(tahoma.size(), 1u); // no bold file of its own: the regular style alone
    EXPECT_EQ(tahoma[0].type, TRUETYPE_FONTTYPE);
    // An added face is listed after those the platform has.
    EXPECT_EQ(faces(fonts(dc, nullptr)).back(), "Tahoma");

    // By its name alone, found in the font folders: one more use of the same file.
    EXPECT_EQ(AddFontResource("tahoma.ttf"), 1);
    // Two uses are counted by now. This removal takes one, so the face must still be found; the
    // next one, by bare name, takes the last.
    EXPECT_TRUE(RemoveFontResource(file));
    EXPECT_EQ(describe_font(font = face_font("Tahoma")).face, "Tahoma");
    DeleteObject(font);
    EXPECT_TRUE(RemoveFontResource("tahoma.ttf"));
    // With the file gone the request still gives a font, but one from another file.
    EXPECT_NE(describe_font(font = face_font("Tahoma")).file, file);
    DeleteObject(font);
    EXPECT_TRUE(fonts(dc, "Tahoma").empty());
    // Two additions and two removals are balanced, so a third removal has nothing to take.
    EXPECT_FALSE(RemoveFontResource(file));
}

// An added file that carries a face already present must not replace the platform's own file for
// it.
TEST_F(FontLists, AFaceThePlatformHasKeepsItsFiles) {
    set_font_directories({"/usr/share/wine/fonts"});
    const char* file = "/usr/share/wine/fonts/sserifer.fon"; // another code page's MS Sans Serif
    EXPECT_EQ(AddFontResource(file), 3); // its three sizes
    HFONT font = face_font("MS Sans Serif");
    EXPECT_EQ(describe_font(font).file.filename(), "sserife.fon");
    DeleteObject(font);
    EXPECT_TRUE(RemoveFontResource(file));
}

// Anything that is not a readable font file adds 0 fonts, and removing the same name then fails.
TEST_F(FontLists, OnlyFontFilesAreAdded) {
    auto folder = std::filesystem::temp_directory_path() / "corvane-gdi-add-font";
    std::filesystem::create_directories(folder);
    const std::string text = (folder / "README.TXT").string();
    std::FILE* f = std::fopen(text.c_str(), "w");
    std::fputs("not a font\n", f);
    std::fclose(f);
    const std::string missing = (folder / "NOSUCH.FON").string();
    const std::string folder_name = folder.string();
    // In turn: a text file, a missing file, a folder, an empty name, a bare name found nowhere, a
    // null, and a number in place of a pointer. The null is cast so that the entries of the list
    // share one type.
    for (const char* name : {text.c_str(), missing.c_str(), folder_name.c_str(), "", "nosuch.ttf",
                             static_cast<const char*>(nullptr), MAKEINTRESOURCE(5)}) {
        // A resource number is no address of a string, so it must not be streamed as one.
        EXPECT_EQ(AddFontResource(name), 0) << (name && !IS_INTRESOURCE(name) ? name : "(id)");
        EXPECT_FALSE(RemoveFontResource(name));
    }
    std::filesystem::remove_all(folder);
}

struct Objects {
    std::vector<LOGPEN> pens;
    std::vector<LOGBRUSH> brushes;
    // Far above the 16 entries a list holds, so unless a test lowers it the enumeration runs to
    // its end.
    int stop_after = 1000;
};

int CALLBACK collect_pen(void FAR* object, LPARAM data) {
    auto& o = *reinterpret_cast<Objects*>(data);
    o.pens.push_back(*static_cast<LOGPEN*>(object));
    // Answers 0 at the chosen count to stop the list, and otherwise 5, which the test expects back
    // as the result.
    return static_cast<int>(o.pens.size()) == o.stop_after ? 0 : 5;
}

// Does not look at stop_after, so a list of brushes runs to its end.
int CALLBACK collect_brush(void FAR* object, LPARAM data) {
    auto& o = *reinterpret_cast<Objects*>(data);
    o.brushes.push_back(*static_cast<LOGBRUSH*>(object));
    return 5;
}

using ObjectLists = GdiTest;

// Both lists must give the same sixteen colours in the same order, solid, and with pens one unit
// wide.
TEST_F(ObjectLists, SolidPensAndBrushesOfTheSixteenColours) {
    HDC dc = canvas(4, 4);
    Objects o;
    EXPECT_EQ(EnumObjects(dc, OBJ_PEN, collect_pen, reinterpret_cast<LPARAM>(&o)), 5);
    EXPECT_EQ(EnumObjects(dc, OBJ_BRUSH, collect_brush, reinterpret_cast<LPARAM>(&o)), 5);
    ASSERT_EQ(o.pens.size(), 16u);
    ASSERT_EQ(o.brushes.size(), 16u);
    const COLORREF sixteen[16] = {
        RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(o.pens[i].lopnStyle, static_cast<UINT>(PS_SOLID));
        EXPECT_EQ(o.pens[i].lopnWidth.x, 1);
        EXPECT_EQ(o.pens[i].lopnColor, sixteen[i]) << i;
        EXPECT_EQ(o.brushes[i].lbStyle, static_cast<UINT>(BS_SOLID));
        EXPECT_EQ(o.brushes[i].lbColor, sixteen[i]) << i;
    }
    Objects stopped;
    // The third call answers 0, so three pens are collected and the result is 0.
    stopped.stop_after = 3;
    EXPECT_EQ(EnumObjects(dc, OBJ_PEN, collect_pen, reinterpret_cast<LPARAM>(&stopped)), 0);
    EXPECT_EQ(stopped.pens.size(), 3u);
    // Kinds on either side of OBJ_PEN (1) and OBJ_BRUSH (2) are unknown and give 0.
    for (int kind : {0, 3, 6})
        EXPECT_EQ(EnumObjects(dc, kind, collect_pen, reinterpret_cast<LPARAM>(&o)), 0) << kind;
    EXPECT_EQ(EnumObjects(HDC{}, OBJ_PEN, collect_pen, reinterpret_cast<LPARAM>(&o)), 0);
    // Still 16: the refused calls did not reach the callback, which would have added to this list.
    EXPECT_EQ(o.pens.size(), 16u);
}

} // namespace
} // namespace corvane::gdi::testing
