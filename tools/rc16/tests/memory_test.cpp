// Hostile scripts stay within a memory budget tied to their size: every
// allocation goes through the counting operator new below, and each case's
// peak is measured from where the compilation starts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "corvane/rc16/compiler.h"

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

constexpr std::size_t kHeader = alignof(std::max_align_t);

void* counted_alloc(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) {
        return nullptr;
    }
    *reinterpret_cast<std::size_t*>(block) = size;
    std::size_t live = g_live += size;
    for (std::size_t peak = g_peak; live > peak && !g_peak.compare_exchange_weak(peak, live);) {
    }
    return block + kHeader;
}

void counted_free(void* p) {
    if (!p) {
        return;
    }
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    g_live -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

struct Outcome {
    std::string error;    // "" when it compiled
    std::size_t peak = 0; // bytes above what was live at the start
};

// Compiles `script` (held by the file system, so counted as input) and
// measures the peak of memory in use.
Outcome compile_measured(std::string script) {
    Outcome o;
    {
        corvane::rc16::MemoryFileSystem fs;
        fs.add("big.rc", std::move(script));
        std::size_t base = g_live;
        g_peak = base;
        try {
            corvane::rc16::compile("big.rc", fs, {});
        } catch (const corvane::rc16::CompileError& e) {
            o.error = e.what();
        }
        o.peak = g_peak - base;
    }
    return o;
}

std::string repeated(std::string_view piece, std::size_t bytes) {
    std::string s;
    s.reserve(bytes + piece.size());
    while (s.size() < bytes) {
        s += piece;
    }
    return s;
}

// Input, the image and one copy of each: a budget of a fixed 48 MB and four
// times the input.
std::size_t budget(std::size_t input) {
    return (48u << 20) + 4 * input;
}

} // namespace

void* operator new(std::size_t size) {
    if (void* p = counted_alloc(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted_alloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted_alloc(size);
}
void operator delete(void* p) noexcept {
    counted_free(p);
}
void operator delete[](void* p) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    counted_free(p);
}

TEST(Memory, HostileScriptsStayWithinTheirBudget) {
    struct Case {
        const char* name;
        std::string script;
        std::string error; // the start of the message, or "" for a script that compiles
    };
    std::string nested =
        "1 RCDATA BEGIN " + repeated("F(", 800000) + "1" + std::string(400000, ')') + " END\n";
    nested = "#define F(x) x\n" + nested;
    std::string bomb = "#define A0 1\n";
    for (int i = 1; i < 40; ++i) {
        bomb += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" +
                std::to_string(i - 1) + "\n";
    }
    bomb += "1 RCDATA BEGIN A39 END\n";
    const Case cases[] = {
        {"F(F(F(...))) 400,000 deep", nested,
         "big.rc:2:16: error: the call of macro 'F' is longer than 65536 tokens"},
        {"12 MB of RCDATA numbers",
         "1 RCDATA BEGIN\n" + repeated("1,2,3,4,5,6,7,8,9\n", 12u << 20) + "END\n", ""},
        {"12 MB of RCDATA numbers on one line",
         "1 RCDATA BEGIN " + repeated("7,", 12u << 20) + "8 END\n", ""},
        {"15 MB of BEGIN", repeated("BEGIN ", 15u << 20),
         "big.rc:1:19: error: 'BEGIN' is not a number"},
        {"15 MB of BEGIN in a block", "1 RCDATA " + repeated("BEGIN ", 15u << 20),
         "big.rc:1:16: error: 'BEGIN' is not a number"},
        {"a macro doubled 39 times", bomb, "big.rc:41:16: error: macro expansion of this line"},
        {"15 MB of one string", "1 RCDATA BEGIN \"" + std::string(15u << 20, 'x') + "\" END\n", ""},
    };
    for (const Case& c : cases) {
        Outcome o = compile_measured(c.script);
        if (c.error.empty()) {
            EXPECT_EQ(o.error, "") << c.name;
        } else {
            EXPECT_EQ(o.error.substr(0, c.error.size()), c.error) << c.name;
        }
        EXPECT_LT(o.peak, budget(c.script.size())) << c.name;
        std::printf("%-40s %9zu bytes of input  peak %7.1f MB\n", c.name, c.script.size(),
                    static_cast<double>(o.peak) / (1 << 20));
    }
}
