// Text measuring for the window manager's DrawText and controls, and the font
// mapper's view for tests and diagnostics.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace corvane::gdi {

// Width of a run of ANSI text in the DC's selected font (no tab expansion),
// and the font's cell height. {0, 0} for a bad DC.
SIZE text_extent(HDC dc, std::string_view text);

// What the font mapper chose for a font.
struct FontMatch {
    std::string face;           // the face name the font answers to (GetTextFace)
    std::filesystem::path file; // empty for the built-in fallback
    bool raster = false;        // a bitmap strike rather than an outline
    int height = 0;             // cell height (ascent + descent)
    int ascent = 0;
    bool synthetic_bold = false;
    int quarter_turns = 0; // escapement in quarter turns counter-clockwise (0..3)
};
// Null font handle or a stale one: an empty face.
FontMatch describe_font(HFONT font);

// Folders searched for font files, in order. By default the folders where the
// Debian font packages of scripts/install-deps.sh put them, or the colon-separated
// list in CORVANE_FONT_DIRS. With the default folders (or `system_fonts`), an
// outline face none of them holds is looked up through fontconfig, so other
// distributions' font folders serve as well; bitmap faces come from the folders
// only. Changing them forgets every realised font.
void set_font_directories(std::vector<std::filesystem::path> folders, bool system_fonts = false);
std::vector<std::filesystem::path> font_directories();

// Drops every cached glyph (a cold cache for benchmarks).
void clear_glyph_caches();

} // namespace corvane::gdi
