// corvane_add_resources: the compiled script is the executable's own resources
// before main runs.
#include <gtest/gtest.h>

#include <cstring>

#include "corvane/kernel/module.h"
#include "windows.h"

TEST(EmbeddedResources, AreTheApplicationModulesResources) {
    HINSTANCE instance = corvane::kernel::main_instance();
    HRSRC found = FindResource(instance, MAKEINTRESOURCE(7), RT_RCDATA);
    ASSERT_TRUE(found);
    // Two number bytes and two letters with no closing zero, so the exact size matters and memcmp
    // does the comparing.
    ASSERT_EQ(SizeofResource(instance, found), 4u);
    HGLOBAL loaded = LoadResource(instance, found);
    ASSERT_TRUE(loaded);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "\x01\x02ok", 4), 0);
    UnlockResource(loaded);
    // Zero is how FreeResource reports success.
    EXPECT_EQ(FreeResource(loaded), 0);

    char text[32] = {};
    // LoadString returns the characters copied without the closing zero: 8 for "Embedded".
    EXPECT_EQ(LoadString(instance, 3, text, sizeof text), 8);
    EXPECT_STREQ(text, "Embedded");
}
