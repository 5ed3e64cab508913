#include "dirlist.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace corvane::user {

namespace {

char lower(char c) {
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
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') {
        ++p;
    }
    // "name." matches a name without an extension, as the classic wildcard does.
    if (p < pat.size() && pat.substr(p) == ".") {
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

bool match_pattern(std::string_view name, std::string_view patterns) {
    while (true) {
        const std::size_t semi = patterns.find(';');
        std::string_view one = patterns.substr(0, semi);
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
        const bool is_folder = it->is_directory(kind_ec);
        if (is_folder ? folders : (files && match_pattern(name, patterns))) {
            out.push_back({name, is_folder});
        }
    }
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return lowered(a.name) < lowered(b.name);
    });
    if (folders) {
        const fs::path abs = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec);
        if (!ec && abs.has_relative_path()) {
            out.insert(out.begin(), FolderEntry{"..", true});
        }
    }
    return out;
}

} // namespace corvane::user
