// Hash maps: the CMap template and the class library's named maps. The walk order is
// the class library's: buckets in order (17 by default), and inside a bucket the most
// recently added key first. Integers and pointers hash as their value shifted right by
// four bits, strings as h = h * 33 + c over their signed characters.
#pragma once

#include <type_traits>
#include <vector>

#include "platform/mfc/Collection.h"
#include "platform/mfc/String.h"

inline UINT HashKey(LPCSTR key)
{
    UINT hash = 0;
    if (key)
        for (; *key; ++key)
            hash = (hash << 5) + hash + UINT(int(static_cast<signed char>(*key)));
    return hash;
}

inline UINT HashKey(const CString& key)
{
    return HashKey(LPCSTR(key));
}

template <class ARG_KEY>
UINT HashKey(ARG_KEY key)
{
    using K = std::decay_t<ARG_KEY>;
    static_assert(std::is_integral_v<K> || std::is_enum_v<K> || std::is_pointer_v<K>,
                  "give this key type a HashKey overload");
    if constexpr (std::is_pointer_v<K>)
        return UINT(reinterpret_cast<uintptr_t>(key)) >> 4;
    else
        return UINT(key) >> 4;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    // The block size is accepted for compatibility: associations are allocated one by one.
    explicit CMap(int blockSize = 10) { (void)blockSize; }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() override { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        const Assoc* assoc = Find(key);
        if (!assoc)
            return FALSE;
        value = assoc->value;
        return TRUE;
    }

    // The value under the key, added (value-initialised) when the key is new.
    VALUE& operator[](ARG_KEY key)
    {
        if (Assoc* assoc = Find(key))
            return assoc->value;
        if (m_table.empty())
            mfc_detail::Grow([&] { m_table.assign(m_tableSize, nullptr); });
        UINT bucket = HashKey(key) % m_tableSize;
        Assoc* assoc = mfc_detail::Grow([&] { return new Assoc(key); });
        assoc->bucket = bucket;
        assoc->pNext = m_table[bucket];
        m_table[bucket] = assoc;
        ++m_count;
        return assoc->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }

    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_table.empty())
            return FALSE;
        Assoc** link = &m_table[HashKey(key) % m_tableSize];
        for (; *link; link = &(*link)->pNext) {
            if ((*link)->key == key) {
                Assoc* assoc = *link;
                *link = assoc->pNext;
                delete assoc;
                --m_count;
                return TRUE;
            }
        }
        return FALSE;
    }

    void RemoveAll()
    {
        for (Assoc* head : m_table) {
            while (head) {
                Assoc* next = head->pNext;
                delete head;
                head = next;
            }
        }
        m_table.clear();
        m_count = 0;
    }

    POSITION GetStartPosition() const { return m_count == 0 ? nullptr : BEFORE_START_POSITION; }

    // Gives the association at the position and moves the position on (null after the last).
    void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const
    {
        if (!position)
            mfc_detail::CollectionFault("map walked past its end");
        const Assoc* assoc;
        if (position == BEFORE_START_POSITION)
            assoc = FirstFrom(0);
        else
            assoc = reinterpret_cast<const Assoc*>(position);
        if (!assoc)
            mfc_detail::CollectionFault("map walked with a stale position");
        const Assoc* next = assoc->pNext ? assoc->pNext : FirstFrom(assoc->bucket + 1);
        position = reinterpret_cast<POSITION>(const_cast<Assoc*>(next));
        key = assoc->key;
        value = assoc->value;
    }

    // Sets the number of buckets. Keys already present are kept (in the new order).
    void InitHashTable(UINT hashSize, BOOL allocNow = TRUE)
    {
        if (hashSize == 0)
            hashSize = 1;
        std::vector<Assoc*> old;
        old.swap(m_table);
        m_tableSize = hashSize;
        if (allocNow || !old.empty())
            mfc_detail::Grow([&] { m_table.assign(m_tableSize, nullptr); });
        for (Assoc* head : old) {
            while (head) {
                Assoc* next = head->pNext;
                head->bucket = HashKey(ARG_KEY(head->key)) % m_tableSize;
                head->pNext = m_table[head->bucket];
                m_table[head->bucket] = head;
                head = next;
            }
        }
    }
    UINT GetHashTableSize() const { return m_tableSize; }

private:
    struct Assoc {
        explicit Assoc(ARG_KEY k) : key(k), value() {}
        Assoc* pNext = nullptr;
        UINT bucket = 0;
        KEY key;
        VALUE value;
    };

    const Assoc* FirstFrom(UINT bucket) const
    {
        for (; bucket < m_table.size(); ++bucket)
            if (m_table[bucket])
                return m_table[bucket];
        return nullptr;
    }
    Assoc* Find(ARG_KEY key) const
    {
        if (m_table.empty())
            return nullptr;
        for (Assoc* assoc = m_table[HashKey(key) % m_tableSize]; assoc; assoc = assoc->pNext)
            if (assoc->key == key)
                return assoc;
        return nullptr;
    }

    std::vector<Assoc*> m_table;  // empty until the first key is added
    UINT m_tableSize = 17;
    int m_count = 0;
};

class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {
    DECLARE_DYNAMIC(CMapStringToString)
public:
    explicit CMapStringToString(int blockSize = 10) : CMap(blockSize) {}
};

class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(int blockSize = 10) : CMap(blockSize) {}
};

class CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*> {
    DECLARE_DYNAMIC(CMapStringToOb)
public:
    explicit CMapStringToOb(int blockSize = 10) : CMap(blockSize) {}
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(int blockSize = 10) : CMap(blockSize) {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(int blockSize = 10) : CMap(blockSize) {}
};
