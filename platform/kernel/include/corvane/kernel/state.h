// The kernel's accounting and reset, for leak tests and for tests that start clean.
#pragma once

#include <array>
#include <cstddef>

#include "corvane/kernel/handles.h"

namespace corvane::kernel {

struct KernelCounts {
    // Live handles in the one table, by kind (every layer's, not only the kernel's).
    std::array<std::size_t, static_cast<std::size_t>(HandleKind::Count)> handles{};
    std::size_t global_blocks = 0; // from GlobalAlloc, not yet freed
    std::size_t global_bytes = 0;
    std::size_t loaded_resources = 0; // from LoadResource, not yet freed
    std::size_t resource_bytes = 0;
    std::size_t modules = 0; // the application's module and the registered ones

    std::size_t live(HandleKind kind) const { return handles[static_cast<std::size_t>(kind)]; }
    bool operator==(const KernelCounts&) const = default;
};

KernelCounts kernel_counts();

// Frees every global block and loaded resource, removes every module but the
// application's, sets the error mode back to 0 and disarms the fault points.
// The application's module and the task keep their handles; other layers'
// handles are theirs to reset.
void reset_kernel();

} // namespace corvane::kernel
