// The resource file reader holds a record per entry it reads and nothing in
// proportion to the sizes the headers claim: every allocation of this test
// program is counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "corvane/kernel/resfile.h"
#include "peak_memory.h"

namespace {

using corvane::kernel::ResEntry;
using corvane::kernel::ResError;
using Bytes = std::vector<std::uint8_t>;

// Entries of the smallest kind: ordinal type and name, flags, no data.
Bytes empty_entries(int n) {
    Bytes b;
    for (int i = 0; i < n; ++i) {
        const Bytes entry = {0xFF, 10, 0, 0xFF, 1, 0, 0x30, 0x10, 0, 0, 0, 0};
        b.insert(b.end(), entry.begin(), entry.end());
    }
    return b;
}

TEST(ResFileMemory, EntriesCostAFixedAmountPerByteAndClaimedSizesNothing) {
    for (int n : {1, 100, 20000}) {
        const Bytes res = empty_entries(n);
        std::vector<ResEntry> entries;
        ResError error;
        const std::size_t peak = corvane::testing::peak_of(
            [&] { EXPECT_TRUE(corvane::kernel::parse_res(res, entries, error)); });
        EXPECT_EQ(entries.size(), static_cast<std::size_t>(n));
        EXPECT_LE(peak, 1024 + 64 * res.size()) << n << " entries";
    }
    // A last entry claiming 4 GB of data in a few bytes: refused, nothing kept.
    Bytes lying = empty_entries(100);
    lying.insert(lying.end(), {0xFF, 10, 0, 0xFF, 2, 0, 0x30, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 1});
    std::vector<ResEntry> entries;
    ResError error;
    const std::size_t peak = corvane::testing::peak_of(
        [&] { EXPECT_FALSE(corvane::kernel::parse_res(lying, entries, error)); });
    EXPECT_LE(peak, 1024 + 64 * lying.size());
}

} // namespace
