#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/Array.h"

namespace {

std::vector<int> Items(const CArray<int, int>& a)
{
    std::vector<int> out;
    for (int i = 0; i < a.GetSize(); ++i)
        out.push_back(a[i]);
    return out;
}

}  // namespace

TEST(Array, InsertAndRemoveAtEndsAndMiddle)
{
    struct Step {
        enum { insert, remove } op;
        int index;
        int value;  // element to insert, or count to remove
        int count;
        std::vector<int> expected;
    };
    const Step steps[] = {
        {Step::insert, 0, 0, 1, {0, 1, 2, 3}},
        {Step::insert, 4, 9, 1, {0, 1, 2, 3, 9}},
        {Step::insert, 2, 7, 2, {0, 1, 7, 7, 2, 3, 9}},
        {Step::remove, 0, 1, 0, {1, 7, 7, 2, 3, 9}},
        {Step::remove, 5, 1, 0, {1, 7, 7, 2, 3}},
        {Step::remove, 1, 2, 0, {1, 2, 3}},
        {Step::insert, 5, 4, 1, {1, 2, 3, 0, 0, 4}},  // past the end: the gap is zero
        {Step::remove, 0, 6, 0, {}},
    };
    CArray<int, int> a;
    for (int v : {1, 2, 3})
        a.Add(v);
    for (const Step& s : steps) {
        if (s.op == Step::insert)
            a.InsertAt(s.index, s.value, s.count);
        else
            a.RemoveAt(s.index, s.value);
        EXPECT_EQ(Items(a), s.expected) << "step at index " << s.index;
        EXPECT_EQ(a.GetCount(), int(s.expected.size()));
        EXPECT_EQ(a.GetUpperBound(), int(s.expected.size()) - 1);
    }
    EXPECT_TRUE(a.IsEmpty());
}

TEST(Array, SetSizeGrowsWithZerosAndShrinks)
{
    CDWordArray a;
    EXPECT_EQ(a.Add(5), 0);
    EXPECT_EQ(a.Add(6), 1);
    a.SetSize(4);
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[2], 0u);
    EXPECT_EQ(a.GetAt(3), 0u);
    a.SetSize(1);
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[0], 5u);
    a.SetAtGrow(3, 8);
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[1], 0u);
    EXPECT_EQ(a[3], 8u);
    a.SetAt(1, 2);
    a.ElementAt(2) = 3;
    const DWORD* data = a.GetData();
    EXPECT_EQ(data[0] + data[1] + data[2] + data[3], 5u + 2 + 3 + 8);
    a.RemoveAll();
    EXPECT_EQ(a.GetData(), nullptr);

    CPtrArray pointers;
    pointers.SetSize(2);
    EXPECT_EQ(pointers[0], nullptr);
    EXPECT_EQ(pointers[1], nullptr);
}

TEST(Array, AppendCopyAndInsertArray)
{
    CStringArray a, b;
    a.Add("one");
    a.Add(CString("two"));
    b.Add("three");
    EXPECT_EQ(a.Append(b), 2);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[2], "three");
    EXPECT_EQ(a.Append(a), 3);  // appending itself doubles it
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[3], "one");

    b.Copy(a);
    EXPECT_EQ(b.GetSize(), 6);
    b.InsertAt(1, &a);
    EXPECT_EQ(b.GetSize(), 12);
    EXPECT_EQ(b[0], "one");
    EXPECT_EQ(b[1], "one");
    EXPECT_EQ(b[6], "three");
    EXPECT_EQ(b[7], "two");

    CArray<CString, CString> names;
    names.Add("x");
    names.InsertAt(0, names[0]);  // an element of the array itself
    EXPECT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], "x");
    EXPECT_EQ(names[1], "x");
}

TEST(ArrayDeathTest, IndexOutsideTheArrayStops)
{
    CWordArray a;
    a.Add(1);
    EXPECT_DEATH(a[1], "out of range");
    EXPECT_DEATH(a.RemoveAt(0, 2), "RemoveAt");
}
