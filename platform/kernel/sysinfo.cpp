// What the system says about itself: its version, the machine, free memory,
// its folders; and the debugging output.
#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "corvane/kernel/profile.h"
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

// As many as asked, at least the 20 every task has and at most the classic
// 255 or what the process may open.
UINT SetHandleCount(UINT count) {
    rlimit limit{};
    rlim_t allowed = 255;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < allowed) {
        allowed = limit.rlim_cur;
    }
    return static_cast<UINT>(std::min<rlim_t>(std::max<UINT>(count, 20), allowed));
}

BOOL Yield(void) {
    return FALSE;
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    std::string folder = corvane::kernel::settings_folder().string();
    if (!buffer || folder.size() >= size) {
        return static_cast<UINT>(folder.size() + 1);
    }
    lstrcpy(buffer, folder.c_str());
    return static_cast<UINT>(folder.size());
}

UINT GetSystemDirectory(LPSTR buffer, UINT size) {
    return GetWindowsDirectory(buffer, size);
}

void OutputDebugString(LPCSTR text) {
    if (text) {
        std::fputs(text, stderr);
    }
}
