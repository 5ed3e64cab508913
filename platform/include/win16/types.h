// The basic types of the 16-bit API: integer widths, handles, points and rectangles.
//
// Widths follow the 16-bit system where they are visible through the API: WORD,
// UINT, WPARAM, BOOL and every handle are 16 bits, COLORREF and LONG are 32 bits.
// Two exceptions keep the API usable with the host's 64-bit pointers: LPARAM and
// LRESULT are pointer-sized (a message may carry an address), and so is the value
// of GetWindowLong for GWL_WNDPROC. LOWORD and HIWORD still read the low 32 bits,
// so MAKELPARAM packing (WM_COMMAND's handle and code) means what it always did.
//
// The headers compile as C and as C++, in two modes. Without STRICT every handle
// is a WORD (HHOOK a DWORD), freely converted and compared, as classic code
// expects. With STRICT defined before the first include, C++ sees each kind of
// handle as its own type (below); C has no distinct integer types of one width,
// so in C the handles stay WORDs in both modes. Both modes pass and return a
// handle alike, so code of either mode links against the same libraries.
#pragma once

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
#include <type_traits>
#else
#include <stddef.h>
#include <stdint.h>
#endif

#define FAR
#define NEAR
#define PASCAL
#define WINAPI
#define CALLBACK
#define EXPORT
#define CONST const

#define FALSE 0
#define TRUE 1

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint16_t UINT;
typedef int16_t BOOL;
typedef int16_t SHORT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint16_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t LONG_PTR;
typedef DWORD COLORREF;
typedef WORD ATOM;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef int* LPINT;
typedef BOOL* LPBOOL;
typedef DWORD* PDWORD;
typedef WORD* PWORD;
typedef BYTE* PBYTE;
typedef int* PINT;
typedef LONG* PLONG;
typedef BOOL* PBOOL;
// Near and far pointers are one kind of pointer here.
typedef char NEAR* NPSTR;
typedef BYTE NEAR* NPBYTE;
typedef WORD NEAR* NPWORD;
typedef DWORD NEAR* NPDWORD;
typedef int NEAR* NPINT;
typedef LONG NEAR* NPLONG;
typedef void NEAR* NPVOID;
#define VOID void

// The file handle of OpenFile and _lopen; HFILE_ERROR on failure.
typedef int HFILE;
#define HFILE_ERROR ((HFILE)-1)

// What GetProcAddress and MakeProcInstance answer: callers cast it to the
// procedure's own type.
typedef int(FAR PASCAL* FARPROC)();

// In C and without STRICT a handle is a plain integer, so a null handle is the
// integer 0: NULL is 0, as it was for the 16-bit compilers. The C library's
// headers that define NULL again as a pointer come first, so a program that
// includes them after <windows.h> (as classic programs do) keeps NULL 0.
#if !defined(__cplusplus) || !defined(STRICT)
#ifdef __cplusplus
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#else
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wchar.h>
#endif
#undef NULL
#define NULL 0
#endif

#if defined(__cplusplus) && defined(STRICT)

// A handle is an opaque 16-bit value. Each kind is its own type, so passing a
// brush where a window is expected does not compile; a specific GDI object
// converts implicitly to HGDIOBJ and back only by an explicit cast, and every
// handle converts implicitly to the generic HANDLE.
namespace win16_handle_tags {
struct Any {};
struct Global : Any {};
struct Instance : Any {};
struct Resource : Any {};
struct Task : Any {};
struct Window : Any {};
struct Menu : Any {};
struct Accel : Any {};
struct Icon : Any {};
struct Cursor : Any {};
struct Dc : Any {};
struct Gdi : Any {};
struct Pen : Gdi {};
struct Brush : Gdi {};
struct Font : Gdi {};
struct Bitmap : Gdi {};
struct Region : Gdi {};
struct Palette : Gdi {};
struct Hook : Any {};
} // namespace win16_handle_tags

template <class Tag, class Rep = WORD> class Win16Handle {
public:
    constexpr Win16Handle() noexcept = default;
    constexpr Win16Handle(std::nullptr_t) noexcept {}
    constexpr explicit Win16Handle(Rep value) noexcept : value_(value) {}

    // From a more specific kind: implicit (HPEN to HGDIOBJ, HWND to HANDLE).
    template <class Other, class OtherRep,
              std::enable_if_t<std::is_base_of_v<Tag, Other> && !std::is_same_v<Tag, Other>, int> = 0>
    constexpr Win16Handle(Win16Handle<Other, OtherRep> other) noexcept
        : value_(static_cast<Rep>(other.value())) {}

    // From a more general kind: explicit only ((HFONT)SelectObject(...)).
    template <class Other, class OtherRep,
              std::enable_if_t<std::is_base_of_v<Other, Tag> && !std::is_same_v<Tag, Other>, int> = 0>
    constexpr explicit Win16Handle(Win16Handle<Other, OtherRep> other) noexcept
        : value_(static_cast<Rep>(other.value())) {}

    constexpr Rep value() const noexcept { return value_; }

    // (WORD)hwnd, (LPARAM)hwnd, if (hwnd): explicit conversion to any integer or bool.
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    constexpr explicit operator I() const noexcept {
        return static_cast<I>(value_);
    }

    friend constexpr bool operator==(Win16Handle, Win16Handle) noexcept = default;

private:
    Rep value_ = 0;
};

using HANDLE = Win16Handle<win16_handle_tags::Any>;
using HGLOBAL = Win16Handle<win16_handle_tags::Global>;
using HLOCAL = HGLOBAL;
using HINSTANCE = Win16Handle<win16_handle_tags::Instance>;
using HMODULE = HINSTANCE;
using HRSRC = Win16Handle<win16_handle_tags::Resource>;
using HTASK = Win16Handle<win16_handle_tags::Task>;
using HWND = Win16Handle<win16_handle_tags::Window>;
using HMENU = Win16Handle<win16_handle_tags::Menu>;
using HACCEL = Win16Handle<win16_handle_tags::Accel>;
using HICON = Win16Handle<win16_handle_tags::Icon>;
using HCURSOR = Win16Handle<win16_handle_tags::Cursor>;
using HDC = Win16Handle<win16_handle_tags::Dc>;
using HGDIOBJ = Win16Handle<win16_handle_tags::Gdi>;
using HPEN = Win16Handle<win16_handle_tags::Pen>;
using HBRUSH = Win16Handle<win16_handle_tags::Brush>;
using HFONT = Win16Handle<win16_handle_tags::Font>;
using HBITMAP = Win16Handle<win16_handle_tags::Bitmap>;
using HRGN = Win16Handle<win16_handle_tags::Region>;
using HPALETTE = Win16Handle<win16_handle_tags::Palette>;
// Hook handles are 32 bits, as SetWindowsHookEx returns them.
using HHOOK = Win16Handle<win16_handle_tags::Hook, DWORD>;

// A handle is passed and returned as its integer is, in either mode.
static_assert(sizeof(HWND) == sizeof(WORD) && std::is_trivially_copyable_v<HWND>);
static_assert(sizeof(HHOOK) == sizeof(DWORD) && std::is_trivially_copyable_v<HHOOK>);
static_assert(std::is_standard_layout_v<HWND> && std::is_standard_layout_v<HHOOK>);

#else

typedef WORD HANDLE;
typedef WORD HGLOBAL;
typedef WORD HLOCAL;
typedef WORD HINSTANCE;
typedef WORD HMODULE;
typedef WORD HRSRC;
typedef WORD HTASK;
typedef WORD HWND;
typedef WORD HMENU;
typedef WORD HACCEL;
typedef WORD HICON;
typedef WORD HCURSOR;
typedef WORD HDC;
typedef WORD HGDIOBJ;
typedef WORD HPEN;
typedef WORD HBRUSH;
typedef WORD HFONT;
typedef WORD HBITMAP;
typedef WORD HRGN;
typedef WORD HPALETTE;
typedef DWORD HHOOK;

#endif

typedef HANDLE GLOBALHANDLE;
typedef HANDLE LOCALHANDLE;
typedef HANDLE FAR* LPHANDLE;

// Layout checks of the classic structures, in C++ and in C.
#if defined(__cplusplus)
#define WIN16_LAYOUT_CHECK(e) static_assert(e, #e)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define WIN16_LAYOUT_CHECK(e) _Static_assert(e, #e)
#else
// A false check declares an array of negative size; true ones all declare
// the same array, which C allows any number of times.
#define WIN16_LAYOUT_CHECK(e) extern char win16_layout_check[(e) ? 1 : -1]
#endif

// The platform's functions returning handles have C linkage; clang notes that
// C would not know the C++ class, which is passed as the integer it holds.
#if defined(__cplusplus) && defined(STRICT) && defined(__clang__)
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

typedef struct POINT {
    int x;
    int y;
} POINT;
typedef struct SIZE {
    int cx;
    int cy;
} SIZE;
// Left and top are inside, right and bottom are outside.
typedef struct RECT {
    int left;
    int top;
    int right;
    int bottom;
} RECT;
typedef POINT* LPPOINT;
typedef SIZE* LPSIZE;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

#ifdef __cplusplus

constexpr WORD LOWORD(std::intptr_t l) noexcept { return static_cast<WORD>(static_cast<DWORD>(l) & 0xFFFF); }
constexpr WORD HIWORD(std::intptr_t l) noexcept { return static_cast<WORD>(static_cast<DWORD>(l) >> 16); }
constexpr BYTE LOBYTE(WORD w) noexcept { return static_cast<BYTE>(w & 0xFF); }
constexpr BYTE HIBYTE(WORD w) noexcept { return static_cast<BYTE>(w >> 8); }
constexpr LONG MAKELONG(WORD lo, WORD hi) noexcept {
    return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) noexcept {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) noexcept { return MAKELPARAM(lo, hi); }

constexpr COLORREF RGB(int r, int g, int b) noexcept {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) noexcept { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) noexcept { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) noexcept { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A resource name is either a pointer to text or an ordinal in the low 16 bits.
inline LPCSTR MAKEINTRESOURCE(WORD id) noexcept {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) noexcept {
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

#else

#define LOWORD(l) ((WORD)((DWORD)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)((DWORD)(l) >> 16))
#define LOBYTE(w) ((BYTE)((w) & 0xFF))
#define HIBYTE(w) ((BYTE)((WORD)(w) >> 8))
#define MAKELONG(lo, hi) ((LONG)((DWORD)(WORD)(lo) | ((DWORD)(WORD)(hi) << 16)))
#define MAKELPARAM(lo, hi) ((LPARAM)((DWORD)(WORD)(lo) | ((DWORD)(WORD)(hi) << 16)))
#define MAKELRESULT(lo, hi) MAKELPARAM(lo, hi)

#define RGB(r, g, b) ((COLORREF)(((r) & 0xFF) | (((g) & 0xFF) << 8) | ((DWORD)((b) & 0xFF) << 16)))
#define GetRValue(c) ((BYTE)((c) & 0xFF))
#define GetGValue(c) ((BYTE)(((c) >> 8) & 0xFF))
#define GetBValue(c) ((BYTE)(((c) >> 16) & 0xFF))

#define MAKEINTRESOURCE(id) ((LPCSTR)(uintptr_t)(WORD)(id))
#define IS_INTRESOURCE(name) (((uintptr_t)(name) >> 16) == 0)

#endif
