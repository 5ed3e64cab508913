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
