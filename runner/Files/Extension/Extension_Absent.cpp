// Until extensions are built: the game has none, so there is nothing to load or call; the EXTN
// chunk is skipped.
#include "Files/Extension/Extension.h"

#include "Files/GameData/GameData_File.h"

void Extension_Init() {}

bool EXTN_Load(GameDataView&, uint32_t, uint32_t) {
    return GameData_SkipChunk("EXTN");
}

int32_t Extension_FindFunction(const char*) {
    return -1;
}

bool Extension_Prepare() {
    return true;
}
bool Extension_RunInitFunctions() {
    return true;
}
void Extension_RunFinalFunctions() {}
