// Runtime classes: kind tests along the base chain, dynamic creation, exceptions.
#include <gtest/gtest.h>

#include "afxcoll.h"

namespace {

// Declared dynamic only, which gives kind tests but no factory, so CreateObject on it returns null
// below.
class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    // The initial value proves that CreateObject ran the constructor and did more than allocate
    // memory.
    int radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

} // namespace

// Outside the anonymous namespace: its extraction operator is a visible function.
class CSquare : public CShape {
    DECLARE_SERIAL(CSquare)
public:
    LONG side = 0;
    // One method serves both directions, so a field added here must be written and read in the
    // same position.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << side;
        } else {
            ar >> side;
        }
    }
};
// The last argument is the schema number that the test reads back as m_wSchema.
IMPLEMENT_SERIAL(CSquare, CShape, 3)

namespace {

TEST(RuntimeClass, KindFollowsTheBaseChainOnly) {
    CCircle circle;
    CSquare square;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    // Both classes derive from CShape, but the kind test climbs from the object's own class to its
    // bases and never crosses to a sibling.
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_FALSE(square.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_STREQ(square.GetRuntimeClass()->m_lpszClassName, "CSquare");
    EXPECT_EQ(RUNTIME_CLASS(CSquare)->m_wSchema, 3);
    // 0xFFFF is the schema of a class without serialization, which is also why IsSerializable is
    // false for the circle.
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_wSchema, 0xFFFF);
    EXPECT_TRUE(square.IsSerializable());
    EXPECT_FALSE(circle.IsSerializable());
    CPtrArray array;
    EXPECT_TRUE(array.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_STREQ(array.GetRuntimeClass()->m_lpszClassName, "CPtrArray");
}

TEST(RuntimeClass, DynamicCreationMakesTheDerivedObject) {
    CObject* made = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(static_cast<CCircle*>(made)->radius, 7);
    delete made;
    // A class declared only dynamic cannot be created.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CSquare"), RUNTIME_CLASS(CSquare));
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
}

TEST(Exceptions, CatchDeletesTheObjectAndThrowLastPassesItOn) {
    int caught = 0;
    // Two nested blocks: the inner one must skip the memory handler, catch the file exception and
    // pass it on, and the outer one catches it again, so caught ends at 2.
    TRY{TRY{AfxThrowFileException(CFileException::diskFull, 28);
}
CATCH(CMemoryException, e) {
    ADD_FAILURE() << "wrong handler";
}
AND_CATCH(CFileException, e) {
    EXPECT_EQ(e->m_cause, CFileException::diskFull);
    ++caught;
    // Rethrows the same object, so the inner block must leave it undeleted for the outer one.
    THROW_LAST();
}
END_CATCH
} // namespace
CATCH_ALL(e) {
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
    ++caught;
}
END_CATCH_ALL
EXPECT_EQ(caught, 2);

// The static out-of-memory object survives being caught.
for (int i = 0; i < 2; ++i) {
    // Two rounds are needed: had the first catch deleted the shared object, the second throw would
    // use freed memory.
    TRY {
        AfxThrowMemoryException();
    }
    CATCH(CMemoryException, e) {
        // This flag being false is what keeps the end of the handler from deleting the object.
        EXPECT_FALSE(e->m_bAutoDelete);
    }
    END_CATCH
}
}

} // namespace
