// Accounting and reset of the kernel's state.
#include "corvane/kernel/state.h"

#include "corvane/kernel/faults.h"
#include "internal.h"

namespace corvane::kernel {

KernelCounts kernel_counts() {
    KernelCounts counts;
    counts.modules = detail::module_count();
    detail::MemoryCounts memory = detail::memory_counts();
    counts.global_blocks = memory.blocks;
    counts.global_bytes = memory.bytes;
    counts.loaded_resources = memory.resources;
    counts.resource_bytes = memory.resource_bytes;
    // The loop index doubles as the HandleKind value, so slot k holds the live count of the kind
    // numbered k. The handles array must therefore keep the order of the enumerators, counted from
    // zero.
    for (std::size_t k = 0; k < counts.handles.size(); ++k) {
        counts.handles[k] = handle_table().live(static_cast<HandleKind>(k));
    }
    return counts;
}

void reset_kernel() {
    detail::reset_memory();
    detail::reset_modules();
    detail::reset_task();
    reset_faults();
}

} // namespace corvane::kernel
