// BITMAP and ICON statements: files read, checked and turned into resources.
#include "rc16_test_util.h"

#include "corvane/gdi/image.h"
#include "corvane/rc16/images.h"

using namespace rc16_test;
using corvane::kernel::ResName;
using corvane::rc16::MemoryFileSystem;

namespace {

// A .bmp file of a 4-bit DIB; `gap` bytes between the colour table and the pixels.
Bytes bmp_file(const Bytes& info, std::size_t gap = 0) {
    // The 14-byte file header comes first: the letters BM, the file's size, four reserved bytes
    // and the offset of the pixels. `info` must be a 4-bit DIB from dib(), because the split
    // between table and pixels below is worked out for 16 colours.
    Bytes b{'B', 'M'};
    put32(b, static_cast<std::uint32_t>(14 + info.size() + gap));
    put32(b, 0);
    std::uint32_t header_and_table = 40 + 16 * 4;
    // The offset is what tells a reader about the gap: 14 + 104 = 118 without one, 124 with a gap
    // of 6.
    put32(b, 14 + header_and_table + static_cast<std::uint32_t>(gap));
    b.insert(b.end(), info.begin(), info.begin() + header_and_table);
    // The filler would show up in the resource if the compiler copied everything after the file
    // header instead of following the offset.
    b.insert(b.end(), gap, 0xEE);
    b.insert(b.end(), info.begin() + header_and_table, info.end());
    return b;
}

} // namespace

TEST(Bitmap, IsTheFileWithoutItsHeaderAndPixelsRightAfterTheTable) {
    // A width of 13 at 4 bits is 52 bits, padded to a row of 8 bytes, so this also covers row
    // padding: 104 bytes of header and table and 15 * 8 = 120 of pixels.
    Bytes info = dib(13, 15, 4, 15);
    MemoryFileSystem fs;
    fs.add("res/tab.bmp", bmp_file(info));
    fs.add("res/gap.bmp", bmp_file(info, 6));
    fs.add("res/res.rc", "1 BITMAP \"tab.bmp\"\n2 BITMAP gap.bmp\n");
    // The bitmaps are named without their folder, so they must be looked up beside the included
    // res/res.rc. One name is quoted and the other is bare.
    Bytes image = compile_text("#include \"res/res.rc\"\n", fs);
    auto entries = entries_of(image);
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& e : entries) {
        EXPECT_EQ(e.type, ResName::from_ordinal(2));
        EXPECT_EQ(e.flags, 0x0030);
        // Both files must give the same bytes as `info`, with or without the gap.
        EXPECT_EQ(Bytes(e.data.begin(), e.data.end()), info);
    }
}

TEST(Bitmap, DamagedFilesAreRefusedWithTheReason) {
    Bytes good = bmp_file(dib(4, 4, 4, 4));
    // Changes one byte of a fresh copy of the valid file. Offsets count from the start of the
    // file, so a field of the info header is at 14 plus its own offset.
    auto with = [&](std::size_t at, std::uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    struct Case {
        Bytes file;
        const char* reason;
    };
    // Byte 14 + 11 is the top byte of the height, and 0xFF there makes the height negative, the
    // mark of a top-down bitmap. Forty bytes leave 26 of the 40-byte info header, while the file
    // one byte short fails at its pixels.
    const Case cases[] = {
        {with(0, 'X'), "not a bitmap file"},
        {with(14 + 12, 2), "planes"},
        {with(14 + 14, 16), "depth of 16 bits"},
        {with(14, 108), "header of 108 bytes"},
        {with(14 + 11, 0xFF), "top-down"},
        {Bytes(good.begin(), good.end() - 1), "too short for its pixels"},
        {Bytes(good.begin(), good.begin() + 40), "cut short"},
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        fs.add("bad.bmp", c.file);
        std::string message = error_of("1 BITMAP \"bad.bmp\"\n", fs);
        EXPECT_NE(message.find("input.rc:1:10: error: 'bad.bmp': "), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(Icon, EveryImageBecomesAnIconAndTheGroupNamesThemByOrdinal) {
    Bytes big = icon_image(32, 4);
    Bytes small = icon_image(16, 1);
    MemoryFileSystem fs;
    fs.add("app.ico", ico_file({{32, big}, {16, small}}));
    fs.add("one.ico", ico_file({{16, small}}));
    Bytes image = compile_text("2 ICON DISCARDABLE \"app.ico\"\nAPP ICON PRELOAD one.ico\n", fs);
    auto entries = entries_of(image);
    // The first statement gives two images and their group, the second one image and its group. A
    // group follows its images.
    ASSERT_EQ(entries.size(), 5u);

    EXPECT_EQ(entries[0].type, ResName::from_ordinal(3));
    EXPECT_EQ(entries[0].name, ResName::from_ordinal(1));
    EXPECT_EQ(entries[0].flags, 0x1030); // DISCARDABLE: moveable, pure and discardable
    EXPECT_EQ(Bytes(entries[0].data.begin(), entries[0].data.end()), big);
    EXPECT_EQ(entries[1].name, ResName::from_ordinal(2));
    EXPECT_EQ(Bytes(entries[1].data.begin(), entries[1].data.end()), small);

    Bytes group;
    put(group, {0, 0, 1, 0, 2, 0});
    // The directory made by ico_file has zero planes and depth, so the 1 and 4 here must come from
    // the image's own header. The colour count of 16 is the directory's.
    put(group, {32, 32, 16, 0, 1, 0, 4, 0});
    put32(group, static_cast<std::uint32_t>(big.size()));
    // A group entry ends in the icon's 2-byte ordinal where the file has a 4-byte offset, which
    // makes it 14 bytes instead of 16.
    put16(group, 1);
    put(group, {16, 16, 16, 0, 1, 0, 1, 0});
    put32(group, static_cast<std::uint32_t>(small.size()));
    put16(group, 2);
    EXPECT_EQ(entries[2].type, ResName::from_ordinal(14));
    EXPECT_EQ(entries[2].name, ResName::from_ordinal(2));
    EXPECT_EQ(entries[2].flags, 0x1030);
    EXPECT_EQ(Bytes(entries[2].data.begin(), entries[2].data.end()), group);

    // The next icon statement carries on numbering its images.
    EXPECT_EQ(entries[3].name, ResName::from_ordinal(3));
    // PRELOAD adds 0x0040: the image goes from 0x1010 to 0x1050 and the group from 0x1030 to
    // 0x1070.
    EXPECT_EQ(entries[3].flags, 0x1050);
    EXPECT_EQ(entries[4].name.name, "APP");
    EXPECT_EQ(entries[4].flags, 0x1070);
}

TEST(Icon, DamagedFilesAreRefusedWithTheReason) {
    Bytes image = icon_image(16, 4);
    Bytes png = image;
    png[0] = 0x89;
    png[1] = 'P';
    png[2] = 'N';
    png[3] = 'G';
    Bytes past_end = ico_file({{16, image}});
    // The offset's low byte sits 12 bytes into the first entry, after the 6-byte header. It goes
    // from 22 to 240, so the 296-byte image would end at 536 in a file of 318 bytes.
    past_end[6 + 12] = 0xF0; // image offset beyond the file
    struct Case {
        Bytes file;
        const char* reason;
    };
    const Case cases[] = {
        {ico_file({{16, png}}), "PNG"},
        {past_end, "runs past the end"},
        {ico_file({{16, Bytes(image.begin(), image.end() - 1)}}), "too short"},
        {ico_file({}), "no images"},
        {Bytes{0, 0, 2, 0, 1, 0}, "not an icon file"},
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        fs.add("bad.ico", c.file);
        std::string message = error_of("1 ICON \"bad.ico\"\n", fs);
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(Dependencies, ListEveryFileReadOnce) {
    MemoryFileSystem fs;
    fs.add("a.bmp", bmp_file(dib(1, 1, 4, 1)));
    fs.add("ids.h", "#define B 1\n");
    fs.add("input.rc", "#include \"ids.h\"\n#include \"ids.h\"\n1 BITMAP a.bmp\n2 BITMAP a.bmp\n");
    auto result = corvane::rc16::compile("input.rc", fs, {});
    // The list is in order of first reading and starts with the script itself; the second include
    // and the second use of the bitmap add nothing.
    EXPECT_EQ(result.dependencies, (std::vector<std::string>{"input.rc", "ids.h", "a.bmp"}));
}

// What rc16 writes for a cursor, the platform's readers take back: the
// directory's entry and the image with its hot spot.
TEST(Cursor, TheDirectoryAndImageReadBackThroughTheReaders) {
    MemoryFileSystem fs;
    fs.add("hand.cur", ico_file({{32, icon_image(32, 1)}, {16, icon_image(16, 1)}}, 2));
    Bytes image = compile_text("IDC_HAND CURSOR \"hand.cur\"\n", fs);
    auto entries = entries_of(image);
    ASSERT_EQ(entries.size(), 3u);
    auto group = corvane::gdi::parse_cursor_group(entries[2].data);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->size(), 2u);
    EXPECT_EQ((*group)[0].width, 32);
    // The directory resource holds the doubled height of 64, and the reader halves it.
    EXPECT_EQ((*group)[0].height, 32);
    EXPECT_EQ((*group)[0].bit_count, 1);
    EXPECT_EQ((*group)[1].width, 16);
    EXPECT_EQ((*group)[1].id, 2);
    auto cursor = corvane::gdi::decode_cursor(entries[0].data);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hotspot_x, 3);
    EXPECT_EQ(cursor->hotspot_y, 5);
    EXPECT_EQ(cursor->image.image.width(), 32);
    EXPECT_EQ(cursor->image.image.height(), 32);
    // Three bytes are less than the 4-byte hot spot in front of the image, and 19 are one short of
    // the 6-byte header and first 14-byte entry of the group. Both readers must refuse instead of
    // reading on.
    EXPECT_FALSE(corvane::gdi::decode_cursor(std::span(entries[0].data.data(), 3)));
    EXPECT_FALSE(corvane::gdi::parse_cursor_group(std::span(entries[2].data.data(), 19)));
}
