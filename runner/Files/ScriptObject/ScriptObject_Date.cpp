// Dates: the day arithmetic of time values (milliseconds since 1970 UTC, no time zones), the
// date-text reader, the Date constructor with now, UTC and parse, and Date.prototype (whose only
// working method is toISOString).
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "Files/Code/Code_UTF8.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/ScriptObject/ScriptObject_Support.h"
#include "Files/Variable/Variable.h"

using namespace jslib;

namespace {
constexpr double kMsPerDay = 86400000.0;
constexpr double kMsPerHour = 3600000.0;
constexpr double kMsPerMinute = 60000.0;
constexpr double kMsPerSecond = 1000.0;
constexpr int kMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

double g_timeNaN = std::numeric_limits<double>::quiet_NaN();

bool Bad(double d) {
    return std::isnan(d) || std::isinf(d);
}

int Leap(double y) {
    return Date_DaysInYear(y) == 366 ? 1 : 0;
}

double DayWithinYear(double t, double y) {
    return std::floor(t / kMsPerDay) - Date_DayFromYear(y);
}
}  // namespace

double Date_DaysInYear(double y) {
    if (std::fmod(y, 4) != 0) return 365;
    if (std::fmod(y, 100) == 0 && std::fmod(y, 400) != 0) return 365;
    return 366;
}

double Date_DayFromYear(double y) {
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) + std::floor((y - 1601) / 400);
}

double Date_TimeFromYear(double y) {
    return kMsPerDay * Date_DayFromYear(std::floor(y));
}

double Date_YearFromTime(double t) {
    if (Bad(t)) return g_timeNaN;
    // An estimate from the mean year length, then corrected to the largest fitting year.
    double y = std::floor(t / (kMsPerDay * 365.2425)) + 1970;
    while (Date_TimeFromYear(y) > t)
        --y;
    while (Date_TimeFromYear(y + 1) <= t)
        ++y;
    return y;
}

int Date_MonthFromTime(double t) {
    const double y = Date_YearFromTime(t);
    const double d = DayWithinYear(t, y);
    const int leap = Leap(y);
    if (d >= 0 && d < 31) return 0;
    if (d >= 31 && d < 59 + leap) return 1;
    const int ends[10] = {90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    for (int m = 2; m < 12; ++m)
        if (d >= kMonthStart[m] + leap && d < ends[m - 2] + leap) return m;
    return -1;
}

double Date_DateFromTime(double t) {
    const double y = Date_YearFromTime(t);
    const double d = DayWithinYear(t, y);
    const int leap = Leap(y);
    const int m = Date_MonthFromTime(t);
    if (m == 0) return d + 1;
    if (m == 1) return d - 30;
    if (m >= 2 && m <= 10) return d - (kMonthStart[m] - 1) - leap;
    return d - 333 - leap;
}

double Date_MakeTime(double hour, double min, double sec, double ms) {
    if (Bad(hour) || Bad(min) || Bad(sec) || Bad(ms)) return g_timeNaN;
    return std::floor(hour) * kMsPerHour + std::floor(min) * kMsPerMinute + std::floor(sec) * kMsPerSecond + std::floor(ms);
}

double Date_MakeDay(double year, double month, double date) {
    if (Bad(year) || Bad(month) || Bad(date)) return g_timeNaN;
    const double y = std::floor(year), m = std::floor(month);
    const double ym = y + std::floor(m / 12);
    const double within = m - 12 * std::floor(m / 12);
    if (!(within >= 0 && within < 12)) return g_timeNaN;  // a month too large to split exactly
    const int mn = static_cast<int>(within);
    return Date_DayFromYear(ym) + kMonthStart[mn] + ((mn > 1 && Leap(ym)) ? 1 : 0) + std::floor(date) - 1;
}

double Date_MakeDate(double day, double time) {
    if (Bad(day) || Bad(time)) return g_timeNaN;
    return day * kMsPerDay + time;
}

double Date_TimeClip(double time) {
    if (Bad(time) || std::fabs(time) > 8.64e15) return g_timeNaN;
    return std::floor(time);
}

void JS_NewDateObject(ScriptValue* result, double time) {
    JS_NewObject(result);
    QzObjectBase* o = result->obj;
    JS_SetOwnObject(o, "[[Prototype]]", JS_Prototypes.date);
    JS_SetOwnString(o, "[[Class]]", "Date");
    JS_SetOwnReal(o, "[[Extensible]]", 1.0);
    JS_SetOwnReal(o, "[[PrimitiveValue]]", time);
}

namespace {
// Reads a fixed count of decimal digits; false (nothing consumed) when they are not all there.
bool Digits(const char** p, int count, double* out) {
    const char* q = *p;
    double v = 0;
    for (int i = 0; i < count; ++i) {
        const uint16_t c = UTF8_Decode(&q);
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *p = q;
    *out = v;
    return true;
}

bool Separator(const char** p, char expected) {
    const char* q = *p;
    if (UTF8_Decode(&q) != static_cast<uint16_t>(expected)) return false;
    *p = q;
    return true;
}

double ParseText(const char* text) {
    double year = 1970, month = 1, day = 1, hours = 0, minutes = 0, seconds = 0, ms = 0, zh = 0, zm = 0, sign = 1;
    const char* p = text ? text : "";
    // Each field in turn: the first that does not match ends the reading.
    [&] {
        if (!Digits(&p, 4, &year)) return;
        if (!Separator(&p, '-') || !Digits(&p, 2, &month)) return;
        if (!Separator(&p, '-') || !Digits(&p, 2, &day)) return;
        if (!Separator(&p, 'T') || !Digits(&p, 2, &hours)) return;
        if (!Separator(&p, ':') || !Digits(&p, 2, &minutes)) return;
        if (!Separator(&p, ':') || !Digits(&p, 2, &seconds)) return;
        if (!Separator(&p, ':') || !Digits(&p, 3, &ms)) return;
        if (Separator(&p, '-')) sign = -1;
        else if (!Separator(&p, '+')) return;
        if (!Digits(&p, 2, &zh)) return;
        if (!Separator(&p, ':') || !Digits(&p, 2, &zm)) return;
    }();
    const double day0 = Date_MakeDay(year, month - 1, day);
    const double time = Date_MakeTime(hours, minutes, seconds, ms);
    if (std::isnan(day0) || std::isnan(time)) return g_timeNaN;
    return day0 * kMsPerDay + time + sign * Date_MakeTime(zh, zm, 0, 0);
}

double Now() {
    return static_cast<double>(time(nullptr)) * 1000.0;
}

// The time value of the constructor's fields (two or more arguments).
double FromFields(int argc, ScriptValue* args) {
    double f[7] = {0, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < argc && i < 7; ++i)
        f[i] = QZGR(args, i);
    if (!std::isnan(f[0]) && f[0] >= 0 && f[0] <= 99) f[0] += 1900;
    return Date_MakeDate(Date_MakeDay(f[0], f[1], f[2]), Date_MakeTime(f[3], f[4], f[5], f[6]));
}

double ConstructTime(int argc, ScriptValue* args) {
    if (argc == 0) return Now();
    if (argc == 1) {
        if (args[0].Is(ValueKind::String)) return ParseText(ScriptValue_GetText(&args[0]));
        return QZGR(args, 0);
    }
    const double t = FromFields(argc, args);
    if (JS_Exception.inFlight) return 0;
    return Date_TimeClip(t);
}

void ToISOString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    ScriptValue* p = PrimitiveOf(JS_This(self));
    if (!p) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    // An invalid time (NaN, or beyond the clip range, whose year would not fit the text) has no
    // text: the RangeError as for a missing time value.
    const double t = RealOf(p);
    if (Bad(t) || std::fabs(t) > 8.64e15) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    char text[1024];
    snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", static_cast<int>(Date_YearFromTime(t)),
             Date_MonthFromTime(t) + 1, static_cast<int>(Date_DateFromTime(t)),
             static_cast<int>(std::fmod(std::floor(t / kMsPerHour), 24)),
             static_cast<int>(std::fmod(std::floor(t / kMsPerMinute), 60)),
             static_cast<int>(std::fmod(std::floor(t / kMsPerSecond), 60)), static_cast<int>(std::fmod(t, 1000)));
    ScriptValue_SetString(result, text);
}
}  // namespace

void JS_Date_Parse(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetReal(result, ParseText(argc >= 1 ? QZGS(args, 0) : ""));
}

void JS_Date_Now(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    SetReal(result, Now());
}

void JS_Date_UTC(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetReal(result, Date_TimeClip(FromFields(argc, args)));
}

void JS_Date_Construct(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JS_NewDateObject(result, ConstructTime(argc, args));
}

void JS_Date_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    ScriptValue date = Undefined();
    JS_Date_Construct(&date, self, other, argc, args);
    F_JS_ToString(result, &date);
    ScriptValue_Release(&date);
}

void JS_InitDate() {
    g_timeNaN = std::numeric_limits<double>::quiet_NaN();
    ScriptValue made = Undefined();
    JS_NewObject(&made);
    QzObjectBase* proto = made.obj;
    JS_Prototypes.date = proto;
    JS_SetOwnString(proto, "[[Class]]", "Date");
    JS_SetOwnObject(proto, "[[Prototype]]", JS_Prototypes.object);
    JS_SetOwnReal(proto, "[[Extensible]]", 1.0);
    static const char* const kMethods[] = {
        "toString", "toDateString", "toTimeString", "toLocaleString", "toLocaleDateString", "toLocaleTimeString",
        "valueOf", "getTime", "getFullYear", "getUTCFullYear", "getMonth", "getUTCMonth", "getDate", "getUTCDate",
        "getDay", "getUTCDay", "getHours", "getUTCHours", "getMinutes", "getUTCMinutes", "getSeconds",
        "getUTCSeconds", "getMilliseconds", "getUTCMilliseconds", "getTimezoneOffset", "setTime",
        "setMilliseconds", "setUTCMilliseconds", "setSeconds", "setUTCSeconds", "setMinutes", "setUTCMinutes",
        "setHours", "setUTCHours", "setDate", "setUTCDate", "setMonth", "setUTCMonth", "setFullYear",
        "setUTCFullYear", "toUTCString", "toISOString", "toJSON",
    };
    for (const char* name : kMethods)
        JS_AddMethod(proto, name, strcmp(name, "toISOString") == 0 ? ToISOString : JS_Unimplemented, 0);

    QzObjectBase* ctor = JS_NewNativeFunction(JS_Date_Call, 7, false);
    JS_SetOwnPointer(ctor, "[[Construct]]", reinterpret_cast<void*>(&JS_Date_Construct));
    JS_AddMethod(ctor, "now", JS_Date_Now, 0, 0);
    JS_AddMethod(ctor, "UTC", JS_Date_UTC, 7, 0);
    JS_AddMethod(ctor, "parse", JS_Date_Parse, 0, 0);
    JS_SetPrototypeSlot(ctor, proto, kCW);
    JS_SetOwnObject(proto, "constructor", ctor, 0);
    if (GlobalObject) JS_SetOwnObject(GlobalObject, "Date", ctor);
}
