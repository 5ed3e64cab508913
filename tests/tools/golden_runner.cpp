// Runs a program headless with a script in a fresh folder and compares the
// files the script wrote with their golden copies: PNG files pixel for pixel,
// window trees (.json) with their handles numbered in order of appearance (the
// values depend on every handle made before), anything else byte for byte. CORVANE_UPDATE_GOLDEN=1
// replaces the golden copies instead (look at them before committing).
//
//   golden_runner PROGRAM SCRIPT GOLDEN_DIR WORK_DIR FILE...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "corvane/gdi/surface.h"
#include "corvane/host/host.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary so that line endings reach the comparison unchanged. A file that cannot be
// opened gives an empty string rather than an error, which is why main checks that both files
// exist before it compares them.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Wraps a path in single quotes for the shell that std::system starts, so spaces and dollar signs
// stay literal. A single quote cannot be escaped inside such quotes, so each one closes the
// string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// Window handles become 1, 2, 3... in the order they first appear; 0 stays 0.
std::string normalise_handles(const std::string& json) {
    std::map<std::string, int> numbers;
    std::string out;
    std::size_t i = 0;
    while (i < json.size()) {
        // Finds whichever key comes next in the text. npos is the largest size_t, so a key that is
        // not found never passes the "at < best" test.
        std::size_t best = std::string::npos, key_len = 0;
        for (const char* key : {"\"hwnd\": ", "\"focus\": ", "\"active\": "}) {
            const std::size_t at = json.find(key, i);
            if (at < best) {
                best = at;
                key_len = std::string(key).size();
            }
        }
        if (best == std::string::npos) {
            out += json.substr(i);
            break;
        }
        const std::size_t from = best + key_len;
        std::size_t to = from;
        while (to < json.size() && std::isdigit(static_cast<unsigned char>(json[to]))) {
            ++to;
        }
        const std::string value = json.substr(from, to - from);
        out += json.substr(i, from - i);
        if (value == "0") {
            out += "0";
        } else {
            // The number is worked out before the insertion, and emplace keeps an entry that
            // already exists. Handles 500, 732, 500 therefore become 1, 2, 1, and two fields
            // naming the same window still agree.
            out += std::to_string(
                numbers.emplace(value, static_cast<int>(numbers.size()) + 1).first->second);
        }
        i = to;
    }
    return out;
}

// Empty when equal, else what differs.
std::string compare_png(const fs::path& actual, const fs::path& golden) {
    corvane::gdi::Surface a, g;
    std::string error;
    if (!corvane::host::read_png(actual.string(), a, error)) {
        return error;
    }
    if (!corvane::host::read_png(golden.string(), g, error)) {
        return error;
    }
    // Must come before the pixel loops, which use the bounds of one image to index both.
    if (a.width() != g.width() || a.height() != g.height()) {
        return "size " + std::to_string(a.width()) + "x" + std::to_string(a.height()) +
               ", golden " + std::to_string(g.width()) + "x" + std::to_string(g.height());
    }
    long differ = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != g.pixel(x, y)) {
                // Rows are scanned from the top, so the position kept is the topmost difference,
                // and the leftmost within that row.
                if (differ++ == 0) {
                    fx = x;
                    fy = y;
                }
            }
        }
    }
    if (!differ) {
        return {};
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "%ld pixels differ, the first at (%d, %d): %06X, golden %06X",
                  differ, fx, fy, a.pixel(fx, fy), g.pixel(fx, fy));
    return buf;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s PROGRAM SCRIPT GOLDEN_DIR WORK_DIR FILE...\n", argv[0]);
        return 2;
    }
    // The command below changes to the work folder first, so relative paths would no longer lead
    // to the program or the script.
    const fs::path program = fs::absolute(argv[1]);
    const fs::path script = fs::absolute(argv[2]);
    const fs::path golden_dir = fs::absolute(argv[3]);
    const fs::path work = fs::absolute(argv[4]);
    // Deletes everything in WORK_DIR, so a file left by an earlier run cannot pass for output of
    // this one. Never point it at a folder with contents worth keeping.
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string cmd = "cd " + quoted(work.string()) + " && " + quoted(program.string()) +
                            " --headless --script " + quoted(script.string());
    // On POSIX this is a wait status, not the plain exit code: a program that exits with 1 is
    // reported as 256.
    const int status = std::system(cmd.c_str());
    if (status != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", program.c_str(), status);
        return 1;
    }
    const bool update = std::getenv("CORVANE_UPDATE_GOLDEN") &&
                        std::string(std::getenv("CORVANE_UPDATE_GOLDEN")) == "1";
    int failures = 0;
    for (int i = 5; i < argc; ++i) {
        const fs::path actual = work / argv[i];
        const fs::path golden = golden_dir / argv[i];
        if (!fs::exists(actual)) {
            std::fprintf(stderr, "%s: not written by the script\n", argv[i]);
            ++failures;
            continue;
        }
        // Comes before the check for a golden copy, so an update can also create the first one. A
        // file the script failed to write still counts as a failure.
        if (update) {
            fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
            std::printf("%s: golden copy replaced\n", golden.c_str());
            continue;
        }
        if (!fs::exists(golden)) {
            std::fprintf(stderr, "%s: no golden copy\n", golden.c_str());
            ++failures;
            continue;
        }
        std::string diff;
        if (actual.extension() == ".png") {
            diff = compare_png(actual, golden);
        } else if (actual.extension() == ".json") {
            // Both sides are renumbered, so handles 500 and 900 match if they first appear at the
            // same place in the order.
            diff = normalise_handles(slurp(actual)) == normalise_handles(slurp(golden))
                       ? ""
                       : "contents differ";
        } else {
            diff = slurp(actual) == slurp(golden) ? "" : "contents differ";
        }
        if (!diff.empty()) {
            std::fprintf(stderr, "%s: %s (actual in %s)\n", argv[i], diff.c_str(), actual.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
