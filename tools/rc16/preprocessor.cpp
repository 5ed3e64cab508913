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

// The value is cut to 32 bits while the text shows the full number. The only use here is for the 0
// or 1 that replaces a `defined` test.
Token number_token(std::int64_t value, Loc loc) {
    Token t;
    t.kind = TokenKind::Number;
    t.value = static_cast<std::uint32_t>(value);
    t.text = std::to_string(value);
    t.loc = loc;
    return t;
}

// Decides by the extension, in any letter case. A '/' after the last dot means the dot belongs to
// a folder, so "inc.h/list" has no extension and is not a header.
bool header_file(const std::string& path) {
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
        return false;
    }
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext == "h" || ext == "hh" || ext == "hpp" || ext == "hxx" || ext == "c";
}

bool is_word(const Token& t, std::string_view word) {
    return t.kind == TokenKind::Identifier && same_letters(t.text, word);
}

} // namespace

// One entry of the stack of files being read. The entries are held through pointers, so a
// reference to the including file stays valid while an #include pushes another one.
struct Preprocessor::OpenFile {
    OpenFile(std::string p, std::uint32_t index, std::vector<std::uint8_t> b,
             const FileTable& files)
        : path(std::move(p)), bytes(std::move(b)), unicode(unicode_text(bytes)),
          scanner(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                  index, files),
          header_only(header_file(path)) {}

    std::string path;
    // Must be declared before `unicode` and `scanner`: members are initialised in declaration
    // order, and the scanner keeps a view into this buffer, which therefore must not change while
    // the file is open.
    std::vector<std::uint8_t> bytes;
    // The file says it is UTF-8 or UTF-16: its strings are read as UTF-8
    // whatever the code page pragma.
    bool unicode;
    Scanner scanner;
    // Belongs to this file alone, so an #if cannot be closed by an #endif in another file.
    std::vector<Conditional> conditionals;
    // False while the current branch of a conditional is being skipped. Then only conditional
    // directives still have an effect.
    bool active = true;
    // Text lines of such a file are dropped, but its directives still run, so a header can supply
    // macros without its declarations reaching the resource parser.
    bool header_only;
    bool mid_line = false; // a long line is being handed over in pieces
};

Preprocessor::Preprocessor(const FileSystem& fs, FileTable& files, PreprocessorOptions options)
    : fs_(fs), files_(files), options_(std::move(options)) {
    std::uint32_t command_line = files_.add("<command line>");
    for (const auto& [name, value] : options_.defines) {
        Scanner scanner(name, command_line, files_);
        Token id = scanner.next();
        // The name must be one identifier and nothing more, so "-D 'A B'" is refused rather than
        // defining A.
        if (id.kind != TokenKind::Identifier || scanner.next().kind != TokenKind::Newline) {
            fail(id.loc, "-D needs a macro name, not '" + name + "'");
        }
        Macro m;
        Scanner body(value, command_line, files_);
        for (Token t = body.next(); t.kind != TokenKind::Newline && t.kind != TokenKind::End;
             t = body.next()) {
            m.body.push_back(t);
        }
        // Hides a built-in constant of the same name. When a name is given twice, the assignment
        // below lets the last one win.
        hidden_builtins_.insert(id.text);
        macros_[id.text] = std::move(m);
    }
}

Preprocessor::~Preprocessor() = default;

void Preprocessor::fail(Loc loc, const std::string& message) const {
    throw CompileError(files_.name(loc.file), loc, message);
}

// Script macros come first, then the built-in constants unless the name was hidden by a definition
// or an #undef. expand() compares the returned addresses to recognise a macro already being
// expanded.
const Macro* Preprocessor::find_macro(const std::string& name) const {
    if (auto it = macros_.find(name); it != macros_.end()) {
        return &it->second;
    }
    if (!hidden_builtins_.empty() && hidden_builtins_.count(name)) {
        return nullptr;
    }
    const auto& builtins = builtin_macros();
    auto it = builtins.find(name);
    return it == builtins.end() ? nullptr : &it->second;
}

// [2] files and text lines ------------------------------------------------------

void Preprocessor::start(const std::string& path) {
    std::string found = path;
    FileSystem::Result file = fs_.read_any_case(found, kMaxFileSize);
    // Registered before the status is checked, because the error needs an index to name the file.
    std::uint32_t index = files_.add(path);
    if (file.status != FileSystem::Status::Ok) {
        fail({index, 1, 1}, file.status == FileSystem::Status::TooLarge
                                ? "file is larger than 16 MB"
                                : "cannot open source file");
    }
    charge_input(file.bytes.size(), {index, 1, 1});
    open(path, index, std::move(file.bytes));
}

// Collects the whole token stream at once. A caller that wants bounded memory can use start() and
// then call next() repeatedly, emptying its vector in between.
std::vector<Token> Preprocessor::run(const std::string& path) {
    start(path);
    std::vector<Token> all;
    while (next(all)) {
    }
    return all;
}

void Preprocessor::charge_input(std::size_t bytes, Loc at) {
    // Counts a file again each time it is included, so a file that includes itself runs into the
    // limit. The same total also sets how many macro tokens count_tokens() allows.
    input_total_ += bytes;
    if (input_total_ > kMaxTotalInput) {
        fail(at, "input exceeds 64 MB in all (recursive #include?)");
    }
}

void Preprocessor::open(const std::string& path, std::uint32_t index,
                        std::vector<std::uint8_t> bytes) {
    // Recorded on every opening, so a file included twice is listed twice. Built-in scripts bypass
    // this method and are not listed.
    files_read_.push_back(path);
    open_.push_back(std::make_unique<OpenFile>(path, index, std::move(bytes), files_));
}

// Reads lines from the innermost open file until at least one token has been added to `out`; false
// means that all files are finished. Directives, skipped text and macros with empty bodies add
// nothing, so the loop goes on past them.
bool Preprocessor::next(std::vector<Token>& out) {
    std::size_t before = out.size();
    while (!open_.empty()) {
        OpenFile& f = *open_.back();
        // Has to come before the checks for a line start: a '#' or `rcinclude` at the head of a
        // later piece is ordinary text, not a directive.
        if (f.mid_line) {
            text_line(f, Token{}, out);
            if (out.size() > before) {
                return true;
            }
            continue;
        }
        f.scanner.set_lenient(!f.active);
        f.scanner.set_utf8(utf8_ || f.unicode);
        Token first = f.scanner.next();
        if (first.kind == TokenKind::End) {
            if (!f.conditionals.empty()) {
                fail(f.conditionals.back().loc, "#if without #endif");
            }
            // Destroys the file that `f` refers to, so nothing may use `f` after this. The next
            // round resumes the including file at the line after its #include.
            open_.pop_back();
            continue;
        }
        if (first.kind == TokenKind::Newline) {
            continue;
        }
        if (first.is_punct("#")) {
            directive(f, first);
            continue;
        }
        if (!f.active || f.header_only) {
            // The tokens are read only to reach the end of the line, and are then dropped.
            read_line(f.scanner, line_);
            continue;
        }
        if (is_word(first, "rcinclude")) {
            rcinclude(f, first);
            continue;
        }
        text_line(f, std::move(first), out);
        if (out.size() > before) {
            return true;
        }
    }
    return false;
}

// Reads the rest of a line that starts with `first` (or, for a line handed
// over in pieces, the next piece) and expands it into `out`. A macro call's
// arguments may run on over several lines. A long line is cut into pieces
// where no macro call is open, so that its tokens are never all held at once.
void Preprocessor::text_line(OpenFile& f, Token first, std::vector<Token>& out) {
    line_.clear();
    if (!f.mid_line) {
        line_.push_back(std::move(first));
    }
    f.mid_line = false;
    constexpr std::size_t kNoCall = static_cast<std::size_t>(-1);
    // An index and not a pointer, because `line_` may move its storage as it grows.
    std::size_t call = kNoCall; // where the open call's macro name is in line_
    int nesting = 0;
    auto names_function = [&](const Token& t) {
        const Macro* m = t.kind == TokenKind::Identifier ? find_macro(t.text) : nullptr;
        return m && m->function_like;
    };
    for (;;) {
        // A function-like name at the end of the piece holds back the cut, because its '(' may be
        // the next token. Cutting there would leave the name without its arguments.
        if (call == kNoCall && line_.size() >= kPieceTokens && !names_function(line_.back())) {
            f.mid_line = true;
            break;
        }
        Token t = f.scanner.next();
        if (t.kind == TokenKind::End) {
            if (call != kNoCall) {
                fail(line_[call].loc, "unterminated call of macro '" + line_[call].text + "'");
            }
            break;
        }
        if (t.kind == TokenKind::Newline) {
            if (call == kNoCall) {
                break;
            }
            // Inside a call a line end is just space, so reading continues on the next line.
            continue;
        }
        line_.push_back(std::move(t));
        const Token& last = line_.back();
        if (call == kNoCall) {
            // A call opens only when '(' directly follows the name of a function-like macro. For
            // "F(a,(b))" the nesting goes 1, 2, 1, 0, and the last step closes the call.
            if (last.is_punct("(") && line_.size() >= 2 &&
                names_function(line_[line_.size() - 2])) {
                call = line_.size() - 2;
                nesting = 1;
            }
        } else if (last.is_punct("(")) {
            ++nesting;
        } else if (last.is_punct(")") && --nesting == 0) {
            call = kNoCall;
        }
        // Counts from the macro name on. This keeps a missing ')' from drawing the rest of a large
        // file into memory.
        if (call != kNoCall && line_.size() - call > kMaxCallTokens) {
            fail(line_[call].loc, "the call of macro '" + line_[call].text + "' is longer than " +
                                      std::to_string(kMaxCallTokens) + " tokens");
        }
    }
    // Starts a fresh allowance for this piece; the running total over all input is not reset.
    piece_tokens_ = 0;
    expand(line_, out, 0);
}

void Preprocessor::include(OpenFile& f, const Token& hash) {
    std::string name;
    bool angled = false;
    Loc at;
    // The name is read straight from the characters, before the rest of the line is split into
    // tokens.
    if (!f.scanner.read_include_name(name, angled, at)) {
        fail(at, "expected \"file\" or <file> after #include");
    }
    read_line(f.scanner, line_);
    if (!line_.empty()) {
        fail(line_.front().loc, "unexpected text after #include");
    }
    // `open_` also counts the main script, so with a limit of 32 the script and 32 nested files
    // can be open together. The message spells the number out and must be changed along with the
    // constant.
    if (open_.size() > static_cast<std::size_t>(kMaxIncludeDepth)) {
        fail(hash.loc, "#include nested too deeply (more than 32 levels)");
    }
    // System headers are built in; a C header's includes of compiler headers are
    // of no interest to a resource script.
    include_file(name, angled, at, is_builtin_header(name) || (angled && f.header_only));
}

// Opens an included file: beside the including file (for "name"), then in the
// include folders, each without regard to letter case if need be.
void Preprocessor::include_file(const std::string& name, bool angled, Loc at, bool passable) {
    std::vector<std::string> candidates;
    if (!angled) {
        // Only the quoted form looks beside the including file, which is still the top of the
        // stack at this point.
        candidates.push_back(join_path(folder_of(open_.back()->path), name));
    }
    for (const std::string& dir : options_.include_dirs) {
        candidates.push_back(join_path(dir, name));
    }
    for (std::string& candidate : candidates) {
        FileSystem::Result file = fs_.read_any_case(candidate, kMaxFileSize);
        // Only a missing file moves the search on. One that exists but is too large or not a
        // regular file stops it with an error, instead of letting a file of the same name further
        // down the list take its place.
        if (file.status == FileSystem::Status::Missing) {
            continue;
        }
        if (file.status == FileSystem::Status::TooLarge) {
            fail(at, "include file '" + name + "' is larger than 16 MB");
        }
        if (file.status == FileSystem::Status::NotAFile) {
            fail(at, "include file '" + name + "' is not a regular file");
        }
        charge_input(file.bytes.size(), at);
        open(candidate, files_.add(candidate), std::move(file.bytes));
        return;
    }
    // The framework's standard script, built in: not a file the output depends on.
    if (std::string_view script = builtin_script(name); !script.empty()) {
        charge_input(script.size(), at);
        open_.push_back(std::make_unique<OpenFile>(
            name, files_.add(name), std::vector<std::uint8_t>(script.begin(), script.end()),
            files_));
        return;
    }
    // A passable name that was not found opens nothing, and reading goes on at the next line.
    if (!passable) {
        fail(at, "cannot open include file '" + name + "'");
    }
}

// "rcinclude FILE": the file's statements take the line's place.
void Preprocessor::rcinclude(OpenFile& f, const Token& keyword) {
    std::string name = f.scanner.read_rest_of_line();
    // Consumes the line end, so that the including file later resumes at its next line.
    read_line(f.scanner, line_);
    // The length test keeps a lone quote from counting as both the opening and the closing one. A
    // name of just two quotes becomes empty and is refused below.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        name = name.substr(1, name.size() - 2);
    }
    if (name.empty()) {
        fail(keyword.loc, "rcinclude needs a file name");
    }
    if (open_.size() > static_cast<std::size_t>(kMaxIncludeDepth)) {
        fail(keyword.loc, "rcinclude nested too deeply (more than 32 levels)");
    }
    // Treated like a quoted #include, so the folder of the including file is searched first, but
    // the file must be found.
    include_file(name, false, keyword.loc, false);
}

// The line end is consumed but not stored. Many callers pass `line_`, so its earlier contents are
// lost with each call.
void Preprocessor::read_line(Scanner& scanner, std::vector<Token>& line) {
    line.clear();
    for (Token t = scanner.next(); t.kind != TokenKind::Newline && t.kind != TokenKind::End;
         t = scanner.next()) {
        line.push_back(std::move(t));
    }
}

// [3] directives --------------------------------------------------------------

void Preprocessor::directive(OpenFile& f, const Token& hash) {
    Scanner& scanner = f.scanner;
    Token name = scanner.next();
    if (name.kind == TokenKind::Newline || name.kind == TokenKind::End) {
        return; // the null directive
    }
    if (name.kind != TokenKind::Identifier) {
        read_line(scanner, line_);
        // In a skipped branch the text after '#' may be anything, so this is an error only in
        // active text.
        if (f.active) {
            fail(name.loc, "expected a directive name after '#'");
        }
        return;
    }
    const std::string d = name.text;
    // Handled before the operands are read as tokens, because include() needs the file name still
    // unread.
    if (d == "include") {
        if (f.active) {
            include(f, hash);
        } else {
            read_line(scanner, line_);
        }
        return;
    }
    if (d == "error" && f.active) {
        std::string message = scanner.read_rest_of_line();
        fail(hash.loc, "#error " + message);
    }
    // An #error in a skipped branch ends up here too and is passed over like the others.
    if (d == "line" || d == "error" || d == "warning" || d == "ident") {
        scanner.read_rest_of_line();
        read_line(scanner, line_);
        return;
    }
    std::vector<Token>& line = line_; // the directive's operands
    read_line(scanner, line);
    auto need_name = [&](const char* directive_name) -> const Token& {
        if (line.empty() || line.front().kind != TokenKind::Identifier) {
            fail(line.empty() ? name.loc : line.front().loc,
                 std::string("#") + directive_name + " needs a macro name");
        }
        return line.front();
    };
    std::vector<Conditional>& conditionals = f.conditionals;
    if (d == "if" || d == "ifdef" || d == "ifndef") {
        bool condition = false;
        // A condition in skipped text is not evaluated, so it can neither fail nor matter.
        if (f.active) {
            if (d == "if") {
                condition = evaluate_condition(line, name.loc);
            } else {
                const Token& macro = need_name(d.c_str());
                // Comparing the two truths serves both forms: #ifdef holds when the macro exists,
                // #ifndef when it does not.
                condition = (find_macro(macro.text) != nullptr) == (d == "ifdef");
            }
        }
        // Pushed even in skipped text, so that the matching #endif removes this entry and not an
        // outer one. `f.active` is saved before it changes, and #endif restores it.
        conditionals.push_back({f.active, condition, false, hash.loc});
        f.active = f.active && condition;
        return;
    }
    if (d == "elif" || d == "else" || d == "endif") {
        if (conditionals.empty()) {
            fail(hash.loc, "#" + d + " without #if");
        }
        Conditional& c = conditionals.back();
        if (d == "endif") {
            f.active = c.parent_active;
            conditionals.pop_back();
            return;
        }
        if (c.in_else) {
            fail(hash.loc, "#" + d + " after #else");
        }
        if (d == "else") {
            c.in_else = true;
            // Runs only if no earlier branch did. In "#if 0, #elif 1, #else" the #elif sets
            // `taken`, so the #else part is skipped.
            f.active = c.parent_active && !c.taken;
            c.taken = true;
            return;
        }
        // The order of the tests matters: the expression is evaluated only when its result can
        // count, so an #elif after a taken branch is never examined.
        bool condition = c.parent_active && !c.taken && evaluate_condition(line, name.loc);
        f.active = condition;
        c.taken = c.taken || condition;
        return;
    }
    // From here on directives have side effects or may be errors, so skipped text stops here,
    // unknown directives included.
    if (!f.active) {
        return;
    }
    if (d == "pragma") {
        pragma(f, line);
        return;
    }
    if (d == "define") {
        const std::string& macro = need_name("define").text;
        Macro m = parse_macro_definition(
            line, 0, [this](Loc loc, const std::string& message) { fail(loc, message); });
        hidden_builtins_.insert(macro);
        macros_[macro] = std::move(m);
        return;
    }
    if (d == "undef") {
        const std::string& macro = need_name("undef").text;
        // Erasing alone would let a built-in constant of the same name show through again.
        hidden_builtins_.insert(macro);
        macros_.erase(macro);
        return;
    }
    fail(name.loc, "unknown directive '#" + d + "'");
}

// "#pragma code_page(N)": 65001 reads the text of strings as UTF-8, 1252 and
// DEFAULT as the Western code page itself. Other pragmas are passed over.
void Preprocessor::pragma(OpenFile& f, const std::vector<Token>& line) {
    if (line.empty() || !is_word(line[0], "code_page")) {
        return;
    }
    Loc at = line[0].loc;
    // The four tokens are the word, '(', the page and ')'.
    if (line.size() != 4 || !line[1].is_punct("(") || !line[3].is_punct(")")) {
        fail(at, "expected code_page(NUMBER) or code_page(DEFAULT)");
    }
    const Token& page = line[2];
    if (is_word(page, "default") || (page.kind == TokenKind::Number && page.value == 1252)) {
        utf8_ = false;
    } else if (page.kind == TokenKind::Number && page.value == 65001) {
        utf8_ = true;
    } else {
        fail(page.loc, "code page " + page.text +
                           " is not supported (1252, 65001 or DEFAULT; text is kept in 1252)");
    }
    // Takes effect at once for the rest of this file. A file that is marked as Unicode stays UTF-8
    // even after code_page(1252).
    f.scanner.set_utf8(utf8_ || f.unicode);
}

Macro parse_macro_definition(const std::vector<Token>& line, std::size_t first,
                             const std::function<void(Loc, const std::string&)>& fail) {
    const Token& name = line[first];
    Macro macro;
    std::size_t i = first + 1;
    // The space decides: "F(x)" starts a parameter list, while "F (x)" defines a plain macro whose
    // body begins with '('.
    if (i < line.size() && line[i].is_punct("(") && !line[i].space_before) {
        macro.function_like = true;
        ++i;
        bool expect_param = true;
        for (;; ++i) {
            if (i >= line.size()) {
                fail(name.loc, "unterminated parameter list of macro '" + name.text + "'");
                break;
            }
            const Token& t = line[i];
            // Accepts "()" and "(a)" but not "(a,)", where a name is still expected after the
            // comma.
            if (t.is_punct(")") && (!expect_param || macro.params.empty())) {
                ++i;
                break;
            }
            if (expect_param && t.kind == TokenKind::Identifier) {
                if (std::find(macro.params.begin(), macro.params.end(), t.text) !=
                    macro.params.end()) {
                    fail(t.loc, "duplicate macro parameter '" + t.text + "'");
                }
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
    // With no identifier in the body there is nothing left to expand, so expand() may copy it as
    // it stands: "5" is plain, "M+1" is not.
    macro.plain = std::none_of(macro.body.begin(), macro.body.end(),
                               [](const Token& t) { return t.kind == TokenKind::Identifier; });
    return macro;
}

bool Preprocessor::evaluate_condition(const std::vector<Token>& line, Loc at) {
    // defined X and defined(X) are decided before any expansion.
    std::vector<Token> replaced;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Token& t = line[i];
        if (t.kind != TokenKind::Identifier || t.text != "defined") {
            replaced.push_back(t);
            continue;
        }
        std::size_t j = i + 1;
        bool paren = j < line.size() && line[j].is_punct("(");
        if (paren) {
            ++j;
        }
        if (j >= line.size() || line[j].kind != TokenKind::Identifier) {
            fail(t.loc, "'defined' needs a macro name");
        }
        bool is_defined = find_macro(line[j].text) != nullptr;
        if (paren) {
            ++j;
            if (j >= line.size() || !line[j].is_punct(")")) {
                fail(t.loc, "expected ')' after 'defined(" + line[j - 1].text + "'");
            }
        }
        replaced.push_back(number_token(is_defined ? 1 : 0, t.loc));
        // `j` is on the name, or on the ')' when there is one, and the loop then steps past it.
        // With A defined, "defined(A) && 1" becomes "1 && 1".
        i = j;
    }
    std::vector<Token> expanded;
    piece_tokens_ = 0;
    expand(replaced, expanded, 0);
    // Catches both a bare #if and one whose macros all expand to nothing.
    if (expanded.empty()) {
        fail(at, "#if with no expression");
    }
    TokenCursor cursor(expanded);
    ExpressionParser parser(cursor, ExprMode::Preprocessor,
                            [this](Loc loc, const std::string& m) { fail(loc, m); });
    ExprValue value = parser.parse();
    // The parser stops where the expression ends, so leftover tokens as in "1 2" have to be
    // refused here.
    if (!cursor.at_end()) {
        fail(cursor.peek().loc, "unexpected '" + cursor.peek().text + "' in #if");
    }
    return value.value != 0;
}

// [4] macro expansion -----------------------------------------------------------

void Preprocessor::count_tokens(std::size_t n, Loc loc) {
    macro_tokens_ += n;
    piece_tokens_ += n;
    if (piece_tokens_ > kMaxExpansionTokens) {
        fail(loc, "macro expansion of this line exceeds " + std::to_string(kMaxExpansionTokens) +
                      " tokens");
    }
    if (macro_tokens_ > kBaseMacroTokens + kMacroTokensPerByte * input_total_) {
        fail(loc, "macros produce too many tokens for the size of the input");
    }
}

// Expands `input` into `out`. A macro being expanded is not expanded again
// inside itself. Expanded tokens take the location of the macro's use. Tokens
// that are not expanded are moved to `out`: `input` is scratch, read only ahead.
void Preprocessor::expand(std::span<Token> input, std::vector<Token>& out, int depth) {
    if (depth > kMaxMacroDepth) {
        fail(input.empty() ? Loc{} : input.front().loc, "macros nest too deeply");
    }
    for (std::size_t i = 0; i < input.size(); ++i) {
        const Token& t = input[i];
        const Macro* macro = t.kind == TokenKind::Identifier ? find_macro(t.text) : nullptr;
        // A name stays as it is if it is no macro, if it is already being expanded, or if it is
        // function-like with no '(' next in this same range. With "A" defined as "A+1", A gives
        // "A+1" and stops there.
        if (!macro || std::find(expanding_.begin(), expanding_.end(), macro) != expanding_.end() ||
            (macro->function_like && (i + 1 >= input.size() || !input[i + 1].is_punct("(")))) {
            if (depth > 0) { // tokens straight from the source are bounded by its size
                count_tokens(1, t.loc);
            }
            out.push_back(std::move(input[i]));
            continue;
        }
        // Charged before the body is copied, so an oversized expansion fails before it takes up
        // memory.
        count_tokens(macro->body.size(), t.loc);
        if (!macro->function_like && macro->plain) { // a number and the like: nothing to rescan
            for (const Token& b : macro->body) {
                out.push_back(b);
                out.back().loc = t.loc;
            }
            continue;
        }
        std::vector<Token> body;
        if (!macro->function_like) {
            body = macro->body;
        } else {
            // Each argument is a range of `input`; nothing is copied before expansion.
            std::vector<std::pair<std::size_t, std::size_t>> args{{i + 2, i + 2}};
            int nesting = 0;
            std::size_t j = i + 2;
            // Splits at commas outside nested parentheses. "F(a,(b,c))" has F at 0, so the ranges
            // are 2 to 3 and 4 to 9, end excluded: the comma at 6 lies inside the inner pair.
            for (;; ++j) {
                if (j >= input.size()) {
                    fail(t.loc, "unterminated call of macro '" + t.text + "'");
                }
                const Token& a = input[j];
                if (a.is_punct("(")) {
                    ++nesting;
                } else if (a.is_punct(")")) {
                    if (nesting == 0) {
                        break;
                    }
                    --nesting;
                } else if (a.is_punct(",") && nesting == 0) {
                    args.back().second = j;
                    args.emplace_back(j + 1, j + 1);
                    continue;
                }
            }
            args.back().second = j;
            // "F()" first yields one empty range. For a macro without parameters that means no
            // arguments; for a macro with one parameter it stays as a single empty argument.
            if (macro->params.empty() && args.size() == 1 && args[0].first == args[0].second) {
                args.clear();
            }
            if (args.size() != macro->params.size()) {
                fail(t.loc,
                     "macro '" + t.text + "' expects " + std::to_string(macro->params.size()) +
                         (macro->params.size() == 1 ? " argument, got " : " arguments, got ") +
                         std::to_string(args.size()));
            }
            std::vector<std::vector<Token>> expanded_args(args.size());
            // Each argument is expanded once, before this macro joins `expanding_`, so the inner
            // call in "F(F(1))" still expands. The nested call moves the tokens out of `input`, so
            // the range cannot be read again.
            for (std::size_t a = 0; a < args.size(); ++a) {
                expand(input.subspan(args[a].first, args[a].second - args[a].first),
                       expanded_args[a], depth + 1);
            }
            for (const Token& b : macro->body) {
                auto p = b.kind == TokenKind::Identifier
                             ? std::find(macro->params.begin(), macro->params.end(), b.text)
                             : macro->params.end();
                if (p == macro->params.end()) {
                    body.push_back(b);
                    continue;
                }
                const auto& arg =
                    expanded_args[static_cast<std::size_t>(p - macro->params.begin())];
                // A parameter used several times copies its expanded argument each time, and each
                // copy is charged. With "x*x" as the body and N defined as 3, the argument N gives
                // "3*3".
                count_tokens(arg.size(), t.loc);
                body.insert(body.end(), arg.begin(), arg.end());
            }
            // Leaves `i` on the closing ')', so the loop goes on with the token after the call.
            i = j;
        }
        for (Token& b : body) {
            b.loc = t.loc;
        }
        // Body tokens already carry the use's location, and so does all they expand to.
        expanding_.push_back(macro);
        expand(body, out, depth + 1);
        expanding_.pop_back();
    }
}

} // namespace corvane::rc16
