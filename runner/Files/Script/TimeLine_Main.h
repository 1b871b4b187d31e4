// The timeline table: timelines by index with their names, read from the TMLN chunk or added at
// run time. The table keeps its own copy of every name.
#pragma once

#include <cstdint>

class CTimeLine;
class GameDataView;

// Deletes the old tables with their contents and starts empty ones.
void TimeLine_Init();
bool TMLN_Load(GameDataView& file, uint32_t offset, uint32_t length);
// Prepares every loaded timeline in index order, with the event context's object set to its
// index; the first failure answers false.
bool TimeLine_Prepare();
int32_t TimeLine_GetCount();
bool TimeLine_Exists(int32_t index);
CTimeLine* TimeLine_Get(int32_t index);
// "<undefined>" when there is no timeline at that index.
const char* TimeLine_GetName(int32_t index);
// The first loaded index whose name equals `name` exactly, else -1.
int32_t TimeLine_Find(const char* name);
// A new empty timeline named "__newtimeline<index>" at index = the count; returns the index.
int32_t TimeLine_Add();
// Destroys the timeline; every later one (and its name) moves down one index and the last slot
// becomes empty. The count stays. False for an index without a timeline.
bool TimeLine_Delete(int32_t index);
void TimeLine_Free();
