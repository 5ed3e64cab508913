// Fonts: the font mapper from face names to installed files, realised fonts
// through FreeType (bitmap strikes and monochrome-hinted outlines), synthetic
// bold and italic, and the glyph caches.
//
// Sections:
//   Folders          where font files are looked for
//   Face table       the classic face names and the files behind them
//   Strikes          the sizes a bitmap font file holds
//   Mapping          LOGFONT to a realised font
//   RealFont         metrics and glyphs
//   Public           describe_font, set_font_directories, clear_glyph_caches
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_WINFONTS_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "corvane/gdi/text.h"
#include "corvane/kernel/codepage.h"
#include "font.h"
#include "internal.h"

namespace corvane::gdi::detail {
namespace {

// Initialised once, on the first call. A failed FT_Init_FreeType is remembered as null, so callers
// test the result before opening a face.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// ---- Folders ----------------------------------------------------------------

std::vector<std::filesystem::path> default_folders() {
    // A set, non-empty variable replaces the built-in folders entirely. It is split at colons and
    // empty items are dropped: "/a::/b" gives /a and /b, while ":" alone gives an empty list.
    if (const char* env = std::getenv("CORVANE_FONT_DIRS"); env && *env) {
        std::vector<std::filesystem::path> out;
        std::string_view list(env);
        while (!list.empty()) {
            auto colon = list.find(':');
            std::string_view item = list.substr(0, colon);
            if (!item.empty()) {
                out.emplace_back(std::string(item));
            }
            if (colon == std::string_view::npos) {
                break;
            }
            list.remove_prefix(colon + 1);
        }
        return out;
    }
    return {"/usr/share/wine/fonts", "/usr/share/fonts/truetype/liberation",
            "/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/dejavu"};
}

// One size of a bitmap font file: face `index` of the file.
struct Strike {
    // FreeType's face index within the file; RealFont::open passes it back to FT_New_Face to get
    // this very size.
    long index = 0;
    // The whole cell in pixels, internal leading included. Taking internal_leading off gives the
    // character height that a negative lfHeight asks for.
    int height = 0;
    int internal_leading = 0;
    int weight = FW_NORMAL;
};

// The state behind the mapper: where to look, what the looking found, and the realised fonts
// themselves. The four maps are caches that reset_fonts empties together; folders and system_fonts
// are settings and survive it.
struct FontState {
    std::vector<std::filesystem::path> folders = default_folders();
    // Outline faces missing from the folders are asked of the system's font
    // configuration: with the default folders, or when set_font_directories says so.
    bool system_fonts = !std::getenv("CORVANE_FONT_DIRS") || !*std::getenv("CORVANE_FONT_DIRS");
    // A name that was not found is kept as nullopt, so a missing file costs one search of the
    // folders until the next reset.
    std::map<std::string, std::optional<std::filesystem::path>> found; // file name to path
    std::map<std::filesystem::path, std::vector<Strike>> strikes;
    // Owns the realised fonts. FontObject::real points into this map or into fallbacks, so erasing
    // an entry requires clearing those pointers first, as reset_fonts does.
    std::map<RealFont::Request, std::unique_ptr<RealFont>> fonts;
    // Box fonts for requests that no file could serve, keyed by the requested face name and the
    // cell height.
    std::map<std::pair<std::string, int>, std::unique_ptr<RealFont>> fallbacks;
};

// Allocated on first use and not destroyed at exit, so references to the state and its fonts stay
// good while other static objects are torn down.
FontState& fonts() {
    static FontState* s = new FontState;
    return *s;
}

// Resolves a file name to an installed path and caches the answer, hit or miss. A file copied into
// a folder after a miss is therefore not seen until reset_fonts clears the cache.
std::optional<std::filesystem::path> find_file(const std::string& name) {
    auto& found = fonts().found;
    if (auto it = found.find(name); it != found.end()) {
        return it->second;
    }
    std::optional<std::filesystem::path> result;
    std::error_code ec;
    if (std::filesystem::path(name).is_absolute()) {
        // A file AddFontResource added, wherever it lies.
        if (std::filesystem::is_regular_file(name, ec)) {
            result = name;
        }
    } else {
        // The first folder that holds the file wins, so the order of the folders is their
        // priority.
        for (const auto& folder : fonts().folders) {
            auto candidate = folder / name;
            if (std::filesystem::is_regular_file(candidate, ec)) {
                result = candidate;
                break;
            }
        }
    }
    found[name] = result;
    return result;
}

// ---- Face table -------------------------------------------------------------

struct FaceEntry {
    // Plain pointers: string literals for the built-in table, but for an added font they point
    // into the AddedFont that holds the entry, and are good just as long as it lives at the same
    // address.
    const char* name;
    std::vector<const char*> aliases;
    bool raster;
    // Bitmap fonts: the .fon files whose strikes make up the face. Outline fonts:
    // regular, bold, italic and bold italic.
    std::vector<const char*> files;
    const char* fallback; // the face to try when no file of this one is installed
    BYTE pitch_family;
};

const std::vector<FaceEntry>& face_table() {
    static const std::vector<FaceEntry> table = {
        {"MS Sans Serif", {}, true, {"sserife.fon"}, "Arial", VARIABLE_PITCH | FF_SWISS},
        {"Arial",
         {"Helv", "Helvetica", "Swiss", "Arial MT"},
         false,
         {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
          "LiberationSans-BoldItalic.ttf"},
         "DejaVu Sans",
         VARIABLE_PITCH | FF_SWISS},
        {"Times New Roman",
         {"Tms Rmn", "Times", "MS Serif", "Roman"},
         false,
         {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
          "LiberationSerif-BoldItalic.ttf"},
         "DejaVu Sans",
         VARIABLE_PITCH | FF_ROMAN},
        {"Courier New",
         {"Modern"},
         false,
         {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
          "LiberationMono-BoldItalic.ttf"},
         "DejaVu Sans Mono",
         FIXED_PITCH | FF_MODERN},
        {"Courier", {}, true, {"coure.fon"}, "Courier New", FIXED_PITCH | FF_MODERN},
        {"System", {}, true, {"vgasys.fon"}, "MS Sans Serif", VARIABLE_PITCH | FF_SWISS},
        {"Fixedsys", {"Terminal"}, true, {"vgafix.fon"}, "Courier New", FIXED_PITCH | FF_MODERN},
        {"Small Fonts", {}, true, {"smalle.fon"}, "MS Sans Serif", VARIABLE_PITCH | FF_SWISS},
        {"DejaVu Sans",
         {},
         false,
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
          "DejaVuSans-BoldOblique.ttf"},
         nullptr,
         VARIABLE_PITCH | FF_SWISS},
        {"DejaVu Sans Mono",
         {},
         false,
         {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
          "DejaVuSansMono-BoldOblique.ttf"},
         "DejaVu Sans",
         FIXED_PITCH | FF_MODERN},
    };
    return table;
}

// A font file AddFontResource added: its face, one file, no fallback.
struct AddedFont {
    // The entry below points at the characters of this string and of file, so neither may change
    // once the entry is built.
    std::string face;
    std::string file; // absolute
    int fonts = 0;    // faces in the file
    // Counts calls of add_font_file against calls of remove_font_file; the font goes away when
    // this reaches zero.
    int uses = 0;     // AddFontResource calls not yet undone
    FaceEntry entry;
};

// A list, so that each entry keeps its address while others come and go.
std::list<AddedFont>& added_fonts() {
    static auto* added = new std::list<AddedFont>;
    return *added;
}

// Compares without regard to case. The cast to unsigned char is required because std::tolower is
// undefined for negative values, which a plain char above 127 can be.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Looks a name up among the built-in faces and their aliases, then among the added fonts, ignoring
// case. The first match wins: "helv" gives the Arial entry, and an added font whose name is
// already in the table is not reached by it.
const FaceEntry* face_named(std::string_view name) {
    for (const FaceEntry& f : face_table()) {
        if (same_name(f.name, name)) {
            return &f;
        }
        for (const char* alias : f.aliases) {
            if (same_name(alias, name)) {
                return &f;
            }
        }
    }
    for (const AddedFont& f : added_fonts()) {
        if (same_name(f.face, name)) {
            return &f.entry;
        }
    }
    return nullptr;
}

// A face the mapper has no entry for goes by its family, as the classic mapper
// falls back on the pitch and family bits.
const FaceEntry* face_for_family(const LOGFONT& lf) {
    // The high four bits hold the family and the low two the pitch. Roman is tested before the
    // pitch, so a fixed-pitch roman request still gets Times New Roman, while a fixed pitch with
    // no family gets Courier New.
    int family = lf.lfPitchAndFamily & 0xF0;
    if (family == FF_ROMAN) {
        return face_named("Times New Roman");
    }
    if (family == FF_MODERN || (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH) {
        return face_named("Courier New");
    }
    if (family == FF_DONTCARE && lf.lfFaceName[0] == 0) {
        return face_named("System");
    }
    return face_named("Arial");
}

// ---- Strikes ----------------------------------------------------------------

const std::vector<Strike>& strikes_of(const std::filesystem::path& file) {
    auto& cache = fonts().strikes;
    if (auto it = cache.find(file); it != cache.end()) {
        return it->second;
    }
    // The entry is created before the file is opened, so a file that yields nothing is remembered
    // as having no strikes. The reference returned stays good until reset_fonts, since std::map
    // does not move its elements.
    std::vector<Strike>& out = cache[file];
    FT_Library lib = library();
    if (!lib) {
        return out;
    }
    // The number of faces is known only once one has been opened, so the loop starts at face 0 and
    // reads num_faces from the face in hand to decide whether to go on.
    for (long i = 0;; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, file.c_str(), i, &face) != 0) {
            break;
        }
        FT_WinFNT_HeaderRec h{};
        // Faces without a Windows FNT header are skipped, but i still counts them, so the stored
        // index remains the one in the file.
        if (FT_Get_WinFNT_Header(face, &h) == 0) {
            out.push_back({i, h.pixel_height, h.internal_leading, h.weight});
        }
        long count = face->num_faces;
        FT_Done_Face(face);
        if (i + 1 >= count) {
            break;
        }
    }
    return out;
}

// ---- Mapping ----------------------------------------------------------------

// The default size: 8 points at 96 dpi, an 11-pixel character height.
constexpr int kDefaultCharHeight = 11;

// Chooses the file, face index and synthetic styles for one face, or returns nullopt when it has
// no file to use, which sends realise on to the fallback. For an outline face the result still
// carries the raw lfHeight and lfWidth, and settle_outline_size must convert them before the
// request is opened or used as a key.
std::optional<RealFont::Request> request_for(const FaceEntry& entry, const LOGFONT& lf) {
    RealFont::Request r;
    r.face = entry.name;
    r.raster = entry.raster;
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    bool italic = lf.lfItalic != 0;
    if (entry.raster) {
        // The largest strike that fits the request, else the smallest there is.
        bool by_char = lf.lfHeight <= 0;
        // A negative height asks for a character height, a positive one for a cell height, and
        // zero for the default character height.
        int want = lf.lfHeight < 0   ? -lf.lfHeight
                   : lf.lfHeight > 0 ? lf.lfHeight
                                     : kDefaultCharHeight;
        std::optional<std::pair<std::filesystem::path, Strike>> best, smallest;
        auto size = [&](const Strike& s) {
            return by_char ? s.height - s.internal_leading : s.height;
        };
        for (const char* name : entry.files) {
            auto file = find_file(name);
            if (!file) {
                continue;
            }
            // With strikes of cell 13 with leading 2 and cell 16 with leading 3, lfHeight -12
            // compares 11 and 13 against 12 and takes the 13-pixel cell; lfHeight 16 compares the
            // cells themselves and takes the second. Equal sizes keep the strike met first.
            for (const Strike& s : strikes_of(*file)) {
                if (size(s) <= want && (!best || size(s) > size(best->second))) {
                    best = {{*file, s}};
                }
                if (!smallest || size(s) < size(smallest->second)) {
                    smallest = {{*file, s}};
                }
            }
        }
        if (!best) {
            best = smallest;
        }
        if (!best) {
            return std::nullopt;
        }
        // The two ppem fields keep their defaults for a bitmap face, so different requested
        // heights that land on one strike make equal requests and share one RealFont.
        r.file = best->first;
        r.index = best->second.index;
        // Bold is smeared on only if the chosen strike is not already bold. Bitmap faces have no
        // italic files in this scheme, so italic is slanted here.
        r.synthetic_bold = bold && best->second.weight < FW_SEMIBOLD;
        r.synthetic_italic = italic;
        return r;
    }
    // Indexes files in their declared order: 0 regular, 1 bold, 2 italic, 3 bold italic. An added
    // font has a single file, so its styled requests fall through to that file with synthetic
    // styles.
    std::size_t which = (bold ? 1 : 0) + (italic ? 2 : 0);
    std::optional<std::filesystem::path> file;
    if (which < entry.files.size()) {
        file = find_file(entry.files[which]);
    }
    // With the styled file missing, the regular one stands in and both requested styles are
    // synthesised; a bold italic request does not try the plain bold file.
    if (!file) {
        file = find_file(entry.files[0]);
        r.synthetic_bold = bold;
        r.synthetic_italic = italic;
    } else if (italic && which != 2 && which != 3) {
        r.synthetic_italic = true;
    }
    r.index = 0;
    // Asked only after the folders have failed. The match may already have one of the styles, so
    // the synthetic flags are worked out again from what was found: a bold request answered by a
    // bold face needs no smearing.
    if (!file && fonts().system_fonts) {
        if (auto system = find_system_font(entry.name, bold, italic)) {
            file = system->file;
            r.index = system->index;
            r.synthetic_bold = bold && !system->bold;
            r.synthetic_italic = italic && !system->italic;
        }
    }
    if (!file) {
        return std::nullopt;
    }
    r.file = *file;
    // Sizes are worked out when the face is open: a positive height is the cell.
    r.ppem = lf.lfHeight;
    r.width_ppem = lf.lfWidth;
    return r;
}

// Opens the face to turn a cell height or a width into pixels per em.
void settle_outline_size(RealFont::Request& r) {
    int height = r.ppem;
    int width = r.width_ppem;
    // A negative height is already in pixels per em and zero means the default. A positive height
    // gets the default for now and keeps it if the face cannot be opened.
    r.ppem = height < 0 ? -height : kDefaultCharHeight;
    r.width_ppem = 0;
    FT_Library lib = library();
    FT_Face face = nullptr;
    if (!lib || FT_New_Face(lib, r.file.c_str(), r.index, &face) != 0) {
        return;
    }
    // A face that reports no units per em is treated as having 2048, which also keeps the
    // divisions below from dividing by zero.
    int em = face->units_per_EM ? face->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (height > 0) {
        // The largest size whose cell (hinted ascent plus descent) fits the height.
        int cell = os2 && os2->usWinAscent + os2->usWinDescent > 0
                       ? os2->usWinAscent + os2->usWinDescent
                       : face->ascender - face->descender;
        // A first estimate from the unhinted cell, which the loop below corrects downwards. With
        // em 2048, ascent 1900, descent 500 and height 16, it is 16 * 2048 / 2400 = 13.65, so 14.
        r.ppem =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * em / cell)));
        // The cell in whole pixels at a given size. FreeType's metrics are in 64ths of a pixel, so
        // adding 63 and shifting by 6 rounds up; the descender is negative and is negated first.
        // The rounding matches RealFont::open, so the size settled here gives the height reported
        // there.
        auto cell_at = [&](int ppem) {
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) {
                return 0;
            }
            const FT_Size_Metrics& sm = face->size->metrics;
            return static_cast<int>(((sm.ascender + 63) >> 6) + ((-sm.descender + 63) >> 6));
        };
        // In the example above, size 14 rounds to 13 + 4 = 17 rows and size 13 to 17 again, both
        // too tall; size 12 gives 12 + 3 = 15 and is kept. A size that cannot be set counts as 0
        // and ends the search.
        while (r.ppem > 1 && cell_at(r.ppem) > height) {
            --r.ppem;
        }
    }
    // Stretches the font so that its average character is lfWidth pixels wide. With an average of
    // 1024 units in an em of 2048, size 12 averages 6 pixels, so a width of 9 gives 12 * 9 / 6 =
    // 18 horizontal pixels per em.
    if (width > 0 && os2 && os2->xAvgCharWidth > 0) {
        double avg = static_cast<double>(os2->xAvgCharWidth) * r.ppem / em;
        r.width_ppem = std::max(1, static_cast<int>(std::lround(r.ppem * width / avg)));
        // Zero stands for no stretching. Folding an equal width into it lets this request share a
        // RealFont with one that named no width.
        if (r.width_ppem == r.ppem) {
            r.width_ppem = 0;
        }
    }
    FT_Done_Face(face);
}

// Turns a LOGFONT into a realised font, following the fallback faces and ending with a font of
// boxes, so it has a result for any request. The font belongs to FontState; the reference is good
// until reset_fonts.
RealFont& realise(const LOGFONT& lf) {
    FontState& fs = fonts();
    const FaceEntry* entry = face_named(lf.lfFaceName);
    if (!entry) {
        entry = face_for_family(lf);
    }
    // Follow the fallbacks until a face has its files installed.
    for (int hops = 0; entry && hops < 8; ++hops) {
        // System, for example, can go on to MS Sans Serif, then Arial, then DejaVu Sans, with
        // request_for run afresh at each face because the next one may be an outline. The hop
        // limit ends the walk even if the entries formed a ring.
        if (auto request = request_for(*entry, lf)) {
            if (!request->raster) {
                // Must come before the lookup, since the settled sizes are part of the key.
                settle_outline_size(*request);
            }
            auto& slot = fs.fonts[*request];
            if (!slot) {
                slot = RealFont::open(*request);
            }
            if (slot) {
                return *slot;
            }
            // Indexing the map has already inserted an empty slot; it is taken out again because
            // clear_glyph_caches dereferences each entry without a test.
            fs.fonts.erase(*request);
        }
        entry = entry->fallback ? face_named(entry->fallback) : nullptr;
    }
    // The box font is sized by its cell, so a character height is scaled by 13/11, the ratio of
    // the default cell to the default character height: -11 gives 13 and -20 gives 23.
    int cell = lf.lfHeight < 0 ? -lf.lfHeight * 13 / 11 : lf.lfHeight > 0 ? lf.lfHeight : 13;
    auto& slot = fs.fallbacks[{lf.lfFaceName, cell}];
    if (!slot) {
        slot = RealFont::fallback(lf.lfFaceName, cell);
    }
    return *slot;
}

} // namespace

// The key order of the font cache. It has to cover each field that changes how a font looks, or
// two different requests would share one RealFont.
bool RealFont::Request::operator<(const Request& o) const {
    return std::tie(face, file, index, raster, ppem, width_ppem, synthetic_bold, synthetic_italic) <
           std::tie(o.face, o.file, o.index, o.raster, o.ppem, o.width_ppem, o.synthetic_bold,
                    o.synthetic_italic);
}

// Sizes and weight come from the realised font, but italic, underline and strikeout come from the
// LOGFONT, because the RealFont is shared by logical fonts that differ in underline and strikeout.
TEXTMETRIC text_metrics(const FontMetrics& m, const LOGFONT& lf) {
    TEXTMETRIC tm{};
    tm.tmHeight = static_cast<SHORT>(m.height);
    tm.tmAscent = static_cast<SHORT>(m.ascent);
    tm.tmDescent = static_cast<SHORT>(m.descent);
    tm.tmInternalLeading = static_cast<SHORT>(m.internal_leading);
    tm.tmExternalLeading = static_cast<SHORT>(m.external_leading);
    tm.tmAveCharWidth = static_cast<SHORT>(m.ave_width);
    tm.tmMaxCharWidth = static_cast<SHORT>(m.max_width);
    tm.tmWeight = static_cast<SHORT>(m.weight);
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = m.first_char;
    tm.tmLastChar = m.last_char;
    tm.tmDefaultChar = m.default_char;
    tm.tmBreakChar = m.break_char;
    tm.tmPitchAndFamily = m.pitch_family;
    tm.tmCharSet = m.charset;
    tm.tmOverhang = static_cast<SHORT>(m.overhang);
    // The same 96 dpi that the default height assumes.
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    return tm;
}

// Lists fonts for enumeration. With a null face it gives one entry per installed face at the
// default size; with a name it gives the real styles of an outline face or the sizes of a bitmap
// face. An unknown name gives an empty list.
std::vector<ListedFont> list_fonts(LPCSTR face) {
    std::vector<ListedFont> out;
    // The font CreateFontIndirect makes for `lf`, when it is this face's own.
    auto add = [&](const FaceEntry& entry, LOGFONT lf) {
        // The copy stops one character short of the buffer; the terminator is there because the
        // callers pass a zeroed LOGFONT.
        std::strncpy(lf.lfFaceName, entry.name, LF_FACESIZE - 1);
        auto request = request_for(entry, lf);
        // Synthetic styles are left out, so a face with just a regular file is listed once and not
        // four times.
        if (!request || request->synthetic_bold || request->synthetic_italic) {
            return;
        }
        const RealFont& font = realise(lf);
        // realise may have moved on to a fallback face or to the box font, which has no file. Such
        // a result is not this face's own and is dropped.
        if (font.request().face != entry.name || !font.request().file.has_filename()) {
            return;
        }
        ListedFont f;
        f.real = font.metrics();
        f.metrics = text_metrics(f.real, lf);
        f.type = entry.raster ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE;
        LOGFONT& l = f.log;
        // Positive, so passing this LOGFONT back asks for the same cell height.
        l.lfHeight = f.metrics.tmHeight;
        l.lfWidth = f.metrics.tmAveCharWidth;
        l.lfWeight = f.metrics.tmWeight;
        l.lfItalic = lf.lfItalic;
        l.lfCharSet = f.metrics.tmCharSet;
        l.lfOutPrecision = entry.raster ? OUT_STRING_PRECIS : OUT_STROKE_PRECIS;
        l.lfClipPrecision = CLIP_STROKE_PRECIS;
        l.lfQuality = entry.raster ? DRAFT_QUALITY : PROOF_QUALITY;
        // TEXTMETRIC's pitch bit is set for a variable pitch; LOGFONT names the pitch.
        l.lfPitchAndFamily = static_cast<BYTE>(
            (f.metrics.tmPitchAndFamily & 0xF0) |
            ((f.metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH));
        std::memcpy(l.lfFaceName, lf.lfFaceName, LF_FACESIZE);
        out.push_back(f);
    };
    if (!face) {
        for (const FaceEntry& entry : face_table()) {
            add(entry, LOGFONT{});
        }
        for (const AddedFont& f : added_fonts()) {
            // Skips an added font whose name leads to another entry, either a built-in face or one
            // added earlier, since creating a font by that name would not reach it.
            if (face_named(f.face) == &f.entry) {
                add(f.entry, LOGFONT{});
            }
        }
        return out;
    }
    const FaceEntry* entry = face_named(face);
    if (!entry) {
        return out;
    }
    if (!entry->raster) {
        // Bit 0 is bold and bit 1 is italic, the same numbering that request_for uses for the
        // files.
        for (int style = 0; style < 4; ++style) {
            LOGFONT lf{};
            lf.lfWeight = style & 1 ? FW_BOLD : FW_NORMAL;
            lf.lfItalic = style & 2 ? 1 : 0;
            add(*entry, lf);
        }
        return out;
    }
    // Each strike once, smallest first, by its cell height.
    std::vector<int> heights;
    for (const char* name : entry->files) {
        if (auto file = find_file(name)) {
            for (const Strike& s : strikes_of(*file)) {
                heights.push_back(s.height);
            }
        }
    }
    std::sort(heights.begin(), heights.end());
    // std::unique drops only neighbouring duplicates, hence the sort before it. Strikes that share
    // a cell height are listed once.
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    for (int h : heights) {
        LOGFONT lf{};
        // A positive height compares whole cells, so the largest strike that fits is exactly the
        // one of this height.
        lf.lfHeight = static_cast<SHORT>(h);
        add(*entry, lf);
    }
    return out;
}

namespace {

// The file a program names: as given (from the current folder), else in the
// font folders; absolute, or empty when there is none.
std::string font_file_path(LPCSTR name) {
    std::error_code ec;
    std::filesystem::path path(name);
    if (!std::filesystem::is_regular_file(path, ec)) {
        // Searches by the last component alone, so a program's own path to a missing file still
        // finds an installed file of that name.
        auto in_folders = find_file(path.filename().string());
        if (!in_folders) {
            return {};
        }
        path = *in_folders;
    }
    // Made absolute and normalised so that different spellings compare equal: from /app,
    // "x/../a.ttf" and "a.ttf" both become /app/a.ttf. find_file also relies on the absolute form
    // when the mapper later asks for it.
    return std::filesystem::absolute(path, ec).lexically_normal().string();
}

} // namespace

// Registers a font file and returns the number of faces in it, or 0 on failure. Adding the same
// file again raises its use count without opening it. The name and pitch are taken from face 0.
int add_font_file(LPCSTR file_name) {
    FT_Library lib = library();
    // IS_INTRESOURCE has to be tested before the first character is read, because such a value is
    // a small number and not an address.
    if (!lib || !file_name || IS_INTRESOURCE(file_name) || !*file_name) {
        return 0;
    }
    const std::string path = font_file_path(file_name);
    if (path.empty()) {
        return 0;
    }
    for (AddedFont& f : added_fonts()) {
        if (f.file == path) {
            ++f.uses;
            return f.fonts;
        }
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        return 0;
    }
    const bool raster = !FT_IS_SCALABLE(face);
    const bool fixed = FT_IS_FIXED_WIDTH(face);
    const int count = static_cast<int>(face->num_faces);
    const std::string family = face->family_name ? face->family_name : "";
    FT_Done_Face(face);
    // lfFaceName holds LF_FACESIZE characters with the terminator, so a longer name could not be
    // asked for through a LOGFONT.
    if (family.empty() || family.size() >= LF_FACESIZE) {
        return 0;
    }
    AddedFont& f = added_fonts().emplace_back();
    f.face = family;
    f.file = path;
    f.fonts = count;
    f.uses = 1;
    // Built after the strings are in their final place inside the list node, because it keeps
    // their c_str pointers. Copying or moving the AddedFont would leave the entry pointing at the
    // old one.
    f.entry = FaceEntry{f.face.c_str(), {}, raster, {f.file.c_str()}, nullptr,
                        static_cast<BYTE>(fixed ? FIXED_PITCH : VARIABLE_PITCH)};
    // Fonts realised earlier may have fallen back for want of this face, so they are dropped and
    // mapped again on their next use.
    reset_fonts();
    return count;
}

bool remove_font_file(LPCSTR file_name) {
    if (!file_name || IS_INTRESOURCE(file_name)) {
        return false;
    }
    std::error_code ec;
    const std::string path =
        std::filesystem::absolute(file_name, ec).lexically_normal().string();
    auto& added = added_fonts();
    for (auto it = added.begin(); it != added.end(); ++it) {
        // Matching the bare file name as well covers a file that was added through the font
        // folders: its stored path lies there, while the path built here lies in the current
        // folder.
        const bool same = it->file == path || same_name(std::filesystem::path(it->file).filename().string(),
                                                        std::filesystem::path(file_name).filename().string());
        if (!same) {
            continue;
        }
        // The file stays available while other adds of it are outstanding. The last removal also
        // drops the realised fonts, so that objects using this face are mapped again without it.
        if (--it->uses == 0) {
            reset_fonts();
            added.erase(it);
        }
        return true;
    }
    return false;
}

// Rounds an angle in tenths of a degree to the nearest quarter turn, 0 to 3. The double remainder
// makes negative angles positive: -900 becomes 2700 and gives 3. 449 gives 0, 450 gives 1, and
// 3150 rounds up to 4, which wraps to 0.
int quarter_turns(int escapement) {
    int e = ((escapement % 3600) + 3600) % 3600;
    return ((e + 450) / 900) % 4;
}

// ---- RealFont ---------------------------------------------------------------

std::unique_ptr<RealFont> RealFont::open(const Request& request) {
    FT_Library lib = library();
    FT_Face face = nullptr;
    if (!lib || FT_New_Face(lib, request.file.c_str(), request.index, &face) != 0) {
        return nullptr;
    }
    std::unique_ptr<RealFont> font(new RealFont);
    font->request_ = request;
    // From here the RealFont owns the face, so the early returns below release it through the
    // destructor.
    font->face_ = face;
    FontMetrics& m = font->metrics_;
    if (request.raster) {
        FT_WinFNT_HeaderRec h{};
        if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0 ||
            FT_Get_WinFNT_Header(face, &h) != 0) {
            return nullptr;
        }
        // Without a selected charmap FT_Get_Char_Index finds no glyphs, so the first one in the
        // file is used when FreeType chose none.
        if (!face->charmap && face->num_charmaps > 0) {
            FT_Set_Charmap(face, face->charmaps[0]);
        }
        m.height = h.pixel_height;
        m.ascent = h.ascent;
        m.descent = h.pixel_height - h.ascent;
        m.internal_leading = h.internal_leading;
        m.external_leading = h.external_leading;
        m.ave_width = h.avg_width;
        m.max_width = h.max_width;
        m.weight = h.weight;
        // In the FNT header bit 0 set means variable pitch, as in TEXTMETRIC.
        m.pitch_family = static_cast<BYTE>(h.pitch_and_family);
        m.charset = h.charset;
        m.first_char = h.first_char;
        m.last_char = h.last_char;
        // The FNT header stores the default and break characters as offsets from the first
        // character: with first character 32, an offset of 0 means 32.
        m.default_char = static_cast<BYTE>(h.first_char + h.default_char);
        m.break_char = static_cast<BYTE>(h.first_char + h.break_char);
    } else {
        // The horizontal size; it equals the vertical one unless a width was requested, and the
        // average width below is scaled by it.
        int w = request.width_ppem ? request.width_ppem : request.ppem;
        if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(w), static_cast<FT_UInt>(request.ppem)) !=
            0) {
            return nullptr;
        }
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        const FT_Size_Metrics& sm = face->size->metrics;
        // Both parts are rounded up separately, so the cell has whole rows above and below the
        // baseline. The baseline row is ascent - 1, which load relies on when it slants a glyph.
        m.ascent = static_cast<int>((sm.ascender + 63) >> 6);
        m.descent = static_cast<int>((-sm.descender + 63) >> 6);
        m.height = m.ascent + m.descent;
        // What the cell has beyond the em, held at zero for a face whose cell is smaller than its
        // em.
        m.internal_leading = std::max(0, m.height - request.ppem);
        m.external_leading = std::max(0, static_cast<int>((sm.height + 32) >> 6) - m.height);
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        int em = face->units_per_EM ? face->units_per_EM : 2048;
        m.ave_width =
            os2 ? static_cast<int>(std::lround(static_cast<double>(os2->xAvgCharWidth) * w / em))
                : request.ppem / 2;
        m.max_width = static_cast<int>((sm.max_advance + 63) >> 6);
        // The em, cell and average width in the font's own design units, before scaling to this
        // size.
        m.em_units = em;
        m.cell_units = os2 ? os2->usWinAscent + os2->usWinDescent : face->ascender - face->descender;
        m.ave_width_units = os2 ? os2->xAvgCharWidth : em / 2;
        m.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
        bool fixed = FT_IS_FIXED_WIDTH(face);
        int family = FF_SWISS;
        // The family comes from the built-in table by face name; a face that is not there, such as
        // an added one, stays FF_SWISS.
        for (const FaceEntry& entry : face_table()) {
            if (request.face == entry.name) {
                family = entry.pitch_family & 0xF0;
            }
        }
        // TMPF_FIXED_PITCH is set for a variable pitch, despite its name.
        m.pitch_family = static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR |
                                           (fixed ? 0 : TMPF_FIXED_PITCH));
        m.first_char = 32;
        m.last_char = 255;
        m.default_char = 31;
        m.break_char = 32;
    }
    // Keeps the metrics in step with load, which widens the advance of each smeared character by
    // one pixel.
    if (request.synthetic_bold) {
        m.weight = FW_BOLD;
        m.ave_width += 1;
        m.max_width += 1;
    }
    if (request.synthetic_italic) {
        // The slant moves a row right by a third of its height above the baseline, and the
        // overhang applies that ratio to the cell: a height of 16 gives 5.
        m.overhang = (m.height - 1) / 3;
    }
    return font;
}

// A font with metrics but no face or file, which load draws as boxes. A cell of 13 gives ascent
// 10, descent 3 and width 6; the lower limits keep a tiny request from producing an empty box.
std::unique_ptr<RealFont> RealFont::fallback(const std::string& face, int cell_height) {
    std::unique_ptr<RealFont> font(new RealFont);
    font->request_.face = face;
    FontMetrics& m = font->metrics_;
    m.height = std::max(cell_height, 4);
    m.ascent = m.height * 4 / 5;
    m.descent = m.height - m.ascent;
    m.ave_width = m.max_width = std::max(m.height / 2, 2);
    m.pitch_family = FF_DONTCARE;
    return font;
}

RealFont::~RealFont() {
    if (face_) {
        FT_Done_Face(face_);
    }
}

// Row ascent is the first below the baseline, so this leaves one row clear, unless the descent is
// too small, when the last row of the cell is used.
int RealFont::underline_row() const {
    return std::min(metrics_.ascent + 1, metrics_.height - 1);
}

// Two fifths of the character's ascent above the baseline, and at least one row: ascent 11 with
// internal leading 2 gives 11 - 3 = row 8.
int RealFont::strikeout_row() const {
    return metrics_.ascent - std::max(1, (metrics_.ascent - metrics_.internal_leading) * 2 / 5);
}

// The glyph rasterised, and its ink as runs along the rows.
const Glyph& RealFont::loaded(unsigned char c) {
    auto& slot = glyphs_[c];
    // Replaces whatever the slot held, so a reference to an earlier glyph for this character no
    // longer holds.
    slot = std::make_unique<Glyph>();
    Glyph& g = *slot;
    load(c, g);
    std::size_t runs = 0; // counted first, so that the list is allocated once
    for (std::size_t i = 0; i < g.ink.size(); ++i) {
        // A run starts at an inked pixel that is first in its row or follows a blank one. The test
        // for the row start keeps ink at the end of one row from joining ink at the start of the
        // next.
        runs += g.ink[i] && (i % static_cast<std::size_t>(g.width) == 0 || !g.ink[i - 1]);
    }
    g.spans.reserve(runs);
    for (int y = 0; y < g.height; ++y) {
        const std::uint8_t* row = g.ink.data() + static_cast<std::size_t>(y * g.width);
        // The end of a span is exclusive: a row 0 1 1 0 1 gives the spans 1 to 3 and 4 to 5.
        for (int x = 0; x < g.width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < g.width && row[end]) {
                ++end;
            }
            g.spans.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(x),
                               static_cast<std::int16_t>(end)});
            x = end;
        }
    }
    return g;
}

// Frees the rasterised glyphs but keeps the face and metrics, so pointers to this RealFont remain
// good.
void RealFont::clear_glyphs() {
    for (auto& g : glyphs_) {
        g.reset();
    }
}

void RealFont::load(unsigned char c, Glyph& g) {
    const FontMetrics& m = metrics_;
    if (!face_) {
        // The box of last resort: an outline for every visible character.
        g.advance = m.ave_width;
        // Spaces and control characters take up their width but have no ink.
        if (c <= ' ') {
            return;
        }
        g.left = 0;
        g.top = 1;
        // One column short of the advance, so neighbouring boxes do not touch. With top 1 and
        // height ascent - 1 the box stands on the baseline row; the 13-pixel fallback draws 5 by
        // 9.
        g.width = std::max(1, m.ave_width - 1);
        g.height = std::max(1, m.ascent - 1);
        g.ink.assign(static_cast<std::size_t>(g.width * g.height), 0);
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                if (x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1) {
                    g.ink[static_cast<std::size_t>(y * g.width + x)] = 1;
                }
            }
        }
        return;
    }
    // Bitmap fonts are indexed by the character byte itself, while outline fonts had a Unicode
    // charmap selected in open and need the code converted from the ANSI code page.
    FT_UInt index = FT_Get_Char_Index(face_, request_.raster ? c : kernel::unicode_of_ansi(c));
    FT_Int32 flags = FT_LOAD_RENDER | (request_.raster ? FT_LOAD_DEFAULT : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face_, index, flags) != 0) {
        return;
    }
    FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    // FreeType measures bitmap_top upwards from the baseline; this turns it into rows down from
    // the top of the cell. With ascent 11 and bitmap_top 8, the glyph starts at row 3.
    g.top = m.ascent - slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.ink.assign(static_cast<std::size_t>(g.width * g.height), 0);
    for (int y = 0; y < g.height; ++y) {
        // Rows are stepped by FreeType's pitch, in bytes, which may include padding and so cannot
        // be replaced by the width.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            // Monochrome rows pack eight pixels to a byte, leftmost in the high bit: pixel 10 is
            // bit 5 of byte 1. Other modes are read as one byte per pixel and cut at half
            // intensity.
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] >> (7 - x % 8)) & 1)
                                                          : row[x] >= 128;
            g.ink[static_cast<std::size_t>(y * g.width + x)] = on;
        }
    }
    if (request_.synthetic_italic && g.width > 0) {
        // Slant by shifting each row right by a third of its height above the baseline.
        auto shift = [&](int y) {
            int above = m.ascent - 1 - (g.top + y);
            // Rounds down on both sides of the baseline; plain division would round -1 and -2 to
            // 0. Thus 8 rows above gives 2, while 1 to 3 rows below give -1 and 4 below gives -2.
            return above >= 0 ? above / 3 : -((2 - above) / 3);
        };
        // The shift changes in one direction down the glyph, so its first and last rows hold the
        // extremes. With ascent 11, top 2 and height 9 they are 2 and 0, and the bitmap grows by
        // two columns.
        int lo = std::min(shift(0), shift(g.height - 1));
        int hi = std::max(shift(0), shift(g.height - 1));
        int width = g.width + hi - lo;
        std::vector<std::uint8_t> ink(static_cast<std::size_t>(width * g.height), 0);
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                ink[static_cast<std::size_t>(y * width + x + shift(y) - lo)] =
                    g.ink[static_cast<std::size_t>(y * g.width + x)];
            }
        }
        g.ink = std::move(ink);
        g.width = width;
        // A glyph that reaches below the baseline has a negative lo. Moving the left edge by it
        // keeps the baseline row where it was; the advance is left alone.
        g.left += lo;
    }
    // Runs after the slant and so smears the slanted ink. A glyph without ink, such as a space,
    // still gains the extra pixel of advance.
    if (request_.synthetic_bold) {
        // Smeared one pixel to the right; the character grows by that pixel.
        int width = g.width + 1;
        std::vector<std::uint8_t> ink(static_cast<std::size_t>(width * g.height), 0);
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool here = x < g.width && g.ink[static_cast<std::size_t>(y * g.width + x)];
                bool left = x > 0 && g.ink[static_cast<std::size_t>(y * g.width + x - 1)];
                ink[static_cast<std::size_t>(y * width + x)] = here || left;
            }
        }
        g.ink = std::move(ink);
        g.width = width;
        g.advance += 1;
    }
}

// The realised font of the DC's current font, mapped on first use and then remembered in the font
// object. If the handle does not name a font, the stock system font is used.
RealFont& dc_font(Dc& dc) {
    FontObject* font = font_of(dc.st.font);
    if (!font) {
        font = font_of(stock_handle(SYSTEM_FONT));
    }
    if (!font->real) {
        font->real = &realise(font->log);
    }
    return *font->real;
}

// Drops the realised fonts and the file lookups, so the next use of a font maps it afresh.
// References obtained from realise or dc_font before this call must not be used after it.
void reset_fonts() {
    // Has to precede the clearing of the maps: these pointers do not own their fonts and would be
    // left dangling.
    for (Object* o : state().objects) {
        if (o->kind == HandleKind::Font) {
            static_cast<FontObject*>(o)->real = nullptr;
        }
    }
    FontState& fs = fonts();
    fs.fonts.clear();
    fs.fallbacks.clear();
    fs.found.clear();
    fs.strikes.clear();
}

} // namespace corvane::gdi::detail

// ---- Public -----------------------------------------------------------------

namespace corvane::gdi {

using namespace detail;

// Reports what a font handle was really mapped to, realising it if need be. The face may differ
// from the one requested when an alias or fallback was followed. A handle that is not a font gives
// a default FontMatch.
FontMatch describe_font(HFONT font) {
    FontObject* f = font_of(font.value());
    if (!f) {
        return {};
    }
    if (!f->real) {
        f->real = &realise(f->log);
    }
    const RealFont& real = *f->real;
    FontMatch m;
    m.face = real.request().face;
    m.file = real.request().file;
    m.raster = real.request().raster;
    m.height = real.metrics().height;
    m.ascent = real.metrics().ascent;
    m.synthetic_bold = real.request().synthetic_bold;
    m.quarter_turns = quarter_turns(f->log.lfEscapement);
    return m;
}

void set_font_directories(std::vector<std::filesystem::path> folders, bool system_fonts) {
    // Paths and misses cached under the old folders would otherwise keep being returned. Files
    // registered by add_font_file are kept, since they are held by absolute path.
    reset_fonts();
    fonts().folders = std::move(folders);
    fonts().system_fonts = system_fonts;
}

std::vector<std::filesystem::path> font_directories() {
    return fonts().folders;
}

// Frees glyph bitmaps in the face-backed and the box fonts alike; the fonts stay realised, and a
// glyph is rasterised again when it is next loaded.
void clear_glyph_caches() {
    for (auto& [request, font] : fonts().fonts) {
        font->clear_glyphs();
    }
    for (auto& [key, font] : fonts().fallbacks) {
        font->clear_glyphs();
    }
}

} // namespace corvane::gdi
