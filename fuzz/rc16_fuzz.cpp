// Fuzz target: compile arbitrary text as a resource script. Whatever compiles
// must be a .res image that the reader accepts whole; the listing runs over it
// too, though it may report damage: a script may give any bytes a predefined
// type ("1 3 BEGIN 0 END" is raw data typed as an icon image).
#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <vector>

#include "corvane/kernel/resfile.h"
#include "corvane/rc16/compiler.h"
#include "corvane/rc16/dump.h"

namespace {

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// A 2 x 2 4-bit DIB header with its colour table, and `rows` rows of pixels.
std::vector<std::uint8_t> dib(std::uint32_t height, std::uint32_t rows) {
    std::vector<std::uint8_t> b;
    put32(b, 40);
    put32(b, 2);
    put32(b, height);
    put32(b, 0x00040001); // one plane, 4 bits
    for (int i = 0; i < 6; ++i) {
        put32(b, 0);
    }
    for (std::uint32_t i = 0; i < 16; ++i) {
        put32(b, i * 0x111111);
    }
    b.resize(b.size() + 4 * rows, 0x5A);
    return b;
}

// Files a script may name: a header, a bitmap, an icon and a cursor.
const corvane::rc16::MemoryFileSystem& fixtures() {
    static const corvane::rc16::MemoryFileSystem fs = [] {
        corvane::rc16::MemoryFileSystem f;
        f.add("ids.h", "#define IDD_PAGE 100\n#define ID_ONE 1\n#define F(x) ((x) + 1)\n");
        std::vector<std::uint8_t> bmp = {'B', 'M'};
        put32(bmp, 0);
        put32(bmp, 0);
        put32(bmp, 14 + 40 + 64);
        std::vector<std::uint8_t> bits = dib(2, 2);
        bmp.insert(bmp.end(), bits.begin(), bits.end());
        f.add("a.bmp", bmp);
        std::vector<std::uint8_t> image = dib(4, 4); // two rows of colour, two of mask
        std::vector<std::uint8_t> ico = {0, 0, 1, 0, 1, 0, 2, 2, 16, 0, 0, 0, 0, 0};
        put32(ico, static_cast<std::uint32_t>(image.size()));
        put32(ico, 22);
        ico.insert(ico.end(), image.begin(), image.end());
        f.add("a.ico", ico);
        ico[2] = 2; // the same image as a cursor, its hot spot where the icon's planes are
        f.add("a.cur", ico);
        return f;
    }();
    return fs;
}

class WithInput : public corvane::rc16::FileSystem {
public:
    WithInput(const std::uint8_t* data, std::size_t size) : input_(data, size) {}
    Result read(const std::string& path, std::size_t limit) const override {
        if (path != "fuzz.rc") {
            return fixtures().read(path, limit);
        }
        Result r;
        r.status = input_.size() > limit ? Status::TooLarge : Status::Ok;
        if (r.status == Status::Ok) {
            r.bytes.assign(input_.begin(), input_.end());
        }
        return r;
    }

private:
    std::span<const std::uint8_t> input_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WithInput fs(data, size);
    corvane::rc16::CompileResult result;
    try {
        result = corvane::rc16::compile("fuzz.rc", fs, {});
    } catch (const corvane::rc16::CompileError&) {
        return 0;
    }
    std::vector<corvane::kernel::ResEntry> entries;
    corvane::kernel::ResError error;
    if (!corvane::kernel::parse_res(result.res, entries, error)) {
        __builtin_trap();
    }
    std::ostringstream listing;
    std::string damage;
    corvane::rc16::dump_res(result.res, listing, damage);
    return 0;
}
