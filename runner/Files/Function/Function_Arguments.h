// Argument getters of the built-ins: (arguments, i) -> argument i converted. A kind the getter
// cannot convert is a fatal script error naming the built-in being called and argument i + 1;
// when errors are suppressed the getter answers its neutral value and the built-in goes on.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

bool QZGB(ScriptValue* args, int i);
int32_t QZGI32(ScriptValue* args, int i);
uint32_t QZGU32(ScriptValue* args, int i);
int64_t QZGI64(ScriptValue* args, int i);
double QZGR(ScriptValue* args, int i);
// QZGR's conversion without the report: a kind QZGR refuses reads as 0 (the direct entries,
// which compiled code calls without argument checks).
double Argument_Number(const ScriptValue* value);
float QZGF(ScriptValue* args, int i);
// The text of a string argument (null for a string without a record and, silently, for an
// object); valid while the argument is.
const char* QZGS(ScriptValue* args, int i);
// A pointer-sized integer: a pointer or 64-bit integer whole, a 32-bit integer sign-extended, a
// real truncated toward zero; -1 after a report. Scripts hold handles, never raw addresses:
// validate the answer against the owning table before use.
intptr_t QZGPointer(ScriptValue* args, int i);
