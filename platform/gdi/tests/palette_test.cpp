// Logical palettes on the true-colour display: entries, nearest index,
// animation, selection and the PALETTEINDEX colours it gives, the stock
// default palette and what the device answers about palettes.
#include <cstring>
#include <vector>

#include "gdi_fixture.h"

namespace corvane::gdi::testing {
namespace {

// A LOGPALETTE of the given entries, in storage of the right size.
class LogPalette {
public:
    // Storage is sized for at least one entry, because LOGPALETTE itself declares a one-element
    // array. An empty list therefore still gives 4 + 4 bytes, while the count in the header stays
    // 0.
    explicit LogPalette(std::vector<PALETTEENTRY> entries, WORD version = 0x300)
        : bytes_(4 + std::max<std::size_t>(entries.size(), 1) * sizeof(PALETTEENTRY)) {
        WORD head[2] = {version, static_cast<WORD>(entries.size())};
        std::memcpy(bytes_.data(), head, sizeof head);
        if (!entries.empty())
            std::memcpy(bytes_.data() + 4, entries.data(), entries.size() * sizeof(PALETTEENTRY));
    }
    // The pointer leads into bytes_ and is good only while this object lives. The tests pass it
    // from a temporary, which lasts until the CreatePalette call around it has returned.
    const LOGPALETTE* get() const { return reinterpret_cast<const LOGPALETTE*>(bytes_.data()); }

private:
    std::vector<std::uint8_t> bytes_;
};

bool same(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue &&
           a.peFlags == b.peFlags;
}

// kGold alone carries PC_RESERVED, which the animation test relies on. same() compares the flags
// as well, so losing that mark would show.
const PALETTEENTRY kRed{255, 0, 0, 0}, kTeal{0, 128, 128, 0}, kGold{200, 160, 0, PC_RESERVED},
    kPlum{90, 30, 90, 0};

using Palettes = GdiTest;

TEST_F(Palettes, EntriesAreReadWrittenAndResized) {
    HPALETTE pal = CreatePalette(LogPalette({kRed, kTeal, kGold, kPlum}).get());
    ASSERT_NE(pal, HPALETTE{});
    WORD count = 0;
    EXPECT_EQ(GetObject(pal, sizeof count, &count), 2);
    EXPECT_EQ(count, 4);
    // With a null buffer and a count of 0 the call copies nothing and answers with the size of the
    // palette.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 4);

    PALETTEENTRY got[4] = {};
    EXPECT_EQ(GetPaletteEntries(pal, 1, 2, got), 2);
    EXPECT_TRUE(same(got[0], kTeal) && same(got[1], kGold));
    EXPECT_EQ(GetPaletteEntries(pal, 3, 5, got), 1) << "cut at the end";
    EXPECT_TRUE(same(got[0], kPlum));
    EXPECT_EQ(GetPaletteEntries(pal, 4, 1, got), 0);

    const PALETTEENTRY two[2] = {kPlum, kRed};
    EXPECT_EQ(SetPaletteEntries(pal, 2, 2, two), 2);
    // Only one slot is left from index 3, so two[0] lands there and two[1] is dropped. It
    // overwrites the kRed written one line above, which is why entries 2 and 3 both read back as
    // kPlum.
    EXPECT_EQ(SetPaletteEntries(pal, 3, 2, two), 1);
    GetPaletteEntries(pal, 0, 4, got);
    EXPECT_TRUE(same(got[2], kPlum) && same(got[3], kPlum));

    EXPECT_TRUE(ResizePalette(pal, 6));
    EXPECT_EQ(GetPaletteEntries(pal, 4, 2, got), 2);
    EXPECT_TRUE(same(got[0], PALETTEENTRY{0, 0, 0, 0}) && same(got[1], PALETTEENTRY{0, 0, 0, 0}));
    EXPECT_TRUE(ResizePalette(pal, 1));
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 1);
    EXPECT_FALSE(ResizePalette(pal, 0));
    DeleteObject(pal);

    // Refusals: no palette, the wrong version, no entries, a stale handle.
    EXPECT_EQ(CreatePalette(nullptr), HPALETTE{});
    EXPECT_EQ(CreatePalette(LogPalette({kRed}, 0x200).get()), HPALETTE{});
    EXPECT_EQ(CreatePalette(LogPalette({}).get()), HPALETTE{});
    // pal still has its old value here, but its object was deleted above, so these three calls
    // check the stale handle.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 1, got), 0);
    EXPECT_EQ(SetPaletteEntries(pal, 0, 1, two), 0);
    EXPECT_FALSE(ResizePalette(pal, 3));
}

TEST_F(Palettes, TheStockPaletteHoldsTheTwentyColoursAndStaysAsItIs) {
    HPALETTE stock{GetStockObject(DEFAULT_PALETTE).value()};
    PALETTEENTRY e[20] = {};
    ASSERT_EQ(GetPaletteEntries(stock, 0, 20, e), 20);
    EXPECT_TRUE(same(e[0], PALETTEENTRY{0, 0, 0, 0}));
    EXPECT_TRUE(same(e[7], PALETTEENTRY{192, 192, 192, 0}));
    EXPECT_TRUE(same(e[19], PALETTEENTRY{255, 255, 255, 0}));
    EXPECT_EQ(SetPaletteEntries(stock, 0, 1, &kRed), 0);
    EXPECT_FALSE(ResizePalette(stock, 4));
    // Deleting a stock object reports success and does nothing: the next line still finds all 20
    // entries.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20);
}

TEST_F(Palettes, NearestIndexAndAnimation) {
    HPALETTE pal = CreatePalette(LogPalette({kRed, kTeal, kGold, kPlum}).get());
    struct Case {
        COLORREF color;
        UINT index;
    };
    // In squared channel differences, RGB(255, 200, 0) is 55² + 40² = 4625 from kGold and 40000
    // from kRed, hence index 2. Black is 17100 from kPlum and 32768 from kTeal, hence index 3.
    for (Case c : {Case{RGB(255, 0, 0), 0}, Case{RGB(10, 120, 140), 1}, Case{RGB(255, 200, 0), 2},
                   Case{RGB(0, 0, 0), 3}, Case{PALETTERGB(0, 128, 128), 1}})
        EXPECT_EQ(GetNearestPaletteIndex(pal, c.color), c.index) << std::hex << c.color;
    EXPECT_EQ(GetNearestPaletteIndex(HPALETTE{}, RGB(1, 1, 1)), 0xFFFF);

    // Only the PC_RESERVED entry takes the animated colour.
    const PALETTEENTRY white{255, 255, 255, PC_RESERVED};
    // All four slots are offered a new colour, so the three that keep theirs do so because they
    // lack the flag and not because the range missed them.
    const PALETTEENTRY whites[4] = {white, white, white, white};
    AnimatePalette(pal, 0, 4, whites);
    PALETTEENTRY got[4] = {};
    GetPaletteEntries(pal, 0, 4, got);
    EXPECT_TRUE(same(got[0], kRed) && same(got[1], kTeal) && same(got[3], kPlum));
    EXPECT_TRUE(same(got[2], white));
    DeleteObject(pal);
}

TEST_F(Palettes, PaletteIndexColoursComeFromTheSelectedPalette) {
    HDC dc = canvas(8, 2);
    HGDIOBJ stock = GetStockObject(DEFAULT_PALETTE);
    HPALETTE pal = CreatePalette(LogPalette({kRed, kTeal, kGold, kPlum}).get());
    // A new DC starts with the stock palette selected, and that is what the first selection hands
    // back. The handle types differ, so the raw values are compared.
    EXPECT_EQ(SelectPalette(dc, pal, FALSE).value(), stock.value());
    EXPECT_EQ(RealizePalette(dc), 0);
    EXPECT_EQ(UpdateColors(dc), 1);

    struct Case {
        COLORREF color;
        COLORREF drawn;
    };
    const Case cases[] = {{PALETTEINDEX(2), RGB(200, 160, 0)},
                          {PALETTEINDEX(3), RGB(90, 30, 90)},
                          {PALETTEINDEX(40), RGB(255, 0, 0)}, // past the end: entry 0
                          {PALETTERGB(10, 20, 30), RGB(10, 20, 30)}};
    for (const Case& c : cases) {
        // CreateSolidBrush is given no DC, so an index colour can only be looked up when FillRect
        // uses the brush on dc. The brush must live until then and can go right after.
        HBRUSH b = CreateSolidBrush(c.color);
        RECT r{0, 0, 2, 1};
        FillRect(dc, &r, b);
        DeleteObject(b);
        SetPixel(dc, 3, 0, c.color);
        EXPECT_EQ(at(0, 0), c.drawn) << std::hex << c.color;
        EXPECT_EQ(at(3, 0), c.drawn) << std::hex << c.color;
        EXPECT_EQ(GetNearestColor(dc, c.color), c.drawn);
    }
    // DIB colour tables of DIB_PAL_COLORS index the palette too.
    struct {
        // One bit per pixel and two colours used. With DIB_PAL_COLORS the table after the header
        // holds WORD indices instead of RGBQUADs: bit 0 leads to palette entry 3 (kPlum), bit 1 to
        // entry 1 (kTeal).
        BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER), 2, 1, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
        WORD indices[2] = {3, 1};
    } info;
    const std::uint8_t bits[4] = {0x40, 0, 0, 0}; // index 0, then index 1
    SetDIBitsToDevice(dc, 5, 1, 2, 1, 0, 0, 0, 1, bits, reinterpret_cast<BITMAPINFO*>(&info),
                      DIB_PAL_COLORS);
    EXPECT_EQ(at(5, 1), RGB(90, 30, 90));
    EXPECT_EQ(at(6, 1), RGB(0, 128, 128));

    // SaveDC keeps the palette; deleting it leaves the default.
    SaveDC(dc);
    EXPECT_EQ(SelectPalette(dc, HPALETTE{stock.value()}, FALSE), pal);
    // Index 2 tells the two palettes apart: dark green in the stock one, kGold in pal. The checks
    // below use it to see which palette the DC is resolving through.
    EXPECT_EQ(GetNearestColor(dc, PALETTEINDEX(2)), RGB(0, 128, 0));
    RestoreDC(dc, -1);
    EXPECT_EQ(GetNearestColor(dc, PALETTEINDEX(2)), RGB(200, 160, 0));
    DeleteObject(pal);
    EXPECT_EQ(GetNearestColor(dc, PALETTEINDEX(2)), RGB(0, 128, 0));
    EXPECT_EQ(SelectPalette(dc, pal, FALSE), HPALETTE{});
    EXPECT_EQ(SelectPalette(HDC{}, HPALETTE{stock.value()}, FALSE), HPALETTE{});
    EXPECT_EQ(UpdateColors(HDC{}), 0);
}

TEST_F(Palettes, TheDisplayAnswersAsTrueColourWithoutAPalette) {
    HDC dc = canvas(2, 2);
    const int caps = GetDeviceCaps(dc, RASTERCAPS);
    EXPECT_EQ(caps & RC_PALETTE, 0);
    for (int needed : {RC_BITBLT, RC_DI_BITMAP, RC_DIBTODEV, RC_STRETCHBLT, RC_STRETCHDIB})
        EXPECT_NE(caps & needed, 0) << needed;
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 0);
    EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), 0);
    EXPECT_EQ(GetDeviceCaps(dc, COLORRES), 24);
    // The buffer is filled with kRed beforehand so that any write by the call would be noticed.
    PALETTEENTRY e[4] = {kRed, kRed, kRed, kRed};
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 4, e), 0);
    EXPECT_TRUE(same(e[0], kRed)) << "nothing copied";
}

} // namespace
} // namespace corvane::gdi::testing
