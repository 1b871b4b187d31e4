// The built-in variables: the registration of every row of the built-in variable table in its
// fixed order (the position is the variable's id), the global game state behind the global rows
// (score, lives, health, captions ...), and what the rows read of the rest of the runtime.
//
// Setters first convert the assigned value to a real and then store it rounded to the nearest
// integer with halves to even, narrowed to a float, or as a flag (true from 1 up); the rows say
// which. A row without a setter is read-only: Variable_Set refuses the write.
#pragma once

#include <cstdint>
#include <ctime>

#include "Files/Code/Code_Value.h"

class CInstance;

// ---- Global game state (reset by Variable_BuiltIn_ResetState) ----
extern int32_t Score;
extern int32_t Lives;
extern double Health;
extern bool ShowScore, ShowLives, ShowHealth;
extern bool CaptionChanged;  // set by every show_score write and the caption action
extern ScriptString* CaptionScore;
extern ScriptString* CaptionLives;
extern ScriptString* CaptionHealth;
extern int32_t CursorSprite;
extern int32_t TransitionKind;
// The relative flag of the action-library call in progress; cleared while an event's code runs.
extern bool ArgumentRelative;

// The arguments of the running script call (set by whoever calls a script, restored after).
struct ScriptCallArguments {
    int32_t count = 0;
    ScriptValue** values = nullptr;
};
extern ScriptCallArguments CurrentScriptArguments;

// Score 0, lives -1, health 100, show_score on, the other flags off, caption_health "Health: ",
// the other captions unset, cursor -1, transition 0, no action in progress.
void Variable_BuiltIn_ResetState();
// Empties the table and registers the per-instance rows, then the global rows.
void Variable_BuiltIn_Init();
void Variable_BuiltIn_RegisterInstance();
void Variable_BuiltIn_RegisterGlobal();
void Variable_BuiltIn_RegisterOS();

// The working directory: the game-data path up to and including its last separator ('/' first,
// else '\'); empty without one. Only the first call after a reset sets it.
void Variable_InitWorkingDirectory(const char* gameDataPath);
const char* Variable_WorkingDirectory();

// What the rows read of the main loop, graphics, input and services. A null entry reads as the
// neutral value given beside it.
struct BuiltinVariableSources {
    int64_t (*timingNow)() = nullptr;    // microseconds since the timer origin (0)
    int64_t (*deltaTime)() = nullptr;    // microseconds between the last two steps (0)
    int32_t (*fps)() = nullptr;          // frames in the last whole second (0)
    float (*fpsReal)() = nullptr;        // 1,000,000 / the last frame's microseconds (0)
    double (*masterGetFPS)() = nullptr;  // version-2 games: the master clock (30)
    void (*masterSetFPS)(double) = nullptr;
    int32_t (*viewCurrent)() = nullptr;         // the view being drawn (0)
    int32_t (*applicationSurface)() = nullptr;  // (-17899859 until the surface exists)
    int32_t (*displayAA)() = nullptr;           // (0)
    int32_t (*asyncLoad)() = nullptr;           // the map of the running asynchronous event (-1)
    int32_t (*iapData)() = nullptr;             // (-1)
    int (*mouseX)(int device) = nullptr;        // room coordinates (the window's position)
    int (*mouseY)(int device) = nullptr;
    // Width and height of background asset `index`; false when there is no such background (0).
    bool (*backgroundSize)(int32_t index, int32_t* width, int32_t* height) = nullptr;
    bool (*dateNow)(struct tm* out) = nullptr;  // (local time)
};
BuiltinVariableSources& BuiltinVariable_Sources();

// The instance_id row, also called by instance_id_get.
bool GV_InstanceId(CInstance* self, int32_t index, ScriptValue* result);
