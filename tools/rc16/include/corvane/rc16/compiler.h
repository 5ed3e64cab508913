// rc16's compiler: a .rc script in, the 16-bit .res image out.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "corvane/rc16/source.h"

namespace corvane::rc16 {

struct CompileOptions {
    std::vector<std::string> include_dirs;
    std::vector<std::pair<std::string, std::string>> defines; // -D NAME=VALUE
};

struct CompileResult {
    std::vector<std::uint8_t> res;
    // Every file the output depends on: the script, its includes, bitmaps and icons.
    std::vector<std::string> dependencies;
};

// Compiles the script at `path`, reading every file through `fs`. Throws
// CompileError at the first fault.
CompileResult compile(const std::string& path, const FileSystem& fs, const CompileOptions& options);

} // namespace corvane::rc16
