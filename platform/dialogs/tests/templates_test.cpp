// The readers of dialog templates, menu templates and accelerator tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dlgtemplate.h"
#include "menutemplate.h"

using namespace corvane::user;

namespace {

// Little-endian template bytes, written field by field.
struct Bytes {
    std::vector<std::uint8_t> b;
    Bytes& u8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Bytes& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& sz(const std::string& s) {
        for (char c : s) {
            u8(static_cast<unsigned char>(c));
        }
        return u8(0);
    }
};

// Two items after a header with an ordinal menu, a class, a caption and a font.
Bytes two_item_dialog() {
    Bytes t;
    t.u32(0x80C800C0).u8(2).u16(10).u16(20).u16(200).u16(100);
    t.u8(0xFF).u16(7).sz("MyClass").sz("Caption").u16(8).sz("MS Sans Serif");
    t.u16(5).u16(6).u16(40).u16(14).u16(1).u32(0x50010001).u8(0x80).sz("&OK").u8(0);
    t.u16(1).u16(2).u16(18).u16(20).u16(0xFFFF).u32(0x50000003).u8(0x82);
    t.u8(0xFF).u16(2).u8(2).u8(0xAA).u8(0xBB);
    return t;
}

} // namespace

TEST(DialogTemplate, ReadsHeaderAndItems) {
    const Bytes t = two_item_dialog();
    DialogTemplate d;
    ASSERT_TRUE(parse_dialog_template(t.b, d));
    EXPECT_EQ(d.style, 0x80C800C0u);
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.cy, 100);
    EXPECT_TRUE(d.menu.is_ordinal);
    EXPECT_EQ(d.menu.ordinal, 7);
    EXPECT_EQ(d.class_name, "MyClass");
    EXPECT_EQ(d.caption, "Caption");
    EXPECT_TRUE(d.has_font);
    EXPECT_EQ(d.point_size, 8);
    EXPECT_EQ(d.face_name, "MS Sans Serif");
    ASSERT_EQ(d.items.size(), 2u);
    EXPECT_EQ(d.items[0].class_name, "Button");
    EXPECT_EQ(d.items[0].text.name, "&OK");
    EXPECT_EQ(d.items[0].style, 0x50010001u);
    EXPECT_EQ(d.items[0].create_data_size, 0);
    EXPECT_EQ(d.items[1].class_name, "Static");
    EXPECT_EQ(d.items[1].id, 0xFFFF);
    EXPECT_TRUE(d.items[1].text.is_ordinal);
    EXPECT_EQ(d.items[1].text.ordinal, 2);
    EXPECT_EQ(d.items[1].text_bytes[0], 0xFF);
    ASSERT_EQ(d.items[1].create_data_size, 2);
    EXPECT_EQ(d.items[1].create_data[1], 0xAA);
}

TEST(DialogTemplate, NamedMenuNoFontAndClassNameItem) {
    Bytes t;
    t.u32(0x80000000).u8(1).u16(0).u16(0).u16(50).u16(50).sz("MENU1").u8(0).sz("");
    t.u16(0).u16(0).u16(10).u16(10).u16(3).u32(0x50000000).sz("MyControl").sz("x").u8(0);
    DialogTemplate d;
    ASSERT_TRUE(parse_dialog_template(t.b, d));
    EXPECT_FALSE(d.menu.is_ordinal);
    EXPECT_EQ(d.menu.name, "MENU1");
    EXPECT_FALSE(d.has_font);
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].class_name, "MyControl");
}

// Every truncation of a good template fails cleanly, and so does a bad class ordinal.
TEST(DialogTemplate, RefusesDamagedTemplates) {
    const Bytes t = two_item_dialog();
    for (std::size_t n = 0; n < t.b.size(); ++n) {
        std::vector<std::uint8_t> cut(t.b.begin(), t.b.begin() + n);
        DialogTemplate d;
        std::string error;
        EXPECT_FALSE(parse_dialog_template(cut, d, &error)) << n;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(d.items.empty());
    }
    Bytes bad = two_item_dialog();
    bad.b[bad.b.size() - 7] = 0x86; // the second item's class
    DialogTemplate d;
    std::string error;
    EXPECT_FALSE(parse_dialog_template(bad.b, d, &error));
    EXPECT_EQ(error, "unknown control class ordinal");
}

namespace {

Bytes sample_menu() {
    Bytes m;
    m.u16(0).u16(0);
    m.u16(0x10).sz("&File");
    m.u16(0).u16(57600).sz("&New\tCtrl+N");
    m.u16(0).u16(0).sz("");
    m.u16(0x01 | 0x80).u16(57616).sz("Recent File");
    m.u16(0x10 | 0x80 | 0x4000).sz("&Help");
    m.u16(0x80).u16(57664).sz("&About");
    return m;
}

} // namespace

TEST(MenuTemplate, ReadsNestedPopups) {
    std::vector<MenuItemTemplate> items;
    ASSERT_TRUE(parse_menu_template(sample_menu().b, items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "&File");
    ASSERT_EQ(items[0].children.size(), 3u);
    EXPECT_EQ(items[0].children[0].id, 57600);
    EXPECT_EQ(items[0].children[0].text, "&New\tCtrl+N");
    EXPECT_EQ(items[0].children[1].text, "");
    EXPECT_EQ(items[0].children[2].flags, 0x01); // greyed, MF_END dropped
    EXPECT_EQ(items[1].flags, 0x10 | 0x4000);
    EXPECT_EQ(items[1].children[0].id, 57664);
}

TEST(MenuTemplate, RefusesDamagedTemplates) {
    const Bytes m = sample_menu();
    for (std::size_t n = 0; n < m.b.size(); ++n) {
        std::vector<std::uint8_t> cut(m.b.begin(), m.b.begin() + n);
        std::vector<MenuItemTemplate> items;
        EXPECT_FALSE(parse_menu_template(cut, items)) << n;
        EXPECT_TRUE(items.empty());
    }
    // Popups inside popups without end: refused at the depth limit, not by the stack.
    Bytes deep;
    deep.u16(0).u16(0);
    for (int i = 0; i < 10000; ++i) {
        deep.u16(0x10).sz("p");
    }
    std::vector<MenuItemTemplate> items;
    std::string error;
    EXPECT_FALSE(parse_menu_template(deep.b, items, &error));
    EXPECT_EQ(error, "popups nest too deep");
}

TEST(Accelerators, ReadsUpToTheLastMark) {
    Bytes a;
    a.u8(0x01 | 0x08).u16('N').u16(57600);
    a.u8(0x01 | 0x04 | 0x80).u16(0x2E).u16(57635);
    a.u8(0x01).u16('X').u16(1); // after the last mark: not read
    std::vector<AccelEntry> entries;
    ASSERT_TRUE(parse_accelerators(a.b, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].flags, 0x09);
    EXPECT_EQ(entries[0].key, 'N');
    EXPECT_EQ(entries[1].flags, 0x05);
    EXPECT_EQ(entries[1].cmd, 57635);

    // Without a mark the table was cut: refused, whole entries or not.
    std::vector<std::uint8_t> unmarked(a.b.begin(), a.b.begin() + 5 + 3);
    EXPECT_FALSE(parse_accelerators(unmarked, entries));
    std::vector<std::uint8_t> first(a.b.begin(), a.b.begin() + 5);
    EXPECT_FALSE(parse_accelerators(first, entries));
    EXPECT_FALSE(parse_accelerators(std::vector<std::uint8_t>(4), entries));
}
