// DlgDirList, DlgDirSelect and their combo box forms over a scratch folder:
// what is listed, the current folder and the path buffer afterwards, the
// static control of the path, and the name a selection gives back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs_harness.h"

using namespace dialogs_test;
namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Runs the directory-listing calls against a real scratch folder, with a parent window that owns a
// list box, a combo box and a static control. A test passes a path through list(), which calls the
// library on a writable copy and hands back what the buffer then holds; items() and path_text()
// read the controls afterwards. A successful call also changes the current folder of the whole
// process, so later relative paths depend on earlier calls, and the fixture has to put the old
// folder back.
constexpr int kList = 10, kCombo = 11, kPath = 12;

class DlgDirTest : public Platform {
protected:
    void SetUp() override {
        Platform::SetUp();
        home_ = fs::current_path();
        // The random seed and the test's name make the folder name, so tests do not share files;
        // remove_all then clears what a run with the same seed may have left.
        dir_ =
            fs::temp_directory_path() /
            ("corvane_dlgdir_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // Creates dir_ and "sub" in one go, which must come before "sub/d.txt" is opened below.
        fs::create_directories(dir_ / "sub");
        // "B.TXT" is in capitals to show that patterns and sorting ignore case, and ".hidden"
        // starts with a dot to count as hidden. The temporary stream closes its file at the end of
        // the statement.
        for (const char* f : {"a.txt", "B.TXT", "c.doc", ".hidden", "sub/d.txt"}) {
            std::ofstream(dir_ / f) << "x";
        }
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "DirParent";
        RegisterClass(&wc);
        dlg_ = CreateWindow("DirParent", "Folders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                            300, HWND(), HMENU(), HINSTANCE(), nullptr);
        make("Listbox", WS_BORDER | LBS_SORT, kList);
        make("Combobox", CBS_DROPDOWNLIST | CBS_SORT, kCombo);
        make("Static", SS_LEFT, kPath);
    }
    // Leaves the scratch folder before deleting it. Otherwise the next SetUp would ask for a
    // current folder that no longer exists.
    void TearDown() override {
        fs::current_path(home_);
        fs::remove_all(dir_);
        Platform::TearDown();
    }
    // The id travels in the menu parameter, as it does for child windows, and also sets the row:
    // ids 10, 11 and 12 give y = 10, 50 and 90.
    void make(const char* cls, DWORD style, int id) {
        CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10 + 40 * (id - kList), 200, 100,
                     dlg_, HMENU(static_cast<WORD>(id)), HINSTANCE(), nullptr);
    }
    // Reads the entries in the order the control shows them. List box and combo box number their
    // messages differently, so the id decides which set is sent; a count of zero or an error of -1
    // gives an empty result.
    Strings items(int id) const {
        const bool combo = id == kCombo;
        Strings out;
        const LRESULT n = SendDlgItemMessage(dlg_, id, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            // The text messages take no buffer size, so this must hold the longest entry, the
            // 200-character name of the select test.
            char buf[256] = {};
            SendDlgItemMessage(dlg_, id, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }
    std::string path_text() const { return text_of(GetDlgItem(dlg_, kPath)); }
    // Uses `path` both ways: the pattern goes in, and what the call left in the buffer comes out.
    // The path must be shorter than 256 characters, so that the zero fill leaves a terminating
    // null.
    int list(std::string& path, UINT attrs, int id = kList) {
        std::vector<char> buf(path.begin(), path.end());
        buf.resize(256, '\0');
        const int r = id == kCombo ? DlgDirListComboBox(dlg_, buf.data(), id, kPath, attrs)
                                   : DlgDirList(dlg_, buf.data(), id, kPath, attrs);
        path = buf.data();
        return r;
    }
    fs::path home_, dir_;
    HWND dlg_;
};

} // namespace

TEST_F(DlgDirTest, EntersTheFolderAndLeavesTheSpecInTheBuffer) {
    std::string path = (dir_ / "*.txt").string();
    EXPECT_EQ(list(path, DDL_DIRECTORY), 1);
    EXPECT_EQ(path, "*.txt");
    EXPECT_EQ(fs::current_path(), dir_);
    // Folders are listed although they do not match "*.txt"; the pattern filters files only, and
    // "c.doc" is gone.
    EXPECT_EQ(items(kList), (Strings{"[..]", "[sub]", "a.txt", "B.TXT"}));
    EXPECT_EQ(path_text(), dir_.string());

    // A folder alone, relative to the current one: everything in it.
    path = "sub";
    // "sub" is found only because the call before made dir_ the current folder. The new entries
    // replace the old ones.
    EXPECT_EQ(list(path, DDL_DIRECTORY), 1);
    EXPECT_EQ(path, "*.*");
    EXPECT_EQ(fs::current_path(), dir_ / "sub");
    EXPECT_EQ(items(kList), (Strings{"[..]", "d.txt"}));
    EXPECT_EQ(path_text(), (dir_ / "sub").string());

    // A classic path with a backslash goes back up.
    path = "..\\*.doc";
    EXPECT_EQ(list(path, DDL_DIRECTORY), 1);
    EXPECT_EQ(path, "*.doc");
    EXPECT_EQ(fs::current_path(), dir_);
    EXPECT_EQ(items(kList), (Strings{"[..]", "[sub]", "c.doc"}));
}

TEST_F(DlgDirTest, AttributesChooseWhatIsListed) {
    fs::current_path(dir_);
    struct Case {
        UINT attrs;
        Strings want;
    };
    // With no attributes only plain files show. DDL_DIRECTORY adds folders, DDL_EXCLUSIVE drops
    // the plain files, and DDL_HIDDEN adds hidden files to the plain ones.
    const Case cases[] = {
        {0, {"a.txt", "B.TXT", "c.doc"}},
        {DDL_DIRECTORY, {"[..]", "[sub]", "a.txt", "B.TXT", "c.doc"}},
        {DDL_DIRECTORY | DDL_EXCLUSIVE, {"[..]", "[sub]"}},
        // No drive letters here: DDL_DRIVES adds nothing, and alone lists nothing.
        {DDL_DRIVES | DDL_DIRECTORY, {"[..]", "[sub]", "a.txt", "B.TXT", "c.doc"}},
        {DDL_DRIVES | DDL_EXCLUSIVE, {}},
        {DDL_HIDDEN, {".hidden", "a.txt", "B.TXT", "c.doc"}},
    };
    for (const Case& c : cases) {
        std::string path = "*.*";
        EXPECT_EQ(list(path, c.attrs), 1);
        EXPECT_EQ(items(kList), c.want) << "attributes 0x" << std::hex << c.attrs;
    }
    // The root has no "[..]".
    std::string root = "/";
    EXPECT_EQ(list(root, DDL_DIRECTORY | DDL_EXCLUSIVE), 1);
    // at(0) throws on an empty list, so the root must hold at least one folder.
    EXPECT_NE(items(kList).at(0), "[..]");
    EXPECT_EQ(path_text(), "/");
}

TEST_F(DlgDirTest, FailuresChangeNothing) {
    fs::current_path(dir_);
    std::string path = "*.*";
    ASSERT_EQ(list(path, DDL_DIRECTORY), 1);
    const Strings before = items(kList);

    path = "missing/*.txt";
    EXPECT_EQ(list(path, DDL_DIRECTORY), 0);
    EXPECT_EQ(path, "missing/*.txt");
    EXPECT_EQ(fs::current_path(), dir_);
    EXPECT_EQ(items(kList), before);

    // Four bytes with the null, exactly what "*.*" needs when the last call using this array
    // writes it back.
    char pattern[] = "sub";
    EXPECT_EQ(DlgDirList(dlg_, pattern, 99, kPath, 0), 0) << "no such list box";
    // "sub" does exist, so a bad list box id must be noticed before the folder is entered.
    EXPECT_EQ(fs::current_path(), dir_);
    EXPECT_EQ(DlgDirList(HWND(), pattern, kList, kPath, 0), 0);

    // No list box: only the folder and the path change.
    EXPECT_EQ(DlgDirList(dlg_, pattern, 0, kPath, 0), 1);
    EXPECT_STREQ(pattern, "*.*");
    EXPECT_EQ(fs::current_path(), dir_ / "sub");
    EXPECT_EQ(path_text(), (dir_ / "sub").string());

    // The common literal is read, never written (it lies in read-only memory).
    EXPECT_EQ(DlgDirList(dlg_, const_cast<LPSTR>("*.*"), kList, 0, 0), 1);
    // Still in "sub" from the call before, and without DDL_DIRECTORY there is no "[..]".
    EXPECT_EQ(items(kList), (Strings{"d.txt"}));
}

TEST_F(DlgDirTest, SelectGivesFoldersWithASlashAndFilesAsTheyAre) {
    const std::string long_name(200, 'n');
    std::ofstream(dir_ / long_name) << "x";
    std::ofstream(dir_ / "[odd]") << "x";
    std::string path = (dir_ / "*.*").string();
    ASSERT_EQ(list(path, DDL_DIRECTORY), 1);
    char buf[256] = "untouched";
    EXPECT_FALSE(DlgDirSelect(dlg_, buf, kList)) << "no selection";
    EXPECT_STREQ(buf, "untouched");

    struct Case {
        const char* item;
        BOOL folder;
        std::string want;
    };
    // The 200-character name comes back as 127 characters, which with the null fill 128 bytes.
    const Case cases[] = {
        {"[sub]", TRUE, "sub/"},
        {"[..]", TRUE, "../"},
        {"B.TXT", FALSE, "B.TXT"},
        {"[odd]", FALSE, "[odd]"}, // a file named like a folder entry
        {long_name.c_str(), FALSE, long_name.substr(0, 127)},
    };
    for (const Case& c : cases) {
        SendDlgItemMessage(dlg_, kList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(c.item));
        // Filled with 'x' so that the comparison below passes only if the call wrote its own
        // terminating null.
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(DlgDirSelect(dlg_, buf, kList), c.folder) << c.item;
        EXPECT_EQ(std::string(buf), c.want);
    }

    // The classic walk: the selected folder and a pattern make the next listing.
    SendDlgItemMessage(dlg_, kList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>("[sub]"));
    ASSERT_TRUE(DlgDirSelect(dlg_, buf, kList));
    std::strcat(buf, "*.txt");
    EXPECT_EQ(DlgDirList(dlg_, buf, kList, kPath, DDL_DIRECTORY), 1);
    EXPECT_EQ(items(kList), (Strings{"[..]", "d.txt"}));
}

TEST_F(DlgDirTest, ComboBoxFormsListAndSelectTheSame) {
    std::string path = (dir_ / "*.txt").string();
    EXPECT_EQ(list(path, DDL_DIRECTORY, kCombo), 1);
    EXPECT_EQ(path, "*.txt");
    EXPECT_EQ(items(kCombo), (Strings{"[..]", "[sub]", "a.txt", "B.TXT"}));
    EXPECT_EQ(path_text(), dir_.string());
    char buf[128] = "untouched";
    EXPECT_FALSE(DlgDirSelectComboBox(dlg_, buf, kCombo));
    EXPECT_STREQ(buf, "untouched");
    // Indexes follow the sorted list above: 1 is "[sub]", 2 is "a.txt".
    SendDlgItemMessage(dlg_, kCombo, CB_SETCURSEL, 1, 0);
    EXPECT_TRUE(DlgDirSelectComboBox(dlg_, buf, kCombo));
    EXPECT_STREQ(buf, "sub/");
    SendDlgItemMessage(dlg_, kCombo, CB_SETCURSEL, 2, 0);
    EXPECT_FALSE(DlgDirSelectComboBox(dlg_, buf, kCombo));
    EXPECT_STREQ(buf, "a.txt");
    EXPECT_EQ(DlgDirListComboBox(dlg_, buf, 99, kPath, 0), 0) << "no such combo box";
}
