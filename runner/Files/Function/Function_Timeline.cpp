// The script built-ins (script_execute among them) and the timeline built-ins.
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_ResourceCommon.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Script/Script_Class.h"
#include "Files/Script/Script_Main.h"
#include "Files/Script/TimeLine_Class.h"
#include "Files/Script/TimeLine_Main.h"
#include "Files/Script/TimeLine_Run.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Platform/MemoryManager.h"

namespace {
using resource::Log;
using resource::Report;
using resource::SetBool;

// script_execute hands a script at most this many arguments.
constexpr int kMaxScriptArguments = 15;

// ---- Scripts ----

BUILTIN(F_ScriptGetText) {
    CScript* script = Script_Get(QZGI32(args, 0));
    if (!script) {
        ScriptValue_SetString(result, nullptr);
        return;
    }
    char* text = script->GetText();
    Result_SetString(result, text);
    MemoryManager::Free(text);
}

BUILTIN(F_ScriptExecute) {
    if (argc > 0 && ScriptObjectMode && args[0].Is(ValueKind::Object) && JS_IsCallable(&args[0])) {
        JS_CallFunctionValue(self, result, &args[0], argc - 1, args + 1);
        return;
    }
    const int32_t index = argc > 0 ? QZGI32(args, 0) : -1;
    if (!Script_Exists(index)) {
        Report("Trying to execute non-existing script.");
        return;
    }
    // Counted copies of the arguments after the script index; the rest are dropped.
    ScriptValue local[kMaxScriptArguments + 1];
    ScriptValue* pointers[kMaxScriptArguments + 1];
    for (int i = 0; i <= kMaxScriptArguments; ++i) {
        ScriptValue_SetUndefined(&local[i]);
        pointers[i] = &local[i];
    }
    int n = argc;
    if (n > 1) {
        if (n > kMaxScriptArguments + 1) n = kMaxScriptArguments + 1;
        for (int i = 1; i < n; ++i)
            ScriptValue_CopyInto(&local[i - 1], &args[i]);
    }
    const int count = n > 0 ? n - 1 : 0;

    // argument_count and argument0 ... read the copies while the script runs.
    const ScriptCallArguments saved = CurrentScriptArguments;
    CurrentScriptArguments.count = count;
    CurrentScriptArguments.values = pointers;
    ScriptValue localResult;
    ScriptValue_SetUndefined(&localResult);
    Script_Perform(index, self, other, count, &localResult, local);
    CurrentScriptArguments = saved;

    if (ScriptErrorPending) {
        const char* text = Error_GetLastErrorText();
        Report(text ? text : "");
    }
    Result_SetCopy(result, &localResult);
    ScriptValue_Release(&localResult);
    for (ScriptValue& value : local)
        ScriptValue_Release(&value);
}

// ---- Timelines ----

CTimeLine* TimeLineArg(ScriptValue* args, int i) {
    return TimeLine_Get(QZGI32(args, i));
}

BUILTIN(F_TimelineDelete) {
    const int32_t index = QZGI32(args, 0);
    if (!TimeLine_Exists(index)) {
        Report("Trying to delete non-existing timeline.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, TimeLine_Delete(index));
}
BUILTIN(F_TimelineMomentClear) {
    if (CTimeLine* timeline = TimeLineArg(args, 0)) TimeLine_RemoveMoment(*timeline, QZGI32(args, 1));
}
BUILTIN(F_TimelineClear) {
    if (CTimeLine* timeline = TimeLineArg(args, 0)) timeline->Clear();
}
BUILTIN(F_TimelineSize) {
    CTimeLine* timeline = TimeLineArg(args, 0);
    Result_SetReal(result, timeline ? timeline->GetMomentCount() : -1);
}
BUILTIN(F_TimelineMaxMoment) {
    CTimeLine* timeline = TimeLineArg(args, 0);
    Result_SetReal(result, timeline ? TimeLine_GetMomentTime(*timeline, timeline->GetMomentCount() - 1) : -1);
}
BUILTIN(F_TimelineMomentAdd) {
    Log("timeline_moment_add :: deprecated function\n");
}
BUILTIN(F_TimelineMomentAddScript) {
    CTimeLine* timeline = TimeLineArg(args, 0);
    if (!timeline) return;
    const int32_t step = QZGI32(args, 1), script = QZGI32(args, 2);
    if (TimeLine_FindMoment(*timeline, step) < 0)
        TimeLine_AddMomentScript(*timeline, step, script);
    else
        TimeLine_SetMomentScript(*timeline, step, script);
}
}  // namespace

const BuiltinRow kScriptRows[] = {
    {"script_name", Bind<Script_GetName>, 1, 0},
    {"script_exists", Bind<Script_Exists>, 1, 0},
    {"script_get_name", Bind<Script_GetName>, 1, 0},
    {"script_get_text", F_ScriptGetText, 1, 0},
    {"script_execute", F_ScriptExecute, -1, 0},
};

void ScriptFunctions_Register() {
    Builtin_AddRows(kScriptRows);
}

const BuiltinRow kTimelineRows[] = {
    {"timeline_name", Bind<TimeLine_GetName>, 1, 0},
    {"timeline_exists", Bind<TimeLine_Exists>, 1, 0},
    {"timeline_get_name", Bind<TimeLine_GetName>, 1, 0},
    {"timeline_add", Bind<TimeLine_Add>, 0, 1},
    {"timeline_delete", F_TimelineDelete, 1, 1},
    {"timeline_moment_clear", F_TimelineMomentClear, 2, 1},
    {"timeline_clear", F_TimelineClear, 1, 1},
    {"timeline_moment_add", F_TimelineMomentAdd, 3, 1},
    {"timeline_moment_add_script", F_TimelineMomentAddScript, 3, 1},
    {"timeline_size", F_TimelineSize, 1, 1},
    {"timeline_max_moment", F_TimelineMaxMoment, 1, 1},
};

void TimelineFunctions_Register() {
    Builtin_AddRows(kTimelineRows);
}
