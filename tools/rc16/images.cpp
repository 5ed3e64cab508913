/*
 * Turns bitmap, icon and cursor files into the byte layouts of 16-bit Windows resources. Pixels
 * are not converted: headers are checked, sizes are worked out from them, and the relevant bytes
 * are copied. read_dib_header() supplies the sizes that both the bitmap path and the shared icon
 * and cursor path compare with the data at hand. For icons and cursors, the file is read first,
 * the caller assigns an ordinal to each image, and an encode function then writes the group
 * directory that refers to them. Failures return false with a message in `error`.
 */
#include "corvane/rc16/images.h"

namespace corvane::rc16 {

namespace {

// Reads little-endian, low byte first: 34 12 gives 0x1234. There is no bounds check here, so
// callers must first make sure that two bytes exist at `at`; dword_at() likewise needs four.
std::uint16_t word_at(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t dword_at(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(word_at(b, at)) |
           static_cast<std::uint32_t>(word_at(b, at + 2)) << 16;
}

// Size of the BITMAPFILEHEADER that precedes the bitmap header in a .bmp file. A resource holds
// the bitmap without it.
constexpr std::size_t kFileHeader = 14;
constexpr std::int32_t kMaxDimension = 32767;

} // namespace

// Validates the header at the start of `dib` and derives the colour table and pixel sizes from it.
// It does not check that the table and pixels are really there; callers compare palette_bytes and
// bits_bytes with their own data. After a failure `info` may be partly filled.
bool read_dib_header(std::span<const std::uint8_t> dib, DibInfo& info, std::string& error) {
    info = DibInfo{};
    if (dib.size() < 4) {
        error = "bitmap header cut short";
        return false;
    }
    info.header_size = dword_at(dib, 0);
    // 12 is the old BITMAPCOREHEADER with 16-bit dimensions, 40 the BITMAPINFOHEADER. The two put
    // their fields at different offsets, so the size decides how the rest is read.
    if (info.header_size != 12 && info.header_size != 40) {
        error = "unsupported bitmap header of " + std::to_string(info.header_size) +
                " bytes (12 or 40 expected)";
        return false;
    }
    if (dib.size() < info.header_size) {
        error = "bitmap header cut short";
        return false;
    }
    std::uint32_t colors_used = 0;
    std::uint32_t image_size = 0;
    if (info.header_size == 12) {
        info.width = word_at(dib, 4);
        info.height = word_at(dib, 6);
        info.planes = word_at(dib, 8);
        info.bit_count = word_at(dib, 10);
    } else {
        // The dimensions are signed in this form. A negative height marks rows stored from the top
        // down, which is refused below.
        info.width = static_cast<std::int32_t>(dword_at(dib, 4));
        info.height = static_cast<std::int32_t>(dword_at(dib, 8));
        info.planes = word_at(dib, 12);
        info.bit_count = word_at(dib, 14);
        info.compression = dword_at(dib, 16);
        image_size = dword_at(dib, 20);
        colors_used = dword_at(dib, 32);
    }
    if (info.height < 0) {
        error = "top-down bitmaps are not supported";
        return false;
    }
    if (info.width < 1 || info.height < 1 || info.width > kMaxDimension ||
        info.height > kMaxDimension) {
        error = "bitmap size " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                " is out of range";
        return false;
    }
    if (info.planes != 1) {
        error = "bitmap has " + std::to_string(info.planes) + " planes (1 expected)";
        return false;
    }
    const std::uint16_t b = info.bit_count;
    if (b != 1 && b != 4 && b != 8 && b != 24) {
        error = "unsupported bitmap depth of " + std::to_string(b) + " bits";
        return false;
    }
    // Compression 1 is RLE for 8-bit pixels and 2 is RLE for 4-bit pixels, so each is accepted
    // with its own depth alone.
    if (info.compression > 2 || (info.compression == 1 && b != 8) ||
        (info.compression == 2 && b != 4)) {
        error = "unsupported bitmap compression " + std::to_string(info.compression);
        return false;
    }
    if (b <= 8) {
        std::uint32_t most = 1u << b;
        if (colors_used > most) {
            error = "colour table of " + std::to_string(colors_used) + " entries for " +
                    std::to_string(b) + "-bit pixels";
            return false;
        }
        // A count of zero means a full table, such as 16 entries for 4-bit pixels. The 12-byte
        // header has no count field and so always gets the full table.
        info.colors = colors_used ? colors_used : most;
    } else {
        // 24-bit pixels need no colour table, but a file may carry one as a palette hint, and its
        // bytes must still be counted to find where the table ends.
        if (colors_used > 256) {
            error = "colour table of " + std::to_string(colors_used) + " entries";
            return false;
        }
        info.colors = colors_used;
    }
    // Entries are three bytes after the 12-byte header and four after the 40-byte one.
    info.palette_bytes = static_cast<std::uint64_t>(info.colors) * (info.header_size == 12 ? 3 : 4);
    if (info.compression == 0) {
        // Rows are padded to a multiple of 32 bits: 10 pixels of 4 bits are 40 bits, (40 + 31) /
        // 32 is 2 units, so 8 bytes.
        std::uint64_t row = (static_cast<std::uint64_t>(info.width) * b + 31) / 32 * 4;
        info.bits_bytes = row * static_cast<std::uint64_t>(info.height);
    } else {
        // The length of run-length data cannot be worked out from the dimensions, so the header
        // has to give it.
        if (image_size == 0) {
            error = "compressed bitmap without its data size";
            return false;
        }
        info.bits_bytes = image_size;
    }
    return true;
}

// Copies header, colour table and pixels into `dib`, leaving out the file header, any gap before
// the pixels and anything after them. `dib` is written only after every check has passed.
bool bitmap_from_file(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& dib,
                      std::string& error) {
    if (file.size() < kFileHeader || file[0] != 'B' || file[1] != 'M') {
        error = "not a bitmap file (no 'BM' signature)";
        return false;
    }
    std::uint32_t bits_offset = dword_at(file, 10);
    DibInfo info;
    if (!read_dib_header(file.subspan(kFileHeader), info, error)) {
        return false;
    }
    // Measured from the start of the file, as bits_offset is. A 40-byte header with 256 colours
    // gives 14 + 40 + 1024 = 1078; if the pixels start at 1080, the two bytes between are dropped.
    std::uint64_t table_end = kFileHeader + info.header_size + info.palette_bytes;
    if (table_end > file.size()) {
        error = "bitmap colour table runs past the end of the file";
        return false;
    }
    if (bits_offset < table_end) {
        error = "bitmap pixels start inside the colour table";
        return false;
    }
    // The offset is compared first so that the subtraction cannot wrap below zero.
    if (bits_offset > file.size() || info.bits_bytes > file.size() - bits_offset) {
        error = "bitmap file is too short for its pixels";
        return false;
    }
    dib.assign(file.begin() + kFileHeader, file.begin() + static_cast<std::ptrdiff_t>(table_end));
    auto bits = file.subspan(bits_offset, static_cast<std::size_t>(info.bits_bytes));
    dib.insert(dib.end(), bits.begin(), bits.end());
    return true;
}

namespace {

// The images of an .ico (type 1) or .cur (type 2) file. For a cursor the
// directory's planes and bit count fields hold the hot spot.
bool images_from_file(std::span<const std::uint8_t> file, std::uint16_t type,
                      std::vector<IconImage>& images, std::string& error, int& skipped) {
    const char* kind = type == 1 ? "icon" : "cursor";
    // The outputs are reset before any check. A failure at a later image can still leave earlier
    // ones in `images`.
    images.clear();
    skipped = 0;
    if (file.size() < 6 || word_at(file, 0) != 0 || word_at(file, 2) != type) {
        error = std::string("not ") + (type == 1 ? "an icon" : "a cursor") + " file";
        return false;
    }
    std::uint16_t count = word_at(file, 4);
    if (count == 0) {
        error = std::string(kind) + " file holds no images";
        return false;
    }
    // The directory is a 6-byte header followed by 16 bytes for each image. Checking it whole here
    // lets the loop read the entries without further tests.
    if (file.size() < 6 + 16u * count) {
        error = std::string(kind) + " directory runs past the end of the file";
        return false;
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        std::size_t entry = 6 + 16u * i;
        IconImage image;
        // The directory stores a dimension in one byte, so by convention 0 stands for 256.
        image.width = file[entry];
        image.height = file[entry + 1];
        image.color_count = file[entry + 2];
        if (type == 1) {
            image.planes = word_at(file, entry + 4);
            image.bit_count = word_at(file, entry + 6);
        } else {
            image.hotspot_x = word_at(file, entry + 4);
            image.hotspot_y = word_at(file, entry + 6);
        }
        std::uint32_t size = dword_at(file, entry + 8);
        std::uint32_t offset = dword_at(file, entry + 12);
        std::string which = std::string(kind) + " image " + std::to_string(i + 1);
        if (offset > file.size() || size > file.size() - offset) {
            error = which + " runs past the end of the file";
            return false;
        }
        auto data = file.subspan(offset, size);
        // Images of the 32-bit system: PNG-compressed, or of 16 or 32 bits a
        // pixel. The 16-bit format has no place for them; the others are taken.
        if (data.size() >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' &&
            data[3] == 'G') {
            ++skipped;
            continue;
        }
        // This must come before read_dib_header(), which treats these depths as errors and would
        // fail the whole file instead of skipping one image. Sixteen bytes are needed because the
        // depth is the word at offset 14.
        if (data.size() >= 16 && dword_at(data, 0) == 40 &&
            (word_at(data, 14) == 32 || word_at(data, 14) == 16)) {
            ++skipped;
            continue;
        }
        DibInfo info;
        if (!read_dib_header(data, info, error)) {
            error = which + ": " + error;
            return false;
        }
        // The header's height counts the colour rows and the mask rows together, so it is twice
        // the visible height and must be even.
        if (info.header_size != 40 || info.compression != 0 || info.height % 2 != 0) {
            error = which + " is not an uncompressed image with its two masks";
            return false;
        }
        // The mask has one bit a pixel, with its rows padded to 32 bits as well. For a 32 x 32
        // image with 16 colours the header says height 64, so bits_bytes is 16 * 64 = 1024 and
        // half of it is colour data: 40 + 64 + 512 + 4 * 32 = 744 bytes.
        std::uint64_t mask_row = (static_cast<std::uint64_t>(info.width) + 31) / 32 * 4;
        std::uint64_t rows = static_cast<std::uint64_t>(info.height) / 2;
        std::uint64_t needed =
            info.header_size + info.palette_bytes + info.bits_bytes / 2 + mask_row * rows;
        if (needed > data.size()) {
            error = which + " is too short for its pixels and mask";
            return false;
        }
        // A directory entry may leave these fields zero; the bitmap's own header then supplies
        // them for the group directory.
        if (image.planes == 0) {
            image.planes = info.planes;
        }
        if (image.bit_count == 0) {
            image.bit_count = info.bit_count;
        }
        // Keeps the doubled height, which the cursor group records. read_dib_header() limits it to
        // 32767, so the cast loses nothing.
        image.dib_height = static_cast<std::uint16_t>(info.height);
        image.data.assign(data.begin(), data.end());
        images.push_back(std::move(image));
    }
    // The file listed at least one image and any bad one has already returned, so an empty list
    // means that all were skipped.
    if (images.empty()) {
        error = std::string(kind) + " file holds only images of 16 or 32 bits a pixel or PNG, "
                                    "which 16-bit resources cannot hold";
        return false;
    }
    return true;
}

void put_word(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

} // namespace

bool icon_from_file(std::span<const std::uint8_t> file, std::vector<IconImage>& images,
                    std::string& error, int& skipped) {
    return images_from_file(file, 1, images, error, skipped);
}

// Puts four bytes before each image, so a hot spot of (5, 3) becomes 05 00 03 00. They become part
// of the image's data and therefore of the size that encode_cursor_group() writes.
bool cursor_from_file(std::span<const std::uint8_t> file, std::vector<IconImage>& images,
                      std::string& error, int& skipped) {
    if (!images_from_file(file, 2, images, error, skipped)) {
        return false;
    }
    for (IconImage& image : images) { // RT_CURSOR: the hot spot, then the image
        std::vector<std::uint8_t> data;
        put_word(data, image.hotspot_x);
        put_word(data, image.hotspot_y);
        data.insert(data.end(), image.data.begin(), image.data.end());
        image.data = std::move(data);
    }
    return true;
}

// Builds the cursor directory: a 6-byte header of 0, type 2 and the count, then 14 bytes for each
// image. `ordinals` must have an entry for every image, in the same order. The images should come
// from cursor_from_file(), so that the sizes include the hot spot: the 744-byte image above is
// recorded as 748.
std::vector<std::uint8_t> encode_cursor_group(const std::vector<IconImage>& images,
                                              const std::vector<std::uint16_t>& ordinals) {
    std::vector<std::uint8_t> out;
    put_word(out, 0);
    put_word(out, 2);
    put_word(out, static_cast<std::uint16_t>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        // The width is a full word here, so the directory's 0 can be written out as 256.
        put_word(out, image.width ? image.width : 256);
        put_word(out, image.dib_height);
        put_word(out, image.planes);
        put_word(out, image.bit_count);
        auto size = static_cast<std::uint32_t>(image.data.size());
        put_word(out, static_cast<std::uint16_t>(size & 0xFFFF));
        put_word(out, static_cast<std::uint16_t>(size >> 16));
        put_word(out, ordinals[i]);
    }
    return out;
}

// Builds the icon directory, with type 1 and again 14 bytes for each image. An entry follows the
// 16-byte one of the .ico file, except that a 2-byte ordinal replaces the 4-byte file offset.
// `ordinals` must match `images` one for one.
std::vector<std::uint8_t> encode_icon_group(const std::vector<IconImage>& images,
                                            const std::vector<std::uint16_t>& ordinals) {
    std::vector<std::uint8_t> out;
    auto word = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    word(0);
    word(1);
    word(static_cast<std::uint16_t>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        // Unlike in the cursor group, the dimensions stay single bytes, so 256 remains 0, and the
        // height is the directory's own and not the doubled one.
        out.push_back(image.width);
        out.push_back(image.height);
        out.push_back(image.color_count);
        out.push_back(0);
        word(image.planes);
        word(image.bit_count);
        auto size = static_cast<std::uint32_t>(image.data.size());
        // The 32-bit size goes out low word first, which makes it little-endian as a whole.
        word(static_cast<std::uint16_t>(size & 0xFFFF));
        word(static_cast<std::uint16_t>(size >> 16));
        word(ordinals[i]);
    }
    return out;
}

} // namespace corvane::rc16
