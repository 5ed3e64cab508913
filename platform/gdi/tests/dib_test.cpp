// DIB bits to and from devices: SetDIBitsToDevice, StretchDIBits and GetDIBits
// at 1, 4, 8 and 24 bits, bottom-up rows, bands of scan lines, headers.
#include <algorithm>
#include <cstring>

#include "gdi_fixture.h"

namespace corvane::gdi::testing {
namespace {

using Image = std::vector<std::vector<COLORREF>>; // rows from the top

// A bottom-up DIB of `image`: its header and colour table (the image's own
// colours, in order of first use) and its bits.
struct Dib {
    // The image must have at least one row, with rows of equal length. At 8 bits or fewer its
    // distinct colours must fit the depth, two at 1 bit and sixteen at 4, or an index would spill
    // into its neighbour's bits.
    Dib(const Image& image, int bits) {
        const int w = static_cast<int>(image[0].size()), h = static_cast<int>(image.size());
        std::vector<COLORREF> table;
        // A 24-bit DIB has no table; it stays empty and biClrUsed is 0.
        if (bits <= 8)
            for (const auto& row : image)
                for (COLORREF c : row)
                    if (std::find(table.begin(), table.end(), c) == table.end())
                        table.push_back(c);
        info.resize(sizeof(BITMAPINFOHEADER) + table.size() * sizeof(RGBQUAD));
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = w;
        header.biHeight = h;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bits);
        header.biClrUsed = static_cast<DWORD>(table.size());
        std::memcpy(info.data(), &header, sizeof header);
        for (std::size_t i = 0; i < table.size(); ++i) {
            // RGBQUAD lists blue first and ends with a reserved byte.
            RGBQUAD q{GetBValue(table[i]), GetGValue(table[i]), GetRValue(table[i]), 0};
            std::memcpy(info.data() + sizeof header + i * sizeof q, &q, sizeof q);
        }
        // A line is rounded up to whole 32-bit words. Five pixels at 4 bits are 20 bits, giving 4
        // bytes; at 24 bits they are 120 bits, giving 16 bytes.
        stride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
        // The parameter hides the member of the same name, hence `this->`. The zeros matter, as
        // the indexed pixels below are put in with OR.
        this->bits.assign(stride * static_cast<std::size_t>(h), 0);
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = this->bits.data() + static_cast<std::size_t>(h - 1 - y) * stride;
            for (int x = 0; x < w; ++x) {
                COLORREF c = image[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                if (bits == 24) {
                    row[x * 3] = GetBValue(c);
                    row[x * 3 + 1] = GetGValue(c);
                    row[x * 3 + 2] = GetRValue(c);
                    continue;
                }
                auto index =
                    static_cast<unsigned>(std::find(table.begin(), table.end(), c) - table.begin());
                std::size_t bit = static_cast<std::size_t>(x) * bits;
                // The leftmost pixel takes the highest bits of its byte. At 4 bits, pixel 0 is
                // shifted by 4 and pixel 1 by 0; at 1 bit, pixel 3 is shifted by 4.
                row[bit / 8] |= static_cast<std::uint8_t>(index << (8 - bits - bit % 8));
            }
        }
    }
    // Points into `info`, so it is good for as long as this Dib lives.
    const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }

    std::vector<std::uint8_t> info;
    std::vector<std::uint8_t> bits;
    std::size_t stride = 0;
};

const COLORREF K = RGB(0, 0, 0), W = RGB(255, 255, 255), R = RGB(255, 0, 0), B = RGB(0, 0, 128),
               Y = RGB(255, 255, 0), S = RGB(192, 192, 192);

// A header with room for a table of 256 entries, for GetDIBits to fill.
struct InfoOut {
    // The table must follow the header directly, because bmi() passes the whole structure off as a
    // BITMAPINFO.
    BITMAPINFOHEADER h{};
    RGBQUAD colors[256]{};
    BITMAPINFO* bmi() { return reinterpret_cast<BITMAPINFO*>(this); }
};

class Dibs : public GdiTest {
protected:
    // The canvas from (x, y), the size of `image`, as an image.
    Image region(int x0, int y0, const Image& image) const {
        // The copy serves for its size; each of its pixels is then overwritten from the canvas.
        Image out = image;
        for (std::size_t y = 0; y < image.size(); ++y)
            for (std::size_t x = 0; x < image[0].size(); ++x)
                out[y][x] = at(x0 + static_cast<int>(x), y0 + static_cast<int>(y));
        return out;
    }
    // What is outside the rectangle (x, y, w, h) still holds the sentinel.
    bool untouched_outside(int x0, int y0, int w, int h) const {
        // picture() has a string a row, in which '#' stands for a pixel that no longer holds the
        // sentinel. Changes inside the rectangle are not looked at.
        const auto rows = picture();
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[0].size()); ++x)
                if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' &&
                    (x < x0 || x >= x0 + w || y < y0 || y >= y0 + h))
                    return false;
        return true;
    }
};

// At each depth the image goes to the canvas and into a bitmap, is read out of the bitmap and
// drawn once more. An error in row order or in bit packing would show in one of the comparisons.
TEST_F(Dibs, EveryDepthDrawsUprightAndReadsBack) {
    const Image colour = {{R, B, Y, S, K}, {W, K, R, B, Y}, {S, S, W, R, B}};
    const Image mono = {{K, W, W, K, W}, {W, K, K, W, W}, {K, K, W, W, K}};
    for (int bits : {1, 4, 8, 24}) {
        // One bit allows two colours, so that depth has an image of its own. The other image has
        // five, which fit in 4 bits.
        const Image& image = bits == 1 ? mono : colour;
        Dib dib(image, bits);
        HDC dc = canvas(9, 6);
        EXPECT_EQ(SetDIBitsToDevice(dc, 2, 1, 5, 3, 0, 0, 0, 3, dib.bits.data(), dib.bmi(),
                                    DIB_RGB_COLORS),
                  3)
            << bits;
        EXPECT_EQ(region(2, 1, image), image) << bits;
        EXPECT_TRUE(untouched_outside(2, 1, 5, 3)) << bits;

        // Read back through GetDIBits at the same depth: its table and bits,
        // drawn again, give the same image.
        HBITMAP copy = CreateBitmap(5, 3, 1, 32, nullptr);
        ASSERT_EQ(SetDIBits(dc, copy, 0, 3, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS), 3);
        InfoOut out;
        out.h.biSize = sizeof out.h;
        // The depth asked for is passed in through the header; GetDIBits fills in the size and the
        // table.
        out.h.biBitCount = static_cast<WORD>(bits);
        // Four bytes more than the image needs, filled with a marker that shows any write past its
        // end.
        std::vector<std::uint8_t> read(dib.bits.size() + 4, 0xEE);
        EXPECT_EQ(GetDIBits(dc, copy, 0, 3, read.data(), out.bmi(), DIB_RGB_COLORS), 3) << bits;
        EXPECT_EQ(out.h.biWidth, 5);
        EXPECT_EQ(out.h.biHeight, 3);
        EXPECT_EQ(out.h.biSizeImage, dib.bits.size()) << bits;
        EXPECT_EQ(read[dib.bits.size()], 0xEE) << "nothing past the lines asked for";
        // Clears away the first drawing, so that the comparison below sees the second alone.
        fill(kSentinel);
        SetDIBitsToDevice(dc, 0, 0, 5, 3, 0, 0, 0, 3, read.data(), out.bmi(), DIB_RGB_COLORS);
        EXPECT_EQ(region(0, 0, image), image) << bits;
        DeleteObject(copy);
        // The DC is deleted before the bitmap made for its canvas, since it still has that bitmap
        // selected. The next turn makes a new pair.
        DeleteDC(dc);
        DeleteObject(bitmap_);
    }
}

// These colours are absent from the 4-bit table, so what is checked is the choice of the nearest
// entry as well as the table itself.
TEST_F(Dibs, GetDIBitsTablesAndNearestColours) {
    HDC dc = canvas(4, 1);
    HBITMAP b = CreateBitmap(3, 1, 1, 32, nullptr);
    const Image image = {{RGB(250, 10, 5), RGB(20, 20, 20), RGB(200, 200, 200)}};
    // 24 bits carry the three colours into the bitmap unchanged, leaving GetDIBits as the one step
    // that rounds.
    Dib dib(image, 24);
    SetDIBits(dc, b, 0, 1, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS);
    struct Case {
        int bits;
        unsigned entries[3]; // expected index of each pixel
        COLORREF table_at_9;
    };
    // At 4 bits, (250, 10, 5) is nearest to red at index 9, (20, 20, 20) to black at 0, and (200,
    // 200, 200) to light grey at 7. At 1 bit the two dark pixels give 0 and the light one 1.
    for (Case c : {Case{1, {0, 0, 1}, 0}, Case{4, {9, 0, 7}, R},
                   Case{8, {190, 227, 242}, RGB(166, 202, 240)}}) {
        InfoOut out;
        out.h.biSize = sizeof out.h;
        out.h.biBitCount = static_cast<WORD>(c.bits);
        // Enough for the widest case: three 8-bit pixels padded to 4 bytes.
        std::uint8_t bits[4] = {};
        ASSERT_EQ(GetDIBits(dc, b, 0, 1, bits, out.bmi(), DIB_RGB_COLORS), 1);
        for (int x = 0; x < 3; ++x) {
            std::size_t bit = static_cast<std::size_t>(x) * c.bits;
            // Undoes the packing. At 4 bits, pixel 2 starts at bit 8, so byte 1 is shifted right
            // by 4 and masked with 15.
            unsigned index = (bits[bit / 8] >> (8 - c.bits - bit % 8)) & ((1u << c.bits) - 1);
            EXPECT_EQ(index, c.entries[x]) << c.bits << " at " << x;
        }
        EXPECT_EQ(RGB(out.colors[0].rgbRed, out.colors[0].rgbGreen, out.colors[0].rgbBlue), K);
        // Index 1, 15 or 255 by depth; each of the tables begins with black and ends with white.
        const RGBQUAD& last = out.colors[(1 << c.bits) - 1];
        EXPECT_EQ(RGB(last.rgbRed, last.rgbGreen, last.rgbBlue), W) << c.bits;
        // A one-bit table has two entries, so there is no entry 9 to check.
        if (c.bits > 1) {
            EXPECT_EQ(RGB(out.colors[9].rgbRed, out.colors[9].rgbGreen, out.colors[9].rgbBlue),
                      c.table_at_9)
                << c.bits;
        }
    }
    DeleteObject(b);
}

// With no buffer given, the call describes the image and still answers the number of lines. This
// is how a caller learns what size of buffer to allocate.
TEST_F(Dibs, GetDIBitsWithoutBitsFillsTheHeader) {
    HDC dc = canvas(2, 2);
    HBITMAP colour = CreateBitmap(7, 3, 1, 32, nullptr);
    HBITMAP mono = CreateBitmap(7, 3, 1, 1, nullptr);
    // biBitCount goes in as 0, so the bitmap decides: the 32-bit one is described as 24 bits and
    // the mono one as 1. Seven pixels take 168 bits, or 24 bytes a line, at 24 bits, and 4 bytes a
    // line at 1 bit.
    for (auto [bitmap, depth, size] :
         {std::tuple{colour, 24, 24 * 3}, std::tuple{mono, 1, 4 * 3}}) {
        InfoOut out;
        out.h.biSize = sizeof out.h;
        EXPECT_EQ(GetDIBits(dc, bitmap, 0, 3, nullptr, out.bmi(), DIB_RGB_COLORS), 3);
        EXPECT_EQ(out.h.biWidth, 7);
        EXPECT_EQ(out.h.biHeight, 3);
        EXPECT_EQ(out.h.biPlanes, 1);
        EXPECT_EQ(out.h.biBitCount, depth);
        EXPECT_EQ(out.h.biCompression, static_cast<DWORD>(BI_RGB));
        EXPECT_EQ(out.h.biSizeImage, static_cast<DWORD>(size));
    }
    // The caller's depth is kept and sizes the image.
    InfoOut out;
    out.h.biSize = sizeof out.h;
    out.h.biBitCount = 4;
    EXPECT_EQ(GetDIBits(dc, colour, 0, 3, nullptr, out.bmi(), DIB_RGB_COLORS), 3);
    // Seven pixels of 4 bits are 28 bits, padded to 4 bytes, for three lines.
    EXPECT_EQ(out.h.biSizeImage, 4u * 3);

    std::uint8_t bits[64];
    // A depth of 16 bits is not offered, and the call answers 0.
    out.h.biBitCount = 16;
    EXPECT_EQ(GetDIBits(dc, colour, 0, 3, bits, out.bmi(), DIB_RGB_COLORS), 0);
    // Back to a depth that is accepted, so that each call from here on fails for its own reason:
    // palette colours, no DC, no bitmap.
    out.h.biBitCount = 8;
    EXPECT_EQ(GetDIBits(dc, colour, 0, 3, bits, out.bmi(), DIB_PAL_COLORS), 0);
    EXPECT_EQ(GetDIBits(HDC{}, colour, 0, 3, bits, out.bmi(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(dc, HBITMAP{}, 0, 3, bits, out.bmi(), DIB_RGB_COLORS), 0);
    // The size of the older, shorter header, which is refused.
    out.h.biSize = 12;
    EXPECT_EQ(GetDIBits(dc, colour, 0, 3, bits, out.bmi(), DIB_RGB_COLORS), 0);
    DeleteObject(colour);
    DeleteObject(mono);
}

TEST_F(Dibs, BandsOfScanLinesAreDrawnAndReadAlone) {
    const Image image = {{R, R, R}, {B, B, B}, {Y, Y, Y}, {S, S, S}};
    Dib dib(image, 8);
    HDC dc = canvas(3, 4);
    // Lines 1 and 2 from the bottom, the bits holding only them: rows 2 and 1 from the top.
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 3, 4, 0, 0, 1, 2, dib.bits.data() + dib.stride, dib.bmi(),
                                DIB_RGB_COLORS),
              2);
    // The DIB is as tall as the canvas, so the two lines land where they would in the whole image,
    // and the rows above and below keep the sentinel.
    EXPECT_EQ(picture(), (std::vector<std::string>{"...", "###", "###", "..."}));
    EXPECT_EQ(at(0, 1), B);
    EXPECT_EQ(at(0, 2), Y);
    // A band past the DIB's end is cut to it.
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 3, 4, 0, 0, 3, 9, dib.bits.data() + 3 * dib.stride,
                                dib.bmi(), DIB_RGB_COLORS),
              1);
    EXPECT_EQ(at(0, 0), R);

    // The source's lower-left corner: (1, 2) of the DIB, two by two, is the
    // top-left of the image's rows 0 and 1.
    fill(kSentinel);
    SetDIBitsToDevice(dc, 0, 0, 2, 2, 1, 2, 0, 4, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS);
    EXPECT_EQ(picture(), (std::vector<std::string>{"##.", "##.", "...", "..."}));
    EXPECT_EQ(at(0, 0), R);
    EXPECT_EQ(at(1, 1), B);

    // GetDIBits of lines 1 and 2 gives those lines, bottom one first.
    HBITMAP b = CreateBitmap(3, 4, 1, 32, nullptr);
    SetDIBits(dc, b, 0, 4, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS);
    InfoOut out;
    out.h.biSize = sizeof out.h;
    out.h.biBitCount = 24;
    // Three pixels of 24 bits are 9 bytes, padded to 12 a line.
    std::uint8_t two[2 * 12] = {};
    EXPECT_EQ(GetDIBits(dc, b, 1, 2, two, out.bmi(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(RGB(two[2], two[1], two[0]), Y);
    EXPECT_EQ(RGB(two[12 + 2], two[12 + 1], two[12]), B);
    EXPECT_EQ(GetDIBits(dc, b, 3, 5, two, out.bmi(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(RGB(two[2], two[1], two[0]), R);
    DeleteObject(b);
}

TEST_F(Dibs, StretchDIBitsScalesWithTheDibsOwnColours) {
    // Two by two, one bit: red and blue above, blue and red below.
    const Image image = {{R, B}, {B, R}};
    Dib dib(image, 1);
    HDC dc = canvas(6, 5);
    // Neither colour is in the image. If the one-bit DIB were drawn with the DC's text and
    // background colours instead of its own table, the pixels would come out green or magenta.
    SetTextColor(dc, RGB(0, 255, 0));
    SetBkColor(dc, RGB(255, 0, 255));
    EXPECT_EQ(StretchDIBits(dc, 1, 1, 4, 4, 0, 0, 2, 2, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS,
                            SRCCOPY),
              2);
    // Each source pixel covers a 2 x 2 block: canvas offset (3, 1) comes from image row 0, column
    // 1. The result checked above counts the source's two lines, not the four drawn.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(1 + x, 1 + y),
                      image[static_cast<std::size_t>(y / 2)][static_cast<std::size_t>(x / 2)])
                << x << "," << y;
    EXPECT_TRUE(untouched_outside(1, 1, 4, 4));

    // The bottom-right pixel alone, (1, 0) from the lower-left, inverted.
    fill(kSentinel);
    StretchDIBits(dc, 0, 0, 3, 2, 1, 0, 1, 1, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS,
                  NOTSRCCOPY);
    // The pixel taken is red, (255, 0, 0); inverted it is (0, 255, 255), and it fills the 3 x 2
    // target.
    EXPECT_EQ(at(0, 0), RGB(0, 255, 255));
    EXPECT_EQ(at(2, 1), RGB(0, 255, 255));
    EXPECT_TRUE(untouched_outside(0, 0, 3, 2));

    // Into a monochrome bitmap: dark pixels black, light ones white.
    HDC mono = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateBitmap(2, 1, 1, 1, nullptr);
    SelectObject(mono, bitmap);
    // Yellow and dark blue, one light and one dark, to show which way each falls.
    Dib light({{Y, B}}, 4);
    StretchDIBits(mono, 0, 0, 2, 1, 0, 0, 2, 1, light.bits.data(), light.bmi(), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), W);
    EXPECT_EQ(GetPixel(mono, 1, 0), K);
    // The DC still has the bitmap selected, so it goes first.
    DeleteDC(mono);
    DeleteObject(bitmap);

    // Without a DC or without bits nothing is drawn and the answer is 0, the same for both drawing
    // calls.
    EXPECT_EQ(StretchDIBits(HDC{}, 0, 0, 2, 2, 0, 0, 2, 2, dib.bits.data(), dib.bmi(),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(
        StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, nullptr, dib.bmi(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 2, 2, 0, 0, 0, 2, nullptr, dib.bmi(), DIB_RGB_COLORS), 0);
}

// Run-length encoded bits, as bitmap files carry them, are drawn and set whole
// (their scan lines cannot be told apart); their size comes from the header.
TEST_F(Dibs, RunLengthEncodedBitsAreDrawnWhole) {
    const Image image = {{R, B, B}, {B, B, R}};
    struct {
        BITMAPINFOHEADER h{};
        // In blue, green, red order: entry 0 is R and entry 1 is B.
        RGBQUAD colors[2]{{0, 0, 255, 0}, {128, 0, 0, 0}};
    } info;
    // Bottom row: B B R; top row: R, then two B.
    const std::uint8_t runs[] = {2, 1, 1, 0, 0, 0, 1, 0, 2, 1, 0, 1};
    info.h.biSize = sizeof info.h;
    info.h.biWidth = 3;
    info.h.biHeight = 2;
    info.h.biPlanes = 1;
    info.h.biBitCount = 8;
    info.h.biCompression = BI_RLE8;
    // The encoded length, 12 bytes. In pairs of count and index they read: two of entry 1, one of
    // entry 0, end of line (0, 0), then one of entry 0, two of entry 1, and end of bitmap (0, 1).
    info.h.biSizeImage = sizeof runs;
    info.h.biClrUsed = 2;
    // Valid because the two colours follow the header in the structure, as they do in a
    // BITMAPINFO.
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
    HDC dc = canvas(5, 4);
    EXPECT_EQ(SetDIBitsToDevice(dc, 1, 1, 3, 2, 0, 0, 0, 2, runs, bmi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(region(1, 1, image), image);
    EXPECT_TRUE(untouched_outside(1, 1, 3, 2));

    // The same runs must also decode into a bitmap, where a memory DC reads the pixels back.
    HBITMAP copy = CreateBitmap(3, 2, 1, 32, nullptr);
    EXPECT_EQ(SetDIBits(dc, copy, 0, 2, runs, bmi, DIB_RGB_COLORS), 2);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, copy);
    EXPECT_EQ(GetPixel(memory, 0, 0), R);
    // The bottom right pixel is red and the top right one blue, so this check would fail if the
    // rows came out upside down.
    EXPECT_EQ(GetPixel(memory, 2, 1), R);
    EXPECT_EQ(GetPixel(memory, 1, 0), B);
    // Takes the copy out of the DC before both are deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(copy);

    info.h.biSizeImage = 0; // no size: nothing to tell where the runs end
    EXPECT_EQ(SetDIBitsToDevice(dc, 1, 1, 3, 2, 0, 0, 0, 2, runs, bmi, DIB_RGB_COLORS), 0);
    DeleteDC(dc);
}

} // namespace
} // namespace corvane::gdi::testing
