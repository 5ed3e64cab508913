// What the kernel's own files share; not for the layers above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "win16/types.h"

namespace corvane::kernel::detail {

// A movable block holding a copy of `data`, counted as a loaded resource.
HGLOBAL new_resource_block(std::span<const std::uint8_t> data);
// FALSE when the copy was released (the FreeResource convention).
BOOL free_resource_block(HGLOBAL block);

struct MemoryCounts {
    std::size_t blocks = 0;
    std::size_t bytes = 0;
    std::size_t resources = 0;
    std::size_t resource_bytes = 0;
};
MemoryCounts memory_counts();
void reset_memory();

std::size_t module_count();
void reset_modules();

// The module of a built-in system library ("CTL3D.DLL", "user"), registered
// on first use; null for any other name.
HINSTANCE builtin_library(LPCSTR name);
// A module without resources, of a handle at least HINSTANCE_ERROR.
HINSTANCE register_system_module(std::string_view file_name);

// The error mode back to 0.
void reset_task();

} // namespace corvane::kernel::detail
