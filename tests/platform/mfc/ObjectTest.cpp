#include <gtest/gtest.h>

#include <cstring>

#include "platform/mfc/Object.h"

// At namespace scope: run-time class records are external, as in program code.
class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CStamp : public CCircle {
    DECLARE_SERIAL(CStamp)
};
IMPLEMENT_SERIAL(CStamp, CCircle, 3)

class CUnrelated : public CObject {
    DECLARE_DYNAMIC(CUnrelated)
};
IMPLEMENT_DYNAMIC(CUnrelated, CObject)

TEST(Object, RuntimeClassBearsNameBaseAndSchema)
{
    struct Case {
        CRuntimeClass* runtimeClass;
        const char* name;
        CRuntimeClass* base;
        UINT schema;
        bool creatable;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CObject), "CObject", nullptr, 0xFFFF, false},
        {RUNTIME_CLASS(CShape), "CShape", RUNTIME_CLASS(CObject), 0xFFFF, false},
        {RUNTIME_CLASS(CCircle), "CCircle", RUNTIME_CLASS(CShape), 0xFFFF, true},
        {RUNTIME_CLASS(CStamp), "CStamp", RUNTIME_CLASS(CCircle), 3, true},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.runtimeClass->m_lpszClassName, c.name);
        EXPECT_EQ(c.runtimeClass->m_pBaseClass, c.base) << c.name;
        EXPECT_EQ(c.runtimeClass->m_wSchema, c.schema) << c.name;
        CObject* made = c.runtimeClass->CreateObject();
        EXPECT_EQ(made != nullptr, c.creatable) << c.name;
        if (made) {
            EXPECT_EQ(made->GetRuntimeClass(), c.runtimeClass) << c.name;
        }
        delete made;
    }
}

TEST(Object, IsKindOfFollowsTheBaseChain)
{
    CStamp stamp;
    const CObject& object = stamp;
    EXPECT_EQ(object.GetRuntimeClass(), RUNTIME_CLASS(CStamp));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CStamp)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CUnrelated)));
    EXPECT_TRUE(object.IsSerializable());

    CCircle circle;
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CStamp)));
    EXPECT_FALSE(circle.IsSerializable());
}

TEST(Object, OnlySerialClassesAreFoundByName)
{
    EXPECT_EQ(CRuntimeClass::FromName("CStamp"), RUNTIME_CLASS(CStamp));
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CShape"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("cstamp"), nullptr);  // names match exactly
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}
