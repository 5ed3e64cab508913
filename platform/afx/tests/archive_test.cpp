// Files and archives: values, strings and object graphs round-trip; damaged
// input fails cleanly; only regular files are opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "afxcoll.h"

namespace {

// A node with a single link, enough to build shared references and cycles. It does not own `next`,
// so tests delete each loaded node themselves.
class CNode : public CObject {
    DECLARE_SERIAL(CNode)
public:
    CString name;
    CNode* next = nullptr;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // The loading branch must read the fields in this same order. `next` goes through the
            // archive as an object pointer, which is what lets a cycle end.
            ar << name << next;
        } else {
            ar >> name >> next;
        }
    }
};
IMPLEMENT_SERIAL(CNode, CObject, 1)

// Runs fn and returns the cause of the framework exception it throws (-1: none).
template <class E> int thrown_cause(const std::function<void()>& fn) {
    try {
        fn();
    } catch (E* e) {
        // The cause is copied out before Delete, after which the exception object may no longer be
        // used. Exceptions of other types pass through to the test.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

std::vector<BYTE> store(const std::function<void(CArchive&)>& fn) {
    CMemFile file;
    {
        // The inner scope ends the archive before the bytes are taken, so anything it still holds
        // back has reached the file.
        CArchive ar(&file, CArchive::store);
        fn(ar);
    }
    return file.bytes();
}

void load(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& fn) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Writing left the position at the end; without this the archive would find nothing to read.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    fn(ar);
}

TEST(Archive, ValuesAndStringsInTheClassicLayout) {
    auto bytes = store([](CArchive& ar) {
        ar << static_cast<BYTE>(1) << static_cast<WORD>(0x0203) << static_cast<DWORD>(0x04050607)
           << CString("ab");
    });
    // Numbers are stored low byte first, so 0x0203 becomes 03 02. The short string is one length
    // byte, 2, and its characters without a terminator.
    EXPECT_EQ(bytes, (std::vector<BYTE>{1, 0x03, 0x02, 0x07, 0x06, 0x05, 0x04, 2, 'a', 'b'}));

    CString longer('x', 300);
    auto two = store([&](CArchive& ar) { ar << longer << 2.5 << static_cast<LONG>(-3); });
    EXPECT_EQ(two[0], 0xFF); // length escape, then a WORD
    // 300 is 0x012C, stored as 2C 01: 0x2C + (0x01 << 8) = 44 + 256.
    EXPECT_EQ(two[1] | (two[2] << 8), 300);
    load(two, [&](CArchive& ar) {
        CString s;
        double d;
        LONG l;
        ar >> s >> d >> l;
        EXPECT_EQ(s, longer);
        // 2.5 has an exact binary form, so comparing for equality is sound.
        EXPECT_EQ(d, 2.5);
        EXPECT_EQ(l, -3);
    });
}

TEST(Archive, ObjectGraphsKeepSharedReferences) {
    CNode a, b;
    a.name = "first";
    b.name = "second";
    a.next = &b;
    b.next = &a; // a cycle: written once each
    CObArray array;
    array.Add(&a);
    // The null in the middle checks that an empty slot keeps its place, so that &b comes back at
    // index 2.
    array.Add(nullptr);
    array.Add(&b);
    auto bytes = store([&](CArchive& ar) { array.Serialize(ar); });

    load(bytes, [](CArchive& ar) {
        CObArray back;
        back.Serialize(ar);
        ASSERT_EQ(back.GetSize(), 3);
        auto* x = static_cast<CNode*>(back[0]);
        auto* y = static_cast<CNode*>(back[2]);
        EXPECT_EQ(back[1], nullptr);
        ASSERT_TRUE(x && y);
        EXPECT_TRUE(x->IsKindOf(RUNTIME_CLASS(CNode)));
        EXPECT_EQ(x->name, "first");
        EXPECT_EQ(y->name, "second");
        // Compares addresses, not names: the node reached through the link and the one in the
        // array must be the same object, not two equal copies.
        EXPECT_EQ(x->next, y);
        EXPECT_EQ(y->next, x);
        // The loaded nodes belong to the test. Each is deleted once, although both the array and
        // the other node point to it.
        delete x;
        delete y;
    });
}

TEST(Archive, DamagedInputThrowsInsteadOfReadingPastTheEnd) {
    CNode node;
    node.name = "some name";
    auto good = store([&](CArchive& ar) { ar << &node; });
    // Every prefix of a good archive fails with an archive exception.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<long>(n));
        bool threw = false;
        try {
            load(cut, [](CArchive& ar) {
                CObject* p = nullptr;
                ar >> p;
                delete p;
            });
        } catch (CException* e) {
            threw = true;
            e->Delete();
        }
        EXPECT_TRUE(threw) << "prefix of " << n << " bytes";
    }
    // A string claiming four gigabytes in a ten-byte file.
    std::vector<BYTE> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'};
    // The length is read in widening steps: FF says a WORD follows, FFFF says a DWORD follows, and
    // that holds FFFFFFFF. Seven bytes are used up, so only three are left for the text.
    EXPECT_EQ(thrown_cause<CArchiveException>([&] {
                  load(huge, [](CArchive& ar) {
                      CString s;
                      ar >> s;
                  });
              }),
              CArchiveException::endOfFile);
    // An unknown class name.
    std::vector<BYTE> unknown = {0xFF, 0xFF, 1, 0, 3, 0, 'C', 'Z', 'z'};
    // The bytes are the new-class mark FFFF, schema 1, name length 3 and "CZz", laid out as
    // CRuntimeClass::Store writes a class. No class of that name is registered, so the lookup must
    // end in badClass.
    EXPECT_EQ(thrown_cause<CArchiveException>([&] {
                  load(unknown, [](CArchive& ar) {
                      CObject* p;
                      ar >> p;
                  });
              }),
              CArchiveException::badClass);
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the real name in place of the X characters. `dir`
        // is set only once the folder exists, so TearDown removes nothing but a folder made here.
        char pattern[] = "/tmp/afx_file_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(TempDir, FileWritesReadsAndReportsItsLength) {
    std::string path = (dir / "doc.crv").string();
    CFile out;
    ASSERT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    out.Write("hello", 5);
    // Closed before the file is opened again, so that the reader sees the finished file.
    out.Close();

    CFile in(path.c_str(), CFile::modeRead);
    EXPECT_EQ(in.GetLength(), 5u);
    // Zeroed, so the five bytes read are followed by a terminator for the string comparison. The
    // read asks for 8 and must report the 5 there are.
    char buf[8] = {};
    EXPECT_EQ(in.Read(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "hello");
    in.Seek(1, CFile::begin);
    EXPECT_EQ(in.Read(buf, 2), 2u);
    // Only the first two bytes are new; the rest of buf still holds the earlier read, hence the
    // explicit length.
    EXPECT_EQ(std::string(buf, 2), "el");
}

TEST_F(TempDir, OnlyRegularFilesAreOpened) {
    std::string missing = (dir / "missing").string();
    std::string fifo = (dir / "fifo").string();
    // A plain blocking open of a FIFO waits for the other end, so an Open that did not turn it
    // away could hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        UINT flags;
        int cause;
    };
    // The FIFO appears twice because modeCreate must not get round the check on the kind of file.
    const Case cases[] = {
        {missing, CFile::modeRead, CFileException::fileNotFound},
        {dir.string(), CFile::modeRead, CFileException::accessDenied},
        {fifo, CFile::modeRead, CFileException::accessDenied},
        {fifo, CFile::modeCreate | CFile::modeWrite, CFileException::accessDenied},
        {"", CFile::modeRead, CFileException::badPath},
    };
    for (const Case& c : cases) {
        CFile f;
        CFileException e;
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags, &e)) << c.path;
        EXPECT_EQ(e.m_cause, c.cause) << c.path;
        // A failed Open must leave the object without a handle.
        EXPECT_EQ(f.m_hFile, CFile::hFileNull);
    }
    // The constructor has no exception argument to fill in, so it throws, with the same cause that
    // Open reports for the missing file.
    EXPECT_EQ(thrown_cause<CFileException>([&] { CFile f(missing.c_str(), CFile::modeRead); }),
              CFileException::fileNotFound);
}

} // namespace
