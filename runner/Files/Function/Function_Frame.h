// What the built-in libraries share beyond the table and the argument getters: writing results and
// reporting the built-in's own (non-fatal) errors.
#pragma once

#include "Files/Code/Code_Value.h"

// Each releases what the result held first.
void Result_SetReal(ScriptValue* result, double value);
// A new string holding a copy of the text (null reads as the empty text).
void Result_SetString(ScriptValue* result, const char* text);
// A counted copy of the value.
void Result_SetCopy(ScriptValue* result, const ScriptValue* value);
void Result_SetUndefined(ScriptValue* result);

// A built-in's own non-fatal error: the script error report without abort
// (Error_ReportScriptError(text, false)); the game goes on and the built-in returns its neutral
// result.
void Builtin_ReportError(const char* text);
// Tests record the reports instead; null restores the script error report.
using BuiltinErrorReporter = void (*)(const char* text);
void Builtin_SetErrorReporter(BuiltinErrorReporter reporter);
