#include "Files/Function/Function_Event.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Frame.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Run.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Variable/Variable.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kOtherUser0 = 10;
constexpr int32_t kArrayLimit = 32000;
constexpr int32_t kDebugOverlayBit = 2;

bool InEventTables(int32_t type, int32_t number) {
    return type >= 0 && type < EVENT_TYPE_COUNT && number >= 0;
}

}  // namespace

void Event_PerformOnSelf(CInstance* self, CInstance* other, int32_t type, int32_t number) {
    if (!self || !InEventTables(type, number)) return;
    PerformInstanceEvent(self, other, type, number);
}

void Event_Inherited(CInstance* self, CInstance* other) {
    if (!self) return;
    const EventContext running = CurrentEvent;
    if (!Object_Exists(running.event_object)) return;
    const int32_t parent = Object_Data(running.event_object)->parentIndex;
    if (!Object_Exists(parent) || !InEventTables(running.event_type, running.event_number)) return;
    PerformEventAsObject(self, other, parent, running.event_type, running.event_number);
}

void Game_SetSpeed(double value, int32_t type) {
    if (value < 0) {
        Error_ShowMessage("game_set_speed() - game time can't run backwards", false);
        return;
    }
    if (value == 0) {
        MasterTimingSource.SetFPS(0.0);
        return;
    }
    if (type == 0)
        MasterTimingSource.SetFPS(value);
    else if (type == 1)
        MasterTimingSource.SetFPS(1000000.0 / value);
}

double Game_GetSpeed(int32_t type) {
    const double fps = MasterTimingSource.fps;
    if (fps == 0) return 0;
    return type == 0 ? fps : 1000000.0 / fps;
}

void show_debug_message_direct(ScriptValue* value) {
    if (!value) return;
    if (value->Is(ValueKind::String)) {
        const char* text = ScriptValue_GetText(value);
        MessageConsole->Output("%s\n", text ? text : "");
        return;
    }
    MessageConsole->Output("%s\n", ScriptValue_TextForm(value).c_str());
}

// ---- Variables by name ----

namespace {

// The id of a name: a built-in variable's row, the slot the game data gives the name in that
// scope, else its place in the list of names (added when new).
int32_t VariableId(const char* name, bool global) {
    if (!name) name = "";
    const int32_t row = Variable_BuiltIn_Find(name);
    if (row >= 0) return row;
    const int32_t slot = global ? Code_Variable_FindGlobalSlot(name) : Code_Variable_FindInstanceSlot(name);
    if (slot >= 0) return VARIABLE_SLOT_BASE + slot;
    const int32_t id = Code_Variable_Find(name);
    // In the newer layout the game's own names hold the first slots of each scope: a name the game
    // never used goes past them.
    if (!GameData_NewLayout) return id;
    const int32_t used = std::max(Code_Variable_GlobalCount(), Code_Variable_InstanceCount());
    return id + used;
}

// A variable of the global object or of self; built-in variables read and write through their
// own rows (global ones without an instance).
struct Scope {
    bool global;
    CInstance* self;

    bool Get(int32_t id, int32_t index, ScriptValue* out) const {
        if (global && id >= VARIABLE_BUILTIN_LIMIT) return Variable_Global_Get(id, index, out);
        if (!global && !self) return false;
        return Variable_Get(global ? nullptr : self, id, index, out);
    }
    void Set(int32_t id, int32_t index, const ScriptValue* value) const {
        if (global && id >= VARIABLE_BUILTIN_LIMIT) {
            Variable_Global_Set(id, index, value);
            return;
        }
        if (!global && !self) return;
        Variable_Set(global ? nullptr : self, id, index, value);
    }
};

// The element index of (i) or (i, j); false (reported) when an index is 32000 or more.
bool ElementIndex(ScriptValue* args, int first, bool twoIndices, int32_t* index) {
    const int32_t i = QZGI32(args, first);
    const int32_t j = twoIndices ? QZGI32(args, first + 1) : 0;
    if (i >= kArrayLimit || j >= kArrayLimit) {
        Builtin_ReportError("Array index >= 32000");
        return false;
    }
    *index = i * kArrayLimit + j;
    return true;
}

// The whole variable (or one element) as a copy; undefined when it cannot be read.
void GetByName(ScriptValue* result, ScriptValue* args, const Scope& scope, int indices) {
    const int32_t id = VariableId(QZGS(args, 0), scope.global);
    int32_t index = ARRAY_INDEX_WHOLE;
    if (indices > 0 && !ElementIndex(args, 1, indices == 2, &index)) return;
    ScriptValue value{};
    ScriptValue_SetUndefined(&value);
    if (scope.Get(id, index, &value) && !value.Is(ValueKind::Unset)) Result_SetCopy(result, &value);
    ScriptValue_Release(&value);
}

void SetByName(int argc, ScriptValue* args, const Scope& scope, int indices) {
    if (argc < 2 + indices) return;
    const int32_t id = VariableId(QZGS(args, 0), scope.global);
    int32_t index = ARRAY_INDEX_WHOLE;
    if (indices > 0 && !ElementIndex(args, 1, indices == 2, &index)) return;
    scope.Set(id, index, &args[1 + indices]);
}

bool ExistsByName(ScriptValue* args, const Scope& scope) {
    const int32_t id = VariableId(QZGS(args, 0), scope.global);
    if (scope.global && id < VARIABLE_BUILTIN_LIMIT) return true;
    ScriptValue value{};
    ScriptValue_SetUndefined(&value);
    const bool read = scope.Get(id, ARRAY_INDEX_WHOLE, &value) && !value.Is(ValueKind::Unset);
    ScriptValue_Release(&value);
    return read;
}

void SetBool(ScriptValue* result, bool b) {
    Result_SetReal(result, b ? 1.0 : 0.0);
}

// ---- Built-ins ----

BUILTIN(F_EventPerform) {
    const int32_t type = QZGI32(args, 0), number = QZGI32(args, 1);
    Event_PerformOnSelf(self, other, type, number);
}
BUILTIN(F_EventUser) {
    Event_PerformOnSelf(self, other, EVENT_OTHER, kOtherUser0 + QZGI32(args, 0));
}
BUILTIN(F_EventPerformObject) {
    const int32_t object = QZGI32(args, 0), type = QZGI32(args, 1), number = QZGI32(args, 2);
    if (!self || !Object_Exists(object) || !InEventTables(type, number)) return;
    PerformEventAsObject(self, other, object, type, number);
}
BUILTIN(F_EventInherited) {
    Event_Inherited(self, other);
}

BUILTIN(F_VariableGlobalGet) {
    GetByName(result, args, {true, self}, 0);
}
BUILTIN(F_VariableGlobalArrayGet) {
    GetByName(result, args, {true, self}, 1);
}
BUILTIN(F_VariableGlobalArray2Get) {
    GetByName(result, args, {true, self}, 2);
}
BUILTIN(F_VariableGlobalSet) {
    SetByName(argc, args, {true, self}, 0);
}
BUILTIN(F_VariableGlobalArraySet) {
    SetByName(argc, args, {true, self}, 1);
}
BUILTIN(F_VariableGlobalArray2Set) {
    SetByName(argc, args, {true, self}, 2);
}
BUILTIN(F_VariableGlobalExists) {
    SetBool(result, ExistsByName(args, {true, self}));
}
BUILTIN(F_VariableLocalGet) {
    GetByName(result, args, {false, self}, 0);
}
BUILTIN(F_VariableLocalArrayGet) {
    GetByName(result, args, {false, self}, 1);
}
BUILTIN(F_VariableLocalArray2Get) {
    GetByName(result, args, {false, self}, 2);
}
BUILTIN(F_VariableLocalSet) {
    SetByName(argc, args, {false, self}, 0);
}
BUILTIN(F_VariableLocalArraySet) {
    SetByName(argc, args, {false, self}, 1);
}
BUILTIN(F_VariableLocalArray2Set) {
    SetByName(argc, args, {false, self}, 2);
}
BUILTIN(F_VariableLocalExists) {
    SetBool(result, ExistsByName(args, {false, self}));
}

BUILTIN(F_AlarmSet) {
    const int32_t index = QZGI32(args, 0), value = QZGI32(args, 1);
    if (self) self->SetAlarm(index, value);
}
BUILTIN(F_AlarmGet) {
    const int32_t index = QZGI32(args, 0);
    if (self) Result_SetReal(result, self->GetAlarm(index));
}
BUILTIN(F_GameSetSpeed) {
    const double value = QZGR(args, 0);
    Game_SetSpeed(value, QZGI32(args, 1));
}
BUILTIN(F_GameGetSpeed) {
    Result_SetReal(result, Game_GetSpeed(argc > 0 ? QZGI32(args, 0) : 0));
}
BUILTIN(F_ShowDebugMessage) {
    if (argc > 0) show_debug_message_direct(&args[0]);
}
BUILTIN(F_ShowDebugOverlay) {
    if (QZGB(args, 0))
        RunConfig.debugFlags |= kDebugOverlayBit;
    else
        RunConfig.debugFlags &= ~kDebugOverlayBit;
}
// The text goes to the allocation log as it stands (never as a format).
BUILTIN(F_DebugEvent) {
    const char* text = QZGS(args, 0);
    if (!text) text = "";
    MemoryManager::LogEvent("%s", text);
    if (strncmp(text, "DumpMe", 6) == 0) MemoryManager::DumpTotal();
}

}  // namespace

const BuiltinRow kEventRows[] = {
    {"event_perform", F_EventPerform, 2, 0},
    {"event_user", F_EventUser, 1, 0},
    {"event_perform_object", F_EventPerformObject, 3, 0},
    {"event_inherited", F_EventInherited, 0, 0},
    {"variable_global_get", F_VariableGlobalGet, 1, 0},
    {"variable_global_array_get", F_VariableGlobalArrayGet, 2, 0},
    {"variable_global_array2_get", F_VariableGlobalArray2Get, 3, 0},
    {"variable_global_set", F_VariableGlobalSet, 2, 0},
    {"variable_global_array_set", F_VariableGlobalArraySet, 3, 0},
    {"variable_global_array2_set", F_VariableGlobalArray2Set, 4, 0},
    {"variable_global_exists", F_VariableGlobalExists, 1, 0},
    {"variable_local_get", F_VariableLocalGet, 1, 0},
    {"variable_local_array_get", F_VariableLocalArrayGet, 2, 0},
    {"variable_local_array2_get", F_VariableLocalArray2Get, 3, 0},
    {"variable_local_set", F_VariableLocalSet, 2, 0},
    {"variable_local_array_set", F_VariableLocalArraySet, 3, 0},
    {"variable_local_array2_set", F_VariableLocalArray2Set, 4, 0},
    {"variable_local_exists", F_VariableLocalExists, 1, 0},
    {"alarm_set", F_AlarmSet, 2, 0},
    {"alarm_get", F_AlarmGet, 1, 0},
    {"game_set_speed", F_GameSetSpeed, 2, 1},
    {"game_get_speed", F_GameGetSpeed, 2, 1},
    {"show_debug_message", F_ShowDebugMessage, 1, 0},
    {"show_debug_overlay", F_ShowDebugOverlay, 1, 0},
    {"debug_event", F_DebugEvent, 1, 0},
};

void EventFunctions_Register() {
    Builtin_AddRows(kEventRows);
}
