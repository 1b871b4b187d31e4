// Until the standard library is built: there are no standard objects, primitives are not wrapped
// (ToObject fails for them) and Array stores change nothing.
#include "Files/ScriptObject/ScriptObject_Library.h"

void ScriptObject_InitStandard() {}
void JS_Number_Construct(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}
void JS_String_Construct(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}
void JS_NewBooleanObject(ScriptValue*, bool) {}
void JS_Array_PutByName(QzObjectBase*, const ScriptValue*, const char*) {}
