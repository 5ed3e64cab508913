// Replacing a file with new contents while keeping what makes it that file.
//
// Every file the platform and its tools write goes through FileSave: the new
// contents go into a temporary file beside the target, which takes the
// target's place only once it is complete, so a reader sees the old file or
// the new one and never half of either. Before anything is written the target
// is checked:
//   - a symbolic link is followed, and the file it names is the one replaced;
//   - a target that is read-only (no write permission for anyone, or none for
//     us) is refused and left as it was;
//   - a target that exists and is not a regular file (folder, FIFO, device,
//     socket) is refused;
//   - the replacement gets the target's mode and owner; where the owner
//     cannot be given (another user's file, and we are not allowed to give
//     files away) the save is refused instead of making the file ours.
#pragma once

#include <string>
#include <string_view>

namespace corvane::kernel {

enum class SaveRefusal {
    None,         // nothing refused (yet)
    ReadOnly,     // the target cannot be written
    NotRegular,   // the target is a folder, FIFO, device or socket
    OwnerNotKept, // the target belongs to someone the new file cannot be given to
    Failed,       // the system refused: error() holds why
};

class FileSave {
public:
    // Checks the target and opens the temporary file; ok() tells whether the
    // save can go on.
    explicit FileSave(std::string_view path);
    // A save not committed is abandoned: its temporary file is removed.
    ~FileSave();
    FileSave(const FileSave&) = delete;
    FileSave& operator=(const FileSave&) = delete;

    bool ok() const { return refusal_ == SaveRefusal::None; }
    SaveRefusal refusal() const { return refusal_; }
    // The host error number behind the refusal (EACCES, EISDIR, ENOSPC, ...).
    int error() const { return error_; }
    // The file that is replaced: the path given, with its links followed.
    const std::string& target() const { return target_; }
    // The temporary file's descriptor, for writers of their own.
    int fd() const { return fd_; }

    // Appends to the temporary file; false (and refusal Failed) on an error.
    bool write(std::string_view bytes);
    // Flushes the temporary file to disk and renames it over the target.
    bool commit();

private:
    bool fail(SaveRefusal refusal, int error);

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    SaveRefusal refusal_ = SaveRefusal::None;
    int error_ = 0;
};

// The whole save in one call, for contents already in memory.
SaveRefusal save_file(std::string_view path, std::string_view bytes, int* error = nullptr);

} // namespace corvane::kernel
