#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/mfc/OleDateTime.h"

namespace {

struct DateCase {
    int year, month, day, hour, minute, second;
    DATE date;
    int dayOfWeek;  // 1 is Sunday
    int dayOfYear;
};

// Days since 30 December 1899, worked out with an independent calendar.
const DateCase kDates[] = {
    {100, 1, 1, 0, 0, 0, -657434.0, 6, 1},
    {1899, 12, 29, 6, 0, 0, -1.25, 6, 363},
    {1899, 12, 30, 0, 0, 0, 0.0, 7, 364},
    {1899, 12, 30, 6, 0, 0, 0.25, 7, 364},
    {1900, 1, 1, 0, 0, 0, 2.0, 2, 1},
    {1900, 2, 28, 0, 0, 0, 60.0, 4, 59},
    {1900, 3, 1, 0, 0, 0, 61.0, 5, 60},  // 1900 has no 29 February
    {2000, 1, 1, 12, 0, 0, 36526.5, 7, 1},
    {2024, 2, 29, 18, 0, 0, 45351.75, 5, 60},
    {9999, 12, 31, 0, 0, 0, 2958465.0, 6, 365},
};

}  // namespace

TEST(OleDateTime, ComponentsToDateAndBack)
{
    for (const DateCase& c : kDates) {
        COleDateTime built(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(built.GetStatus(), COleDateTime::valid) << c.year;
        EXPECT_DOUBLE_EQ(built.m_dt, c.date) << c.year << "-" << c.month << "-" << c.day;

        COleDateTime read(c.date);
        EXPECT_EQ(read.GetYear(), c.year) << c.date;
        EXPECT_EQ(read.GetMonth(), c.month) << c.date;
        EXPECT_EQ(read.GetDay(), c.day) << c.date;
        EXPECT_EQ(read.GetHour(), c.hour) << c.date;
        EXPECT_EQ(read.GetMinute(), c.minute) << c.date;
        EXPECT_EQ(read.GetSecond(), c.second) << c.date;
        EXPECT_EQ(read.GetDayOfWeek(), c.dayOfWeek) << c.date;
        EXPECT_EQ(read.GetDayOfYear(), c.dayOfYear) << c.date;
    }
}

TEST(OleDateTime, NeverDateIsStoredAsItsDoubleBytes)
{
    COleDateTime never(100, 1, 1, 0, 0, 0);
    DATE value = never;
    unsigned char bytes[8];
    std::memcpy(bytes, &value, 8);
    const unsigned char expected[8] = {0x00, 0x00, 0x00, 0x00, 0x34, 0x10, 0x24, 0xC1};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
}

TEST(OleDateTime, OutOfRangeComponentsMakeItInvalid)
{
    struct Case {
        int year, month, day, hour, minute, second;
    };
    const Case cases[] = {
        {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0}, {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2024, 1, 1, 24, 0, 0},
        {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 0, 0, 0, 0},  {2024, 1, 1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        COleDateTime d;
        EXPECT_EQ(d.SetDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), 1) << c.year << "-" << c.month;
        EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(d.GetYear(), -1);
        EXPECT_EQ(d.GetDayOfWeek(), -1);
        EXPECT_EQ(d.Format("%Y"), "Invalid DateTime");
    }
    EXPECT_EQ(COleDateTime(2024, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::valid);
    EXPECT_EQ(COleDateTime(2000, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::valid);
    // A DATE outside 100..9999 has no components.
    EXPECT_EQ(COleDateTime(-657435.0).GetYear(), -1);
    EXPECT_EQ(COleDateTime(2958466.0).GetMonth(), -1);
}

TEST(OleDateTime, TimeOfDayRoundsToTheSecond)
{
    COleDateTime almost(0.9999999);  // 8.64 ms before midnight
    EXPECT_EQ(almost.GetDay(), 31);
    EXPECT_EQ(almost.GetMonth(), 12);
    EXPECT_EQ(almost.GetHour(), 0);
    COleDateTime half(1.5 + 0.4 / 86400);
    EXPECT_EQ(half.GetHour(), 12);
    EXPECT_EQ(half.GetSecond(), 0);
    COleDateTime before(-1.0 - 3661.0 / 86400);  // 29 December 1899, 01:01:01
    EXPECT_EQ(before.GetDay(), 29);
    EXPECT_EQ(before.GetHour(), 1);
    EXPECT_EQ(before.GetMinute(), 1);
    EXPECT_EQ(before.GetSecond(), 1);
}

TEST(OleDateTime, ArithmeticCrossesThe1899Origin)
{
    COleDateTime evening(1899, 12, 29, 18, 0, 0);
    EXPECT_DOUBLE_EQ(evening.m_dt, -1.75);
    COleDateTime morning = evening + COleDateTimeSpan(0.5);
    EXPECT_DOUBLE_EQ(morning.m_dt, 0.25);  // 30 December, 06:00
    COleDateTime back = morning - COleDateTimeSpan(0, 18, 0, 0);
    EXPECT_DOUBLE_EQ(back.m_dt, -1.5);  // 29 December, 12:00
    EXPECT_DOUBLE_EQ((COleDateTime(1900, 1, 1, 0, 0, 0) - back).GetTotalDays(), 2.5);
    EXPECT_DOUBLE_EQ((back - evening).GetTotalHours(), -6.0);

    COleDateTime d(2024, 2, 28, 23, 30, 0);
    d += COleDateTimeSpan(0, 1, 0, 0);
    EXPECT_EQ(d.GetMonth(), 2);
    EXPECT_EQ(d.GetDay(), 29);
    EXPECT_EQ(d.GetHour(), 0);
    EXPECT_EQ(d.GetMinute(), 30);
    d -= COleDateTimeSpan(366.0);
    EXPECT_EQ(d.GetYear(), 2023);
    EXPECT_EQ(d.GetMonth(), 2);
    EXPECT_EQ(d.GetDay(), 28);

    COleDateTime last(9999, 12, 31, 23, 0, 0);
    EXPECT_EQ((last + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
    COleDateTime broken;
    broken.SetStatus(COleDateTime::invalid);
    EXPECT_EQ((broken + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((broken - last).GetStatus(), COleDateTimeSpan::invalid);
}

TEST(OleDateTime, ComparisonsFollowTheInstant)
{
    COleDateTime morning(1899, 12, 29, 6, 0, 0);   // -1.25
    COleDateTime evening(1899, 12, 29, 18, 0, 0);  // -1.75: smaller as a number, later in time
    EXPECT_TRUE(morning < evening);
    EXPECT_TRUE(evening > morning);
    EXPECT_TRUE(morning <= morning);
    EXPECT_TRUE(COleDateTime(1899, 12, 30, 0, 0, 0) > evening);
    EXPECT_TRUE(COleDateTime(2000, 1, 1, 0, 0, 0) == COleDateTime(36526.0));
    EXPECT_TRUE(COleDateTime(2000, 1, 1, 0, 0, 1) != COleDateTime(36526.0));
}

TEST(OleDateTime, SpanParts)
{
    struct Case {
        COleDateTimeSpan span;
        long days, hours, minutes, seconds;
    };
    const Case cases[] = {
        {COleDateTimeSpan(1, 2, 3, 4), 1, 2, 3, 4},
        {COleDateTimeSpan(1.0 / 24), 0, 1, 0, 0},  // not 0 h 59 min 59 s
        {COleDateTimeSpan(-1.5), -1, -12, 0, 0},
        {COleDateTimeSpan(0, 0, 0, 90061), 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.span.GetDays(), c.days) << c.span.m_span;
        EXPECT_EQ(c.span.GetHours(), c.hours) << c.span.m_span;
        EXPECT_EQ(c.span.GetMinutes(), c.minutes) << c.span.m_span;
        EXPECT_EQ(c.span.GetSeconds(), c.seconds) << c.span.m_span;
    }
    COleDateTimeSpan s(1, 2, 3, 4);
    EXPECT_NEAR(s.GetTotalSeconds(), 93784.0, 1e-6);
    EXPECT_NEAR(s.GetTotalMinutes(), 93784.0 / 60, 1e-9);
    EXPECT_TRUE(s - COleDateTimeSpan(1.0) < COleDateTimeSpan(0.1));
}

TEST(OleDateTime, FormatUsesCLocaleNames)
{
    struct Case {
        COleDateTime date;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {COleDateTime(2024, 2, 29, 13, 5, 9), "%A, %B %d, %Y, %H:%M", "Thursday, February 29, 2024, 13:05"},
        {COleDateTime(2024, 2, 29, 13, 5, 9), "%Y-%m-%d %H:%M:%S", "2024-02-29 13:05:09"},
        {COleDateTime(2024, 2, 29, 13, 5, 9), "%a %b %j %w", "Thu Feb 060 4"},
        {COleDateTime(2000, 1, 1, 0, 0, 0), "%d/%m/%y %I %p", "01/01/00 12 AM"},
        {COleDateTime(1899, 12, 29, 6, 0, 0), "%A %d %B %Y %H:%M", "Friday 29 December 1899 06:00"},
        {COleDateTime(100, 1, 1, 0, 0, 0), "%Y-%m-%d", "100-01-01"},
        {COleDateTime(2024, 7, 14, 0, 0, 0), "", ""},
        {COleDateTime(2024, 7, 14, 0, 0, 0), "literal only", "literal only"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.date.Format(c.format), c.expected) << c.format;

    COleDateTime nothing;
    nothing.SetStatus(COleDateTime::null);
    EXPECT_EQ(nothing.Format("%Y"), "");
    CString longText(COleDateTime(2024, 1, 1, 0, 0, 0).Format(CString('x', 1000) + "%Y"));
    EXPECT_EQ(longText.GetLength(), 1004);
    EXPECT_EQ(longText.Right(4), "2024");
}

TEST(OleDateTime, SystemTimeAndCurrentTime)
{
    SYSTEMTIME st = {2021, 7, 0, 14, 10, 20, 30, 999};
    COleDateTime d(st);
    EXPECT_EQ(d.GetYear(), 2021);
    EXPECT_EQ(d.GetSecond(), 30);
    SYSTEMTIME out = {};
    ASSERT_TRUE(d.GetAsSystemTime(out));
    EXPECT_EQ(out.wDayOfWeek, 3);  // a Wednesday
    EXPECT_EQ(out.wDay, 14);
    EXPECT_EQ(out.wMilliseconds, 0);

    COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    EXPECT_GE(now.GetYear(), 2024);
    // Whole seconds only.
    EXPECT_NEAR(now.m_dt * 86400 - std::round(now.m_dt * 86400), 0.0, 1e-3);
}
