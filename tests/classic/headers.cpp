// Every classic header, compiled as C++ with and without STRICT: without it
// the handles are one integer type, with it each kind is its own type and
// the two modes agree on size and passing.
#include <windows.h>
#include <win16/types.h>
#include <win16/kernel.h>
#include <win16/gdi.h>
#include <win16/user.h>
#include <win16/dialogs.h>
#include <ctl3d.h>
// The C library after <windows.h>: without STRICT, NULL stays the 0 that
// handles take.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <type_traits>

static_assert(sizeof(HWND) == 2 && sizeof(HHOOK) == 4);
static_assert(std::is_trivially_copyable_v<HWND> && std::is_trivially_copyable_v<HHOOK>);
static_assert(MAKELONG(0x1234, 0xABCD) == static_cast<LONG>(0xABCD1234));
static_assert(RGB(1, 2, 3) == 0x030201);

#ifdef STRICT
static_assert(!std::is_convertible_v<HBRUSH, HWND>);
static_assert(std::is_convertible_v<HBRUSH, HGDIOBJ> && !std::is_convertible_v<HGDIOBJ, HBRUSH>);
static_assert(std::is_convertible_v<HWND, HANDLE>);
#else
static_assert(std::is_same_v<HWND, WORD> && std::is_same_v<HBRUSH, HINSTANCE>);
#endif

int ClassicHeadersCxx(HANDLE hAny) {
#ifdef STRICT
    HBRUSH hbr = (HBRUSH)GetStockObject(WHITE_BRUSH);
    HINSTANCE hInst = (HINSTANCE)(WORD)hAny;
    return hbr && hInst ? 1 : 0;
#else
    HINSTANCE hInst = hAny;
    HBRUSH hbr = GetStockObject(WHITE_BRUSH);
    if (LoadCursor(NULL, IDC_ARROW) == NULL) {
        return static_cast<int>(strlen("x"));
    }
    return hInst > 32 && hbr != 0 ? 1 : 0;
#endif
}
