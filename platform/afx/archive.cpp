// CArchive: buffered little-endian reading and writing, strings, objects.
#include <algorithm>
#include <cstring>

#include "afx.h"

namespace {

// Moves data between a file and one buffer that serves either direction: storing fills it up to
// buffer_pos_, loading consumes it from buffer_pos_ to buffer_end_. The typed operators end in put
// or get, which throw when the archive has the wrong direction. Objects are written as tags that
// index a table shared by classes and objects, numbered from 1 in stream order, so writer and
// reader must add entries in the same order. Stored bytes may wait in the buffer until Flush or
// Close, which must come before the file is closed.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
// Indexes up to here leave the top bit free to mark a class. 0x7FFF is excluded because 0x8000 |
// 0x7FFF would read as kNewClassTag.
constexpr WORD kMaxMapCount = 0x7FFE;

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), buffer_(static_cast<std::size_t>(std::max(nBufSize, 128))) {
    // Fills index 0, which as a tag means a null object, so real entries start at 1.
    loaded_.push_back({nullptr, false});
}

// An exception must not leave a destructor, so a failed last write is dropped here. Code that
// needs to hear of it calls Close itself.
CArchive::~CArchive() {
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

void CArchive::Flush() {
    if (IsStoring() && m_pFile != nullptr && buffer_pos_ > 0) {
        std::size_t count = buffer_pos_;
        // Reset before the write: if Write throws, a later flush from the destructor does not send
        // the same bytes again.
        buffer_pos_ = 0;
        m_pFile->Write(buffer_.data(), static_cast<UINT>(count));
    }
}

void CArchive::Close() {
    Flush();
    m_pFile = nullptr;
}

// Lets go of the file without flushing; bytes still in the buffer are lost, and the destructor
// then has nothing to do.
void CArchive::Abort() {
    m_pFile = nullptr;
}

void CArchive::put(const void* bytes, std::size_t count) {
    if (!IsStoring()) {
        AfxThrowArchiveException(CArchiveException::readOnly);
    }
    const auto* in = static_cast<const BYTE*>(bytes);
    while (count > 0) {
        if (buffer_pos_ == buffer_.size()) {
            Flush();
        }
        // Takes what fits and goes round again. With 100 of 128 bytes used, 50 more are split into
        // 28, a flush, and 22.
        std::size_t n = std::min(count, buffer_.size() - buffer_pos_);
        std::memcpy(buffer_.data() + buffer_pos_, in, n);
        buffer_pos_ += n;
        in += n;
        count -= n;
    }
}

std::size_t CArchive::refill() {
    // Unread bytes move to the front, so a value that straddles two reads ends up in one piece.
    // With position 126 and end 128, two bytes move and the file is read in at offset 2.
    if (buffer_pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + buffer_pos_, buffer_end_ - buffer_pos_);
        buffer_end_ -= buffer_pos_;
        buffer_pos_ = 0;
    }
    UINT n = m_pFile->Read(
        buffer_.data() + buffer_end_,
        static_cast<UINT>(std::min<std::size_t>(buffer_.size() - buffer_end_, 0xFFFF)));
    buffer_end_ += n;
    return n;
}

void CArchive::fill(std::size_t needed) {
    if (!IsLoading()) {
        AfxThrowArchiveException(CArchiveException::writeOnly);
    }
    // Loops because one read may bring fewer bytes than needed; only a read of nothing counts as
    // the end of the file.
    while (buffer_end_ - buffer_pos_ < needed) {
        if (refill() == 0) {
            AfxThrowArchiveException(CArchiveException::endOfFile);
        }
    }
}

// All or nothing: a short file throws before any byte reaches the caller.
void CArchive::get(void* bytes, std::size_t count) {
    fill(count);
    std::memcpy(bytes, buffer_.data() + buffer_pos_, count);
    buffer_pos_ += count;
}

// Unlike get, this returns a short count at the end of the file instead of throwing.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (!IsLoading()) {
        AfxThrowArchiveException(CArchiveException::writeOnly);
    }
    auto* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (buffer_pos_ == buffer_end_ && refill() == 0) {
            break;
        }
        std::size_t n = std::min<std::size_t>(nMax - done, buffer_end_ - buffer_pos_);
        std::memcpy(out + done, buffer_.data() + buffer_pos_, n);
        buffer_pos_ += n;
        done = static_cast<UINT>(done + n);
    }
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    put(lpBuf, nMax);
}

CArchive& CArchive::operator<<(BYTE by) {
    put(&by, 1);
    return *this;
}

// Bytes are split by shifts, so the file has the low byte first on any host: 0x1234 is stored as
// 34 12.
CArchive& CArchive::operator<<(WORD w) {
    BYTE b[2] = {static_cast<BYTE>(w), static_cast<BYTE>(w >> 8)};
    put(b, 2);
    return *this;
}

CArchive& CArchive::operator<<(SHORT n) {
    return *this << static_cast<WORD>(n);
}

CArchive& CArchive::operator<<(DWORD dw) {
    BYTE b[4] = {static_cast<BYTE>(dw), static_cast<BYTE>(dw >> 8), static_cast<BYTE>(dw >> 16),
                 static_cast<BYTE>(dw >> 24)};
    put(b, 4);
    return *this;
}

CArchive& CArchive::operator<<(LONG l) {
    return *this << static_cast<DWORD>(l);
}

CArchive& CArchive::operator<<(float f) {
    DWORD bits;
    // Copies the bit pattern; a cast would convert the value and lose the fraction.
    std::memcpy(&bits, &f, sizeof bits);
    return *this << bits;
}

CArchive& CArchive::operator<<(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    // Low half first, the order in which the reading operator puts the halves together.
    return *this << static_cast<DWORD>(bits) << static_cast<DWORD>(bits >> 32);
}

CArchive& CArchive::operator>>(BYTE& by) {
    get(&by, 1);
    return *this;
}

CArchive& CArchive::operator>>(WORD& w) {
    BYTE b[2];
    get(b, 2);
    w = static_cast<WORD>(b[0] | (b[1] << 8));
    return *this;
}

CArchive& CArchive::operator>>(SHORT& n) {
    WORD w;
    *this >> w;
    n = static_cast<SHORT>(w);
    return *this;
}

CArchive& CArchive::operator>>(DWORD& dw) {
    BYTE b[4];
    get(b, 4);
    dw = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
         (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24);
    return *this;
}

CArchive& CArchive::operator>>(LONG& l) {
    DWORD dw;
    *this >> dw;
    l = static_cast<LONG>(dw);
    return *this;
}

CArchive& CArchive::operator>>(float& f) {
    DWORD bits;
    *this >> bits;
    std::memcpy(&f, &bits, sizeof f);
    return *this;
}

CArchive& CArchive::operator>>(double& d) {
    DWORD lo, hi;
    *this >> lo >> hi;
    std::uint64_t bits = lo | (static_cast<std::uint64_t>(hi) << 32);
    std::memcpy(&d, &bits, sizeof d);
    return *this;
}

CArchive& CArchive::operator>>(char& ch) {
    BYTE by;
    *this >> by;
    ch = static_cast<char>(by);
    return *this;
}

// The length goes in the shortest form, with all ones as the escape to the next. Length 10 is 0A,
// 300 is FF 2C 01, and 70000 is FF FF FF 70 11 01 00. Lengths of exactly 255 and 65535 take the
// longer form, since their short forms are the escapes.
CArchive& CArchive::operator<<(const CString& string) {
    auto len = static_cast<DWORD>(string.GetLength());
    if (len < 0xFF) {
        *this << static_cast<BYTE>(len);
    } else if (len < 0xFFFF) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(len);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << len;
    }
    put(static_cast<LPCSTR>(string), len);
    return *this;
}

CArchive& CArchive::operator>>(CString& string) {
    BYTE by;
    *this >> by;
    DWORD len = by;
    if (by == 0xFF) {
        WORD w;
        *this >> w;
        len = w;
        if (w == 0xFFFF) {
            *this >> len;
        }
    }
    // Read in pieces: a damaged length must not allocate more than the file holds.
    std::string text;
    char piece[512];
    while (text.size() < len) {
        std::size_t n = std::min<std::size_t>(sizeof piece, len - text.size());
        get(piece, n);
        text.append(piece, n);
    }
    // The length is passed along, so a zero byte inside the text does not end the string.
    string = CString(text.c_str(), static_cast<int>(text.size()));
    return *this;
}

// 0xFFFF is the escape, so that count itself already takes the long form of six bytes; smaller
// counts take two.
void CArchive::WriteCount(DWORD dwCount) {
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        *this << static_cast<WORD>(0xFFFF) << dwCount;
    }
}

DWORD CArchive::ReadCount() {
    WORD w;
    *this >> w;
    if (w != 0xFFFF) {
        return w;
    }
    DWORD dw;
    *this >> dw;
    return dw;
}

void CArchive::WriteObject(const CObject* pOb) {
    if (pOb == nullptr) {
        *this << kNullTag;
        return;
    }
    // An object met before is written as its index alone, so shared pointers come back as one
    // object. The key is the address, so stored objects must stay alive while the archive is in
    // use.
    if (auto it = stored_.find(pOb); it != stored_.end()) {
        *this << it->second;
        return;
    }
    // One object can add two entries, its class and itself; room for both is checked before
    // anything is written.
    if (stored_.size() + 2 > kMaxMapCount) {
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    const CRuntimeClass* pClass = pOb->GetRuntimeClass();
    if (pClass->m_wSchema == 0xFFFF) {
        AfxThrowNotSupportedException();
    }
    if (auto it = stored_.find(pClass); it != stored_.end()) {
        *this << static_cast<WORD>(kClassTag | it->second);
    } else {
        *this << kNewClassTag;
        pClass->Store(*this);
        // This table has no entry for index 0, unlike loaded_, hence the one added. The first
        // object makes its class 1 and itself 2; a second of that class is written with tag 0x8001
        // and becomes 3.
        WORD class_index = static_cast<WORD>(stored_.size() + 1);
        stored_.emplace(pClass, class_index);
    }
    WORD object_index = static_cast<WORD>(stored_.size() + 1);
    // Entered before Serialize, so a pointer back to this object is written as an index instead of
    // recursing without end.
    stored_.emplace(pOb, object_index);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    WORD tag;
    *this >> tag;
    if (tag == kNullTag) {
        return nullptr;
    }

    CRuntimeClass* pClass = nullptr;
    UINT schema = 0;
    if (tag == kNewClassTag) {
        pClass = CRuntimeClass::Load(*this, &schema);
        if (pClass == nullptr) {
            AfxThrowArchiveException(CArchiveException::badClass);
        }
        // The schema must match exactly; other versions of a class are refused.
        if (pClass->m_wSchema != schema) {
            AfxThrowArchiveException(CArchiveException::badSchema);
        }
        if (loaded_.size() >= kMaxMapCount) {
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
        // The class takes its index before the object does, as in WriteObject.
        loaded_.push_back({pClass, true});
    } else if (tag & kClassTag) {
        WORD index = tag & ~kClassTag;
        // The index comes from the file, so it is checked for range and for kind before the
        // pointer is cast.
        if (index == 0 || index >= loaded_.size() || !loaded_[index].is_class) {
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
        pClass = static_cast<CRuntimeClass*>(loaded_[index].pointer);
        schema = pClass->m_wSchema;
    } else {
        if (tag >= loaded_.size() || loaded_[tag].is_class) {
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
        auto* pOb = static_cast<CObject*>(loaded_[tag].pointer);
        if (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested)) {
            AfxThrowArchiveException(CArchiveException::badClass);
        }
        return pOb;
    }

    // Checked before creation, so an object of an unwanted class is not constructed.
    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested)) {
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    CObject* pOb = pClass->CreateObject();
    if (pOb == nullptr) {
        AfxThrowMemoryException();
    }
    if (loaded_.size() >= kMaxMapCount) {
        // Not yet in the table, so nothing else refers to the object and it is deleted here.
        delete pOb;
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    std::size_t object_index = loaded_.size();
    // Entered before Serialize, so references back to this object resolve while it is still being
    // read.
    loaded_.push_back({pOb, false});
    // Serialize may read further objects, each setting its own schema; the saved value gives the
    // outer object its own back.
    UINT saved_schema = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // A half-read object is of no use to anyone: it goes, and so does its index.
        loaded_[object_index].pointer = nullptr;
        delete pOb;
        throw;
    }
    m_nObjectSchema = saved_schema;
    return pOb;
}
