// The window manager at scale: creating and destroying windows, finding a
// control by id, moving windows in the Z-order and walking the children, among
// 10, 1,000 and 60,000 siblings.
//
// 60,000 is as far as the platform goes: every handle of every kind (windows,
// GDI objects, DCs, global blocks, the module, the cursors) shares one table
// of 65,535 live entries, so 100,000 windows cannot exist at once.
//
// The children are visible inside a hidden top-level parent, like the
// controls of a dialog that is not shown yet: the measures are the window
// manager's own bookkeeping, not painting. Each benchmark reports
// `per_window`, the time per window (for single operations: per operation,
// which involves one window); at the largest size it must stay within twice
// its value at 1,000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "corvane/user/platform.h"
#include "corvane/user/state.h"
#include "windows.h"

namespace {

constexpr int kMaxWindows = 60000;

const char* const kParentClass = "BenchParent";
const char* const kChildClass = "BenchChild";

void RegisterBenchClasses() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
    wc.lpszClassName = kParentClass;
    RegisterClass(&wc);
    wc.lpszClassName = kChildClass;
    RegisterClass(&wc);
}

// A fresh platform with the bench classes.
void Fresh() {
    corvane::user::reset_user();
    RegisterBenchClasses();
}

HWND MakeParent() {
    return CreateWindow(kParentClass, "Parent", WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN, 0, 0,
                        640, 480, HWND(), HMENU(), HINSTANCE(), nullptr);
}

// Child i has id i + 1 and a small cell of a grid.
HWND MakeChild(HWND parent, int i) {
    const int x = (i % 100) * 6;
    const int y = (i / 100) % 80 * 6;
    return CreateWindow(kChildClass, "", WS_CHILD | WS_VISIBLE, x, y, 5, 5, parent,
                        HMENU(static_cast<WORD>(i + 1)), HINSTANCE(), nullptr);
}

// A parent with n children, kept for a whole benchmark.
struct Tree {
    explicit Tree(int n) {
        Fresh();
        parent = MakeParent();
        children.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            children.push_back(MakeChild(parent, i));
    }
    ~Tree() { DestroyWindow(parent); }
    bool complete() const {
        for (HWND c : children)
            if (!c)
                return false;
        return parent != HWND();
    }
    HWND parent;
    std::vector<HWND> children;
};

void PerWindow(benchmark::State& state, double windows_per_iteration) {
    state.counters["per_window"] =
        benchmark::Counter(windows_per_iteration, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

// Spreads successive operations over the whole set, not one neighbourhood.
int Spread(std::size_t k, int n, std::size_t prime = 7919) {
    return static_cast<int>((k * prime) % static_cast<std::size_t>(n));
}

void BM_CreateDestroy(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Fresh();
    for (auto _ : state) {
        HWND parent = MakeParent();
        for (int i = 0; i < n; ++i) {
            if (!MakeChild(parent, i)) {
                state.SkipWithError("CreateWindow failed");
                break;
            }
        }
        DestroyWindow(parent);
    }
    if (corvane::user::user_counts().windows != 0)
        state.SkipWithError("windows left behind");
    PerWindow(state, n);
}

void BM_GetDlgItem(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Tree tree(n);
    if (!tree.complete()) {
        state.SkipWithError("CreateWindow failed");
        return;
    }
    std::size_t k = 0;
    for (auto _ : state) {
        const int i = Spread(k++, n);
        HWND found = GetDlgItem(tree.parent, i + 1);
        if (found != tree.children[static_cast<std::size_t>(i)]) {
            state.SkipWithError("GetDlgItem found the wrong window");
            break;
        }
        benchmark::DoNotOptimize(found);
    }
    PerWindow(state, 1);
}

// Three moves in four put a window right behind another; the fourth sends it
// to the top or the bottom.
void BM_ZOrder(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Tree tree(n);
    if (!tree.complete()) {
        state.SkipWithError("CreateWindow failed");
        return;
    }
    constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    std::size_t k = 0;
    for (auto _ : state) {
        HWND w = tree.children[static_cast<std::size_t>(Spread(k, n))];
        HWND after;
        switch (k % 8) {
        case 3:
            after = HWND_TOP;
            break;
        case 7:
            after = HWND_BOTTOM;
            break;
        default:
            after = tree.children[static_cast<std::size_t>(Spread(k, n, 104729) + 1) %
                                  tree.children.size()];
        }
        ++k;
        if (!SetWindowPos(w, after, 0, 0, 0, 0, kFlags)) {
            state.SkipWithError("SetWindowPos failed");
            break;
        }
    }
    PerWindow(state, 1);
}

BOOL CALLBACK CountWindow(HWND, LPARAM counter) {
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

void BM_EnumChildWindows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Tree tree(n);
    if (!tree.complete()) {
        state.SkipWithError("CreateWindow failed");
        return;
    }
    for (auto _ : state) {
        int count = 0;
        EnumChildWindows(tree.parent, CountWindow, reinterpret_cast<LPARAM>(&count));
        if (count != n) {
            state.SkipWithError("EnumChildWindows missed windows");
            break;
        }
    }
    PerWindow(state, n);
}

// The classic walk over the siblings: GW_CHILD, then GW_HWNDNEXT to the end.
void BM_GetWindowNext(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Tree tree(n);
    if (!tree.complete()) {
        state.SkipWithError("CreateWindow failed");
        return;
    }
    for (auto _ : state) {
        int count = 0;
        for (HWND w = GetWindow(tree.parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            ++count;
        if (count != n) {
            state.SkipWithError("the walk missed windows");
            break;
        }
    }
    PerWindow(state, n);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(1000)->Arg(kMaxWindows)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_CreateDestroy)->Apply(Sizes);
BENCHMARK(BM_GetDlgItem)->Apply(Sizes);
BENCHMARK(BM_ZOrder)->Apply(Sizes);
BENCHMARK(BM_EnumChildWindows)->Apply(Sizes);
BENCHMARK(BM_GetWindowNext)->Apply(Sizes);

} // namespace

int main(int argc, char** argv) {
    static char headless[] = "--headless";
    std::vector<char*> args{argv[0], headless};
    int platform_argc = 2;
    args.push_back(nullptr);
    if (!corvane::user::platform_start(platform_argc, args.data()))
        return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return corvane::user::platform_stop(0);
}
