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
// provide them.
constexpr BuiltinString kBuiltinStrings[] = {
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {AFX_IDP_INVALID_FILENAME, "Invalid filename."},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FILE_TOO_LARGE, "The file is too large to open."},
    {AFX_IDP_INTERNAL_FAILURE, "Internal application error."},
    {AFX_IDP_COMMAND_FAILURE, "Command failed."},
    {AFX_IDP_FAILED_MEMORY_ALLOC, "Insufficient memory to perform operation."},
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_REAL, "Please enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_REAL_RANGE, "Please enter a number between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
    {AFX_IDP_FAILED_INVALID_FORMAT, "Unexpected file format."},
    {AFX_IDP_FAILED_INVALID_PATH,
     "%1\nCannot find this file.\nPlease verify that the correct path and file name are given."},
    {AFX_IDP_FAILED_DISK_FULL, "Destination disk drive is full."},
    {AFX_IDP_FAILED_ACCESS_READ, "Unable to read from %1, it is opened by someone else."},
    {AFX_IDP_FAILED_ACCESS_WRITE,
     "Unable to write to %1, it is read-only or opened by someone else."},
    {AFX_IDP_FAILED_IO_ERROR_READ, "An unexpected error occurred while reading %1."},
    {AFX_IDP_FAILED_IO_ERROR_WRITE, "An unexpected error occurred while writing %1."},
    {AFX_IDP_FILE_READ_ONLY,
     "%1\nThis file is set to read-only.\nTry again with a different file name."},
    {AFX_IDP_FILE_NOT_REGULAR,
     "%1\nThis is not a regular file.\nTry again with a different file name."},
    {AFX_IDP_FAILED_PERMISSION_READ, "Unable to read from %1: permission denied."},
    {AFX_IDP_FAILED_PERMISSION_WRITE, "Unable to write to %1: permission denied."},
    {AFX_IDP_FILE_NAME_TOO_LONG, "%1\nThe path or file name is too long."},
    {AFX_IDP_FILE_OWNER_NOT_KEPT,
     "%1\nThis file belongs to another user, who would no longer own it.\nTry again with a "
     "different file name."},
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
