/*
 * Turns PNG files into surfaces and reduces their comparison to one gtest result that carries its
 * own explanation. Both public checks take the same path: each file is loaded, a read failure is
 * returned at once, and the two surfaces then go to a single pixel comparison. The golden check
 * adds an update mode ahead of that path and keeps a copy of the shot after a mismatch.
 */
#include "golden.h"

#include <cstdlib>

#include "corvane/gdi/surface.h"
#include "corvane/host/host.h"

#include "driver.h"

namespace corvane::sample_test {

namespace fs = std::filesystem;

namespace {

::testing::AssertionResult compare(const gdi::Surface& actual, const gdi::Surface& expected) {
    // Sizes must agree first, because the loops below use the bounds of actual to index both
    // surfaces.
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        return ::testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << ", expected "
               << expected.width() << "x" << expected.height();
    }
    long differing = 0;
    int first_x = -1;
    int first_y = -1;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                // The old count is tested before it grows, so only the first difference in row
                // order sets the position: with (5, 0) and (2, 1) differing, (5, 0) is reported.
                if (differing++ == 0) {
                    first_x = x;
                    first_y = y;
                }
            }
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    char colours[64];
    std::snprintf(colours, sizeof colours, "%06X instead of %06X",
                  static_cast<unsigned>(actual.pixel(first_x, first_y)),
                  static_cast<unsigned>(expected.pixel(first_x, first_y)));
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << first_x
                                         << ", " << first_y << "): " << colours;
}

::testing::AssertionResult load(const fs::path& path, gdi::Surface& out) {
    std::string error;
    if (!host::read_png(path.string(), out, error)) {
        return ::testing::AssertionFailure() << "cannot read " << path << ": " << error;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult matches_golden(const fs::path& shot, const std::string& golden_name) {
    const fs::path golden = source_dir() / "tests" / "golden" / "sample" / golden_name;
    const char* update = std::getenv("CORVANE_UPDATE_GOLDEN");
    // Only the exact value "1" selects the update; unset, empty or "0" still compares. The shot is
    // copied without being decoded.
    if (update != nullptr && std::string(update) == "1") {
        fs::create_directories(golden.parent_path());
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
        return ::testing::AssertionSuccess() << "wrote " << golden;
    }
    gdi::Surface actual;
    gdi::Surface expected;
    if (auto loaded = load(shot, actual); !loaded) {
        return loaded;
    }
    // Checked after the shot has loaded, so an unreadable shot is reported ahead of a missing
    // golden.
    if (!fs::exists(golden)) {
        return ::testing::AssertionFailure()
               << "no golden image " << golden << " (CORVANE_UPDATE_GOLDEN=1 makes it)";
    }
    if (auto loaded = load(golden, expected); !loaded) {
        return loaded;
    }
    ::testing::AssertionResult result = compare(actual, expected);
    if (!result) {
        const fs::path kept = fs::path(CORVANE_TEST_OUTPUT_DIR) / golden_name;
        // The golden name may contain subfolders, so the parent of the full path is created before
        // the copy.
        fs::create_directories(kept.parent_path());
        fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
        result << "; the shot is kept as " << kept;
    }
    return result;
}

::testing::AssertionResult same_pixels(const fs::path& a, const fs::path& b) {
    gdi::Surface first;
    gdi::Surface second;
    if (auto loaded = load(a, first); !loaded) {
        return loaded;
    }
    if (auto loaded = load(b, second); !loaded) {
        return loaded;
    }
    return compare(first, second);
}

} // namespace corvane::sample_test
