// Modules: the executable's own module and the resources embedded in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "win16/types.h"

namespace corvane::kernel {

// Called from the code that the build generates for corvane_add_resources(),
// before main runs: the executable's .res image becomes the resources of the
// application's module. The bytes must outlive the program (they are static).
void register_embedded_resources(std::span<const std::uint8_t> res_image);

// The application's module (instance) handle; created on first use.
HINSTANCE main_instance();

} // namespace corvane::kernel
