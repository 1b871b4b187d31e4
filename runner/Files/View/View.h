// Room views at run time: views that follow their object and scroll, the cameras of version-2
// views, the mouse seen through view 0, the back buffer fitted to the room, and the application
// surface as scripts see it.
#pragma once

#include <cstdint>

class CLiveRoom;
struct RoomView;

// After the step: the views follow their objects and the room's backgrounds move.
void View_ScrollRoom(CLiveRoom* room);
// Version-2 games: view `view`'s world rectangle through its camera; false when it has none.
bool View_CameraRect(int32_t view, float* left, float* top, float* right, float* bottom);
// The mouse in room coordinates through view 0 (the mouse events' position).
void View_MouseRoomPosition(int32_t* x, int32_t* y);
// Room start, once the room is current: the views' cameras are set up and the back buffer is
// fitted to the room.
void View_RoomStarted(CLiveRoom* room);
// After a saved game was loaded: the back buffer is fitted to the current room.
void View_FitScreenToRoom();

// Version-2 games, at load: the cameras are cleared and the default one made; each view of a room
// record gets a camera of its own (its id, -1 for none).
void View_ResetCameras();
int32_t View_CreateCamera(const RoomView& view);
// With the room table at load: the view and GUI drawing state.
void View_ResetDrawing();

// application_surface before the surface exists, and display_aa (the antialiasing levels the
// display supports).
int32_t View_ApplicationSurface();
int32_t View_DisplayAntialiasing();
