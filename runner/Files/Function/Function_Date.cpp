// The date built-ins: making, checking, stepping, taking apart, comparing, measuring and printing
// dates. Conversions go through timegm/mktime and gmtime_r/localtime_r; a date before 1970 cannot
// be taken apart (the "cannot" answers of the table) and fields before 1970 cannot be made into a
// date (the fatal "invalid date conversion" report).
#include "Files/Function/Function_Date.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"

namespace {

constexpr double kEpochDay = 25569.0;  // 1 January 1970
constexpr double kSecondsPerDay = 86400.0;

bool g_utc = false;

// ---- Seconds and dates ----

// The half second keeps truncation back to whole seconds exact.
double FromSeconds(int64_t t) {
    return (static_cast<double>(t) + 0.5) / kSecondsPerDay + kEpochDay;
}
int64_t ToSeconds(double date) {
    if (std::fabs(date - kEpochDay) < 0.0001) return 0;
    return Real_TruncToInt64((date - kEpochDay) * kSecondsPerDay);
}

// Broken-down fields of a date, in UTC or local time; false before 1970.
bool TakeApart(double date, bool utc, struct tm* out) {
    const int64_t t = ToSeconds(date);
    if (t < 0) return false;
    const time_t seconds = static_cast<time_t>(t);
    return (utc ? gmtime_r(&seconds, out) : localtime_r(&seconds, out)) != nullptr;
}
bool TakeApart(double date, struct tm* out) {
    return TakeApart(date, g_utc, out);
}

// Seconds since 1970 of broken-down fields (normalised by the platform); -1 when they lie before
// 1970 or cannot be converted.
int64_t Join(struct tm* fields, bool utc) {
    const time_t t = utc ? timegm(fields) : mktime(fields);
    return t < 0 ? -1 : static_cast<int64_t>(t);
}

bool Leap(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
int32_t DaysInMonth(int32_t year, int32_t month) {  // month 1 to 12
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}
bool ValidDate(int32_t year, int32_t month, int32_t day) {
    return year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}
bool ValidTime(int32_t hour, int32_t minute, int32_t second) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// ---- Making and checking ----

double CurrentDateTime() {
    return FromSeconds(static_cast<int64_t>(time(nullptr)));
}

double CreateDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    struct tm fields = {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    const int64_t t = Join(&fields, g_utc);
    if (t < 0) Error_Fatal("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    return FromSeconds(t);
}
double CreateDate(int32_t year, int32_t month, int32_t day) {
    return CreateDateTime(year, month, day, 0, 0, 0);
}
// The time of day as a date's fraction; an invalid time is reported as the constructors do.
double CreateTime(int32_t hour, int32_t minute, int32_t second) {
    if (!ValidTime(hour, minute, second)) {
        Error_Fatal("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
        return FromSeconds(-1);
    }
    return hour / 24.0 + minute / 1440.0 + second / kSecondsPerDay;
}

double ValidDateTimeRow(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    return ValidDate(year, month, day) && ValidTime(hour, minute, second) ? 1 : 0;
}
double ValidDateRow(int32_t year, int32_t month, int32_t day) {
    return ValidDate(year, month, day) ? 1 : 0;
}
double ValidTimeRow(int32_t hour, int32_t minute, int32_t second) {
    return ValidTime(hour, minute, second) ? 1 : 0;
}
double SetTimezone(int32_t zone) {
    g_utc = zone != 0;
    return 0;
}
double GetTimezone() {
    return g_utc ? 1 : 0;
}

// ---- Stepping (UTC) ----

template <int tm::*Field, int Scale>
double Increment(double date, int32_t n) {
    struct tm fields;
    if (!TakeApart(date, true, &fields)) return -1;
    fields.*Field = Int32_Add(fields.*Field, Int32_Mul(n, Scale));
    const int64_t t = Join(&fields, true);
    return t < 0 ? -1 : FromSeconds(t);
}

// ---- Taking apart ----

enum class Part { Year, Month, Week, Day, Hour, Minute, Second, Weekday };

template <Part Which>
double Get(double date) {
    struct tm f;
    if (!TakeApart(date, &f)) return -1;
    switch (Which) {
        case Part::Year: return f.tm_year + 1900;
        case Part::Month: return f.tm_mon + 1;
        case Part::Week: return f.tm_yday / 7;
        case Part::Day: return f.tm_mday;
        case Part::Hour: return f.tm_hour;
        case Part::Minute: return f.tm_min;
        case Part::Second: return f.tm_sec;
        case Part::Weekday: return f.tm_wday;
    }
    return -1;
}

// Seconds since the year began, from the fields (32-bit).
int32_t SecondsIntoYear(const struct tm& f) {
    const int32_t year = f.tm_year + 1900;
    int32_t days = f.tm_mday - 1;
    for (int32_t m = 1; m <= f.tm_mon; ++m)
        days += DaysInMonth(year, m);
    return days * 86400 + f.tm_hour * 3600 + f.tm_min * 60 + f.tm_sec;
}
template <int32_t Divisor, int32_t Extra>
double OfYear(double date) {
    struct tm f;
    if (!TakeApart(date, &f)) return 0;
    return (SecondsIntoYear(f) + Extra) / Divisor;
}

double DaysInMonthOf(double date) {
    struct tm f;
    return TakeApart(date, &f) ? DaysInMonth(f.tm_year + 1900, f.tm_mon + 1) : 0;
}
double DaysInYear(double date) {
    struct tm f;
    return TakeApart(date, &f) && Leap(f.tm_year + 1900) ? 366 : 365;
}
double LeapYear(double date) {
    struct tm f;
    return TakeApart(date, &f) && Leap(f.tm_year + 1900) ? 1 : 0;
}
double IsToday(double date) {
    struct tm f, now;
    if (!TakeApart(date, &f) || !Date_Now(&now)) return 0;
    return f.tm_year == now.tm_year && f.tm_mon == now.tm_mon && f.tm_yday == now.tm_yday ? 1 : 0;
}

// The locale's text of the date ("invalid time" before 1970), at most 1023 bytes.
std::string Text(double date, const char* format) {
    struct tm f;
    if (!TakeApart(date, &f)) return "invalid time";
    std::setlocale(LC_ALL, "");
    std::string out(64, '\0');
    size_t written = 0;
    while ((written = strftime(out.data(), out.size(), format, &f)) == 0 && out.size() < 1024)
        out.resize(out.size() * 2);
    std::setlocale(LC_ALL, "C");
    out.resize(written);
    return out;
}
BUILTIN(F_DateTimeString) {
    if (argc < 1) return;
    Result_SetString(result, Text(QZGR(args, 0), "%c").c_str());
}
BUILTIN(F_DateString) {
    if (argc < 1) return;
    Result_SetString(result, Text(QZGR(args, 0), "%x").c_str());
}
BUILTIN(F_TimeString) {
    if (argc < 1) return;
    Result_SetString(result, Text(QZGR(args, 0), "%X").c_str());
}

// ---- Comparing and measuring ----

double Compare(double a, double b) {
    return a == b ? 0 : a > b ? 1 : -1;
}
double CompareDateTime(double d1, double d2) {
    return Compare(d1, d2);
}
double CompareDate(double d1, double d2) {
    return Compare(std::trunc(d1), std::trunc(d2));
}
double CompareTime(double d1, double d2) {
    return Compare(d1 - std::trunc(d1), d2 - std::trunc(d2));
}
double DateOf(double d) {
    return Real_TruncToInt32(d);
}
double TimeOf(double d) {
    return d - std::trunc(d);
}
template <int Which>
double Span(double d1, double d2) {
    const double days = std::fabs(d1 - d2);
    switch (Which) {
        case 0: return days * 0.0027378507871321013;  // 1 / 365.25
        case 1: return days * 0.03285420944558522;    // 12 / 365.25
        case 2: return days / 7;
        case 3: return days;
        case 4: return days * 24;
        case 5: return days * 1440;
        default: return days * kSecondsPerDay;
    }
}

const BuiltinRow kRows[] = {
    {"date_current_datetime", Bind<CurrentDateTime>, 0, 0},
    {"date_current_date", Bind<CurrentDateTime>, 0, 0},
    {"date_current_time", Bind<CurrentDateTime>, 0, 0},
    {"date_create_datetime", Bind<CreateDateTime>, 6, 0},
    {"date_create_date", Bind<CreateDate>, 3, 0},
    {"date_create_time", Bind<CreateTime>, 3, 0},
    {"date_valid_datetime", Bind<ValidDateTimeRow>, 6, 0},
    {"date_valid_date", Bind<ValidDateRow>, 3, 0},
    {"date_valid_time", Bind<ValidTimeRow>, 3, 0},
    {"date_set_timezone", Bind<SetTimezone>, 1, 0},
    {"date_get_timezone", Bind<GetTimezone>, 0, 0},
    {"date_inc_year", Bind<Increment<&tm::tm_year, 1>>, 2, 0},
    {"date_inc_month", Bind<Increment<&tm::tm_mon, 1>>, 2, 0},
    {"date_inc_week", Bind<Increment<&tm::tm_mday, 7>>, 2, 0},
    {"date_inc_day", Bind<Increment<&tm::tm_mday, 1>>, 2, 0},
    {"date_inc_hour", Bind<Increment<&tm::tm_hour, 1>>, 2, 0},
    {"date_inc_minute", Bind<Increment<&tm::tm_min, 1>>, 2, 0},
    {"date_inc_second", Bind<Increment<&tm::tm_sec, 1>>, 2, 0},
    {"date_get_year", Bind<Get<Part::Year>>, 1, 0},
    {"date_get_month", Bind<Get<Part::Month>>, 1, 0},
    {"date_get_week", Bind<Get<Part::Week>>, 1, 0},
    {"date_get_day", Bind<Get<Part::Day>>, 1, 0},
    {"date_get_hour", Bind<Get<Part::Hour>>, 1, 0},
    {"date_get_minute", Bind<Get<Part::Minute>>, 1, 0},
    {"date_get_second", Bind<Get<Part::Second>>, 1, 0},
    {"date_get_weekday", Bind<Get<Part::Weekday>>, 1, 0},
    {"date_get_day_of_year", Bind<OfYear<86400, 86400>>, 1, 0},
    {"date_get_hour_of_year", Bind<OfYear<3600, 0>>, 1, 0},
    {"date_get_minute_of_year", Bind<OfYear<60, 0>>, 1, 0},
    {"date_get_second_of_year", Bind<OfYear<1, 0>>, 1, 0},
    {"date_days_in_month", Bind<DaysInMonthOf>, 1, 0},
    {"date_days_in_year", Bind<DaysInYear>, 1, 0},
    {"date_leap_year", Bind<LeapYear>, 1, 0},
    {"date_is_today", Bind<IsToday>, 1, 0},
    {"date_datetime_string", F_DateTimeString, 1, 0},
    {"date_date_string", F_DateString, 1, 0},
    {"date_time_string", F_TimeString, 1, 0},
    {"date_compare_datetime", Bind<CompareDateTime>, 2, 0},
    {"date_compare_date", Bind<CompareDate>, 2, 0},
    {"date_compare_time", Bind<CompareTime>, 2, 0},
    {"date_date_of", Bind<DateOf>, 1, 0},
    {"date_time_of", Bind<TimeOf>, 1, 0},
    {"date_year_span", Bind<Span<0>>, 2, 0},
    {"date_month_span", Bind<Span<1>>, 2, 0},
    {"date_week_span", Bind<Span<2>>, 2, 0},
    {"date_day_span", Bind<Span<3>>, 2, 0},
    {"date_hour_span", Bind<Span<4>>, 2, 0},
    {"date_minute_span", Bind<Span<5>>, 2, 0},
    {"date_second_span", Bind<Span<6>>, 2, 0},
};

}  // namespace

bool Date_Now(struct tm* out) {
    const time_t t = time(nullptr);
    return (g_utc ? gmtime_r(&t, out) : localtime_r(&t, out)) != nullptr;
}

void Date_ResetState() {
    g_utc = false;
}

void DateFunctions_Register() {
    Builtin_AddRows(kRows);
}
