// Until ds_grid is built: no grid exists, so no grid has a size and no cell can be set.
#include "Files/DataStructures/DS_Grid.h"

bool DsGrid_Size(int32_t, int32_t*, int32_t*) {
    return false;
}

void DsGrid_SetReal(int32_t, int32_t, int32_t, double) {}
