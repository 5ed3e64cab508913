/*
 * Gives the framework's tests one shared application object and a clean state around each test.
 * SetUp resets the user layer and the framework, initialises the framework again and clears what
 * the last test left in the application's box settings. Message boxes do not wait for a user:
 * their text is recorded, an optional hook runs, and a preset reply is returned. A separate helper
 * fills the handle table so that tests can provoke failed creations.
 */
#include "afx_test_app.h"

#include "../internal.h"
#include <cstdlib>
#include <filesystem>

#include "corvane/kernel/handles.h"
#include "corvane/kernel/module.h"
#include "corvane/user/state.h"

namespace {
CTestApp theApp;
}

CTestApp& test_app() {
    return theApp;
}

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(100, On100)
ON_COMMAND(101, On101)
ON_COMMAND(102, On102)
ON_COMMAND(103, On103)
END_MESSAGE_MAP()

int CTestApp::DoMessageBox(LPCSTR lpszPrompt, UINT, UINT) {
    prompts.emplace_back(lpszPrompt);
    if (during_box) {
        during_box();
    }
    return reply;
}

void AfxTest::SetUp() {
    // Profiles of the tests live in a folder of their own.
    static bool once = [] {
        // Static, because the exit handler still needs the name after SetUp has returned.
        static char folder[] = "/tmp/afx_settings_XXXXXX";
        if (::mkdtemp(folder) != nullptr) {
            ::setenv("XDG_CONFIG_HOME", folder, 1);
            std::atexit([] { std::filesystem::remove_all(folder); });
        }
        return true;
    }();
    (void)once;
    corvane::user::reset_user();
    corvane::afx::reset_afx();
    AfxWinInit(corvane::kernel::main_instance(), HINSTANCE(), nullptr, SW_SHOWNORMAL);
    theApp.prompts.clear();
    theApp.reply = IDOK;
    theApp.during_box = nullptr;
}

void AfxTest::TearDown() {
    corvane::afx::reset_afx();
    corvane::user::reset_user();
}

TableFiller::TableFiller(std::size_t spare) {
    using corvane::kernel::handle_table;
    // Adds entries until the table answers 0, which means that it gives out no more.
    for (std::uint16_t h;
         (h = handle_table().add(corvane::kernel::HandleKind::Accel, this)) != 0;) {
        taken_.push_back(h);
    }
    // Stops early if `spare` is larger than the number taken.
    for (; spare > 0 && !taken_.empty(); --spare) {
        handle_table().remove(taken_.back(), corvane::kernel::HandleKind::Accel);
        taken_.pop_back();
    }
}

TableFiller::~TableFiller() {
    for (std::uint16_t h : taken_) {
        corvane::kernel::handle_table().remove(h, corvane::kernel::HandleKind::Accel);
    }
}
