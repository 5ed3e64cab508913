// Counts every allocation made through operator new, so that a test can
// measure the peak a call reaches. It replaces the global operator new: include
// it in one source file of a test program only.
#pragma once

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace corvane::testing {

inline std::size_t g_in_use = 0;
inline std::size_t g_highest = 0;

// Bytes held at the highest point of `call`, above what was held before it.
template <class Call> std::size_t peak_of(Call call) {
    const std::size_t base = g_in_use;
    g_highest = base;
    call();
    return g_highest - base;
}

} // namespace corvane::testing

// Not inlined: the compiler would otherwise see malloc paired with delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) {
        throw std::bad_alloc();
    }
    corvane::testing::g_in_use += malloc_usable_size(p);
    corvane::testing::g_highest =
        std::max(corvane::testing::g_highest, corvane::testing::g_in_use);
    return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p) {
        corvane::testing::g_in_use -= malloc_usable_size(p);
    }
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
