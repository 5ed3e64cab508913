// Profile (INI) files.
//
// A file is read whole on every call; reads walk its lines where they lie,
// and a write splices the line it means into the text, so every other line,
// garbage included, stays byte for byte as it was and nothing but the text
// and its edited copy is ever held. A line is a section header "[name]", an
// entry "key=value", or anything else (comments, blank lines, garbage), which
// is passed over. Sections and keys match without regard to case.
//
// Sections:
//   Files      settings folder, reading a regular file only (writing is FileSave's)
//   Lines      classifying lines, finding entries
//   Text       the reads and the edit on a file's text in memory
//   API        Get/WritePrivateProfileString and friends
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "corvane/kernel/profile.h"
#include "corvane/kernel/savefile.h"
#include "win16/kernel.h"

namespace corvane::kernel {

namespace fs = std::filesystem;

// ---- Files ------------------------------------------------------------------

fs::path settings_folder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        return fs::path(xdg) / "corvane";
    }
    const char* home = std::getenv("HOME");
    std::string base = home && home[0] != '\0' ? home : "";
    if (base.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
            base = pw->pw_dir;
        } else {
            base = ".";
        }
    }
    return fs::path(base) / ".config" / "corvane";
}

fs::path profile_path(std::string_view file_name) {
    if (file_name.find('/') == std::string_view::npos) {
        return settings_folder() / fs::path(file_name);
    }
    return fs::path(file_name);
}

namespace {

// Larger files are read no further and never rewritten.
constexpr off_t max_profile_bytes = 16 << 20;

enum class ReadResult { Read, Missing, Refused };

// Reads a regular file; a folder, device or pipe is refused without blocking.
ReadResult read_file(const fs::path& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Refused;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > max_profile_bytes) {
        ::close(fd);
        return ReadResult::Refused;
    }
    text.clear();
    char chunk[8192];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            return ReadResult::Refused;
        }
        if (n == 0) {
            break;
        }
        if (text.size() + static_cast<std::size_t>(n) > max_profile_bytes) {
            ::close(fd);
            return ReadResult::Refused;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

// ---- Lines ------------------------------------------------------------------

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    const char* x = a.data();
    for (const char* y = b.data(); x != a.data() + a.size(); ++x, ++y) {
        if (lower(*x) != lower(*y)) {
            return false;
        }
    }
    return true;
}

// The text from `first` up to `last`. Every line read goes through the
// functions below, which walk pointers rather than positions.
std::string_view between(const char* first, const char* last) {
    return {first, static_cast<std::size_t>(last - first)};
}

const char* find_char(const char* first, const char* last, char c) {
    return static_cast<const char*>(std::memchr(first, c, static_cast<std::size_t>(last - first)));
}

// A stray CR counts as blank: a last line "k=v\r" must read the same once a
// write has given it its line end (and the CR became part of a CRLF).
std::string_view trim(std::string_view s) {
    const char* first = s.data();
    const char* last = first + s.size();
    while (first != last && is_blank(*first)) {
        ++first;
    }
    while (last != first && is_blank(last[-1])) {
        --last;
    }
    return between(first, last);
}

enum class LineKind { Other, Section, Entry };

// What a line is, with its name and value as parts of its text.
struct LineView {
    LineKind kind = LineKind::Other;
    std::string_view name;
    std::string_view value;
};

LineView classify(std::string_view text) {
    LineView line;
    const std::string_view s = trim(text);
    const char* const first = s.data();
    const char* const last = first + s.size();
    if (first == last || *first == ';' || find_char(first, last, '\0')) {
        return line;
    }
    if (*first == '[') {
        if (const char* close = find_char(first, last, ']')) {
            line.kind = LineKind::Section;
            line.name = trim(between(first + 1, close));
        }
        return line;
    }
    const char* eq = find_char(first, last, '=');
    if (!eq) {
        return line;
    }
    const std::string_view name = trim(between(first, eq));
    if (name.empty()) {
        return line;
    }
    line.kind = LineKind::Entry;
    line.name = name;
    line.value = trim(between(eq + 1, last));
    const char* value = line.value.data();
    const char* value_end = value + line.value.size();
    if (value_end - value >= 2 && (*value == '"' || *value == '\'') && value_end[-1] == *value) {
        line.value = between(value + 1, value_end - 1);
    }
    return line;
}

// Each line of a text: its body and its line end ("\n", "\r\n" or "").
template <class Visit> void each_line(std::string_view text, Visit visit) {
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view body = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        std::string_view end = nl == std::string_view::npos ? "" : "\n";
        if (!end.empty() && !body.empty() && body.back() == '\r') {
            body.remove_suffix(1);
            end = "\r\n";
        }
        visit(body, end);
    }
}

// Where the next line that may be a section header starts, looking on from
// `from` in the text that starts at `begin`: the line of the next '[' that
// only blanks precede. The lines passed over are entries or nothing, found
// without reading them one by one. Null when no such line follows.
const char* next_header_line(const char* begin, const char* from, const char* last) {
    for (const char* open = find_char(from, last, '['); open;
         open = find_char(open + 1, last, '[')) {
        const char* start = open;
        while (start != begin && is_blank(start[-1])) {
            --start;
        }
        if (start == begin || start[-1] == '\n') {
            return start;
        }
    }
    return nullptr;
}

const char* skip_blanks(const char* first, const char* last) {
    while (first != last && is_blank(*first)) {
        ++first;
    }
    return first;
}

// Whether the text from `first` can begin `name` (letter case aside). A line
// whose name begins otherwise is not named `name`, and need not be read further.
bool may_begin(const char* first, const char* last, std::string_view name) {
    return static_cast<std::size_t>(last - first) >= name.size() &&
           same_name(between(first, first + name.size()), name);
}

// The section headers of a text and, when `section` is given, the entries of
// that section (in each of its blocks), without copying: what every read
// walks. Outside that section only headers that may name it are read; inside
// it, when `key` is given, only entries that may have that key. The walk
// stops when `visit` returns false.
template <class Visit>
void each_header_and_entry(std::string_view text, std::optional<std::string_view> section,
                           std::optional<std::string_view> key, Visit visit) {
    const char* const begin = text.data();
    const char* const last = begin + text.size();
    bool in = false; // before the first header the lines are in no section
    for (const char* at = begin; at != last;) {
        const char* line_start = at;
        if (!in) {
            if (!(line_start = next_header_line(begin, at, last))) {
                return;
            }
            const char* open = skip_blanks(line_start, last);
            if (section && !may_begin(skip_blanks(open + 1, last), last, *section)) {
                at = open + 1; // another section's header, or none: still outside
                continue;
            }
        }
        const char* nl = find_char(line_start, last, '\n');
        const char* end = nl ? nl : last;
        at = nl ? nl + 1 : last;
        if (in && key) {
            const char* first = skip_blanks(line_start, end);
            if ((first == end || *first != '[') && !may_begin(first, end, *key)) {
                continue; // another key's entry, or nothing
            }
        }
        // A CR before the line end is a blank to classify, as it is to trim.
        const LineView line = classify(between(line_start, end));
        if (line.kind == LineKind::Section) {
            in = section && same_name(line.name, *section);
        } else if (line.kind != LineKind::Entry) {
            continue;
        }
        if (!visit(line)) {
            return;
        }
    }
}

std::optional<std::string_view> find_value(std::string_view text, std::string_view section,
                                           std::string_view key) {
    std::optional<std::string_view> found;
    each_header_and_entry(text, section, key, [&](const LineView& line) {
        if (line.kind == LineKind::Entry && same_name(line.name, key)) {
            found = line.value;
        }
        return !found;
    });
    return found;
}

// A hash that letter case does not change, for names that match as same_name does.
struct FoldedHash {
    std::size_t operator()(std::string_view name) const {
        std::size_t h = 14695981039346656037u; // FNV-1a
        for (char c : name) {
            h = (h ^ static_cast<unsigned char>(lower(c))) * 1099511628211u;
        }
        return h;
    }
};

struct SameName {
    bool operator()(std::string_view a, std::string_view b) const { return same_name(a, b); }
};

// Names in first-seen order, each once (without regard to case), as parts of
// the text they were read from. Only as many as a list of `room` bytes can
// show are kept: the rest would be cut from the list anyway.
class UniqueNames {
public:
    explicit UniqueNames(std::size_t room) : room_(room) {}
    void add(std::string_view name) {
        if (listed_ > room_) {
            return;
        }
        if (seen_.insert(name).second) {
            names_.push_back(name);
            listed_ += name.size() + 1;
        }
    }
    const std::pmr::vector<std::string_view>& names() const { return names_; }

private:
    std::size_t room_;
    std::size_t listed_ = 0;
    // A list of a few dozen names is kept without allocating.
    std::array<std::byte, 2048> arena_;
    std::pmr::monotonic_buffer_resource memory_{arena_.data(), arena_.size()};
    std::pmr::unordered_set<std::string_view, FoldedHash, SameName> seen_{&memory_};
    std::pmr::vector<std::string_view> names_{&memory_};
};

std::string load(LPCSTR file_name) {
    std::string text;
    if (!file_name || file_name[0] == '\0' ||
        read_file(profile_path(file_name), text) != ReadResult::Read) {
        return {};
    }
    return text;
}

// Writes the first `limit` bytes of a list of names (each NUL-terminated).
void put_list(const std::pmr::vector<std::string_view>& names, LPSTR out, std::size_t limit) {
    std::size_t at = 0;
    for (std::string_view name : names) {
        const std::size_t n = std::min(name.size(), limit - at);
        std::memcpy(out + at, name.data(), n);
        at += n;
        if (at == limit) {
            return;
        }
        out[at++] = '\0';
    }
}

// Copies a list of names into the buffer: each NUL-terminated, one more NUL at
// the end; cut to fit, it still ends in two NULs and the result is size - 2.
// An empty list still ends in two NULs where there is room.
int copy_list(const std::pmr::vector<std::string_view>& names, LPSTR buffer, int size) {
    std::size_t length = 0;
    for (std::string_view name : names) {
        length += name.size() + 1;
    }
    const auto room = static_cast<std::size_t>(size);
    if (names.empty() && room >= 2) {
        buffer[0] = buffer[1] = '\0';
        return 0;
    }
    if (length + 1 <= room) {
        put_list(names, buffer, length);
        buffer[length] = '\0';
        return static_cast<int>(length);
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    put_list(names, buffer, room - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

int copy_text(std::string_view text, LPSTR buffer, int size) {
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

bool has_line_break(LPCSTR s) {
    return s && std::strpbrk(s, "\r\n") != nullptr;
}

// One line of a text, by its offsets: where it starts, where its body ends
// and where its line end ends.
struct Span {
    std::size_t start, body_end, end;
    LineView line;
};

template <class Visit> void each_span(std::string_view text, Visit visit) {
    each_line(text, [&](std::string_view body, std::string_view end) {
        const auto start = static_cast<std::size_t>(body.data() - text.data());
        visit(Span{start, start + body.size(), start + body.size() + end.size(), classify(body)});
    });
}

// Edits the text for one write, building the new text from pieces of the
// old one: no more than the old text and the new are ever held. False when
// nothing changed.
bool edit(std::string& text, std::string_view section, LPCSTR key, LPCSTR value) {
    // New lines end as the text's first line does.
    const std::size_t first_nl = text.find('\n');
    const std::string_view end =
        first_nl != std::string::npos && first_nl > 0 && text[first_nl - 1] == '\r' ? "\r\n" : "\n";
    std::string out;
    bool in = false; // the line lies in a block of the section
    bool changed = false;
    // Room for all of it at once: growing would hold the old and the new room.
    out.reserve(text.size() + section.size() + (key ? std::strlen(key) : 0) +
                (value ? std::strlen(value) : 0) + 4 * end.size() + 4);

    if (!key || !value) {
        std::size_t kept = 0; // the old text up to here is in `out` or dropped
        each_span(text, [&](const Span& l) {
            if (l.line.kind == LineKind::Section) {
                in = same_name(l.line.name, section);
            }
            const bool goes =
                key ? in && l.line.kind == LineKind::Entry && same_name(l.line.name, key) : in;
            if (goes) {
                out.append(text, kept, l.start - kept);
                kept = l.end;
                changed = true;
            }
        });
        if (changed) {
            out.append(text, kept, std::string::npos);
            text = std::move(out);
        }
        return changed;
    }

    // The entry a read would find is the one rewritten; else a new entry goes
    // after the last entry of the section's first block.
    const std::string entry = std::string(key) + "=" + value;
    std::optional<Span> found;
    std::optional<std::size_t> insert_at;
    bool first_block = false;
    std::size_t last_body_end = 0, last_end = 0;
    bool last_blank = true;
    each_span(text, [&](const Span& l) {
        if (l.line.kind == LineKind::Section) {
            in = same_name(l.line.name, section);
            first_block = in && !insert_at;
            if (first_block) {
                insert_at = l.end;
            } else if (insert_at) {
                first_block = false;
            }
        } else if (!found && in && l.line.kind == LineKind::Entry && same_name(l.line.name, key)) {
            found = l;
        }
        if (first_block && l.line.kind == LineKind::Entry) {
            insert_at = l.end;
        }
        last_body_end = l.body_end;
        last_end = l.end;
        last_blank = trim(std::string_view(text).substr(l.start, l.body_end - l.start)).empty();
    });
    if (found) {
        if (std::string_view(text).substr(found->start, found->body_end - found->start) == entry) {
            return false;
        }
        text.replace(found->start, found->body_end - found->start, entry);
        return true;
    }
    // A last line without a line end gets one before anything follows it.
    const bool unended = !text.empty() && last_end == last_body_end;
    if (insert_at) {
        out.append(text, 0, *insert_at);
        if (unended && *insert_at == text.size()) {
            out.append(end);
        }
        out.append(entry).append(end);
        out.append(text, *insert_at, std::string::npos);
    } else {
        out.append(text);
        if (unended) {
            out.append(end);
        }
        if (!text.empty() && !last_blank) {
            out.append(end);
        }
        out.append("[").append(section).append("]").append(end);
        out.append(entry).append(end);
    }
    text = std::move(out);
    return true;
}

} // namespace

// ---- Text -------------------------------------------------------------------

int read_profile_text(std::string_view text, const char* section, const char* key,
                      const char* default_value, char* buffer, int buffer_size) {
    if (!buffer || buffer_size <= 0) {
        return 0;
    }
    if (!section || !key) {
        UniqueNames names(static_cast<std::size_t>(buffer_size));
        const LineKind listed = section ? LineKind::Entry : LineKind::Section;
        each_header_and_entry(text,
                              section ? std::optional<std::string_view>(section) : std::nullopt,
                              std::nullopt, [&](const LineView& line) {
                                  if (line.kind == listed) {
                                      names.add(line.name);
                                  }
                                  return true;
                              });
        return copy_list(names.names(), buffer, buffer_size);
    }
    if (std::optional<std::string_view> value = find_value(text, section, key)) {
        return copy_text(*value, buffer, buffer_size);
    }
    std::string_view fallback = default_value ? default_value : "";
    while (!fallback.empty() && fallback.back() == ' ') {
        fallback.remove_suffix(1);
    }
    return copy_text(fallback, buffer, buffer_size);
}

bool write_profile_text(std::string& text, const char* section, const char* key,
                        const char* value) {
    return edit(text, section, key, value);
}

} // namespace corvane::kernel

using namespace corvane::kernel;

// ---- API --------------------------------------------------------------------

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                            int buffer_size, LPCSTR file_name) {
    if (!buffer || buffer_size <= 0) {
        return 0;
    }
    return read_profile_text(load(file_name), section, key, default_value, buffer, buffer_size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file_name) {
    if (!section || !key) {
        return static_cast<UINT>(default_value);
    }
    const std::string text = load(file_name);
    std::optional<std::string_view> value = find_value(text, section, key);
    if (!value) {
        return static_cast<UINT>(default_value);
    }
    std::uint32_t n = 0;
    for (char c : *value) {
        if (c < '0' || c > '9') {
            break;
        }
        n = (n * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFF;
    }
    return static_cast<UINT>(n);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file_name) {
    if (!section) {
        return !key && !value ? TRUE : FALSE; // the classic "flush the cache": nothing cached
    }
    if (!file_name || file_name[0] == '\0' || section[0] == '\0' || std::strchr(section, ']') ||
        has_line_break(section) || has_line_break(key) || has_line_break(value)) {
        return FALSE;
    }
    if (key && (key[0] == '\0' || std::strchr(key, '=') || key[0] == '[' || key[0] == ';')) {
        return FALSE;
    }

    fs::path path = profile_path(file_name);
    std::error_code ec;
    if (path.parent_path() == settings_folder()) {
        fs::create_directories(path.parent_path(), ec);
    }
    std::string text;
    if (read_file(path, text) == ReadResult::Refused) {
        return FALSE;
    }
    if (!write_profile_text(text, section, key, value)) {
        return TRUE;
    }
    return save_file(path.string(), text) == SaveRefusal::None ? TRUE : FALSE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                     int buffer_size) {
    return GetPrivateProfileString(section, key, default_value, buffer, buffer_size, "WIN.INI");
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int default_value) {
    return GetPrivateProfileInt(section, key, default_value, "WIN.INI");
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, "WIN.INI");
}
