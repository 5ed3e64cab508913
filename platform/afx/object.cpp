// CObject, runtime classes and the diagnostics macros' helpers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "afx.h"

namespace {

// The value is searched as text, so "gdi,afx" turns tracing on just as "afx" does. An unset
// variable leaves it off.
bool trace_from_environment() {
    const char* names = std::getenv("CORVANE_TRACE");
    return names != nullptr && std::strstr(names, "afx") != nullptr;
}

// Every class entered by IMPLEMENT_DYNAMIC and its kin, for loading by name.
std::vector<CRuntimeClass*>& class_registry() {
    // Built at the first call, not at program start, because AFX_CLASSINIT objects in other source
    // files may register their classes before this file's own globals are set up.
    static std::vector<CRuntimeClass*> classes;
    return classes;
}

} // namespace

BOOL afxTraceEnabled = trace_from_environment();

void AfxTrace(LPCSTR lpszFormat, ...) {
    if (!afxTraceEnabled) {
        return;
    }
    va_list args;
    va_start(args, lpszFormat);
    std::vfprintf(stderr, lpszFormat, args);
    va_end(args);
}

void AfxAssertFailedLine(LPCSTR lpszFileName, int nLine) {
    std::fprintf(stderr, "%s(%d): assertion failed\n", lpszFileName, nLine);
    std::abort();
}

void AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine) {
    if (pOb == nullptr) {
        // Aborts, so the virtual call below is not reached with a null object.
        AfxAssertFailedLine(lpszFileName, nLine);
    }
    pOb->AssertValid();
}

// The registry keeps the bare pointer, so the CRuntimeClass has to live as long as classes are
// looked up by name.
AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) {
    class_registry().push_back(pNewClass);
}

CObject* CRuntimeClass::CreateObject() {
    if (m_pfnCreateObject == nullptr) {
        TRACE("error: cannot create an object of class %s dynamically\n", m_lpszClassName);
        return nullptr;
    }
    return m_pfnCreateObject();
}

// The walk begins at the class itself, so a class counts as derived from itself. Descriptions are
// compared by address, not by name.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
        if (c == pBaseClass) {
            return TRUE;
        }
    }
    return FALSE;
}

// Writes schema, name length, then the name without its terminator. Load reads the same three in
// the same order, so both must change together.
void CRuntimeClass::Store(CArchive& ar) const {
    WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema >> nLen;
    char name[64];
    // The length is tested before anything is read into the buffer: 63 characters still leave room
    // for the terminator, 64 are refused. A name cut short by the end of the data also gives null.
    if (nLen >= sizeof(name) || ar.Read(name, nLen) != nLen) {
        return nullptr;
    }
    name[nLen] = '\0';
    *pwSchemaNum = wSchema;
    return FromName(name);
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    // CObject's description is defined below without an AFX_CLASSINIT, so the registry does not
    // supply it and it is matched here.
    if (std::strcmp(lpszClassName, CObject::classCObject.m_lpszClassName) == 0) {
        return &CObject::classCObject;
    }
    for (CRuntimeClass* c : class_registry()) {
        if (std::strcmp(c->m_lpszClassName, lpszClassName) == 0) {
            return c;
        }
    }
    return nullptr;
}

// Schema 0xFFFF is the mark that IsSerializable tests for. The null factory makes CreateObject
// return null, and the null base ends the walk in IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

BOOL CObject::IsSerializable() const {
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}
