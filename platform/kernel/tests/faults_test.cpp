/*
 * Checks that an armed fault fails one call, counted from the arming, at its own point only.
 */
#include "corvane/kernel/faults.h"

#include <gtest/gtest.h>

using namespace corvane::kernel;

TEST(Faults, FailsExactlyTheArmedCallOfItsPoint) {
    reset_faults();
    should_fail(FaultPoint::GlobalAlloc);
    arm_fault(FaultPoint::GlobalAlloc, 2);
    EXPECT_FALSE(should_fail(FaultPoint::LoadBitmap));
    EXPECT_FALSE(should_fail(FaultPoint::GlobalAlloc));
    EXPECT_TRUE(should_fail(FaultPoint::GlobalAlloc));
    EXPECT_FALSE(should_fail(FaultPoint::GlobalAlloc));
    // The total counts from the reset, not from the arming: one call before it, three after.
    EXPECT_EQ(fault_calls(FaultPoint::GlobalAlloc), 4u);
    arm_fault(FaultPoint::GlobalAlloc, 1);
    // Arming with 0 takes the fault back.
    arm_fault(FaultPoint::GlobalAlloc, 0);
    EXPECT_FALSE(should_fail(FaultPoint::GlobalAlloc));
    reset_faults();
    EXPECT_EQ(fault_calls(FaultPoint::GlobalAlloc), 0u);
}
