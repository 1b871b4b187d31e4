// Playing timelines: the searches and edits of a timeline's moments, performing one moment in an
// instance's name, and the timeline phase of a game step.
//
// Moment times are kept in non-decreasing order; every search depends on it. Removing a moment
// keeps the moment count: later moments move down one place and the last place becomes an empty
// moment that keeps the old last time.
#pragma once

#include <cstdint>

class CInstance;
class CTimeLine;

// The first index whose time equals `time`; -1 when none.
int32_t TimeLine_FindMoment(const CTimeLine& timeline, int32_t time);
// The smallest index whose time is at least x; the moment count when none is.
int32_t TimeLine_FirstMomentAtOrAfter(const CTimeLine& timeline, double x);
// The largest index whose time is at most x; -1 when none is.
int32_t TimeLine_LastMomentAtOrBefore(const CTimeLine& timeline, double x);
// The time of moment k; 0 outside the moments.
int32_t TimeLine_GetMomentTime(const CTimeLine& timeline, int32_t k);

// A new moment at `time` that runs the script, after every moment of a lower time. Nothing when a
// moment already stands at that time.
void TimeLine_AddMomentScript(CTimeLine& timeline, int32_t time, int32_t script);
// The last moment at `time` runs the script from now on; an event it held is deleted.
void TimeLine_SetMomentScript(CTimeLine& timeline, int32_t time, int32_t script);
// Removes the moment at `time` (deleting its event), as described above; nothing without one.
void TimeLine_RemoveMoment(CTimeLine& timeline, int32_t time);

// Runs moment `moment` of timeline `timelineIndex` for self and other, with the event context of
// a timeline moment. Nothing while a room change is pending, for a missing timeline or an empty
// moment.
void TimeLine_PerformMoment(CInstance* self, CInstance* other, int32_t timelineIndex, int32_t moment);

// The timeline phase: every active instance playing a timeline moves its position by its speed
// and performs the moments it passed, then loops when asked.
void Phase_Timelines();
