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
// The phy_* rows (Variable_BuiltinPhysics.cpp), registered among the per-instance rows.
void Variable_BuiltIn_RegisterPhysics();
void Variable_BuiltIn_RegisterGlobal();
void Variable_BuiltIn_RegisterOS();

// The working directory: the game-data path up to and including its last separator ('/' first,
// else '\'); empty without one. Only the first call after a reset sets it.
void Variable_InitWorkingDirectory(const char* gameDataPath);
const char* Variable_WorkingDirectory();

// The instance_id row, also called by instance_id_get.
bool GV_InstanceId(CInstance* self, int32_t index, ScriptValue* result);
