// The sample program run headless under scripts, given document paths that
// cannot be opened or written and a profile full of garbage: each failure is
// told in a message, no file is lost or changed, and the program goes on to
// end cleanly.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>
#include <ostream>

#include "driver.h"
#include "script.h"

namespace corvane::sample_test {
namespace {

namespace fs = std::filesystem;

// Every Static text of the visible top-level windows, one string.
std::string shown_texts(const Json& tree) {
    std::string texts;
    for (const Json& top : tree["windows"].array()) {
        if (!visible(top)) {
            continue;
        }
        for (const Json* s : find_all(top, with_class("Static"))) {
            texts += text_of(*s) + "\n";
        }
    }
    return texts;
}

std::string main_title(const Json& tree) {
    for (const Json& top : tree["windows"].array()) {
        if (text_of(top).find("Corvane Sample Application") != std::string::npos) {
            return text_of(top);
        }
    }
    return "";
}

Script& choose(Script& script, const std::string& item, const std::string& path) {
    return script.menu(item).key("home").key("shift+end").type(path).key("return");
}

class ProgramTest : public ::testing::Test {
protected:
    SampleRun run_;
};

TEST_F(ProgramTest, SaveAsAsksBeforeReplacingAFileAndNoKeepsIt) {
    const fs::path doc = run_.path("precious.crv");
    write_file(doc, "the only copy");
    Script script;
    choose(script, "File/Save As...", doc.string()).tree("asked.json");
    script.key("n").key("esc").tree("kept.json");
    choose(script, "File/Save As...", doc.string()).key("y").tree("replaced.json").quit();
    const RunResult result = run_.run(script.text());
    ASSERT_EQ(result.exit_code, 0) << result.err;

    EXPECT_NE(shown_texts(run_.tree("asked.json")).find(doc.string() + " already exists."),
              std::string::npos);
    EXPECT_EQ(main_title(run_.tree("kept.json")), "Corvane Sample Application - CRVN");
    // The sample's document holds nothing: the replaced file is empty.
    EXPECT_EQ(main_title(run_.tree("replaced.json")), "Corvane Sample Application - precious.crv");
    EXPECT_EQ(fs::file_size(doc), 0u);
}

struct BadPath {
    const char* what;
    const char* item;
    std::string path;         // $DIR stands for the run's folder
    std::string message;      // part of the message shown
    const char* answer;       // keys after the message: close it, then leave the file dialog
    const char* confirm = ""; // keys before the message: the answer to "replace it?"
};

// GoogleTest shows a case by this in place of its bytes.
void PrintTo(const BadPath& c, std::ostream* os) {
    *os << c.what;
}

class BadDocumentPath : public ProgramTest, public ::testing::WithParamInterface<BadPath> {};

TEST_P(BadDocumentPath, IsToldAndChangesNothing) {
    const BadPath& c = GetParam();
    const fs::path pipe = run_.path("pipe.crv");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const fs::path folder = run_.path("folder");
    fs::create_directories(folder);
    const fs::path readonly = run_.path("readonly.crv");
    write_file(readonly, "kept");
    fs::permissions(readonly, fs::perms::owner_read | fs::perms::group_read);
    std::string path = c.path;
    if (std::size_t at = path.find("$DIR"); at != std::string::npos) {
        path.replace(at, 4, run_.dir().string());
    }
    std::string message = c.message;
    if (std::size_t at = message.find("$PATH"); at != std::string::npos) {
        message.replace(at, 5, path);
    }

    Script script;
    choose(script, c.item, path).line(c.confirm).tree("told.json");
    script.line(c.answer).tree("after.json");
    // The program goes on: a file that can be saved still is.
    choose(script, "File/Save As...", run_.path("fine.crv").string()).tree("fine.json").quit();
    const RunResult result = run_.run(script.text());
    ASSERT_EQ(result.exit_code, 0) << result.err;

    EXPECT_NE(shown_texts(run_.tree("told.json")).find(message), std::string::npos)
        << shown_texts(run_.tree("told.json"));
    const Json after = run_.tree("after.json");
    EXPECT_EQ(main_title(after), "Corvane Sample Application - CRVN");
    EXPECT_EQ(top_levels(after, "Save As").size() + top_levels(after, "Open").size(), 0u);
    EXPECT_EQ(main_title(run_.tree("fine.json")), "Corvane Sample Application - fine.crv");
    struct stat st {};
    ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(read_file(readonly), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDocumentPath,
    ::testing::Values(BadPath{"open_a_pipe", "File/Open...", "$DIR/pipe.crv",
                              "This is not a regular file.", "key return"},
                      BadPath{"open_a_missing_file", "File/Open...", "$DIR/missing.crv",
                              "File not found.", "key return\nkey esc"},
                      BadPath{"save_into_a_missing_folder", "File/Save As...",
                              "$DIR/nowhere/doc.crv", "Path does not exist.",
                              "key return\nkey esc"},
                      BadPath{"save_where_no_file_can_be_made", "File/Save As...", "/proc/version",
                              "/proc/version", "key return", "key y"},
                      BadPath{"save_over_a_read_only_file", "File/Save As...", "$DIR/readonly.crv",
                              "This file is set to read-only.", "key return", "key y"},
                      BadPath{"save_over_a_pipe", "File/Save As...", "$DIR/pipe.crv",
                              "This is not a regular file.", "key return", "key y"}),
    [](const ::testing::TestParamInfo<BadPath>& info) { return std::string(info.param.what); });

// Names and paths as long as Linux takes them save and open again: a name of
// 250 characters (its temporary file's name must still fit), a path of more
// than 260.
TEST_F(ProgramTest, LongNamesAndPathsSaveAndOpen) {
    const fs::path long_name = run_.path(std::string(246, 'n') + ".crv");
    fs::path deep = run_.dir();
    while (deep.string().size() < 300) {
        deep /= std::string(40, 'd');
    }
    fs::create_directories(deep);
    const fs::path long_path = deep / "doc.crv";
    Script script;
    choose(script, "File/Save As...", long_name.string()).tree("named.json");
    choose(script, "File/Save As...", long_path.string()).tree("deep.json");
    choose(script, "File/Open...", long_name.string()).tree("opened.json").quit();
    const RunResult result = run_.run(script.text());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(fs::is_regular_file(long_name));
    EXPECT_TRUE(fs::is_regular_file(long_path));
    EXPECT_EQ(main_title(run_.tree("deep.json")), "Corvane Sample Application - doc.crv");
    EXPECT_EQ(main_title(run_.tree("opened.json")),
              "Corvane Sample Application - " + long_name.filename().string());
}

TEST_F(ProgramTest, AProfileFullOfGarbageStillGivesItsRecentFilesAndIsNeverWritten) {
    const fs::path recent = run_.path("recent.crv");
    write_file(recent, "");
    const fs::path profile = run_.config_dir() / "corvane" / "crvn_sam.INI";
    fs::create_directories(profile.parent_path());
    std::string garbage = "\x01\x02\xff binary junk\n";
    garbage += std::string("NUL\0inside=1\n", 13);
    garbage += std::string(70000, 'x') + "\n";
    garbage += "[unterminated section\n=no key\n]\n;comment=1\r\r\n";
    garbage += "[Recent File List]\r\nFile1=" + recent.string() + "\r\n";
    garbage += "File2\nFile3=\n";
    garbage += "[Recent File List]\nFile1=/shadowed/by/the/first.crv\n";
    garbage += "[\xc3\xa9t\xc3\xa9]\nkey=\"unterminated quote\n";
    write_file(profile, garbage);

    Script script;
    // Alt+F opens the File menu; its first recent file is "&1 <path>".
    script.key("alt+f").key("1").tree("recent.json").menu("File/Exit");
    const RunResult result = run_.run(script.text());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(main_title(run_.tree("recent.json")), "Corvane Sample Application - recent.crv");
    EXPECT_EQ(read_file(profile), garbage);
}

} // namespace
} // namespace corvane::sample_test
