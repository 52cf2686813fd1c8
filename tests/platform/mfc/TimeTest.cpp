#include <gtest/gtest.h>

#include "platform/mfc/Time.h"

TEST(Time, FormatGmtUsesCLocaleNames)
{
    struct Case {
        time_t time;
        const char* format;
        const char* expected;
    };
    // Seconds since 1970 worked out with an independent calendar.
    const Case cases[] = {
        {0, "%Y-%m-%d %H:%M:%S", "1970-01-01 00:00:00"},
        {951827696, "%A, %B %d, %Y (%H:%M:%S)", "Tuesday, February 29, 2000 (12:34:56)"},
        {951827696, "[Application stopped %A, %B %d, %Y, %H:%M]", "[Application stopped Tuesday, February 29, 2000, 12:34]"},
        {951827696, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTime(c.time).FormatGmt(c.format), c.expected) << c.format;
}

TEST(Time, LocalComponentsRoundTrip)
{
    CTime t(2021, 7, 14, 10, 20, 30);
    EXPECT_EQ(t.GetYear(), 2021);
    EXPECT_EQ(t.GetMonth(), 7);
    EXPECT_EQ(t.GetDay(), 14);
    EXPECT_EQ(t.GetHour(), 10);
    EXPECT_EQ(t.GetMinute(), 20);
    EXPECT_EQ(t.GetSecond(), 30);
    EXPECT_EQ(t.GetDayOfWeek(), 4);  // Wednesday; 1 is Sunday
    EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "2021-07-14 10:20:30");
    struct tm local = {};
    ASSERT_NE(t.GetLocalTm(&local), nullptr);
    EXPECT_EQ(local.tm_yday, 194);
}

TEST(Time, SpansAndArithmetic)
{
    CTimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetTotalHours(), 26);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetTotalMinutes(), 1563);
    EXPECT_EQ(span.GetSeconds(), 4);
    EXPECT_EQ((-span).GetHours(), -2);

    CTime a(1000000);
    CTime b = a + span;
    EXPECT_EQ(b.GetTime(), 1093784);
    EXPECT_EQ((b - a).GetTotalSeconds(), 93784);
    EXPECT_TRUE(a < b);
    b -= span;
    EXPECT_TRUE(a == b);
    EXPECT_GE(CTime::GetCurrentTime().GetYear(), 2024);
}
