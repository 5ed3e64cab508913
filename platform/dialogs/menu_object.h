// Menu objects as the menu code's two files share them: the records, their
// lookup, and what changing a menu repaints.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "win16/user.h"

namespace corvane::user {

struct MenuItem {
    UINT flags = 0; // MF_* state and kind bits
    UINT id = 0;
    HMENU popup;
    std::string text;
    RECT rect{}; // laid out: bar coordinates, or popup client coordinates
};

struct Menu {
    std::vector<MenuItem> items;
    bool popup = false;  // made by CreatePopupMenu (or as a template's popup)
    int selected = -1;   // highlighted item while shown
    HWND window;         // the popup window while shown
    SIZE size{0, 0};     // the popup's laid-out size
    bool system = false; // a window's system menu
};

// An item by command (searched through popups too) or by position.
struct Found {
    Menu* menu = nullptr;
    HMENU handle;
    int index = -1;
};

// The menu behind a live handle, or null.
Menu* menu_of(HMENU h);
// A new empty menu (a popup one for CreatePopupMenu), or null when the table is full.
HMENU new_menu(bool popup);
Found find_item(HMENU h, UINT id, UINT flags, int depth = 0);
// The menu, its popups and their windows go; the handles stop working.
void destroy_menu(HMENU h, int depth);

// A popup shown or a bar painted again after its items changed.
void repaint_popup(const Menu& m);
void repaint_bar(HWND owner);

// The system menu of each window that asked for it, and a fresh one for `hwnd`.
std::map<WORD, HMENU>& system_menus();
HMENU make_system_menu(HWND hwnd);

} // namespace corvane::user
