// Where profile (INI) files live.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::kernel {

// $XDG_CONFIG_HOME/corvane when that variable holds an absolute path, else
// ~/.config/corvane. Not created here; writing a profile file creates it.
std::filesystem::path settings_folder();

// The file a profile call means: a bare file name lives in the settings
// folder, anything with a folder in it is taken as it stands.
std::filesystem::path profile_path(std::string_view file_name);

// The profile calls on a file's text held in memory, as they treat a file
// once it is read: GetPrivateProfileString's read, and the edit that
// WritePrivateProfileString saves (arguments already checked; false when the
// text stays as it was).
int read_profile_text(std::string_view text, const char* section, const char* key,
                      const char* default_value, char* buffer, int buffer_size);
bool write_profile_text(std::string& text, const char* section, const char* key,
                        const char* value);

} // namespace corvane::kernel
