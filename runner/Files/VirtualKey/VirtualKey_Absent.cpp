// Until virtual keys are built: the game has none, nothing is pressed or drawn.
#include "Files/VirtualKey/VirtualKey.h"

void VirtualKey_Create() {}
void VirtualKey_Free() {}
void VirtualKey_Evaluate() {}
void VirtualKey_Draw() {}
void VirtualKey_ReadOptions(IniFile*) {}
