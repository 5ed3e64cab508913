// The preprocessor: #include, macros and conditionals, producing the tokens the
// statement parser reads, a piece at a time.
#pragma once

#include <functional>
#include <memory>
#include <span>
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

struct Macro {
    bool function_like = false;
    std::vector<std::string> params;
    std::vector<Token> body;
    bool plain = false; // the body names no identifier, so its expansion is the body itself
};

// The macro that `line[first]` names and the rest of the line defines (the
// operands of #define). `fail` must throw.
Macro parse_macro_definition(const std::vector<Token>& line, std::size_t first,
                             const std::function<void(Loc, const std::string&)>& fail);

// Limits that keep any input from exhausting the machine. Memory stays within
// a fixed amount plus a small multiple of the input's size: files are held
// while open, tokens only a piece of a line at a time.
inline constexpr std::size_t kMaxFileSize = 16u << 20;
inline constexpr std::size_t kMaxTotalInput = 64u << 20; // every file read, resources included
inline constexpr int kMaxIncludeDepth = 32;
inline constexpr int kMaxMacroDepth = 64;
// Tokens alive while one piece of text is expanded (bodies, arguments and result).
inline constexpr std::size_t kMaxExpansionTokens = 1u << 18;
// Tokens in the arguments of one macro call, as written.
inline constexpr std::size_t kMaxCallTokens = 1u << 16;
// Tokens that macros produce over a whole compilation: a fixed allowance and
// so many per byte of input, which bounds the time taken.
inline constexpr std::size_t kBaseMacroTokens = 1u << 22;
inline constexpr std::size_t kMacroTokensPerByte = 16;
// Tokens handed to the parser at once when a line is long.
inline constexpr std::size_t kPieceTokens = 4096;

class Preprocessor {
public:
    Preprocessor(const FileSystem& fs, FileTable& files, PreprocessorOptions options);
    ~Preprocessor();

    // Opens the main file.
    void start(const std::string& path);
    // Appends the next tokens (some) to `out`; false at the end of the input.
    // No Newline or End tokens are produced.
    bool next(std::vector<Token>& out);
    // Every token of the file at `path` (start and next until the end).
    std::vector<Token> run(const std::string& path);

    // Counts `bytes` of a file read against the budget of all input.
    void charge_input(std::size_t bytes, Loc at);

    // Every file read, main file first, in the order read.
    const std::vector<std::string>& files_read() const { return files_read_; }
    // The include folders, for the statements that read files.
    const std::vector<std::string>& include_dirs() const { return options_.include_dirs; }

    [[noreturn]] void fail(Loc loc, const std::string& message) const;

private:
    struct Conditional {
        bool parent_active;
        bool taken; // a branch of this #if has been chosen already
        bool in_else;
        Loc loc;
    };
    struct OpenFile;

    void open(const std::string& path, std::uint32_t index, std::vector<std::uint8_t> bytes);
    void directive(OpenFile& f, const Token& hash);
    void include(OpenFile& f, const Token& hash);
    void include_file(const std::string& name, bool angled, Loc at, bool passable);
    void rcinclude(OpenFile& f, const Token& keyword);
    void pragma(OpenFile& f, const std::vector<Token>& line);
    void text_line(OpenFile& f, Token first, std::vector<Token>& out);
    bool evaluate_condition(const std::vector<Token>& line, Loc at);
    const Macro* find_macro(const std::string& name) const;
    void expand(std::span<Token> input, std::vector<Token>& out, int depth);
    void read_line(Scanner& scanner, std::vector<Token>& line);
    void count_tokens(std::size_t n, Loc loc);

    const FileSystem& fs_;
    FileTable& files_;
    PreprocessorOptions options_;
    std::unordered_map<std::string, Macro> macros_;
    std::unordered_set<std::string> hidden_builtins_; // #undef'd or redefined
    std::vector<const Macro*> expanding_;             // the macros being expanded, outermost first
    std::vector<std::unique_ptr<OpenFile>> open_;
    std::vector<std::string> files_read_;
    std::vector<Token> line_;
    bool utf8_ = false;
    std::size_t input_total_ = 0;
    std::size_t macro_tokens_ = 0;
    std::size_t piece_tokens_ = 0;
};

} // namespace corvane::rc16
