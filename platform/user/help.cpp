// WinHelp: there is no help viewer, so help is never available.
#include "win16/user.h"

BOOL WINAPI WinHelp(HWND, LPCSTR, UINT fuCommand, DWORD) {
    return fuCommand == HELP_QUIT ? TRUE : FALSE;
}
