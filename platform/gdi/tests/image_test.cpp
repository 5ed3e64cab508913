// Bitmaps and icons from resources: DIB decoding by depth, LoadBitmap through
// the kernel's resources and its fault point, icon groups, masks and DrawIcon.
#include <cstring>

#include "corvane/kernel/faults.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/resfile.h"
#include "corvane/kernel/state.h"
#include "gdi_fixture.h"
#include "win16/kernel.h"

namespace corvane::gdi::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A packed DIB: header, palette (0x00RRGGBB each), then rows as given (bottom row first).
Bytes dib(int w, int h, int bits, std::vector<std::uint32_t> palette, std::vector<Bytes> rows) {
    Bytes b;
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(w));
    put32(b, static_cast<std::uint32_t>(h));
    put16(b, 1);
    put16(b, static_cast<unsigned>(bits));
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, static_cast<std::uint32_t>(palette.size()));
    put32(b, 0);
    for (std::uint32_t c : palette) {
        b.push_back(static_cast<std::uint8_t>(c));
        b.push_back(static_cast<std::uint8_t>(c >> 8));
        b.push_back(static_cast<std::uint8_t>(c >> 16));
        b.push_back(0);
    }
    for (Bytes& row : rows) {
        row.resize((row.size() + 3) / 4 * 4, 0);
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

using Images = GdiTest;

TEST_F(Images, DibsOfEveryDepthDecodeBottomUp) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each a 2 x 2 image: top row red, blue; bottom row green, white.
    const std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF;
    std::vector<std::uint32_t> pal = {R, G, B, W};
    Case cases[] = {
        {"4 bits", dib(2, 2, 4, pal, {{0x13}, {0x02}})},
        {"8 bits", dib(2, 2, 8, pal, {{1, 3}, {0, 2}})},
        {"24 bits", dib(2, 2, 24, {}, {{0, 255, 0, 255, 255, 255}, {0, 0, 255, 255, 0, 0}})},
        {"32 bits",
         dib(2, 2, 32, {}, {{0, 255, 0, 0, 255, 255, 255, 0}, {0, 0, 255, 0, 255, 0, 0, 0}})},
    };
    for (const Case& c : cases) {
        auto image = decode_dib(c.bytes);
        ASSERT_TRUE(image) << c.what;
        const Surface& s = image->pixels;
        EXPECT_EQ(s.pixel(0, 0), R) << c.what;
        EXPECT_EQ(s.pixel(1, 0), B) << c.what;
        EXPECT_EQ(s.pixel(0, 1), G) << c.what;
        EXPECT_EQ(s.pixel(1, 1), W) << c.what;
        EXPECT_FALSE(image->black_and_white);
    }
    auto mono = decode_dib(dib(3, 1, 1, {0, W}, {{0xA0}}));
    ASSERT_TRUE(mono);
    EXPECT_TRUE(mono->black_and_white);
    EXPECT_EQ(mono->pixels.pixel(0, 0), W);
    EXPECT_EQ(mono->pixels.pixel(1, 0), 0u);
}

TEST_F(Images, DamagedDibsAreRefusedAtEveryLength) {
    Bytes good = dib(3, 2, 4, {0, 0xFFFFFF}, {{0x01, 0x10}, {0x11, 0x00}});
    ASSERT_TRUE(decode_dib(good));
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_FALSE(decode_dib(std::span(good.data(), n))) << n;
    }
    Bytes wide = good;
    wide[4] = 0xFF; // width 255: the rows no longer fit
    EXPECT_FALSE(decode_dib(wide));
    Bytes compressed = good;
    compressed[16] = 3; // bit fields: not a classic compression
    EXPECT_FALSE(decode_dib(compressed));
    compressed[16] = BI_RLE8; // on 4 bits a pixel
    EXPECT_FALSE(decode_dib(compressed));
    Bytes colours = good;
    colours[32] = 17; // more colours than 4 bits can index
    EXPECT_FALSE(decode_dib(colours));
}

// A run-length encoded DIB: the header of `dib` with its compression, and the runs.
Bytes rle_dib(int w, int h, int bits, std::vector<std::uint32_t> palette, const Bytes& runs) {
    Bytes b = dib(w, h, bits, std::move(palette), {});
    b[16] = bits == 8 ? BI_RLE8 : BI_RLE4;
    b[20] = static_cast<std::uint8_t>(runs.size());
    b.insert(b.end(), runs.begin(), runs.end());
    return b;
}

TEST_F(Images, RunLengthEncodedDibsDecodeAsTheirRunsSay) {
    const std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF;
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::vector<std::uint32_t>> rows; // from the top
    };
    const Case cases[] = {
        // Bottom row: a run of three; then three indexes as they are (padded to
        // a word); then a move right by one and a run of two. Skipped pixels
        // keep index 0; the last row is never reached.
        {"RLE8",
         rle_dib(4, 4, 8, {R, G, B, W},
                 {3, 1, 0, 0, 0, 3, 2, 3, 0, 0, 0, 0, 0, 2, 1, 0, 2, 3, 0, 1}),
         {{R, R, R, R}, {R, W, W, R}, {B, W, R, R}, {G, G, G, R}}},
        // Runs alternate their two indexes; a run past the right edge is cut;
        // five indexes as they are take three bytes and a pad byte.
        {"RLE4",
         rle_dib(3, 2, 4, {R, G, B, W}, {5, 0x12, 0, 0, 0, 5, 0x30, 0x12, 0x30, 0, 0, 1}),
         {{W, R, G}, {G, B, G}}},
        // A move down past the top, and data that ends without its end mark.
        {"RLE8, moved out", rle_dib(2, 2, 8, {R, G}, {1, 1, 0, 2, 0, 5, 2, 1}), {{R, R}, {G, R}}},
    };
    for (const Case& c : cases) {
        auto image = decode_dib(c.bytes);
        ASSERT_TRUE(image) << c.what;
        for (std::size_t y = 0; y < c.rows.size(); ++y)
            for (std::size_t x = 0; x < c.rows[y].size(); ++x)
                EXPECT_EQ(image->pixels.pixel(static_cast<int>(x), static_cast<int>(y)),
                          c.rows[y][x])
                    << c.what << " at " << x << ", " << y;
        // Every cut of the runs decodes, reading nothing past its end.
        const std::size_t runs_at = c.bytes.size() - c.bytes[20];
        for (std::size_t n = runs_at; n < c.bytes.size(); ++n) {
            Bytes cut(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(n));
            cut[20] = 0;
            EXPECT_TRUE(decode_dib(cut)) << c.what << " cut to " << n;
        }
    }
    // Past a megapixel, the image must be one its runs could fill (4,096
    // pixels a byte): four megapixels of background from ten bytes are refused,
    // from 1,100 bytes of runs read.
    std::string why;
    Bytes empty = rle_dib(2048, 2048, 8, {R, G}, Bytes(10, 0));
    EXPECT_FALSE(decode_dib(empty, &why));
    EXPECT_EQ(why, "run-length encoded, and larger than its runs could fill");
    Bytes runs(1100, 0); // rows ended one after another
    runs[runs.size() - 1] = 1;
    Bytes filled = rle_dib(2048, 2048, 8, {R, G}, runs);
    filled[20] = 0; // its size: the rest of the bytes
    auto big = decode_dib(filled);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->pixels.pixel(2047, 0), R);

    Bytes top_down = cases[0].bytes;
    top_down[11] = 0xFF; // a negative height: runs only go bottom up
    top_down[8] = 0xFC;
    top_down[9] = top_down[10] = 0xFF;
    EXPECT_FALSE(decode_dib(top_down, &why));
    EXPECT_EQ(why, "run-length encoded from the top down");
}

class Resources : public GdiTest {
protected:
    void TearDown() override {
        if (module_) {
            kernel::unregister_module(module_);
        }
        kernel::reset_faults();
        GdiTest::TearDown();
    }
    void add(std::uint16_t type, std::uint16_t id, const Bytes& data) {
        kernel::append_res(res_, kernel::ResName::from_ordinal(type),
                           kernel::ResName::from_ordinal(id), 0x1030, data);
    }
    HINSTANCE load() {
        module_ = kernel::register_module(res_, "gditest");
        return module_;
    }
    Bytes res_;
    HINSTANCE module_{};
};

TEST_F(Resources, LoadBitmapReadsAFourBitDib) {
    std::vector<std::uint32_t> pal(16, 0);
    pal[1] = 0x800000;
    pal[9] = 0x00FFFF;
    add(kernel::kResBitmap, 7, dib(3, 2, 4, pal, {{0x91, 0x90}, {0x19, 0x10}}));
    add(kernel::kResBitmap, 8, dib(2, 1, 1, {0xFFFFFF, 0}, {{0x40}}));
    HINSTANCE inst = load();
    ASSERT_TRUE(inst);
    HBITMAP b = LoadBitmap(inst, MAKEINTRESOURCE(7));
    ASSERT_TRUE(b);
    BITMAP bm{};
    ASSERT_EQ(GetObject(b, sizeof bm, &bm), 14);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    const Surface* s = bitmap_surface(b);
    EXPECT_EQ(s->pixel(0, 0), 0x800000u); // top row is the last stored
    EXPECT_EQ(s->pixel(1, 0), 0x00FFFFu);
    EXPECT_EQ(s->pixel(2, 0), 0x800000u);
    EXPECT_EQ(s->pixel(0, 1), 0x00FFFFu);
    EXPECT_EQ(s->pixel(2, 1), 0x00FFFFu);

    // Copied unchanged through a memory DC, as the tab drawing does it.
    HDC dc = canvas(5, 4);
    HDC mem = CreateCompatibleDC(HDC{});
    HGDIOBJ old = SelectObject(mem, b);
    BitBlt(dc, 1, 1, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    EXPECT_EQ(pixel_from_colorref(at(2, 1)), 0x00FFFFu);
    EXPECT_EQ(pixel_from_colorref(at(3, 2)), 0x00FFFFu);
    EXPECT_EQ(at(4, 1), kSentinel);

    HBITMAP mono = LoadBitmap(inst, MAKEINTRESOURCE(8));
    EXPECT_TRUE(bitmap_is_mono(mono));
    EXPECT_FALSE(LoadBitmap(inst, MAKEINTRESOURCE(99)));
    EXPECT_FALSE(LoadBitmap(HINSTANCE{}, MAKEINTRESOURCE(7)));
    EXPECT_EQ(kernel::kernel_counts().loaded_resources, 0u); // every copy freed again
    DeleteObject(b);
    DeleteObject(mono);
}

TEST_F(Resources, LoadBitmapFaultPoint) {
    add(kernel::kResBitmap, 1, dib(1, 1, 24, {}, {{1, 2, 3}}));
    HINSTANCE inst = load();
    kernel::reset_faults();
    kernel::arm_fault(kernel::FaultPoint::LoadBitmap, 1);
    EXPECT_FALSE(LoadBitmap(inst, MAKEINTRESOURCE(1)));
    HBITMAP b = LoadBitmap(inst, MAKEINTRESOURCE(1));
    EXPECT_TRUE(b);
    DeleteObject(b);
}

// Loading one resource again gives a bitmap of its own with the same pixels;
// a module registered after the first one went reads its own image.
TEST_F(Resources, LoadBitmapGivesEachCallItsOwnBitmap) {
    add(kernel::kResBitmap, 1, dib(1, 1, 24, {}, {{0x30, 0x20, 0x10}}));
    HINSTANCE inst = load();
    ASSERT_TRUE(inst);
    const std::size_t before = gdi_counts().bitmaps;
    HBITMAP a = LoadBitmap(inst, MAKEINTRESOURCE(1));
    HBITMAP b = LoadBitmap(inst, MAKEINTRESOURCE(1));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(gdi_counts().bitmaps, before + 2);
    HDC mem = CreateCompatibleDC(HDC{});
    HGDIOBJ old = SelectObject(mem, a);
    SetPixel(mem, 0, 0, RGB(1, 2, 3));
    SelectObject(mem, old);
    DeleteDC(mem);
    EXPECT_EQ(bitmap_surface(b)->pixel(0, 0), 0x102030u);
    HBITMAP c = LoadBitmap(inst, MAKEINTRESOURCE(1));
    EXPECT_EQ(bitmap_surface(c)->pixel(0, 0), 0x102030u);
    for (HBITMAP h : {a, b, c}) {
        DeleteObject(h);
    }
    EXPECT_EQ(gdi_counts().bitmaps, before);

    kernel::unregister_module(module_);
    res_.clear();
    add(kernel::kResBitmap, 1, dib(1, 1, 24, {}, {{0x03, 0x02, 0x01}}));
    inst = load();
    ASSERT_TRUE(inst);
    HBITMAP d = LoadBitmap(inst, MAKEINTRESOURCE(1));
    ASSERT_TRUE(d);
    EXPECT_EQ(bitmap_surface(d)->pixel(0, 0), 0x010203u);
    DeleteObject(d);
}

// An RT_ICON image: a DIB of twice the height, XOR rows then AND rows, bottom-up.
Bytes icon_image(int size, std::uint32_t color) {
    Bytes b = dib(size, size * 2, 24, {}, {});
    std::size_t xor_stride = (static_cast<std::size_t>(size) * 3 + 3) / 4 * 4;
    std::size_t and_stride = (static_cast<std::size_t>(size) + 31) / 32 * 4;
    for (int y = 0; y < size; ++y) {
        Bytes row(xor_stride, 0);
        for (int x = 0; x < size; ++x) {
            // Row y from the bottom; a 2-pixel square at the top-left is white over a keep mask.
            bool corner = x < 2 && y >= size - 2;
            std::uint32_t c = corner ? 0xFFFFFF : x < size / 2 ? color : 0;
            row[x * 3] = static_cast<std::uint8_t>(c);
            row[x * 3 + 1] = static_cast<std::uint8_t>(c >> 8);
            row[x * 3 + 2] = static_cast<std::uint8_t>(c >> 16);
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    for (int y = 0; y < size; ++y) {
        Bytes row(and_stride, 0);
        for (int x = 0; x < size; ++x) {
            bool corner = x < 2 && y >= size - 2;
            bool keep = corner || x >= size / 2; // the right half is transparent
            if (keep) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

TEST_F(Resources, LoadIconPicksThirtyTwoAndDrawsThroughItsMasks) {
    add(kernel::kResIcon, 1, icon_image(16, 0x00FF00));
    add(kernel::kResIcon, 2, icon_image(32, 0xFF0000));
    Bytes group;
    put16(group, 0);
    put16(group, 1);
    put16(group, 2);
    for (auto [size, id] : {std::pair{16, 1}, std::pair{32, 2}}) {
        group.push_back(static_cast<std::uint8_t>(size));
        group.push_back(static_cast<std::uint8_t>(size));
        group.push_back(0);
        group.push_back(0);
        put16(group, 1);
        put16(group, 24);
        put32(group, 0);
        put16(group, static_cast<unsigned>(id));
    }
    add(kernel::kResGroupIcon, 5, group);
    HINSTANCE inst = load();
    HICON icon = LoadIcon(inst, MAKEINTRESOURCE(5));
    ASSERT_TRUE(icon);
    EXPECT_EQ(LoadIcon(inst, MAKEINTRESOURCE(5)), icon); // the same icon again
    EXPECT_FALSE(LoadIcon(inst, MAKEINTRESOURCE(6)));

    HDC dc = canvas(34, 34);
    ASSERT_TRUE(DrawIcon(dc, 1, 1, icon));
    EXPECT_EQ(pixel_from_colorref(at(5, 10)), 0xFF0000u); // opaque left half
    EXPECT_EQ(at(20, 10), kSentinel);                     // transparent right half
    EXPECT_EQ(at(1, 1), kSentinel ^ 0xFFFFFF);            // mask kept, image white: inverted
    EXPECT_EQ(at(0, 0), kSentinel);
    EXPECT_EQ(at(16, 33), kSentinel);
    EXPECT_TRUE(DestroyIcon(icon)); // shared: stays usable
    EXPECT_TRUE(DrawIcon(dc, 1, 1, icon));
}

TEST_F(Images, StockIconsAreDrawnWithTransparentCorners) {
    for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        HICON icon = LoadIcon(HINSTANCE{}, id);
        ASSERT_TRUE(icon);
        EXPECT_EQ(LoadIcon(HINSTANCE{}, id), icon);
        HDC dc = canvas(34, 34);
        DrawIcon(dc, 1, 1, icon);
        EXPECT_EQ(at(1, 1), kSentinel) << "corner";
        EXPECT_NE(at(17, 17), kSentinel) << "centre";
        EXPECT_GT(painted(), 300);
        reset_gdi();
    }
    EXPECT_FALSE(LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(1)));
    EXPECT_EQ(gdi_counts().icons, 0u);
}

// Under a clip with holes, and hanging over the canvas edge, an icon changes
// exactly the pixels of its unclipped drawing that the clip holds.
TEST_F(Images, ClippedIconChangesOnlyPixelsInsideTheClip) {
    HICON icon = LoadIcon(HINSTANCE{}, IDI_EXCLAMATION);
    ASSERT_TRUE(icon);
    HDC dc = canvas(40, 48);
    DrawIcon(dc, 12, 10, icon);
    auto whole = picture();
    fill(kSentinel);
    ExcludeClipRect(dc, 20, 0, 24, 40);
    ExcludeClipRect(dc, 0, 25, 40, 27);
    DrawIcon(dc, 12, 10, icon);
    auto clipped = picture();
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool hole = (x >= 20 && x < 24) || (y >= 25 && y < 27);
            EXPECT_EQ(clipped[y][x], hole ? '.' : whole[y][x]) << x << "," << y;
        }
    }
    SelectClipRgn(dc, HRGN{});
    fill(kSentinel);
    DrawIcon(dc, 20, -8, icon); // its top left quarter lies off the canvas
    const auto moved = picture();
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 40; ++x) { // the icon's rows 8 to 31 land on rows 0 to 23
            EXPECT_EQ(moved[y][x], x >= 20 && y < 24 ? whole[y + 18][x - 8] : '.') << x << "," << y;
        }
    }
}

TEST_F(Images, CreateIconAndDestroyIcon) {
    std::uint8_t and_bits[2 * 2] = {0x40, 0, 0x40, 0}; // 2 x 2: column 1 keeps
    std::uint8_t xor_bits[2 * 2] = {0x00, 0, 0xC0, 0}; // row 1 white
    HICON icon = CreateIcon(HINSTANCE{}, 2, 2, 1, 1, and_bits, xor_bits);
    ASSERT_TRUE(icon);
    EXPECT_EQ(gdi_counts().icons, 1u);
    EXPECT_EQ(gdi_counts().bitmaps, 0u);
    HDC dc = canvas(2, 2);
    DrawIcon(dc, 0, 0, icon);
    EXPECT_EQ(at(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(at(1, 0), kSentinel);
    EXPECT_EQ(at(0, 1), RGB(255, 255, 255));
    EXPECT_EQ(at(1, 1), kSentinel ^ 0xFFFFFF);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(dc, 0, 0, icon));
}

TEST_F(Images, IconGroupsAndImagesAreParsedWithBounds) {
    Bytes group = {0, 0, 1, 0, 1, 0};
    Bytes entry = {32, 32, 16, 0, 1, 0, 4, 0, 0, 0, 0, 0, 9, 0};
    group.insert(group.end(), entry.begin(), entry.end());
    auto parsed = parse_icon_group(group);
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)[0].id, 9);
    for (std::size_t n = 0; n < group.size(); ++n) {
        EXPECT_FALSE(parse_icon_group(std::span(group.data(), n))) << n;
    }
    Bytes icon = icon_image(16, 0xFF0000);
    ASSERT_TRUE(decode_icon(icon));
    for (std::size_t n = 0; n < icon.size(); ++n) {
        EXPECT_FALSE(decode_icon(std::span(icon.data(), n))) << n;
    }
    std::vector<IconDirEntry> choices = {
        {16, 16, 16, 4, 1}, {32, 32, 16, 4, 2}, {32, 32, 0, 8, 3}, {48, 48, 0, 24, 4}};
    EXPECT_EQ(best_icon(choices), 2u);
}

} // namespace
} // namespace corvane::gdi::testing
