// The standard constants of the system headers, built in so that a .rc that
// includes <windows.h> or "afxres.h" compiles without them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace corvane::rc16 {

struct BuiltinConstant {
    std::string_view name;
    std::int64_t value; // negative values become "(-n)"
};

std::span<const BuiltinConstant> builtin_constants();

// True for the names of system headers whose contents are built in; such an
// include that is not found is passed over.
bool is_builtin_header(std::string_view name);

} // namespace corvane::rc16
