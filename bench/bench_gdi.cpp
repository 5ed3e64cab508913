// The rasteriser: full-screen fills and copies against memcpy of the same bytes,
// short lines, captions with cold and warm glyph caches, a rotated caption, and
// a tab bitmap copied through a memory DC made and deleted for it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "corvane/gdi/state.h"
#include "corvane/gdi/surface.h"
#include "corvane/gdi/text.h"
#include "win16/gdi.h"

namespace {

using namespace corvane::gdi;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight * 4;

HDC screen_dc() {
    reset_gdi();
    set_screen_size(kWidth, kHeight);
    return create_surface_dc(screen(), POINT{0, 0}, Region(RECT{0, 0, kWidth, kHeight}));
}

// Seconds one `op` of a full frame from `a` to `b` takes here and now: the best of a few rounds.
template <class Op> double frame_seconds(Op op) {
    std::vector<std::uint32_t> a(kFrameBytes / 4, 0x123456), b(kFrameBytes / 4);
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        constexpr int kRounds = 50;
        for (int i = 0; i < kRounds; ++i) {
            op(b.data(), a.data());
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / kRounds);
    }
    return best;
}

double memcpy_frame_seconds() {
    return frame_seconds([](void* b, const void* a) { std::memcpy(b, a, kFrameBytes); });
}

double memset_frame_seconds() {
    return frame_seconds([](void* b, const void*) { std::memset(b, 0xC0, kFrameBytes); });
}

// Runs `frame` as the timed body and reports its rate against memcpy's and,
// for fills, against memset's (1.0: as fast as they are).
template <class F> void versus_libc(benchmark::State& state, F frame, bool fill) {
    double memcpy_s = memcpy_frame_seconds();
    double memset_s = fill ? memset_frame_seconds() : 0;
    auto start = Clock::now();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    double per_frame = std::chrono::duration<double>(Clock::now() - start).count() /
                       static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
    state.counters["memcpy_ratio"] = memcpy_s / per_frame;
    if (fill)
        state.counters["memset_ratio"] = memset_s / per_frame;
}

void BM_FillRectFullScreen(benchmark::State& state) {
    HDC dc = screen_dc();
    HBRUSH brushes[2] = {CreateSolidBrush(RGB(192, 192, 192)), CreateSolidBrush(RGB(0, 0, 128))};
    RECT all{0, 0, kWidth, kHeight};
    int i = 0;
    versus_libc(state, [&] { FillRect(dc, &all, brushes[i++ & 1]); }, true);
    DeleteObject(brushes[0]);
    DeleteObject(brushes[1]);
}
BENCHMARK(BM_FillRectFullScreen);

void BM_BitBltSrcCopyFullScreen(benchmark::State& state) {
    HDC dc = screen_dc();
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    HGDIOBJ old = SelectObject(mem, bitmap);
    PatBlt(mem, 0, 0, kWidth, kHeight, WHITENESS);
    versus_libc(
        state, [&] { BitBlt(dc, 0, 0, kWidth, kHeight, mem, 0, 0, SRCCOPY); }, false);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
}
BENCHMARK(BM_BitBltSrcCopyFullScreen);

void BM_TenThousandShortLines(benchmark::State& state) {
    HDC dc = screen_dc();
    // Short lines in every direction, spread over the screen, from a fixed sequence.
    struct Line {
        int x0, y0, x1, y1;
    };
    std::vector<Line> lines;
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int i = 0; i < 10000; ++i) {
        int x = static_cast<int>(next() % (kWidth - 40)) + 20;
        int y = static_cast<int>(next() % (kHeight - 40)) + 20;
        int dx = static_cast<int>(next() % 33) - 16, dy = static_cast<int>(next() % 33) - 16;
        lines.push_back({x, y, x + dx, y + dy});
    }
    for (auto _ : state) {
        for (const Line& l : lines) {
            MoveTo(dc, l.x0, l.y0);
            LineTo(dc, l.x1, l.y1);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_TenThousandShortLines)->Unit(benchmark::kMillisecond);

constexpr char kCaption[] = "Bring Up Modal Corvane Dialog";

HDC caption_dc(int escapement, const char* face) {
    HDC dc = screen_dc();
    SelectObject(dc, CreateFont(-11, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0,
                                0, 0, VARIABLE_PITCH | FF_SWISS, face));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    return dc;
}

void BM_TextOutCaptionColdCache(benchmark::State& state) {
    HDC dc = caption_dc(0, "MS Sans Serif");
    for (auto _ : state) {
        state.PauseTiming();
        clear_glyph_caches();
        state.ResumeTiming();
        TextOut(dc, 320, 200, kCaption, sizeof kCaption - 1);
    }
}
BENCHMARK(BM_TextOutCaptionColdCache)->Unit(benchmark::kMicrosecond);

void BM_TextOutCaptionWarmCache(benchmark::State& state) {
    HDC dc = caption_dc(0, "MS Sans Serif");
    TextOut(dc, 320, 200, kCaption, sizeof kCaption - 1);
    for (auto _ : state)
        TextOut(dc, 320, 200, kCaption, sizeof kCaption - 1);
}
BENCHMARK(BM_TextOutCaptionWarmCache)->Unit(benchmark::kMicrosecond);

void BM_TextOutRotatedCaption(benchmark::State& state) {
    HDC dc = caption_dc(900, "Arial");
    TextOut(dc, 320, 240, kCaption, sizeof kCaption - 1);
    for (auto _ : state)
        TextOut(dc, 320, 240, kCaption, sizeof kCaption - 1);
}
BENCHMARK(BM_TextOutRotatedCaption)->Unit(benchmark::kMicrosecond);

// What a tab with a bitmap costs on every paint: a memory DC made, the bitmap
// selected, measured and copied, and the DC deleted again.
void BM_TabBitmapThroughMemoryDc(benchmark::State& state) {
    HDC dc = screen_dc();
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 16, 15);
    for (auto _ : state) {
        HDC mem = CreateCompatibleDC(HDC{});
        HGDIOBJ old = SelectObject(mem, bitmap);
        BITMAP bm{};
        GetObject(bitmap, sizeof bm, &bm);
        BitBlt(dc, 15, 82, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    DeleteObject(bitmap);
}
BENCHMARK(BM_TabBitmapThroughMemoryDc);

} // namespace

BENCHMARK_MAIN();
