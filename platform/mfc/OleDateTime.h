// COleDateTime: a date and time held as a DATE, the days since 30 December 1899 in a
// double. Before that day the integer part counts back and the fraction still runs
// forward from midnight (-1.25 is 29 December 1899, 06:00). Valid dates run from
// 1 January 100 to 31 December 9999; components are resolved to the second.
#pragma once

#include "platform/mfc/String.h"

typedef double DATE;

class COleDateTimeSpan;

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTime() : m_dt(0), m_status(valid) {}
    COleDateTime(DATE date) : m_dt(date), m_status(valid) {}
    COleDateTime(const SYSTEMTIME& time);
    COleDateTime(int year, int month, int day, int hour, int minute, int second) : m_dt(0), m_status(valid)
    {
        SetDateTime(year, month, day, hour, minute, second);
    }

    // The local date and time, to the second.
    static COleDateTime GetCurrentTime();

    COleDateTime& operator=(DATE date);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    // 0 on success; out-of-range components make the value invalid and return 1.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    int SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }

    // Components; -1 when the value is not valid. Day of week: 1 is Sunday.
    // Day of year: 1 is 1 January.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    int GetDayOfYear() const;
    BOOL GetAsSystemTime(SYSTEMTIME& time) const;

    // strftime codes in the C locale. An invalid value gives "Invalid DateTime", a null
    // one an empty text.
    CString Format(LPCSTR format) const;

    // Ordered by the instant, also before 1899.
    bool operator==(const COleDateTime& other) const;
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    bool operator<(const COleDateTime& other) const;
    bool operator>(const COleDateTime& other) const { return other < *this; }
    bool operator<=(const COleDateTime& other) const { return !(other < *this); }
    bool operator>=(const COleDateTime& other) const { return !(*this < other); }

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span);
    COleDateTime& operator-=(const COleDateTimeSpan& span);
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    DATE m_dt;
    DateTimeStatus m_status;

private:
    struct Fields {
        int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
    };
    bool Split(Fields& fields) const;
};

// A length of time in days, in a double.
class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() : m_span(0), m_status(valid) {}
    COleDateTimeSpan(double days) : m_span(days), m_status(valid) {}
    COleDateTimeSpan(long days, int hours, int minutes, int seconds) : m_span(0), m_status(valid)
    {
        SetDateTimeSpan(days, hours, minutes, seconds);
    }

    void SetDateTimeSpan(long days, int hours, int minutes, int seconds);
    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }

    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24; }
    double GetTotalMinutes() const { return m_span * 24 * 60; }
    double GetTotalSeconds() const { return m_span * 24 * 60 * 60; }
    // The parts of the span rounded to the second; they carry the span's sign.
    long GetDays() const;
    long GetHours() const;
    long GetMinutes() const;
    long GetSeconds() const;

    operator double() const { return m_span; }

    bool operator==(const COleDateTimeSpan& other) const { return m_span == other.m_span; }
    bool operator!=(const COleDateTimeSpan& other) const { return m_span != other.m_span; }
    bool operator<(const COleDateTimeSpan& other) const { return m_span < other.m_span; }
    bool operator>(const COleDateTimeSpan& other) const { return m_span > other.m_span; }
    bool operator<=(const COleDateTimeSpan& other) const { return m_span <= other.m_span; }
    bool operator>=(const COleDateTimeSpan& other) const { return m_span >= other.m_span; }

    COleDateTimeSpan operator+(const COleDateTimeSpan& other) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& other) const;
    COleDateTimeSpan operator-() const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& other) { return *this = *this + other; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& other) { return *this = *this - other; }

    double m_span;
    DateTimeSpanStatus m_status;

private:
    long long TotalSeconds() const;
};
