#include "Files/Path/Path_Main.h"

#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Value.h"
#include "Files/Path/Path_Class.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Platform/NamedTable.h"

namespace {
NamedTable<CPath> g_paths("path");
}  // namespace

void Path_Init() {
    g_paths.Free();
}

bool PATH_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 20, "path", &count, &entries))
        return false;
    g_paths.Reset(count);
    bool ok = GameData_LoadNamedRecords<CPath>(file, count, entries, "a path's name", g_paths);
    delete[] entries;
    return ok;
}

int32_t Path_GetCount() {
    return g_paths.Count();
}

CPath* Path_Get(int32_t index) {
    return g_paths.Get(index);
}

bool Path_Exists(int32_t index) {
    return g_paths.Exists(index);
}

const char* Path_GetName(int32_t index) {
    return g_paths.Name(index);
}

int32_t Path_Find(const char* name) {
    return g_paths.Find(name);
}

int32_t Path_Add() {
    return g_paths.Add(new CPath());
}

int32_t Path_Duplicate(int32_t index) {
    if (!Path_Exists(index)) return -1;
    int32_t copy = g_paths.Add(new CPath());
    g_paths.Get(copy)->Assign(g_paths.Get(index));
    return copy;
}

bool Path_Assign(int32_t destination, int32_t source) {
    if (!Path_Exists(source) || destination < 0 || destination >= g_paths.Count()) return false;
    if (destination == source) {
        Error_ReportScriptError("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    if (!g_paths.Get(destination)) g_paths.Set(destination, new CPath());
    g_paths.Get(destination)->Assign(g_paths.Get(source));
    return true;
}

bool Path_Delete(int32_t index) {
    return g_paths.Delete(index);
}
