/*
 * Loads the files that a resource script names, from disk or from an in-memory table, and turns
 * UTF-16 text into UTF-8. read_any_case drives the lookup: it normalizes the path with join_path,
 * tries read, and on a miss rebuilds the path folder by folder from the names list returns.
 * DiskFileSystem and MemoryFileSystem supply read and list behind one status convention, in which
 * only Missing lets that search go on. Paths are normalized by their text alone, so symbolic links
 * play no part in it.
 */
#include "corvane/rc16/source.h"

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace corvane::rc16 {

// what() gives the whole line, such as "bad.rc:2:11: error: ...", while message_ keeps the bare
// text without the position.
CompileError::CompileError(const std::string& file, Loc loc, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(loc.line) + ":" + std::to_string(loc.column) +
                         ": error: " + message),
      message_(message), line_(loc.line), column_(loc.column) {}

// Returns true for text that opens with a UTF-8 or UTF-16 byte order mark. UTF-16 is replaced by
// UTF-8 without the mark; UTF-8 input keeps its three mark bytes, and unmarked input is left alone
// with false.
bool unicode_text(std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        return true;
    }
    if (bytes.size() < 2 ||
        !((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        return false;
    }
    const bool big_endian = bytes[0] == 0xFE;
    auto unit = [&](std::size_t i) -> std::uint32_t {
        return big_endian ? std::uint32_t{bytes[i]} << 8 | bytes[i + 1]
                          : std::uint32_t{bytes[i + 1]} << 8 | bytes[i];
    };
    std::string out;
    out.reserve(bytes.size() / 2 * 3);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        std::uint32_t u = unit(i);
        // A surrogate pair takes two units: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600. The i + 3 test keeps unit(i + 2) inside the buffer. A half without its partner
        // becomes U+FFFD, and the unit after it is decoded on its own.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) < 0xE000) {
            u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (u >= 0xD800 && u < 0xE000) {
            u = 0xFFFD;
        }
        kernel::append_utf8(out, u);
    }
    bytes.assign(out.begin(), out.end());
    return true;
}

FileSystem::Result DiskFileSystem::read(const std::string& path, std::size_t limit) const {
    Result result;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return result;
    }
    // Tested before the open, because opening a pipe for reading can block until a writer appears.
    if (!S_ISREG(info.st_mode)) {
        result.status = Status::NotAFile;
        return result;
    }
    if (static_cast<std::uint64_t>(info.st_size) > limit) {
        result.status = Status::TooLarge;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.status = Status::NotAFile;
        return result;
    }
    // A file that grows after stat is cut at this size, so the result stays within limit.
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    in.read(reinterpret_cast<char*>(result.bytes.data()),
            static_cast<std::streamsize>(result.bytes.size()));
    // The file may have shrunk since stat; keep what was there.
    result.bytes.resize(static_cast<std::size_t>(in.gcount()));
    result.status = Status::Ok;
    return result;
}

std::vector<std::string> FileSystem::list(const std::string&) const {
    return {};
}

FileSystem::Result FileSystem::read_any_case(std::string& path, std::size_t limit) const {
    std::string exact = join_path("", path);
    Result result = read(exact, limit);
    if (result.status != Status::Missing) {
        path = exact;
        return result;
    }
    // With inc/ids.h on disk, "Inc\IDS.H" makes found grow from "" to "inc" to "inc/ids.h". The
    // caller's path changes only when a read reports something other than Missing.
    std::string found = exact.starts_with('/') ? "/" : "";
    std::size_t start = found.size();
    while (start <= exact.size()) {
        std::size_t end = exact.find('/', start);
        if (end == std::string::npos) {
            end = exact.size();
        }
        std::string part = exact.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            continue;
        }
        std::string match;
        if (part == "." || part == "..") {
            match = part;
        } else {
            for (const std::string& name : list(found.empty() ? "." : found)) {
                // An exact name wins at once; otherwise the first listed name that same_letters
                // accepts is kept.
                if (name == part) {
                    match = name;
                    break;
                }
                if (match.empty() && same_letters(name, part)) {
                    match = name;
                }
            }
            if (match.empty()) {
                return result;
            }
        }
        found += (found.empty() || found.back() == '/' ? "" : "/") + match;
    }
    result = read(found, limit);
    if (result.status != Status::Missing) {
        path = found;
    }
    return result;
}

std::vector<std::string> DiskFileSystem::list(const std::string& folder) const {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            // readdir may reuse its entry on the next call, so the name is copied out now.
            names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    return names;
}

namespace {

std::string normal_key(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

} // namespace

void MemoryFileSystem::add(const std::string& path, std::string_view contents) {
    files_[normal_key(path)] = std::vector<std::uint8_t>(contents.begin(), contents.end());
}

void MemoryFileSystem::add(const std::string& path, std::vector<std::uint8_t> contents) {
    files_[normal_key(path)] = std::move(contents);
}

FileSystem::Result MemoryFileSystem::read(const std::string& path, std::size_t limit) const {
    Result result;
    auto it = files_.find(normal_key(path));
    if (it == files_.end()) {
        return result;
    }
    if (it->second.size() > limit) {
        result.status = Status::TooLarge;
        return result;
    }
    result.status = Status::Ok;
    result.bytes = it->second;
    return result;
}

std::vector<std::string> MemoryFileSystem::list(const std::string& folder) const {
    // With keys inc/a.h and inc/sub/b.h, listing "inc" gives a.h and sub.
    std::string prefix = folder == "." ? "" : normal_key(folder) + "/";
    if (prefix == "/" && folder != "/") {
        prefix.clear();
    }
    std::vector<std::string> names;
    for (const auto& [key, bytes] : files_) {
        if (!key.starts_with(prefix)) {
            continue;
        }
        std::string rest = key.substr(prefix.size());
        std::string name = rest.substr(0, rest.find('/'));
        // Looking at the last name alone drops repeats as long as files_ yields the keys of one
        // subfolder side by side.
        if (!name.empty() && (names.empty() || names.back() != name)) {
            names.push_back(name);
        }
    }
    return names;
}

// Backslashes are turned first because a POSIX path does not split at them. An absolute path or an
// empty folder leaves folder out; otherwise "res" and "..\icons\a.ico" give "icons/a.ico".
std::string join_path(const std::string& folder, const std::string& path) {
    std::string p = path;
    for (char& c : p) {
        if (c == '\\') {
            c = '/';
        }
    }
    std::filesystem::path rel(p);
    if (rel.is_absolute() || folder.empty()) {
        return rel.lexically_normal().generic_string();
    }
    return (std::filesystem::path(folder) / rel).lexically_normal().generic_string();
}

// A bare file name gives "", which join_path takes as no folder.
std::string folder_of(const std::string& path) {
    return std::filesystem::path(path).parent_path().generic_string();
}

} // namespace corvane::rc16
