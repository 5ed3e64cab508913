// The preprocessor: #include, macros and conditionals, producing the tokens the
// statement parser reads.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "corvane/rc16/lexer.h"
#include "corvane/rc16/source.h"

namespace corvane::rc16 {

struct PreprocessorOptions {
    std::vector<std::string> include_dirs;
    std::vector<std::pair<std::string, std::string>> defines; // -D NAME=VALUE, in order
};

// Limits that keep any input from exhausting the machine.
inline constexpr std::size_t kMaxFileSize = 16u << 20;
inline constexpr std::size_t kMaxTotalInput = 64u << 20;
inline constexpr int kMaxIncludeDepth = 32;
inline constexpr int kMaxMacroDepth = 64;
inline constexpr std::size_t kMaxTokens = 1u << 19; // produced by macro expansion

class Preprocessor {
public:
    Preprocessor(const FileSystem& fs, FileTable& files, PreprocessorOptions options);

    // Preprocesses the main file. The result has no Newline tokens and ends
    // without an End token.
    std::vector<Token> run(const std::string& path);

    // Every file read, main file first, in the order read.
    const std::vector<std::string>& files_read() const { return files_read_; }

    [[noreturn]] void fail(Loc loc, const std::string& message) const;

private:
    struct Macro {
        bool function_like = false;
        std::vector<std::string> params;
        std::vector<Token> body;
    };
    struct Conditional {
        bool parent_active;
        bool taken; // a branch of this #if has been chosen already
        bool in_else;
        Loc loc;
    };

    void process_file(const std::string& path, std::uint32_t file, std::string_view text,
                      bool header_only, int depth);
    void directive(Scanner& scanner, const std::string& path, std::vector<Token>& line,
                   std::vector<Conditional>& conditionals, bool& active, bool header_only,
                   int depth);
    void include(Scanner& scanner, const Token& hash, const std::string& path, bool header_only,
                 int depth);
    void define(const std::vector<Token>& line, std::size_t first);
    bool evaluate_condition(const std::vector<Token>& line, std::size_t first, Loc at);
    void expand(const std::vector<Token>& input, std::vector<Token>& out, int depth);
    void read_line(Scanner& scanner, std::vector<Token>& line);
    void count_tokens(std::size_t n, Loc loc);

    const FileSystem& fs_;
    FileTable& files_;
    PreprocessorOptions options_;
    std::unordered_map<std::string, Macro> macros_;
    std::unordered_set<std::string> expanding_;
    std::vector<Token> output_;
    std::vector<std::string> files_read_;
    std::size_t input_total_ = 0;
    std::size_t token_total_ = 0;
};

} // namespace corvane::rc16
