// The characters of 16-bit USER: letter case and kind in the ANSI code page,
// and ANSI to OEM and back, by the kernel's code page tables.
#include <cstdint>
#include <cstring>

#include "corvane/kernel/codepage.h"
#include "win16/user.h"

namespace {

using Convert = unsigned char (*)(unsigned char);

// Maps text byte by byte through a function handed in by the exported calls, either along a
// zero-terminated string or over a counted buffer. The case functions also accept a single
// character in place of a pointer, recognised by all bits above the low 16 being zero. A null
// pointer takes that path too, as character 0, and is never read through.
bool one_character(LPCSTR p) {
    return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0;
}

LPSTR convert_string(LPSTR s, Convert f) {
    if (one_character(s)) {
        // The result comes back packed the same way: 'a' passed as 0x61 returns as 0x41. Only the
        // low byte counts.
        const auto c = static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(s) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(f(c)));
    }
    for (char* p = s; *p; ++p) {
        *p = static_cast<char>(f(static_cast<unsigned char>(*p)));
    }
    return s;
}

// The count alone ends the loop, so zero bytes are converted like others. Source and target may be
// the same buffer, since each byte is read before its own place is written.
void convert_bytes(LPCSTR from, LPSTR to, UINT count, Convert f) {
    if (!from || !to) {
        return;
    }
    for (UINT i = 0; i < count; ++i) {
        to[i] = static_cast<char>(f(static_cast<unsigned char>(from[i])));
    }
}

unsigned char byte(char c) {
    return static_cast<unsigned char>(c);
}

} // namespace

using namespace corvane::kernel;

LPSTR WINAPI AnsiUpper(LPSTR lpszString) {
    return convert_string(lpszString, ansi_upper);
}

LPSTR WINAPI AnsiLower(LPSTR lpszString) {
    return convert_string(lpszString, ansi_lower);
}

UINT WINAPI AnsiUpperBuff(LPSTR lpszString, UINT cbLength) {
    convert_bytes(lpszString, lpszString, cbLength, ansi_upper);
    return lpszString ? cbLength : 0;
}

UINT WINAPI AnsiLowerBuff(LPSTR lpszString, UINT cbLength) {
    convert_bytes(lpszString, lpszString, cbLength, ansi_lower);
    return lpszString ? cbLength : 0;
}

LPSTR WINAPI AnsiNext(LPCSTR lpchCurrentChar) {
    if (!lpchCurrentChar) {
        return nullptr;
    }
    // Stays on the terminator, so a caller stepping through a string can't run past its end.
    return const_cast<LPSTR>(*lpchCurrentChar ? lpchCurrentChar + 1 : lpchCurrentChar);
}

LPSTR WINAPI AnsiPrev(LPCSTR lpchStart, LPCSTR lpchCurrentChar) {
    // At or before the start the answer is the start itself, so stepping back never leaves the
    // string. A null start gives null.
    if (!lpchStart || !lpchCurrentChar || lpchCurrentChar <= lpchStart) {
        return const_cast<LPSTR>(lpchStart);
    }
    return const_cast<LPSTR>(lpchCurrentChar - 1);
}

BOOL WINAPI IsCharAlpha(char chTest) {
    return ansi_is_alpha(byte(chTest)) ? TRUE : FALSE;
}

BOOL WINAPI IsCharAlphaNumeric(char chTest) {
    return ansi_is_alpha(byte(chTest)) || (chTest >= '0' && chTest <= '9') ? TRUE : FALSE;
}

BOOL WINAPI IsCharUpper(char chTest) {
    return ansi_is_upper(byte(chTest)) ? TRUE : FALSE;
}

BOOL WINAPI IsCharLower(char chTest) {
    return ansi_is_lower(byte(chTest)) ? TRUE : FALSE;
}

int WINAPI AnsiToOem(LPCSTR lpszWindowsStr, LPSTR lpszOemStr) {
    // The extra 1 carries the terminator across. A null source is caught before strlen and copies
    // nothing, yet the result is still -1.
    convert_bytes(lpszWindowsStr, lpszOemStr,
                  lpszWindowsStr ? static_cast<UINT>(std::strlen(lpszWindowsStr)) + 1 : 0, oem_of_ansi);
    return -1;
}

int WINAPI OemToAnsi(LPCSTR lpszOemStr, LPSTR lpszWindowsStr) {
    // The length is taken before any byte changes, so converting in place is fine here too.
    convert_bytes(lpszOemStr, lpszWindowsStr,
                  lpszOemStr ? static_cast<UINT>(std::strlen(lpszOemStr)) + 1 : 0, ansi_of_oem);
    return -1;
}

void WINAPI AnsiToOemBuff(LPCSTR lpszWindowsStr, LPSTR lpszOemStr, UINT cbWindowsStr) {
    convert_bytes(lpszWindowsStr, lpszOemStr, cbWindowsStr, oem_of_ansi);
}

void WINAPI OemToAnsiBuff(LPCSTR lpszOemStr, LPSTR lpszWindowsStr, UINT cbOemStr) {
    convert_bytes(lpszOemStr, lpszWindowsStr, cbOemStr, ansi_of_oem);
}
