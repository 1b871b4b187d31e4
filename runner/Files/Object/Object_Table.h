// The object table: every game object's record by index, read from the OBJT chunk or added at
// run time. Walks that the table does itself (linking, preparing, finding by name) go in bucket
// order: objects by index AND 511, then by index within a bucket, as the runtime always has.
#pragma once

#include <cstdint>

class CObjectWq;
class GameDataView;

void Object_Init();
// Reads the OBJT chunk: one record per non-zero offset, then links the parents. False, with the
// view's error set, for a malformed chunk.
bool OBJT_Load(GameDataView& file, uint32_t offset, uint32_t length);
// Sets each object's parent record from its parent index (0 .. 99,999 and loaded), else none.
void Object_LinkParents();
// Prepares every object's events (logging each object), then links the parents again.
bool Object_Prepare();

int32_t Object_GetCount();
bool Object_Exists(int32_t index);
// The object's name; "<undefined>" when there is no such object or it has no name.
const char* Object_GetName(int32_t index);
CObjectWq* Object_Data(int32_t index);
// The first object in bucket order whose name equals `name` exactly, else -1.
int32_t Object_FindByName(const char* name);
// A new object named "__newobject<count>" at index count; returns that index.
int32_t Object_Add();
void Object_Delete(int32_t index);
// Deletes every object and empties the table.
void Object_FreeAll();

// Calls `visit` for every object in bucket order.
void Object_ForEachInBucketOrder(void (*visit)(CObjectWq* object, void* context), void* context);
