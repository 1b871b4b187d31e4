#include "Files/Function/Function_Frame.h"

#include "Files/Code/Code_ErrorReport.h"

namespace {

void ScriptErrorReport(const char* text) {
    Error_ReportScriptError(text, false);
}

BuiltinErrorReporter g_reporter = ScriptErrorReport;

}  // namespace

void Result_SetReal(ScriptValue* result, double value) {
    if (result->NeedsRelease()) ScriptValue_Free(result);
    ScriptValue_MakeReal(result, value);
}

void Result_SetString(ScriptValue* result, const char* text) {
    ScriptValue_SetString(result, text ? text : "");
}

void Result_SetCopy(ScriptValue* result, const ScriptValue* value) {
    ScriptValue_Assign(result, value);
}

void Result_SetUndefined(ScriptValue* result) {
    ScriptValue_Release(result);
}

void Builtin_ReportError(const char* text) {
    g_reporter(text);
}

void Builtin_SetErrorReporter(BuiltinErrorReporter reporter) {
    g_reporter = reporter ? reporter : ScriptErrorReport;
}
