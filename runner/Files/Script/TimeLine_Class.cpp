#include "Files/Script/TimeLine_Class.h"

#include "Files/Object/Object_Class.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Object/Object_Event.h"

CTimeLine::~CTimeLine() {
    Clear();
}

void CTimeLine::Clear() {
    for (TimeLineMoment& moment : moments)
        delete moment.event;
    moments.clear();
}

bool CTimeLine::Load(GameDataView& file, uint32_t offset) {
    Clear();
    uint32_t count;
    if (!file.U32(static_cast<uint64_t>(offset) + 4, &count, "a timeline record")) return false;
    if (!file.Contains(static_cast<uint64_t>(offset) + 8, static_cast<uint64_t>(count) * 8))
        return file.Fail("the timeline at offset %u claims %u moments, more than the file holds", offset,
                         count);
    moments.resize(count);
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t* pair = file.Data() + offset + 8 + 8ull * k;
        TimeLineMoment& moment = moments[k];
        moment.time = GameData_LoadI32(pair);
        if (k > 0 && moment.time < moments[k - 1].time)
            return file.Fail("the timeline at offset %u has moment times out of order", offset);
        uint32_t eventOffset = GameData_LoadU32(pair + 4);
        if (eventOffset == 0) continue;
        moment.event = new CEvent();
        if (!moment.event->Load(file, eventOffset)) return false;
    }
    return true;
}

bool CTimeLine::Prepare() {
    CurrentEvent.event_type = EVENT_TYPE_TIMELINE;
    for (TimeLineMoment& moment : moments) {
        CurrentEvent.event_number = moment.time;
        if (moment.event && !moment.event->Prepare()) return false;
    }
    return true;
}
