// The basic types of the 16-bit API: integer widths, handles, points and rectangles.
//
// Widths follow the 16-bit system where they are visible through the API: WORD,
// UINT, WPARAM, BOOL and every handle are 16 bits, COLORREF and LONG are 32 bits.
// Two exceptions keep the API usable with the host's 64-bit pointers: LPARAM and
// LRESULT are pointer-sized (a message may carry an address), and so is the value
// of GetWindowLong for GWL_WNDPROC. LOWORD and HIWORD still read the low 32 bits,
// so MAKELPARAM packing (WM_COMMAND's handle and code) means what it always did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#define FAR
#define NEAR
#define PASCAL
#define WINAPI
#define CALLBACK
#define EXPORT
#define CONST const

#define FALSE 0
#define TRUE 1

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;
using BOOL = std::int16_t;
using SHORT = std::int16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using WPARAM = std::uint16_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using COLORREF = DWORD;
using ATOM = WORD;

using LPSTR = char*;
using LPCSTR = const char*;
using PSTR = char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPWORD = WORD*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using LPINT = int*;
using LPBOOL = BOOL*;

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

struct POINT {
    int x;
    int y;
};
struct SIZE {
    int cx;
    int cy;
};
// Left and top are inside, right and bottom are outside.
struct RECT {
    int left;
    int top;
    int right;
    int bottom;
};
using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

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
