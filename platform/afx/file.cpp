// CFile on the host's file descriptors, and CMemFile.
//
// Only regular files are ever opened: the path is opened without following
// into a FIFO's writer or a device (O_NONBLOCK until it is checked), and
// anything but a regular file is refused as accessDenied, with EISDIR for a
// folder and ENODEV for the rest (FIFOs, devices, sockets).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "afx.h"

// Wraps a POSIX descriptor in a file object and offers the same reading, writing and seeking over
// a block of memory. Open reports failure through its return value and an optional exception
// object, while the other operations throw a CFileException that carries the system error.
// hFileNull marks an object without a file, and both Close and Abort return it to that state. They
// differ in that Close reports an error and Abort ignores it.
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

CFile::CFile() : m_hFile(hFileNull) {}

// A constructor that throws never gets its destructor run. That leaks nothing, because a failed
// Open has already closed its descriptor.
CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) {
        AfxThrowFileException(e.m_cause, e.m_lOsError);
    }
}

// Uses Abort because a destructor must not throw, so an error on closing goes unreported here.
// Code that needs to know calls Close first.
CFile::~CFile() {
    if (m_hFile != hFileNull) {
        Abort();
    }
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    auto fail = [&](int cause, LONG os_error) {
        if (pError) {
            pError->m_cause = cause;
            pError->m_lOsError = os_error;
        }
        return FALSE;
    };
    if (m_hFile != hFileNull) {
        Close();
    }
    if (lpszFileName == nullptr || *lpszFileName == '\0') {
        return fail(CFileException::badPath, ENOENT);
    }

    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // The low two bits hold the access mode; masking them keeps the create and share bits out of
    // the choice.
    switch (nOpenFlags & 3) {
    case modeRead:
        flags |= O_RDONLY;
        break;
    case modeWrite:
        flags |= O_WRONLY;
        break;
    default:
        flags |= O_RDWR;
        break;
    }
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(nOpenFlags & modeNoTruncate)) {
            flags |= O_TRUNC;
        }
    }
    // Truncation waits until the path is known to be a regular file.
    const bool truncate = (flags & O_TRUNC) != 0;
    int fd = ::open(lpszFileName, flags & ~O_TRUNC, 0666);
    if (fd < 0) {
        return fail(CFileException::OsErrorToException(errno), errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // errno is saved first because close may overwrite it.
        int err = errno;
        ::close(fd);
        return fail(CFileException::OsErrorToException(err), err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(CFileException::accessDenied, S_ISDIR(st.st_mode) ? EISDIR : ENODEV);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (truncate && ::ftruncate(fd, 0) != 0) {
        int err = errno;
        ::close(fd);
        return fail(CFileException::OsErrorToException(err), err);
    }
    m_hFile = fd;
    m_strFileName = lpszFileName;
    return TRUE;
}

void CFile::Close() {
    int fd = m_hFile;
    // The handle is forgotten before the close, so when an error is thrown the destructor does not
    // close the same number again.
    m_hFile = hFileNull;
    m_strFileName.Empty();
    if (fd != hFileNull && ::close(fd) != 0) {
        CFileException::ThrowOsError(errno);
    }
}

void CFile::Abort() {
    if (m_hFile != hFileNull) {
        ::close(m_hFile);
    }
    m_hFile = hFileNull;
    m_strFileName.Empty();
}

// Keeps reading until nCount bytes have arrived or the file ends. A short count means end of file,
// not an error: asking for 10 with 4 left returns 4. An interrupted call is simply repeated.
UINT CFile::Read(void* lpBuf, UINT nCount) {
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::read(m_hFile, out + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            CFileException::ThrowOsError(errno);
        }
        if (n == 0) {
            break;
        }
        done = static_cast<UINT>(done + n);
    }
    return done;
}

// The system may take only part of a request, so the rest is sent again: of 100 bytes, 60 may go
// first and 40 next.
void CFile::Write(const void* lpBuf, UINT nCount) {
    const auto* in = static_cast<const char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::write(m_hFile, in + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            CFileException::ThrowOsError(errno);
        }
        // Treated as a full disk, since a write that makes no progress would keep this loop
        // running forever.
        if (n == 0) {
            AfxThrowFileException(CFileException::diskFull, ENOSPC);
        }
        done = static_cast<UINT>(done + n);
    }
}

LONG CFile::Seek(LONG lOff, UINT nFrom) {
    int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    off_t pos = ::lseek(m_hFile, lOff, whence);
    if (pos < 0) {
        AfxThrowFileException(CFileException::badSeek, errno);
    }
    return static_cast<LONG>(pos);
}

DWORD CFile::GetPosition() const {
    off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0) {
        AfxThrowFileException(CFileException::badSeek, errno);
    }
    return static_cast<DWORD>(pos);
}

DWORD CFile::GetLength() const {
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0) {
        CFileException::ThrowOsError(errno);
    }
    return static_cast<DWORD>(st.st_size);
}

void CFile::SetLength(DWORD dwNewLen) {
    if (::ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) != 0) {
        CFileException::ThrowOsError(errno);
    }
}

void CFile::Flush() {
    // EINVAL is let pass because fsync gives it for descriptors that cannot be synchronised.
    if (m_hFile != hFileNull && ::fsync(m_hFile) != 0 && errno != EINVAL) {
        CFileException::ThrowOsError(errno);
    }
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName) {
    if (std::rename(lpszOldName, lpszNewName) != 0) {
        CFileException::ThrowOsError(errno);
    }
}

void CFile::Remove(LPCSTR lpszFileName) {
    // lstat looks at the name itself, so a link to a folder counts as a link and is unlinked,
    // while a real folder is refused with EISDIR.
    struct stat st {};
    if (::lstat(lpszFileName, &st) == 0 && S_ISDIR(st.st_mode)) {
        AfxThrowFileException(CFileException::accessDenied, EISDIR);
    }
    if (::unlink(lpszFileName) != 0) {
        CFileException::ThrowOsError(errno);
    }
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    // The test on pos_ keeps the unsigned subtraction from wrapping when the position lies past
    // the end. With 5 bytes and pos_ 3, asking for 4 copies 2; past the end the result is 0.
    std::size_t n = std::min<std::size_t>(nCount, pos_ < bytes_.size() ? bytes_.size() - pos_ : 0);
    if (n > 0) {
        std::memcpy(lpBuf, bytes_.data() + pos_, n);
    }
    pos_ += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    // Writing past the end grows the block and fills any gap with zeros: with 4 bytes and pos_ 10,
    // writing 2 makes 12, of which bytes 4 to 9 are zero.
    if (pos_ + nCount > bytes_.size()) {
        bytes_.resize(pos_ + nCount);
    }
    if (nCount > 0) {
        std::memcpy(bytes_.data() + pos_, lpBuf, nCount);
    }
    pos_ += nCount;
}

// The position may go beyond the end without changing the size; only a result below zero throws.
LONG CMemFile::Seek(LONG lOff, UINT nFrom) {
    long long base = nFrom == current ? static_cast<long long>(pos_)
                     : nFrom == end   ? static_cast<long long>(bytes_.size())
                                      : 0;
    long long pos = base + lOff;
    if (pos < 0) {
        AfxThrowFileException(CFileException::badSeek);
    }
    pos_ = static_cast<std::size_t>(pos);
    return static_cast<LONG>(pos);
}

void CMemFile::SetLength(DWORD dwNewLen) {
    bytes_.resize(dwNewLen);
    // Shrinking pulls the position back to the new end.
    pos_ = std::min(pos_, bytes_.size());
}
