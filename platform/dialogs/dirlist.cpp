/*
 * Matches names against DOS wildcards, reads folders into sorted listings, and fills or queries a
 * dialog's list box or combo box of files. The four exported functions share dir_list and
 * dir_select and differ in the message table they pass. dir_list splits the given path into folder
 * and pattern, makes the folder current, then has the control list the bare pattern itself. The
 * process's current folder is therefore the state that links the calls: the listing, the path
 * shown in the static control and the later check of a selected name in dir_select all depend on
 * it.
 */
#include "dirlist.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "windows.h"

namespace corvane::user {

namespace {

char lower(char c) {
    // The cast matters for bytes above 0x7F: a negative char passed to tolower is undefined
    // behaviour.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool match_one(std::string_view name, std::string_view pat) {
    if (pat == "*.*") {
        return true;
    }
    // Iterative match with one backtrack point for the last '*'.
    std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == '?' || lower(pat[p]) == lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pat.size() && pat[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            // A mismatch after a '*' lets that star take one more character and tries the rest
            // again. With "*ab" and "aab", the first 'a' matches but the second is not 'b', so the
            // scan restarts at the second 'a' and then succeeds.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "read*" accepts "read".
    while (p < pat.size() && pat[p] == '*') {
        ++p;
    }
    // "name." matches a name without an extension, as the classic wildcard does.
    if (p < pat.size() && pat.substr(p) == ".") {
        // With "*." and "readme" the star takes the whole name and "." is left over, which is
        // accepted because the name has no dot; "a.b" ends the same way but is refused.
        return name.find('.') == std::string_view::npos;
    }
    return p == pat.size();
}

std::string lowered(const std::string& s) {
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

} // namespace

bool has_wildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

bool match_pattern(std::string_view name, std::string_view patterns) {
    while (true) {
        const std::size_t semi = patterns.find(';');
        std::string_view one = patterns.substr(0, semi);
        // Blanks around a piece are dropped, so "*.bmp; *.ico" works as two patterns. An empty
        // piece matches nothing, and neither does an empty list.
        while (!one.empty() && one.front() == ' ') {
            one.remove_prefix(1);
        }
        while (!one.empty() && one.back() == ' ') {
            one.remove_suffix(1);
        }
        if (!one.empty() && match_one(name, one)) {
            return true;
        }
        if (semi == std::string_view::npos) {
            return false;
        }
        patterns.remove_prefix(semi + 1);
    }
}

std::vector<FolderEntry> list_folder(const std::string& folder, std::string_view patterns,
                                     bool files, bool folders, bool hidden) {
    namespace fs = std::filesystem;
    std::vector<FolderEntry> out;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec) {
        return out;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        const std::string name = it->path().filename().string();
        if (!hidden && !name.empty() && name[0] == '.') {
            continue;
        }
        std::error_code kind_ec;
        // Links are followed, so a link to a folder counts as a folder. An entry whose kind cannot
        // be read counts as a file.
        const bool is_folder = it->is_directory(kind_ec);
        // The patterns apply to files alone; folders are listed whatever their names, so the user
        // can still move through them.
        if (is_folder ? folders : (files && match_pattern(name, patterns))) {
            out.push_back({name, is_folder});
        }
    }
    // Names that differ only in case compare equal here, and their order among themselves is not
    // fixed.
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return lowered(a.name) < lowered(b.name);
    });
    if (folders) {
        // Added after the sort so that it stays first, and even when dot names are hidden.
        // Normalizing first makes "/home/.." count as the root, which has no relative part.
        const fs::path abs = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec);
        if (!ec && abs.lexically_normal().has_relative_path()) {
            out.insert(out.begin(), FolderEntry{"..", true});
        }
    }
    return out;
}

namespace {

// The messages of the two kinds of list DlgDirList fills.
struct DirMessages {
    UINT reset, dir, cursel, textlen, text;
};
// The values are positional and must keep the field order of DirMessages: reset, dir, cursel,
// textlen, text.
constexpr DirMessages kListBox{LB_RESETCONTENT, LB_DIR, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT};
constexpr DirMessages kComboBox{CB_RESETCONTENT, CB_DIR, CB_GETCURSEL, CB_GETLBTEXTLEN,
                                CB_GETLBTEXT};

// The classic buffer of a selected name.
constexpr std::size_t kSelectBuffer = 128;

int dir_list(HWND dlg, LPSTR path, int list_id, int static_id, UINT attrs, const DirMessages& m) {
    namespace fs = std::filesystem;
    // An id of 0 means no list is wanted, which is allowed; a nonzero id without a control makes
    // the call fail.
    HWND list = list_id ? GetDlgItem(dlg, list_id) : HWND();
    if (!IsWindow(dlg) || (list_id && !list)) {
        return 0;
    }
    std::string given = path && *path ? path : "*.*";
    std::replace(given.begin(), given.end(), '\\', '/');
    std::string folder, pattern = given;
    std::error_code ec;
    // A folder named without wildcards is taken whole, so "docs" lists everything in it. Otherwise
    // the last slash splits the path: "docs\*.txt" gives "docs/" and "*.txt", while a plain
    // "*.txt" keeps the current folder.
    if (!has_wildcard(given) && fs::is_directory(given, ec)) {
        folder = given;
        pattern = "*.*";
    } else if (const std::size_t slash = given.find_last_of('/'); slash != std::string::npos) {
        folder = given.substr(0, slash + 1);
        pattern = given.substr(slash + 1);
    }
    if (pattern.empty()) {
        pattern = "*.*";
    }
    if (!folder.empty()) {
        // This changes the folder for the whole process and it stays changed after the call. It
        // comes before the path and the controls are touched, so a folder that cannot be entered
        // leaves them as they were.
        fs::current_path(folder, ec);
        if (ec) {
            return 0;
        }
    }
    // Written only when it changed, so the usual literal "*.*" stays untouched.
    if (path && pattern != path) {
        std::memcpy(path, pattern.c_str(), pattern.size() + 1);
    }
    if (list) {
        // Emptied first so that the new entries replace the old listing. The result of the listing
        // is not looked at: a pattern that matches nothing still returns 1.
        SendMessage(list, m.reset, 0, 0);
        SendMessage(list, m.dir, attrs, reinterpret_cast<LPARAM>(pattern.c_str()));
    }
    if (static_id) {
        const std::string here = fs::current_path(ec).string();
        SetDlgItemText(dlg, static_id, ec ? "" : here.c_str());
    }
    return 1;
}

BOOL dir_select(HWND dlg, LPSTR path, int list_id, const DirMessages& m) {
    HWND list = GetDlgItem(dlg, list_id);
    // A missing list, no selection and a failed length query all end as -1, so one test below
    // covers them and path is left unwritten.
    const LRESULT i = list ? SendMessage(list, m.cursel, 0, 0) : -1;
    const LRESULT length = i >= 0 ? SendMessage(list, m.textlen, static_cast<WPARAM>(i), 0) : -1;
    if (length < 0 || !path) {
        return FALSE;
    }
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(list, m.text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name.data()));
    name.resize(std::strlen(name.c_str()));
    // "[name]" is a folder, unless the current folder has a file of that very
    // name (Linux allows it) and no folder "name".
    std::error_code ec;
    const bool bracketed = name.size() >= 2 && name.front() == '[' && name.back() == ']';
    const bool folder =
        bracketed && !(std::filesystem::is_regular_file(name, ec) &&
                       !std::filesystem::is_directory(name.substr(1, name.size() - 2), ec));
    if (folder) {
        // The slash lets the result go straight back to dir_list as a folder: "[docs]" becomes
        // "docs/".
        name = name.substr(1, name.size() - 2) + "/";
    }
    // Longer names are cut to 127 characters plus the terminator, so the caller's buffer must be
    // ready to take 128 bytes.
    name.resize(std::min(name.size(), kSelectBuffer - 1));
    std::memcpy(path, name.c_str(), name.size() + 1);
    return folder ? TRUE : FALSE;
}

} // namespace

} // namespace corvane::user

using namespace corvane::user;

int WINAPI DlgDirList(HWND hwndDlg, LPSTR lpszPath, int idListBox, int idStaticPath,
                      UINT uFileType) {
    return dir_list(hwndDlg, lpszPath, idListBox, idStaticPath, uFileType, kListBox);
}

BOOL WINAPI DlgDirSelect(HWND hwndDlg, LPSTR lpszPath, int idListBox) {
    return dir_select(hwndDlg, lpszPath, idListBox, kListBox);
}

int WINAPI DlgDirListComboBox(HWND hwndDlg, LPSTR lpszPath, int idComboBox, int idStaticPath,
                              UINT uFileType) {
    return dir_list(hwndDlg, lpszPath, idComboBox, idStaticPath, uFileType, kComboBox);
}

BOOL WINAPI DlgDirSelectComboBox(HWND hwndDlg, LPSTR lpszPath, int idComboBox) {
    return dir_select(hwndDlg, lpszPath, idComboBox, kComboBox);
}
