// Until extensions are built: no extension functions; the EXTN chunk is skipped.
#include "Files/Extension/Extension.h"

#include "Files/GameData/GameData_File.h"

void Extension_Init() {}

bool EXTN_Load(GameDataView&, uint32_t, uint32_t) {
    return GameData_SkipChunk("EXTN");
}

int32_t Extension_FindFunction(const char*) {
    return -1;
}
