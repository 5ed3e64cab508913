// Local memory: the local heap is the global one, so a local block is a
// global block and its flags are the global flags of the same meaning.
#include <algorithm>

#include "win16/kernel.h"

namespace {

UINT global_flags(UINT local_flags) {
    UINT flags = local_flags &
                 (LMEM_MOVEABLE | LMEM_NOCOMPACT | LMEM_NODISCARD | LMEM_ZEROINIT | LMEM_MODIFY);
    if (local_flags & LMEM_DISCARDABLE) {
        flags |= GMEM_DISCARDABLE;
    }
    return flags;
}

} // namespace

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    return GlobalAlloc(global_flags(flags), bytes);
}

void NEAR* LocalLock(HLOCAL mem) {
    return GlobalLock(mem);
}

BOOL LocalUnlock(HLOCAL mem) {
    return GlobalUnlock(mem);
}

HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
    return GlobalReAlloc(mem, bytes, global_flags(flags));
}

UINT LocalSize(HLOCAL mem) {
    DWORD size = GlobalSize(mem);
    return size > 0xFFFF ? 0xFFFF : static_cast<UINT>(size);
}

UINT LocalFlags(HLOCAL mem) {
    UINT flags = GlobalFlags(mem);
    UINT out = flags & (GMEM_LOCKCOUNT | GMEM_DISCARDED);
    if (flags & GMEM_DISCARDABLE) {
        out |= LMEM_DISCARDABLE;
    }
    return out;
}

HLOCAL LocalHandle(void NEAR* address) {
    return GlobalHandle(address);
}

HLOCAL LocalFree(HLOCAL mem) {
    return GlobalFree(mem);
}

// The largest block LocalAlloc can make.
UINT LocalCompact(UINT) {
    return static_cast<UINT>(std::min<DWORD>(GlobalCompact(0), 0xFFFF));
}
