/*
 * Hands out movable, zeroed global blocks by locked address alone, so callers keep no handle:
 * freeing recovers it from the address.
 */
#include "tabblock.h"

LPVOID TabAllocLocked(DWORD cbBlock) {
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cbBlock);
    if (!hBlock) {
        return nullptr;
    }
    LPVOID lpBlock = GlobalLock(hBlock);
    if (lpBlock == nullptr) {
        GlobalFree(hBlock);
    }
    return lpBlock;
}

void TabFreeLocked(LPVOID lpBlock) {
    HGLOBAL hBlock = GlobalHandle(lpBlock);
    GlobalUnlock(hBlock);
    GlobalFree(hBlock);
}
