// How many string and array records are alive now (made and not yet freed), for leak checks of
// code that should hand back every value it makes.
#pragma once

#include <cstdint>

struct ScriptRecordCounts {
    int64_t strings;
    int64_t arrays;
};
ScriptRecordCounts ScriptValue_LiveRecords();

// The array release tells the count that a record has gone.
void ScriptArray_NoteFreed();
