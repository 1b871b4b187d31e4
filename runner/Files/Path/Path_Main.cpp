#include "Files/Path/Path_Main.h"

#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Value.h"
#include "Files/Path/Path_Class.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Platform/cARRAY.h"

namespace {
cARRAY_CLASS<CPath> g_paths;
cARRAY_MEMORY<char> g_names;

// A new slot at the end, named "__newpath<index>".
int32_t Grow() {
    int32_t index = g_paths.GetLength();
    g_paths.SetLength(index + 1);
    g_names.SetLength(index + 1);
    char name[256];
    snprintf(name, sizeof name, "__newpath%d", index);
    g_names[index] = String_Duplicate(name);
    return index;
}

}  // namespace

void Path_Init() {
    g_paths.Clear();
    g_names.Clear();
}

bool PATH_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 20, "path", &count, &entries))
        return false;
    Path_Init();
    g_paths.SetLength(count);
    g_names.SetLength(count);
    bool ok = GameData_LoadNamedRecords<CPath>(file, count, entries, "a path's name", g_paths, g_names);
    delete[] entries;
    return ok;
}

int32_t Path_GetCount() {
    return g_paths.GetLength();
}

CPath* Path_Get(int32_t index) {
    return g_paths.Get(index);
}

bool Path_Exists(int32_t index) {
    return Path_Get(index) != nullptr;
}

const char* Path_GetName(int32_t index) {
    const char* name = g_names.Get(index);
    return (Path_Exists(index) && name) ? name : "<undefined>";
}

int32_t Path_Find(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < g_paths.GetLength(); ++i)
        if (g_paths[i] && g_names[i] && strcmp(g_names[i], name) == 0) return i;
    return -1;
}

int32_t Path_Add() {
    int32_t index = Grow();
    g_paths[index] = new CPath();
    return index;
}

int32_t Path_Duplicate(int32_t index) {
    if (!Path_Exists(index)) return -1;
    int32_t copy = Grow();
    g_paths[copy] = new CPath();
    g_paths[copy]->Assign(g_paths[index]);
    return copy;
}

bool Path_Assign(int32_t destination, int32_t source) {
    if (!Path_Exists(source) || destination < 0 || destination >= g_paths.GetLength()) return false;
    if (destination == source) {
        Error_ReportScriptError("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    if (!g_paths[destination]) g_paths[destination] = new CPath();
    g_paths[destination]->Assign(g_paths[source]);
    return true;
}

bool Path_Delete(int32_t index) {
    if (!Path_Exists(index)) return false;
    delete g_paths[index];
    g_paths[index] = nullptr;
    MM_FREE(g_names[index]);
    g_names[index] = nullptr;
    return true;
}
