// The C++ source that carries a .res image into an executable.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>

namespace corvane::rc16 {

// Writes a translation unit holding `res` as a static array and a static
// initializer that hands it to corvane::kernel::register_embedded_resources.
void write_embedded_source(std::span<const std::uint8_t> res, std::ostream& out);

} // namespace corvane::rc16
