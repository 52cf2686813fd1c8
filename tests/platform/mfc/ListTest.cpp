#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/List.h"

namespace {

std::vector<CString> Forward(const CStringList& list)
{
    std::vector<CString> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

std::vector<CString> Backward(const CStringList& list)
{
    std::vector<CString> out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.push_back(list.GetPrev(pos));
    return out;
}

std::vector<CString> Names(std::initializer_list<const char*> names)
{
    return std::vector<CString>(names.begin(), names.end());
}

}  // namespace

TEST(List, AddAtBothEndsAndWalkBothWays)
{
    CStringList list(10);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail("b");
    list.AddHead("a");
    POSITION c = list.AddTail("c");
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Forward(list), Names({"a", "b", "c"}));
    EXPECT_EQ(Backward(list), Names({"c", "b", "a"}));
    EXPECT_EQ(list.GetHead(), "a");
    EXPECT_EQ(list.GetTail(), "c");
    EXPECT_EQ(list.GetAt(c), "c");
    list.SetAt(c, "C");
    EXPECT_EQ(list.GetTail(), "C");
}

TEST(List, InsertAndRemoveInTheMiddle)
{
    CStringList list;
    POSITION a = list.AddTail("a");
    POSITION d = list.AddTail("d");
    list.InsertAfter(a, "b");
    list.InsertBefore(d, "c");
    list.InsertBefore(nullptr, "start");
    list.InsertAfter(nullptr, "end");
    EXPECT_EQ(Forward(list), Names({"start", "a", "b", "c", "d", "end"}));

    // Removing the element just walked past leaves the walk going.
    std::vector<CString> seen;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION here = pos;
        CString item = list.GetNext(pos);
        seen.push_back(item);
        if (item == "b" || item == "start" || item == "end")
            list.RemoveAt(here);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Forward(list), Names({"a", "c", "d"}));
    EXPECT_EQ(Backward(list), Names({"d", "c", "a"}));

    EXPECT_EQ(list.RemoveHead(), "a");
    EXPECT_EQ(list.RemoveTail(), "d");
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetHead(), list.GetTail());
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST(List, FindAndFindIndex)
{
    CStringList list;
    for (const char* s : {"red", "green", "red", "blue"})
        list.AddTail(s);
    POSITION first = list.Find("red");
    ASSERT_NE(first, nullptr);
    POSITION second = list.Find("red", first);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(list.Find("red", second), nullptr);
    EXPECT_EQ(list.Find("Red"), nullptr);  // exact comparison
    EXPECT_EQ(list.FindIndex(0), list.GetHeadPosition());
    EXPECT_EQ(list.FindIndex(2), second);
    EXPECT_EQ(list.GetAt(list.FindIndex(3)), "blue");
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(List, AddListKeepsItsOrderAtEitherEnd)
{
    CStringList list, other;
    list.AddTail("m");
    other.AddTail("x");
    other.AddTail("y");
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ(Forward(list), Names({"x", "y", "m", "x", "y"}));
    list.AddTail(&list);  // a list added to itself is copied once
    EXPECT_EQ(list.GetCount(), 10);
    EXPECT_EQ(other.GetCount(), 2);
}

TEST(List, PointerListsCompareAddresses)
{
    int a = 1, b = 1;
    CPtrList pointers;
    pointers.AddTail(&a);
    pointers.AddTail(&b);
    EXPECT_EQ(pointers.GetAt(pointers.Find(&b)), &b);
    EXPECT_EQ(pointers.Find(nullptr), nullptr);

    CObList objects;
    CObject* none = nullptr;
    objects.AddTail(none);
    EXPECT_EQ(objects.GetCount(), 1);
    EXPECT_EQ(objects.RemoveHead(), nullptr);
}

TEST(ListDeathTest, HeadOfAnEmptyListStops)
{
    CStringList list;
    EXPECT_DEATH(list.GetHead(), "empty list");
    EXPECT_DEATH(list.RemoveTail(), "empty list");
}
