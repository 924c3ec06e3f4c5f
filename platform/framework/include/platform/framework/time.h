// CTime and CTimeSpan: calendar times in seconds since 1970 (local time
// for the broken-down parts) and differences between them.
#ifndef PLATFORM_FRAMEWORK_TIME_H
#define PLATFORM_FRAMEWORK_TIME_H

#include <platform/framework/string.h>
#include <platform/types.h>

#include <ctime>

class CTimeSpan {
public:
    constexpr CTimeSpan() = default;
    constexpr CTimeSpan(time_t seconds) : m_timeSpan(seconds) {}
    constexpr CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_timeSpan(((static_cast<time_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

    constexpr LONG GetDays() const { return static_cast<LONG>(m_timeSpan / 86400); }
    constexpr LONG GetTotalHours() const { return static_cast<LONG>(m_timeSpan / 3600); }
    constexpr int GetHours() const { return static_cast<int>(GetTotalHours() - GetDays() * 24); }
    constexpr LONG GetTotalMinutes() const { return static_cast<LONG>(m_timeSpan / 60); }
    constexpr int GetMinutes() const { return static_cast<int>(GetTotalMinutes() - GetTotalHours() * 60); }
    constexpr time_t GetTotalSeconds() const { return m_timeSpan; }
    constexpr int GetSeconds() const {
        return static_cast<int>(m_timeSpan - static_cast<time_t>(GetTotalMinutes()) * 60);
    }

    // %D days, %H hours (00-23), %M minutes, %S seconds, %% a percent sign.
    CString Format(LPCSTR format) const;

    constexpr CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(m_timeSpan + other.m_timeSpan); }
    constexpr CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(m_timeSpan - other.m_timeSpan); }
    constexpr CTimeSpan& operator+=(CTimeSpan other) { m_timeSpan += other.m_timeSpan; return *this; }
    constexpr CTimeSpan& operator-=(CTimeSpan other) { m_timeSpan -= other.m_timeSpan; return *this; }
    constexpr auto operator<=>(const CTimeSpan&) const = default;

private:
    time_t m_timeSpan = 0;
};

class CTime {
public:
    constexpr CTime() = default;
    constexpr CTime(time_t time) : m_time(time) {}
    // Local time; month 1-12, day 1-31.  Out-of-range parts are normalised
    // (31 April is 1 May); an impossible time gives 0.
    CTime(int year, int month, int day, int hour, int minute, int second);

    static CTime GetCurrentTime();

    constexpr time_t GetTime() const { return m_time; }
    // Broken-down local time; false for a time the system cannot convert.
    bool GetLocalTm(std::tm* result) const;
    bool GetGmtTm(std::tm* result) const;
    int GetYear() const;
    int GetMonth() const;      // 1-12
    int GetDay() const;        // 1-31
    int GetHour() const;       // 0-23
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday ... 7 = Saturday

    // strftime codes on local time (GMT for FormatGmt); an empty format or a
    // result that does not fit in 512 bytes gives "".
    CString Format(LPCSTR format) const;
    CString FormatGmt(LPCSTR format) const;

    constexpr CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }
    constexpr CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTotalSeconds()); }
    constexpr CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTotalSeconds()); }
    constexpr CTime& operator+=(CTimeSpan span) { m_time += span.GetTotalSeconds(); return *this; }
    constexpr CTime& operator-=(CTimeSpan span) { m_time -= span.GetTotalSeconds(); return *this; }
    constexpr auto operator<=>(const CTime&) const = default;

private:
    time_t m_time = 0;
};

#endif
