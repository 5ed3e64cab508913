// Locked global blocks, as the page builder and the page set hold their
// records: allocated movable and zeroed, locked for as long as they are held.
#pragma once

#include <windows.h>

// The address of a new zeroed block, locked; null when none could be had
// (nothing is kept then).
LPVOID TabAllocLocked(DWORD cbBlock);

// Unlocks and frees the block that holds a locked address.
void TabFreeLocked(LPVOID lpBlock);
