// The rc16 command: exit statuses, messages, and no output left by a failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty directory of its own and runs the built command there through the
// shell. run leaves the captured streams in out_ and err_, which the next run overwrites, so they
// are checked right after the call they belong to.
class Rc16Command : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run in parallel out of each other's files.
        dir_ = fs::temp_directory_path() /
               ("rc16_cli_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left this directory behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the command starts.
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string.
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs rc16 with `args`; returns its exit status, stdout and stderr in out_/err_.
    // `env` is put before the command ("NAME=value ").
    int run(const std::string& args, const std::string& env = "") {
        // The shell splits this line, so arguments and paths must hold no spaces or special
        // characters unless quoted. The two capture files land in dir_ and therefore show up in
        // files().
        std::string command =
            env + RC16_PATH + " " + args + " >" + path("stdout") + " 2>" + path("stderr");
        int status = std::system(command.c_str());
        out_ = read("stdout");
        err_ = read("stderr");
        // The -1 stands for an end by signal and matches no status that the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            names.push_back(e.path().filename().string());
        }
        // Directory order is unspecified, so the names are sorted to compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    std::string out_;
    std::string err_;
};

} // namespace

TEST_F(Rc16Command, AnErrorLeavesNoOutputBehind) {
    write("bad.rc", "1 RCDATA\nBEGIN 1 2 @\nEND\n");
    write("out.res", "from an earlier build");
    EXPECT_EQ(run("-o " + path("out.res") + " " + path("bad.rc")), 1);
    EXPECT_EQ(err_, path("bad.rc") + ":2:11: error: unexpected character '@'\n");
    // out.res is gone from the list: a failed build also removes the output of an earlier one.
    EXPECT_EQ(files(), (std::vector<std::string>{"bad.rc", "stderr", "stdout"}));
}

// The output keeps its identity: a link is written through, a read-only file or
// a pipe is refused and left as it was, by a good build and a failed one alike.
TEST_F(Rc16Command, TheOutputIsReplacedOnlyWhereItStaysWhatItWas) {
    write("ok.rc", "1 RCDATA BEGIN 2 END\n");
    write("bad.rc", "1 RCDATA BEGIN @ END\n");
    fs::create_directories(dir_ / "real");
    write("real/out.res", "old");
    // The target is relative to the folder of the link, so it resolves inside dir_.
    fs::create_symlink("real/out.res", dir_ / "link.res");
    ASSERT_EQ(run("-o " + path("link.res") + " " + path("ok.rc")), 0) << err_;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.res"));
    // The image is a 12 byte header and one 2 byte word.
    EXPECT_EQ(read("real/out.res").size(), 14u);

    write("readonly.res", "kept");
    fs::permissions(dir_ / "readonly.res", fs::perms::owner_read);
    // No reader ever opens this pipe, so a command that opened it for writing in the usual
    // blocking way would hang here instead of returning 1.
    ASSERT_EQ(::mkfifo(path("pipe.res").c_str(), 0644), 0);
    for (const char* input : {"ok.rc", "bad.rc"}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(run("-o " + path("readonly.res") + " " + path(input)), 1);
        EXPECT_EQ(run("-o " + path("pipe.res") + " " + path(input)), 1);
        EXPECT_EQ(read("readonly.res"), "kept");
        EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.res"));
    }
    // A failed compile also exits with 1, so the status alone cannot tell why the output was
    // refused. These two runs use the good script and check the reason.
    run("-o " + path("readonly.res") + " " + path("ok.rc"));
    EXPECT_EQ(err_,
              "rc16: error: cannot write " + path("readonly.res") + ": the file is read-only\n");
    run("-o " + path("pipe.res") + " " + path("ok.rc"));
    EXPECT_EQ(err_, "rc16: error: cannot write " + path("pipe.res") + ": not a regular file\n");
}

TEST_F(Rc16Command, CompilesWritesTheDepfileAndDumps) {
    fs::create_directories(dir_ / "inc");
    write("inc/ids.h", "#define ID_DATA 7\n");
    write("ok.rc", "#include <ids.h>\nID_DATA RCDATA BEGIN VALUE END\n");
    ASSERT_EQ(run("-I " + path("inc") + " -DVALUE=0x1234 --depfile " + path("ok.d") + " -o " +
                  path("ok.res") + " " + path("ok.rc")),
              0)
        << err_;
    // FF 0A 00 is type 10, FF 07 00 is ID_DATA from the header, 30 00 the flags, 02 00 00 00 the
    // data size, and 34 12 is VALUE. The length is passed explicitly because the bytes contain
    // zeros, which would end a plain C string.
    EXPECT_EQ(read("ok.res"),
              std::string("\xFF\x0A\x00\xFF\x07\x00\x30\x00\x02\x00\x00\x00\x34\x12", 14));
    EXPECT_EQ(read("ok.d"),
              path("ok.res") + ": \\\n  " + path("ok.rc") + " \\\n  " + path("inc/ids.h") + "\n");
    EXPECT_EQ(run("--dump " + path("ok.res")), 0) << err_;
    EXPECT_EQ(out_, "RCDATA #7  size 2  flags 0x0030 MOVEABLE PURE\n  data 34 12\n");
}

TEST_F(Rc16Command, DumpOfADamagedFileSaysWhere) {
    // The size field claims 9 bytes but only one follows. The header takes 3 + 3 + 2 + 4 = 12
    // bytes, so the data starts at the offset reported below.
    write("cut.res", std::string("\xFF\x0A\x00\xFF\x07\x00\x30\x00\x09\x00\x00\x00\x34", 13));
    EXPECT_EQ(run("--dump " + path("cut.res")), 1);
    EXPECT_EQ(err_, path("cut.res") +
                        ": error: damaged at offset 12: resource data of 9 bytes runs past the "
                        "end (1 left)\n");
}

TEST_F(Rc16Command, EmbedWritesTheBytesAndTheirRegistration) {
    write("one.res", std::string("\xFF\x0A\x00\xFF\x07\x00\x30\x00\x01\x00\x00\x00\xAB", 13));
    ASSERT_EQ(run("--embed " + path("one.res") + " -o " + path("one.cpp")), 0) << err_;
    std::string source = read("one.cpp");
    // The array is declared one element longer than the 13 byte image; the span below registers
    // the 13 real bytes only.
    EXPECT_NE(source.find("kImage[14] = {\n    0xFF, 0x0A, 0x00, 0xFF, 0x07, 0x00, 0x30, 0x00, "
                          "0x01, 0x00, 0x00, 0x00, 0xAB,\n};"),
              std::string::npos)
        << source;
    EXPECT_NE(source.find("register_embedded_resources(\n            "
                          "std::span<const std::uint8_t>(kImage, 13))"),
              std::string::npos)
        << source;
}

TEST_F(Rc16Command, MisuseIsAUsageError) {
    // Status 2 is for a wrong command line and 1 for a build that fails. The same missing script
    // gives 2 without -o and 1 with it.
    EXPECT_EQ(run("-o"), 2);
    EXPECT_NE(err_.find("rc16: error: -o needs a value"), std::string::npos) << err_;
    EXPECT_EQ(run(path("missing.rc")), 2);
    EXPECT_EQ(run("-o " + path("x.res") + " " + path("missing.rc")), 1);
    EXPECT_EQ(err_, path("missing.rc") + ":1:1: error: cannot open source file\n");
}

// The conventions of classic resource compilers: -r, -fo and /fo, -i and /i,
// -d and /d, the INCLUDE variable, -v, -o - and the warnings on stderr.
TEST_F(Rc16Command, TakesTheClassicOptions) {
    fs::create_directories(dir_ / "inc");
    fs::create_directories(dir_ / "env");
    write("inc/ids.h", "#define ID_DATA 7\n");
    write("env/more.h", "#define MORE 2\n");
    write("ok.rc", "#include <ids.h>\n#include <more.h>\nID_DATA RCDATA BEGIN VALUE, MORE END\n");
    const std::string image("\xFF\x0A\x00\xFF\x07\x00\x30\x00\x04\x00\x00\x00\x05\x00\x02\x00", 16);
    // The quotes keep the shell from ending the command at the semicolon. The first folder does
    // not exist, so the search has to pass over it to reach env.
    const std::string env = "INCLUDE='" + path("nowhere") + ";" + path("env") + "' ";
    const char* forms[] = {"-r -i {inc} -d VALUE=5 -fo {out} {in}",
                           "/r /i {inc} /d VALUE=5 /fo {out} {in}",
                           "-r -i{inc} -dVALUE=5 -fo{out} {in}"};
    // form is a copy, so filling in the paths leaves the table as it is.
    for (std::string form : forms) {
        for (auto [key, value] : {std::pair<std::string, std::string>{"{inc}", path("inc")},
                                  {"{out}", path("ok.res")},
                                  {"{in}", path("ok.rc")}}) {
            // The closing brace keeps "{in}" from matching inside "{inc}". Each form must contain
            // all three keys, since replace throws when find returns npos.
            form.replace(form.find(key), key.size(), value);
        }
        // Without this, the file written for the previous form could satisfy the check.
        fs::remove(path("ok.res"));
        ASSERT_EQ(run(form, env), 0) << form << "\n" << err_;
        EXPECT_EQ(read("ok.res"), image) << form;
    }
    // With -o - the image itself goes to standard output, so the -v lines must go to stderr or
    // they would corrupt it.
    EXPECT_EQ(run("-v -i " + path("inc") + " -d VALUE=5 -o - " + path("ok.rc"), env), 0) << err_;
    EXPECT_EQ(out_, image);
    EXPECT_EQ(err_, "rc16: read " + path("ok.rc") + "\nrc16: read " + path("inc/ids.h") +
                        "\nrc16: read " + path("env/more.h") +
                        "\nrc16: wrote 16 bytes to standard output\n");

    write("ex.rc", "1 MENUEX BEGIN MENUITEM \"a\", 1 END\n");
    // A warning alone leaves the status at 0; under -W error the same script fails and writes no
    // file.
    EXPECT_EQ(run("-o " + path("ex.res") + " " + path("ex.rc")), 0);
    EXPECT_EQ(err_, path("ex.rc") + ":1:1: warning: MENUEX compiled as MENU\n");
    EXPECT_EQ(run("-W error -o " + path("ex2.res") + " " + path("ex.rc")), 1);
    EXPECT_EQ(err_, path("ex.rc") + ":1:1: error: MENUEX compiled as MENU (warnings are errors)\n");
    EXPECT_FALSE(fs::exists(path("ex2.res")));

    EXPECT_EQ(run("--version"), 0);
    EXPECT_EQ(out_, "rc16 1.1\n");
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(out_.find("-fo FILE"), std::string::npos) << out_;
}
