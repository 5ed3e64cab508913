// KERNEL's profile reads on a text held in memory, as GetPrivateProfileString
// does them once the file is read: a profile of S sections of ten entries
// each (the keys alike in every section, as in a settings file with one
// section a document), read at its last section.
#include <benchmark/benchmark.h>

#include <string>

#include "corvane/kernel/profile.h"

namespace {

using corvane::kernel::read_profile_text;

std::string ProfileOf(int sections) {
    std::string text = "; settings\r\n";
    for (int s = 0; s < sections; ++s) {
        text += "[Document " + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 10; ++k) {
            text += "Entry" + std::to_string(k) + "=value of entry " + std::to_string(k) + "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

// A read at the last section: of `key`, or of the section's keys when null.
void ReadAtLastSection(benchmark::State& state, const char* key) {
    const int sections = static_cast<int>(state.range(0));
    const std::string text = ProfileOf(sections);
    const std::string section = "document " + std::to_string(sections - 1);
    char buffer[256];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            read_profile_text(text, section.c_str(), key, "", buffer, sizeof buffer));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_ProfileReadKey(benchmark::State& state) {
    ReadAtLastSection(state, "entry9");
}
BENCHMARK(BM_ProfileReadKey)->Arg(10)->Arg(1000);

void BM_ProfileListKeys(benchmark::State& state) {
    ReadAtLastSection(state, nullptr);
}
BENCHMARK(BM_ProfileListKeys)->Arg(10)->Arg(1000);

// Every section's name.
void BM_ProfileListSections(benchmark::State& state) {
    const std::string text = ProfileOf(static_cast<int>(state.range(0)));
    std::string buffer(text.size(), '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_profile_text(text, nullptr, nullptr, "", buffer.data(),
                                                   static_cast<int>(buffer.size())));
    }
}
BENCHMARK(BM_ProfileListSections)->Arg(10)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
