#include "Files/Run/Run_Draw.h"

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"

void Run_DrawEventPass(int32_t number) {
    CLiveRoom* room = CurrentRoom;
    if (!room) return;
    // The active list runs from the lowest depth up; drawing starts at the deepest.
    for (CInstance* instance = room->activeList.tail; instance;) {
        CInstance* previous = instance->depthPrev;
        if (instance->visible && instance->IsActive() &&
            Object_HasEvent(instance->object_index, EVENT_DRAW, number))
            PerformInstanceEvent(instance, instance, EVENT_DRAW, number);
        instance = previous;
    }
}

void Run_DrawRoomEvents() {
    static const int32_t kRoomPasses[] = {DRAW_PRE, DRAW_BEGIN, DRAW_NORMAL, DRAW_END, DRAW_POST};
    static const int32_t kGuiPasses[] = {DRAW_GUI_BEGIN, DRAW_GUI, DRAW_GUI_END};
    for (int32_t number : kRoomPasses)
        Run_DrawEventPass(number);
    for (int32_t number : kGuiPasses)
        Run_DrawEventPass(number);
}
