// KERNEL: global memory, modules and resources, the task, strings, profile files.
//
// Sections:
//   Global memory      GlobalAlloc and its family, GMEM_* flags
//   Resources          RT_* types, FindResource .. FreeResource, LoadString
//   Modules and task   GetModuleHandle, GetModuleFileName, GetCurrentTask, WinExec,
//                      the error mode and the fatal exits
//   Catch and Throw    CATCHBUF
//   Strings            lstr* and wsprintf
//   Profile files      Get/WritePrivateProfileString and friends
//
// Every handle is validated: a null, stale or foreign one gives the classic
// failure result (0, FALSE or null) and touches nothing.
#pragma once

#ifdef __cplusplus
#include <csetjmp>
#include <cstdarg>
#else
#include <setjmp.h>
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
// The largest block GlobalAlloc can make: what GetFreeSpace answers, as
// nothing needs compacting.
DWORD GlobalCompact(DWORD min_free);
// A block's address in linear memory stays put while it is fixed: the lock
// count goes up and down as GlobalLock and GlobalUnlock move it.
void GlobalFix(HGLOBAL mem);
BOOL GlobalUnfix(HGLOBAL mem);
// A segment is a block's handle; (UINT)-1 is the data segment, which never
// moves: LockSegment answers the instance for it (the data segment's handle
// it was) and locks a block otherwise; null for anything else.
HGLOBAL LockSegment(UINT segment);
void UnlockSegment(UINT segment);
#define LockData(dummy) LockSegment((UINT)-1)
#define UnlockData(dummy) UnlockSegment((UINT)-1)
// Copies `bytes` bytes, across any 64 KiB boundary; overlapping ranges are
// copied as if through a buffer.
void hmemcpy(void FAR* dest, const void FAR* source, LONG bytes);

// ---- Local memory -----------------------------------------------------------
// The local heap is the global one here: a local block is a global block, and
// a near pointer is a pointer.

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND LMEM_MOVEABLE
#define NONZEROLPTR LMEM_FIXED
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF

HLOCAL LocalAlloc(UINT flags, UINT bytes);
void NEAR* LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
UINT LocalSize(HLOCAL mem);
UINT LocalFlags(HLOCAL mem);
HLOCAL LocalHandle(void NEAR* address);
// Null on success, the handle when it cannot be freed.
HLOCAL LocalFree(HLOCAL mem);
// The largest block LocalAlloc can make: 65535 bytes.
UINT LocalCompact(UINT min_free);

// ---- Atoms ------------------------------------------------------------------
// A string atom is 0xC000 or above and counts its additions; "#n" and
// MAKEINTATOM(n) for n below 0xC000 are integer atoms, which are n itself.
// Names match without regard to case. The local table is the task's, the
// global one is shared with every program (here: the same process).

#define MAXINTATOM 0xC000
#define MAKEINTATOM(i) ((LPCSTR)(uintptr_t)(WORD)(i))

BOOL InitAtomTable(int size);
ATOM AddAtom(LPCSTR name);
ATOM FindAtom(LPCSTR name);
// 0 once the count went down; the atom itself when there is no such atom.
ATOM DeleteAtom(ATOM atom);
// The name cut to `size` - 1 characters; returns its length, 0 for no atom.
UINT GetAtomName(ATOM atom, LPSTR buffer, int size);
ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalFindAtom(LPCSTR name);
ATOM GlobalDeleteAtom(ATOM atom);
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);

// ---- Files ------------------------------------------------------------------
// Names may use '\\' or '/' and any case: a name that does not exist as
// written is looked up without regard to case, one folder at a time.

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

#define OFS_MAXPATHNAME 128

typedef struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode; // the classic DOS error: 2 file not found, 3 path not found, 5 access denied
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME];
} OFSTRUCT;
typedef OFSTRUCT FAR* LPOFSTRUCT;

#define READ 0
#define WRITE 1
#define READ_WRITE 2

// The file's handle, or HFILE_ERROR (nErrCode says why). OF_EXIST, OF_DELETE
// and OF_PARSE open nothing: they answer 1 on success, and szPathName is the
// full path in every case.
HFILE OpenFile(LPCSTR file_name, OFSTRUCT FAR* of, UINT style);
HFILE _lopen(LPCSTR path, int mode);
// Creates the file or empties it; attributes other than 0 (normal) are ignored.
HFILE _lcreat(LPCSTR path, int attribute);
// Bytes read or written, or (UINT)HFILE_ERROR.
UINT _lread(HFILE file, void FAR* buffer, UINT bytes);
UINT _lwrite(HFILE file, const void FAR* buffer, UINT bytes);
LONG _hread(HFILE file, void FAR* buffer, LONG bytes);
LONG _hwrite(HFILE file, const void FAR* buffer, LONG bytes);
// origin 0 from the start, 1 from the current position, 2 from the end;
// answers the new position or HFILE_ERROR.
LONG _llseek(HFILE file, LONG offset, int origin);
// 0 on success, HFILE_ERROR for a handle that is not an open file of these calls.
HFILE _lclose(HFILE file);

// Temporary files live in the system's temporary folder ($TMPDIR when it is
// a folder, else /tmp), named "~" + the prefix's first three characters + the unique number
// in four hexadecimal digits + ".TMP". The file system has no drive letters:
// the drive letter and TF_FORCEDRIVE choose nothing, and GetTempDrive answers
// 'C' for every request.
#define TF_FORCEDRIVE ((BYTE)0x80)
// With a unique number of 0 a free number is chosen and the file created,
// empty, so that no other call takes the name; with any other number only the
// name is made. The buffer takes 144 bytes as the classic one does. Answers
// the number in the name, 0 (and an empty name) when none can be made.
int GetTempFileName(BYTE drive_letter, LPCSTR prefix, UINT unique, LPSTR temp_file_name);
BYTE GetTempDrive(char drive_letter);

// Drive 0 is A:. The one drive is C:, the fixed disk GetTempDrive names;
// 0 for every other drive.
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
UINT GetDriveType(int drive);
// File handles the task may open: the count asked for, at least 20, at most
// 255 or what the process may open. Returns the count it has.
UINT SetHandleCount(UINT count);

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
// Loading a library by name: the system libraries (KERNEL, USER, GDI,
// COMMDLG, CTL3D, CTL3DV2) are built in and always answer; any other name
// gives 2 (file not found), a value below HINSTANCE_ERROR as classic callers
// test. FreeLibrary of a built-in library does nothing.
#define HINSTANCE_ERROR 32
HINSTANCE LoadLibrary(LPCSTR lib_file_name);
void FreeLibrary(HINSTANCE instance);
// A procedure of a built-in library by name, as the program's executable
// exports it; null for an ordinal, an unknown name or another module.
FARPROC GetProcAddress(HINSTANCE instance, LPCSTR proc_name);
// Copies from a previous instance's data; there is never one, so 0.
int GetInstanceData(HINSTANCE instance, BYTE NEAR* data, int bytes);
// No thunks are needed: the procedure itself, and nothing to free.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);
// The one task of the application.
HTASK GetCurrentTask(void);
// That task is the only one: 1, and TRUE for its handle alone.
UINT GetNumTasks(void);
BOOL IsTask(HTASK task);
// No other program can be started: every program file is missing, 2 (file
// not found), below HINSTANCE_ERROR as classic callers test; no host command
// is run. LoadModule of a built-in library answers it, as LoadLibrary does.
UINT WinExec(LPCSTR cmd_line, UINT cmd_show);
HINSTANCE LoadModule(LPCSTR module_name, LPVOID parameter_block);

// The error mode: SetErrorMode returns the previous one. No box is shown for
// a critical error, a fault or a file OpenFile cannot open, whatever the mode.
#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000
UINT SetErrorMode(UINT mode);
// Shows the text in a system-modal box (in a headless script answered as
// every box is), then ends the program; the text goes to standard error too.
void FatalAppExit(UINT action, LPCSTR message_text);
// Ends the program, telling the code on standard error.
void FatalExit(int code);

// The program's entry, which a classic program defines and the platform's
// main (Corvane::winmain) calls once the platform is up: the application's
// instance, no previous instance, the command line without the platform's own
// options, and SW_SHOWNORMAL. Its result is the process's exit status.
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);

// ---- Catch and Throw -------------------------------------------------------
// Catch(buf) saves the caller's state and returns 0; Throw(buf, n) returns
// from that Catch once more, with n (1 for an n of 0), while the function
// that called Catch is still running. Catch is a macro over the C library's
// setjmp, so it may be used as setjmp may: as the condition of an if,
// switch or loop, compared there with a constant, or (as classic programs
// do, and the compilers here keep working) assigned. The frames between are
// left without running anything: C++ destructors there are skipped, as they
// were.

typedef struct CATCHBUF_ {
    jmp_buf jump;
} CATCHBUF_;
typedef CATCHBUF_ CATCHBUF[1];
typedef CATCHBUF_ FAR* LPCATCHBUF;

#define Catch(catch_buf) setjmp((catch_buf)->jump)
void Throw(const CATCHBUF_ FAR* catch_buf, int throw_back);

// ---- The system -------------------------------------------------------------

// The system's version 3.10 (minor in the high byte of the low word) over
// DOS 5.0 in the high word.
DWORD GetVersion(void);
#define WF_PMODE 0x0001
#define WF_CPU286 0x0002
#define WF_CPU386 0x0004
#define WF_CPU486 0x0008
#define WF_STANDARD 0x0010
#define WF_ENHANCED 0x0020
#define WF_80x87 0x0400
// Protected mode, enhanced mode, a 486 with its coprocessor.
DWORD GetWinFlags(void);
// Free global memory in bytes: a fixed, generous figure.
DWORD GetFreeSpace(UINT flags);
// The application is the only task: nothing else runs, FALSE.
BOOL Yield(void);
// The system's folder is the settings folder, where WIN.INI lives (see the
// profile files); the system folder is the same. Both return the path's
// length, or the size needed when `size` is too small.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);
// The text goes to standard error.
void OutputDebugString(LPCSTR text);
// Stops in the debugger that traces the program; without one, says so on
// standard error and goes on.
void DebugBreak(void);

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
