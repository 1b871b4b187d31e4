// What the resource built-in families share: flag arguments, reporting and logging, the prefetch
// walk over an array of indices, and each family's registration.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"

class CInstance;

namespace resource {

// A flag read as an integer: true when greater than 0 (so 0.9 is false).
inline bool IntFlag(ScriptValue* args, int i) {
    return QZGI32(args, i) > 0;
}
inline void SetBool(ScriptValue* result, bool value) {
    Result_SetReal(result, value ? 1.0 : 0.0);
}
// The built-in's own error: the script error report without abort.
inline void Report(const char* text) {
    Builtin_ReportError(text);
}
// A line on the trace console, no dialog.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The array forms of prefetch and flush: checks that the argument is an array with exactly one
// row, then hands each real element to `each` (which answers false to end the walk at once).
// Texts start with `prefix` ("sprite_prefetch_multi" ...). Answers true when the walk ran to the
// end; `result` is then 0, else it stays -1.
bool WalkIndexArray(ScriptValue* result, ScriptValue* array, const char* prefix,
                    bool (*each)(int32_t index, const char* prefix, void* context), void* context);

// Makes the device texture of a slot resident, or releases it (the graphics services).
void PrefetchSlot(int32_t slot);
void FlushSlot(int32_t slot);

// Writes width × height words 0xAARRGGBB as a PNG file named by a script, in the save area. False
// (with a line on the trace console) when it could not.
bool WritePngFile(const char* name, const uint32_t* pixels, int32_t width, int32_t height);

}  // namespace resource

// The families, in registration order. Their rows carry the flag byte 0 for the cheap getters and
// 1 for all others.
void SpriteFunctions_Register();
void BackgroundFunctions_Register();
void FontFunctions_Register();
void ScriptFunctions_Register();
void PathFunctions_Register();
void TimelineFunctions_Register();
void ObjectFunctions_Register();
void RoomFunctions_Register();
void AssetFunctions_Register();
