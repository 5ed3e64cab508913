// FileSave: the checks before a file is replaced, and the replacement.
#include "corvane/kernel/savefile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace corvane::kernel {

namespace {

std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a path names once its symbolic links are followed, as far as they
// lead (a link to a file not yet there names that file). ELOOP past the
// system's own limit of links.
bool follow_links(std::string& path, int& error) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return true;
        }
        std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) +
                               1);
        ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        std::string to(link.data(), static_cast<std::size_t>(n));
        path = to.front() == '/' ? to : folder_of(path) + to;
    }
    error = ELOOP;
    return false;
}

} // namespace

FileSave::FileSave(std::string_view path) : target_(path) {
    if (target_.empty() || target_.back() == '/') {
        fail(SaveRefusal::Failed, target_.empty() ? ENOENT : EISDIR);
        return;
    }
    int error = 0;
    if (!follow_links(target_, error)) {
        fail(SaveRefusal::Failed, error);
        return;
    }
    struct stat st {};
    bool exists = ::stat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        fail(SaveRefusal::Failed, errno);
        return;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        fail(SaveRefusal::NotRegular, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return;
    }
    // No write bit at all is read-only even to a user whom the system lets
    // write anything.
    if (exists && ((st.st_mode & 0222) == 0 || ::access(target_.c_str(), W_OK) != 0)) {
        fail(SaveRefusal::ReadOnly, (st.st_mode & 0222) == 0 ? EACCES : errno);
        return;
    }

    // ".name.XXXXXX" beside the target, the name cut so that it stays within
    // the longest name the folder allows.
    std::string folder = folder_of(target_);
    std::string name = target_.substr(folder.size());
    constexpr std::size_t decoration = 1 + 7; // "." and ".XXXXXX"
    if (name.size() + decoration > NAME_MAX) {
        name.resize(NAME_MAX - decoration);
    }
    temp_ = folder + "." + name + ".XXXXXX";
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        temp_.clear();
        fail(SaveRefusal::Failed, errno);
        return;
    }
    if (!exists) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd_, 0666 & ~mask) != 0) {
            fail(SaveRefusal::Failed, errno);
        }
        return;
    }
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
        ::fchown(fd_, st.st_uid, st.st_gid) != 0) {
        fail(errno == EPERM ? SaveRefusal::OwnerNotKept : SaveRefusal::Failed, errno);
        return;
    }
    // After the owner: giving a file away clears its set-id bits.
    if (::fchmod(fd_, st.st_mode & 07777) != 0) {
        fail(SaveRefusal::Failed, errno);
    }
}

FileSave::~FileSave() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
    }
}

bool FileSave::fail(SaveRefusal refusal, int error) {
    refusal_ = refusal;
    error_ = error;
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
    }
    temp_.clear();
    return false;
}

bool FileSave::write(std::string_view bytes) {
    if (!ok()) {
        return false;
    }
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return fail(SaveRefusal::Failed, n < 0 ? errno : ENOSPC);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool FileSave::commit() {
    if (!ok()) {
        return false;
    }
    if (::fsync(fd_) != 0 && errno != EINVAL) {
        return fail(SaveRefusal::Failed, errno);
    }
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        return fail(SaveRefusal::Failed, errno);
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        return fail(SaveRefusal::Failed, errno);
    }
    temp_.clear();
    return true;
}

SaveRefusal save_file(std::string_view path, std::string_view bytes, int* error) {
    FileSave save(path);
    save.write(bytes);
    save.commit();
    if (error) {
        *error = save.error();
    }
    return save.refusal();
}

} // namespace corvane::kernel
