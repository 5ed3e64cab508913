// PNG files of surfaces, through libpng.
#include <cstdio>
#include <memory>
#include <png.h>
#include <vector>

#include "corvane/host/host.h"

namespace corvane::host {

namespace {

// A unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose. The result of fclose is dropped, which is why write_png flushes the stream itself.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports a failure by longjmp to the setjmp of its struct. Every call
// into libpng that can fail runs in `body` here, in a frame that keeps nothing
// of its own across the jump: what the body works on lives in the caller, and
// the body holds no object with a destructor (the jump would skip it).
template <class Body> bool png_guarded(png_structp png, const Body& body) {
    // setjmp gives 0 on the direct call and the body runs; a libpng failure comes back here with a
    // nonzero value, and the rest of the body is abandoned.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    body();
    return true;
}

} // namespace

bool write_png(const gdi::Surface& surface, const std::string& path, std::string& error) {
    // Tested before the open, because "wb" would already have emptied an existing file.
    if (surface.width() <= 0 || surface.height() <= 0) {
        error = "empty surface";
        return false;
    }
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // With png null, info is null too, so one test covers both failures; the destroy call accepts
    // a null struct.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(surface.width()) * 3);
    const bool written = png_guarded(png, [&] {
        png_init_io(png, f.get());
        png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width()),
                     static_cast<png_uint_32>(surface.height()), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < surface.height(); ++y) {
            const std::uint32_t* src = surface.row(y);
            for (int x = 0; x < surface.width(); ++x) {
                // The low 24 bits are red, green and blue: 0x00123456 gives the bytes 0x12, 0x34,
                // 0x56. The top byte is dropped.
                row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(src[x] >> 16);
                row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
                row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    });
    png_destroy_write_struct(&png, &info);
    // stdio may still hold the last bytes, so a full disk can show up only at this flush.
    if (!written || std::fflush(f.get()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool read_png(const std::string& path, gdi::Surface& out, std::string& error) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    png_uint_32 width = 0, height = 0;
    std::size_t row_bytes = 0;
    const bool header = png_guarded(png, [&] {
        png_init_io(png, f.get());
        png_read_info(png, info);
        // Everything becomes 8-bit RGB.
        png_set_strip_16(png);
        png_set_palette_to_rgb(png);
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
        png_set_strip_alpha(png);
        // Makes info describe the rows after these conversions. A row of 100 palette pixels at 8
        // bits is 100 bytes in the file but 300 here.
        png_read_update_info(png, info);
        width = png_get_image_width(png, info);
        height = png_get_image_height(png, info);
        row_bytes = png_get_rowbytes(png, info);
    });
    if (!header) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "not a readable PNG: " + path;
        return false;
    }
    // The row_bytes test proves that the conversions gave 3 bytes a pixel, which is what the row
    // buffer below holds. The size limits come first in the test, so width * 3 is at most 49152
    // and can't wrap.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || row_bytes != width * 3) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "unsupported PNG: " + path;
        return false;
    }
    // Reached only with an accepted header, so the failures above leave the caller's surface
    // untouched; a failure among the rows leaves it resized.
    out.resize(static_cast<int>(width), static_cast<int>(height));
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    // A second guard is needed, since the jump target of the first one ended when that call
    // returned.
    const bool pixels = png_guarded(png, [&] {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row.data(), nullptr);
            std::uint32_t* dst = out.row(static_cast<int>(y));
            for (png_uint_32 x = 0; x < width; ++x) {
                // The reverse of write_png: 0x12, 0x34, 0x56 become 0x00123456, with the top byte
                // 0.
                dst[x] = (static_cast<std::uint32_t>(row[x * 3]) << 16) |
                         (static_cast<std::uint32_t>(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
            }
        }
    });
    png_destroy_read_struct(&png, &info, nullptr);
    if (!pixels) {
        error = "not a readable PNG: " + path;
        return false;
    }
    return true;
}

} // namespace corvane::host
