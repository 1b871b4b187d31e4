// The arithmetic and comparison routines compiled scripts compute with. A result argument is a
// fresh value that is filled without being released first.
#pragma once

#include "Files/Code/Code_Value.h"

ScriptValue* ScriptValue_AddAssign(ScriptValue* self, ScriptValue* other);
ScriptValue* ScriptValue_SubAssign(ScriptValue* self, ScriptValue* other);
ScriptValue* ScriptValue_MulAssign(ScriptValue* self, ScriptValue* other);
ScriptValue* ScriptValue_DivAssign(ScriptValue* self, ScriptValue* other);

void ScriptValue_Add(ScriptValue* result, const ScriptValue* a, ScriptValue* b);
void ScriptValue_IntAdd(ScriptValue* result, int32_t n, ScriptValue* b);
void ScriptValue_RealAdd(ScriptValue* result, double d, ScriptValue* b);
void ScriptValue_AddInt(ScriptValue* result, const ScriptValue* a, int32_t n);
void ScriptValue_AddReal(ScriptValue* result, const ScriptValue* a, double d);
void ScriptValue_AddFloat(ScriptValue* result, const ScriptValue* a, float f);
void ScriptValue_Sub(ScriptValue* result, const ScriptValue* a, ScriptValue* b);
void ScriptValue_SubInt(ScriptValue* result, const ScriptValue* a, int32_t n);
void ScriptValue_SubReal(ScriptValue* result, const ScriptValue* a, double d);
void ScriptValue_Mul(ScriptValue* result, const ScriptValue* a, ScriptValue* b);
void ScriptValue_MulInt(ScriptValue* result, const ScriptValue* a, int32_t n);
void ScriptValue_MulReal(ScriptValue* result, const ScriptValue* a, double d);
void ScriptValue_Div(ScriptValue* result, const ScriptValue* a, ScriptValue* b);
void ScriptValue_DivReal(ScriptValue* result, const ScriptValue* a, double d);
void ScriptValue_IntSub(ScriptValue* result, int32_t n, ScriptValue* b);
void ScriptValue_RealSub(ScriptValue* result, double d, ScriptValue* b);
void ScriptValue_IntMul(ScriptValue* result, int32_t n, ScriptValue* b);
void ScriptValue_RealDiv(ScriptValue* result, double d, ScriptValue* b);

void ScriptValue_PostIncrement(ScriptValue* self, ScriptValue* result);
void ScriptValue_PostDecrement(ScriptValue* self, ScriptValue* result);

// -1, 0 or 1; the epsilon applies where a real takes part and no 64-bit integer does.
int32_t ScriptValue_Compare(const ScriptValue* a, const ScriptValue* b, double epsilon);

void ScriptValue_InvalidOperands(const char* op, ScriptValue* lhs, ScriptValue* rhs);
