// The Open and Save As dialogs: GetOpenFileName and GetSaveFileName.
//
// A dialog built in memory: the file name edit above the list of the current
// folder's files that match the chosen pattern, the folder's path above the
// list of folders to move up ("[..]") and down, the "List Files of Type"
// combo box, OK and Cancel. What the user types is a file name, a folder to
// change into, or a pattern to list by; names are only ever listed as folders
// or checked for existence, never opened, run or otherwise interpreted.
#include <climits>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "corvane/user/window_text.h"
#include "dialogs_state.h"
#include "dirlist.h"
#include "dlgtemplate.h"
#include "windows.h"

namespace corvane::user {

namespace {

namespace fs = std::filesystem;

// Control ids of the classic file dialog.
constexpr int kNameEdit = 1152;
constexpr int kFileList = 1120;
constexpr int kFolderList = 1121;
constexpr int kTypeCombo = 1136;
constexpr int kFolderText = 1088;
constexpr int kReadOnly = 1040;

struct Filter {
    std::string description;
    std::string pattern;
};

// The state of one dialog. It lives on the stack of run(), which is long enough because the dialog
// is modal, and file_proc() reaches it through DWL_USER. The lists show what folder and pattern
// say, so fill_lists() has to follow a change to either.
struct FileDialog {
    OPENFILENAME* ofn = nullptr;
    bool save = false;
    std::vector<Filter> filters;
    std::string folder; // absolute, with no trailing slash except the root
    std::string pattern = "*.*";
    // The name last picked from the file list, as the folder has it, and as
    // the name edit shows it (cut at a line break): while the edit shows
    // just that, OK opens the picked name itself, never as a pattern.
    std::string picked;
    std::string picked_shown;
    // Set from give_back() once the caller's structure has been filled; run() takes its answer
    // from here.
    bool ok = false;
};

// Reads pairs of strings, each ended by a null, up to an empty string. "Text\0*.txt\0All\0*.*\0\0"
// gives two filters. A description with no pattern after it ends the list and is dropped. A null
// pointer gives no filters.
std::vector<Filter> parse_filters(LPCSTR p) {
    std::vector<Filter> out;
    if (!p) {
        return out;
    }
    while (*p) {
        Filter f;
        f.description = p;
        p += f.description.size() + 1;
        if (!*p) {
            break;
        }
        f.pattern = p;
        p += f.pattern.size() + 1;
        out.push_back(std::move(f));
    }
    return out;
}

// Makes a path absolute and folds "." and ".." by text alone, without following symbolic links.
// "/home/u/.." first becomes "/home/", and the loop then takes off the slash; the size test keeps
// the root as "/".
std::string normal(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec).lexically_normal();
    std::string s = abs.string();
    while (s.size() > 1 && s.back() == '/') {
        s.pop_back();
    }
    return s;
}

// The error_code overload makes a failed lookup answer false instead of throwing through the
// window procedure; exists() does the same.
bool is_folder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string item_text(HWND dlg, int id) {
    HWND ctl = GetDlgItem(dlg, id);
    return ctl ? window_text(ctl) : std::string();
}

void fill_lists(HWND dlg, FileDialog& d) {
    HWND files = GetDlgItem(dlg, kFileList);
    HWND folders = GetDlgItem(dlg, kFolderList);
    // Redrawing is held off while the lists are emptied and filled, so they are not painted again
    // for each entry.
    SendMessage(files, WM_SETREDRAW, FALSE, 0);
    SendMessage(folders, WM_SETREDRAW, FALSE, 0);
    SendMessage(files, LB_RESETCONTENT, 0, 0);
    SendMessage(folders, LB_RESETCONTENT, 0, 0);
    for (const FolderEntry& e : list_folder(d.folder, d.pattern, true, true, false)) {
        if (e.is_folder) {
            // The brackets are only for show; folder_chosen() takes them off again.
            const std::string text = "[" + e.name + "]";
            SendMessage(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        } else {
            SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name.c_str()));
        }
    }
    SendMessage(files, WM_SETREDRAW, TRUE, 0);
    SendMessage(folders, WM_SETREDRAW, TRUE, 0);
    SetDlgItemText(dlg, kFolderText, d.folder.c_str());
}

void change_folder(HWND dlg, FileDialog& d, const std::string& folder) {
    // accept() passes d.folder itself as the argument. normal() builds a new string first, so the
    // old value is read before it is overwritten.
    d.folder = normal(folder);
    fill_lists(dlg, d);
    SetDlgItemText(dlg, kNameEdit, d.pattern.c_str());
    // The range 0 to 0xFFFF selects the whole pattern, so the next thing typed replaces it.
    SendDlgItemMessage(dlg, kNameEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// A name with a leading slash stands by itself; any other is taken from the folder shown. With
// folder "/home/u", "../x" gives "/home/x".
std::string resolve(const FileDialog& d, const std::string& name) {
    return normal(!name.empty() && name[0] == '/' ? fs::path(name) : fs::path(d.folder) / name);
}

void message(HWND dlg, const std::string& text) {
    MessageBox(dlg, text.c_str(), window_text(dlg).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// The file chosen: into the caller's structure. False when it does not fit.
bool give_back(FileDialog& d, const std::string& path, HWND dlg) {
    OPENFILENAME& o = *d.ofn;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash + 1);
    // The extra 1 is for the terminating null. This test comes before any other field is written,
    // so on failure the offsets, the title and the flags keep the caller's values.
    if (!o.lpstrFile || path.size() + 1 > o.nMaxFile) {
        dialogs_state().file_dialog_error = FNERR_BUFFERTOOSMALL;
        if (o.lpstrFile && o.nMaxFile >= 2) {
            // The classic answer: the size needed in the buffer's first word.
            const WORD need = static_cast<WORD>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
            // Low byte first: a path of 299 characters needs 300, 0x012C, stored as 0x2C and then
            // 0x01.
            o.lpstrFile[0] = static_cast<char>(need & 0xFF);
            o.lpstrFile[1] = static_cast<char>(need >> 8);
        }
        return false;
    }
    // copy() writes no terminator, so the null is added by hand.
    path.copy(o.lpstrFile, path.size());
    o.lpstrFile[path.size()] = '\0';
    // Both offsets count from the start of the full path. For "/home/u/a.txt" the last slash is at
    // 7, so the name begins at 8 and the extension at 7 + 1 + 1 + 1 = 10. With no dot, the
    // extension offset points at the terminating null.
    o.nFileOffset = static_cast<UINT>(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    o.nFileExtension = dot == std::string::npos ? static_cast<UINT>(path.size())
                                                : static_cast<UINT>(slash + 1 + dot + 1);
    if (o.lpstrFileTitle && o.nMaxFileTitle > 0) {
        // A title too long for its buffer is cut, and the call still succeeds.
        lstrcpyn(o.lpstrFileTitle, name.c_str(), static_cast<int>(o.nMaxFileTitle));
    }
    const LRESULT type = SendDlgItemMessage(dlg, kTypeCombo, CB_GETCURSEL, 0, 0);
    // The combo box counts from 0 and nFilterIndex from 1. With nothing selected the answer is
    // negative and the caller's index is kept.
    if (type >= 0) {
        o.nFilterIndex = static_cast<DWORD>(type + 1);
    }
    if (IsDlgButtonChecked(dlg, kReadOnly)) {
        o.Flags |= OFN_READONLY;
    } else {
        o.Flags &= ~static_cast<DWORD>(OFN_READONLY);
    }
    // Kept for the next dialog: init() starts there when the caller names no usable folder. It is
    // the folder being listed, which may differ from that of a path typed in full.
    dialogs_state().last_folder = d.folder;
    return true;
}

// OK, Enter or a double click: a pattern, a folder, or the file. The name
// is taken as it is, spaces and all: Linux allows them.
void accept(HWND dlg, FileDialog& d) {
    std::string typed = item_text(dlg, kNameEdit);
    // Once the user edits the text the comparison fails, and the name is treated as typed,
    // wildcards included.
    const bool picked = !d.picked.empty() && typed == d.picked_shown;
    if (picked) {
        typed = d.picked;
    }
    if (typed.empty()) {
        return;
    }
    if (!picked && has_wildcard(typed)) {
        const std::size_t slash = typed.find_last_of('/');
        if (slash != std::string::npos) {
            const std::string folder = resolve(d, typed.substr(0, slash + 1));
            if (!is_folder(folder)) {
                message(dlg,
                        folder +
                            "\nPath does not exist.\nPlease verify the correct path was given.");
                return;
            }
            // Only changed after the check, so a wrong path leaves the dialog's folder and pattern
            // as they were.
            d.folder = folder;
        }
        d.pattern = typed.substr(slash == std::string::npos ? 0 : slash + 1);
        change_folder(dlg, d, d.folder);
        return;
    }
    std::string path = resolve(d, typed);
    // Tested before the default extension is added, so typing the name of a folder moves into it
    // and does not turn it into a file name.
    if (is_folder(path)) {
        change_folder(dlg, d, path);
        return;
    }
    const OPENFILENAME& o = *d.ofn;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash + 1);
    // With the default extension "txt", "notes" becomes "notes.txt", unless a file called plain
    // "notes" exists. A dot anywhere in the name, even as its first character, rules the extension
    // out.
    if (o.lpstrDefExt && *o.lpstrDefExt && name.find('.') == std::string::npos && !exists(path)) {
        path += ".";
        path += o.lpstrDefExt;
    }
    // The extension was added at the end, so slash still fits the longer path. For a file in the
    // root slash is 0, and the parent has to be "/" and not an empty string.
    const std::string parent = path.substr(0, slash == 0 ? 1 : slash);
    // A path or a name longer than the file system takes is refused here,
    // where the user can give another.
    if (path.size() >= PATH_MAX || path.substr(path.find_last_of('/') + 1).size() > NAME_MAX) {
        // PATH_MAX counts the terminating null and NAME_MAX does not, which is why one test uses
        // >= and the other >.
        message(dlg, path + "\nThe path or file name is too long.\nPlease give a shorter one.");
        return;
    }
    // The parent folder must exist for both dialogs, whatever flags the caller set.
    if (!is_folder(parent)) {
        message(dlg, parent + "\nPath does not exist.\nPlease verify the correct path was given.");
        return;
    }
    // Without OFN_FILEMUSTEXIST, Open also gives back the name of a file that does not exist.
    if (!d.save && (o.Flags & OFN_FILEMUSTEXIST) && !exists(path)) {
        message(dlg, path.substr(path.find_last_of('/') + 1) +
                         "\nFile not found.\nPlease verify the correct filename was given.");
        return;
    }
    if (d.save && (o.Flags & OFN_OVERWRITEPROMPT) && exists(path)) {
        const std::string ask = path + " already exists.\nDo you want to replace it?";
        if (MessageBox(dlg, ask.c_str(), window_text(dlg).c_str(), MB_YESNO | MB_ICONEXCLAMATION) !=
            IDYES) {
            // Any answer but Yes goes back to the open dialog, where another name can be given.
            return;
        }
    }
    // A buffer that is too small closes the dialog as well: run() then answers FALSE, and the
    // caller finds FNERR_BUFFERTOOSMALL through CommDlgExtendedError().
    d.ok = give_back(d, path, dlg);
    EndDialog(dlg, d.ok ? IDOK : IDCANCEL);
}

void folder_chosen(HWND dlg, FileDialog& d) {
    HWND list = GetDlgItem(dlg, kFolderList);
    const LRESULT i = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (i < 0) {
        return;
    }
    char buf[512] = {};
    // The length leaves out the terminating null, so 511 characters are the most that buf can
    // take; a longer entry is ignored.
    if (SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >=
        static_cast<LRESULT>(sizeof buf)) {
        return;
    }
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    std::string name = buf;
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
        // One outer pair is removed, so a folder really called "[x]", listed as "[[x]]", keeps its
        // own brackets. "[..]" becomes "..", which normal() folds into the parent.
        name = name.substr(1, name.size() - 2);
    }
    change_folder(dlg, d, (fs::path(d.folder) / name).string());
}

void init(HWND dlg, FileDialog& d) {
    const OPENFILENAME& o = *d.ofn;
    if (o.lpstrTitle) {
        SetWindowText(dlg, o.lpstrTitle);
    }
    std::string folder;
    // The starting folder is the caller's if it exists, else the one remembered from an earlier
    // dialog if it still exists, else the process's current folder.
    if (o.lpstrInitialDir && *o.lpstrInitialDir && is_folder(o.lpstrInitialDir)) {
        folder = o.lpstrInitialDir;
    } else if (!dialogs_state().last_folder.empty() && is_folder(dialogs_state().last_folder)) {
        folder = dialogs_state().last_folder;
    } else {
        std::error_code ec;
        folder = fs::current_path(ec).string();
    }
    std::string initial = o.lpstrFile ? o.lpstrFile : "";
    // A path in the initial name sets the folder it opens in.
    if (!initial.empty() && initial.find('/') != std::string::npos && !has_wildcard(initial)) {
        const std::string full =
            normal(initial[0] == '/' ? fs::path(initial) : fs::path(folder) / initial);
        const std::size_t slash = full.find_last_of('/');
        // With folder "/home/u", the initial name "sub/a.txt" opens "/home/u/sub" and leaves
        // "a.txt" in the edit. If that folder does not exist, both stay as they were and the user
        // sees the full text.
        if (is_folder(full.substr(0, slash == 0 ? 1 : slash))) {
            folder = full.substr(0, slash == 0 ? 1 : slash);
            initial = full.substr(slash + 1);
        }
    }
    d.folder = normal(folder);
    HWND combo = GetDlgItem(dlg, kTypeCombo);
    for (const Filter& f : d.filters) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    }
    // The caller counts filters from 1. Both 0 and a number past the end choose the first filter:
    // 5 with two filters becomes 4, then 0.
    std::size_t index = o.nFilterIndex > 0 ? o.nFilterIndex - 1 : 0;
    if (index >= d.filters.size()) {
        index = 0;
    }
    if (!d.filters.empty()) {
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        d.pattern = d.filters[index].pattern;
    }
    if (o.Flags & OFN_READONLY) {
        CheckDlgButton(dlg, kReadOnly, 1);
    }
    // Has to come after the folder and the pattern are settled, since the lists are built from
    // both.
    fill_lists(dlg, d);
    SetDlgItemText(dlg, kNameEdit, initial.empty() ? d.pattern.c_str() : initial.c_str());
    SendDlgItemMessage(dlg, kNameEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SetFocus(GetDlgItem(dlg, kNameEdit));
}

BOOL CALLBACK file_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer, and messages can arrive before that; hence
    // the test under WM_COMMAND.
    auto* d = reinterpret_cast<FileDialog*>(GetWindowLong(dlg, DWL_USER));
    switch (msg) {
    case WM_INITDIALOG:
        d = reinterpret_cast<FileDialog*>(lParam);
        // Stored before init() runs, so that notifications sent while the controls are being
        // filled find the state.
        SetWindowLong(dlg, DWL_USER, lParam);
        init(dlg, *d);
        // FALSE tells the dialog manager to leave the focus on the name edit, where init() put it.
        return FALSE;
    case WM_COMMAND: {
        if (!d) {
            return FALSE;
        }
        // In this 16-bit form of WM_COMMAND, wParam is the control's id alone and the notification
        // code is in the high word of lParam.
        const WORD code = HIWORD(lParam);
        switch (wParam) {
        case IDOK: {
            // Enter in the folder list moves into the folder it names.
            if (GetFocus() == GetDlgItem(dlg, kFolderList)) {
                folder_chosen(dlg, *d);
                return TRUE;
            }
            accept(dlg, *d);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        case kFileList:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                HWND list = GetDlgItem(dlg, kFileList);
                const LRESULT i = SendMessage(list, LB_GETCURSEL, 0, 0);
                const LRESULT len =
                    i >= 0 ? SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) : -1;
                if (len >= 0) {
                    // One byte more than the length, for the null that LB_GETTEXT writes; the
                    // resize below drops it again.
                    std::string name(static_cast<std::size_t>(len) + 1, '\0');
                    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i),
                                reinterpret_cast<LPARAM>(name.data()));
                    name.resize(static_cast<std::size_t>(len));
                    SetDlgItemText(dlg, kNameEdit, name.c_str());
                    d->picked = name;
                    // Read back from the control and not copied from name, because the edit may
                    // show less: "a\nb" is shown as "a", and accept() compares with what is shown.
                    d->picked_shown = item_text(dlg, kNameEdit);
                    if (code == LBN_DBLCLK) {
                        accept(dlg, *d);
                    }
                }
            }
            return TRUE;
        case kFolderList:
            // A single click only moves the selection; the folder changes on a double click or on
            // Enter.
            if (code == LBN_DBLCLK) {
                folder_chosen(dlg, *d);
            }
            return TRUE;
        case kTypeCombo:
            if (code == CBN_SELCHANGE) {
                const LRESULT i = SendDlgItemMessage(dlg, kTypeCombo, CB_GETCURSEL, 0, 0);
                if (i >= 0 && static_cast<std::size_t>(i) < d->filters.size()) {
                    d->pattern = d->filters[static_cast<std::size_t>(i)].pattern;
                    fill_lists(dlg, *d);
                    // A file name already typed survives a change of type; only a pattern or an
                    // empty edit is replaced by the new pattern.
                    if (has_wildcard(item_text(dlg, kNameEdit)) ||
                        item_text(dlg, kNameEdit).empty()) {
                        SetDlgItemText(dlg, kNameEdit, d->pattern.c_str());
                    }
                }
            }
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

// The dialog, in the dialog units of its 8-point font.
std::vector<std::uint8_t> file_template(bool save, bool hide_read_only) {
    const DWORD child = WS_CHILD | WS_VISIBLE;
    DialogTemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 264, 134,
                           save ? "Save As" : "Open", 8, "MS Sans Serif");
    // The order of the items is the tab order, and a label's underlined letter leads to the
    // control after it, so each label must stay ahead of its own control.
    t.item(6, 6, 90, 9, 0xFFFF, child | SS_LEFT, 0x82, "File &Name:");
    t.item(6, 16, 90, 12, kNameEdit, child | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL,
           0x81, "");
    // LBS_NOTIFY is what makes the list report the clicks that file_proc() waits for. LBS_SORT
    // orders the entries, so an index does not follow the order of list_folder(), and names are
    // read back as text.
    t.item(6, 32, 90, 68, kFileList,
           child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY |
               LBS_DISABLENOSCROLL,
           0x83, "");
    t.item(108, 6, 92, 9, 0xFFFF, child | SS_LEFT | WS_GROUP, 0x82, "&Directories:");
    // SS_NOPREFIX shows an "&" in a folder's name as it is, not as an underline.
    t.item(108, 16, 92, 12, kFolderText, child | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0x82, "");
    t.item(108, 32, 92, 68, kFolderList,
           child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY |
               LBS_DISABLENOSCROLL,
           0x83, "");
    t.item(6, 104, 90, 9, 0xFFFF, child | SS_LEFT | WS_GROUP, 0x82,
           save ? "Save File as &Type:" : "List Files of &Type:");
    // The height of 60 includes the list that drops down.
    t.item(6, 114, 90, 60, kTypeCombo,
           child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0x85, "");
    t.item(208, 6, 50, 14, IDOK, child | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0x80, "OK");
    t.item(208, 24, 50, 14, IDCANCEL, child | WS_TABSTOP | BS_PUSHBUTTON, 0x80, "Cancel");
    if (!hide_read_only) {
        t.item(208, 68, 50, 12, kReadOnly, child | WS_TABSTOP | BS_AUTOCHECKBOX, 0x80,
               "&Read Only");
    }
    return t.bytes();
}

BOOL run(OPENFILENAME* ofn, bool save) {
    // Cleared first, so that after a FALSE answer a value of 0 means the user cancelled and not
    // that something failed.
    dialogs_state().file_dialog_error = 0;
    if (!ofn) {
        dialogs_state().file_dialog_error = CDERR_INITIALIZATION;
        return FALSE;
    }
    if (ofn->lStructSize != sizeof(OPENFILENAME)) {
        dialogs_state().file_dialog_error = CDERR_STRUCTSIZE;
        return FALSE;
    }
    FileDialog d;
    d.ofn = ofn;
    d.save = save;
    d.filters = parse_filters(ofn->lpstrFilter);
    // Save never offers the Read Only box, whatever the caller's flags say.
    const std::vector<std::uint8_t> bytes =
        file_template(save, save || (ofn->Flags & OFN_HIDEREADONLY));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    if (!block) {
        dialogs_state().file_dialog_error = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    // The block is movable, so its address holds only while it is locked.
    std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(GlobalLock(block)));
    GlobalUnlock(block);
    const int r = DialogBoxIndirectParam(ofn->hInstance, block, ofn->hwndOwner, file_proc,
                                         reinterpret_cast<LPARAM>(&d));
    // Freed only now, since the call above returns after the dialog has closed.
    GlobalFree(block);
    // A negative result means the dialog could not be created; EndDialog() is only ever given IDOK
    // or IDCANCEL here.
    if (r < 0) {
        dialogs_state().file_dialog_error = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    return d.ok ? TRUE : FALSE;
}

} // namespace

} // namespace corvane::user

using namespace corvane::user;

BOOL WINAPI GetOpenFileName(OPENFILENAME FAR* lpofn) {
    return run(lpofn, false);
}

BOOL WINAPI GetSaveFileName(OPENFILENAME FAR* lpofn) {
    return run(lpofn, true);
}

// The value belongs to the last Open or Save call; GetFileTitle() does not change it.
DWORD WINAPI CommDlgExtendedError() {
    return dialogs_state().file_dialog_error;
}

// Answers 0 when the title was copied, -1 when there is no usable name, or the buffer size needed,
// null included: "/home/u/a.txt" with a buffer of 4 gives 6.
int WINAPI GetFileTitle(LPCSTR lpszFile, LPSTR lpszTitle, UINT cbBuf) {
    if (!lpszFile) {
        return -1;
    }
    const std::string path = lpszFile;
    // With no slash, npos + 1 wraps to 0 and the whole string is the name; a path ending in a
    // slash leaves it empty.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.empty() || has_wildcard(name)) {
        return -1;
    }
    if (!lpszTitle || cbBuf < name.size() + 1) {
        return static_cast<int>(name.size() + 1);
    }
    lstrcpyn(lpszTitle, name.c_str(), static_cast<int>(cbBuf));
    return 0;
}
