// The framework's foundation: objects with runtime classes, diagnostics,
// exceptions, strings, files and archives. No windowing here (see afxwin.h).
//
// Sections:
//   [Diagnostics]      ASSERT, VERIFY, TRACE, ASSERT_VALID
//   [Runtime classes]  CRuntimeClass, CObject, DECLARE_/IMPLEMENT_ DYNAMIC, DYNCREATE, SERIAL
//   [Exceptions]       CException and kin, TRY / CATCH / END_CATCH, AfxThrow...
//   [CString]
//   [Files]            CFile, CMemFile
//   [Archives]         CArchive
#pragma once

#include <cstdarg>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "windows.h"

class CArchive;
class CObject;
class CString;

// ---------------------------------------------------------------------------
// [Diagnostics]

// Tracing goes to stderr while afxTraceEnabled is set; it starts set when the
// environment variable CORVANE_TRACE names "afx".
extern BOOL afxTraceEnabled;
void AfxTrace(LPCSTR lpszFormat, ...) __attribute__((format(printf, 1, 2)));
// Reports a failed assertion on stderr and ends the program.
[[noreturn]] void AfxAssertFailedLine(LPCSTR lpszFileName, int nLine);
void AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine);

#ifdef NDEBUG
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(pOb) ((void)0)
#else
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(__FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#define ASSERT_VALID(pOb) AfxAssertValidObject((pOb), __FILE__, __LINE__)
#endif
#define TRACE ::AfxTrace
#define TRACE0(sz) ::AfxTrace("%s", sz)
#define TRACE1(sz, p1) ::AfxTrace(sz, p1)
#define TRACE2(sz, p1, p2) ::AfxTrace(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) ::AfxTrace(sz, p1, p2, p3)

// ---------------------------------------------------------------------------
// [Runtime classes]

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                  // 0xFFFF: not serializable
    CObject* (*m_pfnCreateObject)(); // null: no dynamic creation
    CRuntimeClass* m_pBaseClass;

    // A new object of this class, or null when the class cannot be created dynamically.
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Class records in an archive: schema, name length, name.
    void Store(CArchive& ar) const;
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
    // The registered class of that name, or null.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
};

// Enters every implemented class into the list that archives load classes from.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static CRuntimeClass class##class_name;                                                        \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                 \
    DECLARE_DYNCREATE(class_name)                                                                  \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                   \
    CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), wSchema,       \
                                                   pfnNew, RUNTIME_CLASS(base_class_name)};        \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));                      \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                           \
        return RUNTIME_CLASS(class_name);                                                          \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject() {                                                          \
        return new class_name;                                                                     \
    }                                                                                              \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                     \
    CObject* class_name::CreateObject() {                                                          \
        return new class_name;                                                                     \
    }                                                                                              \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)     \
    CArchive& operator>>(CArchive& ar, class_name*& pOb) {                                         \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                  \
        return ar;                                                                                 \
    }

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    virtual void Serialize(CArchive& ar);
    // Checks the object's invariants (ASSERT_VALID); the base has none.
    virtual void AssertValid() const;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;

public:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

// ---------------------------------------------------------------------------
// [Exceptions]
//
// Exceptions are thrown as pointers to heap objects (THROW(new CUserException)).
// TRY/CATCH map onto C++ try/catch; the object caught is deleted at the end of
// its CATCH block unless the block rethrows it with THROW_LAST().

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    // Deletes the object if it lives on the heap (static ones stay).
    void Delete();
    BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    using CException::CException;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
};

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
};

// Thrown once the user has been told of the problem (a failed data exchange).
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    explicit CFileException(int cause = none, LONG lOsError = -1)
        : m_cause(cause), m_lOsError(lOsError) {}
    // The cause for a host error number.
    static int OsErrorToException(LONG lOsError);
    static void ThrowOsError(LONG lOsError);
    int m_cause;
    LONG m_lOsError;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum { none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(int cause = none) : m_cause(cause) {}
    int m_cause;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1);
[[noreturn]] void AfxThrowArchiveException(int cause);

namespace corvane::afx {
// Deletes a caught framework exception when its CATCH block ends.
class CaughtException {
public:
    explicit CaughtException(CException* e) : e_(e) {}
    ~CaughtException() {
        if (e_)
            e_->Delete();
    }
    void release() { e_ = nullptr; }
    CaughtException(const CaughtException&) = delete;
    CaughtException& operator=(const CaughtException&) = delete;

private:
    CException* e_;
};
} // namespace corvane::afx

#define TRY try
#define CATCH(class_name, e)                                                                       \
    catch (class_name * e) {                                                                       \
        ::corvane::afx::CaughtException afx_caught_(e);
#define AND_CATCH(class_name, e)                                                                   \
    }                                                                                              \
    catch (class_name * e) {                                                                       \
        ::corvane::afx::CaughtException afx_caught_(e);
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) AND_CATCH(CException, e)
#define END_CATCH_ALL }
#define THROW(e) throw(e)
#define THROW_LAST()                                                                               \
    do {                                                                                           \
        afx_caught_.release();                                                                     \
        throw;                                                                                     \
    } while (0)

// ---------------------------------------------------------------------------
// [CString]

class CString {
public:
    CString() = default;
    CString(const CString& stringSrc) = default;
    CString(CString&& stringSrc) noexcept = default;
    CString(char ch, int nRepeat = 1);
    CString(LPCSTR psz);
    CString(LPCSTR pch, int nLength);

    int GetLength() const { return static_cast<int>(data_.size()); }
    BOOL IsEmpty() const { return data_.empty(); }
    void Empty() { data_.clear(); }

    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch);
    operator LPCSTR() const { return data_.c_str(); }

    CString& operator=(const CString& stringSrc) = default;
    CString& operator=(CString&& stringSrc) noexcept = default;
    CString& operator=(char ch);
    CString& operator=(LPCSTR psz);

    CString& operator+=(const CString& string);
    CString& operator+=(char ch);
    CString& operator+=(LPCSTR psz);
    friend CString operator+(const CString& string1, const CString& string2);
    friend CString operator+(const CString& string, char ch);
    friend CString operator+(char ch, const CString& string);
    friend CString operator+(const CString& string, LPCSTR psz);
    friend CString operator+(LPCSTR psz, const CString& string);

    // <0, 0, >0 as strcmp; CompareNoCase folds ASCII letters.
    int Compare(LPCSTR psz) const;
    int CompareNoCase(LPCSTR psz) const;
    // Compare under the host's collation (the classic lstrcmp order).
    int Collate(LPCSTR psz) const { return Compare(psz); }

    CString Mid(int nFirst, int nCount) const;
    CString Mid(int nFirst) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR lpszCharSet) const;
    CString SpanExcluding(LPCSTR lpszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    void TrimLeft();
    void TrimRight();

    // Index of the first match, or -1.
    int Find(char ch) const;
    int Find(LPCSTR lpszSub) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR lpszCharSet) const;

    // Formats as sprintf does; the result replaces the string.
    void Format(LPCSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR lpszFormat, va_list argList);

    // The string of that id from the resource module's string table; FALSE
    // (and an empty string) when there is none.
    BOOL LoadString(UINT nID);

    // A writable buffer of at least nMinBufLength characters plus a NUL.
    // ReleaseBuffer ends the editing: -1 takes the length up to the first NUL.
    LPSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    LPSTR GetBufferSetLength(int nNewLength);
    void FreeExtra() { data_.shrink_to_fit(); }

    const std::string& str() const { return data_; }

private:
    std::string data_;
};

bool operator==(const CString& s1, const CString& s2);
bool operator==(const CString& s1, LPCSTR s2);
bool operator==(LPCSTR s1, const CString& s2);
bool operator!=(const CString& s1, const CString& s2);
bool operator!=(const CString& s1, LPCSTR s2);
bool operator!=(LPCSTR s1, const CString& s2);
bool operator<(const CString& s1, const CString& s2);
bool operator<(const CString& s1, LPCSTR s2);
bool operator<(LPCSTR s1, const CString& s2);
bool operator>(const CString& s1, const CString& s2);
bool operator>(const CString& s1, LPCSTR s2);
bool operator>(LPCSTR s1, const CString& s2);
bool operator<=(const CString& s1, const CString& s2);
bool operator<=(const CString& s1, LPCSTR s2);
bool operator<=(LPCSTR s1, const CString& s2);
bool operator>=(const CString& s1, const CString& s2);
bool operator>=(const CString& s1, LPCSTR s2);
bool operator>=(LPCSTR s1, const CString& s2);

// The module whose resources strings, menus, dialogs and bitmaps come from
// (by default the application's).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);

// Builds "text %1 text" messages: %1 becomes lpsz1 (and %2 lpsz2).
void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);
void AfxFormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz, int nString);

// ---------------------------------------------------------------------------
// [Files]

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
    enum { hFileNull = -1 };

    CFile();
    // Opens at once; throws a CFileException on failure.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // Opens only regular files: a folder, device or pipe is refused. FALSE on
    // failure, with the cause in *pError when given.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual LONG Seek(LONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetPosition() const;
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD dwNewLen);
    virtual void Flush();
    const CString& GetFilePath() const { return m_strFileName; }

    static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static void Remove(LPCSTR lpszFileName);

    int m_hFile;

protected:
    CString m_strFileName;
};

// A file in memory (archives into a buffer, tests).
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    CMemFile() = default;
    ~CMemFile() override = default;
    BOOL Open(LPCSTR, UINT, CFileException* = nullptr) override { return FALSE; }
    void Close() override {}
    void Abort() override {}
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetPosition() const override { return static_cast<DWORD>(pos_); }
    DWORD GetLength() const override { return static_cast<DWORD>(bytes_.size()); }
    void SetLength(DWORD dwNewLen) override;
    void Flush() override {}
    const std::vector<BYTE>& bytes() const { return bytes_; }

private:
    std::vector<BYTE> bytes_;
    std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------
// [Archives]
//
// Little-endian binary. Strings: a length byte, or 0xFF and a WORD, or 0xFF 0xFFFF
// and a DWORD, then the characters. Objects: a WORD tag: 0 null, 0xFFFF a new
// class (its record follows, then the object), 0x8000|n a class seen before (n),
// else the index of an object already in the archive.

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 512, void* lpBuf = nullptr);
    ~CArchive();

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    void Abort();

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(SHORT n);
    CArchive& operator<<(LONG l);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(char ch) { return *this << static_cast<BYTE>(ch); }
    CArchive& operator<<(const CString& string);
    CArchive& operator<<(const CObject* pOb) {
        WriteObject(pOb);
        return *this;
    }

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(SHORT& n);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(CString& string);
    CArchive& operator>>(CObject*& pOb) {
        pOb = ReadObject(nullptr);
        return *this;
    }

    // Element counts of collections: a WORD, or 0xFFFF and a DWORD.
    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    void WriteObject(const CObject* pOb);
    // Reads an object; when pClassRefRequested is given the object must be of
    // that class or one derived from it (else CArchiveException::badClass).
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // The schema of the class just read, for Serialize of versioned classes.
    UINT GetObjectSchema() const { return m_nObjectSchema; }

    CObject* m_pDocument = nullptr;

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

private:
    void fill(std::size_t needed);
    std::size_t refill();
    void put(const void* bytes, std::size_t count);
    void get(void* bytes, std::size_t count);

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> buffer_;
    std::size_t buffer_pos_ = 0;
    std::size_t buffer_end_ = 0;
    struct Loaded {
        void* pointer;
        bool is_class;
    };
    std::map<const void*, WORD> stored_; // classes and objects written, by index
    std::vector<Loaded> loaded_;         // index 0 stands for null
    UINT m_nObjectSchema = 0xFFFF;
};
