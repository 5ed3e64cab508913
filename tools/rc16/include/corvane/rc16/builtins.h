// The standard constants and macros of the system headers, built in so that
// a .rc that includes <windows.h> or "afxres.h" compiles without them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "corvane/rc16/preprocessor.h"

namespace corvane::rc16 {

struct BuiltinConstant {
    std::string_view name;
    std::int64_t value; // negative values become "(-n)"
};

// Made once and shared by every compilation; a script's own #define or
// #undef of one of these names hides it for that script only.
const std::unordered_map<std::string, Macro>& builtin_macros();

// True for the names of system headers whose contents are built in, and of
// the framework's resource scripts for parts it does not have (printing, OLE,
// databases, controls): such an include that is not found is passed over.
bool is_builtin_header(std::string_view name);

// The text of the framework's standard resource script for an include of
// "afxres.rc" (in any folder) that is not found; empty for any other name.
std::string_view builtin_script(std::string_view name);

} // namespace corvane::rc16
