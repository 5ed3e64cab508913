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
    bool warnings_as_errors = false;                          // the first warning stops
};

// A LANGUAGE in force for a resource: checked and kept here, as the 16-bit
// image has no place for it.
struct ResourceLanguage {
    std::string type; // "#5" or a name
    std::string name;
    std::uint16_t language = 0; // primary | sublanguage << 10
};

struct CompileResult {
    std::vector<std::uint8_t> res;
    // Every file the output depends on: the script, its includes, bitmaps and icons.
    std::vector<std::string> dependencies;
    // "file:line:column: warning: what", for what the 16-bit format cannot hold.
    std::vector<std::string> warnings;
    std::vector<ResourceLanguage> languages;
};

// Compiles the script at `path`, reading every file through `fs`. Throws
// CompileError at the first fault.
CompileResult compile(const std::string& path, const FileSystem& fs, const CompileOptions& options);

} // namespace corvane::rc16
