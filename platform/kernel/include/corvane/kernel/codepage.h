// The ANSI code page (Windows-1252) that text inside the platform is in, and
// UTF-8, the desktop's text, on the way in and out.
#pragma once

#include <string>
#include <string_view>

namespace corvane::kernel {

// The Unicode character of one ANSI byte.
unsigned unicode_of_ansi(unsigned char c);
// The ANSI byte of a Unicode character, or '?' for one the code page lacks.
unsigned char ansi_of_unicode(unsigned u);

// Letter case in the ANSI code page: ASCII, Latin-1 and the letters of
// 0x80..0x9F. A lower-case letter without an upper-case one in the code page
// (sharp s, f-hook, micro) stays as it is.
bool ansi_is_upper(unsigned char c);
bool ansi_is_lower(unsigned char c);
// Upper or lower case letters, and the ordinal indicators.
bool ansi_is_alpha(unsigned char c);
unsigned char ansi_upper(unsigned char c);
unsigned char ansi_lower(unsigned char c);

// The OEM code page (437) and ANSI, one byte for one. Bytes below 0x80 stay;
// a character the other code page lacks becomes its nearest look-alike (the
// letter without its accent, '-', '|' or '+' for box drawing, '#' for blocks),
// or '?' when there is none.
unsigned unicode_of_oem(unsigned char c);
unsigned char oem_of_ansi(unsigned char c);
unsigned char ansi_of_oem(unsigned char c);

// Appends the UTF-8 bytes of one Unicode character (at most U+10FFFF).
void append_utf8(std::string& out, unsigned u);

std::string ansi_to_utf8(std::string_view ansi);
// Malformed UTF-8 bytes become '?' one by one, as characters outside the code
// page do.
std::string utf8_to_ansi(std::string_view utf8);

// True when `a` and `b` differ at most in the letter case of ASCII letters, as
// classic names (atoms, files, resource keys) compare.
bool same_letters(std::string_view a, std::string_view b);

} // namespace corvane::kernel
