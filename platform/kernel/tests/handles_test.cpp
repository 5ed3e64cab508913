/*
 * Exercises the table that hands out 16-bit handles for object pointers: matching by value and
 * kind, the order in which freed values return, the live counts, and the slots held back as a
 * reserve. Each test builds its own table and drives it through add, lookup and remove. Add
 * reports failure as 0, lookup and remove as nullptr. Two tests fill a table until add gives 0, so
 * their loops end only if a full table refuses.
 */
#include "corvane/kernel/handles.h"

#include <gtest/gtest.h>

using corvane::kernel::HandleKind;
using corvane::kernel::HandleTable;

TEST(HandleTable, RefusesNullStaleAndForeignHandles) {
    HandleTable table;
    int object = 0;
    std::uint16_t pen = table.add(HandleKind::Pen, &object);
    ASSERT_NE(pen, 0);
    EXPECT_EQ(table.lookup(pen, HandleKind::Pen), &object);
    EXPECT_EQ(table.lookup(pen, HandleKind::Brush), nullptr);
    EXPECT_EQ(table.lookup(0, HandleKind::Pen), nullptr);
    // A remove with the wrong kind must leave the handle live, or the correct remove after it
    // would find nothing.
    EXPECT_EQ(table.remove(pen, HandleKind::Brush), nullptr);
    EXPECT_EQ(table.remove(pen, HandleKind::Pen), &object);
    EXPECT_EQ(table.lookup(pen, HandleKind::Pen), nullptr);
    EXPECT_EQ(table.kind_of(pen), HandleKind::None);
    EXPECT_EQ(table.remove(pen, HandleKind::Pen), nullptr);
}

TEST(HandleTable, ReusesFreedValuesOnlyWhenEveryFreshOneIsTakenOldestFirst) {
    HandleTable table;
    table.open_reserve(); // every value, the reserve's as well
    int object = 0;
    std::uint16_t first = table.add(HandleKind::Window, &object);
    table.remove(first, HandleKind::Window);
    std::uint32_t fresh = 0;
    std::uint16_t handle = 0;
    // Freed first must come back last. The loop counts the other values, so of max_handle values
    // it sees max_handle - 1; the test for 0 ends it if first never returns.
    while ((handle = table.add(HandleKind::Window, &object)) != first && handle != 0) {
        ++fresh;
    }
    EXPECT_EQ(handle, first);
    EXPECT_EQ(fresh, HandleTable::max_handle - 1);
    EXPECT_EQ(table.add(HandleKind::Global, &object), 0);
    // Freed in the order 300, 7, 4000: given back in that order, whatever the values.
    for (std::uint16_t h : {300, 7, 4000}) {
        table.remove(h, HandleKind::Window);
    }
    EXPECT_EQ(table.add(HandleKind::Pen, &object), 300);
    EXPECT_EQ(table.add(HandleKind::Pen, &object), 7);
    EXPECT_EQ(table.add(HandleKind::Pen, &object), 4000);
    EXPECT_EQ(table.add(HandleKind::Pen, &object), 0);
}

TEST(HandleTable, CountsLiveHandlesPerKind) {
    HandleTable table;
    int object = 0;
    std::uint16_t a = table.add(HandleKind::Font, &object);
    table.add(HandleKind::Font, &object);
    table.add(HandleKind::Bitmap, &object);
    EXPECT_EQ(table.live(HandleKind::Font), 2u);
    EXPECT_EQ(table.live(HandleKind::Bitmap), 1u);
    table.remove(a, HandleKind::Font);
    EXPECT_EQ(table.live(HandleKind::Font), 1u);
    table.reset();
    EXPECT_EQ(table.live(HandleKind::Bitmap), 0u);
}

TEST(HandleTable, KeepsTheLastSlotsForCallersInsideTheReserve) {
    HandleTable table;
    int object = 0;
    std::uint32_t ordinary = 0;
    while (table.add(HandleKind::Window, &object) != 0) {
        ++ordinary;
    }
    EXPECT_EQ(ordinary, HandleTable::max_handle - HandleTable::reserve);
    EXPECT_EQ(table.add(HandleKind::Pen, &object), 0);
    // The add that ended the loop and the Pen after it were both refused: refusals count calls,
    // whatever the kind.
    EXPECT_EQ(table.refusals(), 2u);

    table.open_reserve();
    table.open_reserve(); // nested: the inner close keeps it open
    table.close_reserve();
    std::uint32_t reserved = 0;
    while (table.add(HandleKind::Pen, &object) != 0) {
        ++reserved;
    }
    EXPECT_EQ(reserved, HandleTable::reserve);
    EXPECT_EQ(table.refusals(), 3u) << "the reserve ends too";
    table.close_reserve();

    // A freed slot goes back to the reserve first: ordinary callers wait for
    // more than the reserve to be free.
    table.remove(1, HandleKind::Window);
    EXPECT_EQ(table.add(HandleKind::Window, &object), 0);
    // Handle 1 is already free, so removing 2 to reserve + 1 leaves reserve + 1 slots free, one
    // more than the reserve. An ordinary add then succeeds and gets 1, the value freed first.
    for (std::uint16_t h = 2; h <= HandleTable::reserve + 1; ++h) {
        table.remove(h, HandleKind::Window);
    }
    EXPECT_EQ(table.add(HandleKind::Window, &object), 1);
}
