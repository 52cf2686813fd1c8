#include "platform/mfc/List.h"

#include "platform/mfc/Archive.h"

IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)

namespace {

template <class L, class T>
void SerializeList(CArchive& ar, L& list)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(list.GetCount()));
        for (POSITION pos = list.GetHeadPosition(); pos;)
            ar << list.GetNext(pos);
    } else {
        list.RemoveAll();
        DWORD count = ar.ReadCount();
        for (DWORD i = 0; i < count; ++i) {
            T value;
            ar >> value;
            list.AddTail(value);
        }
    }
}

}  // namespace

void CStringList::Serialize(CArchive& ar)
{
    SerializeList<CStringList, CString>(ar, *this);
}

void CObList::Serialize(CArchive& ar)
{
    SerializeList<CObList, CObject*>(ar, *this);
}
