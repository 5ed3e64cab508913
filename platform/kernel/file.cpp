// Files of OpenFile and the _l calls: POSIX descriptors. Only descriptors
// these calls opened are accepted, so a stray handle cannot close the
// process's own. A classic name ("DATA\\README.TXT") that does not exist as
// written is found without regard to case, one folder at a time. Temporary
// file names in the system's temporary folder.
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win16/kernel.h"

namespace {

// keep adds a descriptor and _lclose removes it; the calls that take a handle ask is_ours first.
std::set<int>& open_files() {
    static std::set<int> files;
    return files;
}

// The entry of `folder` named `name` in any case, or `name` when none is.
std::string entry_in(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    // A folder that cannot be read leaves the name as given, so the error shows up when the caller
    // uses the path.
    if (!dir) {
        return name;
    }
    std::string found = name;
    while (dirent* e = readdir(dir)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// With data/readme.txt on disk, "DATA\\README.TXT" first finds "data" in the current folder, then
// "readme.txt" in "data/". A part without a match stays as written, so the result also serves for
// files yet to be created.
std::string host_path(LPCSTR classic) {
    std::string path(classic);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    struct stat st;
    // An exact match wins, and spares the folder searches.
    if (stat(path.c_str(), &st) == 0) {
        return path;
    }
    std::string out;
    std::size_t start = 0;
    if (!path.empty() && path[0] == '/') {
        out = "/";
        start = 1;
    }
    // start may equal the size, after a trailing slash; the part is then empty and the loop ends.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Doubled slashes give empty parts, which are dropped.
        if (!part.empty()) {
            std::string folder = out.empty() ? std::string() : out;
            out += entry_in(folder, part);
            if (slash != std::string::npos) {
                out += '/';
            }
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return out;
}

// Only for the path reported to the caller. If the current folder cannot be read, the relative
// path is returned.
std::string full_path(const std::string& path) {
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) {
        return path;
    }
    return std::string(cwd) + "/" + path;
}

// Translates errno into the number stored in nErrCode; an error not listed gives 31.
UINT dos_error(int error) {
    switch (error) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EACCES:
    case EPERM:
    case EISDIR:
        return 5;
    case EMFILE:
        return 4;
    default:
        return 31;
    }
}

int open_flags(UINT mode) {
    // Only the low two bits choose the access; other style bits are ignored here, and anything but
    // write or read-write opens for reading.
    switch (mode & 3) {
    case OF_WRITE:
        return O_WRONLY;
    case OF_READWRITE:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

// Takes the result of open directly, so a failure becomes HFILE_ERROR and is not recorded. A
// descriptor handed out without passing here would be refused by the other calls.
HFILE keep(int fd) {
    if (fd < 0) {
        return HFILE_ERROR;
    }
    open_files().insert(fd);
    return fd;
}

bool is_ours(HFILE file) {
    return open_files().count(file) != 0;
}

// The classic buffer of a temporary file's name.
constexpr std::size_t kTempNameSize = 144;

std::string temp_folder() {
    std::error_code ec;
    // The error_code form reports a missing folder without throwing.
    std::string folder = std::filesystem::temp_directory_path(ec).string();
    if (ec || folder.empty()) {
        folder = "/tmp";
    }
    // temp_name adds its own slash; a lone "/" is kept.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

std::string temp_name(const std::string& folder, LPCSTR prefix, UINT unique) {
    char number[8];
    std::snprintf(number, sizeof number, "%04X", unique);
    // Prefix "setup" and number 0x2A give "~set002A.TMP"; a null prefix counts as empty.
    return folder + "/~" + std::string(prefix ? prefix : "").substr(0, 3) + number + ".TMP";
}

} // namespace

// OF_PARSE is tested before OF_DELETE, and both before anything is opened. These two and OF_EXIST
// return 1 as a sign of success, not a descriptor to close.
HFILE OpenFile(LPCSTR file_name, OFSTRUCT FAR* of, UINT style) {
    if (!file_name || !of) {
        return HFILE_ERROR;
    }
    std::string path = host_path(file_name);
    of->cBytes = sizeof(OFSTRUCT);
    of->fFixedDisk = 1;
    of->nErrCode = 0;
    // Filled in before the file is touched, so the caller has the path even after a failure. This
    // copy is cut to the buffer; the calls below use the full path.
    lstrcpyn(of->szPathName, full_path(path).c_str(), OFS_MAXPATHNAME);
    if (style & OF_PARSE) {
        return 1;
    }
    if (style & OF_DELETE) {
        if (unlink(path.c_str()) != 0) {
            of->nErrCode = dos_error(errno);
            return HFILE_ERROR;
        }
        return 1;
    }
    // A created file is opened for reading and writing unless the style asks for write only.
    int flags = (style & OF_CREATE) ? (O_CREAT | O_TRUNC | O_RDWR) : open_flags(style);
    if ((style & OF_CREATE) && (style & 3) == OF_WRITE) {
        flags = O_CREAT | O_TRUNC | O_WRONLY;
    }
    int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        of->nErrCode = dos_error(errno);
        return HFILE_ERROR;
    }
    // Opening was the test, so the descriptor is closed and never recorded. With OF_CREATE the
    // file has been created or emptied by now.
    if (style & OF_EXIST) {
        close(fd);
        return 1;
    }
    return keep(fd);
}

HFILE _lopen(LPCSTR path, int mode) {
    if (!path) {
        return HFILE_ERROR;
    }
    return keep(open(host_path(path).c_str(), open_flags(static_cast<UINT>(mode)) | O_CLOEXEC));
}

HFILE _lcreat(LPCSTR path, int) {
    if (!path) {
        return HFILE_ERROR;
    }
    return keep(open(host_path(path).c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0644));
}

// Repeats read until the count is reached or the file ends, so a short result means end of file.
// An error gives HFILE_ERROR even after some bytes were read.
LONG _hread(HFILE file, void FAR* buffer, LONG bytes) {
    if (!is_ours(file) || bytes < 0 || (!buffer && bytes > 0)) {
        return HFILE_ERROR;
    }
    LONG done = 0;
    while (done < bytes) {
        ssize_t n =
            read(file, static_cast<char*>(buffer) + done, static_cast<size_t>(bytes - done));
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return HFILE_ERROR;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<LONG>(n);
    }
    return done;
}

LONG _hwrite(HFILE file, const void FAR* buffer, LONG bytes) {
    if (!is_ours(file) || bytes < 0 || (!buffer && bytes > 0)) {
        return HFILE_ERROR;
    }
    LONG done = 0;
    while (done < bytes) {
        ssize_t n =
            write(file, static_cast<const char*>(buffer) + done, static_cast<size_t>(bytes - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Unlike in _hread, 0 is a failure here: no progress was made, and repeating could go on
        // forever.
        if (n <= 0) {
            return HFILE_ERROR;
        }
        done += static_cast<LONG>(n);
    }
    return done;
}

UINT _lread(HFILE file, void FAR* buffer, UINT bytes) {
    // A failure arrives as HFILE_ERROR converted to UINT, so compare with that value, not with a
    // negative number.
    return static_cast<UINT>(_hread(file, buffer, bytes));
}

// Writing 0 bytes cuts the file at the current position, as on the original system.
UINT _lwrite(HFILE file, const void FAR* buffer, UINT bytes) {
    // A handle that is not ours falls through to _hwrite, which refuses it.
    if (bytes == 0 && is_ours(file)) {
        off_t at = lseek(file, 0, SEEK_CUR);
        return at >= 0 && ftruncate(file, at) == 0 ? 0 : static_cast<UINT>(HFILE_ERROR);
    }
    return static_cast<UINT>(_hwrite(file, buffer, bytes));
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    // origin indexes the table below, so its range is checked first.
    if (!is_ours(file) || origin < 0 || origin > 2) {
        return HFILE_ERROR;
    }
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    off_t at = lseek(file, offset, whence[origin]);
    return at < 0 || at > 0x7FFFFFFF ? HFILE_ERROR : static_cast<LONG>(at);
}

HFILE _lclose(HFILE file) {
    if (!is_ours(file)) {
        return HFILE_ERROR;
    }
    // Forgotten before closing, even if close fails: the system may give the same number to a file
    // opened elsewhere.
    open_files().erase(file);
    return close(file) == 0 ? 0 : HFILE_ERROR;
}

// A nonzero unique only builds the name; 0 searches for a free number and leaves an empty file
// that reserves it. The buffer must hold kTempNameSize characters.
int GetTempFileName(BYTE, LPCSTR prefix, UINT unique, LPSTR temp_file_name) {
    if (!temp_file_name) {
        return 0;
    }
    temp_file_name[0] = '\0';
    const std::string folder = temp_folder();
    // Numbers up to 0xFFFF print as four digits, so the name with 0 has the length of them all.
    if (temp_name(folder, prefix, 0).size() >= kTempNameSize) {
        return 0;
    }
    if (unique) {
        lstrcpy(temp_file_name, temp_name(folder, prefix, unique).c_str());
        return static_cast<int>(unique);
    }
    // From the clock, then upwards past the numbers already taken; never 0.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    UINT number = static_cast<UINT>(
        std::chrono::duration_cast<std::chrono::microseconds>(now).count() & 0xFFFF);
    for (UINT tries = 0; tries < 0xFFFF; ++tries, ++number) {
        if (number == 0) {
            number = 1;
        }
        const std::string name = temp_name(folder, prefix, number);
        // O_EXCL makes the test and the creation one step, so two processes cannot take the same
        // name.
        const int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            lstrcpy(temp_file_name, name.c_str());
            return static_cast<int>(number);
        }
        // Only a taken name is worth another number; a missing or read-only folder would fail each
        // time.
        if (errno != EEXIST) {
            return 0;
        }
    }
    return 0;
}

UINT GetDriveType(int drive) {
    // Drives count from 0 for A, so only 2 is reported as present.
    return drive == 'C' - 'A' ? DRIVE_FIXED : 0;
}

BYTE GetTempDrive(char) {
    return 'C';
}
