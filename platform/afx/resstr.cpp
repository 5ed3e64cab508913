// Strings from the resources: CString::LoadString, the framework's built-in
// texts, the %1 message formatting, the resource module.
#include "afxres.h"
#include "core.h"
#include "corvane/kernel/module.h"

namespace {
HINSTANCE resource_instance;
} // namespace

HINSTANCE AfxGetResourceHandle() {
    return resource_instance ? resource_instance : corvane::kernel::main_instance();
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    resource_instance = hInstResource;
}

namespace corvane::afx {

namespace {

struct BuiltinString {
    UINT id;
    const char* text;
};

// The framework's own texts, used when the application's resources do not
// provide them: those of its standard resource script, and the idle prompt,
// which a program's own script carries.
constexpr BuiltinString kBuiltinStrings[] = {
#include "builtin_strings.inc"
    {AFX_IDS_IDLEMESSAGE, "Ready"},
};

} // namespace

CString load_string(UINT nID) {
    CString s;
    if (s.LoadString(nID)) {
        return s;
    }
    for (const BuiltinString& b : kBuiltinStrings) {
        if (b.id == nID) {
            return CString(b.text);
        }
    }
    return CString();
}

} // namespace corvane::afx

BOOL CString::LoadString(UINT nID) {
    // A string table entry holds at most 255 characters.
    char buffer[256];
    int n = ::LoadString(AfxGetResourceHandle(), nID, buffer, sizeof buffer);
    *this = CString(buffer, n > 0 ? n : 0);
    return n > 0;
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1) {
    AfxFormatStrings(rString, corvane::afx::load_string(nIDS), &lpsz1, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2) {
    LPCSTR args[] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, corvane::afx::load_string(nIDS), args, 2);
}
