// Folder listings for LB_DIR, DlgDirList and the file dialogs. Names are only
// listed, never run or interpreted beyond the wildcard match.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane::user {

// True when the name holds a wildcard, '*' or '?'.
bool has_wildcard(std::string_view name);

// DOS wildcards, without regard to case: '*' any run, '?' one character.
// Several patterns may be given separated by ';'. "*.*" matches every name.
bool match_pattern(std::string_view name, std::string_view patterns);

struct FolderEntry {
    std::string name;
    bool is_folder = false;
};

// The entries of `folder`: files matching `patterns` (when `files`), and every
// sub-folder (when `folders`, with ".." first unless the folder is the root).
// Names beginning with '.' are hidden unless `hidden`. Sorted by name, without
// regard to case. Empty when the folder cannot be read.
std::vector<FolderEntry> list_folder(const std::string& folder, std::string_view patterns,
                                     bool files, bool folders, bool hidden);

} // namespace corvane::user
