// What the system says about itself: its version, the machine, free memory.
#include "win16/kernel.h"

DWORD GetVersion(void) {
    return 0x05000A03;
}

DWORD GetWinFlags(void) {
    return WF_PMODE | WF_ENHANCED | WF_CPU486 | WF_80x87;
}

DWORD GetFreeSpace(UINT) {
    return 16ul << 20;
}

BOOL Yield(void) {
    return FALSE;
}
