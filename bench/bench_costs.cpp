// Costs that must not grow with what is already there: a key typed into an
// edit holding 100 or 20,000 characters, and a modeless dialog opened (and
// closed again) with 10 or 1,000 others open.
//
// Each benchmark reports its time per key or per dialog, and `pixels`, what a
// key repaints. At the larger size the time must stay within twice its value
// at the smaller.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "corvane/gdi/surface.h"
#include "corvane/user/state.h"
#include "windows.h"

namespace {

// A frame with one bordered, auto-scrolling edit that has the focus, holding
// `length` characters with the caret at their end.
HWND EditHolding(int length) {
    corvane::user::reset_user();
    const HWND frame = CreateWindow("Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 60, HWND(),
                                    HMENU(), HINSTANCE(), nullptr);
    const HWND edit =
        CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 300,
                     24, frame, HMENU(static_cast<WORD>(1)), HINSTANCE(), nullptr);
    std::string text;
    for (int i = 0; i < length; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    SetWindowText(edit, text.c_str());
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(length, length));
    corvane::user::run_until_idle();
    return edit;
}

// One key typed and one Backspace, so that the length stays as it was.
void BM_KeyTypedIntoEdit(benchmark::State& state) {
    const HWND edit = EditHolding(static_cast<int>(state.range(0)));
    const std::uint64_t before = corvane::gdi::pixels_written();
    for (auto _ : state) {
        SendMessage(edit, WM_CHAR, 'x', 0);
        corvane::user::run_until_idle();
        SendMessage(edit, WM_CHAR, VK_BACK, 0);
        corvane::user::run_until_idle();
    }
    state.SetItemsProcessed(2 * state.iterations());
    state.counters["per_key"] =
        benchmark::Counter(2 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(corvane::gdi::pixels_written() - before) /
                           (2 * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_KeyTypedIntoEdit)->Arg(100)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A dialog template in memory: a caption, a font and `controls` edits.
std::vector<BYTE> DialogTemplate(int controls) {
    std::vector<BYTE> t;
    auto put16 = [&](unsigned w) {
        t.push_back(static_cast<BYTE>(w & 0xFF));
        t.push_back(static_cast<BYTE>(w >> 8));
    };
    auto put_string = [&](const char* s) {
        do {
            t.push_back(static_cast<BYTE>(*s));
        } while (*s++ != '\0');
    };
    const DWORD style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
    put16(style & 0xFFFF);
    put16(style >> 16);
    t.push_back(static_cast<BYTE>(controls));
    for (unsigned v : {20u, 20u, 160u, 100u}) {
        put16(v);
    }
    t.push_back(0);
    put_string("");
    put_string("Modeless");
    put16(8);
    put_string("MS Sans Serif");
    for (int i = 0; i < controls; ++i) {
        for (unsigned v : {10u, 10u + 14u * static_cast<unsigned>(i), 100u, 12u, 100u + i}) {
            put16(v);
        }
        const DWORD item = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
        put16(item & 0xFFFF);
        put16(item >> 16);
        t.push_back(0x81); // Edit
        put_string("");
        t.push_back(0);
    }
    return t;
}

BOOL CALLBACK ModelessProc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

// With `range(0)` dialogs open, one more is opened, shown and closed.
void BM_ModelessDialogOpened(benchmark::State& state) {
    corvane::user::reset_user();
    const std::vector<BYTE> dialog = DialogTemplate(4);
    std::vector<HWND> open;
    for (int i = 0; i < state.range(0); ++i) {
        open.push_back(CreateDialogIndirect(HINSTANCE(), dialog.data(), HWND(), ModelessProc));
        corvane::user::run_until_idle();
    }
    for (auto _ : state) {
        const HWND more = CreateDialogIndirect(HINSTANCE(), dialog.data(), HWND(), ModelessProc);
        corvane::user::run_until_idle();
        DestroyWindow(more);
        corvane::user::run_until_idle();
    }
    state.counters["per_dialog"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (HWND h : open) {
        DestroyWindow(h);
    }
}
BENCHMARK(BM_ModelessDialogOpened)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
