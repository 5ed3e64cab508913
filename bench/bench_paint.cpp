// The window manager's paint cycle and message paths: a full-screen repaint
// of overlapped windows with frames, captions and children, and the cost of
// sending, posting and dispatching a message.
#include <benchmark/benchmark.h>

#include "corvane/gdi/surface.h"
#include "corvane/user/state.h"
#include "windows.h"

namespace {

// BeginPaint validates the update region, which stops WM_PAINT from being generated again; without
// it the run until idle would keep finding this window to paint.
LRESULT CALLBACK PaintingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        TextOut(dc, 4, 4, "Corvane", 7);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Setup() {
    corvane::user::reset_user();
    WNDCLASS wc{};
    wc.lpfnWndProc = PaintingProc;
    // A class background may be a system colour index plus one in place of a brush handle; the one
    // keeps index 0 distinct from no brush.
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
    wc.lpszClassName = "BenchPaint";
    RegisterClass(&wc);
}

HWND Make(DWORD style, int x, int y, int w, int h, HWND parent, int id = 0) {
    return CreateWindow("BenchPaint", "Window", style, x, y, w, h, parent,
                        HMENU(static_cast<WORD>(id)), HINSTANCE(), nullptr);
}

// Three overlapping top-level windows with twenty bordered children in all:
// the whole screen (desktop included) invalidated and painted until idle.
void BM_FullScreenRepaint(benchmark::State& state) {
    Setup();
    const DWORD top = WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN;
    // The popup is created without WS_CLIPCHILDREN, so its background erase also covers the area
    // under its children, which then paint over it.
    const HWND windows[] = {Make(top, 10, 10, 400, 300, HWND()),
                            Make(top, 200, 120, 420, 340, HWND()),
                            Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 120, 60, 300, 200, HWND())};
    int id = 1;
    for (HWND w : windows)
        for (int i = 0; i < 7; ++i)
            Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 10 + (i % 4) * 70, 10 + (i / 4) * 60, 60, 50,
                 w, id++);
    // The first paint after creation is finished here, before the pixel count is taken, so that
    // only the loop's repaints are counted.
    corvane::user::run_until_idle();
    const std::uint64_t before = corvane::gdi::pixels_written();
    for (auto _ : state) {
        InvalidateRect(HWND(), nullptr, TRUE);
        corvane::user::run_until_idle();
    }
    state.counters["pixels"] = benchmark::Counter(
        static_cast<double>(corvane::gdi::pixels_written() - before) /
        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FullScreenRepaint)->Unit(benchmark::kMicrosecond);

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The reply depends on the argument, so BM_SendMessage can feed each result into the next send
    // and form a chain: 0 gives 1, 1 gives 2.
    if (msg == WM_USER)
        return static_cast<LRESULT>(wParam) + 1;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND CountingWindow() {
    corvane::user::reset_user();
    WNDCLASS wc{};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "BenchCount";
    RegisterClass(&wc);
    // Without WS_VISIBLE the window stays hidden, which keeps painting out of the message timings.
    return CreateWindow("BenchCount", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(),
                        nullptr);
}

void BM_SendMessage(benchmark::State& state) {
    const HWND w = CountingWindow();
    WPARAM n = 0;
    for (auto _ : state)
        n = static_cast<WPARAM>(SendMessage(w, WM_USER, n, 0));
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_SendMessage);

// PostMessage, then PeekMessage with PM_REMOVE and DispatchMessage.
void BM_PostAndDispatch(benchmark::State& state) {
    const HWND w = CountingWindow();
    MSG m;
    for (auto _ : state) {
        PostMessage(w, WM_USER, 1, 0);
        // One message is taken for each one posted, so the queue does not grow with the
        // iterations.
        PeekMessage(&m, HWND(), 0, 0, PM_REMOVE);
        DispatchMessage(&m);
    }
}
BENCHMARK(BM_PostAndDispatch);

} // namespace

BENCHMARK_MAIN();
