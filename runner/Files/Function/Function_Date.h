// The date and time built-ins (part of the "Misc.." library). A date is a real: days since
// 30 December 1899 00:00, the fraction being the time of day (25569 is 1 January 1970). Dates are
// taken apart and built in local time or in UTC by one setting of the game's own (local at
// start-up; the process's TZ decides only what local means); the date_inc_* rows always work in
// UTC. Times before 1970 cannot be converted.
#pragma once

#include <ctime>

void DateFunctions_Register();

// The current time broken down by the zone setting (the current_* built-in variables).
bool Date_Now(struct tm* out);
// Back to local time (tests, a restart of the process state).
void Date_ResetState();
