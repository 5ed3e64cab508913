// Arrays, lists and maps: growth, insertion and removal, iteration, ownership.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "afxcoll.h"

namespace {

// Reads through the const index operator and widens each element to long, so that arrays of WORD
// and of DWORD compare with the same vector type. An empty array gives an empty vector.
template <class A> std::vector<long> contents(const A& a) {
    std::vector<long> out;
    for (int i = 0; i < a.GetSize(); ++i) {
        out.push_back(static_cast<long>(a[i]));
    }
    return out;
}

TEST(Arrays, SetSizeGrowsWithZerosAndKeepsTheStep) {
    CWordArray a;
    // With a size of 0 this call sets just the growth step. The upper bound is the size minus one,
    // hence -1 for an empty array.
    a.SetSize(0, 20);
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetUpperBound(), -1);
    a.Add(5);
    a.Add(6);
    a.SetSize(4);
    EXPECT_EQ(contents(a), (std::vector<long>{5, 6, 0, 0}));
    // -1 keeps the growth step; 0 empties the array.
    a.SetSize(0, -1);
    EXPECT_EQ(a.GetSize(), 0);
    // Taken after the first Add, since an emptied array need not have storage yet. Had the step
    // been lost, a later Add could move the elements and this pointer would no longer match.
    const WORD* before = nullptr;
    for (int i = 0; i < 20; ++i) {
        a.Add(static_cast<WORD>(i));
        if (i == 0) {
            before = a.GetData();
        }
    }
    // The step of 20 reserved room for all twenty: the storage did not move.
    EXPECT_EQ(a.GetData(), before);
    EXPECT_EQ(a.GetSize(), 20);
}

TEST(Arrays, SetAtGrowAppendsAtTheSizeAndFillsGaps) {
    CDWordArray a;
    a.SetAtGrow(0, 10);
    // An index equal to the size appends. The next call uses index 4 while the size is 2, so
    // elements 2 and 3 are made as zeros and the size becomes 5.
    a.SetAtGrow(a.GetSize(), 11);
    a.SetAtGrow(4, 14);
    EXPECT_EQ(contents(a), (std::vector<long>{10, 11, 0, 0, 14}));
    // Growing from an element of the array itself.
    a.SetAtGrow(a.GetSize(), a[0]);
    // On a non-const array a[0] refers into the storage that the growth may replace, so its value
    // has to be read before the old block goes.
    EXPECT_EQ(a[5], 10u);
    a.ElementAt(1) = 21;
    a[2] = 22;
    EXPECT_EQ(a.GetAt(1), 21u);
    EXPECT_EQ(a.GetAt(2), 22u);
}

TEST(Arrays, InsertAndRemoveRanges) {
    struct Case {
        const char* what;
        std::vector<long> start;
        int op; // 0 insert, 1 remove
        // For an insertion count is the number of copies, for a removal the number of elements
        // taken out.
        int index, count;
        std::vector<long> expected;
    };
    const Case cases[] = {
        {"insert in the middle", {1, 2, 3}, 0, 1, 2, {1, 9, 9, 2, 3}},
        {"insert at the front", {1, 2}, 0, 0, 1, {9, 1, 2}},
        {"insert past the end fills with zeros", {1}, 0, 3, 1, {1, 0, 0, 9}},
        {"remove one", {1, 2, 3}, 1, 1, 1, {1, 3}},
        {"remove a run", {1, 2, 3, 4, 5}, 1, 1, 3, {1, 5}},
        {"remove the first, as row rotation does", {0, 3}, 1, 0, 1, {3}},
    };
    for (const Case& c : cases) {
        CDWordArray a;
        for (long v : c.start) {
            a.Add(static_cast<DWORD>(v));
        }
        if (c.op == 0) {
            // No starting row contains 9, so inserted elements stand out. Inserting at index 3
            // into {1} first fills indexes 1 and 2 with zeros, then puts the 9 at 3.
            a.InsertAt(c.index, 9, c.count);
        } else {
            a.RemoveAt(c.index, c.count);
        }
        EXPECT_EQ(contents(a), c.expected) << c.what;
    }
}

TEST(Arrays, DeletingAPointerArrayLeavesThePointees) {
    // These live on the stack, so an array that deleted its pointees would free memory that never
    // came from the heap.
    int survivors[3] = {1, 2, 3};
    auto* a = new CPtrArray;
    for (int& s : survivors) {
        a->Add(&s);
    }
    EXPECT_EQ((*a)[2], &survivors[2]);
    delete a;
    EXPECT_EQ(survivors[2], 3);

    CStringArray strings;
    strings.Add("Radio Buttons");
    strings.Add(CString("Check Boxes"));
    // "Check Boxes" moves from index 1 to index 2.
    strings.InsertAt(1, "Demos");
    EXPECT_STREQ(strings[1], "Demos");
    EXPECT_STREQ(strings.GetAt(2), "Check Boxes");
    strings.RemoveAll();
    EXPECT_EQ(strings.GetSize(), 0);
}

TEST(Lists, IterateInsertAndRemoveByPosition) {
    CStringList list;
    list.AddTail("b");
    list.AddHead("a");
    // The position names the element "d", not a place in the order, so it stays usable while
    // neighbours are inserted on either side of it.
    POSITION c = list.AddTail("d");
    list.InsertBefore(c, "c");
    list.InsertAfter(c, "e");
    std::string seen;
    // GetNext returns the element at pos and then advances pos, which becomes null after the last
    // one. The loop therefore has no step of its own.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        seen += list.GetNext(pos);
    }
    EXPECT_EQ(seen, "abcde");
    seen.clear();
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;) {
        seen += list.GetPrev(pos);
    }
    EXPECT_EQ(seen, "edcba");

    EXPECT_EQ(list.Find("c"), list.FindIndex(2));
    EXPECT_EQ(list.Find("zz"), nullptr);
    list.RemoveAt(list.Find("c"));
    EXPECT_STREQ(list.RemoveHead(), "a");
    EXPECT_STREQ(list.RemoveTail(), "e");
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_STREQ(list.GetHead(), "b");
    EXPECT_STREQ(list.GetTail(), "d");
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(Maps, IndexCreatesOrOverwritesAndLookupReports) {
    CMapWordToPtr map(10);
    int a = 1, b = 2;
    // The index operator returns a reference, so it needs an entry to refer to and adds one even
    // when the key is just read. Lookup is the way to ask without adding.
    EXPECT_EQ(map[0x1234], nullptr); // created, zero
    map[0x1234] = &a;
    map[0x1234] = &b; // overwritten, not added
    map.SetAt(0x0042, &a);
    EXPECT_EQ(map.GetCount(), 2);
    void* found = nullptr;
    EXPECT_TRUE(map.Lookup(0x1234, found));
    EXPECT_EQ(found, &b);
    EXPECT_FALSE(map.Lookup(0x9999, found));
    EXPECT_TRUE(map.RemoveKey(0x1234));
    EXPECT_FALSE(map.RemoveKey(0x1234));
    EXPECT_FALSE(map.Lookup(0x1234, found));
    EXPECT_EQ(map.GetCount(), 1);
}

TEST(Maps, IterationVisitsEveryAssocOnce) {
    CMapStringToPtr map;
    std::map<std::string, void*> expected;
    static int values[40];
    for (int i = 0; i < 40; ++i) {
        CString key;
        key.Format("key%d", i);
        map[key] = &values[i];
        expected[static_cast<LPCSTR>(key)] = &values[i];
    }
    // Removed before the walk, so that iteration also has to cope with a chain that has lost an
    // entry.
    map.RemoveKey("key7");
    expected.erase("key7");
    std::map<std::string, void*> seen;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* value;
        map.GetNextAssoc(pos, key, value);
        // emplace reports false for a key already present, which catches a second visit. A missed
        // key shows up in the comparison after the loop, where both maps are sorted and the order
        // of the walk does not matter.
        EXPECT_TRUE(seen.emplace(static_cast<LPCSTR>(key), value).second);
    }
    EXPECT_EQ(seen, expected);
    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

} // namespace
