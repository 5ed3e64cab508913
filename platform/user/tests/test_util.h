// What the USER-core tests share: a clean platform per test, a window class
// that records the messages it gets, and pumping the queue.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corvane/user/state.h"
#include "windows.h"

namespace corvane::user::test {

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message of a recording window lands here (those in `watch` only,
// when it is not empty); `on_message` may answer one itself.
struct Recorder {
    std::vector<Logged> log;
    std::vector<UINT> watch;
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> on_message;

    std::vector<UINT> messages() const {
        std::vector<UINT> m;
        for (const Logged& l : log)
            m.push_back(l.msg);
        return m;
    }
    std::vector<Logged> of(UINT msg) const {
        std::vector<Logged> out;
        for (const Logged& l : log)
            if (l.msg == msg)
                out.push_back(l);
        return out;
    }
};

inline Recorder& recorder() {
    static Recorder r;
    return r;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Recorder& r = recorder();
    if (r.watch.empty() || std::find(r.watch.begin(), r.watch.end(), msg) != r.watch.end())
        r.log.push_back(Logged{hwnd, msg, wParam, lParam});
    LRESULT result = 0;
    if (r.on_message && r.on_message(hwnd, msg, wParam, lParam, result))
        return result;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Registers "Rec" (white ground) and "RecDbl" (with double clicks) afresh.
class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_user();
        recorder() = Recorder{};
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
        wc.lpszClassName = "Rec";
        wc.cbWndExtra = 16;
        ASSERT_TRUE(RegisterClass(&wc));
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = "RecDbl";
        ASSERT_TRUE(RegisterClass(&wc));
    }
    void TearDown() override {
        recorder() = Recorder{};
        reset_user();
    }

    static HWND top(const char* title, int x, int y, int w, int h,
                    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE,
                    HWND owner = HWND()) {
        return CreateWindow("Rec", title, style, x, y, w, h, owner, HMENU(), HINSTANCE(), nullptr);
    }
    static HWND child(HWND parent, int id, int x, int y, int w, int h,
                      DWORD style = WS_CHILD | WS_VISIBLE, const char* cls = "Rec") {
        return CreateWindow(cls, "", style, x, y, w, h, parent, HMENU(static_cast<WORD>(id)),
                            HINSTANCE(), nullptr);
    }
    static void pump() { run_until_idle(); }
    static void clear_log() { recorder().log.clear(); }
    // From now on, log only these messages.
    static void watch(std::vector<UINT> messages) {
        recorder().log.clear();
        recorder().watch = std::move(messages);
    }
};

} // namespace corvane::user::test
