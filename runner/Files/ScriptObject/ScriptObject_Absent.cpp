// Until the script-object runtime is built: there are no script objects to make or collect.
#include "Files/ScriptObject/ScriptObject.h"

void ScriptObject_InitStandard() {}
void ScriptObject_CreateResourceObject() {}
void ScriptObject_GarbageCollect() {}
