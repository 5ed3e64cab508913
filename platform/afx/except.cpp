// The framework's exception classes and the AfxThrow functions.
#include <cerrno>

#include "afx.h"

// Gives the exception classes their runtime type information and supplies the functions that throw
// them. Exceptions travel as pointers, so a handler ends by calling Delete, which frees the object
// only if it was made to be freed.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

void CException::Delete() {
    // The shared memory exception is built with FALSE, so Delete leaves it standing for the next
    // throw; the ones created with new depend on this call to be freed.
    if (m_bAutoDelete) {
        delete this;
    }
}

// Many system errors share one cause, for example ENOSPC, EDQUOT and EFBIG all give diskFull.
// Throwers therefore pass the original number along as well, for handlers that need the
// difference.
int CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case ENXIO:
    case ENODEV:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case ESPIPE:
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    default:
        return generic;
    }
}

void CFileException::ThrowOsError(LONG lOsError) {
    AfxThrowFileException(OsErrorToException(lOsError), lOsError);
}

void AfxThrowMemoryException() {
    // Thrown without allocating: there may be no memory left for a new object.
    static CMemoryException out_of_memory(FALSE);
    throw &out_of_memory;
}

void AfxThrowNotSupportedException() {
    throw new CNotSupportedException;
}
void AfxThrowResourceException() {
    throw new CResourceException;
}
void AfxThrowUserException() {
    throw new CUserException;
}
void AfxThrowFileException(int cause, LONG lOsError) {
    throw new CFileException(cause, lOsError);
}
void AfxThrowArchiveException(int cause) {
    throw new CArchiveException(cause);
}
