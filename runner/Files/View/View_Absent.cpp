// Until views run (following, cameras): the room's backgrounds move and no view has a camera.
#include "Files/View/View.h"

#include "Files/Room/Room_Run.h"

void View_ScrollRoom(CLiveRoom* room) {
    room->ScrollBackgrounds();
}
bool View_CameraRect(int32_t, float*, float*, float*, float*) {
    return false;
}
void View_RoomStarted(CLiveRoom*) {}
void View_FitScreenToRoom() {}

void View_ResetCameras() {}
int32_t View_CreateCamera(const RoomView&) {
    return -1;
}
void View_ResetDrawing() {}

int32_t View_DisplayAntialiasing() {
    return 0;
}
