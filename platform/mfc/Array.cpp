#include "platform/mfc/Array.h"

#include "platform/mfc/Archive.h"

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)

namespace {

// Loading appends one element at a time: a damaged count must not allocate more than
// the file holds.
template <class A, class T>
void SerializeValues(CArchive& ar, A& array)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(array.GetSize()));
        for (int i = 0; i < array.GetSize(); ++i)
            ar << array[i];
    } else {
        array.RemoveAll();
        DWORD count = ar.ReadCount();
        for (DWORD i = 0; i < count; ++i) {
            T value;
            ar >> value;
            array.Add(value);
        }
    }
}

}  // namespace

void CByteArray::Serialize(CArchive& ar)
{
    SerializeValues<CByteArray, BYTE>(ar, *this);
}

void CWordArray::Serialize(CArchive& ar)
{
    SerializeValues<CWordArray, WORD>(ar, *this);
}

void CDWordArray::Serialize(CArchive& ar)
{
    SerializeValues<CDWordArray, DWORD>(ar, *this);
}

void CObArray::Serialize(CArchive& ar)
{
    SerializeValues<CObArray, CObject*>(ar, *this);
}

void CStringArray::Serialize(CArchive& ar)
{
    SerializeValues<CStringArray, CString>(ar, *this);
}
