#include "Files/Script/TimeLine_Main.h"

#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Value.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Object/Object_Event.h"
#include "Files/Script/TimeLine_Class.h"
#include "Platform/cARRAY.h"

namespace {
cARRAY_CLASS<CTimeLine> g_timelines;
cARRAY_MEMORY<const char> g_names;
}  // namespace

void TimeLine_Free() {
    g_timelines.Clear();
    g_names.Clear();
}

void TimeLine_Init() {
    TimeLine_Free();
}

bool TMLN_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 8, "timeline", &count, &entries))
        return false;
    TimeLine_Free();
    g_timelines.SetLength(count);
    g_names.SetLength(count);
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        g_timelines[i] = nullptr;
        g_names[i] = nullptr;
        if (entries[i] == 0) continue;
        CTimeLine* timeline = new CTimeLine();
        g_timelines[i] = timeline;
        const char* name = nullptr;
        ok = file.Text(GameData_LoadU32(file.Data() + entries[i]), &name, "a timeline's name") &&
             timeline->Load(file, entries[i]);
        g_names[i] = name;
    }
    delete[] entries;
    return ok;
}

bool TimeLine_Prepare() {
    for (int32_t i = 0; i < g_timelines.GetLength(); ++i) {
        CTimeLine* timeline = g_timelines[i];
        if (!timeline) continue;
        CurrentEvent.event_object = i;
        if (!timeline->Prepare()) return false;
    }
    return true;
}

int32_t TimeLine_GetCount() {
    return g_timelines.GetLength();
}

CTimeLine* TimeLine_Get(int32_t index) {
    return g_timelines.Get(index);
}

bool TimeLine_Exists(int32_t index) {
    return TimeLine_Get(index) != nullptr;
}

const char* TimeLine_GetName(int32_t index) {
    const char* name = g_names.Get(index);
    return (TimeLine_Exists(index) && name) ? name : "<undefined>";
}

int32_t TimeLine_Find(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < g_timelines.GetLength(); ++i)
        if (g_timelines[i] && g_names[i] && strcmp(g_names[i], name) == 0) return i;
    return -1;
}

int32_t TimeLine_Add() {
    int32_t index = g_timelines.GetLength();
    char name[128];
    snprintf(name, sizeof name, "__newtimeline%d", index);
    g_names.Insert(index, String_Duplicate(name));
    g_timelines.Insert(index, new CTimeLine());
    return index;
}

bool TimeLine_Delete(int32_t index) {
    if (!TimeLine_Exists(index)) return false;
    g_timelines.Delete(index);
    g_names.Delete(index);
    return true;
}
