// Libraries opened at run time: every function found, or none kept.
#include <gtest/gtest.h>

#include "corvane/kernel/library.h"

namespace {

using corvane::kernel::library_symbol;
using corvane::kernel::open_library;

TEST(Library, OpensTheLibraryAndFillsEverySlotOrNone) {
    double (*cosine)(double) = nullptr;
    double (*square_root)(double) = nullptr;
    std::string error;
    // Stops the test on failure, because the calls below go through pointers that only a
    // successful open fills.
    ASSERT_TRUE(open_library("libm.so.6",
                             {library_symbol("cos", cosine), library_symbol("sqrt", square_root)},
                             error))
        << error;
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(square_root(9.0), 3.0);

    // One function missing: the others found before it are forgotten.
    double (*missing)(double) = nullptr;
    // The first open left cos here, so the slot is cleared before the next call. It must be null
    // afterwards although cos comes before the missing name in the list.
    cosine = nullptr;
    EXPECT_FALSE(open_library(
        "libm.so.6", {library_symbol("cos", cosine), library_symbol("no_such_function", missing)},
        error));
    EXPECT_EQ(cosine, nullptr);
    EXPECT_NE(error.find("no_such_function"), std::string::npos) << error;

    EXPECT_FALSE(open_library("libcorvane-no-such-library.so.1", {library_symbol("cos", cosine)},
                              error));
    // The message names what failed: the function when a symbol is absent, the library when it
    // cannot be opened.
    EXPECT_NE(error.find("libcorvane-no-such-library"), std::string::npos) << error;
}

} // namespace
