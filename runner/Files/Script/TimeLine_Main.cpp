#include "Files/Script/TimeLine_Main.h"

#include "Files/GameData/GameData_View.h"
#include "Files/Object/Object_Event.h"
#include "Files/Script/TimeLine_Class.h"
#include "Platform/NamedTable.h"

namespace {
NamedTable<CTimeLine> g_timelines("timeline");
}  // namespace

void TimeLine_Free() {
    g_timelines.Free();
}

void TimeLine_Init() {
    TimeLine_Free();
}

bool TMLN_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 8, "timeline", &count, &entries))
        return false;
    g_timelines.Reset(count);
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        if (entries[i] == 0) continue;
        CTimeLine* timeline = new CTimeLine();
        const char* name = nullptr;
        ok = file.Text(GameData_LoadU32(file.Data() + entries[i]), &name, "a timeline's name") &&
             timeline->Load(file, entries[i]);
        g_timelines.Place(i, timeline, name);
    }
    delete[] entries;
    return ok;
}

bool TimeLine_Prepare() {
    for (int32_t i = 0; i < g_timelines.Count(); ++i) {
        CTimeLine* timeline = g_timelines.Get(i);
        if (!timeline) continue;
        CurrentEvent.event_object = i;
        if (!timeline->Prepare()) return false;
    }
    return true;
}

int32_t TimeLine_GetCount() {
    return g_timelines.Count();
}

CTimeLine* TimeLine_Get(int32_t index) {
    return g_timelines.Get(index);
}

bool TimeLine_Exists(int32_t index) {
    return g_timelines.Exists(index);
}

const char* TimeLine_GetName(int32_t index) {
    return g_timelines.Name(index);
}

int32_t TimeLine_Find(const char* name) {
    return g_timelines.Find(name);
}

int32_t TimeLine_Add() {
    return g_timelines.Add(new CTimeLine());
}

bool TimeLine_Delete(int32_t index) {
    return g_timelines.DeleteMovingDown(index);
}
