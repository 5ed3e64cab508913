// Screenshots against golden images in tests/golden/sample/, compared pixel
// for pixel. CORVANE_UPDATE_GOLDEN=1 writes the shots as the new goldens
// instead (look at each one before committing it).
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace corvane::sample_test {

// Success when the PNG at `shot` has the golden's size and every pixel of it.
// On a mismatch the shot is kept beside the build's test output for a look.
::testing::AssertionResult matches_golden(const std::filesystem::path& shot,
                                          const std::string& golden_name);

// Success when two PNG files hold the same pixels.
::testing::AssertionResult same_pixels(const std::filesystem::path& a,
                                       const std::filesystem::path& b);

} // namespace corvane::sample_test
