// FileSave on real files in a temporary folder: what it replaces, what it
// refuses and leaves as it was, and what a replaced file keeps.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/kernel/savefile.h"

namespace fs = std::filesystem;
using corvane::kernel::FileSave;
using corvane::kernel::save_file;
using corvane::kernel::SaveRefusal;

namespace {

// Gives each test an empty folder of its own and removes it afterwards. The helpers take names
// relative to that folder, and the tests compare its whole listing to find temporary files left
// behind.
class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/corvane-save-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // Removing the contents needs write and search permission on the folder, so its mode is put
    // back first, whatever the test set.
    void TearDown() override {
        ::chmod(dir_.c_str(), 0700);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // The stream is a temporary that closes at the end of its statement, so the bytes are out
    // before the mode changes. The explicit chmod makes the mode exact, where creation alone would
    // be subject to the umask.
    void write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        ::chmod(path(name).c_str(), mode);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // lstat describes a link itself and not what it leads to, which lets the tests see whether a
    // link is still a link.
    struct stat status(const std::string& name) const {
        struct stat st {};
        ::lstat(path(name).c_str(), &st);
        return st;
    }
    // Sorted because directory iteration has no set order. It does not descend into subfolders.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    fs::path dir_;
};

} // namespace

TEST_F(SaveFile, ReplacesTheFileWholeKeepingItsModeAndOwner) {
    write("doc.txt", "old", 0640);
    // Giving a file to another user takes root, so the owner is checked only then; the rest of the
    // test runs for anyone.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path("doc.txt").c_str(), 4321, 4322), 0);
    }
    EXPECT_EQ(save_file(path("doc.txt"), "new contents"), SaveRefusal::None);
    EXPECT_EQ(read("doc.txt"), "new contents");
    struct stat st = status("doc.txt");
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }

    // A new file gets the usual mode; a name as long as the folder allows
    // still finds room for its temporary file.
    mode_t mask = ::umask(022);
    // The umask is fixed at 022 so that the expected 0644 does not depend on who runs the test. It
    // belongs to the whole process, hence the restore right after the save.
    EXPECT_EQ(save_file(path("fresh.txt"), "x"), SaveRefusal::None);
    ::umask(mask);
    EXPECT_EQ(status("fresh.txt").st_mode & 07777, 0644u);
    // 255 bytes is the usual limit for one file name, so a temporary name made by adding to this
    // one would not fit.
    const std::string longest(255, 'n');
    EXPECT_EQ(save_file(path(longest), "long"), SaveRefusal::None);
    EXPECT_EQ(read(longest), "long");
    EXPECT_EQ(names(), (std::vector<std::string>{"doc.txt", "fresh.txt", longest}));
}

TEST_F(SaveFile, AnAbandonedSaveLeavesTheTargetAndNoTemporaryFile) {
    write("doc.txt", "old");
    {
        // The inner block ends the object's life without a commit, so its destructor has cleaned
        // up before the folder is examined.
        FileSave save(path("doc.txt"));
        ASSERT_TRUE(save.ok());
        ASSERT_TRUE(save.write("half of the new"));
    }
    EXPECT_EQ(read("doc.txt"), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"doc.txt"});
}

TEST_F(SaveFile, FollowsLinksAndReplacesTheFileTheyName) {
    fs::create_directories(dir_ / "real");
    write("real/doc.txt", "old", 0600);
    fs::create_symlink("real/doc.txt", dir_ / "first");
    fs::create_symlink(dir_ / "first", dir_ / "second"); // a chain, absolute then relative
    FileSave save(path("second"));
    // The relative link is resolved against the folder that holds it, not the working directory.
    EXPECT_EQ(save.target(), path("real/doc.txt"));
    ASSERT_TRUE(save.write("through the links"));
    ASSERT_TRUE(save.commit());
    // Renaming the new file onto the path as given would have put a regular file in the link's
    // place.
    EXPECT_TRUE(S_ISLNK(status("first").st_mode));
    EXPECT_TRUE(S_ISLNK(status("second").st_mode));
    EXPECT_EQ(read("real/doc.txt"), "through the links");
    EXPECT_EQ(status("real/doc.txt").st_mode & 07777, 0600u);

    // A link to a file not yet there makes that file; a loop of links is refused.
    fs::create_symlink("real/new.txt", dir_ / "dangling");
    EXPECT_EQ(save_file(path("dangling"), "made"), SaveRefusal::None);
    EXPECT_EQ(read("real/new.txt"), "made");
    // The link names itself, so following it never ends.
    fs::create_symlink("loop", dir_ / "loop");
    int error = 0;
    EXPECT_EQ(save_file(path("loop"), "x", &error), SaveRefusal::Failed);
    EXPECT_EQ(error, ELOOP);
}

// Root can open a 0444 file for writing and this test runs for root too, so the read-only refusal
// has to come from the mode bits and not from a failed open.
TEST_F(SaveFile, RefusesATargetItWouldChangeAndLeavesItAsItWas) {
    write("readonly.txt", "kept", 0444);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0666), 0);
    fs::create_directories(dir_ / "folder");
    fs::create_symlink("/dev/null", dir_ / "device");
    // bind makes the socket's entry in the folder; the descriptor stays open until all cases have
    // run.
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path("socket").c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* name;
        SaveRefusal refusal;
        mode_t type;
    };
    // The type is what lstat reports, so "device" expects a link: the refusal is for the /dev/null
    // behind it, and the link must survive.
    const Case cases[] = {
        {"readonly.txt", SaveRefusal::ReadOnly, S_IFREG},
        {"fifo", SaveRefusal::NotRegular, S_IFIFO},
        {"folder", SaveRefusal::NotRegular, S_IFDIR},
        {"device", SaveRefusal::NotRegular, S_IFLNK},
        {"socket", SaveRefusal::NotRegular, S_IFSOCK},
    };
    const std::vector<std::string> before = names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unchanged inode number shows that the file was not swapped for a new one with the
        // same mode.
        const struct stat old = status(c.name);
        EXPECT_EQ(save_file(path(c.name), "replacement"), c.refusal);
        const struct stat now = status(c.name);
        EXPECT_EQ(now.st_mode & S_IFMT, c.type);
        EXPECT_EQ(now.st_mode, old.st_mode);
        EXPECT_EQ(now.st_ino, old.st_ino);
    }
    ::close(sock);
    EXPECT_EQ(read("readonly.txt"), "kept");
    EXPECT_EQ(names(), before); // no temporary file left anywhere
}

// Another user's file in a folder anyone may write: the replacement could not
// be given back to its owner, so the save is refused. Needs a second user,
// which root can become.
TEST_F(SaveFile, AFileWhoseOwnerCannotBeKeptIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as a second user";
    }
    // mkdtemp makes the folder private. Opening it, and the file's mode 0666, leaves the owner as
    // the only ground for refusal.
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    write("shared.txt", "theirs", 0666);
    ASSERT_EQ(::chown(path("shared.txt").c_str(), 4321, 4321), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports by exit status: 0 for the expected refusal, 1 for any other result, 2 if
    // it could not change user. _exit keeps it from running the test program's own cleanup a
    // second time.
    if (child == 0) {
        // The group goes first, since after setuid the process no longer has the right to change
        // it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(2);
        }
        ::_exit(save_file(path("shared.txt"), "mine") == SaveRefusal::OwnerNotKept ? 0 : 1);
    }
    int status_code = 0;
    ASSERT_EQ(::waitpid(child, &status_code, 0), child);
    // The exit status means something only after a normal exit, so a child killed by a signal
    // counts as a failure.
    EXPECT_TRUE(WIFEXITED(status_code) && WEXITSTATUS(status_code) == 0);
    EXPECT_EQ(read("shared.txt"), "theirs");
    EXPECT_EQ(status("shared.txt").st_uid, 4321u);
    EXPECT_EQ(names(), std::vector<std::string>{"shared.txt"});
}
