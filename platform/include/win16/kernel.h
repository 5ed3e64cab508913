// KERNEL: global memory, modules and resources, the task, strings, profile files.
//
// Sections:
//   Global memory      GlobalAlloc and its family, GMEM_* flags
//   Resources          RT_* types, FindResource .. FreeResource, LoadString
//   Modules and task   GetModuleHandle, GetModuleFileName, GetCurrentTask
//   Strings            lstr* and wsprintf
//   Profile files      Get/WritePrivateProfileString and friends
//
// Every handle is validated: a null, stale or foreign one gives the classic
// failure result (0, FALSE or null) and touches nothing.
#pragma once

#ifdef __cplusplus
#include <cstdarg>
#else
#include <stdarg.h>
#endif

#include "win16/types.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Global memory ----------------------------------------------------------

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Results of GlobalFlags, besides the lock count in the low byte.
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

// A block of `bytes` bytes (at most 16 MiB). A movable block of 0 bytes is
// created discarded: it has a handle but no memory until GlobalReAlloc gives it some.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block's address. A movable block's lock count goes up and the block does
// not move while it is locked; a fixed block never moves and has no lock count.
// Null for a bad handle or a discarded block.
LPVOID GlobalLock(HGLOBAL mem);
// Lowers the lock count; TRUE while the block stays locked, FALSE once it is unlocked.
BOOL GlobalUnlock(HGLOBAL mem);
// New size for a block (flags GMEM_MOVEABLE: it may move even while locked;
// GMEM_ZEROINIT: the new part is zeroed), or new flags with GMEM_MODIFY.
// Returns the same handle, or null when the block cannot be resized.
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
DWORD GlobalSize(HGLOBAL mem);
// The lock count in the low byte, with GMEM_DISCARDABLE and GMEM_DISCARDED.
UINT GlobalFlags(HGLOBAL mem);
// The block that holds `address` (anywhere inside it), or null.
HGLOBAL GlobalHandle(LPCVOID address);
// Null on success; the handle itself when it cannot be freed (a bad handle or
// a locked block).
HGLOBAL GlobalFree(HGLOBAL mem);

// ---- Resources --------------------------------------------------------------

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// `name` and `type` are MAKEINTRESOURCE ordinals, "#123" strings or names
// (matched without regard to case). Null when there is no such resource.
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// A block holding a private, writable copy of the resource's data; every call
// makes its own copy. Null on failure.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
// The loaded copy's address, locking it; null for a bad handle.
LPVOID LockResource(HGLOBAL resource);
BOOL UnlockResource(HGLOBAL resource);
// Zero (FALSE) when the copy was released; nonzero for a bad handle or a copy
// that is still locked.
BOOL FreeResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
// Copies string `id` of the module's string table into `buffer`, cut to
// `buffer_size` - 1 characters and NUL-terminated; returns the characters
// copied, 0 when there is no such string.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int buffer_size);

// ---- Modules and task -------------------------------------------------------

// The module of that name (the executable's base name, with or without its
// extension, in any case); null names the application's module.
HMODULE GetModuleHandle(LPCSTR module_name);
// The module's file path, cut to `size` - 1 characters; returns its length.
int GetModuleFileName(HINSTANCE instance, LPSTR file_name, int size);
// The one task of the application.
HTASK GetCurrentTask(void);

// ---- Strings ----------------------------------------------------------------
// A null string reads as empty; a null destination writes nothing.

int lstrlen(LPCSTR string);
LPSTR lstrcpy(LPSTR dest, LPCSTR source);
// Copies at most `max_count` - 1 characters and always a NUL (when max_count > 0).
LPSTR lstrcpyn(LPSTR dest, LPCSTR source, int max_count);
LPSTR lstrcat(LPSTR dest, LPCSTR source);
// Negative, 0 or positive; case-sensitive byte order.
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);

// %[-][#][0][width][.precision][l]type with type d i u x X c s and %%. Without
// 'l' the integer is 16 bits wide, as on the original machine. The output is
// at most 1024 bytes with its NUL; returns the characters written.
int wsprintf(LPSTR buffer, LPCSTR format, ...);
int wvsprintf(LPSTR buffer, LPCSTR format, va_list args);

// ---- Profile files ----------------------------------------------------------
// A file name without a folder lives in the settings folder
// ($XDG_CONFIG_HOME/corvane, else ~/.config/corvane); GetProfile* use WIN.INI there.
// With a null key GetPrivateProfileString lists the section's keys, with a null
// section every section, each NUL-terminated with one more NUL at the end.

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                            int buffer_size, LPCSTR file_name);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file_name);
// A null value removes the key, a null key the whole section.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file_name);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                     int buffer_size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int default_value);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

#ifdef __cplusplus
}
#endif
