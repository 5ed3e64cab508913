// The bitmap and icon readers allocate in proportion to the bytes they are
// given, not to the size a header claims: every allocation of this test
// program is counted, and each case's peak is measured from where the call
// starts.
#include <gtest/gtest.h>

#include <vector>

#include "corvane/gdi/image.h"
#include "corvane/gdi/state.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/resfile.h"
#include "peak_memory.h"
#include "win16/gdi.h"

namespace {

namespace kernel = corvane::kernel;
using Bytes = std::vector<std::uint8_t>;
using corvane::testing::peak_of;

void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// A 100-byte resource whose header claims w x h pixels of the given depth.
Bytes lying_dib(std::uint32_t w, std::uint32_t h, unsigned bits) {
    Bytes b;
    put32(b, 40);
    put32(b, w);
    put32(b, h);
    put32(b, 1 | (bits << 16));
    for (int i = 0; i < 6; ++i) {
        put32(b, 0);
    }
    b.resize(100, 0x55);
    return b;
}

struct Claim {
    std::uint32_t w, h;
    unsigned bits;
};

// Headers that would need from 4 KB to 10 GB if believed.
constexpr Claim kClaims[] = {
    {60000, 60000, 24}, {32767, 32767, 32}, {32767, 2, 8}, {2, 32767, 1}, {1000, 1000, 4},
};

// Well above what a refusal costs, far below any claimed image.
constexpr std::size_t kBudget = 4096;

class ReaderMemory : public ::testing::Test {
protected:
    void SetUp() override { corvane::gdi::reset_gdi(); }
    void TearDown() override {
        if (module_) {
            kernel::unregister_module(module_);
        }
        corvane::gdi::reset_gdi();
    }
    HINSTANCE load(const Bytes& res) {
        module_ = kernel::register_module(res, "gdimemory");
        return module_;
    }
    HINSTANCE module_{};
};

TEST_F(ReaderMemory, LyingBitmapAndIconHeadersAreRefusedWithoutAllocatingTheClaim) {
    for (const Claim& c : kClaims) {
        const Bytes data = lying_dib(c.w, c.h, c.bits);
        std::size_t peak = peak_of([&] { EXPECT_FALSE(corvane::gdi::decode_dib(data)); });
        EXPECT_LT(peak, kBudget) << c.w << " x " << c.h << " x " << c.bits;
        // An icon image's header counts the XOR and AND masks together.
        const Bytes icon = lying_dib(c.w, 2 * c.h, c.bits);
        peak = peak_of([&] { EXPECT_FALSE(corvane::gdi::decode_icon(icon)); });
        EXPECT_LT(peak, kBudget) << "icon " << c.w << " x " << c.h << " x " << c.bits;
    }
    Bytes res;
    std::uint16_t id = 1;
    for (const Claim& c : kClaims) {
        kernel::append_res(res, kernel::ResName::from_ordinal(kernel::kResBitmap),
                           kernel::ResName::from_ordinal(id++), 0x1030,
                           lying_dib(c.w, c.h, c.bits));
    }
    HINSTANCE inst = load(res);
    ASSERT_TRUE(inst);
    for (std::uint16_t i = 1; i < id; ++i) {
        HBITMAP b{};
        std::size_t peak = peak_of([&] { b = LoadBitmap(inst, MAKEINTRESOURCE(i)); });
        EXPECT_FALSE(b) << i;
        EXPECT_LT(peak, kBudget + 100) << i;
    }
}

} // namespace
