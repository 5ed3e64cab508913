// A trace turned on by a word in CORVANE_TRACE ("msg", "res", or a list such
// as "msg,res"), read once on first use; tests may turn it on and off.
#pragma once

#include <cstdlib>
#include <cstring>

namespace corvane::kernel {

class TraceSwitch {
public:
    explicit constexpr TraceSwitch(const char* word) : word_(word) {}

    bool enabled() {
        if (state_ < 0) {
            const char* v = std::getenv("CORVANE_TRACE");
            state_ = v && std::strstr(v, word_) ? 1 : 0;
        }
        return state_ == 1;
    }
    void set(bool on) { state_ = on ? 1 : 0; }

private:
    const char* word_;
    int state_ = -1; // unknown until first asked
};

} // namespace corvane::kernel
