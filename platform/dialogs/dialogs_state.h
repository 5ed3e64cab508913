// What the dialog layer keeps between calls besides the controls' and menus'
// own records: one record, replaced by a fresh one whenever the layer starts.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "corvane/dialogs/control_look.h"
#include "scrollbar_internal.h"
#include "win16/types.h"

namespace corvane::user {

struct ClipboardState {
    bool open = false;
    HWND opener;
    HWND owner;
    std::map<UINT, HANDLE> data;
    bool text_set = false; // CF_TEXT set since the clipboard was opened
    bool changed = false;  // emptied or given data since it was opened
    HWND viewer;           // the head of the viewer chain
};

struct CachedBrush {
    COLORREF color;
    HBRUSH brush;
};

struct WindowBars {
    ScrollState horz;
    ScrollState vert;
};

struct DialogsState {
    // Installed by the 3D library.
    LookSelector look_selector = nullptr;
    DialogCreatedHook dialog_created = nullptr;
    // One brush per system colour, made again when the colour changes.
    std::map<int, CachedBrush> brushes;
    ClipboardState clipboard;
    // The window scroll bars, by window handle; an entry goes with its window.
    std::map<WORD, WindowBars> window_bars;
    // The system menu of each window that has asked for it, by window handle.
    std::map<WORD, HMENU> system_menus;
    // What choose_menu_path still has to choose once a popup opens.
    std::vector<std::string> menu_path;
    // Accelerator tables loaded, by module and name: each is loaded once.
    std::map<std::pair<WORD, std::string>, HACCEL> loaded_accelerators;
    // The file dialogs' last error, and where the next one opens when it is
    // given no folder.
    DWORD file_dialog_error = 0;
    std::string last_folder;
};

DialogsState& dialogs_state();

} // namespace corvane::user
