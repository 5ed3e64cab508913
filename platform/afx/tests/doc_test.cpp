// Documents: File New, Open through Serialize, Save and Save As; failures
// that report and lose nothing; the recent-file list from the profile.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "afx_test_app.h"
#include "corvane/kernel/handles.h"
#include "corvane/user/state.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT IDR_NOTES = 2;

// The DYNCREATE macros let the document template make this class, and the view and frame below,
// from their runtime classes alone.
class CNotesDoc : public CDocument {
    DECLARE_DYNCREATE(CNotesDoc)
public:
    CString m_text;
    bool fail_after_writing = false; // a disk that fills up halfway
    // One function serves both directions, and the archive tells which. The order of the fields
    // must be the same in both branches.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_text;
            // Thrown after the text has gone into the archive, so the save fails with part of its
            // work done. The exception leaves Serialize and is turned into a message by
            // OnSaveDocument.
            if (fail_after_writing) {
                AfxThrowFileException(CFileException::diskFull, ENOSPC);
            }
        } else {
            ar >> m_text;
        }
    }
    // The framework reuses the one document object in a single-document application, so File New
    // depends on this to drop the old text.
    void DeleteContents() override { m_text.Empty(); }
};
IMPLEMENT_DYNCREATE(CNotesDoc, CDocument)

class CNotesView : public CView {
    DECLARE_DYNCREATE(CNotesView)
public:
    void OnDraw(CDC* pDC) override {
        // GetDocument returns the base class. The cast holds because the templates here pair this
        // view with CNotesDoc.
        pDC->TextOut(0, 0, static_cast<CNotesDoc*>(GetDocument())->m_text);
    }
};
IMPLEMENT_DYNCREATE(CNotesView, CView)

class CNotesFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CNotesFrame)
public:
    using CFrameWnd::OnInitMenuPopup;
};
IMPLEMENT_DYNCREATE(CNotesFrame, CFrameWnd)

std::string read_file(const fs::path& path) {
    // Binary mode keeps the bytes as they are, for exact comparison with archived(). A file that
    // cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes can be read back as
    // soon as this returns. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A CString as an archive writes it: a length byte and the characters.
std::string archived(const std::string& text) {
    // Holds for short texts, since MFC uses a longer prefix from 255 characters on. "first words"
    // becomes a byte of 11 and its 11 characters.
    return std::string(1, char(text.size())) + text;
}

class DocumentTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        char pattern[] = "/tmp/afx_doc_XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so the pattern is a writable array
        // and is copied to dir afterwards.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        ::chmod(dir.c_str(), 0700);
        // Follows the chmod because a test that stopped early may have left the folder read-only,
        // and its files could not be removed then.
        fs::remove_all(dir);
        AfxTest::TearDown();
    }
    // Lists names at all depths, in no particular order. The tests compare it with a single name,
    // which shows that a save left no second file.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    fs::path dir;
};

TEST_F(DocumentTest, SaveWritesThroughSerializeAndOpenReadsBack) {
    fs::path path = dir / "notes.nts";
    CNotesDoc doc;
    // The document is on the stack, so the framework must not delete it when it closes.
    doc.m_bAutoDelete = FALSE;
    doc.m_text = "first words";
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(read_file(path), archived("first words"));
    EXPECT_EQ(leftovers(), std::vector<std::string>{"notes.nts"}); // no temporary left

    CNotesDoc other;
    other.m_bAutoDelete = FALSE;
    ASSERT_TRUE(other.OnOpenDocument(path.c_str()));
    EXPECT_EQ(other.m_text, "first words");
    EXPECT_TRUE(test_app().prompts.empty());

    // Save As under a new name: the path, the title and the recent files follow.
    test_app().LoadStdProfileSettings(4);
    fs::path copy = dir / "copy.nts";
    // TRUE makes the document adopt the new name. The text is unchanged, so the copy holds the
    // same bytes as the first file.
    ASSERT_TRUE(other.DoSave(copy.c_str(), TRUE));
    EXPECT_EQ(other.GetPathName(), copy.c_str());
    EXPECT_EQ(other.GetTitle(), "copy.nts");
    EXPECT_EQ(test_app().GetRecentFile(0), copy.c_str());
    EXPECT_EQ(read_file(copy), archived("first words"));
}

TEST_F(DocumentTest, AFailedSaveReportsAndKeepsTheOldFile) {
    fs::path path = dir / "notes.nts";
    write_file(path, archived("old contents"));
    CNotesDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_text = "new contents";
    doc.SetModifiedFlag();

    // The disk fills up halfway through.
    doc.fail_after_writing = true;
    // "new contents" is already in the archive when the exception comes. The old file can survive
    // only if the save writes elsewhere and replaces the target after everything has succeeded.
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(read_file(path), archived("old contents"));
    EXPECT_EQ(leftovers(), std::vector<std::string>{"notes.nts"});
    EXPECT_EQ(test_app().prompts, std::vector<std::string>{"Destination disk drive is full."});
    // The flag has to stay set, or closing the document would drop the unsaved text without a
    // question.
    EXPECT_TRUE(doc.IsModified());

    // A folder that cannot be written (as an ordinary user: root writes anywhere).
    doc.fail_after_writing = false;
    test_app().prompts.clear();
    // Mode 0555 allows listing and reading but no new files in the folder.
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    uid_t saved = ::geteuid();
    // Permission bits do not stop root, so the effective user is changed for the one call. dropped
    // records whether it has to be changed back.
    bool dropped = saved == 0 && ::seteuid(65534) == 0;
    // The result is kept and checked later, after the user and the folder's mode are restored, so
    // that a failed check cannot leave either changed.
    BOOL saved_ok = doc.OnSaveDocument(path.c_str());
    if (dropped) {
        ASSERT_EQ(::seteuid(saved), 0);
    }
    ::chmod(dir.c_str(), 0700);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(read_file(path), archived("old contents"));
    EXPECT_EQ(leftovers(), std::vector<std::string>{"notes.nts"});
    ASSERT_EQ(test_app().prompts.size(), 1u);
    EXPECT_EQ(test_app().prompts[0],
              "Unable to write to " + path.string() + ": permission denied.");
}

TEST_F(DocumentTest, AFailedOpenReportsAndKeepsTheDocument) {
    CNotesDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_text = "unsaved work";
    doc.SetModifiedFlag();
    struct Case {
        std::string name;
        std::string bytes; // empty: no such file
        std::string prompt;
    };
    // The damaged file starts with a length byte of 0x20, which promises 32 characters, but just
    // the five of "short" follow. Reading runs into the end of the file.
    const Case cases[] = {
        {"damaged.nts", std::string("\x20short", 6), "Unexpected file format."},
        {"missing.nts", "",
         "%1\nCannot find this file.\nPlease verify that the correct path and file name are "
         "given."},
    };
    for (const Case& c : cases) {
        fs::path path = dir / c.name;
        if (!c.bytes.empty()) {
            write_file(path, c.bytes);
        }
        test_app().prompts.clear();
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str())) << c.name;
        // The damage shows up while reading, when the load has already begun, so the old text has
        // to survive a started load as well as a missing file.
        EXPECT_EQ(doc.m_text, "unsaved work") << c.name;
        EXPECT_TRUE(doc.IsModified()) << c.name;
        std::string expected = c.prompt;
        // The folder's name is known at run time only, so the table holds %1 in place of the path.
        if (auto at = expected.find("%1"); at != std::string::npos) {
            expected.replace(at, 2, path.string());
        }
        EXPECT_EQ(test_app().prompts, std::vector<std::string>{expected}) << c.name;
    }
}

TEST_F(DocumentTest, SaveModifiedAsksAndFollowsTheAnswer) {
    CNotesDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.SetTitle("notes.nts");
    EXPECT_TRUE(doc.SaveModified()); // nothing to ask
    EXPECT_TRUE(test_app().prompts.empty());
    doc.SetModifiedFlag();
    test_app().reply = IDCANCEL;
    // FALSE tells the caller to give up what it was about to do, such as closing or opening
    // another document.
    EXPECT_FALSE(doc.SaveModified());
    test_app().reply = IDNO;
    // No gives leave to go on without saving. The question comes a second time because Cancel left
    // the modified flag set.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(test_app().prompts, (std::vector<std::string>{"Save changes to notes.nts?",
                                                            "Save changes to notes.nts?"}));
}

TEST_F(DocumentTest, TheSingleDocumentCycleOfNewOpenSaveAndClose) {
    CTestApp& app = test_app();
    app.LoadStdProfileSettings(4);
    auto* pTemplate = new CSingleDocTemplate(IDR_NOTES, RUNTIME_CLASS(CNotesDoc),
                                             RUNTIME_CLASS(CNotesFrame), RUNTIME_CLASS(CNotesView));
    app.AddDocTemplate(pTemplate);

    app.OnFileNew();
    // The frame of a single-document template becomes the application's main window, which is how
    // the test finds it.
    auto* pFrame = static_cast<CFrameWnd*>(app.m_pMainWnd);
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(pFrame->IsKindOf(RUNTIME_CLASS(CNotesFrame)));
    auto* pDoc = static_cast<CNotesDoc*>(pFrame->GetActiveDocument());
    ASSERT_NE(pDoc, nullptr);
    CString title;
    pFrame->GetWindowText(title);
    EXPECT_EQ(title, "Notes App - Notes");
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_TRUE(::GetMenu(pFrame->m_hWnd));
    // The view fills the frame's client area.
    CRect client, view;
    pFrame->GetClientRect(&client);
    pFrame->GetActiveView()->GetWindowRect(&view);
    // GetWindowRect gives screen coordinates and GetClientRect the frame's own, so the view has to
    // be converted before the two can be compared.
    pFrame->ScreenToClient(&view);
    EXPECT_EQ(view, client);

    fs::path path = dir / "kept.nts";
    write_file(path, archived("from disk"));
    ASSERT_EQ(app.OpenDocumentFile(path.c_str()), pDoc); // the one document, reused
    EXPECT_EQ(pDoc->m_text, "from disk");
    pFrame->GetWindowText(title);
    EXPECT_EQ(title, "Notes App - kept.nts");
    EXPECT_EQ(app.GetRecentFile(0), path.c_str());

    // File Save, as the menu sends it, reaches the document through the frame.
    pDoc->m_text = "edited";
    pDoc->SetModifiedFlag();
    // SendMessage returns after the command has been handled, so the checks can follow directly.
    // The document already has a path, so no name is asked for.
    pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(read_file(path), archived("edited"));

    // File New again reuses the document and empties it.
    app.OnFileNew();
    EXPECT_EQ(pFrame->GetActiveDocument(), pDoc);
    // DeleteContents has emptied the text. The path goes too, so that a later save cannot
    // overwrite kept.nts with the new document.
    EXPECT_TRUE(pDoc->m_text.IsEmpty());
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty());

    // Exit closes the frame, the document and the application's main window.
    app.OnAppExit();
    // The exit has destroyed the frame and the document, so pFrame and pDoc must not be used from
    // here on.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(corvane::user::user_counts().windows, 0u);
    EXPECT_TRUE(app.prompts.empty());
    MSG msg;
    // Closing the main window posts WM_QUIT. It is taken out of the queue here, or the message
    // loop of a later test would end at once.
    EXPECT_TRUE(::PeekMessage(&msg, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE));
    // The application outlives the test, so its list has to forget the template before the
    // template is deleted.
    app.m_templateList.RemoveAll();
    delete pTemplate;
}

// File New when the frame cannot be made for lack of handles: the user is
// told once that memory ran out (not also that the document failed), and the
// document and every part of the frame made so far are gone.
TEST_F(DocumentTest, ANewDocumentWithoutHandlesSaysItOnceAndLeavesNothing) {
    CTestApp& app = test_app();
    auto* pTemplate = new CSingleDocTemplate(IDR_NOTES, RUNTIME_CLASS(CNotesDoc),
                                             RUNTIME_CLASS(CNotesFrame), RUNTIME_CLASS(CNotesView));
    app.AddDocTemplate(pTemplate);
    // Once before counting: the frame's window class is registered on first use.
    const auto new_and_exit = [&] {
        app.OnFileNew();
        // A failed ASSERT returns from the lambda, not from the test. It keeps OnAppExit from
        // running without a main window.
        ASSERT_NE(app.m_pMainWnd, nullptr);
        app.OnAppExit();
        MSG msg;
        EXPECT_TRUE(::PeekMessage(&msg, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE));
    };
    new_and_exit();
    // Taken after the first cycle, so that what is registered once and kept is already in the
    // count.
    const corvane::user::UserCounts before = corvane::user::user_counts();
    auto& table = corvane::kernel::handle_table();
    const std::size_t handles = table.live(corvane::kernel::HandleKind::Menu) +
                                table.live(corvane::kernel::HandleKind::Global);
    for (std::size_t spare : {0, 1, 2, 4}) {
        SCOPED_TRACE(spare);
        TableFiller filler(spare);
        app.OnFileNew();
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        // The template has no document left either: the one made before the frame failed is gone
        // from its list.
        EXPECT_EQ(pTemplate->GetFirstDocPosition(), nullptr);
        EXPECT_EQ(corvane::user::user_counts(), before);
        // Menus and global memory are compared as one sum, while the filler still holds its
        // handles.
        EXPECT_EQ(table.live(corvane::kernel::HandleKind::Menu) +
                      table.live(corvane::kernel::HandleKind::Global),
                  handles);
    }
    EXPECT_EQ(app.prompts, std::vector<std::string>{"Insufficient memory to perform operation."});

    // With the filler gone the same steps succeed, so the failed rounds did not spoil the template
    // for later use. The success adds no message.
    new_and_exit();
    EXPECT_EQ(app.prompts.size(), 1u);
    app.m_templateList.RemoveAll();
    delete pTemplate;
}

TEST_F(DocumentTest, TheRecentFileListComesFromTheProfileAndFillsTheMenu) {
    const char* saved_home = std::getenv("XDG_CONFIG_HOME");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    std::string saved = saved_home ? saved_home : "";
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    fs::create_directories(dir / "corvane");
    const std::string profile = "[Recent File List]\nFile1=/docs/one.nts\nFile2=/docs/two.nts\n";
    write_file(dir / "corvane" / "AFXTEST.INI", profile);

    CTestApp& app = test_app();
    LPCSTR saved_profile = app.m_pszProfileName;
    app.m_pszProfileName = "AFXTEST.INI";
    // Has to come after both the folder and the profile name are set, since it reads the list at
    // once. Four entries are asked for and two exist, so index 2 is empty.
    app.LoadStdProfileSettings(4);
    EXPECT_EQ(app.GetRecentFile(0), "/docs/one.nts");
    EXPECT_EQ(app.GetRecentFile(1), "/docs/two.nts");
    EXPECT_TRUE(app.GetRecentFile(2).IsEmpty());

    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_NOTES));
    CMenu* pFile = menu.GetSubMenu(0);
    CNotesFrame frame;
    // Called directly on a frame that has no window, as if the popup were about to open. The
    // arguments are the popup, its index in the menu bar, and FALSE for not being the system menu.
    frame.OnInitMenuPopup(pFile, 0, FALSE);
    CString item;
    // Looked up by command ID, so the test does not depend on where the file entries sit in the
    // menu. The number in front is the entry's index plus one and serves as its access key.
    pFile->GetMenuString(ID_FILE_MRU_FILE1, item, MF_BYCOMMAND);
    EXPECT_EQ(item, "&1 /docs/one.nts");
    pFile->GetMenuString(ID_FILE_MRU_FILE2, item, MF_BYCOMMAND);
    EXPECT_EQ(item, "&2 /docs/two.nts");
    EXPECT_FALSE(pFile->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);
    // The Exit item of the framework stays; Undo, which nobody handles, is greyed.
    EXPECT_FALSE(pFile->GetMenuState(ID_APP_EXIT, MF_BYCOMMAND) & MF_GRAYED);
    CMenu* pEdit = menu.GetSubMenu(1);
    frame.OnInitMenuPopup(pEdit, 1, FALSE);
    EXPECT_TRUE(pEdit->GetMenuState(ID_EDIT_UNDO, MF_BYCOMMAND) & MF_GRAYED);

    // Reading the list writes nothing back.
    app.ExitInstance();
    // Compared byte for byte, so even a rewrite with the same entries in another layout would
    // fail.
    EXPECT_EQ(read_file(dir / "corvane" / "AFXTEST.INI"), profile);

    app.m_pszProfileName = saved_profile;
    // The pointer is tested just for null, to tell an unset variable from an empty one, which the
    // copy in saved cannot do.
    if (saved_home) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

} // namespace
