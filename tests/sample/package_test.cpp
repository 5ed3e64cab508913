// The library as a package: this build installed into a fresh prefix, the
// example in examples/ configured and built against it alone (its own .rc
// compiled by the installed rc16), and the example run headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver.h"
#include "golden.h"
#include "script.h"

namespace corvane::sample_test {
namespace {

namespace fs = std::filesystem;

RunResult cmake(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {CORVANE_CMAKE_COMMAND};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, {}, 280);
}

TEST(Package, AnOutsideProjectBuildsATabDialogAgainstTheInstalledLibrary) {
    SampleRun scratch;
    const fs::path prefix = scratch.path("prefix");
    const fs::path build = scratch.path("example-build");

    RunResult step = cmake({"--install", CORVANE_BINARY_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(step.exit_code, 0) << step.out << step.err;
    for (const char* file :
         {"bin/rc16", "include/tabdlg.h", "include/afxwin.h", "include/win16/types.h",
          "lib/cmake/Corvane/CorvaneConfig.cmake", "lib/cmake/Corvane/Resources.cmake"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;

    step = cmake({"-S", (source_dir() / "examples").string(), "-B", build.string(), "-G", "Ninja",
                  "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_PREFIX_PATH=" + prefix.string(),
                  "-DCMAKE_CXX_COMPILER=" CORVANE_CXX_COMPILER,
                  "-DCMAKE_CXX_FLAGS=" CORVANE_CXX_FLAGS,
                  "-DCMAKE_EXE_LINKER_FLAGS=" CORVANE_EXE_LINKER_FLAGS});
    ASSERT_EQ(step.exit_code, 0) << step.out << step.err;
    step = cmake({"--build", build.string()});
    ASSERT_EQ(step.exit_code, 0) << step.out << step.err;

    // The Summary tab refuses to open without a name, then greets it.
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
    for (std::size_t at = text.find("$DIR"); at != std::string::npos; at = text.find("$DIR", at))
        text.replace(at, 4, scratch.dir().string());
    write_file(scratch.path("script.txt"), text);
    step = run_program({(build / "tabdemo").string(), "--headless", "--script",
                        scratch.path("script.txt").string()},
                       {"XDG_CONFIG_HOME=" + scratch.config_dir().string()});
    ASSERT_EQ(step.exit_code, 0) << step.err;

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

} // namespace
} // namespace corvane::sample_test
