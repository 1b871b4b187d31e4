#include "Files/Script/TimeLine_Run.h"

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Script/Script_Main.h"
#include "Files/Script/TimeLine_Class.h"
#include "Files/Script/TimeLine_Main.h"

namespace {
int32_t Count(const CTimeLine& timeline) {
    return timeline.GetMomentCount();
}

// The largest index whose time is at most `time` (the list is not empty and time 0 <= `time`).
int32_t LastAtOrBefore(const CTimeLine& timeline, double time) {
    int32_t low = 0, high = Count(timeline) - 1;
    while (low < high) {
        int32_t mid = low + (high - low + 1) / 2;
        if (static_cast<double>(timeline.moments[mid].time) <= time)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

void MakeScriptMoment(TimeLineMoment& moment, int32_t script) {
    delete moment.event;
    moment.event = nullptr;
    moment.script = script;
}
}  // namespace

int32_t TimeLine_FindMoment(const CTimeLine& timeline, int32_t time) {
    int32_t k = TimeLine_FirstMomentAtOrAfter(timeline, time);
    return (k < Count(timeline) && timeline.moments[k].time == time) ? k : -1;
}

int32_t TimeLine_FirstMomentAtOrAfter(const CTimeLine& timeline, double x) {
    const int32_t n = Count(timeline);
    if (n == 0) return 0;
    if (x > static_cast<double>(timeline.moments[n - 1].time)) return n;
    int32_t low = 0, high = n - 1;
    while (low < high) {
        int32_t mid = low + (high - low) / 2;
        if (static_cast<double>(timeline.moments[mid].time) >= x)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

int32_t TimeLine_LastMomentAtOrBefore(const CTimeLine& timeline, double x) {
    if (Count(timeline) == 0 || x < static_cast<double>(timeline.moments[0].time)) return -1;
    return LastAtOrBefore(timeline, x);
}

int32_t TimeLine_GetMomentTime(const CTimeLine& timeline, int32_t k) {
    return (k >= 0 && k < Count(timeline)) ? timeline.moments[k].time : 0;
}

void TimeLine_AddMomentScript(CTimeLine& timeline, int32_t time, int32_t script) {
    int32_t p = 0;
    if (Count(timeline) > 0 && time >= timeline.moments[0].time) {
        int32_t m = LastAtOrBefore(timeline, time);
        if (timeline.moments[m].time == time) return;
        p = m + 1;
    }
    TimeLineMoment moment;
    moment.time = time;
    moment.script = script;
    timeline.moments.insert(timeline.moments.begin() + p, moment);
}

void TimeLine_SetMomentScript(CTimeLine& timeline, int32_t time, int32_t script) {
    if (Count(timeline) == 0 || time < timeline.moments[0].time) return;
    int32_t m = LastAtOrBefore(timeline, time);
    if (timeline.moments[m].time == time) MakeScriptMoment(timeline.moments[m], script);
}

void TimeLine_RemoveMoment(CTimeLine& timeline, int32_t time) {
    const int32_t n = Count(timeline);
    if (n == 0) return;
    int32_t k = TimeLine_FirstMomentAtOrAfter(timeline, time);
    if (k == n) k = n - 1;
    if (timeline.moments[k].time != time) return;
    delete timeline.moments[k].event;
    // Later moments move down; the last place keeps its time and performs nothing.
    const int32_t lastTime = timeline.moments[n - 1].time;
    for (int32_t i = k; i < n - 1; ++i)
        timeline.moments[i] = timeline.moments[i + 1];
    timeline.moments[n - 1] = TimeLineMoment{lastTime, nullptr, -1};
}

void TimeLine_PerformMoment(CInstance* self, CInstance* other, int32_t timelineIndex, int32_t moment) {
    if (PendingRoom != ROOM_NONE) return;
    CTimeLine* timeline = TimeLine_Get(timelineIndex);
    if (!timeline || moment < 0 || moment >= timeline->GetMomentCount()) return;
    const TimeLineMoment& m = timeline->moments[moment];
    if (!m.event && m.script < 0) return;

    const EventContext saved = CurrentEvent;
    CurrentEvent.event_object = timelineIndex;
    CurrentEvent.event_type = EVENT_TYPE_TIMELINE;
    CurrentEvent.event_number = m.time;
    if (m.event) {
        Event_Execute(m.event, self, other);
    } else {
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        Script_Perform(m.script, self, other, 0, &result, nullptr);
        ScriptValue_Release(&result);
    }
    CurrentEvent.event_type = saved.event_type;
    CurrentEvent.event_number = saved.event_number;
    CurrentEvent.event_object = saved.event_object;
}

namespace {
// Moves one instance along its timeline. A moment may edit or delete the timeline, so every
// moment is looked up again by index when it is performed.
void AdvanceInstance(CInstance* instance, int32_t index, const CTimeLine& timeline) {
    const float old = instance->timeline_position;
    const float speed = instance->timeline_speed;
    float next = static_cast<float>(static_cast<double>(old) + static_cast<double>(speed));
    if (speed > 0.0f) {
        int32_t i = TimeLine_FirstMomentAtOrAfter(timeline, old);
        int32_t j = TimeLine_FirstMomentAtOrAfter(timeline, next);
        for (int32_t k = i; k < j; ++k)
            TimeLine_PerformMoment(instance, instance, index, k);
    } else if (speed < 0.0f) {
        int32_t i = TimeLine_LastMomentAtOrBefore(timeline, old);
        int32_t j = TimeLine_LastMomentAtOrBefore(timeline, next);
        for (int32_t k = i; k > j; --k)
            TimeLine_PerformMoment(instance, instance, index, k);
    } else {
        // A position a script moved while the speed is 0 performs what lies in between.
        int32_t i = TimeLine_FirstMomentAtOrAfter(timeline, instance->timelinePositionPrevious);
        next = old;
        int32_t j = TimeLine_FirstMomentAtOrAfter(timeline, next);
        for (int32_t k = i; k < j; ++k)
            TimeLine_PerformMoment(instance, instance, index, k);
    }
    // A moment that set the position itself keeps its value.
    if (instance->timeline_position == old) instance->timeline_position = next;
    instance->timelinePositionPrevious = old;

    if (!instance->timeline_loop) return;
    const CTimeLine* now = TimeLine_Get(index);
    if (!now || now->GetMomentCount() == 0) return;
    const float last = static_cast<float>(TimeLine_GetMomentTime(*now, now->GetMomentCount() - 1));
    if (speed >= 0.0f) {
        if (instance->timeline_position > last) instance->timeline_position = 0.0f;
    } else if (instance->timeline_position < 0.0f) {
        instance->timeline_position = last;
    }
}
}  // namespace

void Phase_Timelines() {
    const int64_t phase = PhaseCounter++;
    CLiveRoom* room = CurrentRoom;
    if (!room) return;
    for (CInstance* instance = room->activeList.head; instance;) {
        CInstance* next = instance->depthNext;
        if (instance->marked || instance->deactivated || instance->createdStamp > phase ||
            !instance->timeline_running || instance->timeline_index < 0) {
            instance = next;
            continue;
        }
        const int32_t index = instance->timeline_index;
        const CTimeLine* timeline = TimeLine_Get(index);
        if (timeline && timeline->GetMomentCount() > 0) AdvanceInstance(instance, index, *timeline);
        instance = next;
    }
}
