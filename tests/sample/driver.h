// Runs crvn_sam headless under a script and reads back what it wrote: the
// window trees as JSON and the screenshots as PNG.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "json.h"

namespace corvane::sample_test {

struct RunResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// One scratch folder per run: scripts, trees, shots, the profile folder
// (XDG_CONFIG_HOME) and documents live in it.
class SampleRun {
public:
    SampleRun();
    ~SampleRun();
    SampleRun(const SampleRun&) = delete;
    SampleRun& operator=(const SampleRun&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }
    std::filesystem::path config_dir() const { return dir_ / "config"; }

    // Runs `crvn_sam --headless [extra...] --script FILE` with the script text.
    // "$DIR" in the script stands for the scratch folder.
    RunResult run(const std::string& script, const std::vector<std::string>& extra = {});

    // A tree written by `tree $DIR/NAME`.
    Json tree(const std::string& name) const;

private:
    std::filesystem::path dir_;
};

// Runs a program with arguments and extra environment entries ("NAME=value");
// stdout and stderr are collected. A run that outlives timeout_s is killed.
RunResult run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      int timeout_s = 120);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& text);

// The crvn_sam executable, the source folder and the build's output folder for tests.
std::filesystem::path sample_exe();
std::filesystem::path source_dir();

// ---- Window trees --------------------------------------------------------

using WindowPred = std::function<bool(const Json&)>;

WindowPred with_text(const std::string& text);
WindowPred with_id(int id);
WindowPred with_class(const std::string& class_name);

// Windows of the tree (or below one window), depth first in tree order.
std::vector<const Json*> find_all(const Json& node, const WindowPred& pred);
// The first such window, or null.
const Json* find_first(const Json& node, const WindowPred& pred);
// Top-level windows (visible or not) with that text.
std::vector<const Json*> top_levels(const Json& tree, const std::string& text);
// The top-level window the tree names as active.
const Json* active_window(const Json& tree);

int id_of(const Json& window);
bool visible(const Json& window);
std::string text_of(const Json& window);

} // namespace corvane::sample_test
