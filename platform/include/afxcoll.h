// The framework's collections: arrays, lists and hash maps.
//
// Sections:
//   [Arrays]  CByteArray, CWordArray, CDWordArray, CUIntArray, CPtrArray, CObArray, CStringArray
//   [Lists]   CPtrList, CObList, CStringList (POSITION iteration)
//   [Maps]    CMapWordToPtr, CMapWordToOb, CMapPtrToPtr, CMapPtrToWord, CMapStringToPtr,
//             CMapStringToOb, CMapStringToString
//
// Each class is one instance of a shared template in corvane::afx with its own
// runtime class. A collection owns its storage only: deleting a CPtrArray or a
// CObList frees the slots, never what the pointers in them point to.
#pragma once

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "afx.h"

// An iteration position in a list or map; null ends the iteration.
struct AFX_POSITION_TAG;
using POSITION = AFX_POSITION_TAG*;
// Marks an iteration that has not yet fetched an entry. It has to differ from null, which ends the
// iteration, and from a real entry address; GetNextAssoc tests for it before casting a position to
// an entry.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1))

namespace corvane::afx {

// Element serialization, one overload per element type that can be archived.
inline void serialize_element(CArchive& ar, BYTE& e) {
    // The archive's direction picks the operator, so the serialize loops can make the same call
    // for saving and loading. Both branches are cast to void to give the conditional one type.
    ar.IsStoring() ? (void)(ar << e) : (void)(ar >> e);
}
inline void serialize_element(CArchive& ar, WORD& e) {
    ar.IsStoring() ? (void)(ar << e) : (void)(ar >> e);
}
inline void serialize_element(CArchive& ar, DWORD& e) {
    ar.IsStoring() ? (void)(ar << e) : (void)(ar >> e);
}
inline void serialize_element(CArchive& ar, CString& e) {
    ar.IsStoring() ? (void)(ar << e) : (void)(ar >> e);
}
// The pointer is passed by reference so that loading can put a new pointer in the caller's slot.
// The old pointer is overwritten without a delete.
inline void serialize_element(CArchive& ar, CObject*& e) {
    if (ar.IsStoring())
        ar << e;
    else
        ar >> e;
}

// ---------------------------------------------------------------------------
// [Arrays]

template <class TYPE, class ARG_TYPE> class ArrayOf : public CObject {
public:
    int GetSize() const { return static_cast<int>(data_.size()); }
    // An empty array gives -1, so a loop running from 0 up to and including this bound does
    // nothing.
    int GetUpperBound() const { return GetSize() - 1; }

    // New elements are zero (or empty). nGrowBy -1 keeps the growth step; a new
    // size of 0 frees the storage.
    void SetSize(int nNewSize, int nGrowBy = -1) {
        ASSERT(nNewSize >= 0);
        if (nGrowBy != -1)
            m_nGrowBy = nGrowBy;
        // Swapping with an empty temporary releases the buffer, whereas clear() would keep the
        // capacity. The growth step in m_nGrowBy survives.
        if (nNewSize <= 0) {
            std::vector<TYPE>().swap(data_);
            return;
        }
        const auto wanted = static_cast<std::size_t>(nNewSize);
        // Growth reserves extra room so that repeated Add calls don't reallocate each time. With
        // no step set, the extra is an eighth of the size, held between 4 and 1024: a full array
        // of 100 asked for 101 reserves 112, and an empty one asked for 1 reserves 4. A request
        // larger than capacity plus step is reserved exactly as asked.
        if (wanted > data_.capacity()) {
            std::size_t grow = m_nGrowBy > 0 ? static_cast<std::size_t>(m_nGrowBy)
                                             : std::clamp<std::size_t>(data_.size() / 8, 4, 1024);
            data_.reserve(std::max(wanted, data_.capacity() + grow));
        }
        // Also handles shrinking: surplus elements are destroyed but the capacity stays until
        // FreeExtra or a size of 0.
        data_.resize(wanted, TYPE());
    }
    void FreeExtra() { data_.shrink_to_fit(); }
    void RemoveAll() { SetSize(0); }

    TYPE GetAt(int nIndex) const {
        ASSERT(nIndex >= 0 && nIndex < GetSize());
        return data_[static_cast<std::size_t>(nIndex)];
    }
    void SetAt(int nIndex, ARG_TYPE newElement) {
        ASSERT(nIndex >= 0 && nIndex < GetSize());
        data_[static_cast<std::size_t>(nIndex)] = newElement;
    }
    // The reference points into the array's buffer, so any call that reallocates or shifts
    // elements, such as Add, InsertAt or RemoveAt, can leave it dangling or naming another
    // element.
    TYPE& ElementAt(int nIndex) {
        ASSERT(nIndex >= 0 && nIndex < GetSize());
        return data_[static_cast<std::size_t>(nIndex)];
    }
    // The pointer has the same lifetime limits as a reference from ElementAt, and may be null when
    // the array is empty.
    const TYPE* GetData() const { return data_.data(); }
    TYPE* GetData() { return data_.data(); }

    // Sets the element, first growing the array when nIndex is past its end.
    void SetAtGrow(int nIndex, ARG_TYPE newElement) {
        ASSERT(nIndex >= 0);
        // CStringArray passes its argument by const reference, so a call like Add(a[0]) would read
        // a freed element once SetSize reallocates. The copy is taken before that can happen.
        TYPE value = newElement; // may refer into this array
        if (nIndex >= GetSize())
            SetSize(nIndex + 1);
        data_[static_cast<std::size_t>(nIndex)] = std::move(value);
    }
    int Add(ARG_TYPE newElement) {
        // The old size is the index of the new element, and SetAtGrow grows the array by exactly
        // one to reach it.
        int nIndex = GetSize();
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    int Append(const ArrayOf& src) {
        int nOldSize = GetSize();
        // Iterates over a copy because src may be this array; Add would otherwise extend and
        // reallocate the vector being walked. The return value is the index of the first appended
        // element.
        for (const TYPE& e : std::vector<TYPE>(src.data_))
            Add(e);
        return nOldSize;
    }
    // Replaces the contents, and the growth step of this array is left as it was. For pointer
    // arrays the pointers are copied, so both arrays then refer to the same objects.
    void Copy(const ArrayOf& src) {
        if (&src != this)
            data_ = src.data_;
    }

    // Reading through a const array gives a copy, while the non-const overload gives an assignable
    // reference. Neither grows the array; SetAtGrow does that.
    TYPE operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }

    // Inserts nCount copies at nIndex; past the end the gap is filled with zeros.
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1) {
        ASSERT(nIndex >= 0 && nCount > 0);
        if (nCount <= 0 || nIndex < 0)
            return;
        // Copied first for the same reason as in SetAtGrow: the resize and the shift below could
        // change or free what newElement refers to.
        TYPE value = newElement;
        if (nIndex >= GetSize()) {
            // With 3 elements, nIndex 5 and nCount 2, the size becomes 7: slots 3 and 4 are zero,
            // and 5 and 6 receive the value.
            SetSize(nIndex + nCount);
        } else {
            SetSize(GetSize() + nCount);
            // Opens the gap by shifting the tail from the back, since source and target can
            // overlap. Inserting 2 at index 1 of [a b c d] gives size 6, moves b c d to slots 3 to
            // 5, and leaves 1 and 2 to be filled.
            std::move_backward(data_.begin() + nIndex, data_.end() - nCount, data_.end());
        }
        std::fill_n(data_.begin() + nIndex, nCount, value);
    }
    // Inserts the whole of another array in its original order. A CPtrArray* passed to
    // CPtrArray::InsertAt selects this overload rather than the void* one, because conversion to a
    // base class pointer ranks above conversion to void*.
    void InsertAt(int nStartIndex, ArrayOf* pNewArray) {
        ASSERT(pNewArray != nullptr && nStartIndex >= 0);
        // The snapshot lets pNewArray be this array, whose contents shift on each insertion.
        std::vector<TYPE> items(pNewArray->data_);
        for (std::size_t i = 0; i < items.size(); ++i)
            InsertAt(nStartIndex + static_cast<int>(i), items[i]);
    }
    // Removes nCount elements from nIndex on; a range past the end is cut at the end.
    void RemoveAt(int nIndex, int nCount = 1) {
        ASSERT(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= GetSize());
        if (nIndex < 0 || nIndex >= GetSize() || nCount <= 0)
            return;
        // For 5 elements, nIndex 3 and nCount 10, the count becomes 2. Later elements move down to
        // close the gap, and the capacity is kept.
        nCount = std::min(nCount, GetSize() - nIndex);
        data_.erase(data_.begin() + nIndex, data_.begin() + nIndex + nCount);
    }

protected:
    // The format is the element count followed by the elements in index order. Derived classes
    // call this from Serialize only when their element type has a serialize_element overload; as a
    // template member it is not instantiated for the others.
    void serialize_elements(CArchive& ar) {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(data_.size()));
        } else {
            // Loading replaces the previous contents. Emptying first makes each slot start at zero
            // before the loop reads into it.
            SetSize(0);
            SetSize(static_cast<int>(ar.ReadCount()));
        }
        for (TYPE& e : data_)
            serialize_element(ar, e);
    }

    std::vector<TYPE> data_;
    // Zero selects the automatic growth step computed in SetSize.
    int m_nGrowBy = 0;
};

// ---------------------------------------------------------------------------
// [Lists]

template <class TYPE, class ARG_TYPE> class ListOf : public CObject {
    // InsertBefore and InsertAfter use aggregate initialization, so the order of these fields
    // matters: next, prev, data.
    struct Node {
        Node* next;
        Node* prev;
        TYPE data;
    };
    // A POSITION in a list is the node's address under an opaque type. It stays valid while other
    // elements are added or removed, and dangles once its own node is deleted.
    static Node* node(POSITION pos) { return reinterpret_cast<Node*>(pos); }
    static POSITION position(Node* n) { return reinterpret_cast<POSITION>(n); }

public:
    explicit ListOf(int nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
    ~ListOf() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() {
        ASSERT(head_ != nullptr);
        return head_->data;
    }
    TYPE GetHead() const {
        ASSERT(head_ != nullptr);
        return head_->data;
    }
    TYPE& GetTail() {
        ASSERT(tail_ != nullptr);
        return tail_->data;
    }
    TYPE GetTail() const {
        ASSERT(tail_ != nullptr);
        return tail_->data;
    }
    TYPE RemoveHead() {
        ASSERT(head_ != nullptr);
        // The value is copied out before RemoveAt deletes the node that holds it. For pointer
        // lists, the caller gets the pointer back and the object is untouched.
        TYPE value = head_->data;
        RemoveAt(position(head_));
        return value;
    }
    TYPE RemoveTail() {
        ASSERT(tail_ != nullptr);
        TYPE value = tail_->data;
        RemoveAt(position(tail_));
        return value;
    }
    // On an empty list head_ is null, which InsertBefore accepts, so no special case is needed
    // here.
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(position(head_), newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(position(tail_), newElement); }
    // Walks the source backwards so its order is kept: adding [1 2] in front of [3] puts in 2,
    // then 1, and gives [1 2 3]. items() is a copy, so a list can be added to itself. As with
    // arrays, passing a list pointer to CPtrList or CObList selects this overload and adds the
    // elements, not the pointer itself.
    void AddHead(ListOf* pNewList) {
        std::vector<TYPE> items = pNewList->items();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            AddHead(*it);
    }
    void AddTail(ListOf* pNewList) {
        for (const TYPE& e : pNewList->items())
            AddTail(e);
    }
    void RemoveAll() {
        Node* n = head_;
        while (n) {
            // The link must be read before the delete, as the node is gone afterwards.
            Node* next = n->next;
            delete n;
            n = next;
        }
        head_ = tail_ = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return position(head_); }
    POSITION GetTailPosition() const { return position(tail_); }
    // Returns the current element and moves rPosition on, to null after the last one. rPosition
    // must not be null on entry. Because it has already advanced, a caller who saved the old
    // position can remove that node and continue.
    TYPE& GetNext(POSITION& rPosition) {
        Node* n = node(rPosition);
        rPosition = position(n->next);
        return n->data;
    }
    TYPE GetNext(POSITION& rPosition) const {
        Node* n = node(rPosition);
        rPosition = position(n->next);
        return n->data;
    }
    TYPE& GetPrev(POSITION& rPosition) {
        Node* n = node(rPosition);
        rPosition = position(n->prev);
        return n->data;
    }
    TYPE GetPrev(POSITION& rPosition) const {
        Node* n = node(rPosition);
        rPosition = position(n->prev);
        return n->data;
    }
    TYPE& GetAt(POSITION position) { return node(position)->data; }
    TYPE GetAt(POSITION position) const { return node(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { node(pos)->data = newElement; }
    // Each conditional picks the link to rewrite: the neighbour's pointer, or head_ or tail_ when
    // the node is at that end. Removing the sole node therefore sets both ends to null. Both links
    // are updated before the node is freed.
    void RemoveAt(POSITION pos) {
        Node* n = node(pos);
        ASSERT(n != nullptr);
        (n->prev ? n->prev->next : head_) = n->next;
        (n->next ? n->next->prev : tail_) = n->prev;
        delete n;
        --m_nCount;
    }
    // Null position: at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, ARG_TYPE newElement) {
        Node* at = node(pos);
        if (!at)
            at = head_;
        // The new node already points at both neighbours before they are changed to point at it.
        // If `at` is still null here, the list is empty and the node becomes both head and tail.
        Node* n = new Node{at, at ? at->prev : nullptr, newElement};
        if (!at) {
            head_ = tail_ = n;
        } else {
            (at->prev ? at->prev->next : head_) = n;
            at->prev = n;
        }
        ++m_nCount;
        return position(n);
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE newElement) {
        Node* at = node(pos);
        if (!at)
            at = tail_;
        Node* n = new Node{at ? at->next : nullptr, at, newElement};
        if (!at) {
            head_ = tail_ = n;
        } else {
            (at->next ? at->next->prev : tail_) = n;
            // Must follow the update of the old successor's prev (or tail_), which is reached
            // through at->next.
            at->next = n;
        }
        ++m_nCount;
        return position(n);
    }
    // The first element equal to searchValue after startAfter (null: from the head).
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
        // Passing the previous result as startAfter resumes behind it, which visits duplicates one
        // by one. CString elements are compared by content, pointers by address.
        for (Node* n = startAfter ? node(startAfter)->next : head_; n; n = n->next)
            if (n->data == searchValue)
                return position(n);
        return nullptr;
    }
    // Counts from 0 and walks from the head, so the cost grows with nIndex. An index outside the
    // list gives null.
    POSITION FindIndex(int nIndex) const {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        Node* n = head_;
        while (nIndex-- > 0)
            n = n->next;
        return position(n);
    }

protected:
    std::vector<TYPE> items() const {
        std::vector<TYPE> out;
        for (Node* n = head_; n; n = n->next)
            out.push_back(n->data);
        return out;
    }
    void serialize_elements(CArchive& ar) {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(m_nCount));
            for (Node* n = head_; n; n = n->next)
                serialize_element(ar, n->data);
        } else {
            // Loaded elements are appended, so anything already in the list stays in front of
            // them; an array discards its contents instead.
            for (DWORD count = ar.ReadCount(); count > 0; --count) {
                TYPE e{};
                serialize_element(ar, e);
                AddTail(e);
            }
        }
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int m_nCount = 0;
    int m_nBlockSize;
};

// ---------------------------------------------------------------------------
// [Maps]

inline UINT hash_key(WORD key) {
    // Dropping the low four bits gives 16 neighbouring keys the same hash: 0x120 to 0x12F all
    // yield 18, which is bucket 1 in a table of 17.
    return static_cast<UINT>(key >> 4);
}
inline UINT hash_key(void* key) {
    // Addresses in the same 16-byte block share a hash. Where pointers are wider than UINT, the
    // cast keeps only the low bits of the shifted address; the full pointer is still compared in
    // the chain.
    return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(key) >> 4);
}
inline UINT hash_key(const CString& key) {
    UINT nHash = 0;
    // Each step multiplies by 33 and adds the next byte, wrapping on overflow: "ab" gives 97 * 33
    // + 98 = 3299, which is bucket 1 of 17. The BYTE cast keeps characters above 127 from being
    // added as negative numbers.
    for (const char* p = key; *p; ++p)
        nHash = static_cast<UINT>((nHash << 5) + nHash + static_cast<BYTE>(*p));
    return nHash;
}

// A hash table of singly linked chains. The number of buckets does not grow with the entries, so
// large maps need InitHashTable before the first insertion to keep the chains short.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class MapOf : public CObject {
    struct Assoc {
        Assoc* next;
        // Holds the bucket index, already reduced by the table size, not the full hash.
        // GetNextAssoc uses it to find where to continue, which works because the table is not
        // resized while it holds entries.
        UINT hash;
        KEY key;
        VALUE value;
    };

public:
    explicit MapOf(int nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
    ~MapOf() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // rValue is left unchanged when the key is absent. Unlike operator[], a lookup does not add an
    // entry.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        if (Assoc* a = find(key)) {
            rValue = a->value;
            return TRUE;
        }
        return FALSE;
    }
    // The value of key, created (zero) when the key is new.
    VALUE& operator[](ARG_KEY key) {
        if (Assoc* a = find(key))
            return a->value;
        // The bucket table is allocated on first insertion, and again after RemoveAll, using the
        // last size set.
        if (table_.empty())
            InitHashTable(m_nHashTableSize);
        // KEY(key) turns an LPCSTR argument into a CString, so string maps hash the text rather
        // than the address. RemoveKey and find must compute the bucket in the same way.
        UINT h = hash_key(KEY(key)) % static_cast<UINT>(table_.size());
        // The new entry goes to the front of its chain. Entries are separate allocations, so the
        // returned reference survives later insertions until its own entry is removed.
        Assoc* a = new Assoc{table_[h], h, KEY(key), VALUE()};
        table_[h] = a;
        ++m_nCount;
        return a->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key) {
        if (table_.empty())
            return FALSE;
        // `link` addresses the pointer that leads to the current entry, either the bucket slot or
        // the previous entry's next. Writing through it unlinks the first entry and later ones
        // alike, with no separate previous pointer.
        Assoc** link = &table_[hash_key(KEY(key)) % table_.size()];
        for (; *link; link = &(*link)->next) {
            if ((*link)->key == key) {
                Assoc* gone = *link;
                *link = gone->next;
                delete gone;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll() {
        // `head` is a reference to the bucket slot, so the loop empties the slot itself as it
        // frees the chain.
        for (Assoc*& head : table_) {
            while (head) {
                Assoc* next = head->next;
                delete head;
                head = next;
            }
        }
        table_.clear();
        m_nCount = 0;
    }

    // Finding the first entry is left to GetNextAssoc; an empty map gives null so that the usual
    // while (pos) loop is skipped.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
        Assoc* a = rNextPosition == BEFORE_START_POSITION ? next_from(0)
                                                          : reinterpret_cast<Assoc*>(rNextPosition);
        ASSERT(a != nullptr);
        rKey = a->key;
        rValue = a->value;
        // Continues along the chain, then with the next occupied bucket. The successor is found
        // before returning, so the caller may remove the key just fetched; removing the entry
        // rNextPosition refers to would leave it dangling. Order follows the buckets, not
        // insertion.
        Assoc* next = a->next ? a->next : next_from(a->hash + 1);
        rNextPosition = reinterpret_cast<POSITION>(next);
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sizes the table; takes effect while the map is empty.
    void InitHashTable(UINT hashSize) {
        ASSERT(m_nCount == 0 && hashSize > 0);
        if (m_nCount != 0 || hashSize == 0)
            return;
        m_nHashTableSize = hashSize;
        // Allocates the buckets at once. This is limited to an empty map because existing entries
        // would be lost and their stored bucket indexes would no longer fit.
        table_.assign(hashSize, nullptr);
    }

protected:
    Assoc* find(ARG_KEY key) const {
        if (table_.empty())
            return nullptr;
        // The hash only selects the chain; the key comparison decides, since different keys can
        // share a bucket. For string maps it compares text.
        for (Assoc* a = table_[hash_key(KEY(key)) % table_.size()]; a; a = a->next)
            if (a->key == key)
                return a;
        return nullptr;
    }
    // Returns the first entry at or after the given bucket, or null when the rest are empty. An
    // index equal to the table size, as after the last bucket, is accepted.
    Assoc* next_from(std::size_t bucket) const {
        for (; bucket < table_.size(); ++bucket)
            if (table_[bucket])
                return table_[bucket];
        return nullptr;
    }
    void serialize_assocs(CArchive& ar) {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(m_nCount));
            for (Assoc* head : table_)
                for (Assoc* a = head; a; a = a->next) {
                    serialize_element(ar, a->key);
                    serialize_element(ar, a->value);
                }
        } else {
            // Entries are inserted through SetAt, so loading merges into the existing map and a
            // key already present takes the loaded value. Buckets are rebuilt from the keys, so
            // the table size need not match the one used when saving.
            for (DWORD count = ar.ReadCount(); count > 0; --count) {
                KEY key{};
                VALUE value{};
                serialize_element(ar, key);
                serialize_element(ar, value);
                SetAt(key, value);
            }
        }
    }

    std::vector<Assoc*> table_;
    int m_nCount = 0;
    UINT m_nHashTableSize = 17;
    int m_nBlockSize;
};

} // namespace corvane::afx

// DECLARE is used twice: called as a macro to declare the runtime class, and pasted onto
// AFX_SERIALIZE_ to choose whether a Serialize override is generated. It must therefore be exactly
// DECLARE_DYNAMIC or DECLARE_SERIAL.
#define AFX_DECLARE_ARRAY(class_name, TYPE, ARG_TYPE, DECLARE)                                     \
    class class_name : public ::corvane::afx::ArrayOf<TYPE, ARG_TYPE> {                            \
        DECLARE(class_name)                                                                        \
    public:                                                                                        \
        class_name() = default;                                                                    \
        ~class_name() override = default;                                                          \
        AFX_SERIALIZE_##DECLARE(serialize_elements)                                                \
    };

// Expands to nothing, so void* and UINT collections are declared without a Serialize override and
// need no serialize_element overload.
#define AFX_SERIALIZE_DECLARE_DYNAMIC(fn)
#define AFX_SERIALIZE_DECLARE_SERIAL(fn)                                                           \
    void Serialize(CArchive& ar) override {                                                        \
        fn(ar);                                                                                    \
    }

// Scalars and pointers are passed by value, strings by const reference. The element type must have
// a serialize_element overload wherever DECLARE_SERIAL is given, as the generated override
// instantiates the serialize loop.
AFX_DECLARE_ARRAY(CByteArray, BYTE, BYTE, DECLARE_SERIAL)
AFX_DECLARE_ARRAY(CWordArray, WORD, WORD, DECLARE_SERIAL)
AFX_DECLARE_ARRAY(CDWordArray, DWORD, DWORD, DECLARE_SERIAL)
AFX_DECLARE_ARRAY(CUIntArray, UINT, UINT, DECLARE_DYNAMIC)
AFX_DECLARE_ARRAY(CPtrArray, void*, void*, DECLARE_DYNAMIC)
AFX_DECLARE_ARRAY(CObArray, CObject*, CObject*, DECLARE_SERIAL)
AFX_DECLARE_ARRAY(CStringArray, CString, const CString&, DECLARE_SERIAL)

#define AFX_DECLARE_LIST(class_name, TYPE, ARG_TYPE, DECLARE)                                      \
    class class_name : public ::corvane::afx::ListOf<TYPE, ARG_TYPE> {                             \
        DECLARE(class_name)                                                                        \
    public:                                                                                        \
        explicit class_name(int nBlockSize = 10) : ListOf(nBlockSize) {}                           \
        ~class_name() override = default;                                                          \
        AFX_SERIALIZE_##DECLARE(serialize_elements)                                                \
    };

AFX_DECLARE_LIST(CPtrList, void*, void*, DECLARE_DYNAMIC)
AFX_DECLARE_LIST(CObList, CObject*, CObject*, DECLARE_SERIAL)
AFX_DECLARE_LIST(CStringList, CString, const CString&, DECLARE_SERIAL)

#define AFX_DECLARE_MAP(class_name, KEY, ARG_KEY, VALUE, ARG_VALUE, DECLARE)                       \
    class class_name : public ::corvane::afx::MapOf<KEY, ARG_KEY, VALUE, ARG_VALUE> {              \
        DECLARE(class_name)                                                                        \
    public:                                                                                        \
        explicit class_name(int nBlockSize = 10) : MapOf(nBlockSize) {}                            \
        ~class_name() override = default;                                                          \
        AFX_SERIALIZE_##DECLARE(serialize_assocs)                                                  \
    };

AFX_DECLARE_MAP(CMapWordToPtr, WORD, WORD, void*, void*, DECLARE_DYNAMIC)
AFX_DECLARE_MAP(CMapWordToOb, WORD, WORD, CObject*, CObject*, DECLARE_SERIAL)
AFX_DECLARE_MAP(CMapPtrToPtr, void*, void*, void*, void*, DECLARE_DYNAMIC)
AFX_DECLARE_MAP(CMapPtrToWord, void*, void*, WORD, WORD, DECLARE_DYNAMIC)
AFX_DECLARE_MAP(CMapStringToPtr, CString, LPCSTR, void*, void*, DECLARE_DYNAMIC)
AFX_DECLARE_MAP(CMapStringToOb, CString, LPCSTR, CObject*, CObject*, DECLARE_SERIAL)
AFX_DECLARE_MAP(CMapStringToString, CString, LPCSTR, CString, LPCSTR, DECLARE_SERIAL)
