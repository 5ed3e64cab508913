// The KERNEL calls of ordinary classic programs: atoms, local memory, files,
// libraries loaded by name, the task and its ends, Catch and Throw.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "corvane/kernel/module.h"
#include "corvane/kernel/profile.h"
#include "corvane/kernel/state.h"
#include "corvane/kernel/task.h"
#include "win16/kernel.h"

namespace {

// Two adds make a count of two: the first delete leaves the atom findable, the second ends it.
// DeleteAtom answers 0 for success and hands the atom back when it fails, as the third delete
// shows.
TEST(Atoms, StringAtomsCountAndIntegerAtomsAreThemselves) {
    ATOM a = AddAtom("Corvane.Test");
    ASSERT_GE(a, MAXINTATOM);
    EXPECT_EQ(AddAtom("CORVANE.test"), a); // any case, counted twice
    EXPECT_EQ(FindAtom("corvane.TEST"), a);
    char name[64];
    // The length leaves out the NUL: 12 characters here, and with a buffer of 5 four characters
    // and the NUL.
    EXPECT_EQ(GetAtomName(a, name, sizeof name), 12u);
    EXPECT_STREQ(name, "Corvane.Test");
    EXPECT_EQ(GetAtomName(a, name, 5), 4u); // cut, NUL-terminated
    EXPECT_STREQ(name, "Corv");
    EXPECT_EQ(DeleteAtom(a), 0);
    EXPECT_EQ(FindAtom("Corvane.Test"), a);
    EXPECT_EQ(DeleteAtom(a), 0);
    EXPECT_EQ(FindAtom("Corvane.Test"), 0);
    EXPECT_EQ(DeleteAtom(a), a); // no longer an atom

    // A '#' with decimal digits is the number itself, and so is MAKEINTATOM; the name is made from
    // the number again when asked for.
    EXPECT_EQ(AddAtom("#123"), 123);
    EXPECT_EQ(AddAtom(MAKEINTATOM(77)), 77);
    EXPECT_EQ(GetAtomName(123, name, sizeof name), 4u);
    EXPECT_STREQ(name, "#123");
    EXPECT_EQ(AddAtom("#49152"), 0); // integer atoms stop below 0xC000
    EXPECT_EQ(AddAtom(""), 0);
    EXPECT_EQ(AddAtom(nullptr), 0);
}

// A name added to the global table must stay unknown to FindAtom. One add needs one delete, so the
// name is gone at once.
TEST(Atoms, GlobalTableIsItsOwn) {
    ATOM g = GlobalAddAtom("Shared.Name");
    ASSERT_GE(g, MAXINTATOM);
    EXPECT_EQ(FindAtom("Shared.Name"), 0);
    EXPECT_EQ(GlobalFindAtom("shared.name"), g);
    char name[32];
    EXPECT_EQ(GlobalGetAtomName(g, name, sizeof name), 11u);
    EXPECT_EQ(GlobalDeleteAtom(g), 0);
    EXPECT_EQ(GlobalFindAtom("Shared.Name"), 0);
}

TEST(LocalMemory, BlocksLockResizeAndFree) {
    HLOCAL mem = LocalAlloc(LHND, 10);
    ASSERT_TRUE(mem);
    auto* p = static_cast<char*>(LocalLock(mem));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[9], 0); // zeroed
    EXPECT_EQ(LocalFlags(mem) & LMEM_LOCKCOUNT, 1u);
    EXPECT_EQ(LocalHandle(p), mem);
    // LocalFree answers null for success and the handle for failure, so a true value means that
    // the block was refused and still lives.
    EXPECT_TRUE(LocalFree(mem)); // locked: not freed
    // False is the good answer: the last lock is gone, and the block may now be resized and freed.
    EXPECT_FALSE(LocalUnlock(mem));
    EXPECT_EQ(LocalReAlloc(mem, 100, LMEM_MOVEABLE | LMEM_ZEROINIT), mem);
    EXPECT_EQ(LocalSize(mem), 100u);
    EXPECT_FALSE(LocalFree(mem));
    // A freed handle has size 0, which tells that the free above really took place.
    EXPECT_EQ(LocalSize(mem), 0u);

    HLOCAL discardable = LocalAlloc(LMEM_MOVEABLE | LMEM_DISCARDABLE, 4);
    EXPECT_EQ(LocalFlags(discardable) & LMEM_DISCARDABLE, UINT(LMEM_DISCARDABLE));
    LocalFree(discardable);
}

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs each case in a process of its own, side by side: a folder each.
        dir_ =
            std::filesystem::temp_directory_path() / ("corvane_files_" + std::to_string(getpid()));
        // The mixed case of "Data" matters: on a case-sensitive file system, a test that asks for
        // \DATA only succeeds if the name is searched for without regard to case.
        std::filesystem::create_directories(dir_ / "Data");
        std::ofstream(dir_ / "Data" / "readme.txt") << "Hello, file.";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Simply joins the strings, so `rest` must bring its own leading separator, either a slash or
    // a backslash.
    std::string path(const std::string& rest) const { return dir_.string() + rest; }
    std::filesystem::path dir_;
};

TEST_F(Files, OpenFileFindsClassicNamesInAnyCase) {
    OFSTRUCT of;
    HFILE f = OpenFile(path("\\DATA\\README.TXT").c_str(), &of, OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    // The OFSTRUCT gets the name as it is spelled on disk, not as the caller spelled it.
    EXPECT_EQ(std::string(of.szPathName), (dir_ / "Data" / "readme.txt").string());
    char buf[32] = {};
    EXPECT_EQ(_lread(f, buf, sizeof buf), 12u);
    EXPECT_STREQ(buf, "Hello, file.");
    // Offset 7 from the start is just behind "Hello, ", so the next four bytes are "file". Origin
    // 2 counts from the end, so offset 0 there gives the length, 12.
    EXPECT_EQ(_llseek(f, 7, 0), 7);
    EXPECT_EQ(_lread(f, buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "file");
    EXPECT_EQ(_llseek(f, 0, 2), 12);
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(_lclose(f), HFILE_ERROR);              // closed already
    EXPECT_EQ(_lread(0, buf, 1), UINT(HFILE_ERROR)); // not a file of these calls

    // With OF_EXIST the 1 means yes and is not a handle, so there is nothing to close.
    EXPECT_EQ(OpenFile(path("/Data/readme.txt").c_str(), &of, OF_EXIST), 1);
    EXPECT_EQ(OpenFile(path("/Data/missing.txt").c_str(), &of, OF_READ), HFILE_ERROR);
    // 2 is the DOS code for "file not found".
    EXPECT_EQ(of.nErrCode, 2u);
    EXPECT_EQ(OpenFile(path("/Nowhere/missing.txt").c_str(), &of, OF_READ), HFILE_ERROR);
}

TEST_F(Files, CreateWriteTruncateAndDelete) {
    OFSTRUCT of;
    HFILE f = OpenFile(path("/Data/new.txt").c_str(), &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "abcdef", 6), 6u);
    // Back to offset 3 of the six bytes written, so that the empty write leaves "abc".
    EXPECT_EQ(_llseek(f, 3, 0), 3);
    EXPECT_EQ(_lwrite(f, "", 0), 0u); // cuts the file here
    _lclose(f);
    EXPECT_EQ(std::filesystem::file_size(dir_ / "Data" / "new.txt"), 3u);

    // Creating over the old file must empty it first. If "abc" were only overwritten, the file
    // would hold "xyc" and the read below would give 3 bytes, not 2.
    f = _lcreat(path("/Data/new.txt").c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_hwrite(f, "xy", 2), 2);
    _lclose(f);
    f = _lopen(path("/Data/NEW.TXT").c_str(), READ);
    char buf[4] = {};
    EXPECT_EQ(_hread(f, buf, 4), 2);
    _lclose(f);
    EXPECT_EQ(OpenFile(path("/Data/new.txt").c_str(), &of, OF_DELETE), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Data" / "new.txt"));
}

// The temporary folder is the fixture's own folder, through TMPDIR.
class TempFiles : public Files {
protected:
    // The base class goes first, because it makes dir_, which TMPDIR is then pointed at.
    void SetUp() override {
        Files::SetUp();
        if (const char* old = std::getenv("TMPDIR")) {
            saved_ = old;
        }
        ::setenv("TMPDIR", dir_.c_str(), 1);
    }
    // An empty saved_ means there is no value to put back. This also undoes a TMPDIR that a test
    // itself has changed.
    void TearDown() override {
        if (saved_.empty()) {
            ::unsetenv("TMPDIR");
        } else {
            ::setenv("TMPDIR", saved_.c_str(), 1);
        }
        Files::TearDown();
    }
    std::string saved_;
};

// The name is '~', at most three letters of the prefix, the number as four hex digits and ".TMP":
// "abcdef" with 0x1A2B gives ~abc1A2B.TMP. When the caller gives the number, no file is created.
TEST_F(TempFiles, ANumberGivenMakesTheNameAlone) {
    char name[144];
    EXPECT_EQ(GetTempFileName(GetTempDrive(0), "abcdef", 0x1A2B, name), 0x1A2B);
    EXPECT_EQ(std::string(name), path("/~abc1A2B.TMP"));
    EXPECT_FALSE(std::filesystem::exists(name));
    // The forced drive letter does not change the folder, and a null prefix just leaves its
    // letters out.
    EXPECT_EQ(GetTempFileName('D' | TF_FORCEDRIVE, nullptr, 7, name), 7);
    EXPECT_EQ(std::string(name), path("/~0007.TMP"));
    EXPECT_EQ(GetTempFileName(0, "x", 1, nullptr), 0);
    EXPECT_EQ(GetTempDrive('A'), 'C');
}

TEST_F(TempFiles, NumberZeroCreatesAFreeName) {
    char first[144], second[144];
    // Number 0 asks the call to choose a number and create the file, so the second call must
    // choose another one.
    const int a = GetTempFileName(0, "tst", 0, first);
    const int b = GetTempFileName(0, "tst", 0, second);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    char want[16];
    // The answer must be the very number in the name, since callers can rebuild the name from it.
    std::snprintf(want, sizeof want, "/~tst%04X.TMP", static_cast<unsigned>(a));
    EXPECT_EQ(std::string(first), path(want));
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_EQ(std::filesystem::file_size(first), 0u);
    // A file the next number would name is stepped over, never emptied.
    std::snprintf(want, sizeof want, "/~tst%04X.TMP", static_cast<unsigned>(b % 0xFFFF + 1));
    // The name put in the way is the one for b + 1; 0xFFFF wraps to 1, because 0 is no number for
    // a file. The four bytes of "keep" must still be there at the end.
    std::ofstream(path(want)) << "keep";
    char third[144];
    const int c = GetTempFileName(0, "tst", 0, third);
    ASSERT_NE(c, 0);
    EXPECT_NE(std::string(third), path(want));
    EXPECT_EQ(std::filesystem::file_size(path(want)), 4u);
}

TEST_F(TempFiles, NoNameLongerThanTheClassicBuffer) {
    // 140 letters and the 13 characters of "/~tst0005.TMP" make 153 even without the parent
    // folder, too many for a buffer of 144.
    const std::filesystem::path deep = dir_ / std::string(140, 'x');
    std::filesystem::create_directories(deep);
    ::setenv("TMPDIR", deep.c_str(), 1);
    // The old text shows that a failed call empties the buffer instead of leaving a stale name in
    // it.
    char name[144] = "old";
    EXPECT_EQ(GetTempFileName(0, "tst", 5, name), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(GetTempFileName(0, "tst", 0, name), 0);
    // The call that chooses its own number must not leave a file behind whose name it could not
    // report.
    EXPECT_TRUE(std::filesystem::is_empty(deep));
}

TEST(Libraries, SystemLibrariesAreBuiltIn) {
    HINSTANCE lib = LoadLibrary("CTL3D.DLL");
    // Values below HINSTANCE_ERROR are error codes, so this has to be asserted before `lib` is
    // used as a handle.
    ASSERT_GE(static_cast<WORD>(lib), HINSTANCE_ERROR);
    EXPECT_EQ(GetModuleHandle("ctl3d"), lib);
    // The folder in front is ignored for a built-in library: the same handle comes back.
    EXPECT_EQ(LoadLibrary("C:\\WINDOWS\\SYSTEM\\CTL3D.DLL"), lib);
    char file[64];
    EXPECT_GT(GetModuleFileName(lib, file, sizeof file), 0);
    EXPECT_STREQ(file, "CTL3D.DLL");
    EXPECT_TRUE(GetModuleHandle("USER"));
    FreeLibrary(lib);
    // Freeing a built-in library does not unload it, and its handle stays valid.
    EXPECT_EQ(GetModuleHandle("CTL3D"), lib);

    EXPECT_EQ(static_cast<WORD>(LoadLibrary("NOSUCH.DLL")), 2); // file not found
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(1)), nullptr);
    EXPECT_EQ(GetProcAddress(corvane::kernel::main_instance(), "LoadLibrary"), nullptr);

    auto proc = reinterpret_cast<FARPROC>(&GetVersion);
    // A procedure needs no thunk here: the pointer comes back unchanged, whatever the instance.
    EXPECT_EQ(MakeProcInstance(proc, lib), proc);
    BYTE data[4];
    EXPECT_EQ(GetInstanceData(corvane::kernel::main_instance(), data, 4), 0);
}

// Every command, even an empty or null one, gets error 2, as if the file did not exist. LoadModule
// with the name of a built-in module, below, answers that module's handle.
TEST(Libraries, NoProgramCanBeStarted) {
    for (const char* command : {"NOTEPAD.EXE README.TXT", "calc", "", "sh -c 'touch /tmp/x'"}) {
        EXPECT_EQ(WinExec(command, 1), 2u) << command;
        EXPECT_EQ(static_cast<WORD>(LoadModule(command, nullptr)), 2) << command;
    }
    EXPECT_EQ(WinExec(nullptr, 1), 2u);
    EXPECT_EQ(static_cast<WORD>(LoadModule(nullptr, nullptr)), 2);
    EXPECT_EQ(LoadModule("USER.EXE", nullptr), GetModuleHandle("USER"));
}

TEST(GlobalBlocks, CompactFixAndSegments) {
    corvane::kernel::reset_kernel();
    // The largest free block can be had, and no more.
    const DWORD largest = GlobalCompact(0);
    // GetFreeSpace answers a fixed 16 MB, so the allocator's limit has to stay the same number:
    // exactly that much succeeds, one byte more fails.
    EXPECT_EQ(largest, GetFreeSpace(0));
    HGLOBAL big = GlobalAlloc(GMEM_MOVEABLE, largest);
    EXPECT_TRUE(big);
    GlobalFree(big);
    EXPECT_FALSE(GlobalAlloc(GMEM_MOVEABLE, largest + 1));
    EXPECT_EQ(LocalCompact(0), 0xFFFFu);
    HLOCAL local = LocalAlloc(LMEM_MOVEABLE, LocalCompact(0));
    EXPECT_TRUE(local);
    LocalFree(local);

    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 16);
    // GlobalFix raises the same lock count as GlobalLock, which is why GlobalFree refuses the
    // block and returns its handle.
    GlobalFix(mem);
    EXPECT_EQ(GlobalFlags(mem) & GMEM_LOCKCOUNT, 1u);
    EXPECT_EQ(GlobalFree(mem), mem); // fixed: locked
    EXPECT_FALSE(GlobalUnfix(mem));
    // A block's segment number is its handle's value, so the segment calls act on the same lock
    // count.
    const UINT segment = static_cast<WORD>(mem);
    EXPECT_EQ(LockSegment(segment), mem);
    EXPECT_EQ(GlobalFlags(mem) & GMEM_LOCKCOUNT, 1u);
    UnlockSegment(segment);
    EXPECT_EQ(GlobalFlags(mem) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(static_cast<WORD>(LockData(0)), static_cast<WORD>(corvane::kernel::main_instance()));
    UnlockData(0);
    EXPECT_FALSE(GlobalFree(mem));
    EXPECT_FALSE(LockSegment(segment)); // freed
}

TEST(GlobalBlocks, HmemcpyCopiesAcrossSegmentsAndOverlaps) {
    // 200000 bytes reach into a fourth 64 KB segment. i * 7 alone repeats in each segment; adding
    // i / 65536 makes them differ, so a copy that wrapped around at a segment's end would show.
    std::vector<BYTE> source(200000);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<BYTE>(i * 7 + i / 65536);
    std::vector<BYTE> dest(source.size());
    hmemcpy(dest.data(), source.data(), static_cast<LONG>(source.size()));
    EXPECT_EQ(dest, source);
    char text[] = "abcdef";
    // Source and target overlap: "abcd" must arrive whole behind the first 'a'. A plain forward
    // copy, byte by byte, would give "aaaaaf".
    hmemcpy(text + 1, text, 4);
    EXPECT_STREQ(text, "aabcdf");
    hmemcpy(text, text + 2, 0);
    // A negative count copies nothing, just like 0.
    hmemcpy(text, text + 2, -5);
    EXPECT_STREQ(text, "aabcdf");
}

TEST(System, DrivesHandlesAndTasks) {
    struct Case {
        int drive;
        UINT type;
    };
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, DRIVE_FIXED}, Case{3, 0}, Case{25, 0},
                   Case{26, 0}, Case{-1, 0}}) {
        // Drives count from 0 for A, so 2 is C, the one drive that exists; numbers outside the
        // alphabet answer 0 too.
        EXPECT_EQ(GetDriveType(c.drive), c.type) << c.drive;
    }
    EXPECT_EQ(GetDriveType(GetTempDrive(0) - 'A'), static_cast<UINT>(DRIVE_FIXED));

    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The same ceiling as in SetHandleCount, so the test holds under any process limit. With a
    // limit of 1024, 60 stays 60, 5 becomes 20 and 1000 becomes 255.
    const UINT most = static_cast<UINT>(std::min<rlim_t>(limit.rlim_cur, 255));
    EXPECT_EQ(SetHandleCount(60), std::min<UINT>(60, most));
    EXPECT_EQ(SetHandleCount(5), std::min<UINT>(20, most));
    EXPECT_EQ(SetHandleCount(1000), most);

    EXPECT_EQ(GetNumTasks(), 1u);
    EXPECT_TRUE(IsTask(GetCurrentTask()));
    EXPECT_FALSE(IsTask(HTASK()));
    // One above the real handle: not null, yet still no task. The outer cast brings the int sum
    // back to a WORD.
    EXPECT_FALSE(IsTask(HTASK(static_cast<WORD>(static_cast<WORD>(GetCurrentTask()) + 1))));
}

TEST(System, ErrorModeAnswersThePreviousOne) {
    corvane::kernel::reset_kernel();
    EXPECT_EQ(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX), 0u);
    EXPECT_EQ(SetErrorMode(SEM_NOGPFAULTERRORBOX), SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // The reset must bring the mode back to 0, or the setting would leak into later tests.
    corvane::kernel::reset_kernel();
    EXPECT_EQ(SetErrorMode(0), 0u);
    DebugBreak(); // no debugger traces the tests: it says so and returns
}

std::string fatal_box_text;

// EXPECT_EXIT runs its statement in a child process, and just the exit status and stderr come
// back. So the hook prints its text, and "box: " tells it from the line of FatalAppExit itself.
void record_box(const char* text) {
    fatal_box_text = text;
    std::fprintf(stderr, "box: %s\n", text);
}

TEST(TaskEnds, FatalExitsShowTheirTextAndEndTheProgram) {
    EXPECT_EXIT(FatalAppExit(0, "Disk full"),
                ::testing::ExitedWithCode(corvane::kernel::kFatalExitStatus), "Disk full");
    corvane::kernel::set_fatal_box_hook(record_box);
    EXPECT_EXIT(FatalAppExit(0, "Cannot go on"),
                ::testing::ExitedWithCode(corvane::kernel::kFatalExitStatus), "box: Cannot go on");
    corvane::kernel::set_fatal_box_hook(nullptr);
    EXPECT_EXIT(FatalExit(42), ::testing::ExitedWithCode(corvane::kernel::kFatalExitStatus),
                "FatalExit: code 42");
}

// Throw comes back through Catch from frames deeper down, with its value.
void throw_from_depth(LPCATCHBUF buf, int depth, int value) {
    if (depth > 0)
        throw_from_depth(buf, depth - 1, value);
    // Reached by the deepest call alone: Throw does not return, so the callers above never get
    // here.
    Throw(buf, value);
}

// What Catch answered, the way classic programs keep it; `passes` counts the
// times the code after a 0 ran.
int caught_from(int depth, int value, int& passes) {
    CATCHBUF buf;
    // Catch returns twice: first 0, then, after Throw, the thrown value. `buf` belongs to this
    // frame, which is still active when the jump comes.
    int caught = Catch(buf);
    if (caught == 0) {
        ++passes;
        throw_from_depth(buf, depth, value);
    }
    return caught;
}

TEST(CatchAndThrow, ThrowReturnsFromCatchWithItsValue) {
    struct Case {
        int depth, value, caught;
    };
    // The last case throws 0 but catches 1; otherwise the second return would look like the first,
    // and the code would throw again without end.
    for (Case c : {Case{0, 5, 5}, Case{3, -1, -1}, Case{10, 0x7FFF, 0x7FFF}, Case{2, 0, 1}}) {
        int passes = 0;
        EXPECT_EQ(caught_from(c.depth, c.value, passes), c.caught) << c.depth;
        EXPECT_EQ(passes, 1);
    }
    // Throw hands the buffer to longjmp, so it must have room for a whole jmp_buf.
    static_assert(sizeof(CATCHBUF) >= sizeof(jmp_buf));
}

TEST(System, FoldersAreTheSettingsFolder) {
    char folder[512];
    UINT n = GetWindowsDirectory(folder, sizeof folder);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(std::string(folder, n), corvane::kernel::settings_folder().string());
    // Success answers the length without the NUL, failure the size needed with it, hence n + 1.
    EXPECT_EQ(GetWindowsDirectory(folder, 3), n + 1); // too small: the size needed
    char system[512];
    EXPECT_EQ(GetSystemDirectory(system, sizeof system), n);
    // The low word is 0x0A03: major version 3 in the low byte, minor 10 in the high byte, so 3.10.
    EXPECT_EQ(LOBYTE(LOWORD(GetVersion())), 3);
    EXPECT_EQ(HIBYTE(LOWORD(GetVersion())), 10);
}

} // namespace
