#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/mfc/Map.h"

TEST(Map, SetAtOverwritesLookupAndRemove)
{
    CMapStringToString map;
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map.SetAt("PATHMAIN", "C:\\Tovi");
    map.SetAt("LEVEL", "1");
    map.SetAt("LEVEL", "2");
    EXPECT_EQ(map.GetCount(), 2);
    CString value;
    EXPECT_TRUE(map.Lookup("LEVEL", value));
    EXPECT_EQ(value, "2");
    EXPECT_FALSE(map.Lookup("level", value));  // keys compare exactly
    EXPECT_EQ(value, "2");                     // and a miss leaves the output alone
    EXPECT_EQ(map["PATHMAIN"], "C:\\Tovi");
    EXPECT_EQ(map["NEW"], "");  // operator[] adds an empty value
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_TRUE(map.RemoveKey("NEW"));
    EXPECT_FALSE(map.RemoveKey("NEW"));
    EXPECT_EQ(map.GetCount(), 2);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.Lookup("LEVEL", value));
    map["again"] = "yes";
    EXPECT_TRUE(map.Lookup(CString("again"), value));
    EXPECT_EQ(value, "yes");
}

TEST(Map, WalkOrderIsBucketThenNewestFirst)
{
    // Word keys hash to key >> 4: keys below 16 share bucket 0.
    struct Case {
        std::vector<WORD> inserted;
        std::vector<WORD> walked;
    };
    const Case cases[] = {
        {{1, 2, 3}, {3, 2, 1}},
        {{40, 16, 5}, {5, 16, 40}},
        {{17, 1, 300, 2}, {2, 1, 300, 17}},  // 17 >> 4 = 1 and 300 >> 4 = 18 share bucket 1
    };
    for (const Case& c : cases) {
        CMapWordToPtr map;
        for (WORD key : c.inserted)
            map.SetAt(key, reinterpret_cast<void*>(uintptr_t(key) * 2));
        std::vector<WORD> walked;
        for (POSITION pos = map.GetStartPosition(); pos;) {
            WORD key;
            void* value;
            map.GetNextAssoc(pos, key, value);
            EXPECT_EQ(value, reinterpret_cast<void*>(uintptr_t(key) * 2));
            walked.push_back(key);
        }
        EXPECT_EQ(walked, c.walked);
    }
}

TEST(Map, StringKeysHashTimes33)
{
    // "ab" = 97 * 33 + 98 = 3299, bucket 1; "a" 97, bucket 12; "b" 98, bucket 13;
    // "zz" 4148, bucket 0.
    CMapStringToPtr map;
    for (const char* key : {"b", "a", "ab", "zz"})
        map.SetAt(key, nullptr);
    std::vector<CString> walked;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        void* value;
        map.GetNextAssoc(pos, key, value);
        walked.push_back(key);
    }
    EXPECT_EQ(walked, (std::vector<CString>{"zz", "ab", "a", "b"}));
    EXPECT_EQ(HashKey("\xE9"), 4294967273u);  // characters count as signed
}

TEST(Map, RemovingTheKeyJustWalkedKeepsTheWalk)
{
    CMapPtrToPtr map;
    int cells[40];
    for (int& cell : cells)
        map[&cell] = &cell;
    std::set<void*> seen;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        void* key;
        void* value;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(key, value);
        EXPECT_TRUE(seen.insert(key).second);
        map.RemoveKey(key);
    }
    EXPECT_EQ(seen.size(), 40u);
    EXPECT_TRUE(map.IsEmpty());
}

TEST(Map, InitHashTableKeepsExistingKeys)
{
    CMap<int, int, CString, const CString&> map;
    map.InitHashTable(5);
    EXPECT_EQ(map.GetHashTableSize(), 5u);
    for (int i = 0; i < 100; ++i)
        map[i * 7] = CString('x', i % 5 + 1);
    map.InitHashTable(101);
    EXPECT_EQ(map.GetCount(), 100);
    CString value;
    ASSERT_TRUE(map.Lookup(7 * 42, value));
    EXPECT_EQ(value, "xxx");

    CMapStringToOb objects;
    CObject* found = reinterpret_cast<CObject*>(1);
    EXPECT_FALSE(objects.Lookup("none", found));
    objects.SetAt("none", nullptr);
    EXPECT_TRUE(objects.Lookup("none", found));
    EXPECT_EQ(found, nullptr);
}
