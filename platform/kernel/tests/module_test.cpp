/*
 * Checks finding, loading and freeing resources, loading strings, and the identity of the
 * application's own module. A resource image is built in memory and registered as a module;
 * FindResource turns a name and type into a handle, LoadResource makes a copy from it, and
 * LockResource gives the pointer to the bytes. The kernel state is shared by the whole process, so
 * the fixture resets it before and after each of its tests, and tests compare kernel_counts to
 * show that nothing is left over.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "corvane/kernel/faults.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/resfile.h"
#include "corvane/kernel/state.h"
#include "win16/kernel.h"

using namespace corvane::kernel;

namespace {

// A string table block: sixteen length-prefixed strings, those not given empty.
std::vector<std::uint8_t> string_block(std::vector<std::pair<int, std::string>> strings) {
    // A string is one length byte and then its text, so an empty one takes a single 0 byte. With
    // only entry 0 set to "Sixteen" the block is 1 + 7 + 15 = 23 bytes.
    std::vector<std::uint8_t> block;
    for (int i = 0; i < 16; ++i) {
        std::string text;
        for (auto& [index, s] : strings) {
            if (index == i) {
                text = s;
            }
        }
        // The length has to fit in one byte, so a text must be at most 255 characters long.
        block.push_back(static_cast<std::uint8_t>(text.size()));
        block.insert(block.end(), text.begin(), text.end());
    }
    return block;
}

std::vector<std::uint8_t> bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

std::vector<std::uint8_t> test_image() {
    std::vector<std::uint8_t> image;
    append_res(image, ResName::from_ordinal(kResDialog), ResName::from_name("Page_One"), 0x1030,
               bytes("dialog one"));
    append_res(image, ResName::from_ordinal(kResBitmap), ResName::from_ordinal(7), 0x0010,
               bytes("bits"));
    append_res(image, ResName::from_name("Custom"), ResName::from_ordinal(3), 0x0030,
               bytes("custom"));
    // String blocks count from 1 and hold sixteen ids each: block 1 covers ids 0 to 15, block 2
    // starts at id 16. Entry 15 here is therefore string 15, and entry 0 of the next block is
    // string 16.
    append_res(image, ResName::from_ordinal(kResString), ResName::from_ordinal(1), 0x1030,
               string_block({{1, "Hello"}, {15, "Last of the first block"}}));
    append_res(image, ResName::from_ordinal(kResString), ResName::from_ordinal(2), 0x1030,
               string_block({{0, "Sixteen"}}));
    // Block 5 (ids 64 to 79) claims a string longer than the block.
    append_res(image, ResName::from_ordinal(kResString), ResName::from_ordinal(5), 0x1030,
               std::vector<std::uint8_t>{200, 'a', 'b'});
    return image;
}

// Registers the test image anew for each test. The image is a member, so its bytes last as long as
// the test uses module_.
class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        reset_kernel();
        image_ = test_image();
        module_ = register_module(image_, "testmod.dll");
        // A failure here also skips the test body, which could do nothing useful with a null
        // module.
        ASSERT_TRUE(module_);
    }
    void TearDown() override { reset_kernel(); }

    std::vector<std::uint8_t> image_;
    HINSTANCE module_;
};

} // namespace

TEST_F(Resources, FindsByNameOrdinalAndNumberString) {
    HRSRC page = FindResource(module_, "PAGE_ONE", RT_DIALOG);
    ASSERT_TRUE(page);
    // The image stores "Page_One"; names match in any case, and the same resource gives the same
    // handle each time.
    EXPECT_EQ(FindResource(module_, "page_one", RT_DIALOG), page);
    EXPECT_EQ(SizeofResource(module_, page), 10u);

    HRSRC bitmap = FindResource(module_, MAKEINTRESOURCE(7), RT_BITMAP);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(FindResource(module_, "#7", RT_BITMAP), bitmap);
    // A number written after '#' works for the type as well as the name: "#2" is the ordinal
    // behind RT_BITMAP.
    EXPECT_EQ(FindResource(module_, "#7", "#2"), bitmap);
    EXPECT_TRUE(FindResource(module_, MAKEINTRESOURCE(3), "custom"));
    EXPECT_NE(page, bitmap);
}

TEST_F(Resources, AMissingResourceIsNotFound) {
    struct Case {
        HINSTANCE module;
        LPCSTR name;
        LPCSTR type;
    };
    const Case cases[] = {
        {module_, "PAGE_TWO", RT_DIALOG}, // no such name
        {module_, "PAGE_ONE", RT_MENU},   // right name, wrong type
        {module_, MAKEINTRESOURCE(8), RT_BITMAP},
        {module_, "#7x", RT_BITMAP}, // not a number: a name, and there is none
        {module_, MAKEINTRESOURCE(0), RT_BITMAP},
        {module_, "", RT_DIALOG},
        {HINSTANCE(), "PAGE_ONE", RT_DIALOG},     // no module
        {main_instance(), "PAGE_ONE", RT_DIALOG}, // another module
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(FindResource(c.module, c.name, c.type));
    }
}

TEST_F(Resources, TheResourceTraceNamesWhatWasNotFound) {
    set_res_trace(true);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(FindResource(module_, "PAGE_TWO", RT_DIALOG));
    EXPECT_FALSE(FindResource(module_, MAKEINTRESOURCE(8), RT_BITMAP));
    EXPECT_TRUE(FindResource(module_, "PAGE_ONE", RT_DIALOG));
    char text[8];
    // Id 4711 would be in block 4711 / 16 + 1 = 295, which the image lacks. The trace must name
    // the string's id, not the block.
    EXPECT_EQ(LoadString(module_, 4711, text, sizeof text), 0);
    set_res_trace(false);
    // Tracing is off again but stderr is still captured, so a line about UNTRACED would break the
    // comparison below. The successful lookup above must not leave a line either.
    EXPECT_FALSE(FindResource(module_, "UNTRACED", RT_DIALOG));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[res] FindResource: no DIALOG \"PAGE_TWO\" in testmod.dll\n"
              "[res] FindResource: no BITMAP #8 in testmod.dll\n"
              "[res] LoadString: no string 4711 in testmod.dll\n");
}

TEST_F(Resources, LoadGivesAPrivateWritableCopyThatFreeReleases) {
    HRSRC page = FindResource(module_, "PAGE_ONE", RT_DIALOG);
    KernelCounts before = kernel_counts();
    HGLOBAL first = LoadResource(module_, page);
    HGLOBAL second = LoadResource(module_, page);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Loaded copies have a count of their own and do not appear among the global blocks.
    EXPECT_EQ(kernel_counts().loaded_resources, before.loaded_resources + 2);
    EXPECT_EQ(kernel_counts().global_blocks, before.global_blocks);

    auto* p = static_cast<char*>(LockResource(first));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "dialog one", 10), 0);
    // Changes the first copy only. The second copy and one loaded afterwards must still start with
    // 'd', which shows that neither the other copy nor the module's own bytes were touched.
    p[0] = 'D';
    EXPECT_EQ(std::memcmp(LockResource(second), "dialog one", 10), 0);
    HGLOBAL again = LoadResource(module_, page);
    EXPECT_EQ(std::memcmp(LockResource(again), "dialog one", 10), 0);
    UnlockResource(again);
    // FreeResource returns zero when it has released the copy, so EXPECT_FALSE means success here
    // and EXPECT_TRUE a refusal.
    EXPECT_FALSE(FreeResource(again));

    // A locked copy is not released under its holder; GlobalFree is not the way either.
    EXPECT_TRUE(FreeResource(first));
    // GlobalFree returns the handle it was given when it fails, and null when it succeeds.
    EXPECT_EQ(GlobalFree(first), first);
    UnlockResource(first);
    // With the lock gone the same call succeeds. Repeating it is refused, because the handle is
    // stale by then.
    EXPECT_FALSE(FreeResource(first));
    EXPECT_TRUE(FreeResource(first));
    EXPECT_EQ(LockResource(first), nullptr);
    UnlockResource(second);
    EXPECT_FALSE(FreeResource(second));
    EXPECT_EQ(kernel_counts(), before);

    // Neither a null handle nor an ordinary global block is a loaded resource, so both are
    // refused.
    EXPECT_TRUE(FreeResource(HGLOBAL()));
    EXPECT_TRUE(FreeResource(GlobalAlloc(GHND, 4)));
}

TEST_F(Resources, LoadRefusesAResourceOfAnotherModule) {
    HINSTANCE other = register_module(image_);
    HRSRC theirs = FindResource(other, "PAGE_ONE", RT_DIALOG);
    ASSERT_TRUE(theirs);
    // Both modules come from the same bytes, yet each lookup gives a handle that belongs to its
    // own module and is refused by the other.
    EXPECT_NE(theirs, FindResource(module_, "PAGE_ONE", RT_DIALOG));
    EXPECT_FALSE(LoadResource(module_, theirs));
    EXPECT_EQ(SizeofResource(module_, theirs), 0u);
    // A global block's value passed as an HRSRC is refused: a live handle is not enough, it must
    // also be of the resource kind.
    EXPECT_FALSE(LoadResource(other, HRSRC(GlobalAlloc(GHND, 4).value())));
}

TEST_F(Resources, LoadResourceHonoursItsFaultPoint) {
    HRSRC page = FindResource(module_, "PAGE_ONE", RT_DIALOG);
    // Armed with 1, the fault hits the next load only. The load after it works, and the final
    // count of 1 shows that the failed one left nothing counted.
    arm_fault(FaultPoint::LoadResource, 1);
    EXPECT_FALSE(LoadResource(module_, page));
    HGLOBAL loaded = LoadResource(module_, page);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(kernel_counts().loaded_resources, 1u);
}

TEST_F(Resources, UnregisteringLeavesLoadedCopiesValid) {
    HRSRC page = FindResource(module_, "PAGE_ONE", RT_DIALOG);
    HGLOBAL loaded = LoadResource(module_, page);
    std::size_t found_before = kernel_counts().live(HandleKind::Resource);
    ASSERT_TRUE(unregister_module(module_));
    // One lookup succeeded in this test, so exactly one resource handle goes away with the module.
    EXPECT_EQ(kernel_counts().live(HandleKind::Resource), found_before - 1);
    EXPECT_FALSE(unregister_module(module_));
    // The application's own module cannot be unregistered.
    EXPECT_FALSE(unregister_module(main_instance()));
    EXPECT_FALSE(FindResource(module_, "PAGE_ONE", RT_DIALOG));
    EXPECT_EQ(SizeofResource(module_, page), 0u);
    EXPECT_EQ(std::memcmp(LockResource(loaded), "dialog one", 10), 0);
    UnlockResource(loaded);
    EXPECT_FALSE(FreeResource(loaded));
}

TEST_F(Resources, LoadStringCopiesCutsAndTerminates) {
    struct Case {
        UINT id;
        int buffer_size;
        int result;
        const char* text;
    };
    // The block is id / 16 + 1 and the entry id % 16, so id 40 needs block 3, which does not
    // exist. The result leaves out the NUL: a buffer of 4 takes "Hel" and the NUL, and returns 3.
    const Case cases[] = {
        {1, 64, 5, "Hello"},    {15, 64, 23, "Last of the first block"},
        {16, 64, 7, "Sixteen"}, {1, 4, 3, "Hel"},
        {1, 1, 0, ""},          {2, 64, 0, ""}, // an empty string
        {40, 64, 0, ""},                        // no such block
        {64, 64, 0, ""},                        // a damaged block is not read past its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        char buffer[64];
        // Filled with a marker so that a write beyond the terminator shows. For "Hel" the NUL is
        // at index 3 and index 4 must still be '#'.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(LoadString(module_, c.id, buffer, c.buffer_size), c.result);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.result + 1], '#'); // nothing written past the NUL
    }
    // A size of 0 leaves no room even for the NUL, so the buffer must stay as it was.
    char buffer[8] = "keep";
    EXPECT_EQ(LoadString(module_, 1, buffer, 0), 0);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(LoadString(HINSTANCE(), 1, buffer, 8), 0);
}

TEST_F(Resources, ADamagedImageMakesNoModule) {
    // Twenty bytes end inside the first entry, whose name and data alone take 18 before its type,
    // flags and size are counted. The equal counts show that the refused image leaves no handle
    // behind.
    std::vector<std::uint8_t> damaged(image_.begin(), image_.begin() + 20);
    KernelCounts before = kernel_counts();
    EXPECT_FALSE(register_module(damaged));
    EXPECT_EQ(kernel_counts(), before);
}

TEST(Modules, TheApplicationModuleAndTaskAreStable) {
    HINSTANCE main = main_instance();
    ASSERT_TRUE(main);
    EXPECT_EQ(main_instance(), main);
    EXPECT_EQ(GetModuleHandle(nullptr), main);
    // A module is found by its file name with or without the extension and in any case. This
    // relies on the test program being called kernel_tests.
    EXPECT_EQ(GetModuleHandle("kernel_tests"), main);
    EXPECT_EQ(GetModuleHandle("KERNEL_TESTS.EXE"), main);
    EXPECT_FALSE(GetModuleHandle("nosuchmodule"));

    char path[512];
    int n = GetModuleFileName(main, path, sizeof path);
    EXPECT_GT(n, 0);
    EXPECT_NE(std::string(path).find("kernel_tests"), std::string::npos);
    // The path is cut to three characters and a NUL, and the NUL is not counted.
    EXPECT_EQ(GetModuleFileName(main, path, 4), 3);
    EXPECT_EQ(GetModuleFileName(HINSTANCE(), path, sizeof path), 0);

    HTASK task = GetCurrentTask();
    EXPECT_TRUE(task);
    // The application's module and task handles must survive a reset, unlike the modules
    // registered by the tests.
    reset_kernel();
    EXPECT_EQ(GetCurrentTask(), task);
    EXPECT_EQ(main_instance(), main);
}

TEST(Modules, EmbeddedImagesBecomeTheApplicationsResources) {
    // Static because the registration survives reset_kernel, as the last check shows, and so
    // outlasts this test's local variables.
    static const std::vector<std::uint8_t> image = [] {
        std::vector<std::uint8_t> out;
        append_res(out, ResName::from_ordinal(kResMenu), ResName::from_ordinal(2), 0x1030,
                   bytes("menu"));
        return out;
    }();
    register_embedded_resources(image);
    HRSRC menu = FindResource(main_instance(), MAKEINTRESOURCE(2), RT_MENU);
    ASSERT_TRUE(menu);
    EXPECT_EQ(SizeofResource(main_instance(), menu), 4u);
    reset_kernel();
    EXPECT_EQ(FindResource(main_instance(), MAKEINTRESOURCE(2), RT_MENU), menu);
}
