#include "platform/mfc/Time.h"

#include <vector>

#include "platform/win/Crt.h"

namespace mfc_detail {

CString FormatTm(const struct tm& t, LPCSTR format)
{
    if (!format || !*format)
        return CString();
    // strftime gives 0 both for a buffer too small and for an empty result.
    for (size_t size = 256; size <= 65536; size *= 4) {
        std::vector<char> buffer(size);
        size_t length = CLocaleStrftime(buffer.data(), size, format, &t);
        if (length > 0)
            return CString(buffer.data(), int(length));
    }
    return CString();
}

}  // namespace mfc_detail

namespace {

struct tm Local(time_t time)
{
    struct tm t = {};
    localtime_r(&time, &t);
    return t;
}

}  // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = dst;
    m_time = mktime(&t);
}

CTime CTime::GetCurrentTime()
{
    return CTime(time(nullptr));
}

struct tm* CTime::GetLocalTm(struct tm* out) const
{
    return out ? localtime_r(&m_time, out) : nullptr;
}

struct tm* CTime::GetGmtTm(struct tm* out) const
{
    return out ? gmtime_r(&m_time, out) : nullptr;
}

int CTime::GetYear() const
{
    return Local(m_time).tm_year + 1900;
}

int CTime::GetMonth() const
{
    return Local(m_time).tm_mon + 1;
}

int CTime::GetDay() const
{
    return Local(m_time).tm_mday;
}

int CTime::GetHour() const
{
    return Local(m_time).tm_hour;
}

int CTime::GetMinute() const
{
    return Local(m_time).tm_min;
}

int CTime::GetSecond() const
{
    return Local(m_time).tm_sec;
}

int CTime::GetDayOfWeek() const
{
    return Local(m_time).tm_wday + 1;
}

CString CTime::Format(LPCSTR format) const
{
    return mfc_detail::FormatTm(Local(m_time), format);
}

CString CTime::FormatGmt(LPCSTR format) const
{
    struct tm t = {};
    gmtime_r(&m_time, &t);
    return mfc_detail::FormatTm(t, format);
}
