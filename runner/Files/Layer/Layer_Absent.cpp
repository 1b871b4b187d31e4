// Until room layers are built: a room has no layers and no instance is on one.
#include "Files/Layer/Layer.h"

void Layer_PlaceInstance(CLiveRoom*, CInstance*) {}
void Layer_RemoveInstance(CLiveRoom*, CInstance*) {}
int32_t Layer_FindInstanceLayer(CLiveRoom*, int32_t) {
    return -1;
}
bool Layer_AddInstance(CLiveRoom*, int32_t, CInstance*) {
    return false;
}
int32_t Layer_FindByName(CLiveRoom*, const char*) {
    return -1;
}
bool Layer_Exists(CLiveRoom*, int32_t) {
    return false;
}
bool Layer_IsNamed(CLiveRoom*, int32_t) {
    return false;
}
void Layer_InstanceDepthChanged(CLiveRoom*, CInstance*) {}
void Layer_PrepareRoom(CLiveRoom*) {}
void Layer_TidyRoom(CLiveRoom*) {}
void Layer_CopyRoom(CLiveRoom*, const CRoom*) {}
void Layer_Animate(CLiveRoom*) {}
bool Layer_LoadRoomLayers(CRoom*, GameDataView&, uint32_t) {
    return true;
}
