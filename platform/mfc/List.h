// Doubly linked lists walked by POSITION: the CList template and the class library's
// string, pointer and object lists. A position stays valid until its element is
// removed. The pointer and object lists never own what they point to.
#pragma once

#include <utility>

#include "platform/mfc/Collection.h"
#include "platform/mfc/String.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
public:
    // The block size is accepted for compatibility: nodes are allocated one by one.
    explicit CList(int blockSize = 10) { (void)blockSize; }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() override { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    TYPE& GetHead() { return NonEmpty()->m_pHead->data; }
    const TYPE& GetHead() const { return NonEmpty()->m_pHead->data; }
    TYPE& GetTail() { return NonEmpty()->m_pTail->data; }
    const TYPE& GetTail() const { return NonEmpty()->m_pTail->data; }

    TYPE RemoveHead()
    {
        Node* node = NonEmpty()->m_pHead;
        TYPE value(std::move(node->data));
        Unlink(node);
        return value;
    }
    TYPE RemoveTail()
    {
        Node* node = NonEmpty()->m_pTail;
        TYPE value(std::move(node->data));
        Unlink(node);
        return value;
    }

    POSITION AddHead(ARG_TYPE element) { return ToPosition(LinkBefore(m_pHead, element)); }
    POSITION AddTail(ARG_TYPE element) { return ToPosition(LinkBefore(nullptr, element)); }
    // Copies the elements of another list to the front or the back, in their order.
    void AddHead(const CList* other)
    {
        if (!other)
            return;
        CopyInto(*other, [&](Node* first, const TYPE& value) { return LinkBefore(first, value); });
    }
    void AddTail(const CList* other)
    {
        if (!other)
            return;
        CopyInto(*other, [&](Node*, const TYPE& value) { return LinkBefore(nullptr, value); });
    }

    void RemoveAll()
    {
        Node* node = m_pHead;
        while (node) {
            Node* next = node->pNext;
            delete node;
            node = next;
        }
        m_pHead = m_pTail = nullptr;
        m_count = 0;
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pTail); }

    // Return the element at the position and move the position on (null after the last).
    TYPE& GetNext(POSITION& position)
    {
        Node* node = FromPosition(position);
        position = ToPosition(node->pNext);
        return node->data;
    }
    const TYPE& GetNext(POSITION& position) const
    {
        Node* node = FromPosition(position);
        position = ToPosition(node->pNext);
        return node->data;
    }
    TYPE& GetPrev(POSITION& position)
    {
        Node* node = FromPosition(position);
        position = ToPosition(node->pPrev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& position) const
    {
        Node* node = FromPosition(position);
        position = ToPosition(node->pPrev);
        return node->data;
    }

    TYPE& GetAt(POSITION position) { return FromPosition(position)->data; }
    const TYPE& GetAt(POSITION position) const { return FromPosition(position)->data; }
    void SetAt(POSITION position, ARG_TYPE element) { FromPosition(position)->data = element; }
    void RemoveAt(POSITION position) { Unlink(FromPosition(position)); }

    // A null position inserts at the front (InsertBefore) or the back (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE element)
    {
        if (!position)
            return AddHead(element);
        return ToPosition(LinkBefore(FromPosition(position), element));
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE element)
    {
        if (!position)
            return AddTail(element);
        return ToPosition(LinkBefore(FromPosition(position)->pNext, element));
    }

    // Searches from the head, or after startAfter; null when not found.
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        Node* node = startAfter ? FromPosition(startAfter)->pNext : m_pHead;
        for (; node; node = node->pNext)
            if (node->data == value)
                return ToPosition(node);
        return nullptr;
    }
    // The position of the element with that zero-based index; null outside the list.
    POSITION FindIndex(int index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        Node* node = m_pHead;
        while (index-- > 0)
            node = node->pNext;
        return ToPosition(node);
    }

private:
    struct Node {
        template <class V>
        explicit Node(V&& value) : data(std::forward<V>(value))
        {
        }
        Node* pNext = nullptr;
        Node* pPrev = nullptr;
        TYPE data;
    };

    static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* FromPosition(POSITION position)
    {
        if (!position || position == BEFORE_START_POSITION)
            mfc_detail::CollectionFault("list used with a null position");
        return reinterpret_cast<Node*>(position);
    }
    const CList* NonEmpty() const
    {
        if (!m_pHead)
            mfc_detail::CollectionFault("head or tail of an empty list");
        return this;
    }
    CList* NonEmpty()
    {
        if (!m_pHead)
            mfc_detail::CollectionFault("head or tail of an empty list");
        return this;
    }

    // Links a new node before 'next' (null: at the tail).
    template <class V>
    Node* LinkBefore(Node* next, V&& value)
    {
        Node* node = mfc_detail::Grow([&] { return new Node(std::forward<V>(value)); });
        node->pNext = next;
        node->pPrev = next ? next->pPrev : m_pTail;
        if (node->pPrev)
            node->pPrev->pNext = node;
        else
            m_pHead = node;
        if (next)
            next->pPrev = node;
        else
            m_pTail = node;
        ++m_count;
        return node;
    }
    void Unlink(Node* node)
    {
        if (node->pPrev)
            node->pPrev->pNext = node->pNext;
        else
            m_pHead = node->pNext;
        if (node->pNext)
            node->pNext->pPrev = node->pPrev;
        else
            m_pTail = node->pPrev;
        --m_count;
        delete node;
    }
    // Copies first, so that a list may be added to itself.
    template <class L>
    void CopyInto(const CList& other, L link)
    {
        CList copy;
        for (Node* n = other.m_pHead; n; n = n->pNext)
            copy.LinkBefore(nullptr, n->data);
        Node* first = m_pHead;
        for (Node* n = copy.m_pHead; n; n = n->pNext)
            link(first, n->data);
    }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_count = 0;
};

class CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(int blockSize = 10) : CList(blockSize) {}
    void Serialize(CArchive& ar) override;
};

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(int blockSize = 10) : CList(blockSize) {}
};

class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(int blockSize = 10) : CList(blockSize) {}
    void Serialize(CArchive& ar) override;
};
