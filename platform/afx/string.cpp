// CString and the %1 message formatting helpers.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "afx.h"

namespace {

std::size_t checked_length(LPCSTR psz) {
    return psz ? std::strlen(psz) : 0;
}

// Returns the difference of the first pair that differs in lower case. The terminator takes part,
// so a shorter string sorts first: "ab" against "ABC" ends with 0 - 'c', which is negative.
int compare_no_case(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // above 127 may be.
        int ca = std::tolower(static_cast<unsigned char>(*a));
        int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0) {
            return ca - cb;
        }
    }
}

} // namespace

// A negative count gives an empty string; unclamped, it would turn into a huge size.
CString::CString(char ch, int nRepeat)
    : data_(static_cast<std::size_t>(std::max(nRepeat, 0)), ch) {}

CString::CString(LPCSTR psz) : data_(psz ? psz : "") {}

// Takes exactly nLength bytes without looking for a terminator, so the caller must have that many
// readable. A null pointer or a length of zero or less leaves the string empty.
CString::CString(LPCSTR pch, int nLength) {
    if (pch && nLength > 0) {
        data_.assign(pch, static_cast<std::size_t>(nLength));
    }
}

char CString::GetAt(int nIndex) const {
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    return data_[static_cast<std::size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch) {
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    data_[static_cast<std::size_t>(nIndex)] = ch;
}

CString& CString::operator=(char ch) {
    data_.assign(1, ch);
    return *this;
}

CString& CString::operator=(LPCSTR psz) {
    // psz may point into this string.
    data_ = std::string(psz ? psz : "");
    return *this;
}

CString& CString::operator+=(const CString& string) {
    data_ += std::string(string.data_);
    return *this;
}

CString& CString::operator+=(char ch) {
    data_ += ch;
    return *this;
}

// The text is copied first, since psz may point into this string and appending may move its
// storage. Null appends nothing.
CString& CString::operator+=(LPCSTR psz) {
    data_ += std::string(psz ? psz : "");
    return *this;
}

CString operator+(const CString& string1, const CString& string2) {
    CString s(string1);
    s += string2;
    return s;
}

CString operator+(const CString& string, char ch) {
    CString s(string);
    s += ch;
    return s;
}

CString operator+(char ch, const CString& string) {
    CString s(ch);
    s += string;
    return s;
}

CString operator+(const CString& string, LPCSTR psz) {
    CString s(string);
    s += psz;
    return s;
}

CString operator+(LPCSTR psz, const CString& string) {
    CString s(psz);
    s += string;
    return s;
}

int CString::Compare(LPCSTR psz) const {
    return std::strcmp(data_.c_str(), psz ? psz : "");
}

int CString::CompareNoCase(LPCSTR psz) const {
    return compare_no_case(data_.c_str(), psz ? psz : "");
}

// Out-of-range arguments are cut to fit instead of failing. With "hello", Mid(3, 10) gives "lo"
// and Mid(9, 2) gives "". nFirst is clamped first, so the upper limit for nCount cannot be
// negative.
CString CString::Mid(int nFirst, int nCount) const {
    nFirst = std::clamp(nFirst, 0, GetLength());
    nCount = std::clamp(nCount, 0, GetLength() - nFirst);
    return CString(data_.c_str() + nFirst, nCount);
}

CString CString::Mid(int nFirst) const {
    return Mid(nFirst, GetLength());
}

CString CString::Left(int nCount) const {
    return Mid(0, nCount);
}

// Right(2) of "hello" becomes Mid(3, 2), "lo"; a count beyond the length gives the whole string.
CString CString::Right(int nCount) const {
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

// Keeps the leading run of characters found in the set: "123abc" with "0123456789" gives "123".
// The set must not be null.
CString CString::SpanIncluding(LPCSTR lpszCharSet) const {
    return Left(static_cast<int>(std::strspn(data_.c_str(), lpszCharSet)));
}

// Keeps what comes before the first character of the set: "key=value" with "=" gives "key", and a
// string without any of them comes back whole.
CString CString::SpanExcluding(LPCSTR lpszCharSet) const {
    return Left(static_cast<int>(std::strcspn(data_.c_str(), lpszCharSet)));
}

void CString::MakeUpper() {
    for (char& c : data_) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}

void CString::MakeLower() {
    for (char& c : data_) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
}

void CString::MakeReverse() {
    std::reverse(data_.begin(), data_.end());
}

void CString::TrimLeft() {
    auto first =
        std::find_if(data_.begin(), data_.end(), [](unsigned char c) { return !std::isspace(c); });
    data_.erase(data_.begin(), first);
}

void CString::TrimRight() {
    auto last = std::find_if(data_.rbegin(), data_.rend(),
                             [](unsigned char c) { return !std::isspace(c); });
    // base() of the reverse iterator is the position just after the last character that is not a
    // space: for "ab" and two blanks it is 2, so 2 to 4 is erased. If all are blank it is the
    // beginning, and everything goes.
    data_.erase(last.base(), data_.end());
}

int CString::Find(char ch) const {
    auto pos = data_.find(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// A null or empty substring is found at 0, even in an empty string.
int CString::Find(LPCSTR lpszSub) const {
    auto pos = data_.find(lpszSub ? lpszSub : "");
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
    auto pos = data_.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(LPCSTR lpszCharSet) const {
    auto pos = data_.find_first_of(lpszCharSet ? lpszCharSet : "");
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

void CString::Format(LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

// Formats twice: once to measure, once to write. The first pass works on a copy because a va_list
// cannot be read again once used. The result goes into `out`, so arguments may point into this
// string. If measuring fails, the string becomes empty.
void CString::FormatV(LPCSTR lpszFormat, va_list argList) {
    va_list measure;
    va_copy(measure, argList);
    int needed = std::vsnprintf(nullptr, 0, lpszFormat, measure);
    va_end(measure);
    if (needed < 0) {
        data_.clear();
        return;
    }
    // One byte more for the terminator that vsnprintf writes; the resize below takes it off again.
    // "%d-%d" with 10 and 7 needs 4, so 5 bytes are made and 4 kept.
    std::string out(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), lpszFormat, argList);
    out.resize(static_cast<std::size_t>(needed));
    data_ = std::move(out);
}

// Keeps the present text and pads it with zeros, so GetLength reports the padded length until
// ReleaseBuffer is called. The pointer holds only until the string is next changed.
LPSTR CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength > GetLength()) {
        data_.resize(static_cast<std::size_t>(nMinBufLength), '\0');
    }
    return data_.data();
}

// A negative length means up to the first zero byte: after GetBuffer(256) and writing "abc", the
// length becomes 3. A length above the present one is cut to it, so this call never makes the
// string longer.
void CString::ReleaseBuffer(int nNewLength) {
    if (nNewLength < 0) {
        nNewLength = static_cast<int>(checked_length(data_.c_str()));
    }
    data_.resize(static_cast<std::size_t>(std::min(nNewLength, GetLength())));
}

// Unlike GetBuffer this also shortens, and the length is exactly nNewLength afterwards.
LPSTR CString::GetBufferSetLength(int nNewLength) {
    data_.resize(static_cast<std::size_t>(std::max(nNewLength, 0)), '\0');
    return data_.data();
}

// Compares whole contents, bytes after an embedded zero included; the forms taking an LPCSTR stop
// at the first zero.
bool operator==(const CString& s1, const CString& s2) {
    return s1.str() == s2.str();
}
bool operator==(const CString& s1, LPCSTR s2) {
    return s1.Compare(s2) == 0;
}
bool operator==(LPCSTR s1, const CString& s2) {
    return s2.Compare(s1) == 0;
}
bool operator!=(const CString& s1, const CString& s2) {
    return !(s1 == s2);
}
bool operator!=(const CString& s1, LPCSTR s2) {
    return !(s1 == s2);
}
bool operator!=(LPCSTR s1, const CString& s2) {
    return !(s1 == s2);
}
bool operator<(const CString& s1, const CString& s2) {
    return s1.Compare(s2) < 0;
}
bool operator<(const CString& s1, LPCSTR s2) {
    return s1.Compare(s2) < 0;
}
// With the plain pointer on the left the operands are swapped, so the sign is turned round: s1 <
// s2 is asked as s2 > s1. The other operators with LPCSTR first do the same.
bool operator<(LPCSTR s1, const CString& s2) {
    return s2.Compare(s1) > 0;
}
bool operator>(const CString& s1, const CString& s2) {
    return s1.Compare(s2) > 0;
}
bool operator>(const CString& s1, LPCSTR s2) {
    return s1.Compare(s2) > 0;
}
bool operator>(LPCSTR s1, const CString& s2) {
    return s2.Compare(s1) < 0;
}
bool operator<=(const CString& s1, const CString& s2) {
    return s1.Compare(s2) <= 0;
}
bool operator<=(const CString& s1, LPCSTR s2) {
    return s1.Compare(s2) <= 0;
}
bool operator<=(LPCSTR s1, const CString& s2) {
    return s2.Compare(s1) >= 0;
}
bool operator>=(const CString& s1, const CString& s2) {
    return s1.Compare(s2) >= 0;
}
bool operator>=(const CString& s1, LPCSTR s2) {
    return s1.Compare(s2) >= 0;
}
bool operator>=(LPCSTR s1, const CString& s2) {
    return s2.Compare(s1) <= 0;
}

// Replaces %1 to %9 by the matching argument: "%1 of %2" with "3" and "8" gives "3 of 8". Only one
// digit counts, so "%12" is %1 followed by a 2. Any other % is copied as it stands, and inserted
// text is not searched for more placeholders.
void AfxFormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz, int nString) {
    CString out;
    for (const char* p = lpszFormat; *p; ++p) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            int i = p[1] - '1';
            // A placeholder whose argument is missing or null vanishes from the result.
            if (i < nString && rglpsz[i]) {
                out += rglpsz[i];
            }
            ++p;
        } else {
            out += *p;
        }
    }
    // Assigned last, because lpszFormat or an argument may point into rString.
    rString = out;
}
