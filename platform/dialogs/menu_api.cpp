// The classic menu API: creating, loading, changing and querying menus, and
// the system menu. The records and the tracking are menu.cpp's.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "corvane/kernel/handles.h"
#include "corvane/kernel/module.h"
#include "corvane/user/menu_bar.h"
#include "menu_internal.h"
#include "menu_object.h"
#include "menutemplate.h"
#include "windows.h"

namespace corvane::user {

namespace {

using kernel::HandleKind;

// Fills `item` from the flags, id and text that the classic calls pass. With MF_POPUP the id is a
// menu handle and not a command, and the only failure is a handle that names no live menu. By then
// `item.flags` is already written, so callers pass a fresh record and store it only on success.
bool set_item(MenuItem& item, UINT flags, UINT id, LPCSTR text) {
    // These bits say how a call finds or treats an item. They are dropped here because
    // GetMenuState hands the stored flags back to the program.
    item.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE |
                           MF_USECHECKBITMAPS);
    if (flags & MF_POPUP) {
        Menu* sub = menu_of(HMENU(static_cast<WORD>(id)));
        if (!sub) {
            return false;
        }
        // A menu made by CreateMenu becomes a popup once it is attached under an item.
        sub->popup = true;
        item.popup = HMENU(static_cast<WORD>(id));
        item.id = 0;
    } else {
        item.popup = HMENU();
        item.id = id;
    }
    // For these kinds the text argument need not point to a string (with MF_BITMAP it carries a
    // bitmap handle), so it must not be read as one.
    if (flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) {
        item.text.clear();
    } else {
        item.text = text ? text : "";
    }
    return true;
}

// Inserts before position `at`; a negative or too large position appends. In a menu of 3 items,
// both -1 and 5 become 3. The record is complete before the list is touched, so a failure leaves
// the items as they were.
bool insert_item(HMENU h, int at, UINT flags, UINT id, LPCSTR text) {
    Menu* m = menu_of(h);
    if (!m) {
        return false;
    }
    MenuItem item;
    if (!set_item(item, flags, id, text)) {
        return false;
    }
    if (at < 0 || at > static_cast<int>(m->items.size())) {
        at = static_cast<int>(m->items.size());
    }
    m->items.insert(m->items.begin() + at, std::move(item));
    return true;
}

// Creates the menu for one level of a parsed template, building each popup in full before
// attaching it to its parent. The parser lets through 16 levels, which are depths 0 to 15 here, so
// the depth test does not stop a template it accepted.
HMENU build(const std::vector<MenuItemTemplate>& items, bool popup, int depth) {
    HMENU h = new_menu(popup);
    if (!h) {
        return h;
    }
    for (const MenuItemTemplate& t : items) {
        if (t.flags & MF_POPUP) {
            HMENU sub = depth < kMaxMenuDepth ? build(t.children, true, depth + 1) : HMENU();
            if (!sub) {
                // Popups attached so far go with `h`, so a template that fails halfway leaves no
                // menus behind.
                destroy_menu(h, 0);
                return HMENU();
            }
            // The handle travels in the id argument, and set_item turns it back into a popup.
            insert_item(h, -1, t.flags, sub.value(), t.text.c_str());
        } else if ((t.flags & MF_SEPARATOR) || (t.id == 0 && t.text.empty())) {
            // An item with neither command nor text counts as a separator even without
            // MF_SEPARATOR in its flags.
            insert_item(h, -1, MF_SEPARATOR, 0, nullptr);
        } else {
            insert_item(h, -1, t.flags, t.id, t.text.c_str());
        }
    }
    return h;
}

// The menu of a template; a refusal goes to the resource trace, naming the
// MENU resource (`name` null: a template in memory).
HMENU load_from_bytes(std::span<const std::uint8_t> bytes, HINSTANCE inst, LPCSTR name) {
    std::vector<MenuItemTemplate> items;
    std::string why;
    if (!parse_menu_template(bytes, items, &why)) {
        if (name) {
            kernel::trace_refused("LoadMenu", inst, name, RT_MENU, why);
        } else {
            kernel::trace_res("LoadMenuIndirect: the template refused: %s", why.c_str());
        }
        return HMENU();
    }
    // Handles are created only after the whole template has parsed, so a refused one has nothing
    // to undo.
    return build(items, false, 0);
}

} // namespace

} // namespace corvane::user

using namespace corvane::user;

HMENU WINAPI CreateMenu() {
    return new_menu(false);
}

HMENU WINAPI CreatePopupMenu() {
    return new_menu(true);
}

BOOL WINAPI DestroyMenu(HMENU hmenu) {
    if (!menu_of(hmenu)) {
        return FALSE;
    }
    destroy_menu(hmenu, 0);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU hmenu) {
    return menu_of(hmenu) != nullptr;
}

// Finds, loads and locks the resource, then builds the menu from its bytes. The parser copies the
// texts into strings, so the block can be unlocked and freed before the menu is returned. If the
// lock fails, `menu` stays null.
HMENU WINAPI LoadMenu(HINSTANCE hInstance, LPCSTR lpszMenuName) {
    HRSRC res = FindResource(hInstance, lpszMenuName, RT_MENU);
    if (!res) {
        return HMENU();
    }
    HGLOBAL block = LoadResource(hInstance, res);
    if (!block) {
        return HMENU();
    }
    HMENU menu;
    if (const void* p = LockResource(block)) {
        menu = load_from_bytes({static_cast<const std::uint8_t*>(p), SizeofResource(hInstance, res)},
                               hInstance, lpszMenuName);
        UnlockResource(block);
    }
    FreeResource(block);
    return menu;
}

HMENU WINAPI LoadMenuIndirect(const void FAR* lpmtpl) {
    if (!lpmtpl) {
        return HMENU();
    }
    const auto* bytes = static_cast<const std::uint8_t*>(lpmtpl);
    std::size_t size = 0xFFFF;
    // The caller gives no length, so a pointer into a global block is bounded by what is left of
    // that block: 40 bytes into a block of 200 leaves 160.
    if (HGLOBAL block = GlobalHandle(lpmtpl)) {
        const auto* base = static_cast<const std::uint8_t*>(GlobalLock(block));
        GlobalUnlock(block);
        if (base && bytes >= base && static_cast<DWORD>(bytes - base) < GlobalSize(block)) {
            size = GlobalSize(block) - static_cast<DWORD>(bytes - base);
        }
    }
    return load_from_bytes({bytes, size}, HINSTANCE(), nullptr);
}

BOOL WINAPI SetMenu(HWND hwnd, HMENU hmenu) {
    // Null passes the check because SetMenu with a null menu takes the window's menu away.
    if (hmenu && !menu_of(hmenu)) {
        return FALSE;
    }
    return set_window_menu(hwnd, hmenu) ? TRUE : FALSE;
}

HMENU WINAPI GetMenu(HWND hwnd) {
    return window_menu(hwnd);
}

void WINAPI DrawMenuBar(HWND hwnd) {
    if (IsWindow(hwnd) && window_menu(hwnd)) {
        // Nothing is drawn here. SWP_FRAMECHANGED has the window work out its frame again, and the
        // other flags keep its place, size, order and activation.
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

// The system menu is made on the first request and kept under the window's handle, so changes a
// program makes to it are still there on the next call. Reverting drops the kept menu and returns
// null; a later call without `fRevert` makes a new one.
HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL fRevert) {
    if (!IsWindow(hwnd)) {
        return HMENU();
    }
    auto& menus = system_menus();
    auto it = menus.find(hwnd.value());
    if (fRevert) {
        forget_system_menu(hwnd);
        return HMENU();
    }
    // An entry can outlive its menu if the program destroyed it, so the handle is checked before
    // it is reused.
    if (it != menus.end() && menu_of(it->second)) {
        return it->second;
    }
    HMENU m = make_system_menu(hwnd);
    menus[hwnd.value()] = m;
    return m;
}

HMENU WINAPI GetSubMenu(HMENU hmenu, int nPos) {
    Menu* m = menu_of(hmenu);
    if (!m || nPos < 0 || nPos >= static_cast<int>(m->items.size())) {
        return HMENU();
    }
    const MenuItem& item = m->items[nPos];
    return (item.flags & MF_POPUP) ? item.popup : HMENU();
}

int WINAPI GetMenuItemCount(HMENU hmenu) {
    Menu* m = menu_of(hmenu);
    // -1 marks a bad handle, which keeps it apart from an empty menu's 0.
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU hmenu, int pos) {
    Menu* m = menu_of(hmenu);
    if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) {
        return 0xFFFF;
    }
    const MenuItem& item = m->items[pos];
    // A popup has no command, so it gives the same 0xFFFF as a bad position.
    return (item.flags & MF_POPUP) ? 0xFFFF : item.id;
}

UINT WINAPI GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags) {
    Found f = find_item(hmenu, idItem, fuFlags);
    if (!f.menu) {
        return 0xFFFF;
    }
    const MenuItem& item = f.menu->items[f.index];
    if (item.flags & MF_POPUP) {
        const Menu* sub = menu_of(item.popup);
        const UINT n = sub ? static_cast<UINT>(sub->items.size()) : 0;
        // A popup packs its item count above its flags: 5 items and flags 0x10 give 0x0510.
        return static_cast<UINT>((n << 8) | (item.flags & 0xFF));
    }
    return item.flags;
}

int WINAPI GetMenuString(HMENU hmenu, UINT idItem, LPSTR lpsz, int cbMax, UINT fuFlags) {
    Found f = find_item(hmenu, idItem, fuFlags);
    if (!f.menu) {
        if (lpsz && cbMax > 0) {
            lpsz[0] = '\0';
        }
        return 0;
    }
    const std::string& text = f.menu->items[f.index].text;
    // Without a usable buffer the answer is the full length, so a caller can size one first.
    if (!lpsz || cbMax <= 0) {
        return static_cast<int>(text.size());
    }
    // `cbMax` counts the closing NUL: with 5, "Options" is cut to "Opti" and 4 is returned.
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(cbMax - 1));
    text.copy(lpsz, n);
    lpsz[n] = '\0';
    return static_cast<int>(n);
}

BOOL WINAPI AppendMenu(HMENU hmenu, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    return insert_item(hmenu, -1, fuFlags, idNewItem, lpNewItem) ? TRUE : FALSE;
}

BOOL WINAPI InsertMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    Menu* m = menu_of(hmenu);
    if (!m) {
        return FALSE;
    }
    // Position 0xFFFF is an explicit request to append, so no search is made.
    if ((fuFlags & MF_BYPOSITION) && idItem == 0xFFFF) {
        return insert_item(hmenu, -1, fuFlags, idNewItem, lpNewItem) ? TRUE : FALSE;
    }
    Found f = find_item(hmenu, idItem, fuFlags);
    if (!f.menu) {
        // By position past the end appends, as classic.
        if (fuFlags & MF_BYPOSITION) {
            return insert_item(hmenu, -1, fuFlags, idNewItem, lpNewItem) ? TRUE : FALSE;
        }
        return FALSE;
    }
    // A search by command may find the item inside a popup, so the new one goes into the menu that
    // holds it, which need not be `hmenu`.
    return insert_item(f.handle, f.index, fuFlags, idNewItem, lpNewItem) ? TRUE : FALSE;
}

BOOL WINAPI ModifyMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    Found f = find_item(hmenu, idItem, fuFlags);
    if (!f.menu) {
        return FALSE;
    }
    MenuItem& item = f.menu->items[f.index];
    const HMENU old_popup = (item.flags & MF_POPUP) ? item.popup : HMENU();
    // Built aside, so a bad popup handle leaves the existing item unchanged.
    MenuItem changed;
    if (!set_item(changed, fuFlags, idNewItem, lpNewItem)) {
        return FALSE;
    }
    // The new record would otherwise lose the place where the item was laid out.
    changed.rect = item.rect;
    item = std::move(changed);
    // The replaced popup is destroyed only after the item has let go of it, and not at all when
    // the caller passed the same popup again.
    if (old_popup && old_popup != item.popup) {
        destroy_menu(old_popup, 0);
    }
    return TRUE;
}

// Takes the item out but leaves its popup alive, so a program can attach it elsewhere; DeleteMenu
// destroys the popup as well.
BOOL WINAPI RemoveMenu(HMENU hmenu, UINT idItem, UINT fuFlags) {
    Found f = find_item(hmenu, idItem, fuFlags);
    if (!f.menu) {
        return FALSE;
    }
    f.menu->items.erase(f.menu->items.begin() + f.index);
    // The highlight must stay a valid index: with the last of 4 items selected, removing one
    // leaves index 3 out of range, so it is cleared.
    if (f.menu->selected >= static_cast<int>(f.menu->items.size())) {
        f.menu->selected = -1;
    }
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU hmenu, UINT idItem, UINT fuFlags) {
    Found f = find_item(hmenu, idItem, fuFlags);
    if (!f.menu) {
        return FALSE;
    }
    // The popup's handle is saved first, because the record holding it is gone after RemoveMenu.
    const HMENU popup =
        (f.menu->items[f.index].flags & MF_POPUP) ? f.menu->items[f.index].popup : HMENU();
    RemoveMenu(f.handle, static_cast<UINT>(f.index), MF_BYPOSITION);
    if (popup) {
        destroy_menu(popup, 0);
    }
    return TRUE;
}

BOOL WINAPI EnableMenuItem(HMENU hmenu, UINT idItem, UINT fuFlags) {
    Found f = find_item(hmenu, idItem, fuFlags);
    if (!f.menu) {
        return -1;
    }
    MenuItem& item = f.menu->items[f.index];
    const UINT old = item.flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so flags with neither of them enable the item.
    item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (fuFlags & (MF_GRAYED | MF_DISABLED));
    if (f.menu->window) {
        repaint_popup(*f.menu);
    }
    return static_cast<BOOL>(old);
}

BOOL WINAPI CheckMenuItem(HMENU hmenu, UINT idItem, UINT fuCheck) {
    Found f = find_item(hmenu, idItem, fuCheck);
    if (!f.menu) {
        // -1 means no such item, since 0 is the answer for one that was unchecked.
        return -1;
    }
    MenuItem& item = f.menu->items[f.index];
    const UINT old = item.flags & MF_CHECKED;
    item.flags = (item.flags & ~MF_CHECKED) | (fuCheck & MF_CHECKED);
    if (f.menu->window) {
        repaint_popup(*f.menu);
    }
    return static_cast<BOOL>(old);
}

BOOL WINAPI HiliteMenuItem(HWND hwnd, HMENU hmenu, UINT idItem, UINT fuHilite) {
    Found f = find_item(hmenu, idItem, fuHilite);
    if (!f.menu) {
        return FALSE;
    }
    MenuItem& item = f.menu->items[f.index];
    item.flags = (item.flags & ~MF_HILITE) | (fuHilite & MF_HILITE);
    // The bar is painted again only when the item sits directly in it; for an item inside a popup
    // just the flag changes.
    if (window_menu(hwnd) == f.handle) {
        repaint_bar(hwnd);
    }
    return TRUE;
}
