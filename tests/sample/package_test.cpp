// The library as a dependency of an outside project: examples/ built against
// this build installed into a fresh prefix (its own .rc compiled by the
// installed rc16), by hand from the installed pkg-config file, and with
// Corvane's source tree as a subproject; each program then run headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver.h"
#include "golden.h"
#include "script.h"

namespace corvane::sample_test {
namespace {

namespace fs = std::filesystem;

RunResult cmake(const std::vector<std::string>& args, int timeout_s = 280) {
    std::vector<std::string> argv = {CORVANE_CMAKE_COMMAND};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, {}, timeout_s);
}

// The example answers --help, and run headless its Summary tab refuses to
// open without a name, then greets it.
void ExpectTheExampleWorks(SampleRun& scratch, const fs::path& exe) {
    const RunResult help = run_program({exe.string(), "--help"}, {});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("usage: tabdemo"), std::string::npos) << help.out;

    Script script;
    script.key("ctrl+shift+tab")
        .tree("refused.json")
        .key("tab")
        .type("Ada")
        .key("ctrl+shift+tab")
        .tree("summary.json")
        .shotwin("summary.png")
        .key("return")
        .wait();
    std::string text = script.text();
    for (std::size_t at = text.find("$DIR"); at != std::string::npos; at = text.find("$DIR", at)) {
        text.replace(at, 4, scratch.dir().string());
    }
    write_file(scratch.path("script.txt"), text);
    const RunResult run =
        run_program({exe.string(), "--headless", "--script", scratch.path("script.txt").string()},
                    {"XDG_CONFIG_HOME=" + scratch.config_dir().string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;

    const Json refused = scratch.tree("refused.json");
    EXPECT_EQ(refused["beeps"].number(), 1);
    const Json& dialog = *top_levels(refused, "Corvane Example").at(0);
    EXPECT_TRUE(visible(*find_first(dialog, with_id(201)))) << "the Name page stays";
    const Json summary = scratch.tree("summary.json");
    const Json* greeting = find_first(*top_levels(summary, "Corvane Example").at(0), with_id(221));
    ASSERT_NE(greeting, nullptr);
    EXPECT_TRUE(visible(*greeting));
    EXPECT_EQ(text_of(*greeting), "Hello, Ada. You asked for the medium size.");
    EXPECT_TRUE(matches_golden(scratch.path("summary.png"), "example-summary.png"));
}

// The example configured with this build's compiler and flags (the
// sanitizers' among them), as the libraries it links need.
std::vector<std::string> ExampleConfigure(const fs::path& build) {
    return {"-S",
            (source_dir() / "examples").string(),
            "-B",
            build.string(),
            "-G",
            "Ninja",
            "-DCMAKE_CXX_COMPILER=" CORVANE_CXX_COMPILER,
            "-DCMAKE_C_COMPILER=" CORVANE_C_COMPILER,
            "-DCMAKE_CXX_FLAGS=" CORVANE_CXX_FLAGS,
            "-DCMAKE_C_FLAGS=" CORVANE_C_FLAGS,
            "-DCMAKE_EXE_LINKER_FLAGS=" CORVANE_EXE_LINKER_FLAGS,
            "-DCMAKE_SHARED_LINKER_FLAGS=" CORVANE_EXE_LINKER_FLAGS};
}

TEST(Package, AnOutsideProjectBuildsATabDialogAgainstTheInstalledLibrary) {
    SampleRun scratch;
    const fs::path prefix = scratch.path("prefix");
    const fs::path build = scratch.path("example-build");

    RunResult step = cmake({"--install", CORVANE_BINARY_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(step.exit_code, 0) << step.out << step.err;
    for (const char* file :
         {"bin/rc16", "include/tabdlg.h", "include/afxwin.h", "include/win16/types.h",
          "include/corvane/version.h", "lib/cmake/Corvane/CorvaneConfig.cmake",
          "lib/cmake/Corvane/Resources.cmake", "lib/pkgconfig/corvane.pc"}) {
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    }

    std::vector<std::string> configure = ExampleConfigure(build);
    configure.insert(configure.end(),
                     {"-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_PREFIX_PATH=" + prefix.string()});
    step = cmake(configure);
    ASSERT_EQ(step.exit_code, 0) << step.out << step.err;
    step = cmake({"--build", build.string()});
    ASSERT_EQ(step.exit_code, 0) << step.out << step.err;
    ExpectTheExampleWorks(scratch, build / "tabdemo");
}

// Without CMake: rc16 and the compiler's flags from the pkg-config file, and
// the run path a program needs to find shared libraries in a private prefix.
TEST(Package, TheInstalledPkgConfigFileBuildsTheExample) {
    SampleRun scratch;
    const fs::path prefix = scratch.path("prefix");
    RunResult step = cmake({"--install", CORVANE_BINARY_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(step.exit_code, 0) << step.out << step.err;

    const std::string examples = (source_dir() / "examples").string();
    const std::string out = scratch.path("tabdemo").string();
    const std::string res = scratch.path("tabdemo.res").string();
    const std::string cpp = scratch.path("tabdemo_res.cpp").string();
    step = run_program(
        {"/bin/sh", "-c",
         "set -e; rc16=$(pkg-config --variable=rc16 corvane); \"$rc16\" -o \"$1\" "
         "\"$2/tabdemo.rc\"; "
         "\"$rc16\" --embed \"$1\" -o \"$3\"; " CORVANE_CXX_COMPILER " " CORVANE_CXX_FLAGS
         " " CORVANE_EXE_LINKER_FLAGS " -o \"$4\" \"$2/tabdemo.cpp\" \"$3\" "
         "$(pkg-config --cflags --libs corvane) -Wl,-rpath,$(pkg-config --variable=libdir corvane)",
         "sh", res, examples, cpp, out},
        {"PKG_CONFIG_PATH=" + (prefix / "lib/pkgconfig").string()}, 280);
    ASSERT_EQ(step.exit_code, 0) << step.out << step.err;
    ExpectTheExampleWorks(scratch, out);
}

// Corvane's source tree built inside the example's own build, as shared
// libraries: the same Corvane:: names and corvane_add_resources work there,
// and none of Corvane's tests, benchmarks or sample are part of that build.
TEST(Package, AnOutsideProjectBuildsCorvaneAsASubproject) {
    SampleRun scratch;
    const fs::path build = scratch.path("example-build");
    std::vector<std::string> configure = ExampleConfigure(build);
    configure.insert(configure.end(),
                     {"-DCORVANE_SOURCE=" + source_dir().string(), "-DBUILD_SHARED_LIBS=ON"});
    RunResult step = cmake(configure);
    ASSERT_EQ(step.exit_code, 0) << step.out << step.err;
    step = cmake({"--build", build.string(), "--target", "help"});
    ASSERT_EQ(step.exit_code, 0) << step.err;
    // Ninja lists one target a line, "name: phony".
    for (const char* absent : {"crvn_sam", "tabdlg_test", "bench_gdi", "gtest"}) {
        EXPECT_EQ(step.out.find("\n" + std::string(absent) + ":"), std::string::npos) << absent;
    }
    EXPECT_NE(step.out.find("\nlibcorvane_tabdlg.so:"), std::string::npos) << step.out;

    step = cmake({"--build", build.string(), "-j", "4"}, 900);
    ASSERT_EQ(step.exit_code, 0) << step.out << step.err;
    EXPECT_TRUE(fs::exists(build / "_deps/corvane-build/platform/user/libcorvane_user.so"));
    ExpectTheExampleWorks(scratch, build / "tabdemo");
}

} // namespace
} // namespace corvane::sample_test
