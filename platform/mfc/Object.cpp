#include "platform/mfc/Object.h"

#include <cstring>

namespace {

// Filled by the static registrations before main; read-only afterwards.
CRuntimeClass* g_firstRegisteredClass = nullptr;

}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), 0xFFFF, nullptr, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&)
{
}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className)
{
    if (!className)
        return nullptr;
    for (CRuntimeClass* c = g_firstRegisteredClass; c; c = c->m_pNextClass)
        if (std::strcmp(c->m_lpszClassName, className) == 0)
            return c;
    return nullptr;
}

void CRuntimeClass::Register(CRuntimeClass* runtimeClass)
{
    for (CRuntimeClass* c = g_firstRegisteredClass; c; c = c->m_pNextClass)
        if (c == runtimeClass)
            return;
    runtimeClass->m_pNextClass = g_firstRegisteredClass;
    g_firstRegisteredClass = runtimeClass;
}
