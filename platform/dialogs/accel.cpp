// Accelerator tables: LoadAccelerators and TranslateAccelerator.
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corvane/kernel/handles.h"
#include "corvane/kernel/module.h"
#include "dialogs_state.h"
#include "menu_internal.h"
#include "menutemplate.h"
#include "windows.h"

namespace corvane::user {

namespace {

using kernel::HandleKind;

struct AccelTable {
    std::vector<AccelEntry> entries;
};

AccelTable* table_of(HACCEL h) {
    return kernel::lookup_handle<AccelTable>(h.value(), HandleKind::Accel);
}

// A table is loaded once per module and name, as a resource is, and lives
// until the platform is reset.
std::map<std::pair<WORD, std::string>, HACCEL>& loaded() {
    return dialogs_state().loaded_accelerators;
}

std::map<WORD, std::unique_ptr<AccelTable>>& owned() {
    static std::map<WORD, std::unique_ptr<AccelTable>> tables;
    return tables;
}

std::string key_of(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    }
    std::string s = name;
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

bool down(int vk) {
    return GetKeyState(vk) < 0;
}

bool matches(const AccelEntry& e, const MSG& msg) {
    const bool alt = down(VK_MENU);
    if (e.flags & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) {
            return false;
        }
        return e.key == msg.wParam && ((e.flags & FSHIFT) != 0) == down(VK_SHIFT) &&
               ((e.flags & FCONTROL) != 0) == down(VK_CONTROL) && ((e.flags & FALT) != 0) == alt;
    }
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) {
        return false;
    }
    return e.key == (msg.wParam & 0xFF) && ((e.flags & FALT) != 0) == (msg.message == WM_SYSCHAR);
}

// Asks the window to bring the command's menu item up to date, as opening its
// popup would, and answers whether the item (if the menu has one) is enabled.
bool command_enabled(HWND hwnd, UINT cmd) {
    HMENU bar = GetMenu(hwnd);
    UINT flags = 0;
    HMENU holder;
    if (!bar || IsIconic(hwnd) || !menu_item_state(bar, cmd, flags, holder)) {
        return true;
    }
    SendMessage(hwnd, WM_INITMENU, bar.value(), 0);
    HMENU parent;
    int pos = 0;
    if (holder != bar && IsWindow(hwnd) && popup_parent(bar, holder, parent, pos)) {
        SendMessage(hwnd, WM_INITMENUPOPUP, holder.value(), MAKELPARAM(static_cast<WORD>(pos), 0));
    }
    if (!IsWindow(hwnd) || !menu_item_state(GetMenu(hwnd), cmd, flags, holder)) {
        return IsWindow(hwnd);
    }
    return !(flags & (MF_GRAYED | MF_DISABLED));
}

} // namespace

void reset_accelerators() {
    owned().clear();
}

} // namespace corvane::user

using namespace corvane::user;

HACCEL WINAPI LoadAccelerators(HINSTANCE hInstance, LPCSTR lpszTableName) {
    const auto key = std::make_pair(hInstance.value(), key_of(lpszTableName));
    auto it = loaded().find(key);
    if (it != loaded().end() && table_of(it->second)) {
        return it->second;
    }
    HRSRC res = FindResource(hInstance, lpszTableName, RT_ACCELERATOR);
    if (!res) {
        return HACCEL();
    }
    HGLOBAL block = LoadResource(hInstance, res);
    if (!block) {
        return HACCEL();
    }
    auto table = std::make_unique<AccelTable>();
    bool ok = false;
    if (const void* p = LockResource(block)) {
        ok = parse_accelerators(
            {static_cast<const std::uint8_t*>(p), SizeofResource(hInstance, res)}, table->entries);
        UnlockResource(block);
    }
    FreeResource(block);
    if (!ok) {
        corvane::kernel::trace_refused("LoadAccelerators", hInstance, lpszTableName,
                                       RT_ACCELERATOR, "no entry is marked the last: the table was cut");
        return HACCEL();
    }
    const std::uint16_t h = corvane::kernel::handle_table().add(HandleKind::Accel, table.get());
    if (!h) {
        return HACCEL();
    }
    owned()[h] = std::move(table);
    loaded()[key] = HACCEL(h);
    return HACCEL(h);
}

int WINAPI TranslateAccelerator(HWND hwnd, HACCEL haccl, MSG FAR* lpmsg) {
    const AccelTable* table = table_of(haccl);
    if (!table || !lpmsg || !IsWindow(hwnd)) {
        return 0;
    }
    for (const AccelEntry& e : table->entries) {
        if (!matches(e, *lpmsg)) {
            continue;
        }
        // A greyed or disabled menu item's key does nothing, and is used up all the
        // same: it makes no character (and no menu mnemonic, no beep) either.
        if (command_enabled(hwnd, e.cmd)) {
            SendMessage(hwnd, WM_COMMAND, e.cmd, MAKELPARAM(0, 1));
        }
        return 1;
    }
    return 0;
}
