// The sample application run in this process, headless, as its InitInstance
// starts it: scripts drive it as a user would, the platform's accounting
// watches it, and a look into a tab dialog at the moment Esc reaches it
// tells what the dialog held while it was up.
#pragma once

#include <string>

#include "reliability_util.h"
#include "stdafx.h"

namespace reliability {

// What a sample tab dialog held when Esc came to close it.
struct DialogLook {
    bool seen = false;
    int tabs = 0;
    int current = -1;        // m_nCurTab
    int edit_length = -1;    // characters in the edit page's control, -1 without one
    int pages = 0;           // tabs whose page is in the page set
    int built = 0;           // of those, pages whose controls exist
    int missing_bitmaps = 0; // zero handles in a bitmap list, when there is one
    bool all_fonts = false;  // the tab, selected-tab and page fonts all made
    bool title_window = false;
};

// Runs the script to its end through the message loop, modal loops nested
// inside as they come; false when a line failed.
bool play(const std::string& script);

// The look at the tab dialog that the last Esc of a script closed.
const DialogLook& last_look();
void forget_look();

// Cancels every sample tab dialog still up; answers how many there were, or
// -1 when one would not go.
int close_tab_dialogs();

// The script lines of the Dialog menu's items.
extern const char* const kModalItem;
extern const char* const kVerticalItem;
extern const char* const kSquareItem;
extern const char* const kModelessItem;

} // namespace reliability
