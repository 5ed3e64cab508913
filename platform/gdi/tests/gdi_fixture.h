// A small colour memory DC filled with a sentinel colour, for pixel tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/gdi/image.h"
#include "corvane/gdi/state.h"
#include "win16/gdi.h"

namespace corvane::gdi::testing {

constexpr COLORREF kSentinel = RGB(1, 2, 3);

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override { reset_gdi(); }
    void TearDown() override { reset_gdi(); }

    // A w x h colour canvas selected into a memory DC, filled with the sentinel.
    HDC canvas(int w, int h) {
        dc_ = CreateCompatibleDC(HDC{});
        // A colour bitmap: compatible with the screen, not with the monochrome memory DC.
        HDC probe = create_screen_dc();
        bitmap_ = CreateCompatibleBitmap(probe, w, h);
        delete_screen_dc(probe);
        SelectObject(dc_, bitmap_);
        fill(kSentinel);
        return dc_;
    }

    void fill(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        const Surface* s = bitmap_surface(bitmap_);
        RECT all{0, 0, s->width(), s->height()};
        FillRect(dc_, &all, b);
        DeleteObject(b);
    }

    COLORREF at(int x, int y) const {
        return colorref_from_pixel(bitmap_surface(bitmap_)->pixel(x, y));
    }

    // The canvas as rows of characters: '.' the sentinel, '#' anything else.
    std::vector<std::string> picture() const {
        const Surface* s = bitmap_surface(bitmap_);
        std::vector<std::string> rows;
        for (int y = 0; y < s->height(); ++y) {
            std::string row;
            for (int x = 0; x < s->width(); ++x)
                row += at(x, y) == kSentinel ? '.' : '#';
            rows.push_back(row);
        }
        return rows;
    }

    int painted() const {
        int n = 0;
        for (const std::string& row : picture())
            for (char c : row)
                n += c == '#';
        return n;
    }

    static HDC create_screen_dc() {
        return create_surface_dc(screen(), POINT{0, 0},
                                 Region(RECT{0, 0, screen().width(), screen().height()}));
    }
    static void delete_screen_dc(HDC dc) { delete_surface_dc(dc); }

    HDC dc_{};
    HBITMAP bitmap_{};
};

} // namespace corvane::gdi::testing
