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

std::string ansi_to_utf8(std::string_view ansi);
// Malformed UTF-8 bytes become '?' one by one, as characters outside the code
// page do.
std::string utf8_to_ansi(std::string_view utf8);

// True when `a` and `b` differ at most in the letter case of ASCII letters, as
// classic names (atoms, files, resource keys) compare.
bool same_letters(std::string_view a, std::string_view b);

} // namespace corvane::kernel
