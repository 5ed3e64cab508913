// The preprocessor.
//
//   [1] set-up: built-in constants and -D definitions
//   [2] files: reading, the include search, header files
//   [3] directives
//   [4] macro expansion
#include "corvane/rc16/preprocessor.h"

#include <algorithm>
#include <cctype>

#include "corvane/rc16/builtins.h"
#include "corvane/rc16/expression.h"

namespace corvane::rc16 {

// [1] set-up ------------------------------------------------------------------

namespace {

Token number_token(std::int64_t value, Loc loc) {
    Token t;
    t.kind = TokenKind::Number;
    t.value = static_cast<std::uint32_t>(value);
    t.text = std::to_string(value);
    t.loc = loc;
    return t;
}

Token punct_token(std::string_view text, Loc loc) {
    Token t;
    t.kind = TokenKind::Punct;
    t.text = text;
    t.loc = loc;
    return t;
}

bool header_file(const std::string& path) {
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "h" || ext == "hh" || ext == "hpp" || ext == "hxx" || ext == "c";
}

} // namespace

Preprocessor::Preprocessor(const FileSystem& fs, FileTable& files, PreprocessorOptions options)
    : fs_(fs), files_(files), options_(std::move(options)) {
    for (const BuiltinConstant& c : builtin_constants()) {
        Macro m;
        Loc builtin{0, 0, 0};
        if (c.value < 0) {
            m.body = {punct_token("(", builtin), punct_token("-", builtin),
                      number_token(-c.value, builtin), punct_token(")", builtin)};
        } else {
            m.body = {number_token(c.value, builtin)};
        }
        macros_[std::string(c.name)] = std::move(m);
    }
    std::uint32_t command_line = files_.add("<command line>");
    for (const auto& [name, value] : options_.defines) {
        Scanner scanner(name, command_line, files_);
        Token id = scanner.next();
        if (id.kind != TokenKind::Identifier || scanner.next().kind != TokenKind::Newline)
            fail(id.loc, "-D needs a macro name, not '" + name + "'");
        Macro m;
        Scanner body(value, command_line, files_);
        for (Token t = body.next(); t.kind != TokenKind::Newline && t.kind != TokenKind::End;
             t = body.next())
            m.body.push_back(t);
        macros_[id.text] = std::move(m);
    }
}

void Preprocessor::fail(Loc loc, const std::string& message) const {
    throw CompileError(files_.name(loc.file), loc, message);
}

// [2] files -------------------------------------------------------------------

std::vector<Token> Preprocessor::run(const std::string& path) {
    FileSystem::Result file = fs_.read(path, kMaxFileSize);
    if (file.status != FileSystem::Status::Ok) {
        std::uint32_t index = files_.add(path);
        fail({index, 1, 1}, file.status == FileSystem::Status::TooLarge
                                ? "file is larger than 16 MB"
                                : "cannot open source file");
    }
    std::uint32_t index = files_.add(path);
    files_read_.push_back(path);
    input_total_ = file.bytes.size();
    std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    process_file(path, index, text, header_file(path), 0);
    return std::move(output_);
}

void Preprocessor::include(Scanner& scanner, const Token& hash, const std::string& path,
                           bool header_only, int depth) {
    std::string name;
    bool angled = false;
    Loc at;
    if (!scanner.read_include_name(name, angled, at))
        fail(at, "expected \"file\" or <file> after #include");
    std::vector<Token> rest;
    read_line(scanner, rest);
    if (!rest.empty())
        fail(rest.front().loc, "unexpected text after #include");
    if (depth + 1 > kMaxIncludeDepth)
        fail(hash.loc, "#include nested too deeply (more than 32 levels)");

    std::vector<std::string> candidates;
    if (!angled)
        candidates.push_back(join_path(folder_of(path), name));
    for (const std::string& dir : options_.include_dirs)
        candidates.push_back(join_path(dir, name));
    for (const std::string& candidate : candidates) {
        FileSystem::Result file = fs_.read(candidate, kMaxFileSize);
        if (file.status == FileSystem::Status::Missing)
            continue;
        if (file.status == FileSystem::Status::TooLarge)
            fail(at, "include file '" + name + "' is larger than 16 MB");
        if (file.status == FileSystem::Status::NotAFile)
            fail(at, "include file '" + name + "' is not a regular file");
        input_total_ += file.bytes.size();
        if (input_total_ > kMaxTotalInput)
            fail(at, "input exceeds 64 MB in all (recursive #include?)");
        files_read_.push_back(candidate);
        std::uint32_t index = files_.add(candidate);
        std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
        process_file(candidate, index, text, header_file(candidate), depth + 1);
        return;
    }
    // System headers are built in; a C header's includes of compiler headers are
    // of no interest to a resource script.
    if (is_builtin_header(name) || (angled && header_only))
        return;
    fail(at, "cannot open include file '" + name + "'");
}

void Preprocessor::read_line(Scanner& scanner, std::vector<Token>& line) {
    line.clear();
    for (Token t = scanner.next(); t.kind != TokenKind::Newline && t.kind != TokenKind::End;
         t = scanner.next())
        line.push_back(std::move(t));
}

void Preprocessor::process_file(const std::string& path, std::uint32_t file, std::string_view text,
                                bool header_only, int depth) {
    Scanner scanner(text, file, files_);
    std::vector<Conditional> conditionals;
    bool active = true;
    std::vector<Token> line;
    for (;;) {
        scanner.set_lenient(!active);
        Token first = scanner.next();
        if (first.kind == TokenKind::End)
            break;
        if (first.kind == TokenKind::Newline)
            continue;
        if (first.is_punct("#")) {
            line.assign(1, first);
            directive(scanner, path, line, conditionals, active, header_only, depth);
            continue;
        }
        read_line(scanner, line);
        if (!active || header_only)
            continue;
        line.insert(line.begin(), first);
        expand(line, output_, 0);
    }
    if (!conditionals.empty())
        fail(conditionals.back().loc, "#if without #endif");
}

// [3] directives --------------------------------------------------------------

void Preprocessor::directive(Scanner& scanner, const std::string& path, std::vector<Token>& line,
                             std::vector<Conditional>& conditionals, bool& active, bool header_only,
                             int depth) {
    Token hash = line.front();
    Token name = scanner.next();
    if (name.kind == TokenKind::Newline || name.kind == TokenKind::End)
        return; // the null directive
    if (name.kind != TokenKind::Identifier) {
        std::vector<Token> rest;
        read_line(scanner, rest);
        if (active)
            fail(name.loc, "expected a directive name after '#'");
        return;
    }
    const std::string& d = name.text;
    if (d == "include") {
        if (active) {
            include(scanner, hash, path, header_only, depth);
        } else {
            std::vector<Token> rest;
            read_line(scanner, rest);
        }
        return;
    }
    if (d == "error" && active) {
        std::string message = scanner.read_rest_of_line();
        fail(hash.loc, "#error " + message);
    }
    if (d == "pragma" || d == "line" || d == "error" || d == "warning" || d == "ident") {
        scanner.read_rest_of_line();
        std::vector<Token> rest;
        read_line(scanner, rest);
        return;
    }
    read_line(scanner, line);
    // line = the directive's operands
    auto need_name = [&](const char* directive_name) -> const Token& {
        if (line.empty() || line.front().kind != TokenKind::Identifier)
            fail(line.empty() ? name.loc : line.front().loc,
                 std::string("#") + directive_name + " needs a macro name");
        return line.front();
    };
    if (d == "if" || d == "ifdef" || d == "ifndef") {
        bool condition = false;
        if (active) {
            if (d == "if") {
                condition = evaluate_condition(line, 0, name.loc);
            } else {
                const Token& macro = need_name(d.c_str());
                condition = macros_.count(macro.text) == (d == "ifdef" ? 1u : 0u);
            }
        }
        conditionals.push_back({active, condition, false, hash.loc});
        active = active && condition;
        return;
    }
    if (d == "elif" || d == "else" || d == "endif") {
        if (conditionals.empty())
            fail(hash.loc, "#" + d + " without #if");
        Conditional& c = conditionals.back();
        if (d == "endif") {
            active = c.parent_active;
            conditionals.pop_back();
            return;
        }
        if (c.in_else)
            fail(hash.loc, "#" + d + " after #else");
        if (d == "else") {
            c.in_else = true;
            active = c.parent_active && !c.taken;
            c.taken = true;
            return;
        }
        bool condition = c.parent_active && !c.taken && evaluate_condition(line, 0, name.loc);
        active = condition;
        c.taken = c.taken || condition;
        return;
    }
    if (!active)
        return;
    if (d == "define") {
        need_name("define");
        define(line, 0);
        return;
    }
    if (d == "undef") {
        macros_.erase(need_name("undef").text);
        return;
    }
    fail(name.loc, "unknown directive '#" + d + "'");
}

void Preprocessor::define(const std::vector<Token>& line, std::size_t first) {
    const Token& name = line[first];
    Macro macro;
    std::size_t i = first + 1;
    if (i < line.size() && line[i].is_punct("(") && !line[i].space_before) {
        macro.function_like = true;
        ++i;
        bool expect_param = true;
        for (;; ++i) {
            if (i >= line.size())
                fail(name.loc, "unterminated parameter list of macro '" + name.text + "'");
            const Token& t = line[i];
            if (t.is_punct(")") && (!expect_param || macro.params.empty())) {
                ++i;
                break;
            }
            if (expect_param && t.kind == TokenKind::Identifier) {
                if (std::find(macro.params.begin(), macro.params.end(), t.text) !=
                    macro.params.end())
                    fail(t.loc, "duplicate macro parameter '" + t.text + "'");
                macro.params.push_back(t.text);
                expect_param = false;
            } else if (!expect_param && t.is_punct(",")) {
                expect_param = true;
            } else {
                fail(t.loc, "invalid parameter list of macro '" + name.text + "'");
            }
        }
    }
    macro.body.assign(line.begin() + static_cast<std::ptrdiff_t>(i), line.end());
    macros_[name.text] = std::move(macro);
}

bool Preprocessor::evaluate_condition(const std::vector<Token>& line, std::size_t first, Loc at) {
    // defined X and defined(X) are decided before any expansion.
    std::vector<Token> replaced;
    for (std::size_t i = first; i < line.size(); ++i) {
        const Token& t = line[i];
        if (t.kind != TokenKind::Identifier || t.text != "defined") {
            replaced.push_back(t);
            continue;
        }
        std::size_t j = i + 1;
        bool paren = j < line.size() && line[j].is_punct("(");
        if (paren)
            ++j;
        if (j >= line.size() || line[j].kind != TokenKind::Identifier)
            fail(t.loc, "'defined' needs a macro name");
        bool is_defined = macros_.count(line[j].text) > 0;
        if (paren) {
            ++j;
            if (j >= line.size() || !line[j].is_punct(")"))
                fail(t.loc, "expected ')' after 'defined(" + line[j - 1].text + "'");
        }
        replaced.push_back(number_token(is_defined ? 1 : 0, t.loc));
        i = j;
    }
    std::vector<Token> expanded;
    expand(replaced, expanded, 0);
    if (expanded.empty())
        fail(at, "#if with no expression");
    TokenCursor cursor(expanded);
    ExpressionParser parser(cursor, ExprMode::Preprocessor,
                            [this](Loc loc, const std::string& m) { fail(loc, m); });
    ExprValue value = parser.parse();
    if (!cursor.at_end())
        fail(cursor.peek().loc, "unexpected '" + cursor.peek().text + "' in #if");
    return value.value != 0;
}

// [4] macro expansion -----------------------------------------------------------

void Preprocessor::count_tokens(std::size_t n, Loc loc) {
    token_total_ += n;
    if (token_total_ > kMaxTokens)
        fail(loc, "macro expansion produces too many tokens");
}

// Expands `input` into `out`. A macro being expanded is not expanded again
// inside itself. Expanded tokens take the location of the macro's use.
void Preprocessor::expand(const std::vector<Token>& input, std::vector<Token>& out, int depth) {
    if (depth > kMaxMacroDepth)
        fail(input.empty() ? Loc{} : input.front().loc, "macros nest too deeply");
    for (std::size_t i = 0; i < input.size(); ++i) {
        const Token& t = input[i];
        auto it = t.kind == TokenKind::Identifier ? macros_.find(t.text) : macros_.end();
        if (it == macros_.end() || expanding_.count(t.text)) {
            if (depth > 0) // tokens straight from the source are bounded by its size
                count_tokens(1, t.loc);
            out.push_back(t);
            continue;
        }
        const Macro& macro = it->second;
        std::vector<Token> body;
        if (!macro.function_like) {
            body = macro.body;
        } else {
            if (i + 1 >= input.size() || !input[i + 1].is_punct("(")) {
                if (depth > 0)
                    count_tokens(1, t.loc);
                out.push_back(t);
                continue;
            }
            std::vector<std::vector<Token>> args(1);
            int nesting = 0;
            std::size_t j = i + 2;
            for (;; ++j) {
                if (j >= input.size())
                    fail(t.loc, "unterminated call of macro '" + t.text + "'");
                const Token& a = input[j];
                if (a.is_punct("(")) {
                    ++nesting;
                } else if (a.is_punct(")")) {
                    if (nesting == 0)
                        break;
                    --nesting;
                } else if (a.is_punct(",") && nesting == 0) {
                    args.emplace_back();
                    continue;
                }
                args.back().push_back(a);
            }
            if (macro.params.empty() && args.size() == 1 && args[0].empty())
                args.clear();
            if (args.size() != macro.params.size())
                fail(t.loc,
                     "macro '" + t.text + "' expects " + std::to_string(macro.params.size()) +
                         (macro.params.size() == 1 ? " argument, got " : " arguments, got ") +
                         std::to_string(args.size()));
            std::vector<std::vector<Token>> expanded_args(args.size());
            for (std::size_t a = 0; a < args.size(); ++a)
                expand(args[a], expanded_args[a], depth + 1);
            for (const Token& b : macro.body) {
                auto p = b.kind == TokenKind::Identifier
                             ? std::find(macro.params.begin(), macro.params.end(), b.text)
                             : macro.params.end();
                if (p == macro.params.end()) {
                    body.push_back(b);
                    continue;
                }
                const auto& arg = expanded_args[static_cast<std::size_t>(p - macro.params.begin())];
                count_tokens(arg.size(), t.loc);
                body.insert(body.end(), arg.begin(), arg.end());
            }
            i = j;
        }
        for (Token& b : body)
            b.loc = t.loc;
        // Body tokens already carry the use's location, and so does all they expand to.
        std::string name = t.text;
        expanding_.insert(name);
        expand(body, out, depth + 1);
        expanding_.erase(name);
    }
}

} // namespace corvane::rc16
