/*
 * Runs programs as child processes and collects their exit code and output, and reads the window
 * trees that a sample run leaves as JSON. A SampleRun owns a scratch folder for its lifetime: run
 * writes the script there and starts the sample headless with that folder as its home, and tree
 * parses a file from it. The finders walk a parsed tree and return pointers into it, so the tree
 * must outlive their results.
 */
#include "driver.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace corvane::sample_test {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. An empty file gives an empty string; only a file that
// cannot be opened throws.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A stream that failed to open stays failed through the write, so this one check covers both.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

fs::path sample_exe() {
    return CRVN_SAM_EXE;
}

fs::path source_dir() {
    const char* dir = std::getenv("CORVANE_SOURCE_DIR");
    return dir != nullptr ? fs::path(dir) : fs::path(CORVANE_SOURCE_DIR_DEFAULT);
}

// Output goes to temporary files, not pipes, so a child that writes a lot cannot block while the
// parent only polls for its end. A program that cannot be started is reported in err, not thrown,
// and exit_code keeps its default. argv must hold at least the program.
RunResult run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      int timeout_s) {
    // mkstemp writes the real name over the X's, so these must be writable arrays; the names are
    // used again below to read and remove the files.
    char out_template[] = "/tmp/crvn_out_XXXXXX";
    char err_template[] = "/tmp/crvn_err_XXXXXX";
    const int out_fd = mkstemp(out_template);
    const int err_fd = mkstemp(err_template);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    // A child that reads its standard input gets end of file at once instead of waiting on the
    // terminal of the test run.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    std::vector<char*> args;
    // The pointers borrow the strings of argv, which outlive the spawn. The list must end in a
    // null pointer, as must the environment's.
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    // The caller's entries replace inherited ones of the same name.
    std::vector<std::string> env_strings(env.begin(), env.end());
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // Whole names are compared: a caller's "HOME=/x" drops an inherited "HOME=/y" but keeps
        // "HOMEDIR=/z".
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& mine : env) {
            replaced = replaced || mine.substr(0, mine.find('=')) == name;
        }
        if (!replaced) {
            env_strings.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (const std::string& e : env_strings) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);

    RunResult result;
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the program has to be given as a path. It returns an
    // error number, not -1, on failure.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
        result.err = "cannot start " + argv[0];
    } else {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
        // With WNOHANG, waitpid answers 0 while the child still runs, so this polls about every 5
        // ms until it ends or the deadline passes.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // Waits for the killed child to be reaped, which leaves no zombie and fills in
                // status for the code below.
                waitpid(pid, &status, 0);
                result.err = "killed: still running after " + std::to_string(timeout_s) + " s\n";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (WIFEXITED(status)) {
            result.exit_code = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            // Follows the shell's convention: a child killed at the deadline by SIGKILL, signal 9,
            // gives 137.
            result.exit_code = 128 + WTERMSIG(status);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out_fd);
    close(err_fd);
    result.out = read_file(out_template);
    // Appended, so that a timeout message set above stays in front of what the child wrote.
    result.err += read_file(err_template);
    unlink(out_template);
    unlink(err_template);
    return result;
}

SampleRun::SampleRun() {
    char dir_template[] = "/tmp/crvn_sam_test_XXXXXX";
    if (mkdtemp(dir_template) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    dir_ = dir_template;
    fs::create_directories(config_dir());
}

SampleRun::~SampleRun() {
    // The error_code overload does not throw on a failed removal, which would end the program if
    // it left a destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

// Each "$DIR" in the script becomes the scratch folder's path, so a script can write files where
// tree looks for them. Every run replaces script.txt, but other files of earlier runs stay until
// the object is destroyed.
RunResult SampleRun::run(const std::string& script, const std::vector<std::string>& extra) {
    std::string text = script;
    for (std::size_t at = text.find("$DIR"); at != std::string::npos; at = text.find("$DIR", at)) {
        text.replace(at, 4, dir_.string());
    }
    const fs::path script_path = dir_ / "script.txt";
    write_file(script_path, text);

    std::vector<std::string> argv = {sample_exe().string(), "--headless"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back("--script");
    argv.push_back(script_path.string());
    return run_program(argv, {"XDG_CONFIG_HOME=" + config_dir().string(), "HOME=" + dir_.string()});
}

Json SampleRun::tree(const std::string& name) const {
    return Json::parse(read_file(dir_ / name));
}

// ---- Window trees --------------------------------------------------------

WindowPred with_text(const std::string& text) {
    // The text is captured by copy because the predicate outlives the argument. A window whose
    // text is not a string never matches, not even an empty text, unlike in top_levels, which goes
    // through text_of.
    return [text](const Json& w) {
        return w["text"].kind() == Json::Kind::String && w["text"].string() == text;
    };
}

WindowPred with_id(int id) {
    return [id](const Json& w) {
        return w["id"].kind() == Json::Kind::Number && w["id"].number() == id;
    };
}

WindowPred with_class(const std::string& class_name) {
    return [class_name](const Json& w) {
        return w["class"].kind() == Json::Kind::String && w["class"].string() == class_name;
    };
}

namespace {

// Goes depth first, a window before its children, and descends into matches too. A value that is
// not an array ends the recursion.
void collect(const Json& windows, const WindowPred& pred, std::vector<const Json*>& found) {
    if (windows.kind() != Json::Kind::Array) {
        return;
    }
    for (const Json& w : windows.array()) {
        if (pred(w)) {
            found.push_back(&w);
        }
        collect(w["children"], pred, found);
    }
}

} // namespace

// Takes a whole tree, which has "windows", or a single window. For a window only its descendants
// are searched, not the window itself.
std::vector<const Json*> find_all(const Json& node, const WindowPred& pred) {
    std::vector<const Json*> found;
    collect(node.has("windows") ? node["windows"] : node["children"], pred, found);
    return found;
}

const Json* find_first(const Json& node, const WindowPred& pred) {
    std::vector<const Json*> found = find_all(node, pred);
    return found.empty() ? nullptr : found.front();
}

// Looks at the outermost windows only; a child with the same text is not found.
std::vector<const Json*> top_levels(const Json& tree, const std::string& text) {
    std::vector<const Json*> found;
    for (const Json& w : tree["windows"].array()) {
        if (text_of(w) == text) {
            found.push_back(&w);
        }
    }
    return found;
}

// Null when the active handle belongs to no top-level window in the tree.
const Json* active_window(const Json& tree) {
    for (const Json& w : tree["windows"].array()) {
        if (w["hwnd"].number() == tree["active"].number()) {
            return &w;
        }
    }
    return nullptr;
}

int id_of(const Json& window) {
    return static_cast<int>(window["id"].number());
}

bool visible(const Json& window) {
    return window["visible"].boolean();
}

std::string text_of(const Json& window) {
    return window["text"].kind() == Json::Kind::String ? window["text"].string() : std::string();
}

} // namespace corvane::sample_test
