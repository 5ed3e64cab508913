// The benchmarks both peers run, named as bench_tabdlg's, over a toolkit's
// tab dialog D, which provides:
//   explicit D(Look);          an empty dialog of the main window
//   void AddTab(const std::vector<Control>&, const std::string& caption, int style);
//                              a page of those controls, the bitmap and colour `style`
//   void SetStart(int tab);    the page shown first
//   void ShowAndPaint();       shown, and idle once the first page is painted
//   int NextByClick();         a click on a tab beside the current; the tab clicked
//   int NextByKey();           the toolkit's key for the next tab; the tab it goes to
//   bool IdleAfterPaintOf(int tab);  until that page is painted, then idle
//   int Current();
// and whose destructor closes the dialog and runs until idle.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pages.h"

namespace peers {

enum class Look { Bevelled, Square, Vertical };

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The six sample pages, starting on "About...".
template <class D> std::unique_ptr<D> Sample(Look look) {
    auto d = std::make_unique<D>(look);
    for (int i = 0; i < kPageCount; ++i)
        d->AddTab(SamplePages()[static_cast<std::size_t>(i)], kCaptions[static_cast<std::size_t>(i)],
                  i);
    d->SetStart(kStartPage);
    return d;
}

template <class D> std::unique_ptr<D> Generated(int nTabs) {
    auto d = std::make_unique<D>(Look::Bevelled);
    for (int i = 0; i < nTabs; ++i)
        d->AddTab(GeneratedPage(), TabCaption(i), i % kPageCount);
    return d;
}

// From nothing to the dialog completely painted and idle.
template <class D> void BM_ModalOpen(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto d = Sample<D>(Look::Bevelled);
        d->ShowAndPaint();
        state.SetIterationTime(Seconds(Clock::now() - start));
    }
}

// From the input to the new page painted and idle.
template <class D, int (D::*Next)()> void BM_Switch(benchmark::State& state) {
    auto d = Sample<D>(Look::Bevelled);
    d->ShowAndPaint();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const int want = ((*d).*Next)();
        const bool painted = d->IdleAfterPaintOf(want);
        state.SetIterationTime(Seconds(Clock::now() - start));
        if (!painted || d->Current() != want) {
            state.SkipWithError("the tab did not change");
            break;
        }
    }
}

// A generated dialog built, painted, switched once by key and closed.
template <class D> void BM_ScaleCycle(benchmark::State& state) {
    const int nTabs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto d = Generated<D>(nTabs);
        d->ShowAndPaint();
        const int want = d->NextByKey();
        if (!d->IdleAfterPaintOf(want) || d->Current() != 1) {
            state.SkipWithError("the tab did not change");
            break;
        }
    }
    state.counters["per_tab"] = benchmark::Counter(
        nTabs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The whole process after start-up: N dialogs, each shown and painted, then
// closed; the four looks in the order the sample's four-dialog run opens them.
template <class D> void OpenDialogs(int n) {
    const Look looks[4] = {Look::Bevelled, Look::Bevelled, Look::Vertical, Look::Square};
    std::vector<std::unique_ptr<D>> dialogs;
    for (int i = 0; i < n; ++i) {
        dialogs.push_back(Sample<D>(looks[i % 4]));
        dialogs.back()->ShowAndPaint();
    }
}

// `--process N` opens N dialogs and returns; otherwise the benchmarks run.
template <class D> int Run(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--process") == 0) {
        OpenDialogs<D>(std::atoi(argv[2]));
        return 0;
    }
    benchmark::RegisterBenchmark("BM_ModalOpen", BM_ModalOpen<D>)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SwitchByClick", BM_Switch<D, &D::NextByClick>)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SwitchByCtrlTab", BM_Switch<D, &D::NextByKey>)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ScaleCycle", BM_ScaleCycle<D>)
        ->ArgName("tabs")
        ->Arg(6)
        ->Arg(60)
        ->Arg(600)
        ->Arg(5400)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace peers
