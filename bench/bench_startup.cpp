// The sample as a whole process: started headless, from exec to the first
// frame of the main window and out again, and its peak memory with all four
// tab dialogs open at once.
//
// Each iteration spawns crvn_sam with a script and waits for it; the time is
// wall-clock time and `peak_rss_MB` the child's peak resident set size as the
// kernel reports it (wait4). Budgets: under 150 ms to the first frame and out,
// under 40 MB with the four dialogs open.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A folder of its own for the scripts, the profile and the window tree.
const fs::path& WorkDir() {
    static const fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "bench_startup_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::perror("bench_startup: mkdtemp");
            std::exit(2);
        }
        return fs::path(tmpl);
    }();
    return dir;
}

fs::path WriteScript(const char* name, const std::string& text) {
    const fs::path path = WorkDir() / name;
    std::ofstream(path) << text;
    return path;
}

struct Run {
    bool ok = false;
    double peak_rss_mb = 0;
};

// Runs a program with the arguments; its output goes nowhere.
Run RunProgram(const std::string& exe, std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Run run;
    if (err != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peak_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    return run;
}

// The sample headless with the script, its profile in the work folder.
Run RunSample(const fs::path& script) {
    return RunProgram(CORVANE_SAMPLE_PATH, {"--headless", "--script", script.string()});
}

void Measure(benchmark::State& state, const fs::path& script) {
    double rss = 0;
    for (auto _ : state) {
        const Run run = RunSample(script);
        if (!run.ok) {
            state.SkipWithError("crvn_sam did not run to a clean end");
            break;
        }
        rss += run.peak_rss_mb;
    }
    state.counters["peak_rss_MB"] = benchmark::Counter(rss, benchmark::Counter::kAvgIterations);
}

void BM_StartToFirstFrameAndOut(benchmark::State& state) {
    Measure(state, WriteScript("quit.txt", "quit\n"));
}

// The yardstick for the start: a program that does nothing, spawned the same way.
void BM_TrivialProgram(benchmark::State& state) {
    for (auto _ : state) {
        if (!RunProgram("/bin/true", {}).ok) {
            state.SkipWithError("/bin/true did not run");
            break;
        }
    }
}

// The modeless dialog first, then the modal one; the vertical and the square
// dialogs open from inside the modal one's loop, each over the last.
void BM_FourDialogsOpen(benchmark::State& state) {
    const fs::path tree = WorkDir() / "tree.json";
    std::ostringstream script;
    script << "command 32769\n" // Bring Up Modeless
           << "command 32768\n" // Bring Up Modal
           << "command 32771\n" // Bring Up Vertical-Style
           << "command 32770\n" // Bring Up Square Tab
           << "wait\n"
           << "tree " << tree.string() << "\n"
           << "quit\n";
    const fs::path path = WriteScript("four.txt", script.str());
    fs::remove(tree);
    Measure(state, path);
    // The four really were open when the tree was written.
    std::ifstream in(tree);
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int dialogs = 0;
    for (std::size_t at = 0; (at = json.find("\"Corvane Dialog\"", at)) != std::string::npos; ++at)
        ++dialogs;
    if (dialogs != 4)
        state.SkipWithError("the four dialogs were not all open");
}

BENCHMARK(BM_StartToFirstFrameAndOut)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrivialProgram)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourDialogsOpen)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The sample's profile (its recent-file list) is read from here.
    ::setenv("XDG_CONFIG_HOME", WorkDir().c_str(), 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(WorkDir());
    return 0;
}
