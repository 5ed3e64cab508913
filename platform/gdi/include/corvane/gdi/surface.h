// What the window manager needs of GDI: pixel surfaces, regions, and device
// contexts that paint into a surface at an origin, clipped to a region.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "win16/types.h"

namespace corvane::gdi {

// Memory the system hands out zeroed: a large black surface touches no page
// until it is drawn on (the screen of a program that ends at once, most of all).
template <class T> struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U> ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n, sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    // A value-initialised element is the zero already there.
    template <class U> void construct(U*) noexcept {}
    template <class U, class... A> void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

// 32-bit pixels 0x00RRGGBB, row by row, top row first.
class Surface {
public:
    using Pixels = std::vector<std::uint32_t, ZeroedAllocator<std::uint32_t>>;

    Surface() = default;
    Surface(int width, int height, std::uint32_t fill = 0);
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }
    std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
    void resize(int width, int height, std::uint32_t fill = 0);
    const Pixels& pixels() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    Pixels pixels_;
};

// COLORREF (0x00BBGGRR) to and from surface pixels (0x00RRGGBB).
constexpr std::uint32_t pixel_from_colorref(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF colorref_from_pixel(std::uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// A set of pixels as non-overlapping rectangles (right and bottom outside).
class Region {
public:
    Region() = default;
    explicit Region(const RECT& r);
    // The union of any rectangles, overlapping or not.
    static Region from_rects(const std::vector<RECT>& rects);
    // The union of spans one pixel high, sorted by top, then left; spans of one
    // row may touch or overlap. Linear in the spans, for shapes built row by row.
    static Region from_rows(const std::vector<RECT>& spans);
    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    RECT bounds() const; // all zero when empty
    bool contains(int x, int y) const;
    bool intersects(const RECT& r) const;
    void unite(const Region& other);
    void intersect(const Region& other);
    void subtract(const Region& other);
    // The same with one rectangle, without building a region for it when the
    // answer is plain (one rectangle here, or none of this one's touched).
    void intersect(const RECT& r);
    void subtract(const RECT& r);
    void exclusive_or(const Region& other);
    void offset(int dx, int dy);
    void clear() { rects_.clear(); }
    // Regions are kept in one canonical form, so equal sets compare equal.
    friend bool operator==(const Region& a, const Region& b) {
        if (a.rects_.size() != b.rects_.size())
            return false;
        for (std::size_t i = 0; i < a.rects_.size(); ++i) {
            const RECT& x = a.rects_[i];
            const RECT& y = b.rects_[i];
            if (x.left != y.left || x.top != y.top || x.right != y.right || x.bottom != y.bottom)
                return false;
        }
        return true;
    }

private:
    std::vector<RECT> rects_;
};

// The pixels of a region object, or null for a null, stale or foreign handle.
const Region* region_of(HRGN hrgn);

// The one screen: every window paints into it.
Surface& screen();
void set_screen_size(int width, int height);

// A display DC painting into `surface` with its coordinate origin at `origin`
// (surface pixels) and everything outside `clip` (surface pixels) left alone.
// USER builds GetDC, GetWindowDC and BeginPaint on it.
HDC create_surface_dc(Surface& surface, POINT origin, const Region& clip);
void set_surface_dc_clip(HDC dc, POINT origin, const Region& clip);
void delete_surface_dc(HDC dc);

// Pixels written by every drawing call since start (for benchmarks and tests
// that check how much a repaint touched).
std::uint64_t pixels_written();

} // namespace corvane::gdi
