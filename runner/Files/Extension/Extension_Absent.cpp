// Until extension packages are built: the game has none, so there is nothing to load or call.
#include "Files/Extension/Extension.h"

bool Extension_Prepare() {
    return true;
}
bool Extension_RunInitFunctions() {
    return true;
}
void Extension_RunFinalFunctions() {}
