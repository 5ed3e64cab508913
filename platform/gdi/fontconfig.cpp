// Outline fonts through the system's font configuration, for the faces whose
// files lie outside the folders the mapper knows. libfontconfig is opened on
// first use: a program whose fonts are all found in those folders, as on the
// machines install-deps.sh sets up, never maps it.
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <tuple>

#include "corvane/kernel/library.h"
#include "font.h"

namespace corvane::gdi::detail {

namespace {

// Finds the outline font file that stands for a family and style by asking fontconfig, and
// remembers every answer, even the lack of one. find_system_font looks in its map first; on a miss
// fontconfig() opens the library and fills this table of entry points, and match builds a pattern,
// runs the substitutions and reads the file, face index and style from the result. The pointers
// take their types from the fontconfig header through decltype, and calls have to go through a
// table that fontconfig() returned as non-null.
struct Fc {
    decltype(&::FcPatternCreate) FcPatternCreate = nullptr;
    decltype(&::FcPatternDestroy) FcPatternDestroy = nullptr;
    decltype(&::FcPatternAddString) FcPatternAddString = nullptr;
    decltype(&::FcPatternAddInteger) FcPatternAddInteger = nullptr;
    decltype(&::FcPatternAddBool) FcPatternAddBool = nullptr;
    decltype(&::FcPatternGetString) FcPatternGetString = nullptr;
    decltype(&::FcPatternGetInteger) FcPatternGetInteger = nullptr;
    decltype(&::FcPatternGetBool) FcPatternGetBool = nullptr;
    decltype(&::FcConfigSubstitute) FcConfigSubstitute = nullptr;
    decltype(&::FcDefaultSubstitute) FcDefaultSubstitute = nullptr;
    decltype(&::FcFontMatch) FcFontMatch = nullptr;
    decltype(&::FcFini) FcFini = nullptr;
};

// The outcome is held in a function-local static, so the open is tried once: after a failure each
// later call returns null without trying again.
const Fc* fontconfig() {
    static Fc fc;
    static const bool loaded = [] {
        using kernel::library_symbol;
        std::string error;
        const bool ok = kernel::open_library(
            "libfontconfig.so.1",
            {library_symbol("FcPatternCreate", fc.FcPatternCreate),
             library_symbol("FcPatternDestroy", fc.FcPatternDestroy),
             library_symbol("FcPatternAddString", fc.FcPatternAddString),
             library_symbol("FcPatternAddInteger", fc.FcPatternAddInteger),
             library_symbol("FcPatternAddBool", fc.FcPatternAddBool),
             library_symbol("FcPatternGetString", fc.FcPatternGetString),
             library_symbol("FcPatternGetInteger", fc.FcPatternGetInteger),
             library_symbol("FcPatternGetBool", fc.FcPatternGetBool),
             library_symbol("FcConfigSubstitute", fc.FcConfigSubstitute),
             library_symbol("FcDefaultSubstitute", fc.FcDefaultSubstitute),
             library_symbol("FcFontMatch", fc.FcFontMatch), library_symbol("FcFini", fc.FcFini)},
            error);
        // The configuration that the first match loads is freed when the program ends.
        if (ok) {
            std::atexit([] { fc.FcFini(); });
        }
        return ok;
    }();
    return loaded ? &fc : nullptr;
}

// FcFontMatch gives the nearest font, not necessarily the one asked for, so the returned flags
// describe the file found: a bold request can come back with bold false.
std::optional<SystemFont> match(const Fc& fc, const std::string& family, bool bold, bool italic) {
    FcPattern* want = fc.FcPatternCreate();
    if (!want) {
        return std::nullopt;
    }
    fc.FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    fc.FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.FcPatternAddInteger(want, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fc.FcPatternAddBool(want, FC_OUTLINE, FcTrue);
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern. The
    // null configuration means the current one.
    fc.FcConfigSubstitute(nullptr, want, FcMatchPattern);
    fc.FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* found = fc.FcFontMatch(nullptr, want, &result);
    fc.FcPatternDestroy(want);
    if (!found) {
        return std::nullopt;
    }
    std::optional<SystemFont> out;
    FcChar8* file = nullptr;
    FcBool outline = FcFalse;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    // A bitmap face is no outline fallback, whatever the configuration prefers.
    if (fc.FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file &&
        fc.FcPatternGetBool(found, FC_OUTLINE, 0, &outline) == FcResultMatch && outline) {
        // The results go unchecked because a missing property leaves the preset value: face 0,
        // regular weight, roman slant.
        fc.FcPatternGetInteger(found, FC_INDEX, 0, &index);
        fc.FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
        fc.FcPatternGetInteger(found, FC_SLANT, 0, &slant);
        // Demibold and heavier count as bold, medium does not; oblique counts as italic. The path
        // copies `file`, whose characters belong to `found` and go with it below.
        out = SystemFont{reinterpret_cast<const char*>(file), index, weight >= FC_WEIGHT_DEMIBOLD,
                         slant != FC_SLANT_ROMAN};
    }
    fc.FcPatternDestroy(found);
    return out;
}

} // namespace

std::optional<SystemFont> find_system_font(const std::string& family, bool bold, bool italic) {
    static std::map<std::tuple<std::string, bool, bool>, std::optional<SystemFont>> found;
    const auto key = std::make_tuple(family, bold, italic);
    // An entry holding nullopt is a hit as well, so a family without a font costs one match. The
    // key is the exact spelling: "Arial" and "arial" get separate entries.
    if (auto it = found.find(key); it != found.end()) {
        return it->second;
    }
    const Fc* fc = fontconfig();
    return found[key] = fc ? match(*fc, family, bold, italic) : std::nullopt;
}

} // namespace corvane::gdi::detail
