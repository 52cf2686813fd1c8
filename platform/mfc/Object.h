// CObject and its run-time class record: the class name, the base, the schema of
// stored objects and, for creatable classes, a creation function. Classes declared
// serialisable are registered by name so that an archive can create them on loading.
#pragma once

#include "platform/win/WinTypes.h"

class CArchive;
class CObject;

// A schema or'ed with this flag accepts every stored schema on loading; the object reads
// the stored one with CArchive::GetObjectSchema.
#define VERSIONABLE_SCHEMA 0x80000000u

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF for classes that are not serialisable
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass;  // chain of the registered classes

    CObject* CreateObject() const;  // null when the class cannot be created
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // A registered (serialisable) class by its name, or null.
    static CRuntimeClass* FromName(LPCSTR className);
    static void Register(CRuntimeClass* runtimeClass);
};

class CObject {
public:
    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
    BOOL IsSerializable() const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// ReadObject of the archive, reachable where only this header is included.
CObject* ArchiveReadObject(CArchive& ar, const CRuntimeClass* requested);

// Registers a serialisable class when the program starts.
struct CRuntimeClassRegistration {
    explicit CRuntimeClassRegistration(CRuntimeClass* runtimeClass) { CRuntimeClass::Register(runtimeClass); }
};

// DECLARE_* go inside the class body (they leave it public); IMPLEMENT_* go in the
// source file at namespace scope. The schema of a serialisable class is stored with its
// objects; 0xFFFF marks the other classes.
#define DECLARE_DYNAMIC(class_name)         \
public:                                     \
    static CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name)  \
    friend CArchive& operator>>(CArchive& ar, class_name*& object);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                                \
    CRuntimeClass class_name::class##class_name = {                                                       \
        #class_name, int(sizeof(class_name)), (schema), (create), RUNTIME_CLASS(base_class_name), nullptr}; \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)           \
    CObject* class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                 \
    CObject* class_name::CreateObject() { return new class_name; }                            \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (schema), class_name::CreateObject)   \
    static const CRuntimeClassRegistration s_register##class_name(RUNTIME_CLASS(class_name)); \
    CArchive& operator>>(CArchive& ar, class_name*& object)                                   \
    {                                                                                         \
        object = static_cast<class_name*>(ArchiveReadObject(ar, RUNTIME_CLASS(class_name)));  \
        return ar;                                                                            \
    }
