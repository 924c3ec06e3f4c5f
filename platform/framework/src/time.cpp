/*
 * Turns times and time spans into text and converts between calendar fields and the time_t value
 * m_time. Each getter and formatter of CTime converts m_time afresh into a std::tm, in local time
 * except for FormatGmt. If the conversion fails, the getters give 0 and the formatters an empty
 * string.
 */
#include <platform/framework/time.h>

#include <cstdio>

CString CTimeSpan::Format(LPCSTR format) const {
    CString result;
    if (format == nullptr) return result;
    for (const char* p = format; *p != '\0'; ++p) {
        // A lone '%' at the very end has no code after it and is copied as it stands.
        if (*p != '%' || p[1] == '\0') {
            result += *p;
            continue;
        }
        char part[32];
        switch (*++p) {
        case 'D': std::snprintf(part, sizeof part, "%ld", static_cast<long>(GetDays())); break;
        // Hours, minutes and seconds are padded to two digits, so 5 gives "05"; days are not
        // padded.
        case 'H': std::snprintf(part, sizeof part, "%02d", GetHours()); break;
        case 'M': std::snprintf(part, sizeof part, "%02d", GetMinutes()); break;
        case 'S': std::snprintf(part, sizeof part, "%02d", GetSeconds()); break;
        case '%': std::snprintf(part, sizeof part, "%%"); break;
        // An unknown code comes out unchanged with its percent sign: "%x" stays "%x".
        default: std::snprintf(part, sizeof part, "%%%c", *p); break;
        }
        result += part;
    }
    return result;
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0, so March 1998 is stored as 98 and 2.
    // GetYear and GetMonth undo this.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    parts.tm_isdst = -1;
    const time_t time = std::mktime(&parts);
    // mktime reports failure as -1, which is stored as 0.
    m_time = time == static_cast<time_t>(-1) ? 0 : time;
}

CTime CTime::GetCurrentTime() { return CTime(std::time(nullptr)); }

// The result goes into the caller's own structure rather than the shared one of localtime.
bool CTime::GetLocalTm(std::tm* result) const { return result != nullptr && localtime_r(&m_time, result) != nullptr; }

bool CTime::GetGmtTm(std::tm* result) const { return result != nullptr && gmtime_r(&m_time, result) != nullptr; }

namespace {

// A field of the local time, or 0 when the time cannot be converted.
template <class FIELD>
int LocalField(const CTime& time, FIELD field) {
    std::tm parts{};
    // A month or day of 0 can only mean failure, whereas an hour, minute or second of 0 is also a
    // normal value.
    return time.GetLocalTm(&parts) ? field(parts) : 0;
}

CString FormatParts(const std::tm& parts, LPCSTR format) {
    if (format == nullptr || *format == '\0') return CString();
    char buffer[512];
// The format is the caller's, as with strftime itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const size_t length = std::strftime(buffer, sizeof buffer, format, &parts);
#pragma GCC diagnostic pop
    // strftime returns 0 if the text and its terminator do not fit in the buffer, whose contents
    // are then undefined. With length 0 the constructor does not read it, and the result is empty.
    return CString(buffer, static_cast<int>(length));
}

}  // namespace

int CTime::GetYear() const { return LocalField(*this, [](const std::tm& t) { return t.tm_year + 1900; }); }
int CTime::GetMonth() const { return LocalField(*this, [](const std::tm& t) { return t.tm_mon + 1; }); }
int CTime::GetDay() const { return LocalField(*this, [](const std::tm& t) { return t.tm_mday; }); }
int CTime::GetHour() const { return LocalField(*this, [](const std::tm& t) { return t.tm_hour; }); }
int CTime::GetMinute() const { return LocalField(*this, [](const std::tm& t) { return t.tm_min; }); }
int CTime::GetSecond() const { return LocalField(*this, [](const std::tm& t) { return t.tm_sec; }); }
// tm_wday runs from 0 for Sunday, so the result is 1 for Sunday to 7 for Saturday.
int CTime::GetDayOfWeek() const { return LocalField(*this, [](const std::tm& t) { return t.tm_wday + 1; }); }

CString CTime::Format(LPCSTR format) const {
    std::tm parts{};
    return GetLocalTm(&parts) ? FormatParts(parts, format) : CString();
}

CString CTime::FormatGmt(LPCSTR format) const {
    std::tm parts{};
    return GetGmtTm(&parts) ? FormatParts(parts, format) : CString();
}
