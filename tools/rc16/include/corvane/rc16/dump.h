// A readable listing of a .res image.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

namespace corvane::rc16 {

// Writes every resource to `out`: type, name, size and flags, then the decoded
// contents of dialogs, menus, accelerators, strings, bitmaps and icons. On
// damage returns false with `error` naming the byte offset in the image.
bool dump_res(std::span<const std::uint8_t> bytes, std::ostream& out, std::string& error);

// A string as a C literal: quotes, backslashes and control characters escaped.
std::string quoted(std::string_view text);

} // namespace corvane::rc16
