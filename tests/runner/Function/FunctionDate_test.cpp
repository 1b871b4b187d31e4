// The date rows, in UTC unless a test says otherwise (the zone setting is the game's own).
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "runner/Function/MathFixture.h"

namespace {

using mathtest::MathTest;
using mathtest::Val;

class DateTest : public MathTest {
protected:
    void SetUp() override {
        MathTest::SetUp();
        Call("date_set_timezone", {1});
    }
    double Date(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
        return Real("date_create_datetime", {y, m, d, h, mi, s});
    }
};

TEST_F(DateTest, MakingDates) {
    EXPECT_EQ(Date(1970, 1, 1), (0.5 / 86400) + 25569);  // the half second: 25569.00000578...
    EXPECT_NEAR(Date(1970, 1, 1), 25569.00000578, 1e-8);
    EXPECT_EQ(Real("date_create_date", {2000, 3, 1}), Date(2000, 3, 1));
    EXPECT_EQ(Date(2015, 13, 1), Date(2016, 1, 1));  // normalised by the platform
    EXPECT_EQ(Real("date_get_timezone"), 1);
    // The time of day as a date's fraction.
    EXPECT_DOUBLE_EQ(Real("date_create_time", {6, 30, 0}), 0.25 + 30.0 / 1440);
    EXPECT_EQ(Real("date_create_time", {0, 0, 0}), 0);
    EXPECT_TRUE(fatal.messages().empty());
    const double now = Real("date_current_datetime");
    EXPECT_NEAR(now, (static_cast<double>(time(nullptr)) + 0.5) / 86400 + 25569, 2.0 / 86400);
    EXPECT_EQ(Real("date_current_date"), Real("date_current_time"));  // neither is cut
}

TEST_F(DateTest, BeforeNineteenSeventyIsAnInvalidConversion) {
    const char* report = "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect";
    EXPECT_EQ(Real("date_create_date", {1969, 12, 31}), (-1 + 0.5) / 86400 + 25569);
    EXPECT_EQ(fatal.messages(), std::vector<std::string>{report});
    Real("date_create_time", {24, 0, 0});
    EXPECT_EQ(fatal.messages().size(), 2u);
    EXPECT_EQ(fatal.last(), report);
}

TEST_F(DateTest, Validity) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        double expected;
    } cases[] = {
        {"date_valid_date", {2016, 2, 29}, 1},
        {"date_valid_date", {2015, 2, 29}, 0},
        {"date_valid_date", {1969, 1, 1}, 0},
        {"date_valid_date", {2000, 2, 29}, 1},
        {"date_valid_date", {1900 + 200, 2, 29}, 0},
        {"date_valid_date", {2015, 0, 1}, 0},
        {"date_valid_time", {-1, 0, 0}, 0},
        {"date_valid_time", {23, 59, 59}, 1},
        {"date_valid_time", {12, 60, 0}, 0},
        {"date_valid_datetime", {2015, 4, 30, 23, 59, 59}, 1},
        {"date_valid_datetime", {2015, 4, 31, 0, 0, 0}, 0},
    };
    for (Case& c : cases)
        EXPECT_EQ(Real(c.name, c.args), c.expected) << c.name << " case " << (&c - cases);
}

TEST_F(DateTest, TakingApart) {
    const double d = Date(2016, 3, 5, 13, 45, 30);  // a Saturday, day 65 of a leap year
    struct Case {
        const char* name;
        double date;
        double expected;
    } cases[] = {
        {"date_get_year", d, 2016},
        {"date_get_month", d, 3},
        {"date_get_day", d, 5},
        {"date_get_hour", d, 13},
        {"date_get_minute", d, 45},
        {"date_get_second", d, 30},
        {"date_get_weekday", d, 6},
        {"date_get_week", d, 9},
        {"date_get_day_of_year", d, 65},
        {"date_get_hour_of_year", d, 64 * 24 + 13},
        {"date_get_minute_of_year", d, (64 * 24 + 13) * 60 + 45},
        {"date_get_second_of_year", d, ((64 * 24 + 13) * 60 + 45) * 60 + 30},
        {"date_days_in_month", d, 31},
        {"date_days_in_year", d, 366},
        {"date_leap_year", d, 1},
        {"date_get_weekday", 25569, 4},  // a Thursday
        {"date_get_year", Date(1970, 1, 1), 1970},
        {"date_get_week", 25569, 0},
        {"date_get_day_of_year", 25569, 1},
        // Before 1970: the answers of a date that cannot be taken apart.
        {"date_get_month", 25000, -1},
        {"date_get_year", 25000, -1},
        {"date_days_in_year", 25000, 365},
        {"date_days_in_month", 25000, 0},
        {"date_get_day_of_year", 25000, 0},
        {"date_leap_year", 25000, 0},
        {"date_is_today", 25000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Real(c.name, {c.date}), c.expected) << c.name << " case " << (&c - cases);
    EXPECT_EQ(Real("date_is_today", {Real("date_current_datetime")}), 1);
    EXPECT_EQ(Text("date_datetime_string", {25000}), "invalid time");
    EXPECT_EQ(Text("date_date_string", {25000}), "invalid time");
    EXPECT_FALSE(Text("date_time_string", {d}).empty());
}

TEST_F(DateTest, SteppingCarriesInUtc) {
    struct Case {
        const char* name;
        double from;
        int n;
        double expected;
    } cases[] = {
        {"date_inc_month", Date(2015, 1, 31), 1, Date(2015, 3, 3)},
        {"date_inc_month", Date(2016, 1, 31), 1, Date(2016, 3, 2)},
        {"date_inc_year", Date(2016, 2, 29), 1, Date(2017, 3, 1)},
        {"date_inc_week", Date(2015, 12, 28), 1, Date(2016, 1, 4)},
        {"date_inc_day", Date(2015, 3, 1), -1, Date(2015, 2, 28)},
        {"date_inc_hour", Date(2015, 3, 1, 23), 2, Date(2015, 3, 2, 1)},
        {"date_inc_minute", Date(2015, 3, 1, 0, 59), 1, Date(2015, 3, 1, 1, 0)},
        {"date_inc_second", Date(2015, 3, 1, 0, 0, 59), 2, Date(2015, 3, 1, 0, 1, 1)},
        {"date_inc_day", 25000, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Real(c.name, {c.from, c.n}), c.expected) << c.name << " case " << (&c - cases);
}

TEST_F(DateTest, ComparingAndMeasuring) {
    struct Case {
        const char* name;
        double a, b, expected;
    } cases[] = {
        {"date_compare_datetime", 2, 1, 1},
        {"date_compare_datetime", 1, 2, -1},
        {"date_compare_datetime", 2, 2, 0},
        {"date_compare_date", 25569.9, 25569.1, 0},
        {"date_compare_date", 25570.1, 25569.9, 1},
        {"date_compare_time", 25569.9, 25570.1, 1},
        {"date_day_span", 10, 13.5, 3.5},
        {"date_hour_span", 10, 10.5, 12},
        {"date_minute_span", 1, 0, 1440},
        {"date_second_span", 0, 1, 86400},
        {"date_week_span", 14, 0, 2},
        {"date_year_span", 0, 365.25, 365.25 * 0.0027378507871321013},
        {"date_month_span", 0, 365.25, 365.25 * 0.03285420944558522},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Real(c.name, {c.a, c.b}), c.expected) << c.name << " case " << (&c - cases);
    EXPECT_EQ(Real("date_date_of", {25569.75}), 25569);
    EXPECT_EQ(Real("date_time_of", {25569.75}), 0.75);
}

TEST_F(DateTest, TheZoneSettingIsTheGamesOwn) {
    Call("date_set_timezone", {0});
    EXPECT_EQ(Real("date_get_timezone"), 0);
    Call("date_set_timezone", {-3});
    EXPECT_EQ(Real("date_get_timezone"), 1);
    // In UTC, a date made and taken apart keeps its fields whatever the process's zone is.
    const double d = Date(2020, 6, 15, 3, 0, 0);
    EXPECT_EQ(Real("date_get_hour", {d}), 3);
    EXPECT_EQ(Real("date_get_day", {d}), 15);
}

TEST_F(DateTest, TheResetListPutsTheSettingBackToLocal) {
    EXPECT_EQ(Real("date_get_timezone"), 1);
    Runtime_ResetAll();
    DateFunctions_Register();
    EXPECT_EQ(Real("date_get_timezone"), 0);
}

// Local time is the process's zone (here five hours west of UTC, no daylight saving); the
// setting, not TZ, decides which conversions are used, and date_inc_* stays in UTC.
TEST_F(DateTest, LocalTimeFollowsTheProcesssZone) {
    const char* saved = getenv("TZ");
    const std::string previous = saved ? saved : "";
    setenv("TZ", "EST5", 1);
    tzset();
    Call("date_set_timezone", {0});
    const double local = Date(2020, 6, 15, 3, 0, 0);
    EXPECT_EQ(Real("date_get_hour", {local}), 3);
    EXPECT_EQ(Real("date_get_hour", {Real("date_inc_hour", {local, 1})}), 4);
    Call("date_set_timezone", {1});
    EXPECT_EQ(Real("date_get_hour", {local}), 8);
    EXPECT_EQ(local, Date(2020, 6, 15, 8, 0, 0));
    // 22:00 locally is the next day in UTC.
    Call("date_set_timezone", {0});
    const double late = Date(2020, 6, 15, 22, 0, 0);
    EXPECT_EQ(Real("date_get_day", {late}), 15);
    Call("date_set_timezone", {1});
    EXPECT_EQ(Real("date_get_day", {late}), 16);
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
