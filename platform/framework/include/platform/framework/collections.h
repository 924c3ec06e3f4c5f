// Lists and arrays of the framework.  Lists are doubly linked and walked
// with POSITION values (a position stays valid until its element is
// removed); arrays grow on demand.  Neither owns what its pointers point
// to: removing an element never deletes the object.
//
// Misuse does not crash: a null position or an index out of range reads a
// default element (a scratch slot) and writes nothing; removing from an
// empty list answers a default element.
#ifndef PLATFORM_FRAMEWORK_COLLECTIONS_H
#define PLATFORM_FRAMEWORK_COLLECTIONS_H

#include <platform/framework/object.h>
#include <platform/framework/string.h>
#include <platform/types.h>

#include <vector>

struct CPositionTag;
using POSITION = CPositionTag*;

// The list machinery shared by CPtrList, CObList and CStringList.  TYPE is
// the element, ARG the type elements are passed in as.
template <class TYPE, class ARG>
class CListOf : public CObject {
public:
    CListOf() = default;
    ~CListOf() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0 ? TRUE : FALSE; }

    TYPE& GetHead() { return m_pHead != nullptr ? m_pHead->data : Scratch(); }
    const TYPE& GetHead() const { return m_pHead != nullptr ? m_pHead->data : Scratch(); }
    TYPE& GetTail() { return m_pTail != nullptr ? m_pTail->data : Scratch(); }
    const TYPE& GetTail() const { return m_pTail != nullptr ? m_pTail->data : Scratch(); }

    TYPE RemoveHead() {
        if (m_pHead == nullptr) return TYPE();
        TYPE value = m_pHead->data;
        Unlink(m_pHead);
        return value;
    }
    TYPE RemoveTail() {
        if (m_pTail == nullptr) return TYPE();
        TYPE value = m_pTail->data;
        Unlink(m_pTail);
        return value;
    }

    POSITION AddHead(ARG element) { return InsertBefore(GetHeadPosition(), element); }
    POSITION AddTail(ARG element) { return InsertAfter(GetTailPosition(), element); }
    // Copies the other list's elements to the front or the back.
    void AddHead(const CListOf* other) {
        if (other == nullptr || other == this) return;
        for (Node* node = other->m_pTail; node != nullptr; node = node->prev) AddHead(node->data);
    }
    void AddTail(const CListOf* other) {
        if (other == nullptr || other == this) return;
        for (Node* node = other->m_pHead; node != nullptr; node = node->next) AddTail(node->data);
    }
    void RemoveAll() {
        while (m_pHead != nullptr) Unlink(m_pHead);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pTail); }
    // The element at position; position moves on (null after the last).
    TYPE& GetNext(POSITION& position) {
        Node* node = FromPosition(position);
        if (node == nullptr) return Scratch();
        position = ToPosition(node->next);
        return node->data;
    }
    const TYPE& GetNext(POSITION& position) const { return const_cast<CListOf*>(this)->GetNext(position); }
    TYPE& GetPrev(POSITION& position) {
        Node* node = FromPosition(position);
        if (node == nullptr) return Scratch();
        position = ToPosition(node->prev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& position) const { return const_cast<CListOf*>(this)->GetPrev(position); }
    TYPE& GetAt(POSITION position) {
        Node* node = FromPosition(position);
        return node != nullptr ? node->data : Scratch();
    }
    const TYPE& GetAt(POSITION position) const { return const_cast<CListOf*>(this)->GetAt(position); }
    void SetAt(POSITION position, ARG element) {
        if (Node* node = FromPosition(position)) node->data = element;
    }
    void RemoveAt(POSITION position) {
        if (Node* node = FromPosition(position)) Unlink(node);
    }
    // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG element) {
        Node* next = FromPosition(position);
        if (next == nullptr) next = m_pHead;
        Node* node = new Node{element, next != nullptr ? next->prev : nullptr, next};
        Link(node);
        return ToPosition(node);
    }
    POSITION InsertAfter(POSITION position, ARG element) {
        Node* prev = FromPosition(position);
        if (prev == nullptr) prev = m_pTail;
        Node* node = new Node{element, prev, prev != nullptr ? prev->next : nullptr};
        Link(node);
        return ToPosition(node);
    }

    // The position of the index-th element (from 0), or null.
    POSITION FindIndex(int index) const {
        if (index < 0 || index >= m_nCount) return nullptr;
        Node* node = m_pHead;
        while (index-- > 0) node = node->next;
        return ToPosition(node);
    }

protected:
    struct Node {
        TYPE data;
        Node* prev;
        Node* next;
    };

    static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* FromPosition(POSITION position) { return reinterpret_cast<Node*>(position); }

    // The first node after start (from the head when start is null) whose
    // element satisfies match, as a position, or null.
    template <class MATCH>
    POSITION FindIf(MATCH match, POSITION startAfter) const {
        Node* node = startAfter != nullptr ? FromPosition(startAfter)->next : m_pHead;
        for (; node != nullptr; node = node->next)
            if (match(node->data)) return ToPosition(node);
        return nullptr;
    }

private:
    void Link(Node* node) {
        if (node->prev != nullptr) node->prev->next = node;
        else m_pHead = node;
        if (node->next != nullptr) node->next->prev = node;
        else m_pTail = node;
        ++m_nCount;
    }
    void Unlink(Node* node) {
        if (node->prev != nullptr) node->prev->next = node->next;
        else m_pHead = node->next;
        if (node->next != nullptr) node->next->prev = node->prev;
        else m_pTail = node->prev;
        --m_nCount;
        delete node;
    }
    TYPE& Scratch() const {
        m_scratch = TYPE();
        return m_scratch;
    }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
    mutable TYPE m_scratch{};
};

class CPtrList : public CListOf<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
    POSITION Find(void* value, POSITION startAfter = nullptr) const {
        return FindIf([value](void* element) { return element == value; }, startAfter);
    }
};

class CObList : public CListOf<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObList)
    POSITION Find(CObject* value, POSITION startAfter = nullptr) const {
        return FindIf([value](CObject* element) { return element == value; }, startAfter);
    }
};

class CStringList : public CListOf<CString, const CString&> {
    DECLARE_DYNAMIC(CStringList)
    using CListOf::AddHead;
    using CListOf::AddTail;
    POSITION AddHead(LPCSTR text) { return CListOf::AddHead(CString(text)); }
    POSITION AddTail(LPCSTR text) { return CListOf::AddTail(CString(text)); }
    // Exact, case-sensitive match.
    POSITION Find(LPCSTR text, POSITION startAfter = nullptr) const {
        return FindIf([text](const CString& element) { return element == text; }, startAfter);
    }
};

// The array machinery shared by the typed arrays.  Indices are ints.
template <class TYPE, class ARG>
class CArrayOf : public CObject {
public:
    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetUpperBound() const { return GetSize() - 1; }
    // Grows with default elements or cuts; growBy is accepted for
    // compatibility and ignored (the storage grows geometrically).
    void SetSize(int newSize, int growBy = -1) {
        (void)growBy;
        m_data.resize(newSize > 0 ? static_cast<size_t>(newSize) : 0u);
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    TYPE GetAt(int index) const { return InRange(index) ? m_data[static_cast<size_t>(index)] : TYPE(); }
    void SetAt(int index, ARG element) {
        if (InRange(index)) m_data[static_cast<size_t>(index)] = element;
    }
    TYPE& ElementAt(int index) { return InRange(index) ? m_data[static_cast<size_t>(index)] : Scratch(); }
    TYPE operator[](int index) const { return GetAt(index); }
    TYPE& operator[](int index) { return ElementAt(index); }
    // Null for an empty array.
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }

    // Stores at index, growing the array first when needed (negative
    // indices are ignored).
    void SetAtGrow(int index, ARG element) {
        if (index < 0) return;
        if (index >= GetSize()) SetSize(index + 1);
        m_data[static_cast<size_t>(index)] = element;
    }
    // The index of the new element.
    int Add(ARG element) {
        m_data.push_back(element);
        return GetSize() - 1;
    }
    int Append(const CArrayOf& other) {
        const int first = GetSize();
        if (&other == this) {
            const std::vector<TYPE> copy = m_data;
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        } else {
            m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        }
        return first;
    }
    void Copy(const CArrayOf& other) {
        if (&other != this) m_data = other.m_data;
    }
    // Inserts count copies at index; an index past the end grows the array
    // with default elements first.
    void InsertAt(int index, ARG element, int count = 1) {
        if (index < 0 || count <= 0) return;
        if (index > GetSize()) SetSize(index);
        const TYPE value = element;
        m_data.insert(m_data.begin() + index, static_cast<size_t>(count), value);
    }
    void InsertAt(int startIndex, const CArrayOf* other) {
        if (other == nullptr || startIndex < 0) return;
        if (startIndex > GetSize()) SetSize(startIndex);
        const std::vector<TYPE> copy = other->m_data;
        m_data.insert(m_data.begin() + startIndex, copy.begin(), copy.end());
    }
    // Removes up to count elements from index (clamped).
    void RemoveAt(int index, int count = 1) {
        if (!InRange(index) || count <= 0) return;
        const int last = count > GetSize() - index ? GetSize() : index + count;
        m_data.erase(m_data.begin() + index, m_data.begin() + last);
    }

private:
    bool InRange(int index) const { return index >= 0 && index < GetSize(); }
    TYPE& Scratch() {
        m_scratch = TYPE();
        return m_scratch;
    }

    std::vector<TYPE> m_data;
    TYPE m_scratch{};
};

class CByteArray : public CArrayOf<BYTE, BYTE> {
    DECLARE_DYNAMIC(CByteArray)
};
class CWordArray : public CArrayOf<WORD, WORD> {
    DECLARE_DYNAMIC(CWordArray)
};
class CDWordArray : public CArrayOf<DWORD, DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};
class CUIntArray : public CArrayOf<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};
class CPtrArray : public CArrayOf<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};
class CObArray : public CArrayOf<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObArray)
};
class CStringArray : public CArrayOf<CString, const CString&> {
    DECLARE_DYNAMIC(CStringArray)
};

#endif
