// The dialog, menu and accelerator template readers hold memory in proportion
// to the bytes they are given: every allocation of this test program is
// counted, and each case's peak is measured from where the call starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dlgtemplate.h"
#include "menutemplate.h"
#include "peak_memory.h"

using namespace corvane::user;
using corvane::testing::peak_of;

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Bytes held per input byte, at most (a 5-byte menu item becomes a record of
// its own, in a vector that may have doubled), plus what any call may hold.
constexpr std::size_t kPerByte = 64;
constexpr std::size_t kFixed = 1024;

// A header claiming 255 items, followed by `items` of the smallest kind.
Bytes dialog_claiming_255(int items) {
    Bytes b = {0, 0, 0, 0x80, 255, 0, 0, 0, 0, 10, 0, 10, 0, 0, 0, 0};
    for (int i = 0; i < items; ++i) {
        const Bytes item = {0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0x50, 0x80, 0, 0};
        b.insert(b.end(), item.begin(), item.end());
    }
    return b;
}

TEST(TemplateMemory, DialogItemCountCostsNoMoreThanTheBytesThatHoldTheItems) {
    for (int items : {0, 1, 20, 254}) {
        const Bytes t = dialog_claiming_255(items);
        DialogTemplate d;
        std::string error;
        const std::size_t peak =
            peak_of([&] { EXPECT_FALSE(parse_dialog_template(t, d, &error)) << items; });
        EXPECT_EQ(error, "more items than the template holds") << items;
        EXPECT_LE(peak, kFixed + kPerByte * t.size()) << items << " items";
    }
    const Bytes whole = dialog_claiming_255(255);
    DialogTemplate d;
    ASSERT_TRUE(parse_dialog_template(whole, d));
    EXPECT_EQ(d.items.size(), 255u);
}

// Menus and accelerators grow item by item as they are read: the shapes that
// cost the most per byte stay within the same bound at every size.
TEST(TemplateMemory, MenuAndAcceleratorReadersStayWithinTheBoundPerByte) {
    for (int n : {10, 1000, 20000}) {
        Bytes menu = {0, 0, 0, 0};
        for (int i = 0; i < n; ++i) {
            put16(menu, i + 1 == n ? 0x80 : 0); // MF_END on the last
            put16(menu, 1);
            menu.push_back(0);
        }
        std::vector<MenuItemTemplate> items;
        std::size_t peak = peak_of([&] { EXPECT_TRUE(parse_menu_template(menu, items)); });
        EXPECT_LE(peak, kFixed + kPerByte * menu.size()) << n << " menu items";

        Bytes accel;
        for (int i = 0; i < n; ++i) {
            accel.push_back(i + 1 == n ? 0x81 : 0x01);
            put16(accel, 'A');
            put16(accel, 1);
        }
        std::vector<AccelEntry> entries;
        peak = peak_of([&] { EXPECT_TRUE(parse_accelerators(accel, entries)); });
        EXPECT_LE(peak, kFixed + kPerByte * accel.size()) << n << " accelerators";
        // Cut before the last mark: refused, and what was read is given back.
        accel.pop_back();
        peak = peak_of([&] { EXPECT_FALSE(parse_accelerators(accel, entries)); });
        EXPECT_LE(peak, kFixed + kPerByte * accel.size()) << n << " cut accelerators";
    }
}

} // namespace
