// The path table: the game's paths by index, with their names; read from the PATH chunk or added
// by scripts. An empty slot reads as null and its name as "<undefined>". Indices never move.
#pragma once

#include <cstdint>

class CPath;
class GameDataView;

// Empties the table (run-time start, and before the chunks of every load).
void Path_Init();
// The PATH chunk: a list of record offsets (0 = empty slot). False, with the view's error set,
// when a record or its name does not lie inside the file.
bool PATH_Load(GameDataView& file, uint32_t offset, uint32_t length);

int32_t Path_GetCount();
bool Path_Exists(int32_t index);
CPath* Path_Get(int32_t index);  // null outside the table or for an empty slot
const char* Path_GetName(int32_t index);
// Lowest loaded index whose name equals the text exactly, else -1.
int32_t Path_Find(const char* name);

// A new empty path named "__newpath<index>"; returns its index.
int32_t Path_Add();
// A copy of the path in a new slot; -1 when the index names none.
int32_t Path_Duplicate(int32_t index);
// Makes the destination (created when its slot is empty) a copy of the source. False unless the
// source exists and the destination is in range; onto itself it reports and answers false.
bool Path_Assign(int32_t destination, int32_t source);
bool Path_Delete(int32_t index);
