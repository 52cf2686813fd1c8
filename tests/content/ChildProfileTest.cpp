#include "content/ChildProfile.h"

#include <gtest/gtest.h>

#include <string>

TEST(ChildProfile, NewProfileIsEmptyAndCopiesByValue)
{
    const CChildProfile empty;
    EXPECT_EQ(empty.m_name, "");
    EXPECT_EQ(empty.m_body, 0);
    EXPECT_EQ(empty.m_head, 0);
    EXPECT_EQ(empty.m_accessory, 0);
    CChildProfile copy;
    copy = CChildProfile("Zoe", 5, 4, 255);
    EXPECT_EQ(copy.m_name, "Zoe");
    EXPECT_EQ(copy.m_body, 5);
    EXPECT_EQ(copy.m_head, 4);
    EXPECT_EQ(copy.m_accessory, 255);
}

TEST(ChildProfile, SafeNamesKeepOrdinaryNamesAndDefuseTheRest)
{
    struct Case {
        std::string name;
        std::string safe;
    };
    const Case cases[] = {
        {"Anna", "Anna"},
        {"Zo\xe9 Marie-Lou", "Zo\xe9 Marie-Lou"},
        {"../x", "___x"},
        {"..\\x", "___x"},
        {"C:\\Windows", "C__Windows"},
        {"a<b>c\"d|e?f*g", "a_b_c_d_e_f_g"},
        {"tab\tnew\nline", "tab_new_line"},
        {"J.P.", "J_P_"},
        {"", ""},
        {std::string(80, 'x'), std::string(60, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(MakeSafeChildName(c.name.c_str()).GetString()), c.safe) << c.name;
}
