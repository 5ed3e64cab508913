// Fault injection over a sample tab dialog's life: it starts, paints, shows
// every tab and closes, once with no fault to count the calls, then once for
// every GlobalAlloc, LoadResource, CreateWindow, CreateFontIndirect and
// LoadBitmap call made, that call failing. Nothing crashes, nothing is left
// behind, and the dialog degrades as its failure handling says: one failed
// call costs at most one page (or, for memory, the whole page set) or one
// bitmap, never a tab; a bitmap or a font that cannot be made never keeps the
// dialog from opening. Afterwards the dialog opens whole again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <ostream>

#include "corvane/kernel/faults.h"
#include "sample_session.h"

namespace reliability {
namespace {

using corvane::kernel::FaultPoint;

struct Point {
    FaultPoint point;
    const char* name;
};

const Point kPoints[] = {
    {FaultPoint::GlobalAlloc, "GlobalAlloc"},
    {FaultPoint::LoadResource, "LoadResource"},
    {FaultPoint::CreateWindow, "CreateWindow"},
    {FaultPoint::CreateFontIndirect, "CreateFontIndirect"},
    {FaultPoint::LoadBitmap, "LoadBitmap"},
};

// Opens the dialog, steps through all six tabs letting each paint, and
// closes it. The second Esc closes the dialog when the first one met a
// message box; otherwise it reaches the main window and does nothing.
std::string cycle(const char* item) {
    std::string s = std::string("menu ") + item + "\nwait\n";
    for (int i = 0; i < 6; ++i) {
        s += "key ctrl+tab\nwait\n";
    }
    return s + "key esc\nwait\nkey esc\nwait\n";
}

// What one failed call of this kind may cost the dialog; empty when allowed.
std::string judge(FaultPoint point, const DialogLook& look) {
    const bool may_miss_open =
        point != FaultPoint::LoadBitmap && point != FaultPoint::CreateFontIndirect;
    if (!look.seen) {
        return may_miss_open ? "" : "the dialog did not open";
    }
    if (look.tabs != 6) {
        return "the dialog had " + std::to_string(look.tabs) + " tabs";
    }
    const bool page_lost = look.built < 6;
    const bool all_pages_lost = look.pages == 0;
    if (look.built < 5 && !(point == FaultPoint::GlobalAlloc && all_pages_lost)) {
        return std::to_string(6 - look.built) + " pages were lost";
    }
    if (look.missing_bitmaps > 1) {
        return std::to_string(look.missing_bitmaps) + " bitmaps were lost";
    }
    if (page_lost && look.missing_bitmaps > 0) {
        return "a page and a bitmap were lost";
    }
    if (page_lost && point == FaultPoint::LoadBitmap) {
        return "a failed bitmap cost a page";
    }
    if (look.missing_bitmaps > 0 && point != FaultPoint::LoadBitmap &&
        point != FaultPoint::LoadResource) {
        return "a bitmap was lost";
    }
    return "";
}

struct Kind {
    const char* item;
    bool bitmaps; // the modal dialogs have tab bitmaps, the modeless one none
};

// GoogleTest shows a case by this in place of its bytes.
void PrintTo(const Kind& c, std::ostream* os) {
    *os << c.item;
}

class FaultSweep : public ::testing::TestWithParam<Kind> {};

TEST_P(FaultSweep, EveryFailedCallDegradesTheDialogAndLeavesNothing) {
    const Kind kind = GetParam();
    const std::string script = cycle(kind.item);
    ASSERT_EQ(close_tab_dialogs(), 0);
    // A failure may be told in a message box; its stock icon, made on first
    // use, lives on as stock objects do.
    for (LPCSTR icon : {IDI_HAND, IDI_EXCLAMATION, IDI_ASTERISK, IDI_QUESTION}) {
        ASSERT_TRUE(LoadIcon(HINSTANCE(), icon));
    }
    corvane::kernel::reset_faults();
    ASSERT_TRUE(play(script));
    const Counts baseline = counts_now();
    std::uint32_t total = 0;
    for (const Point& p : kPoints) {
        corvane::kernel::reset_faults();
        forget_look();
        ASSERT_TRUE(play(script));
        const std::uint32_t calls = corvane::kernel::fault_calls(p.point);
        ASSERT_TRUE(last_look().seen);
        ASSERT_EQ(last_look().built, 6);
        ASSERT_EQ(last_look().missing_bitmaps, 0);
        if (kind.bitmaps && p.point == FaultPoint::LoadBitmap) {
            EXPECT_EQ(calls, 6u);
        }
        for (std::uint32_t nth = 1; nth <= calls; ++nth) {
            const std::string where = std::string(p.name) + " call " + std::to_string(nth) +
                                      " of " + std::to_string(calls);
            corvane::kernel::reset_faults();
            corvane::kernel::arm_fault(p.point, nth);
            forget_look();
            play(script);
            corvane::kernel::reset_faults();
            const DialogLook look = last_look();
            EXPECT_EQ(close_tab_dialogs(), 0) << where;
            EXPECT_EQ(judge(p.point, look), "") << where;
            const Counts after = counts_now();
            EXPECT_EQ(after, baseline) << where;
        }
        total += calls;
        std::printf("%s: %s failed in turn at each of its %u calls\n", kind.item, p.name, calls);
    }
    std::printf("%s: %u faulted runs\n", kind.item, total);

    // The program goes on, and the next dialog is whole.
    forget_look();
    ASSERT_TRUE(play(script));
    EXPECT_EQ(last_look().built, 6);
    EXPECT_EQ(last_look().missing_bitmaps, 0);
    EXPECT_EQ(counts_now(), baseline);
}

std::string kind_name(const ::testing::TestParamInfo<Kind>& info) {
    static const char* const names[] = {"modal", "vertical", "square", "modeless"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(SampleDialogs, FaultSweep,
                         ::testing::Values(Kind{kModalItem, true}, Kind{kVerticalItem, true},
                                           Kind{kSquareItem, true}, Kind{kModelessItem, false}),
                         kind_name);

} // namespace
} // namespace reliability
