// CTime: a calendar time in seconds since 1970 (UTC), shown in local time unless a
// function says GMT; CTimeSpan: a signed number of seconds.
#pragma once

#include <ctime>

#include "platform/mfc/String.h"

namespace mfc_detail {
// strftime in the C locale into a CString; empty for an empty or null format.
CString FormatTm(const struct tm& t, LPCSTR format);
}  // namespace mfc_detail

class CTimeSpan {
public:
    CTimeSpan() : m_timeSpan(0) {}
    CTimeSpan(time_t seconds) : m_timeSpan(seconds) {}
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_timeSpan(((time_t(days) * 24 + hours) * 60 + minutes) * 60 + seconds)
    {
    }

    // Parts of the span; they carry its sign.
    LONG GetDays() const { return LONG(m_timeSpan / 86400); }
    LONG GetTotalHours() const { return LONG(m_timeSpan / 3600); }
    int GetHours() const { return int(m_timeSpan / 3600 % 24); }
    LONG GetTotalMinutes() const { return LONG(m_timeSpan / 60); }
    int GetMinutes() const { return int(m_timeSpan / 60 % 60); }
    time_t GetTotalSeconds() const { return m_timeSpan; }
    int GetSeconds() const { return int(m_timeSpan % 60); }

    CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(m_timeSpan + other.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(m_timeSpan - other.m_timeSpan); }
    CTimeSpan operator-() const { return CTimeSpan(-m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan other) { m_timeSpan += other.m_timeSpan; return *this; }
    CTimeSpan& operator-=(CTimeSpan other) { m_timeSpan -= other.m_timeSpan; return *this; }
    bool operator==(CTimeSpan other) const { return m_timeSpan == other.m_timeSpan; }
    bool operator!=(CTimeSpan other) const { return m_timeSpan != other.m_timeSpan; }
    bool operator<(CTimeSpan other) const { return m_timeSpan < other.m_timeSpan; }
    bool operator>(CTimeSpan other) const { return m_timeSpan > other.m_timeSpan; }
    bool operator<=(CTimeSpan other) const { return m_timeSpan <= other.m_timeSpan; }
    bool operator>=(CTimeSpan other) const { return m_timeSpan >= other.m_timeSpan; }

private:
    time_t m_timeSpan;
};

class CTime {
public:
    CTime() : m_time(0) {}
    CTime(time_t time) : m_time(time) {}
    // A local date and time; dst is 1 for summer time, 0 for standard time, -1 to let
    // the time-zone rules decide.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    static CTime GetCurrentTime();

    time_t GetTime() const { return m_time; }
    struct tm* GetLocalTm(struct tm* out) const;
    struct tm* GetGmtTm(struct tm* out) const;

    // Local components. Day of week: 1 is Sunday.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;

    // strftime codes in the C locale, on the local or on the UTC time.
    CString Format(LPCSTR format) const;
    CString FormatGmt(LPCSTR format) const;

    CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }
    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTotalSeconds()); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTotalSeconds()); }
    CTime& operator+=(CTimeSpan span) { m_time += span.GetTotalSeconds(); return *this; }
    CTime& operator-=(CTimeSpan span) { m_time -= span.GetTotalSeconds(); return *this; }
    bool operator==(CTime other) const { return m_time == other.m_time; }
    bool operator!=(CTime other) const { return m_time != other.m_time; }
    bool operator<(CTime other) const { return m_time < other.m_time; }
    bool operator>(CTime other) const { return m_time > other.m_time; }
    bool operator<=(CTime other) const { return m_time <= other.m_time; }
    bool operator>=(CTime other) const { return m_time >= other.m_time; }

private:
    time_t m_time;
};
