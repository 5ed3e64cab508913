// Fault injection for tests: make the Nth call of one kind fail.
#pragma once

#include <cstdint>

namespace corvane::kernel {

enum class FaultPoint : std::uint8_t {
    GlobalAlloc,
    LoadResource,
    CreateWindow,
    CreateFontIndirect,
    LoadBitmap,
    Count,
};

// From now on, the nth call (1 = the next one) at `point` fails; 0 disarms it.
void arm_fault(FaultPoint point, std::uint32_t nth);
// Each call at a fault point asks this first; true means: fail this call.
bool should_fail(FaultPoint point);
// Calls seen at `point` since the last reset (to size a sweep over every call).
std::uint32_t fault_calls(FaultPoint point);
// Disarms every point and zeroes the counts.
void reset_faults();

} // namespace corvane::kernel
