// The Open and Save As dialogs over a scratch folder: listing, changing
// folders and patterns by typing, the checks and prompts, and the answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs_harness.h"

using namespace dialogs_test;
namespace fs = std::filesystem;

namespace {

// Drives the modal Open and Save As dialogs from inside, since the calls return only once the
// dialog has closed. Input reaches them in two ways: keys queued before the call, which the
// dialog's own loop reads, or steps that the owner window runs when the dialog goes idle. Steps
// record what the dialog shows in locals of the test, and the answer comes back through ofn_ and
// file_.
constexpr int kNameEdit = 1152, kFileList = 1120, kFolderList = 1121, kFolderText = 1088;

// Run one per idle notice, front first, with the dialog's handle. It is global because the window
// procedure has no link to the fixture.
std::vector<std::function<void(HWND dialog)>> g_steps;

LRESULT CALLBACK owner_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !g_steps.empty()) {
        // Copied and taken off the queue before it runs, so that an idle message arriving during
        // the step cannot start the same one again.
        auto step = g_steps.front();
        g_steps.erase(g_steps.begin());
        // With WM_ENTERIDLE the low word of lParam is the handle of the waiting dialog.
        step(HWND(LOWORD(lParam)));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

std::vector<std::string> list_items(HWND dlg, int id) {
    std::vector<std::string> out;
    const LRESULT n = SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char buf[256] = {};
        SendDlgItemMessage(dlg, id, LB_GETTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(buf));
        out.push_back(buf);
    }
    return out;
}

using Strings = std::vector<std::string>;

// Owns what ofn_ points at: file_ and folder_ must stay alive and in place while a dialog runs.
class FileDialogTest : public Platform {
protected:
    void SetUp() override {
        Platform::SetUp();
        g_steps.clear();
        dir_ = fs::temp_directory_path() /
               ("corvane_filedlg_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "sub");
        for (const char* f : {"a.txt", "b.txt", "c.doc", ".hidden", "sub/d.txt"}) {
            std::ofstream(dir_ / f) << "x";
        }
        WNDCLASS wc{};
        wc.lpfnWndProc = owner_proc;
        wc.lpszClassName = "FileOwner";
        RegisterClass(&wc);
        owner_ = CreateWindow("FileOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600,
                              400, HWND(), HMENU(), HINSTANCE(), nullptr);
        SetActiveWindow(owner_);
        // Kept as a member because lpstrInitialDir holds only a pointer; the c_str() of a
        // temporary would dangle.
        folder_ = dir_.string();
        std::fill(std::begin(file_), std::end(file_), '\0');
        ofn_ = OPENFILENAME{};
        ofn_.lStructSize = sizeof ofn_;
        ofn_.hwndOwner = owner_;
        // Pairs of label and pattern, each ended by a null. The literal's own final null adds the
        // empty string that ends the list. nFilterIndex counts the pairs from 1, so 1 selects
        // "*.txt".
        ofn_.lpstrFilter = "Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
        ofn_.nFilterIndex = 1;
        ofn_.lpstrFile = file_;
        ofn_.nMaxFile = sizeof file_;
        ofn_.lpstrInitialDir = folder_.c_str();
    }
    void TearDown() override {
        Platform::TearDown();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    std::string folder_;
    HWND owner_;
    char file_[256];
    OPENFILENAME ofn_;
};

} // namespace

TEST_F(FileDialogTest, OpenListsTheFolderAndMovesIntoAFolderTypedIn) {
    Strings files, folders, files_in_sub;
    std::string shown_name, shown_folder;
    // The locals are captured by reference, which holds because the steps run inside
    // GetOpenFileName, while this test's frame is alive.
    g_steps = {[&](HWND dlg) {
                   files = list_items(dlg, kFileList);
                   folders = list_items(dlg, kFolderList);
                   shown_name = text_of(GetDlgItem(dlg, kNameEdit));
                   shown_folder = text_of(GetDlgItem(dlg, kFolderText));
                   EXPECT_EQ(text_of(dlg), "Open");
                   // The typed name replaces the "*.txt" shown in the name field. As it names a
                   // folder, Enter moves there and keeps the dialog open.
                   type("sub");
                   key(VK_RETURN);
               },
               [&](HWND dlg) {
                   files_in_sub = list_items(dlg, kFileList);
                   type("d.txt");
                   key(VK_RETURN);
               }};
    ofn_.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    ASSERT_TRUE(GetOpenFileName(&ofn_));
    EXPECT_EQ(files, (Strings{"a.txt", "b.txt"})) << "only what matches, no hidden names";
    EXPECT_EQ(folders, (Strings{"[..]", "[sub]"}));
    EXPECT_EQ(shown_name, "*.txt");
    EXPECT_EQ(shown_folder, fs::path(folder_).lexically_normal().string());
    EXPECT_EQ(files_in_sub, Strings{"d.txt"});
    const std::string expected = (dir_ / "sub" / "d.txt").lexically_normal().string();
    EXPECT_EQ(std::string(file_), expected);
    // Both offsets are indexes into file_. The extension's points past the dot, so for "d.txt" it
    // is nFileOffset + 2.
    EXPECT_EQ(std::string(file_ + ofn_.nFileOffset), "d.txt");
    EXPECT_EQ(std::string(file_ + ofn_.nFileExtension), "txt");
    EXPECT_EQ(ofn_.nFilterIndex, 1u);
}

TEST_F(FileDialogTest, PatternsAndTheTypeList) {
    Strings by_pattern, by_type;
    g_steps = {[&](HWND) {
                   type("*.doc");
                   key(VK_RETURN);
               },
               [&](HWND dlg) {
                   by_pattern = list_items(dlg, kFileList);
                   key('T', Alt); // "List Files of &Type:" moves to the combo box
                   // Steps from the first filter to the second, "*.*", which brings in "c.doc" but
                   // still not ".hidden".
                   key(VK_DOWN);
               },
               [&](HWND dlg) {
                   by_type = list_items(dlg, kFileList);
                   key(VK_ESCAPE);
               }};
    EXPECT_FALSE(GetOpenFileName(&ofn_));
    // Cancel and failure both return FALSE; only the extended error tells them apart.
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "Cancel is no error";
    EXPECT_EQ(by_pattern, Strings{"c.doc"});
    EXPECT_EQ(by_type, (Strings{"a.txt", "b.txt", "c.doc"}));
}

TEST_F(FileDialogTest, AMissingFileIsRefusedWhenItMustExist) {
    // The count keeps growing, so only the difference over the call says anything.
    const unsigned beeps = corvane::user::beep_count();
    // The message box takes the second Enter; Esc then cancels the dialog.
    type("missing.txt");
    key(VK_RETURN);
    key(VK_RETURN);
    key(VK_ESCAPE);
    ofn_.Flags = OFN_FILEMUSTEXIST;
    EXPECT_FALSE(GetOpenFileName(&ofn_));
    EXPECT_EQ(corvane::user::beep_count() - beeps, 1u) << "the message box came up";
    EXPECT_FALSE(fs::exists(dir_ / "missing.txt")) << "nothing is created";
}

TEST_F(FileDialogTest, SaveAsPromptsBeforeReplacingAndAddsTheDefaultExtension) {
    // "a.txt" exists: No at the prompt, then a new name without an extension.
    type("a.txt");
    key(VK_RETURN);
    key('N');
    // After No the dialog still holds "a.txt". Home and Shift+End select it, so that "new"
    // replaces it.
    key(VK_HOME);
    key(VK_END, Shift);
    type("new");
    key(VK_RETURN);
    ofn_.Flags = OFN_OVERWRITEPROMPT;
    ofn_.lpstrDefExt = "txt";
    ASSERT_TRUE(GetSaveFileName(&ofn_));
    // "new" has no extension, so lpstrDefExt makes it "new.txt". No such file exists, and no
    // second prompt appears.
    EXPECT_EQ(std::string(file_), (dir_ / "new.txt").lexically_normal().string());

    // Yes at the prompt gives the existing file.
    type("b.txt");
    key(VK_RETURN);
    key('Y');
    ASSERT_TRUE(GetSaveFileName(&ofn_));
    EXPECT_EQ(std::string(file_), (dir_ / "b.txt").lexically_normal().string());
}

TEST_F(FileDialogTest, TooSmallABufferIsAnError) {
    // Even the bare "a.txt" needs six bytes with its null, so the full path cannot fit.
    ofn_.nMaxFile = 5;
    type("a.txt");
    key(VK_RETURN);
    EXPECT_FALSE(GetOpenFileName(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    OPENFILENAME bad{};
    // No input is queued for this call: the wrong size must be refused before a dialog opens and
    // waits.
    bad.lStructSize = 3;
    EXPECT_FALSE(GetOpenFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

// Names are taken as the folder has them: spaces are kept, a name picked from
// the list is opened as it is (a '*' in it is no pattern, a line break the
// edit cannot show does not cut it), and a name longer than the file system
// takes is refused with a message.
TEST_F(FileDialogTest, NamesAreTakenAsTheFolderHasThem) {
    for (const char* f : {" x.txt", "x.txt", "a*b.txt", "line\nbreak.txt"}) {
        std::ofstream(dir_ / f) << "x";
    }
    // Builds a step that picks a list entry by name. The name is captured by value, since the step
    // runs after pick has returned.
    const auto pick = [](const std::string& name) {
        return [name](HWND dlg) {
            const HWND list = GetDlgItem(dlg, kFileList);
            const Strings items = list_items(dlg, kFileList);
            const auto at = std::find(items.begin(), items.end(), name);
            ASSERT_NE(at, items.end()) << name;
            SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at - items.begin()), 0);
            // LB_SETCURSEL sends the dialog no notification, so the two that a real double click
            // causes are sent by hand, in the same order: the selection change, then the double
            // click.
            SendMessage(dlg, WM_COMMAND, kFileList, MAKELPARAM(list.value(), LBN_SELCHANGE));
            SendMessage(dlg, WM_COMMAND, kFileList, MAKELPARAM(list.value(), LBN_DBLCLK));
        };
    };
    ofn_.Flags = OFN_FILEMUSTEXIST;
    for (const std::string name : {"a*b.txt", "line\nbreak.txt"}) {
        SCOPED_TRACE(name);
        g_steps = {pick(name)};
        ASSERT_TRUE(GetOpenFileName(&ofn_));
        EXPECT_EQ(std::string(file_), (dir_ / name).lexically_normal().string());
    }

    g_steps.clear();
    type(" x.txt");
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&ofn_));
    // "x.txt" exists too, so a trimmed space would open the wrong file without an error.
    EXPECT_EQ(std::string(file_), (dir_ / " x.txt").lexically_normal().string());

    const unsigned beeps = corvane::user::beep_count();
    type(std::string(256, 'n'));
    key(VK_RETURN);
    key(VK_RETURN);
    key(VK_ESCAPE);
    // Without flags there is no check for existence and no overwrite prompt, so the one message
    // box can only come from the name itself.
    ofn_.Flags = 0;
    EXPECT_FALSE(GetSaveFileName(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "refused in the dialog, not by the buffer";
    EXPECT_EQ(corvane::user::beep_count() - beeps, 1u) << "the message box came up";
}
