// Source files, locations and the error every stage of the compiler reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "corvane/kernel/codepage.h"

namespace corvane::rc16 {

// Where a token came from: an index into the compiler's file table, 1-based line and column.
struct Loc {
    std::uint32_t file = 0;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

// The names of every file read, so a Loc can be printed. Entry 0 is the built-in
// definitions.
class FileTable {
public:
    FileTable() { names_.emplace_back("<built-in>"); }
    std::uint32_t add(std::string name) {
        names_.push_back(std::move(name));
        return static_cast<std::uint32_t>(names_.size() - 1);
    }
    const std::string& name(std::uint32_t index) const { return names_.at(index); }

private:
    std::vector<std::string> names_;
};

// A located error: what() is "file:line:column: error: message".
class CompileError : public std::runtime_error {
public:
    CompileError(const std::string& file, Loc loc, const std::string& message);
    const std::string& message() const { return message_; }
    std::uint32_t line() const { return line_; }
    std::uint32_t column() const { return column_; }

private:
    std::string message_;
    std::uint32_t line_;
    std::uint32_t column_;
};

// A script's own encoding, by the mark at its start: true for UTF-8 with its
// mark and for UTF-16 in either byte order, which becomes UTF-8 in place (a
// lone surrogate becomes U+FFFD). Text without a mark stays as it is.
bool unicode_text(std::vector<std::uint8_t>& bytes);

// What the compiler may read. Paths use '/' separators.
class FileSystem {
public:
    enum class Status { Ok, Missing, NotAFile, TooLarge };
    struct Result {
        Status status = Status::Missing;
        std::vector<std::uint8_t> bytes;
    };
    virtual ~FileSystem() = default;
    // Reads a whole regular file of at most `limit` bytes.
    virtual Result read(const std::string& path, std::size_t limit) const = 0;
    // The names in a folder ("" is the current one), for the look-up that
    // ignores letter case; none where the folder cannot be listed.
    virtual std::vector<std::string> list(const std::string& folder) const;

    // Reads `path` ('/' or '\\' separators); when no file has that exact name,
    // takes the one whose name differs only in letter case at each step, as
    // scripts written on a case-blind file system expect. `path` becomes the
    // name found.
    Result read_any_case(std::string& path, std::size_t limit) const;
};

// The real disk. Devices, pipes and folders count as NotAFile, so no read can block.
class DiskFileSystem : public FileSystem {
public:
    Result read(const std::string& path, std::size_t limit) const override;
    std::vector<std::string> list(const std::string& folder) const override;
};

// Files held in memory, for tests and fuzzing; paths are compared after lexical
// normalisation.
class MemoryFileSystem : public FileSystem {
public:
    void add(const std::string& path, std::string_view contents);
    void add(const std::string& path, std::vector<std::uint8_t> contents);
    Result read(const std::string& path, std::size_t limit) const override;
    std::vector<std::string> list(const std::string& folder) const override;

private:
    std::map<std::string, std::vector<std::uint8_t>> files_;
};

using corvane::kernel::same_letters;

// Joins a folder and a relative path ("a/b" + "../c" -> "a/c"); an absolute
// `path` is returned as it is. Backslashes count as separators.
std::string join_path(const std::string& folder, const std::string& path);
// The folder part of a path ("" for a bare file name).
std::string folder_of(const std::string& path);

} // namespace corvane::rc16
