// dlgview: opens one dialog of a resource script (.rc) or image (.res), or
// lists what the file holds. Controls of classes nobody registered are shown
// as a marked placeholder box, so one unknown control does not stop the rest.
//
//   dlgview [--3d] [-I DIR]... [-D NAME[=VALUE]]... FILE [DIALOG] [--headless] [--script FILE]
#include <cstdio>
#include <cstring>
#include <iostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "corvane/kernel/codepage.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/resfile.h"
#include "corvane/rc16/compiler.h"
#include "corvane/user/platform.h"
#include "ctl3d.h"
#include "windows.h"

namespace {

using corvane::kernel::ResEntry;
using corvane::kernel::ResName;

// Goes to standard output with exit code 0 for -h, and to standard error with exit code 2 for a
// bad command line.
constexpr const char* kUsage =
    "usage: dlgview [--3d] [-I DIR]... [-D NAME[=VALUE]]... FILE.rc|FILE.res [DIALOG]\n"
    "  with no DIALOG (a name or an ordinal), lists what the file holds;\n"
    "  --3d shows the 3D look (the flat look otherwise); the platform's --headless,\n"
    "  --script FILE and --screen WxH apply (a script can 'shot' and 'tree').\n";

// dlgview's part of --help, beside the platform's options.
constexpr const char* kOwnOptions =
    "  --3d, --flat    the 3D look, or the flat look (the default)\n"
    "  -I DIR, -D NAME[=VALUE]  include folders and macros for a .rc file, as for rc16\n"
    "  FILE [DIALOG]   shows DIALOG (a name or an ordinal) of a .rc or .res file;\n"
    "                  without DIALOG, lists what the file holds\n";

// What a dialog template says of itself and the class names its controls use.
struct DialogSummary {
    // Holds the template's raw bytes; list() converts them to UTF-8 before printing.
    std::string caption;
    // Read from a single byte, so it stays within 0 to 255.
    int items = 0;
    // A class used by several controls appears here once for each; register_placeholders sorts out
    // the repeats.
    std::vector<std::string> classes; // named (not predefined) classes, in order
};

// Reads the 16-bit template as far as the summary needs; false when damaged.
bool summarize(std::span<const std::uint8_t> t, DialogSummary& s) {
    // pos may run past the end between two checks. need() adds to pos instead of subtracting it
    // from the size, so an overshoot gives false and not a wrapped, huge remainder.
    std::size_t pos = 0;
    auto need = [&](std::size_t n) { return pos + n <= t.size(); };
    // Consumes the text and its closing zero byte. A null out skips the text; data that ends
    // before the zero gives false.
    auto string = [&](std::string* out) {
        while (need(1) && t[pos] != 0) {
            if (out) {
                *out += static_cast<char>(t[pos]);
            }
            ++pos;
        }
        return need(1) ? (++pos, true) : false;
    };
    // A menu or class field: 0, 0xFF and a word, or a string.
    auto name_field = [&](std::string* out) {
        if (!need(1)) {
            return false;
        }
        if (t[pos] == 0xFF) {
            // Steps over the 0xFF marker and its two-byte ordinal; need(0) then tells whether that
            // step stayed inside the data.
            pos += 3;
            return need(0);
        }
        return string(out);
    };
    // The fixed header is 13 bytes: 4 of style, 1 of item count and 8 for the position and size
    // words.
    if (!need(13)) {
        return false;
    }
    // The template is little-endian. The top byte is widened to unsigned first, because a style
    // such as WS_POPUP sets bit 31, the sign bit of an int.
    const std::uint32_t style =
        t[0] | t[1] << 8 | t[2] << 16 | static_cast<std::uint32_t>(t[3]) << 24;
    s.items = t[4];
    pos = 13;
    if (!name_field(nullptr) || !name_field(nullptr) || !string(&s.caption)) {
        return false;
    }
    // The point size and face name are present only with this style bit. Skipping them wrongly
    // would shift the reading of every control that follows.
    if (style & DS_SETFONT) {
        pos += 2;
        if (!string(nullptr)) {
            return false;
        }
    }
    for (int i = 0; i < s.items; ++i) {
        // Four words of geometry, a word of id and a 32-bit style: 8 + 2 + 4 = 14 bytes.
        pos += 14; // x, y, cx, cy, id, style
        if (!need(1)) {
            return false;
        }
        // A predefined class is one byte with the high bit set; otherwise the class is a
        // zero-terminated name starting at this same byte.
        if (t[pos] & 0x80) {
            ++pos;
        } else {
            std::string name;
            if (!string(&name)) {
                return false;
            }
            s.classes.push_back(name);
        }
        if (!name_field(nullptr) || !need(1)) {
            return false;
        }
        // The last field is a count byte followed by that many bytes of creation data. A count of
        // 3 moves pos by 4; an overshoot is caught by the next check, or by need(0) after the last
        // control.
        pos += 1 + t[pos];
    }
    return need(0);
}

// The placeholder: a grey box crossed through, with the class it stands for
// and the control's text.
LRESULT CALLBACK placeholder_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT) {
        return DefWindowProc(hwnd, msg, wp, lp);
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH ground = CreateSolidBrush(RGB(0xE0, 0xE0, 0xE0));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x80, 0x00, 0x00));
    HGDIOBJ old_brush = SelectObject(dc, ground);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    MoveTo(dc, r.left, r.top);
    LineTo(dc, r.right, r.bottom);
    MoveTo(dc, r.right - 1, r.top);
    // LineTo leaves out its end point, so the line aims one step beyond the corner to have the
    // corner pixel drawn.
    LineTo(dc, r.left - 1, r.bottom);
    char class_name[64] = ""; // the placeholder is registered under the missing class's name
    GetClassName(hwnd, class_name, sizeof class_name);
    char text[128] = "";
    GetWindowText(hwnd, text, sizeof text);
    std::string label = std::string("[") + class_name + "]";
    if (text[0]) {
        label += std::string(" ") + text;
    }
    SetBkColor(dc, RGB(0xE0, 0xE0, 0xE0)); // the label stands out from the cross
    SetTextColor(dc, RGB(0x80, 0x00, 0x00));
    // Uses the dialog's own font so that the label matches its neighbours. A zero answer means no
    // font was set, and the device context keeps the one it has.
    if (HFONT font = HFONT(static_cast<WORD>(SendMessage(GetParent(hwnd), WM_GETFONT, 0, 0)))) {
        SelectObject(dc, font);
    }
    DrawText(dc, label.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The old objects go back first, because a pen or brush must not be deleted while it is
    // selected into a device context.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(ground);
    EndPaint(hwnd, &ps);
    return 0;
}

// Each class the dialog names and nobody registered becomes the placeholder.
void register_placeholders(HINSTANCE inst, const DialogSummary& s) {
    // Holds the names given a placeholder in this call, so each is registered and reported once
    // however many controls use it.
    std::set<std::string> done;
    for (const std::string& name : s.classes) {
        WNDCLASS existing;
        // A class counts as known if it is found for this module or, with the null instance, among
        // the system's classes.
        if (done.count(name) || GetClassInfo(inst, name.c_str(), &existing) ||
            GetClassInfo(HINSTANCE(), name.c_str(), &existing)) {
            continue;
        }
        done.insert(name);
        WNDCLASS wc{};
        wc.lpfnWndProc = placeholder_proc;
        wc.hInstance = inst;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.lpszClassName = name.c_str();
        RegisterClass(&wc);
        std::fprintf(stderr, "dlgview: class \"%s\" is not registered; shown as a placeholder\n",
                     name.c_str());
    }
}

// Serves a modeless dialog, so it closes with DestroyWindow and not EndDialog. Destroying the
// window leads to WM_DESTROY, whose PostQuitMessage(0) ends the loop in main with exit code 0.
BOOL CALLBACK preview_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        // TRUE lets the dialog manager give the focus to the first suitable control.
        return TRUE;
    case WM_COMMAND:
        // Only OK and Cancel close the preview; other commands are taken as handled and have no
        // effect.
        if (wp == IDOK || wp == IDCANCEL) {
            DestroyWindow(hwnd);
        }
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return TRUE;
    default:
        return FALSE;
    }
}

// The length test comes first because the subtraction is unsigned: for a name shorter than the
// suffix it would wrap.
bool ends_with(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           corvane::rc16::same_letters(std::string_view(s).substr(s.size() - suffix.size()),
                                       suffix);
}

// The file's image: a .res as it is, anything else compiled.
bool load_image(const std::string& path, const corvane::rc16::CompileOptions& options,
                std::vector<std::uint8_t>& image) {
    corvane::rc16::DiskFileSystem disk;
    if (ends_with(path, ".res")) {
        auto r = disk.read(path, 64u << 20);
        if (r.status != corvane::rc16::FileSystem::Status::Ok) {
            std::fprintf(stderr, "dlgview: cannot read %s\n", path.c_str());
            return false;
        }
        image = std::move(r.bytes);
        return true;
    }
    // Only CompileError becomes a message and a false result. Warnings are printed, but the
    // compiled image is still used.
    try {
        corvane::rc16::CompileResult r = corvane::rc16::compile(path, disk, options);
        for (const std::string& w : r.warnings) {
            std::fprintf(stderr, "%s\n", w.c_str());
        }
        image = std::move(r.res);
        return true;
    } catch (const corvane::rc16::CompileError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

std::string type_name(const ResName& type) {
    // Indexed by type ordinal, so the position of each entry matters. Blank entries mark ordinals
    // without a name here; type 11, for example, falls through to to_string().
    static const char* const kNames[] = {
        "",           "CURSOR", "BITMAP",       "ICON",   "MENU", "DIALOG",       "STRING",
        "FONTDIR",    "FONT",   "ACCELERATORS", "RCDATA", "",     "GROUP_CURSOR", "",
        "GROUP_ICON", "",       "VERSIONINFO"};
    if (type.is_ordinal && type.ordinal < std::size(kNames) && kNames[type.ordinal][0]) {
        return kNames[type.ordinal];
    }
    return type.to_string();
}

// The listing goes to a terminal: captions in its UTF-8, not the code page.
void list(const std::vector<ResEntry>& entries) {
    for (const ResEntry& e : entries) {
        std::cout << type_name(e.type) << " " << e.name.to_string();
        DialogSummary s;
        if (e.type.is_ordinal && e.type.ordinal == corvane::kernel::kResDialog) {
            if (summarize(e.data, s)) {
                std::cout << "  \"" << corvane::kernel::ansi_to_utf8(s.caption) << "\"  " << s.items
                          << (s.items == 1 ? " control" : " controls");
            } else {
                std::cout << "  (damaged)";
            }
        }
        std::cout << "\n";
    }
}

// The dialog named `wanted`: its name (any letter case) or its ordinal, as
// "101" or as the listing writes it, "#101".
const ResEntry* find_dialog(const std::vector<ResEntry>& entries, const std::string& wanted) {
    ResName name = ResName::from_name(wanted);
    const std::string digits = wanted.starts_with('#') ? wanted.substr(1) : wanted;
    char* end = nullptr;
    const unsigned long ordinal = std::strtoul(digits.c_str(), &end, 10);
    // Only a wholly numeric text up to 65535 becomes an ordinal: "101" and "#101" both give 101,
    // while "101A" and "70000" stay names. The empty test is needed because strtoul on an empty
    // string also stops at a zero byte.
    if (!digits.empty() && *end == 0 && ordinal <= 0xFFFF) {
        name = ResName::from_ordinal(static_cast<std::uint16_t>(ordinal));
    }
    for (const ResEntry& e : entries) {
        if (e.type.is_ordinal && e.type.ordinal == corvane::kernel::kResDialog && e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    // The look is dlgview's own option: taken off before the platform's.
    bool look_3d = false;
    // Compacts argv in place, keeping argv[0]. When both look options are given, the last one
    // wins.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--3d") == 0) {
            look_3d = true;
        } else if (std::strcmp(argv[i], "--flat") == 0) {
            look_3d = false;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // Restores the null that ends argv; kept is at most the old argc, so the slot exists.
    argv[argc] = nullptr;
    if (!corvane::user::platform_start(argc, argv, kOwnOptions)) {
        return 2;
    }
    corvane::rc16::CompileOptions options;
    std::vector<std::string> positional;
    // Any dash option still in argv is treated as dlgview's own, so one it doesn't know ends the
    // run. An -I or -D that comes last, with no value, ends there too.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h") {
            std::cout << kUsage;
            return corvane::user::platform_stop(0);
        } else if ((a == "-I" || a == "-D") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "-I") {
                options.include_dirs.push_back(v);
            } else {
                // Splits at the first equals sign: A=b=c defines A as b=c, and a bare DEBUG is
                // defined as 1.
                std::size_t eq = v.find('=');
                options.defines.emplace_back(v.substr(0, eq),
                                             eq == std::string::npos ? "1" : v.substr(eq + 1));
            }
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "dlgview: unknown option '%s'\n%s", a.c_str(), kUsage);
            return corvane::user::platform_stop(2);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.empty() || positional.size() > 2) {
        std::fputs(kUsage, stderr);
        return corvane::user::platform_stop(2);
    }
    std::vector<std::uint8_t> image;
    if (!load_image(positional[0], options, image)) {
        return corvane::user::platform_stop(1);
    }
    std::vector<ResEntry> entries;
    corvane::kernel::ResError damage;
    if (!corvane::kernel::parse_res(image, entries, damage)) {
        std::fprintf(stderr, "dlgview: %s is damaged at offset %zu: %s\n", positional[0].c_str(),
                     damage.offset, damage.what.c_str());
        return corvane::user::platform_stop(1);
    }
    if (positional.size() == 1) {
        list(entries);
        return corvane::user::platform_stop(0);
    }
    const ResEntry* dialog = find_dialog(entries, positional[1]);
    DialogSummary summary;
    if (!dialog || !summarize(dialog->data, summary)) {
        std::fprintf(stderr, "dlgview: %s holds no dialog %s; it holds:\n", positional[0].c_str(),
                     positional[1].c_str());
        for (const ResEntry& e : entries) {
            if (e.type.is_ordinal && e.type.ordinal == corvane::kernel::kResDialog) {
                std::fprintf(stderr, "  %s\n", e.name.to_string().c_str());
            }
        }
        return corvane::user::platform_stop(1);
    }

    HINSTANCE inst = corvane::kernel::register_module(image, positional[0]);
    // Must come before CreateDialog, since automatic subclassing acts on dialogs as they are
    // created.
    if (look_3d) {
        Ctl3dRegister(inst);
        Ctl3dAutoSubclass(inst);
    }
    // Also has to precede CreateDialog, which fails when a control's class is unknown.
    register_placeholders(inst, summary);
    std::string name = dialog->name.to_string();
    // A named dialog is passed as a pointer into name, so that string must outlive the
    // CreateDialog call.
    LPCSTR template_name =
        dialog->name.is_ordinal ? MAKEINTRESOURCE(dialog->name.ordinal) : name.c_str();
    HWND dlg = CreateDialog(inst, template_name, HWND(), preview_proc);
    if (!dlg) {
        std::fprintf(stderr, "dlgview: the dialog %s could not be made\n", name.c_str());
        return corvane::user::platform_stop(1);
    }
    corvane::user::set_main_window(dlg);
    ShowWindow(dlg, SW_SHOW);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        // IsDialogMessage handles Tab, arrow and Enter keys and dispatches what it accepts, so
        // such a message must not be dispatched again below.
        if (IsDialogMessage(dlg, &msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // GetMessage returned zero for WM_QUIT, whose wParam carries the value given to
    // PostQuitMessage.
    return corvane::user::platform_stop(static_cast<int>(msg.wParam));
}
