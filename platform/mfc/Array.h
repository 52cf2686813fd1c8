// Arrays: the CArray template and the class library's typed arrays. Sizes and indexes
// are int. New elements made by growing the array are value-initialised (zero for
// numbers and pointers). The object and pointer arrays never own what they point to.
#pragma once

#include <vector>

#include "platform/mfc/Collection.h"
#include "platform/mfc/String.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;
    ~CArray() override = default;

    int GetSize() const { return int(m_data.size()); }
    int GetCount() const { return int(m_data.size()); }
    BOOL IsEmpty() const { return m_data.empty(); }
    int GetUpperBound() const { return int(m_data.size()) - 1; }

    // growBy is accepted for compatibility; the storage grows geometrically anyway.
    void SetSize(int newSize, int growBy = -1)
    {
        (void)growBy;
        if (newSize < 0)
            mfc_detail::CollectionFault("CArray::SetSize with a negative size");
        mfc_detail::Grow([&] { m_data.resize(size_t(newSize)); });
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(int index) const { return m_data[Checked(index)]; }
    TYPE& GetAt(int index) { return m_data[Checked(index)]; }
    void SetAt(int index, ARG_TYPE element) { m_data[Checked(index)] = element; }
    const TYPE& ElementAt(int index) const { return m_data[Checked(index)]; }
    TYPE& ElementAt(int index) { return m_data[Checked(index)]; }
    const TYPE& operator[](int index) const { return m_data[Checked(index)]; }
    TYPE& operator[](int index) { return m_data[Checked(index)]; }

    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    // Grows the array to reach the index when needed.
    void SetAtGrow(int index, ARG_TYPE element)
    {
        if (index < 0)
            mfc_detail::CollectionFault("CArray::SetAtGrow with a negative index");
        if (size_t(index) >= m_data.size()) {
            TYPE copy(element);  // the argument may live inside the array
            SetSize(index + 1);
            m_data[size_t(index)] = std::move(copy);
        } else {
            m_data[size_t(index)] = element;
        }
    }
    int Add(ARG_TYPE element)
    {
        mfc_detail::Grow([&] { m_data.push_back(element); });
        return int(m_data.size()) - 1;
    }
    // Returns the index of the first appended element.
    int Append(const CArray& source)
    {
        int old = GetSize();
        if (&source == this) {
            std::vector<TYPE> copy(m_data);
            mfc_detail::Grow([&] { m_data.insert(m_data.end(), copy.begin(), copy.end()); });
        } else {
            mfc_detail::Grow([&] { m_data.insert(m_data.end(), source.m_data.begin(), source.m_data.end()); });
        }
        return old;
    }
    void Copy(const CArray& source)
    {
        if (&source != this)
            mfc_detail::Grow([&] { m_data = source.m_data; });
    }

    // Inserting past the end first grows the array up to the index.
    void InsertAt(int index, ARG_TYPE element, int count = 1)
    {
        if (index < 0 || count < 0)
            mfc_detail::CollectionFault("CArray::InsertAt with a negative index or count");
        TYPE copy(element);
        mfc_detail::Grow([&] {
            if (size_t(index) > m_data.size())
                m_data.resize(size_t(index));
            m_data.insert(m_data.begin() + index, size_t(count), copy);
        });
    }
    void InsertAt(int startIndex, const CArray* source)
    {
        if (!source || source->IsEmpty())
            return;
        if (startIndex < 0)
            mfc_detail::CollectionFault("CArray::InsertAt with a negative index");
        std::vector<TYPE> copy(source->m_data);
        mfc_detail::Grow([&] {
            if (size_t(startIndex) > m_data.size())
                m_data.resize(size_t(startIndex));
            m_data.insert(m_data.begin() + startIndex, copy.begin(), copy.end());
        });
    }
    void RemoveAt(int index, int count = 1)
    {
        if (index < 0 || count < 0 || size_t(index) + size_t(count) > m_data.size())
            mfc_detail::CollectionFault("CArray::RemoveAt outside the array");
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

private:
    size_t Checked(int index) const
    {
        if (index < 0 || size_t(index) >= m_data.size())
            mfc_detail::CollectionFault("array index out of range");
        return size_t(index);
    }

    std::vector<TYPE> m_data;
};

// Element counts are stored with the archive's count form, numbers little-endian,
// objects with their class tags, strings with their length prefix.
class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    void Serialize(CArchive& ar) override;
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    void Serialize(CArchive& ar) override;
};

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    void Serialize(CArchive& ar) override;
};
