#include "Files/Object/Object_Table.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Object/Object_Class.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Object/Object_Event.h"

namespace {
constexpr int32_t kBuckets = 512;
constexpr int32_t kParentLimit = 100000;

std::vector<CObjectWq*> g_objects;  // by index; null where no object is
int32_t g_count = 0;

template <typename F>
void EachInBucketOrder(F&& f) {
    const int32_t size = static_cast<int32_t>(g_objects.size());
    for (int32_t bucket = 0; bucket < kBuckets; ++bucket)
        for (int32_t i = bucket; i < size; i += kBuckets)
            if (g_objects[i]) f(g_objects[i]);
}

void Put(int32_t index, CObjectWq* object) {
    if (index >= static_cast<int32_t>(g_objects.size()))
        g_objects.resize(static_cast<size_t>(index) + 1, nullptr);
    delete g_objects[index];
    g_objects[index] = object;
}
}  // namespace

void Object_FreeAll() {
    for (CObjectWq* object : g_objects)
        delete object;
    g_objects.clear();
    g_objects.shrink_to_fit();
    g_count = 0;
}

void Object_Init() {
    Object_FreeAll();
}

bool OBJT_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 4, "object", &count, &entries))
        return false;
    Object_FreeAll();
    g_count = count;
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        if (entries[i] == 0) continue;
        CObjectWq* object = new CObjectWq(i);
        ok = object->Load(file, entries[i], count);
        const char* name = nullptr;
        if (ok) ok = file.Text(GameData_LoadU32(file.Data() + entries[i]), &name, "an object's name");
        object->SetName(name);
        Put(i, object);
    }
    delete[] entries;
    if (ok) Object_LinkParents();
    return ok;
}

void Object_LinkParents() {
    EachInBucketOrder([](CObjectWq* object) {
        int32_t p = object->parentIndex;
        object->parent = (p >= 0 && p < kParentLimit) ? Object_Data(p) : nullptr;
    });
}

bool Object_Prepare() {
    TraceConsole->Output("Preparing %d objects:\n", g_count);
    bool ok = true;
    EachInBucketOrder([&ok](CObjectWq* object) {
        if (!ok) return;
        TraceConsole->Output("\tObjects %d: %s\n", object->index, object->name ? object->name : "");
        CurrentEvent.event_object = object->index;
        ok = object->PrepareEvents();
    });
    if (!ok) return false;
    Object_LinkParents();
    return true;
}

int32_t Object_GetCount() {
    return g_count;
}

CObjectWq* Object_Data(int32_t index) {
    return (index >= 0 && index < static_cast<int32_t>(g_objects.size())) ? g_objects[index] : nullptr;
}

bool Object_Exists(int32_t index) {
    return Object_Data(index) != nullptr;
}

const char* Object_GetName(int32_t index) {
    CObjectWq* object = Object_Data(index);
    return (object && object->name) ? object->name : "<undefined>";
}

int32_t Object_FindByName(const char* name) {
    if (!name) return -1;
    int32_t found = -1;
    EachInBucketOrder([&](CObjectWq* object) {
        if (found < 0 && object->name && strcmp(object->name, name) == 0) found = object->index;
    });
    return found;
}

int32_t Object_Add() {
    int32_t index = g_count;
    CObjectWq* object = new CObjectWq(index);
    char name[64];
    snprintf(name, sizeof name, "__newobject%d", index);
    object->SetName(name);
    Put(index, object);
    ++g_count;
    return index;
}

void Object_Delete(int32_t index) {
    if (!Object_Data(index)) return;
    delete g_objects[index];
    g_objects[index] = nullptr;
    Object_LinkParents();  // no child keeps the deleted record as its parent
}

void Object_ForEachInBucketOrder(void (*visit)(CObjectWq* object, void* context), void* context) {
    EachInBucketOrder([&](CObjectWq* object) { visit(object, context); });
}
