/*
 * Checks the writer and reader of resource images, and the reader of the version resource held in
 * such an image, against bytes worked out by hand. Images are made with append_res, which adds one
 * entry to the end of a byte vector, and read with parse_res, which fills a list of entries or
 * reports an offset and a text. The entry tests share one two-entry image, so a change to its
 * names or data moves the boundaries they rely on. The version test builds its nested nodes itself
 * and then damages them to pin down the error texts.
 */
#include "corvane/kernel/resfile.h"
#include "corvane/kernel/version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using corvane::kernel::append_res;
using corvane::kernel::parse_res;
using corvane::kernel::ResEntry;
using corvane::kernel::ResError;
using corvane::kernel::ResName;

namespace {

// Appends two entries and records in `boundaries` the image size after each. The first takes 3
// bytes of type, 13 of name, 2 of flags, 4 of size and 5 of data, which is 27; the second adds 18,
// so the boundaries are 27 and 45.
std::vector<std::uint8_t> two_entry_image(std::vector<std::size_t>& boundaries) {
    std::vector<std::uint8_t> image;
    const std::uint8_t dialog[] = {1, 2, 3, 4, 5};
    append_res(image, ResName::from_ordinal(5), ResName::from_name("Radio_Dialog"), 0x1030, dialog);
    boundaries.push_back(image.size());
    const std::uint8_t data[] = {0xAA, 0xBB};
    append_res(image, ResName::from_name("custom"), ResName::from_ordinal(0x1234), 0x0030, data);
    boundaries.push_back(image.size());
    return image;
}

} // namespace

TEST(ResFile, WritesTheHeaderLayoutByteForByte) {
    std::vector<std::uint8_t> image;
    const std::uint8_t data[] = {0x7F};
    append_res(image, ResName::from_ordinal(2), ResName::from_name("ab"), 0x1030, data);
    // 0xFF introduces an ordinal, whose word follows low byte first; a name is stored in capitals
    // with a closing NUL instead. Then come the flags 0x1030 as a word, the data size 1 as four
    // bytes, and the data itself with no padding.
    const std::vector<std::uint8_t> expected = {0xFF, 0x02, 0x00, 'A',  'B',  0x00, 0x30,
                                                0x10, 0x01, 0x00, 0x00, 0x00, 0x7F};
    EXPECT_EQ(image, expected);
}

TEST(ResFile, ReadsBackWhatWasAppended) {
    std::vector<std::size_t> boundaries;
    auto image = two_entry_image(boundaries);
    std::vector<ResEntry> entries;
    ResError error;
    ASSERT_TRUE(parse_res(image, entries, error)) << error.what;
    ASSERT_EQ(entries.size(), 2u);

    EXPECT_EQ(entries[0].type, ResName::from_ordinal(5));
    EXPECT_EQ(entries[0].name.name, "RADIO_DIALOG");
    EXPECT_EQ(entries[0].flags, 0x1030);
    EXPECT_EQ(entries[0].header_offset, 0u);
    ASSERT_EQ(entries[0].data.size(), 5u);
    EXPECT_EQ(entries[0].data[4], 5);
    EXPECT_GE(entries[0].data.data(), image.data());

    EXPECT_EQ(entries[1].type.to_string(), "CUSTOM");
    // An ordinal prints as '#' and its decimal value: 0x1234 is 4660.
    EXPECT_EQ(entries[1].name.to_string(), "#4660");
    EXPECT_EQ(entries[1].header_offset, boundaries[0]);
    EXPECT_EQ(entries[1].data[1], 0xBB);
}

TEST(ResFile, AcceptsAnEmptyImage) {
    // The list starts with one element so that the check for emptiness shows parse_res clearing
    // what it was given.
    std::vector<ResEntry> entries(1);
    ResError error;
    EXPECT_TRUE(parse_res({}, entries, error));
    EXPECT_TRUE(entries.empty());
}

// A prefix that ends between two entries is a valid, shorter image; every other
// prefix must be refused with an offset inside the prefix.
TEST(ResFile, RejectsEveryPrefixThatCutsAnEntry) {
    std::vector<std::size_t> boundaries;
    auto image = two_entry_image(boundaries);
    // Length 0 has its own test and the full length is no cut, so this runs from 1 to 44; of these
    // only 27 falls between entries.
    for (std::size_t length = 1; length < image.size(); ++length) {
        std::vector<std::uint8_t> prefix(image.begin(), image.begin() + length);
        std::vector<ResEntry> entries;
        ResError error;
        bool ok = parse_res(prefix, entries, error);
        if (length == boundaries[0]) {
            EXPECT_TRUE(ok) << length;
            EXPECT_EQ(entries.size(), 1u);
        } else {
            EXPECT_FALSE(ok) << "prefix of " << length << " bytes accepted";
            // The offset may equal the length, which points just past the last byte.
            EXPECT_LE(error.offset, length);
            EXPECT_FALSE(error.what.empty());
        }
    }
}

TEST(ResFile, SaysWhereTheDamageIs) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::size_t offset;
    };
    // The offset is that of the start of the part that could not be read, not of the byte where
    // reading stopped. Type and name take three bytes each here, so flags and size begin at 6 and
    // the data at 12. The last case claims 0xFFFFFFFF bytes: added to 12 in 32 bits that would
    // wrap round to 11 and seem to fit.
    const Case cases[] = {
        {{0xFF, 0x05}, 0},                                         // type ordinal cut
        {{'A', 'B'}, 0},                                           // type name without NUL
        {{0x00, 0xFF, 1, 0}, 0},                                   // empty type name
        {{0xFF, 5, 0, 0x00}, 3},                                   // empty resource name
        {{0xFF, 5, 0, 0xFF, 1, 0, 0x30, 0x10, 0}, 6},              // size cut
        {{0xFF, 5, 0, 0xFF, 1, 0, 0x30, 0x10, 9, 0, 0, 0, 1}, 12}, // data runs past the end
        {{0xFF, 5, 0, 0xFF, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 12},
    };
    for (const Case& c : cases) {
        std::vector<ResEntry> entries;
        ResError error;
        EXPECT_FALSE(parse_res(c.bytes, entries, error));
        EXPECT_EQ(error.offset, c.offset) << error.what;
    }
}

// A version resource in the 16-bit layout, built by hand: its fixed part, a
// string under StringFileInfo, and damage found where it is.
TEST(VersionResource, ReadsTheFixedPartAndTheStringsAndFindsDamage) {
    std::vector<std::uint8_t> b;
    auto word = [&](unsigned v) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Pads the whole buffer to a multiple of four, which also aligns the node being built because
    // each node starts on such a multiple.
    auto text = [&](const char* s) {
        for (; *s; ++s) {
            b.push_back(static_cast<std::uint8_t>(*s));
        }
        b.push_back(0);
        while (b.size() % 4) {
            b.push_back(0);
        }
    };
    // A node's size covers its children, so it is known only once they are written; the sizes go
    // in as 0 and are patched afterwards.
    auto patch = [&](std::size_t at, std::size_t size) {
        b[at] = static_cast<std::uint8_t>(size & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>(size >> 8);
    };
    // The value size 52 is the thirteen 32-bit numbers pushed below, each as two words, low word
    // first.
    word(0), word(52), text("VS_VERSION_INFO");
    const unsigned fixed[13] = {0xFEEF04BD, 0, 0x00020001, 0x00040003};
    for (unsigned v : fixed) {
        word(v & 0xFFFF), word(v >> 16);
    }
    std::size_t sfi = b.size();
    word(0), word(0), text("StringFileInfo");
    std::size_t table = b.size();
    word(0), word(0), text("040904E4");
    std::size_t value = b.size();
    // The value size 5 counts the NUL after "Acme".
    word(0), word(5), text("CompanyName");
    text("Acme");
    patch(value, b.size() - value - 3); // without the value's padding
    patch(table, b.size() - table);
    patch(sfi, b.size() - sfi);
    patch(0, b.size());

    corvane::kernel::FixedFileInfo info;
    ASSERT_TRUE(corvane::kernel::read_fixed_file_info(b, info));
    EXPECT_EQ(info.file_version_ms, 0x00020001u);
    EXPECT_EQ(info.file_version_ls, 0x00040003u);
    std::string company;
    // The path differs in case from the stored keys on purpose: the lookup must disregard case.
    ASSERT_TRUE(corvane::kernel::query_version_string(b, "\\stringfileinfo\\040904e4\\CompanyName",
                                                      company));
    EXPECT_EQ(company, "Acme");
    EXPECT_FALSE(corvane::kernel::query_version_string(b, "\\StringFileInfo\\Other", company));

    std::vector<corvane::kernel::VersionNode> nodes;
    std::string error;
    // The root still claims its full 132 bytes while only 124 are left, so the damage is reported
    // at offset 0.
    std::vector<std::uint8_t> cut(b.begin(), b.end() - 8);
    EXPECT_FALSE(corvane::kernel::read_version_nodes(cut, nodes, error));
    EXPECT_EQ(error, "offset 0: node of " + std::to_string(b.size()) + " bytes does not fit");
    // The node's size was 21, so a low byte of 0xFF makes it 255, far past the end of its table.
    // The root is still sound, and the error has to name the inner node's offset.
    b[value] = 0xFF; // the value's node runs past its parent
    EXPECT_FALSE(corvane::kernel::read_version_nodes(b, nodes, error));
    EXPECT_EQ(error, "offset " + std::to_string(value) + ": node of " +
                         std::to_string(b[value] | b[value + 1] << 8) + " bytes does not fit");
}
