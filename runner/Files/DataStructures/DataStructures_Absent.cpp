// Until ds_grid is built: no grid exists or can be made, so none has a size and no cell can be set.
#include "Files/DataStructures/DS_Grid.h"

bool DsGrid_Size(int32_t, int32_t*, int32_t*) {
    return false;
}

void DsGrid_SetReal(int32_t, int32_t, int32_t, double) {}

int32_t DsGrid_Create(int32_t, int32_t) {
    return -1;
}

void DsGrid_SetString(int32_t, int32_t, int32_t, const char*) {}
