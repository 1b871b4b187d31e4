// The contents of the running room drawn into the current view: the clear the room asks for, the
// Draw Begin event, the backgrounds, the instances, tiles and particle systems merged by depth,
// the foregrounds and the Draw End event. Also the event passes that run one draw event over
// every drawable instance (Pre-Draw, Post-Draw and the GUI events use them too).
//
// A room with layers draws through them (Files/Layer); one without draws the legacy way.
#pragma once

#include <cstdint>

class CInstance;
struct RoomTile;

// Draw event numbers.
enum : int32_t {
    DRAW_EVENT_NORMAL = 0,
    DRAW_EVENT_GUI = 64,
    DRAW_EVENT_BEGIN = 72,
    DRAW_EVENT_END = 73,
    DRAW_EVENT_GUI_BEGIN = 74,
    DRAW_EVENT_GUI_END = 75,
    DRAW_EVENT_PRE = 76,
    DRAW_EVENT_POST = 77,
};

// The instance whose default drawing is running (sprite drawing reads it); null otherwise.
extern CInstance* g_DrawingInstance;

// Visible areas are (left, top, right, bottom) in room coordinates.
void DrawTheRoom(int32_t left, int32_t top, int32_t right, int32_t bottom);
void DrawEventPass(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t type, int32_t number);
// Clears to the window colour just before the first instance that runs the event, when asked;
// answers whether it cleared.
bool DrawEventPassWithClear(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t type,
                            int32_t number, bool clear);

// An instance's Draw event, or its sprite when it has none.
void GR_DrawInstance(CInstance* instance);
// A legacy tile, culled against the visible area.
void GR_DrawRoomTile(const RoomTile& tile);
bool GR_InstanceDrawable(const CInstance* instance);
