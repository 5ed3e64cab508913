// Helpers for the rc16 tests: compile a script held in memory and pick out resources.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/kernel/resfile.h"
#include "corvane/rc16/compiler.h"

namespace rc16_test {

using Bytes = std::vector<std::uint8_t>;

// Builds bytes from numbers and strings: B({0xFF, 2, 0}, "AB") and so on.
inline void put(Bytes& out, std::initializer_list<int> values) {
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
}
inline void put(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}
inline void put_z(Bytes& out, std::string_view text) {
    put(out, text);
    out.push_back(0);
}

// Image files: words and double words, DIBs, icon and cursor files.
inline void put16(Bytes& b, unsigned v) {
    put(b, {static_cast<int>(v & 0xFF), static_cast<int>(v >> 8)});
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A BITMAPINFOHEADER, its colour table and `rows` rows of pixels numbered by byte.
inline Bytes dib(int width, int height, int bits, int rows) {
    Bytes b;
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    put32(b, static_cast<std::uint32_t>(height));
    put16(b, 1);
    put16(b, static_cast<unsigned>(bits));
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    if (bits <= 8)
        for (int i = 0; i < (1 << bits); ++i)
            put32(b, static_cast<std::uint32_t>(i * 0x111111));
    std::size_t row = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
    for (std::size_t i = 0; i < row * static_cast<std::size_t>(rows); ++i)
        b.push_back(static_cast<std::uint8_t>(i));
    return b;
}

// An icon file (type 1) of the given images; their planes and depth are left
// zero in the directory, as old icon editors wrote them. A cursor file (type
// 2) has its hot spot (3, 5) there instead.
inline Bytes ico_file(const std::vector<std::pair<int, Bytes>>& images, unsigned type = 1) {
    Bytes b;
    put16(b, 0);
    put16(b, type);
    put16(b, static_cast<unsigned>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const auto& [size, data] : images) {
        put(b, {size, size, 16, 0});
        put16(b, type == 1 ? 0 : 3);
        put16(b, type == 1 ? 0 : 5);
        put32(b, static_cast<std::uint32_t>(data.size()));
        put32(b, offset);
        offset += static_cast<std::uint32_t>(data.size());
    }
    for (const auto& image : images)
        b.insert(b.end(), image.second.begin(), image.second.end());
    return b;
}

// An icon image: the colour bits and the AND mask under one header of double height.
inline Bytes icon_image(int size, int bits) {
    Bytes b = dib(size, size * 2, bits, size);
    std::size_t mask_row = static_cast<std::size_t>((size + 31) / 32 * 4);
    b.insert(b.end(), mask_row * static_cast<std::size_t>(size), 0x00);
    return b;
}

inline Bytes compile_text(std::string_view script, corvane::rc16::MemoryFileSystem fs = {},
                          const corvane::rc16::CompileOptions& options = {}) {
    fs.add("input.rc", script);
    return corvane::rc16::compile("input.rc", fs, options).res;
}

// The message of the error the script stops at, "" when it compiles.
inline std::string error_of(std::string_view script, corvane::rc16::MemoryFileSystem fs = {}) {
    fs.add("input.rc", script);
    try {
        corvane::rc16::compile("input.rc", fs, {});
    } catch (const corvane::rc16::CompileError& e) {
        return e.what();
    }
    return "";
}

inline std::vector<corvane::kernel::ResEntry> entries_of(const Bytes& image) {
    std::vector<corvane::kernel::ResEntry> entries;
    corvane::kernel::ResError error;
    EXPECT_TRUE(corvane::kernel::parse_res(image, entries, error)) << error.what;
    return entries;
}

// The data of the one resource of `type` in the image.
inline Bytes data_of(const Bytes& image, std::uint16_t type) {
    Bytes found;
    int count = 0;
    for (const auto& e : entries_of(image)) {
        if (e.type.is_ordinal && e.type.ordinal == type) {
            found.assign(e.data.begin(), e.data.end());
            ++count;
        }
    }
    EXPECT_EQ(count, 1) << "resources of type " << type;
    return found;
}

} // namespace rc16_test
