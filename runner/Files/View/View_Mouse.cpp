// The mouse events' position: the room position through view 0.
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/View/View.h"

void View_MouseRoomPosition(int32_t* x, int32_t* y) {
    int left = 0, top = 0, right = 0, bottom = 0;
    Display_GetLetterbox(&left, &top, &right, &bottom);
    if (Mouse_WindowToView(0, IO_GetRawMouseX(0) - left, IO_GetRawMouseY(0) - top, x, y)) return;
    // View 0 was not drawn (views off, or no port): the room as mouse_x and mouse_y see it.
    IO_GetMousePosition(x, y, 0);
}
