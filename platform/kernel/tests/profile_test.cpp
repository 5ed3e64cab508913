/*
 * Checks reading and writing of INI files, through the Win16 profile calls on real files and
 * through read_profile_text on text in memory. The fixture points XDG_CONFIG_HOME at a fresh
 * temporary folder, so bare names such as TEST.INI resolve there and not in the user's settings.
 * Most file tests put a deliberately untidy file there, call the API, and compare the returned
 * text or the file byte for byte. The environment is shared by the process, so the fixture puts
 * the old value back afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corvane/kernel/profile.h"
#include "win16/kernel.h"

namespace fs = std::filesystem;
using corvane::kernel::profile_path;
using corvane::kernel::read_profile_text;
using corvane::kernel::settings_folder;

namespace {

// Comments, garbage, a stray entry before any section, CRLF line ends and no
// line end on the last line.
using namespace std::string_literals;

// The s suffix covers all the joined pieces and makes a std::string of the full length. Without it
// the text would end at the NUL in the Nul line.
const std::string messy_ini = "garbage before any section\r\n"s
                              "orphan=ignored\r\n"
                              "[Recent File List]\r\n"
                              "File1=/home/user/a.crv\r\n"
                              "  File2 =  spaced value  \r\n"
                              "this line is garbage\r\n"
                              "=no key\r\n"
                              "File3=\"quoted value\"\r\n"
                              "[unterminated\r\n"
                              "File4=still in recent\r\n"
                              "; File5=commented\r\n"
                              "\r\n"
                              "[Settings]  trailing words\r\n"
                              "Count=12abc\r\n"
                              "Neg=-5\r\n"
                              "Big=70000\r\n"
                              "Nul=a\0b\r\n"
                              "Empty=";

// Gives each test an empty settings folder of its own, and removes the whole temporary tree at the
// end.
class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/corvane-profile-XXXXXX";
        // mkdtemp writes the final name into pattern, so root_ can be set only after it.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        had_xdg_ = old != nullptr;
        // The old value is copied before setenv runs, because setenv may invalidate the pointer
        // getenv returned.
        old_xdg_ = old ? old : "";
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        folder_ = root_ / "config" / "corvane";
        fs::create_directories(folder_);
    }
    void TearDown() override {
        if (had_xdg_) {
            ::setenv("XDG_CONFIG_HOME", old_xdg_.c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        fs::remove_all(root_);
    }
    void put(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the next call reads it. Binary mode keeps the CRLF bytes as given.
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::string get(const std::string& name) {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string read(const char* section, const char* key, const char* def = "(default)") {
        char buffer[256];
        int n = GetPrivateProfileString(section, key, def, buffer, sizeof buffer, "TEST.INI");
        // The returned count must be the length without the NUL. This holds for single values;
        // lists contain NULs, so tests for them call the API directly.
        EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
        return buffer;
    }
    std::vector<std::string> folder_listing() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order, so the names are sorted to make listings
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root_;
    fs::path folder_;
    bool had_xdg_ = false;
    std::string old_xdg_;
};

} // namespace

TEST_F(Profile, ReadsEntriesThroughGarbageLines) {
    put("TEST.INI", messy_ini);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // "[unterminated" has no ']' and opens no section, so File4 still belongs to the one before.
    // An entry with an empty value counts as found and gives "", while a commented entry or one
    // with a NUL in it is passed over and gives the default.
    const Case cases[] = {
        {"Recent File List", "File1", "/home/user/a.crv"},
        {"recent file list", "FILE1", "/home/user/a.crv"},
        {"Recent File List", "File2", "spaced value"},
        {"Recent File List", "File3", "quoted value"},
        {"Recent File List", "File4", "still in recent"},
        {"Recent File List", "File5", "(default)"},
        {"Recent File List", "orphan", "(default)"},
        {"Settings", "Count", "12abc"},
        {"Settings", "Nul", "(default)"},
        {"Settings", "Empty", ""},
        {"Settings", "File1", "(default)"},
        {"unterminated", "File4", "(default)"},
        {"Missing", "Key", "(default)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(read(c.section, c.key), c.expected);
    }
    // Trailing blanks are cut from the default as well, and a null default acts as an empty one.
    EXPECT_EQ(read("Missing", "Key", "trailing spaces   "), "trailing spaces");
    EXPECT_EQ(read("Missing", "Key", nullptr), "");

    // Room for five bytes means four characters and a NUL, so "spaced value" becomes "spac".
    char small[5];
    EXPECT_EQ(
        GetPrivateProfileString("Recent File List", "File2", "", small, sizeof small, "TEST.INI"),
        4);
    EXPECT_STREQ(small, "spac");
}

TEST_F(Profile, ReadsIntegersAsTheirLeadingDigits) {
    put("TEST.INI", messy_ini);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Count", 99, "TEST.INI"), 12);
    // Reading stops at the first character that is not a digit. For "-5" that is the minus sign,
    // so the result is 0, not the default of 99.
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Neg", 99, "TEST.INI"), 0);
    // The result keeps the low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Big", 99, "TEST.INI"), 70000 & 0xFFFF);
    // A key that is present but empty gives 0; the default is only for a key or file that is not
    // there.
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Empty", 99, "TEST.INI"), 0);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "None", 99, "TEST.INI"), 99);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "None", 4, "NOFILE.INI"), 4);
}

TEST_F(Profile, ListsSectionsAndKeysEndingInTwoNuls) {
    // The first line end closes "Empty=", which has none of its own. The added section repeats an
    // earlier name in another case, so its keys join that list: file1 is already there and is
    // dropped, File9 is new.
    put("TEST.INI", messy_ini + "\n[recent file list]\nfile1=dup\nFile9=x\n");
    char buffer[128];
    int n =
        GetPrivateProfileString("Recent File List", nullptr, "", buffer, sizeof buffer, "TEST.INI");
    // The count includes the NUL after the last name but not the one that closes the list, so n +
    // 1 bytes cover it all: five names of 5 + 1 bytes make n 30.
    EXPECT_EQ(std::string(buffer, n + 1), "File1\0File2\0File3\0File4\0File9\0\0"s);
    n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "TEST.INI");
    EXPECT_EQ(std::string(buffer, n + 1), "Recent File List\0Settings\0\0"s);

    // The marker shows that an empty list still writes its two NULs, and nothing after them.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileString("Missing", nullptr, "", buffer, sizeof buffer, "TEST.INI"),
              0);
    EXPECT_EQ(std::string(buffer, 3), "\0\0#"s);

    char small[9];
    n = GetPrivateProfileString("Recent File List", nullptr, "", small, sizeof small, "TEST.INI");
    // A list that does not fit is cut in the middle of a name and still ends in two NULs. Of 9
    // bytes, 7 are left for "File1", its NUL and "F", and neither closing NUL is counted.
    EXPECT_EQ(n, 7);
    EXPECT_EQ(std::string(small, 9), "File1\0F\0\0"s);
}

// A read passes over the lines of other sections looking only for a '[' that
// starts a line (after blanks): one inside an entry or after other text is no
// header, nor is one with a NUL or without its ']'. A name that only begins
// as the one read ("Bx", "kk") is another.
TEST(ProfileText, FindsSectionsOnlyWhereALineStartsWithABracket) {
    const std::string text = "[A]\r\n"
                             "k=[B]\r\n"
                             "q=0\r\n"
                             "x [B]\r\n"
                             "w=0\r\n"
                             "[Bx]\r\n"
                             "k=0\r\n"
                             " \t[B]  \r\n"
                             "kk=0\r\n"
                             "k=1\r\n"
                             "[C]\n"
                             "k=[A]\n"
                             "[b]\n"
                             "k=2\n"
                             "j=3\n"
                             "[B\0]\n"
                             "m=4\n"
                             "[B\n"
                             "n=5\n"
                             "\r[D]\n"
                             "z=6"s;
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // "k=[B]" and "x [B]" open nothing, so q and w stay in A. [B] and [b] are one section, and its
    // first k wins, so k is 1, not 2. "[B\0]" and "[B" are no headers, which leaves m and n in B,
    // while a carriage return before "[D]" does not stop that one.
    const Case cases[] = {
        {"A", "k", "[B]"}, {"A", "x", "-"}, {"B", "k", "1"}, {"B", "q", "-"},   {"B", "w", "-"},
        {"B", "j", "3"},   {"B", "m", "4"}, {"B", "n", "5"}, {"C", "k", "[A]"}, {"D", "z", "6"},
    };
    char buffer[64];
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const int n = read_profile_text(text, c.section, c.key, "-", buffer, sizeof buffer);
        // The text is taken by the returned length, so a wrong count fails here even if the buffer
        // is right.
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), c.expected);
    }
    int n = read_profile_text(text, nullptr, nullptr, "", buffer, sizeof buffer);
    // B appears once, in its first spelling, although two headers name it.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n) + 1), "A\0Bx\0B\0C\0D\0\0"s);
    n = read_profile_text(text, "B", nullptr, "", buffer, sizeof buffer);
    // The keys of both B sections form one list in file order, and the second k is left out.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n) + 1), "kk\0k\0j\0m\0n\0\0"s);
}

TEST_F(Profile, WritesChangeOnlyTheirLinesAndLeaveNoTemporaryBehind) {
    put("TEST.INI", messy_ini);
    ::chmod((folder_ / "TEST.INI").c_str(), 0600);
    std::string expected = messy_ini;
    // Applies the same edit to the expected text, at the first match. The text to replace must be
    // present, or std::string::replace throws.
    auto replace = [&](const std::string& from, const std::string& to) {
        expected.replace(expected.find(from), from.size(), to);
    };

    EXPECT_TRUE(WritePrivateProfileString("recent file list", "file2", "new", "TEST.INI"));
    // The whole line is rewritten with the caller's spelling of the key, without the old blanks,
    // while the section header keeps its own spelling.
    replace("  File2 =  spaced value  \r\n", "file2=new\r\n");
    EXPECT_EQ(get("TEST.INI"), expected);

    EXPECT_TRUE(WritePrivateProfileString("Recent File List", "File8", "added", "TEST.INI"));
    // A new key goes after the last entry of its section, ahead of the comment and the blank line
    // that follow.
    replace("File4=still in recent\r\n", "File4=still in recent\r\nFile8=added\r\n");
    EXPECT_EQ(get("TEST.INI"), expected);

    // A null value deletes the key's line.
    EXPECT_TRUE(WritePrivateProfileString("Settings", "Count", nullptr, "TEST.INI"));
    replace("Count=12abc\r\n", "");
    EXPECT_EQ(get("TEST.INI"), expected);

    EXPECT_TRUE(WritePrivateProfileString("New Section", "Key", "v", "TEST.INI"));
    // The file had no line end after "Empty=", so the first CRLF closes that line and the second
    // makes a blank one before the new section. The new lines use CRLF like the rest of the file.
    expected += "\r\n\r\n[New Section]\r\nKey=v\r\n";
    EXPECT_EQ(get("TEST.INI"), expected);

    // A null key deletes the section, from its header up to the next header, including the blank
    // line between them. Count is not in the removed text because it was deleted above.
    EXPECT_TRUE(WritePrivateProfileString("Settings", nullptr, nullptr, "TEST.INI"));
    replace("[Settings]  trailing words\r\nNeg=-5\r\nBig=70000\r\nNul=a\0b\r\nEmpty=\r\n\r\n"s, "");
    EXPECT_EQ(get("TEST.INI"), expected);

    // Only the INI file itself may remain in the folder, and its mode must still be the 0600 set
    // at the start.
    EXPECT_EQ(folder_listing(), std::vector<std::string>{"TEST.INI"});
    struct stat st {};
    ASSERT_EQ(::stat((folder_ / "TEST.INI").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Profile, RefusesWhatWouldDamageTheFile) {
    put("TEST.INI", messy_ini);
    const std::string before = get("TEST.INI");
    // A line break in a value would begin a new line in the file. In the same way '=' in a key or
    // ']' in a section name would make the line read back as something else.
    EXPECT_FALSE(WritePrivateProfileString("Settings", "Key", "two\nlines", "TEST.INI"));
    EXPECT_FALSE(WritePrivateProfileString("Settings", "a=b", "v", "TEST.INI"));
    EXPECT_FALSE(WritePrivateProfileString("Sec]tion", "Key", "v", "TEST.INI"));
    EXPECT_FALSE(WritePrivateProfileString("Settings", "", "v", "TEST.INI"));
    EXPECT_FALSE(WritePrivateProfileString("Settings", "Key", "v", ""));
    EXPECT_FALSE(WritePrivateProfileString("Settings", "Key", "v", nullptr));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "Key", "v", "TEST.INI"));
    // With section, key and value all null there is nothing to write: the call succeeds and the
    // file stays the same.
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "TEST.INI"));
    EXPECT_EQ(get("TEST.INI"), before);
    // A missing folder in a caller's path is not created; the write fails.
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", (root_ / "no" / "dir.ini").c_str()));
    EXPECT_EQ(folder_listing(), std::vector<std::string>{"TEST.INI"});
}

TEST_F(Profile, OpensCallerPathsOnlyAsFiles) {
    fs::create_directory(folder_ / "DIR.INI");
    // Opening a FIFO normally waits for the other end, so a call that opened it like a plain file
    // could hang this test.
    ASSERT_EQ(::mkfifo((folder_ / "FIFO.INI").c_str(), 0600), 0);
    for (const char* name : {"DIR.INI", "FIFO.INI"}) {
        SCOPED_TRACE(name);
        char buffer[16];
        // Something that is not a regular file reads as if it were absent: the default "def" comes
        // back with its length, 3.
        EXPECT_EQ(GetPrivateProfileString("S", "K", "def", buffer, sizeof buffer, name), 3);
        EXPECT_STREQ(buffer, "def");
        EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", name));
    }
    EXPECT_TRUE(fs::is_directory(folder_ / "DIR.INI"));
    EXPECT_TRUE(fs::is_fifo(folder_ / "FIFO.INI"));

    // A path with a folder is taken as it stands; a symlink is written through.
    fs::path elsewhere = root_ / "elsewhere.ini";
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "v", elsewhere.c_str()));
    fs::create_symlink(elsewhere, folder_ / "LINK.INI");
    // The new key must arrive in the file the link points to, and the link must still be a link
    // afterwards.
    EXPECT_TRUE(WritePrivateProfileString("S", "K2", "w", "LINK.INI"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "LINK.INI"));
    std::ifstream in(elsewhere, std::ios::binary);
    // A file that the write creates gets plain LF line ends, and the second write keeps to them.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[S]\nK=v\nK2=w\n");
}

TEST_F(Profile, WinIniLivesInTheSettingsFolder) {
    // The folder is removed first, so the write below also has to create it.
    fs::remove_all(folder_);
    EXPECT_EQ(settings_folder(), folder_);
    // A bare file name is placed in the settings folder, while an absolute path is left alone.
    EXPECT_EQ(profile_path("CRVN_SAM.INI"), folder_ / "CRVN_SAM.INI");
    EXPECT_EQ(profile_path("/etc/x.ini"), fs::path("/etc/x.ini"));

    EXPECT_TRUE(WriteProfileString("windows", "Beep", "yes"));
    EXPECT_EQ(get("WIN.INI"), "[windows]\nBeep=yes\n");
    char buffer[8];
    EXPECT_EQ(GetProfileString("Windows", "beep", "", buffer, sizeof buffer), 3);
    EXPECT_EQ(GetProfileInt("windows", "none", 7), 7);

    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // A relative XDG_CONFIG_HOME is ignored, and the folder falls back to .config under HOME.
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(settings_folder(), fs::path(home) / ".config" / "corvane");
}
