/*
 * Counts the calls made at each fault point and lets one chosen call fail: arm_fault picks it,
 * should_fail counts and compares, and reset_faults clears both.
 */
#include "corvane/kernel/faults.h"

#include <array>

namespace corvane::kernel {
namespace {

struct FaultState {
    std::uint32_t armed_at = 0; // call number that fails, 0: none
    std::uint32_t calls = 0;
};

std::array<FaultState, static_cast<std::size_t>(FaultPoint::Count)>& faults() {
    static std::array<FaultState, static_cast<std::size_t>(FaultPoint::Count)> state;
    return state;
}

} // namespace

void arm_fault(FaultPoint point, std::uint32_t nth) {
    FaultState& f = faults()[static_cast<std::size_t>(point)];
    // Counted from the calls already made: after 5 calls, nth 2 fails call 7, once. 0 disarms.
    f.armed_at = nth == 0 ? 0 : f.calls + nth;
}

bool should_fail(FaultPoint point) {
    FaultState& f = faults()[static_cast<std::size_t>(point)];
    ++f.calls;
    return f.armed_at != 0 && f.calls == f.armed_at;
}

std::uint32_t fault_calls(FaultPoint point) {
    return faults()[static_cast<std::size_t>(point)].calls;
}

void reset_faults() {
    faults().fill(FaultState{});
}

} // namespace corvane::kernel
