/* Every classic header, compiled as C (C99, pedantic) with and without
 * STRICT: handles are integers either way, and the macros are constant
 * expressions as classic tables use them. */
#include <windows.h>
#include <win16/types.h>
#include <win16/kernel.h>
#include <win16/gdi.h>
#include <win16/user.h>
#include <win16/dialogs.h>
#include <ctl3d.h>
/* The C library after <windows.h>, as classic programs include it: NULL
 * stays the 0 that handles take. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const COLORREF rgPalette[] = {RGB(255, 0, 0), PALETTERGB(0, 128, 0), PALETTEINDEX(3)};
static const LONG lPacked = MAKELONG(0x1234, 0xABCD);

WIN16_LAYOUT_CHECK(sizeof(HWND) == 2 && sizeof(HHOOK) == 4);
WIN16_LAYOUT_CHECK(LOWORD(0xABCD1234L) == 0x1234 && HIWORD(0xABCD1234L) == 0xABCD);
WIN16_LAYOUT_CHECK(sizeof(OFSTRUCT) == 136);

int ClassicHeadersC(HANDLE hAny, LPCSTR lpszName)
{
    HINSTANCE hInst = hAny;
    HBRUSH hbr = GetStockObject(WHITE_BRUSH);
    NPSTR npsz = (NPSTR)lpszName;
    MSG msg;
    msg.hwnd = NULL;
    if (LoadCursor(NULL, IDC_ARROW) == NULL || FindWindow(NULL, "x") != NULL)
        return (int)strlen(lpszName);
    if (hInst > 32 && hbr != 0 && IS_INTRESOURCE(MAKEINTRESOURCE(7)))
        return (int)(rgPalette[0] + lPacked) + (npsz != NULL) + (msg.hwnd == 0);
    return 0;
}

/* Catch and Throw as classic C code uses them, through the buffer and a
 * pointer to it. */
static CATCHBUF cbMain;

void ClassicThrow(LPCATCHBUF lpcb, int nCode)
{
    Throw(lpcb, nCode);
}

int ClassicCatch(void)
{
    int nResult = Catch(cbMain);
    if (nResult != 0)
        return nResult;
    ClassicThrow(cbMain, 3);
    return 0;
}
