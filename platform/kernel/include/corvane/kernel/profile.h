// Where profile (INI) files live.
#pragma once

#include <filesystem>
#include <string_view>

namespace corvane::kernel {

// $XDG_CONFIG_HOME/corvane when that variable holds an absolute path, else
// ~/.config/corvane. Not created here; writing a profile file creates it.
std::filesystem::path settings_folder();

// The file a profile call means: a bare file name lives in the settings
// folder, anything with a folder in it is taken as it stands.
std::filesystem::path profile_path(std::string_view file_name);

} // namespace corvane::kernel
