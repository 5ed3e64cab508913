/*
 * Tests the global memory calls through their handles: allocating, locking, resizing, freeing and
 * finding a block by its address. The fixture resets the kernel around each test, so blocks,
 * counts and armed faults start fresh and a test may leave blocks behind. Many checks read the
 * answers of the classic calls: GlobalFree gives null for success and the handle for failure, and
 * GlobalUnlock gives false once no lock is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "corvane/kernel/faults.h"
#include "corvane/kernel/state.h"
#include "win16/kernel.h"

using namespace corvane::kernel;

namespace {

class GlobalMemory : public ::testing::Test {
protected:
    void SetUp() override { reset_kernel(); }
    void TearDown() override { reset_kernel(); }
};

bool all_bytes(const void* p, std::size_t n, std::uint8_t value) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    return std::all_of(b, b + n, [value](std::uint8_t x) { return x == value; });
}

} // namespace

TEST_F(GlobalMemory, RefusesNullStaleAndForeignHandlesEverywhere) {
    HGLOBAL stale = GlobalAlloc(GHND, 16);
    ASSERT_TRUE(stale);
    ASSERT_FALSE(GlobalFree(stale));
    int object = 0;
    // A live handle from the same table but of another kind, so the calls must check the kind and
    // not just whether the handle exists.
    HGLOBAL foreign(handle_table().add(HandleKind::Pen, &object));

    for (HGLOBAL bad : {HGLOBAL(), stale, foreign}) {
        SCOPED_TRACE(static_cast<int>(bad.value()));
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_FALSE(GlobalReAlloc(bad, 32, GMEM_MOVEABLE));
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalFlags(bad), 0u);
        EXPECT_EQ(GlobalFree(bad), bad);
    }
    // The refused calls, GlobalFree above all, must have left the pen in the table.
    EXPECT_EQ(handle_table().lookup(foreign.value(), HandleKind::Pen), &object);
    handle_table().remove(foreign.value(), HandleKind::Pen);
}

TEST_F(GlobalMemory, ZeroesOnlyWhatItIsAskedToZero) {
    HGLOBAL zeroed = GlobalAlloc(GHND, 100);
    HGLOBAL fixed_zeroed = GlobalAlloc(GPTR, 100);
    HGLOBAL plain = GlobalAlloc(GMEM_MOVEABLE, 100);
    EXPECT_TRUE(all_bytes(GlobalLock(zeroed), 100, 0));
    EXPECT_TRUE(all_bytes(GlobalLock(fixed_zeroed), 100, 0));
    // Holds only if a block allocated without the zero flag has some nonzero byte among its 100.
    EXPECT_FALSE(all_bytes(GlobalLock(plain), 100, 0));
    EXPECT_EQ(GlobalSize(zeroed), 100u);
}

TEST_F(GlobalMemory, ReAllocKeepsTheOldBytesAndZeroesTheNewPart) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(mem), "abcd", 4);
    GlobalUnlock(mem);

    ASSERT_EQ(GlobalReAlloc(mem, 4000, GMEM_MOVEABLE | GMEM_ZEROINIT), mem);
    auto* p = static_cast<char*>(GlobalLock(mem));
    EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
    EXPECT_TRUE(all_bytes(p + 4, 3996, 0));
    EXPECT_EQ(GlobalSize(mem), 4000u);
    GlobalUnlock(mem);

    // Shrinking, then growing back in place: the regrown part is fresh again.
    ASSERT_EQ(GlobalReAlloc(mem, 2, 0), mem);
    p = static_cast<char*>(GlobalLock(mem));
    // Index 1 is the last byte kept. The old 'c' and 'd' lay behind it and must not come back when
    // the block grows to 10: bytes 2 to 9 have to be zero.
    p[1] = 'X';
    GlobalUnlock(mem);
    ASSERT_EQ(GlobalReAlloc(mem, 10, GMEM_ZEROINIT), mem);
    p = static_cast<char*>(GlobalLock(mem));
    EXPECT_EQ(std::memcmp(p, "aX", 2), 0);
    EXPECT_TRUE(all_bytes(p + 2, 8, 0));
    GlobalUnlock(mem);
}

TEST_F(GlobalMemory, ALockedBlockMovesOnlyWhenTheCallerAllowsIt) {
    HGLOBAL mem = GlobalAlloc(GHND, 8);
    void* held = GlobalLock(mem);
    std::memcpy(held, "pinned!", 8);

    // Without GMEM_MOVEABLE a locked block may not move, so this growth fails and the address,
    // size and contents stay as they were.
    EXPECT_FALSE(GlobalReAlloc(mem, 1 << 16, 0));
    EXPECT_EQ(GlobalLock(mem), held);
    // Takes back only the lock of the line above; the first one still holds.
    GlobalUnlock(mem);
    EXPECT_EQ(GlobalSize(mem), 8u);

    ASSERT_EQ(GlobalReAlloc(mem, 1 << 16, GMEM_MOVEABLE), mem);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(mem)), "pinned!");
    // The lock count survives the move: the first lock and the one just taken. `held` must not be
    // used any more, since the block may lie elsewhere.
    EXPECT_EQ(GlobalFlags(mem) & GMEM_LOCKCOUNT, 2u);
}

TEST_F(GlobalMemory, CountsLocksAndFreesOnlyUnlockedBlocks) {
    HGLOBAL mem = GlobalAlloc(GHND, 32);
    void* first = GlobalLock(mem);
    EXPECT_EQ(GlobalLock(mem), first);
    EXPECT_EQ(GlobalFlags(mem) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalFree(mem), mem);
    // True means that a lock is left. The second call reaches 0, and the third must not take the
    // count below it.
    EXPECT_TRUE(GlobalUnlock(mem));
    EXPECT_FALSE(GlobalUnlock(mem));
    EXPECT_FALSE(GlobalUnlock(mem));
    EXPECT_EQ(GlobalFlags(mem), 0u);
    EXPECT_FALSE(GlobalFree(mem));

    // A fixed block has no lock count: it can be used and freed straight away.
    HGLOBAL fixed = GlobalAlloc(GPTR, 8);
    EXPECT_NE(GlobalLock(fixed), nullptr);
    EXPECT_EQ(GlobalFlags(fixed), 0u);
    EXPECT_FALSE(GlobalFree(fixed));
}

TEST_F(GlobalMemory, AnEmptyMovableBlockIsDiscardedUntilItGetsMemory) {
    EXPECT_FALSE(GlobalAlloc(GMEM_FIXED, 0));
    // A movable block of no bytes gets a handle but no memory, while a fixed one is refused.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_TRUE(mem);
    EXPECT_EQ(GlobalLock(mem), nullptr);
    EXPECT_EQ(GlobalFlags(mem), GMEM_DISCARDED);
    ASSERT_EQ(GlobalReAlloc(mem, 6, GMEM_ZEROINIT), mem);
    EXPECT_TRUE(all_bytes(GlobalLock(mem), 6, 0));
    // Exactly 1: the discarded flag is gone and one lock is counted.
    EXPECT_EQ(GlobalFlags(mem), 1u);
    // Discarding needs the block unlocked.
    EXPECT_FALSE(GlobalReAlloc(mem, 0, 0));
    GlobalUnlock(mem);
    ASSERT_EQ(GlobalReAlloc(mem, 0, 0), mem);
    EXPECT_EQ(GlobalSize(mem), 0u);
    EXPECT_EQ(GlobalFlags(mem), GMEM_DISCARDED);
    EXPECT_FALSE(GlobalAlloc(GHND, (16u << 20) + 1));
}

TEST_F(GlobalMemory, GlobalHandleFindsTheBlockOfAnyAddressInside) {
    HGLOBAL a = GlobalAlloc(GHND, 40);
    HGLOBAL b = GlobalAlloc(GHND, 40);
    auto* pa = static_cast<std::uint8_t*>(GlobalLock(a));
    auto* pb = static_cast<std::uint8_t*>(GlobalLock(b));
    EXPECT_EQ(GlobalHandle(pa), a);
    // 39 is the last offset inside the 40 bytes.
    EXPECT_EQ(GlobalHandle(pa + 39), a);
    EXPECT_EQ(GlobalHandle(pb + 17), b);
    EXPECT_FALSE(GlobalHandle(nullptr));
    int stack = 0;
    EXPECT_FALSE(GlobalHandle(&stack));

    // The page set's way of letting go of a block it knows only by address.
    EXPECT_FALSE(GlobalUnlock(GlobalHandle(pa)));
    EXPECT_FALSE(GlobalFree(GlobalHandle(pa)));
    // The handle has to be looked up before the free; afterwards the address belongs to no block.
    EXPECT_FALSE(GlobalHandle(pa));
    EXPECT_EQ(GlobalHandle(pb), b);
}

TEST_F(GlobalMemory, FaultInjectionFailsTheArmedAllocationAndItsGrowth) {
    // Calls count from here, so the first allocation succeeds and the second fails.
    arm_fault(FaultPoint::GlobalAlloc, 2);
    HGLOBAL first = GlobalAlloc(GHND, 8);
    EXPECT_TRUE(first);
    EXPECT_FALSE(GlobalAlloc(GHND, 8));
    EXPECT_EQ(kernel_counts().global_blocks, 1u);

    // Growing that needs new memory is an allocation too; shrinking is not.
    arm_fault(FaultPoint::GlobalAlloc, 1);
    EXPECT_FALSE(GlobalReAlloc(first, 1000, GMEM_MOVEABLE));
    // A failed growth leaves the old block whole.
    EXPECT_EQ(GlobalSize(first), 8u);
    arm_fault(FaultPoint::GlobalAlloc, 1);
    // Succeeds although the next allocation is armed to fail, because shrinking asks for no new
    // memory.
    EXPECT_EQ(GlobalReAlloc(first, 4, 0), first);
}

TEST_F(GlobalMemory, CountsBlocksAndBytesAndResetFreesThem) {
    KernelCounts before = kernel_counts();
    HGLOBAL a = GlobalAlloc(GHND, 10);
    // The handle is dropped, so nothing but the reset can free this block.
    GlobalAlloc(GPTR, 30);
    // Leaves a lock on the block: the reset must free locked blocks too.
    GlobalLock(a);
    KernelCounts during = kernel_counts();
    EXPECT_EQ(during.global_blocks, before.global_blocks + 2);
    EXPECT_EQ(during.global_bytes, before.global_bytes + 40);
    EXPECT_EQ(during.live(HandleKind::Global), before.live(HandleKind::Global) + 2);
    reset_kernel();
    EXPECT_EQ(kernel_counts(), before);
    EXPECT_EQ(GlobalLock(a), nullptr);
}
