// Realised fonts: what the font mapper chose for a LOGFONT, with its metrics
// and its cache of monochrome glyphs. Shared by font.cpp and text.cpp only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win16/gdi.h"

struct FT_FaceRec_;

namespace corvane::gdi::detail {

// One character's ink, placed relative to the pen position and the cell top.
struct Glyph {
    int advance = 0;
    int left = 0; // x of the first column, from the pen position
    int top = 0;  // y of the first row, from the top of the cell
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink; // width * height, 1 where the glyph paints
    // The same ink as runs along the rows, top row first: what drawing reads.
    struct Span {
        std::int16_t y, left, right; // right outside
    };
    std::vector<Span> spans;
};

struct FontMetrics {
    int height = 0; // ascent + descent: the cell
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;
    int external_leading = 0;
    int ave_width = 0;
    int max_width = 0;
    int weight = FW_NORMAL;
    int overhang = 0;
    BYTE pitch_family = 0; // TEXTMETRIC's tmPitchAndFamily
    BYTE charset = ANSI_CHARSET;
    BYTE first_char = 32;
    BYTE last_char = 255;
    BYTE default_char = 128;
    BYTE break_char = 32;
    // Outline fonts: the em, the cell and the average width in design units.
    int em_units = 0;
    int cell_units = 0;
    int ave_width_units = 0;
};

// An outline font file that the system's font configuration gives for a
// family, and the style it really has.
struct SystemFont {
    std::filesystem::path file;
    long index = 0;
    bool bold = false;
    bool italic = false;
};
// The configuration's outline font for `family` in that style (its own
// substitute when the family is not installed); nothing without one or without
// fontconfig. Asked once per family and style.
std::optional<SystemFont> find_system_font(const std::string& family, bool bold, bool italic);

class RealFont {
public:
    // A font read from a file: face `index` of it, at `ppem` pixels (outline
    // fonts; 0 for a bitmap strike), `width_ppem` for a horizontally scaled one.
    struct Request {
        std::string face;
        std::filesystem::path file;
        long index = 0;
        bool raster = false;
        int ppem = 0;
        int width_ppem = 0;
        bool synthetic_bold = false;
        bool synthetic_italic = false;
        bool operator<(const Request& o) const;
    };

    // Null when the file cannot be opened or sized.
    static std::unique_ptr<RealFont> open(const Request& request);
    // The built-in font of last resort: boxes of the requested cell height.
    static std::unique_ptr<RealFont> fallback(const std::string& face, int cell_height);
    ~RealFont();

    // Loaded the first time it is asked for.
    const Glyph& glyph(unsigned char c) {
        const std::unique_ptr<Glyph>& g = glyphs_[c];
        return g ? *g : loaded(c);
    }
    void clear_glyphs();

    const FontMetrics& metrics() const { return metrics_; }
    const Request& request() const { return request_; }
    int underline_row() const; // from the cell top
    int strikeout_row() const;

private:
    RealFont() = default;
    const Glyph& loaded(unsigned char c);
    void load(unsigned char c, Glyph& g);

    Request request_;
    FontMetrics metrics_;
    FT_FaceRec_* face_ = nullptr;
    std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

// The quarter turns (0..3, counter-clockwise) that an escapement asks for.
int quarter_turns(int escapement);

// The metrics as GetTextMetrics answers them for a font made from `lf`.
TEXTMETRIC text_metrics(const FontMetrics& m, const LOGFONT& lf);

// One font of a face the platform has, as EnumFonts and EnumFontFamilies list it.
struct ListedFont {
    LOGFONT log{};
    TEXTMETRIC metrics{};
    FontMetrics real;
    int type = 0; // RASTER_FONTTYPE or TRUETYPE_FONTTYPE
};
// Null face: one font of each face at its default size. A face (or one of its
// other names): each size of a bitmap face, each style an outline face has a
// file for. Nothing for a face the platform does not have.
std::vector<ListedFont> list_fonts(LPCSTR face);

// AddFontResource and RemoveFontResource: the faces in the file (0 when it
// is no font file FreeType reads); whether the file was added.
int add_font_file(LPCSTR file_name);
bool remove_font_file(LPCSTR file_name);

} // namespace corvane::gdi::detail
