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

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z') {
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        }
        if (cb >= 'A' && cb <= 'Z') {
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        }
        if (ca != cb) {
            return false;
        }
    }
    return true;
}

// A stray CR counts as blank: a last line "k=v\r" must read the same once a
// write has given it its line end (and the CR became part of a CRLF).
std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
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
    std::string_view s = trim(text);
    if (s.empty() || s.front() == ';' || s.find('\0') != std::string_view::npos) {
        return line;
    }
    if (s.front() == '[') {
        std::size_t close = s.find(']');
        if (close == std::string_view::npos) {
            return line;
        }
        line.kind = LineKind::Section;
        line.name = trim(s.substr(1, close - 1));
        return line;
    }
    std::size_t eq = s.find('=');
    if (eq == std::string_view::npos || trim(s.substr(0, eq)).empty()) {
        return line;
    }
    line.kind = LineKind::Entry;
    line.name = trim(s.substr(0, eq));
    std::string_view value = trim(s.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    line.value = value;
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

// Each line with the section it belongs to ("" before the first header is no
// section), without copying: what every read walks.
template <class Visit> void each_entry_line(std::string_view text, Visit visit) {
    std::optional<std::string_view> section;
    each_line(text, [&](std::string_view body, std::string_view) {
        LineView line = classify(body);
        if (line.kind == LineKind::Section) {
            section = line.name;
        }
        visit(line, section);
    });
}

std::optional<std::string_view> find_value(std::string_view text, std::string_view section,
                                           std::string_view key) {
    std::optional<std::string_view> found;
    each_entry_line(text, [&](const LineView& line, std::optional<std::string_view> in) {
        if (!found && in && line.kind == LineKind::Entry && same_name(*in, section) &&
            same_name(line.name, key)) {
            found = line.value;
        }
    });
    return found;
}

// Names in first-seen order, each once (without regard to case).
// Only as many as a list of `room` bytes can show are kept: the rest would be
// cut from the list anyway.
class UniqueNames {
public:
    explicit UniqueNames(std::size_t room) : room_(room) {}
    void add(std::string_view name) {
        if (listed_ > room_) {
            return;
        }
        std::string folded(name);
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        if (seen_.insert(std::move(folded)).second) {
            names_.emplace_back(name);
            listed_ += name.size() + 1;
        }
    }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::size_t room_;
    std::size_t listed_ = 0;
    std::unordered_set<std::string> seen_;
    std::vector<std::string> names_;
};

std::string load(LPCSTR file_name) {
    std::string text;
    if (!file_name || file_name[0] == '\0' ||
        read_file(profile_path(file_name), text) != ReadResult::Read) {
        return {};
    }
    return text;
}

// Copies a list of names into the buffer: each NUL-terminated, one more NUL at
// the end; cut to fit, it still ends in two NULs and the result is size - 2.
int copy_list(const std::vector<std::string>& names, LPSTR buffer, int size) {
    std::string list;
    for (const std::string& n : names) {
        list += n;
        list += '\0';
    }
    if (list.empty()) {
        list += '\0'; // an empty list still ends in two NULs where there is room
    }
    if (list.size() + 1 <= static_cast<std::size_t>(size)) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return names.empty() ? 0 : static_cast<int>(list.size());
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), static_cast<std::size_t>(size - 2));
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
    std::string_view end = "\n";
    each_line(text, [&, found = false](std::string_view, std::string_view e) mutable {
        if (!found && !e.empty()) {
            end = e;
            found = true;
        }
    });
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
        each_entry_line(text, [&](const LineView& line, std::optional<std::string_view> in) {
            if (!section && line.kind == LineKind::Section) {
                names.add(line.name);
            } else if (section && in && line.kind == LineKind::Entry && same_name(*in, section)) {
                names.add(line.name);
            }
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
