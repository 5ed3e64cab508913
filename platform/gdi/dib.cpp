// Device-independent bitmaps: the bounded decoder, CreateDIBitmap, SetDIBits,
// the DIB blits, GetDIBits, LoadBitmap, and the icon resource formats that
// LoadIcon reads.
//
// Sections:
//   Reading          little-endian fields from untrusted bytes
//   Decoding         headers, colour tables, rows of 1 to 32 bits
//   Icons            RT_GROUP_ICON directories and RT_ICON images
//   API              CreateDIBitmap, SetDIBits, SetDIBitsToDevice, StretchDIBits,
//                    GetDIBits, LoadBitmap
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "corvane/gdi/image.h"
#include "corvane/kernel/faults.h"
#include "corvane/kernel/module.h"
#include "internal.h"
#include "win16/kernel.h"

namespace corvane::gdi {

using namespace detail;

namespace {

// ---- Reading ----------------------------------------------------------------

std::uint32_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (std::uint32_t{b[at + 1]} << 8);
}
// Neither reader checks bounds, so the caller must already know that at + 3 lies inside the span.
// The bytes 28 00 00 00 read as 40.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return u16(b, at) | (u16(b, at + 2) << 16);
}

// ---- Decoding ---------------------------------------------------------------

constexpr long long kRleFreePixels = 1LL << 20;
constexpr long long kRlePixelsPerByte = 4096;

// What read_layout has worked out and checked about one image. The decoders index the bytes
// without further checks on the strength of it, so it must be used with the same span it was read
// from.
struct DibLayout {
    int width = 0;
    int height = 0; // rows of the image (an icon's XOR part only)
    // Set by a negative height in the header: the first stored row is then the top one.
    bool top_down = false;
    int bits = 0;
    // Empty above 8 bits a pixel, and possibly shorter than the index range below that.
    std::vector<std::uint32_t> palette; // pixels 0x00RRGGBB
    std::size_t bits_offset = 0;        // where the rows start
    // Bytes from one stored row to the next, a multiple of 4. Run-length encoded images have no
    // fixed rows and do not use it.
    std::size_t stride = 0;
    int rle = 0;               // 4 or 8: the pixels are run-length encoded
    std::size_t rle_bytes = 0; // and take this many bytes from bits_offset
};

// Reads a header and colour table; `icon` halves the header's height (the
// XOR image above its mask). On refusal `why` says what was wrong.
std::optional<DibLayout> read_layout(std::span<const std::uint8_t> b, bool icon, const char*& why) {
    // Callers pass string literals, so the pointer left in why stays valid after the return.
    auto refuse = [&](const char* reason) {
        why = reason;
        return std::nullopt;
    };
    // Twelve bytes hold the smallest header, which makes the reads in the 12-byte branch below
    // fall inside the span.
    if (b.size() < 12) {
        return refuse("shorter than a bitmap header");
    }
    DibLayout d;
    std::uint32_t header = u32(b, 0);
    std::size_t colors = 0;
    std::size_t entry = 4;
    long long height = 0;
    // The old header form has 16-bit sizes and colour entries of three bytes. It has no field for
    // the number of colours, so the table is taken to be full.
    if (header == 12) {
        d.width = static_cast<int>(u16(b, 4));
        height = static_cast<std::int16_t>(u16(b, 6));
        if (u16(b, 8) != 1) {
            return refuse("more than one plane");
        }
        d.bits = static_cast<int>(u16(b, 10));
        entry = 3;
        // The depth is not yet checked here. A depth of 3 would get 8 entries for the moment and
        // is refused by the list of depths further down.
        if (d.bits <= 8) {
            colors = std::size_t{1} << d.bits;
        }
    } else if (header >= 40 && header <= b.size()) {
        d.width = static_cast<std::int32_t>(u32(b, 4));
        height = static_cast<std::int32_t>(u32(b, 8));
        if (u16(b, 12) != 1) {
            return refuse("more than one plane");
        }
        d.bits = static_cast<int>(u16(b, 14));
        const std::uint32_t compression = u32(b, 16);
        if (compression == BI_RLE8 || compression == BI_RLE4) {
            d.rle = compression == BI_RLE8 ? 8 : 4;
            if (d.bits != d.rle) {
                return refuse("run-length encoded with other bits a pixel than its encoding's");
            }
            if (icon) {
                return refuse("an icon image run-length encoded");
            }
            d.rle_bytes = u32(b, 20);
        } else if (compression != BI_RGB) {
            return refuse("compressed other than by RLE4 or RLE8");
        }
        std::uint32_t used = u32(b, 32);
        if (d.bits <= 8) {
            std::size_t full = std::size_t{1} << d.bits;
            // Refusing a larger count also bounds the table at 256 entries, so the size sums below
            // cannot overflow.
            if (used > full) {
                return refuse("more colours used than its bits a pixel hold");
            }
            // Zero means a full table: at 4 bits a pixel, 16 colours.
            colors = used ? used : full;
        } else {
            // The table is only stepped over to find the pixels; its colours are not loaded.
            colors = std::min<std::uint32_t>(used, 256); // an optional table nobody needs
        }
    } else {
        return refuse(header >= 40 ? "its header runs past the end" : "no bitmap header");
    }
    if (d.bits != 1 && d.bits != 4 && d.bits != 8 && d.bits != 16 && d.bits != 24 && d.bits != 32) {
        return refuse("not 1, 4, 8, 16, 24 or 32 bits a pixel");
    }
    if (icon) {
        // An icon's header counts the image and its mask together, so a 32 x 32 icon says 64.
        // Requiring a positive height also means that icons are stored bottom row first.
        if (height <= 0 || height % 2 != 0) {
            return refuse("its height is not that of an image and its mask");
        }
        height /= 2;
    }
    d.top_down = height < 0;
    if (d.top_down && d.rle) {
        return refuse("run-length encoded from the top down");
    }
    // Held as long long so that negating the lowest 32-bit height does not overflow.
    long long rows = height < 0 ? -height : height;
    if (d.width <= 0 || rows <= 0) {
        return refuse("no pixels wide or high");
    }
    // rows is long long, so the product is formed in 64 bits and cannot wrap before it is
    // compared.
    if (d.width > kMaxBitmapSide || rows > kMaxBitmapSide || d.width * rows > kMaxBitmapPixels) {
        return refuse("larger than a bitmap may be");
    }
    d.height = static_cast<int>(rows);
    // The table starts where the header says it ends, so headers longer than 40 bytes work
    // although their extra fields are not read.
    std::size_t table = header;
    if (table + colors * entry > b.size()) {
        return refuse("its colour table runs past the end");
    }
    if (d.bits <= 8) {
        d.palette.resize(colors);
        for (std::size_t i = 0; i < colors; ++i) {
            std::size_t at = table + i * entry;
            // Entries are stored blue, green, red: the bytes 10 20 30 in hex give 0x302010. The
            // fourth byte of a long entry is ignored.
            d.palette[i] =
                (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 1]} << 8) | b[at];
        }
    }
    d.bits_offset = table + colors * entry;
    // Rounds the row's bits up to whole 32-bit units: three pixels of 24 bits are 72 bits, which
    // take three units, or 12 bytes.
    d.stride = (static_cast<std::size_t>(d.width) * d.bits + 31) / 32 * 4;
    if (d.rle) {
        // The size in the header bounds the runs; without one they take the rest.
        const std::size_t rest = b.size() - d.bits_offset;
        d.rle_bytes = d.rle_bytes && d.rle_bytes < rest ? d.rle_bytes : rest;
        // A few bytes of runs can leave a whole image to its background: past a
        // megapixel an image is read only as far as its runs give 4,096 pixels a
        // byte, so what it costs stays tied to its size.
        const long long pixels = static_cast<long long>(d.width) * d.height;
        // The two limits meet at 256 bytes of runs, where 256 x 4,096 is the free 1,048,576
        // pixels. With 512 bytes the bound is 2,097,152.
        if (pixels > std::max<long long>(kRleFreePixels,
                                         kRlePixelsPerByte * static_cast<long long>(d.rle_bytes))) {
            return refuse("run-length encoded, and larger than its runs could fill");
        }
    } else if (d.bits_offset + d.stride * d.height > b.size()) {
        return refuse("its pixels run past the end");
    }
    return d;
}

// Gives a refusal's reason to a caller that asked for it.
std::nullopt_t refused(std::string* why, const char* reason) {
    // The return type nullopt_t converts to an optional of whatever type the caller returns, so
    // callers can return this call directly. The reason is copied into the caller's string.
    if (why) {
        *why = reason;
    }
    return std::nullopt;
}

// Expects a depth that read_layout accepted, a whole row and an x within the width. The result is
// 0x00RRGGBB.
std::uint32_t pixel_at(const DibLayout& d, const std::uint8_t* row, int x) {
    switch (d.bits) {
    case 1:
    case 4:
    case 8: {
        std::size_t bit = static_cast<std::size_t>(x) * d.bits;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 is bit 12, so byte 1 is
        // shifted by 0 and masked to its low half.
        unsigned v = (row[bit / 8] >> (8 - d.bits - bit % 8)) & ((1u << d.bits) - 1);
        // A table may hold fewer colours than the bits can index; an index past its end gives
        // black.
        return v < d.palette.size() ? d.palette[v] : 0;
    }
    case 16: {
        // Five bits each of red, green and blue from the top down; the highest bit is ignored.
        unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);
        // Repeating the top bits at the bottom spreads 0 to 31 over 0 to 255: 31 becomes 255 and
        // 16 becomes 132, where a plain shift would stop at 248.
        auto five = [](unsigned c) { return (c << 3) | (c >> 2); };
        return (five((v >> 10) & 31) << 16) | (five((v >> 5) & 31) << 8) | five(v & 31);
    }
    case 24:
        return (std::uint32_t{row[x * 3 + 2]} << 16) | (std::uint32_t{row[x * 3 + 1]} << 8) |
               row[x * 3];
    // After read_layout's check this can only be 32 bits a pixel. The fourth byte is dropped, not
    // used as alpha.
    default:
        return (std::uint32_t{row[x * 4 + 2]} << 16) | (std::uint32_t{row[x * 4 + 1]} << 8) |
               row[x * 4];
    }
}

// Image row y (0 = top) of the rows starting at `offset`.
const std::uint8_t* row_of(std::span<const std::uint8_t> b, const DibLayout& d, std::size_t offset,
                           std::size_t stride, int y) {
    // In a bottom-up image of 10 rows, the top row is stored tenth, at index 9.
    int stored = d.top_down ? y : d.height - 1 - y;
    return b.data() + offset + static_cast<std::size_t>(stored) * stride;
}

// Run-length encoded pixels, bottom row first: a count and a colour index
// (RLE4: two, alternating) repeat; a 0 escape ends a row (0), the image (1),
// moves on by dx, dy (2), or gives that many indexes as they are, padded to a
// word. Pixels the runs skip or do not reach keep index 0; runs past the right
// edge are cut; runs cut short by the end of the data end the image.
void decode_rle(std::span<const std::uint8_t> b, const DibLayout& d, Surface& out) {
    // read_layout has already cut rle_bytes to what follows the table, so this subspan stays
    // inside b.
    const std::span<const std::uint8_t> runs = b.subspan(d.bits_offset, d.rle_bytes);
    const std::uint32_t background = d.palette.empty() ? 0 : d.palette[0];
    out.resize(d.width, d.height);
    // The background must go in first, because the runs may jump over pixels or end early and
    // nothing fills those afterwards.
    for (int y = 0; y < d.height; ++y) {
        std::fill_n(out.row(y), d.width, background);
    }
    long long x = 0;
    long long y = 0; // from the bottom
    // Writes one pixel if it lies inside the image and moves on either way, so data past the right
    // edge is used up without being drawn. y counts from the bottom and is turned round to find
    // the surface's row.
    auto put = [&](unsigned index) {
        if (x < d.width && y < d.height) {
            out.row(d.height - 1 - static_cast<int>(y))[x] =
                index < d.palette.size() ? d.palette[index] : 0;
        }
        ++x;
    };
    std::size_t i = 0;
    // Commands are at least two bytes long and are used up on each pass, so the loop ends. A lone
    // last byte is ignored.
    while (i + 1 < runs.size() && y < d.height) {
        const unsigned count = runs[i];
        const unsigned value = runs[i + 1];
        i += 2;
        if (count > 0) {
            for (unsigned k = 0; k < count && x < d.width; ++k) {
                // In RLE4 the high half comes first: a count of 5 with 0x12 draws 1, 2, 1, 2, 1.
                put(d.rle == 8 ? value : (k % 2 ? value & 0x0F : value >> 4));
            }
            continue;
        }
        if (value == 0) {
            // Running past the right edge does not start a new row by itself; this escape does,
            // and a jump can also move up.
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (i + 1 >= runs.size()) {
                break;
            }
            // Both steps are unsigned, so a jump goes right and up, never back. It may leave the
            // image: put then draws nothing, and a y past the top ends the loop.
            x += runs[i];
            y += runs[i + 1];
            i += 2;
        } else {
            // Values here run from 3 to 255. In RLE4 five indexes take three bytes, the last half
            // unused.
            const std::size_t bytes = d.rle == 8 ? value : (value + 1) / 2;
            if (i + bytes > runs.size()) {
                break;
            }
            // This loop does not stop at the right edge, since put does the cutting.
            for (unsigned k = 0; k < value; ++k) {
                const unsigned byte = runs[i + (d.rle == 8 ? k : k / 2)];
                put(d.rle == 8 ? byte : (k % 2 ? byte & 0x0F : byte >> 4));
            }
            // Steps over the padding as well: three bytes of indexes move on by four. Without it
            // the next command would be read from the padding byte.
            i += bytes + bytes % 2;
        }
    }
}

// Sizes the surface and fills it top row first, whichever way the rows are stored. The layout must
// describe these same bytes.
void decode_rows(std::span<const std::uint8_t> b, const DibLayout& d, Surface& out) {
    if (d.rle) {
        decode_rle(b, d, out);
        return;
    }
    out.resize(d.width, d.height);
    for (int y = 0; y < d.height; ++y) {
        const std::uint8_t* row = row_of(b, d, d.bits_offset, d.stride, y);
        std::uint32_t* dst = out.row(y);
        for (int x = 0; x < d.width; ++x) {
            dst[x] = pixel_at(d, row, x);
        }
    }
}

// Accepts both a bitmap file and a bare DIB as resources hold it. The file header's own fields are
// not consulted; the pixels are located from the DIB header alone.
std::span<const std::uint8_t> without_file_header(std::span<const std::uint8_t> b) {
    if (b.size() >= 14 && b[0] == 'B' && b[1] == 'M') {
        return b.subspan(14);
    }
    return b;
}

} // namespace

std::optional<DibImage> decode_dib(std::span<const std::uint8_t> bytes, std::string* why) {
    // This has to happen before the layout is read, since the offsets in the layout count from the
    // DIB header.
    bytes = without_file_header(bytes);
    const char* reason = nullptr;
    auto layout = read_layout(bytes, false, reason);
    if (!layout) {
        return refused(why, reason);
    }
    DibImage image;
    decode_rows(bytes, *layout, image.pixels);
    const auto& pal = layout->palette;
    // True for 1-bit images whose two colours are pure black and pure white, in either order.
    // LoadBitmap makes a monochrome bitmap of these; a two-colour image in other colours stays a
    // colour bitmap.
    image.black_and_white =
        layout->bits == 1 && pal.size() == 2 &&
        ((pal[0] == 0 && pal[1] == 0xFFFFFF) || (pal[0] == 0xFFFFFF && pal[1] == 0));
    return image;
}

// ---- Icons ------------------------------------------------------------------

std::optional<IconImage> decode_icon(std::span<const std::uint8_t> bytes, std::string* why) {
    const char* reason = nullptr;
    auto layout = read_layout(bytes, true, reason);
    if (!layout) {
        return refused(why, reason);
    }
    // The mask has 1 bit a pixel whatever the image's depth, with its own padding: 48 pixels wide
    // gives 8 bytes a row.
    std::size_t mask_stride = (static_cast<std::size_t>(layout->width) + 31) / 32 * 4;
    // The mask follows the image's last row directly. read_layout has checked the image's rows but
    // not the mask, hence the test below.
    std::size_t mask_offset = layout->bits_offset + layout->stride * layout->height;
    if (mask_offset + mask_stride * layout->height > bytes.size()) {
        return refused(why, "its mask runs past the end");
    }
    IconImage icon;
    decode_rows(bytes, *layout, icon.image);
    // One entry a pixel, top row first, holding the mask bit as 0 or 1.
    icon.mask.resize(static_cast<std::size_t>(layout->width) * layout->height);
    for (int y = 0; y < layout->height; ++y) {
        const std::uint8_t* row = row_of(bytes, *layout, mask_offset, mask_stride, y);
        for (int x = 0; x < layout->width; ++x) {
            // The leftmost pixel is the highest bit: x = 0 shifts by 7, and x = 9 takes byte 1
            // shifted by 6.
            icon.mask[static_cast<std::size_t>(y * layout->width + x)] =
                (row[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    return icon;
}

namespace {

// The number of 14-byte entries of an icon (type 1) or cursor (type 2)
// directory, or 0 when the header is not one or the entries do not fit.
std::size_t group_entries(std::span<const std::uint8_t> b, unsigned type, std::string* why) {
    // The length test comes first, as the two reads after it rely on it.
    if (b.size() < 6 || u16(b, 0) != 0 || u16(b, 2) != type) {
        refused(why, type == 1 ? "not an icon directory" : "not a cursor directory");
        return 0;
    }
    const std::size_t count = u16(b, 4);
    if (count == 0) {
        refused(why, "a directory of no images");
        return 0;
    }
    // The count is a 16-bit value, so this sum cannot overflow. Once it passes, the parsers can
    // read their entries without further checks.
    if (6 + count * 14 > b.size()) {
        refused(why, "its directory runs past the end");
        return 0;
    }
    return count;
}

} // namespace

// Lists the images an icon directory offers, in stored order; the images themselves are separate
// resources, found by id. A returned list has at least one entry.
std::optional<std::vector<IconDirEntry>> parse_icon_group(std::span<const std::uint8_t> b,
                                                          std::string* why) {
    const std::size_t count = group_entries(b, 1, why);
    // group_entries has already filled why, so nothing is added here.
    if (count == 0) {
        return std::nullopt;
    }
    std::vector<IconDirEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 6 + i * 14;
        IconDirEntry e;
        // A byte cannot hold 256, so the format writes that size as 0.
        e.width = b[at] ? b[at] : 256;
        e.height = b[at + 1] ? b[at + 1] : 256;
        e.colors = b[at + 2];
        // May be 0 in a directory that gives just a colour count; best_icon then works from the
        // colours.
        e.bit_count = static_cast<int>(u16(b, at + 6));
        e.id = static_cast<std::uint16_t>(u16(b, at + 12));
        entries.push_back(e);
    }
    return entries;
}

// A cursor image is an icon image behind four bytes of hot spot, x and then y, so decode_icon does
// the rest.
std::optional<CursorImage> decode_cursor(std::span<const std::uint8_t> b, std::string* why) {
    if (b.size() < 4) {
        return refused(why, "shorter than its hot spot");
    }
    // The hot spot must be cut off first, because the layout's offsets count from the start of the
    // bitmap header.
    auto image = decode_icon(b.subspan(4), why);
    if (!image) {
        return std::nullopt;
    }
    return CursorImage{static_cast<int>(u16(b, 0)), static_cast<int>(u16(b, 2)), std::move(*image)};
}

// Same 14-byte entries as an icon directory, but the first four bytes are a 16-bit width and
// height instead of two byte sizes, a colour count and a spare byte.
std::optional<std::vector<IconDirEntry>> parse_cursor_group(std::span<const std::uint8_t> b,
                                                            std::string* why) {
    const std::size_t count = group_entries(b, 2, why);
    if (count == 0) {
        return std::nullopt;
    }
    std::vector<IconDirEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 6 + i * 14;
        IconDirEntry e;
        e.width = static_cast<int>(u16(b, at));
        // The stored height covers the image and its mask, so 64 means a cursor 32 high.
        e.height = static_cast<int>(u16(b, at + 2)) / 2;
        e.bit_count = static_cast<int>(u16(b, at + 6));
        // The entry has no colour count, so it is worked out from the depth: 1 bit gives 2 and 4
        // bits give 16. From 8 bits up it is 0, as the count would not fit the byte an icon entry
        // uses.
        e.colors = e.bit_count < 8 ? 1 << e.bit_count : 0;
        e.id = static_cast<std::uint16_t>(u16(b, at + 12));
        entries.push_back(e);
    }
    return entries;
}

// Returns the index of the entry nearest to 32 x 32. The list must not be empty, or the 0 returned
// is no valid index; the two directory parsers never return an empty list.
std::size_t best_icon(const std::vector<IconDirEntry>& entries) {
    // With no depth stored it is inferred from the colours: 2 means 1 bit, 16 means 4, and
    // anything else counts as 8.
    auto depth = [](const IconDirEntry& e) {
        if (e.bit_count) {
            return e.bit_count;
        }
        return e.colors == 2 ? 1 : e.colors == 16 ? 4 : 8;
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const IconDirEntry& a = entries[i];
        const IconDirEntry& b = entries[best];
        int da = std::abs(a.width - 32) + std::abs(a.height - 32);
        int db = std::abs(b.width - 32) + std::abs(b.height - 32);
        // Size decides before depth. A 16 x 16 and a 48 x 48 entry are both 32 away, so the deeper
        // one wins; on a full tie the earlier entry stays.
        if (da < db || (da == db && depth(a) > depth(b))) {
            best = i;
        }
    }
    return best;
}

} // namespace corvane::gdi

// ---- API --------------------------------------------------------------------

using namespace corvane::gdi;
using namespace corvane::gdi::detail;

namespace {

// The packed DIB behind a header and separate bits, as the decoder reads it.
std::vector<std::uint8_t> pack_dib(const Dc& dc, const BITMAPINFO& info, const void* bits,
                                   UINT color_use) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    // An empty result means refusal. The 12-byte header form is not taken here, though the decoder
    // itself can read it.
    if (h.biSize < 40) {
        return {};
    }
    std::size_t header = 40;
    int depth = h.biBitCount;
    // Above 8 bits the caller's optional table is left out, so no colours are copied.
    std::size_t colors = depth <= 8 ? (h.biClrUsed ? h.biClrUsed : std::size_t{1} << depth) : 0;
    if (depth <= 8 && colors > (std::size_t{1} << depth)) {
        return {};
    }
    long long rows = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    if (h.biWidth <= 0 || rows <= 0 || h.biWidth > kMaxBitmapSide || rows > kMaxBitmapSide) {
        return {};
    }
    std::size_t stride = (static_cast<std::size_t>(h.biWidth) * depth + 31) / 32 * 4;
    // Run-length encoded bits are as long as the header says.
    const bool rle = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
    const std::size_t pixels = rle ? h.biSizeImage : stride * static_cast<std::size_t>(rows);
    // For runs the caller's pointer comes without a length other than biSizeImage, so it must be
    // given; the upper bound limits what is allocated and copied.
    if (rle && (pixels == 0 || pixels > kMaxBitmapPixels)) {
        return {};
    }
    // The buffer starts zeroed. When bits is null the pixel area stays that way, and decode_scans
    // copies its lines in afterwards.
    std::vector<std::uint8_t> out(header + colors * 4 + pixels);
    std::memcpy(out.data(), &h, header);
    std::uint32_t size40 = 40;
    // A longer header is cut to its first 40 bytes, so its size field must say 40 or the decoder
    // would look for the table in the wrong place.
    std::memcpy(out.data(), &size40, 4);
    auto used = static_cast<std::uint32_t>(colors);
    // Offset 32 is biClrUsed. It must match the table written here: above 8 bits it becomes 0, so
    // the decoder does not step over a table that was left out.
    std::memcpy(out.data() + 32, &used, 4);
    for (std::size_t i = 0; i < colors; ++i) {
        RGBQUAD q;
        if (color_use == DIB_PAL_COLORS) {
            // Indices (a WORD each) into the DC's palette.
            WORD index;
            std::memcpy(&index, reinterpret_cast<const WORD*>(info.bmiColors) + i, 2);
            // Resolving the index now gives the decoder plain colours, so it needs no DC.
            COLORREF c = dc_rgb(dc, PALETTEINDEX(index));
            // RGBQUAD starts with blue, while a COLORREF has red in its low byte, hence the
            // reversed order.
            q = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
        } else {
            q = info.bmiColors[i];
        }
        std::memcpy(out.data() + header + i * 4, &q, 4);
    }
    if (bits) {
        std::memcpy(out.data() + header + colors * 4, bits, pixels);
    }
    return out;
}

} // namespace

// The new bitmap takes its size from lpbmih and its colour kind from the DC, while lpbmi describes
// the bits that fill it.
HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER FAR* lpbmih, DWORD dwInit,
                              const void FAR* lpvBits, const BITMAPINFO FAR* lpbmi,
                              UINT fnColorUse) {
    Dc* dc = dc_of(hdc);
    if (!dc || !lpbmih) {
        return HBITMAP{};
    }
    int w = lpbmih->biWidth;
    int h = lpbmih->biHeight < 0 ? -lpbmih->biHeight : lpbmih->biHeight;
    BitmapObject* b = make_bitmap(w, h, dc->mono);
    if (!b) {
        return HBITMAP{};
    }
    // Without CBM_INIT, or with either pointer null, the bitmap is returned as make_bitmap left
    // it.
    if ((dwInit & CBM_INIT) && lpvBits && lpbmi) {
        HBITMAP handle{b->handle};
        if (SetDIBits(hdc, handle, 0, static_cast<UINT>(h), lpvBits, lpbmi, fnColorUse) == 0) {
            // The caller never receives this handle, so the bitmap has to be destroyed here.
            destroy_object(b);
            return HBITMAP{};
        }
    }
    return HBITMAP{b->handle};
}

namespace {

// A DIB of which `bits` holds only the scan lines first .. first + count - 1,
// counted from the bottom; the others are black.
struct Scans {
    DibImage image;
    int first = 0;
    int count = 0;
};

// Turns a caller's header and bits into a whole decoded image plus the range of lines that was
// really supplied. The DC is needed for colours given as palette indices.
std::optional<Scans> decode_scans(const Dc& dc, const BITMAPINFO& info, const void* bits,
                                  UINT start, UINT lines, UINT color_use) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    if (!bits) {
        return std::nullopt;
    }
    int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
        // Runs cannot be cut into scan lines: they always give the whole image.
        auto image = decode_dib(pack_dib(dc, info, bits, color_use));
        if (!image) {
            return std::nullopt;
        }
        // start and lines are ignored for runs, so the range reported is the whole image.
        return Scans{std::move(*image), 0, rows};
    }
    if (h.biCompression != BI_RGB) {
        return std::nullopt;
    }
    // Gets a packed DIB with its pixels all zero, so the lines that were not supplied have defined
    // contents when the whole is decoded.
    std::vector<std::uint8_t> packed = pack_dib(dc, info, nullptr, color_use);
    if (packed.empty()) {
        return std::nullopt;
    }
    std::size_t stride = (static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    Scans out;
    // Both values are cut to the image: of 100 rows, start 90 with 20 lines gives first 90 and
    // count 10. A start past the end gives a count of 0, not a failure.
    out.first = static_cast<int>(std::min<UINT>(start, static_cast<UINT>(rows)));
    out.count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(rows - out.first)));
    // The pixels are the tail of the packed buffer, so counting back from its end avoids working
    // out the table's size again.
    std::size_t bits_at = packed.size() - stride * static_cast<std::size_t>(rows);
    for (int i = 0; i < out.count; ++i) {
        int stored = h.biHeight < 0 ? rows - 1 - (out.first + i) : out.first + i;
        std::memcpy(packed.data() + bits_at + static_cast<std::size_t>(stored) * stride,
                    static_cast<const std::uint8_t*>(bits) + static_cast<std::size_t>(i) * stride,
                    stride);
    }
    auto image = decode_dib(packed);
    if (!image) {
        return std::nullopt;
    }
    out.image = std::move(*image);
    return out;
}

// StretchBlt from a decoded DIB, through a memory DC holding it for the call:
// the source rectangle in the image's pixels from its top-left corner.
BOOL blit_image(HDC hdc, const Dc& dc, const Surface& image, int xd, int yd, int wd, int hd, int xs,
                int ys, int ws, int hs, DWORD rop) {
    BitmapObject* b = make_bitmap(image.width(), image.height(), dc.mono);
    if (!b) {
        return FALSE;
    }
    b->pixels = image;
    // A monochrome bitmap holds just black and white, so the copied pixels are reduced before the
    // blit reads them.
    if (dc.mono) {
        for (int y = 0; y < image.height(); ++y) {
            std::uint32_t* row = b->pixels.row(y);
            std::transform(row, row + image.width(), row, mono_of);
        }
    }
    Dc* source = new_dc(DcKind::Memory);
    BOOL done = FALSE;
    if (source) {
        attach_bitmap(*source, b);
        done = StretchBlt(hdc, xd, yd, wd, hd, HDC{source->handle}, xs, ys, ws, hs, rop);
        // The DC goes before the bitmap, which is selected into it. The bitmap is destroyed below
        // even if no DC could be made.
        destroy_dc(source);
    }
    destroy_object(b);
    return done;
}

// A DIB's y (from its bottom-left corner when bottom-up) as a row from the top.
int row_from_top(const BITMAPINFOHEADER& h, int y, int height) {
    const int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // In a bottom-up image of 100 rows, 20 rows starting at y = 10 from the bottom begin at row 70
    // from the top.
    return h.biHeight < 0 ? y : rows - y - height;
}

} // namespace

int WINAPI SetDIBits(HDC hdc, HBITMAP hbmp, UINT uStartScan, UINT cScanLines,
                     const void FAR* lpvBits, const BITMAPINFO FAR* lpbmi, UINT fuColorUse) {
    Dc* dc = dc_of(hdc);
    BitmapObject* b = bitmap_of(hbmp.value());
    if (!dc || !b || !lpbmi) {
        return 0;
    }
    auto scans = decode_scans(*dc, *lpbmi, lpvBits, uStartScan, cScanLines, fuColorUse);
    if (!scans) {
        return 0;
    }
    const Surface& image = scans->image.pixels;
    Surface& dst = b->pixels;
    for (int i = 0; i < scans->count; ++i) {
        int y = image.height() - 1 - (scans->first + i); // image row from the top
        // Rows below the end of the destination are passed over, yet they still count in the
        // result, which is the number of lines supplied and not of rows changed.
        if (y >= dst.height()) {
            continue;
        }
        for (int x = 0; x < std::min(dst.width(), image.width()); ++x) {
            std::uint32_t p = image.pixel(x, y);
            dst.row(y)[x] = b->mono ? mono_of(p) : p;
        }
    }
    return scans->count;
}

int WINAPI SetDIBitsToDevice(HDC hdc, int XDest, int YDest, int nWidth, int nHeight, int XSrc,
                             int YSrc, UINT uStartScan, UINT cScanLines, const void FAR* lpvBits,
                             const BITMAPINFO FAR* lpbmi, UINT fuColorUse) {
    Dc* dc = dc_of(hdc);
    if (!dc || !lpbmi) {
        return 0;
    }
    auto scans = decode_scans(*dc, *lpbmi, lpvBits, uStartScan, cScanLines, fuColorUse);
    if (!scans) {
        return 0;
    }
    // Only the rows the bits hold are drawn.
    const Surface& image = scans->image.pixels;
    const int top = row_from_top(lpbmi->bmiHeader, YSrc, nHeight);
    // The supplied lines as a band of rows from the top: with 100 rows, first 20 and count 30, the
    // band is rows 50 to 79.
    const int band_top = image.height() - scans->first - scans->count;
    // Cuts the wanted rows to that band: 20 rows from row 40 become rows 50 to 59.
    const int from = std::max(top, band_top);
    const int to = std::min(top + nHeight, band_top + scans->count);
    // The destination moves down by as many rows as were cut from the top, 10 in that example, so
    // the picture keeps its place. If no wanted row was supplied, nothing is drawn and the call
    // still succeeds.
    if (nWidth > 0 && from < to &&
        !blit_image(hdc, *dc, image, XDest, YDest + (from - top), nWidth, to - from, XSrc, from,
                    nWidth, to - from, SRCCOPY)) {
        return 0;
    }
    return scans->count;
}

int WINAPI StretchDIBits(HDC hdc, int XDest, int YDest, int nDestWidth, int nDestHeight, int XSrc,
                         int YSrc, int nSrcWidth, int nSrcHeight, const void FAR* lpBits,
                         const BITMAPINFO FAR* lpBitsInfo, UINT iUsage, DWORD dwRop) {
    Dc* dc = dc_of(hdc);
    if (!dc || !lpBitsInfo) {
        return 0;
    }
    const BITMAPINFOHEADER& h = lpBitsInfo->bmiHeader;
    const int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // This call has no scan range, so the bits must hold the image's full height.
    auto scans = decode_scans(*dc, *lpBitsInfo, lpBits, 0, static_cast<UINT>(rows), iUsage);
    if (!scans ||
        !blit_image(hdc, *dc, scans->image.pixels, XDest, YDest, nDestWidth, nDestHeight, XSrc,
                    row_from_top(h, YSrc, nSrcHeight), nSrcWidth, nSrcHeight, dwRop)) {
        return 0;
    }
    // A source height may be negative, so its size is returned without the sign; 0 stays the
    // failure value.
    return std::abs(nSrcHeight);
}

namespace {

// The colour table GetDIBits writes: black and white; the sixteen standard
// colours; or the default palette's twenty, ten at each end, with a
// 6 x 6 x 6 cube and a ramp of greys between them.
std::vector<std::uint32_t> dib_table(int bits) {
    auto px = [](COLORREF c) { return pixel_from_colorref(c); };
    if (bits == 1) {
        return {0, 0xFFFFFF};
    }
    if (bits == 4) {
        std::vector<std::uint32_t> t;
        for (COLORREF c :
             {RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128),
              RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128),
              RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255),
              RGB(0, 255, 255), RGB(255, 255, 255)}) {
            t.push_back(px(c));
        }
        return t;
    }
    const auto& reserved = default_palette();
    std::vector<std::uint32_t> t;
    // The order gives 10 + 216 + 20 + 10 = 256 entries, exactly what 8 bits can index.
    // default_palette must have at least twenty.
    for (std::size_t i = 0; i < 10; ++i) {
        t.push_back(px(reserved[i]));
    }
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                // Steps of 51 run from 0 to 255 in six values. Colour r, g, b of the cube lands at
                // index 10 + 36r + 6g + b.
                t.push_back(px(RGB(r * 51, g * 51, b * 51)));
            }
        }
    }
    for (int i = 0; i < 20; ++i) {
        // Twenty greys from 8 to 236; black and white are already in the cube.
        const int v = 8 + i * 12;
        t.push_back(px(RGB(v, v, v)));
    }
    for (std::size_t i = 10; i < 20; ++i) {
        t.push_back(px(reserved[i]));
    }
    return t;
}

// Finds the entry with the least squared distance over the three channels. The table must not be
// empty. The largest sum, 3 x 255 x 255, fits an int easily.
unsigned nearest_entry(const std::vector<std::uint32_t>& table, std::uint32_t p) {
    auto distance = [p](std::uint32_t q) {
        const int r = static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((q >> 16) & 0xFF);
        const int g = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((q >> 8) & 0xFF);
        const int b = static_cast<int>(p & 0xFF) - static_cast<int>(q & 0xFF);
        return r * r + g * g + b * b;
    };
    unsigned best = 0;
    for (unsigned i = 1; i < table.size(); ++i) {
        // A strict comparison keeps the lowest index among equals, so a colour that occurs twice
        // in the table maps to its first place.
        if (distance(table[i]) < distance(table[best])) {
            best = i;
        }
    }
    return best;
}

// One row of pixels as DIB bits of `bits` per pixel.
void encode_row(const std::uint32_t* px, int width, int bits,
                const std::vector<std::uint32_t>& table,
                std::unordered_map<std::uint32_t, unsigned>& found, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = px[x];
        if (bits == 24) {
            // Stored blue, green, red. True colour needs neither the table nor the cache.
            out[x * 3] = static_cast<std::uint8_t>(p);
            out[x * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
            out[x * 3 + 2] = static_cast<std::uint8_t>(p >> 16);
            continue;
        }
        // The search walks the whole table, so the answer for a colour is remembered. The cache is
        // valid for one table only and must not be shared between depths.
        auto it = found.find(p);
        if (it == found.end()) {
            it = found.emplace(p, nearest_entry(table, p)).first;
        }
        const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
        // Bits are added with OR, so the row must be zero beforehand. At 4 bits, x = 0 is shifted
        // by 4 and x = 1 by 0. The index always fits, as the tables have 2, 16 and 256 entries.
        out[bit / 8] =
            static_cast<std::uint8_t>(out[bit / 8] | (it->second << (8 - bits - bit % 8)));
    }
}

} // namespace

int WINAPI GetDIBits(HDC hdc, HBITMAP hbmp, UINT uStartScan, UINT cScanLines, void FAR* lpvBits,
                     BITMAPINFO FAR* lpbi, UINT uUsage) {
    Dc* dc = dc_of(hdc);
    BitmapObject* b = bitmap_of(hbmp.value());
    // Writes RGB tables only, behind a header of at least 40 bytes; the palette index form is
    // refused.
    if (!dc || !b || !lpbi || lpbi->bmiHeader.biSize < 40 || uUsage != DIB_RGB_COLORS) {
        return 0;
    }
    BITMAPINFOHEADER& h = lpbi->bmiHeader;
    const Surface& s = b->pixels;
    const int width = s.width(), height = s.height();
    // The sign is the caller's request for row order and must be read before biHeight is
    // overwritten below.
    const bool top_down = h.biHeight < 0;
    // A depth of 0 lets the function choose: 1 bit for a monochrome bitmap, otherwise 24.
    if (h.biBitCount == 0) {
        h.biBitCount = b->mono ? 1 : 24;
    }
    const int bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        return 0;
    }
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    h.biWidth = width;
    h.biHeight = top_down ? -height : height;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(height));
    // Zero stands for a full table, which is what is written next. The caller's buffer must have
    // room for it: 1,024 bytes at 8 bits a pixel.
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    const std::vector<std::uint32_t> table =
        bits <= 8 ? dib_table(bits) : std::vector<std::uint32_t>{};
    // The table follows the header, of whatever size the caller gave it.
    auto* colors = reinterpret_cast<std::uint8_t*>(lpbi) + h.biSize;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::uint32_t p = table[i];
        const RGBQUAD q{static_cast<BYTE>(p), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p >> 16),
                        0};
        // Copied as bytes, since a header of arbitrary size may leave the table unaligned.
        std::memcpy(colors + i * sizeof q, &q, sizeof q);
    }
    // With no buffer the call is a query: the header and table are filled in and the full height
    // is returned.
    if (!lpvBits) {
        return height;
    }
    const int first = static_cast<int>(std::min<UINT>(uStartScan, static_cast<UINT>(height)));
    const int count =
        static_cast<int>(std::min<UINT>(cScanLines, static_cast<UINT>(height - first)));
    // Shared by all rows of this call, which use the same table.
    std::unordered_map<std::uint32_t, unsigned> found;
    auto* out = static_cast<std::uint8_t*>(lpvBits);
    for (int i = 0; i < count; ++i) {
        const int line = first + i;
        const int y = top_down ? line : height - 1 - line;
        std::uint8_t* row = out + static_cast<std::size_t>(i) * stride;
        // encode_row needs a cleared row, and this also gives the padding bytes a fixed value.
        std::memset(row, 0, stride);
        encode_row(s.row(y), width, bits, table, found, row);
    }
    return count;
}

namespace {

// Decodes a bitmap resource into an image of its own, so the resource can be released before
// returning. The name is used just for the trace of a refusal.
std::optional<DibImage> decode_resource(HINSTANCE hinst, HRSRC res, LPCSTR name) {
    HGLOBAL mem = LoadResource(hinst, res);
    if (!mem) {
        return std::nullopt;
    }
    auto* data = static_cast<const std::uint8_t*>(LockResource(mem));
    std::optional<DibImage> image;
    std::string why;
    if (data) {
        image = decode_dib(std::span<const std::uint8_t>(data, SizeofResource(hinst, res)), &why);
        if (!image) {
            corvane::kernel::trace_refused("LoadBitmap", hinst, name, RT_BITMAP, why);
        }
    }
    // Reached on success, on a failed decode and on a failed lock alike, so the resource does not
    // stay loaded.
    UnlockResource(mem);
    FreeResource(mem);
    return image;
}

// Removes the cached images of a module that has gone. Otherwise a later module given the same
// handle value could be handed the old one's pictures.
void drop_decoded_bitmaps(HINSTANCE module) {
    std::erase_if(state().decoded_bitmaps,
                  [&](const auto& entry) { return entry.first.first == module.value(); });
}

} // namespace

HBITMAP WINAPI LoadBitmap(HINSTANCE hinst, LPCSTR lpszBitmap) {
    // The fault point lets this call be made to fail on purpose.
    if (corvane::kernel::should_fail(corvane::kernel::FaultPoint::LoadBitmap) || !hinst) {
        return HBITMAP{};
    }
    HRSRC res = FindResource(hinst, lpszBitmap, RT_BITMAP);
    if (!res) {
        return HBITMAP{};
    }
    auto& decoded = state().decoded_bitmaps;
    // The cache is keyed by module and resource handle, so the same resource is decoded once
    // however often it is loaded. Failures are not stored and are tried again next time.
    const std::pair<WORD, WORD> key(hinst.value(), res.value());
    auto it = decoded.find(key);
    if (it == decoded.end()) {
        std::optional<DibImage> image = decode_resource(hinst, res, lpszBitmap);
        if (!image) {
            return HBITMAP{};
        }
        it = decoded.emplace(key, std::move(*image)).first;
        // Set once there is something to drop. The images stay cached until their module goes,
        // even if the bitmaps made from them are deleted.
        corvane::kernel::set_module_gone_hook(drop_decoded_bitmaps);
    }
    const DibImage& image = it->second;
    BitmapObject* b =
        make_bitmap(image.pixels.width(), image.pixels.height(), image.black_and_white);
    if (!b) {
        return HBITMAP{};
    }
    // The caller gets a new bitmap each time, filled from the cached image. A monochrome one needs
    // no reduction, as its pixels are already pure black and white.
    b->pixels = image.pixels;
    return HBITMAP{b->handle};
}
