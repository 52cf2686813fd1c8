#include "platform/mfc/OleDateTime.h"

#include <cmath>

#include "platform/mfc/Time.h"
#include "platform/win/Kernel.h"

namespace {

constexpr double kMinDate = -657434.0;  // 1 January 100
constexpr double kMaxDate = 2958465.0;  // 31 December 9999
constexpr long long kSecondsPerDay = 86400;
// Days from 30 December 1899 to 1 January 1970.
constexpr long long kEpochOffset = 25569;

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Proleptic Gregorian calendar; day 0 is 1 January 1970.
long long DaysFromCivil(long long y, int m, int d)
{
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

// The DATE as a point on an ordinary number line, so that sums and differences work
// across 30 December 1899.
double ToLinear(DATE date)
{
    if (date >= 0)
        return date;
    double whole = std::ceil(date);
    return whole - (date - whole);
}

DATE FromLinear(double value)
{
    if (value >= 0)
        return value;
    double whole = std::floor(value);
    return whole + (whole - value);
}

bool InRange(DATE date)
{
    return date >= kMinDate && date < kMaxDate + 1;
}

}  // namespace

COleDateTime::COleDateTime(const SYSTEMTIME& time) : m_dt(0), m_status(valid)
{
    SetDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

COleDateTime COleDateTime::GetCurrentTime()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return COleDateTime(now);
}

COleDateTime& COleDateTime::operator=(DATE date)
{
    m_dt = date;
    m_status = valid;
    return *this;
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_status = invalid;
        return 1;
    }
    long long days = DaysFromCivil(year, month, day) + kEpochOffset;
    double time = double(hour * 3600 + minute * 60 + second) / double(kSecondsPerDay);
    m_dt = double(days) + (days >= 0 ? time : -time);
    m_status = valid;
    return 0;
}

bool COleDateTime::Split(Fields& f) const
{
    if (m_status != valid || !InRange(m_dt))
        return false;
    // The integer part names the day on either side of 1899; the fraction is the time.
    double whole = std::trunc(m_dt);
    long long days = (long long)whole;
    long long seconds = std::llround(std::fabs(m_dt - whole) * double(kSecondsPerDay));
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        ++days;
    }
    CivilFromDays(days - kEpochOffset, f.year, f.month, f.day);
    if (f.year > 9999)
        return false;
    f.hour = int(seconds / 3600);
    f.minute = int(seconds / 60 % 60);
    f.second = int(seconds % 60);
    // 30 December 1899 was a Saturday.
    f.dayOfWeek = int(((days % 7) + 7 + 6) % 7) + 1;
    f.dayOfYear = int(days - (DaysFromCivil(f.year, 1, 1) + kEpochOffset)) + 1;
    return true;
}

int COleDateTime::GetYear() const
{
    Fields f;
    return Split(f) ? f.year : -1;
}

int COleDateTime::GetMonth() const
{
    Fields f;
    return Split(f) ? f.month : -1;
}

int COleDateTime::GetDay() const
{
    Fields f;
    return Split(f) ? f.day : -1;
}

int COleDateTime::GetHour() const
{
    Fields f;
    return Split(f) ? f.hour : -1;
}

int COleDateTime::GetMinute() const
{
    Fields f;
    return Split(f) ? f.minute : -1;
}

int COleDateTime::GetSecond() const
{
    Fields f;
    return Split(f) ? f.second : -1;
}

int COleDateTime::GetDayOfWeek() const
{
    Fields f;
    return Split(f) ? f.dayOfWeek : -1;
}

int COleDateTime::GetDayOfYear() const
{
    Fields f;
    return Split(f) ? f.dayOfYear : -1;
}

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    Fields f;
    if (!Split(f))
        return FALSE;
    time.wYear = WORD(f.year);
    time.wMonth = WORD(f.month);
    time.wDayOfWeek = WORD(f.dayOfWeek - 1);
    time.wDay = WORD(f.day);
    time.wHour = WORD(f.hour);
    time.wMinute = WORD(f.minute);
    time.wSecond = WORD(f.second);
    time.wMilliseconds = 0;
    return TRUE;
}

CString COleDateTime::Format(LPCSTR format) const
{
    if (m_status == null)
        return CString();
    Fields f;
    if (!Split(f))
        return CString("Invalid DateTime");
    struct tm t = {};
    t.tm_year = f.year - 1900;
    t.tm_mon = f.month - 1;
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    t.tm_wday = f.dayOfWeek - 1;
    t.tm_yday = f.dayOfYear - 1;
    return mfc_detail::FormatTm(t, format);
}

bool COleDateTime::operator==(const COleDateTime& other) const
{
    return m_status == other.m_status && ToLinear(m_dt) == ToLinear(other.m_dt);
}

bool COleDateTime::operator<(const COleDateTime& other) const
{
    return ToLinear(m_dt) < ToLinear(other.m_dt);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    COleDateTime result;
    if (m_status != valid || span.m_status != COleDateTimeSpan::valid) {
        result.m_status = (m_status == invalid || span.m_status == COleDateTimeSpan::invalid) ? invalid : null;
        return result;
    }
    result.m_dt = FromLinear(ToLinear(m_dt) + span.m_span);
    result.m_status = InRange(result.m_dt) ? valid : invalid;
    return result;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const
{
    return *this + (-span);
}

COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& span)
{
    return *this = *this + span;
}

COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& span)
{
    return *this = *this - span;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const
{
    COleDateTimeSpan result;
    if (m_status != valid || other.m_status != valid) {
        result.m_status = (m_status == invalid || other.m_status == invalid) ? COleDateTimeSpan::invalid
                                                                              : COleDateTimeSpan::null;
        return result;
    }
    result.m_span = ToLinear(m_dt) - ToLinear(other.m_dt);
    return result;
}

void COleDateTimeSpan::SetDateTimeSpan(long days, int hours, int minutes, int seconds)
{
    m_span = double(days) + double(hours) / 24 + double(minutes) / (24 * 60) + double(seconds) / (24 * 60 * 60);
    m_status = valid;
}

long long COleDateTimeSpan::TotalSeconds() const
{
    return std::llround(m_span * double(kSecondsPerDay));
}

long COleDateTimeSpan::GetDays() const
{
    return long(TotalSeconds() / kSecondsPerDay);
}

long COleDateTimeSpan::GetHours() const
{
    return long(TotalSeconds() / 3600 % 24);
}

long COleDateTimeSpan::GetMinutes() const
{
    return long(TotalSeconds() / 60 % 60);
}

long COleDateTimeSpan::GetSeconds() const
{
    return long(TotalSeconds() % 60);
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& other) const
{
    COleDateTimeSpan result(m_span + other.m_span);
    if (m_status != valid || other.m_status != valid)
        result.m_status = (m_status == invalid || other.m_status == invalid) ? invalid : null;
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& other) const
{
    return *this + (-other);
}

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    COleDateTimeSpan result(-m_span);
    result.m_status = m_status;
    return result;
}
