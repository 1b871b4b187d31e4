#include "Files/Run/Run_Phases.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "Files/Async/Async.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Gamepad/Gamepad.h"
#include "Files/IAP/IAP.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Collision.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Sprite/Sprite_Shape.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Option/Option_Run.h"
#include "Files/View/View.h"

int32_t AsyncLoadMap = -1;
uint32_t JoystickPresence = 0;
bool JoystickRescanRequested = false;
int32_t PhaseMouseX = 0, PhaseMouseY = 0;
int32_t PhaseMousePreviousX = 0, PhaseMousePreviousY = 0;

namespace {

// The joystick events are looked for once per run.
bool g_joystickChecked = false;
bool g_joystickUsed = false;

// Mouse event numbers.
enum : int32_t {
    MOUSE_NO_BUTTON = 3,
    MOUSE_ENTER = 10,
    MOUSE_LEAVE = 11,
    MOUSE_GLOBAL_PRESSED = 12,
    MOUSE_GLOBAL_RELEASED = 13,
    MOUSE_WHEEL_UP = 60,
    MOUSE_WHEEL_DOWN = 61,
};

// Other event numbers.
enum : int32_t {
    OTHER_OUTSIDE_ROOM = 0,
    OTHER_INTERSECT_BOUNDARY = 1,
    OTHER_OUTSIDE_VIEW = 40,
    OTHER_BOUNDARY_VIEW = 50,
};

bool Skipped(const CInstance* instance, int64_t phase) {
    return instance->marked || instance->deactivated || instance->createdStamp > phase;
}

// The objects listed for (type, number), copied: an event may rebuild the lists.
std::vector<int32_t> ListedObjects(int32_t type, int32_t number) {
    int32_t count = 0;
    const int32_t* objects = Event_ListedObjects(type, number, &count);
    return count > 0 ? std::vector<int32_t>(objects, objects + count) : std::vector<int32_t>();
}

// Calls `visit` for every instance the phase reaches for (type, number).
template <typename Visit>
void ForEachListed(int32_t type, int32_t number, Visit visit) {
    const int64_t phase = PhaseCounter++;
    for (int32_t object : ListedObjects(type, number)) {
        InstanceList* list = Object_Instances(object);
        if (!list) continue;
        for (InstanceListNode* node = list->head; node;) {
            InstanceListNode* next = node->next;
            CInstance* instance = node->instance;
            if (!Skipped(instance, phase)) visit(instance);
            node = next;
        }
    }
}

bool HasShape(const CInstance* instance) {
    SpriteShape unused;
    return Sprite_GetShape(instance->sprite_index, &unused) || Sprite_GetShape(instance->mask_index, &unused);
}

bool ContainsPoint(CInstance* instance, float x, float y) {
    return Instance_CollisionPoint(instance, x, y, true);
}

void DispatchUnderMouse(int32_t number) {
    const float x = static_cast<float>(PhaseMouseX), y = static_cast<float>(PhaseMouseY);
    ForEachListed(EVENT_MOUSE, number, [&](CInstance* instance) {
        if (ContainsPoint(instance, x, y)) PerformInstanceEvent(instance, instance, EVENT_MOUSE, number);
    });
}

// An axis-aligned rectangle, edges included.
struct Rect {
    double left, top, right, bottom;
};

// Where the instance stands against a rectangle: whether it touches it at all, and whether it lies
// wholly inside. An instance with a sprite or mask is its bounding box, any other its point.
void Locate(CInstance* instance, bool shaped, const Rect& r, bool* overlaps, bool* inside) {
    if (shaped) {
        instance->EnsureBoundingBox();
        const double l = instance->bbox_left, t = instance->bbox_top;
        const double rt = instance->bbox_right, b = instance->bbox_bottom;
        *overlaps = rt >= r.left && l <= r.right && b >= r.top && t <= r.bottom;
        *inside = l >= r.left && rt <= r.right && t >= r.top && b <= r.bottom;
    } else {
        const double x = instance->x, y = instance->y;
        *overlaps = *inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    }
}

void DispatchAsync(int32_t number) {
    ForEachListed(EVENT_OTHER, number, [&](CInstance* instance) {
        PerformEvent(instance, instance, instance->object_index, EVENT_OTHER, number);
    });
}

}  // namespace

void Phase_Dispatch(int32_t type, int32_t number) {
    ForEachListed(type, number,
                  [&](CInstance* instance) { PerformInstanceEvent(instance, instance, type, number); });
}

void Phase_Step(int32_t number) {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_HandleStep);
    Phase_Dispatch(EVENT_STEP, number);
}

void Phase_Alarms() {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_HandleAlarm);
    for (int32_t n = 0; n < INSTANCE_ALARM_COUNT; ++n) {
        ForEachListed(EVENT_ALARM, n, [&](CInstance* instance) {
            if (instance->alarm[n] < 0) return;
            if (--instance->alarm[n] == 0) PerformInstanceEvent(instance, instance, EVENT_ALARM, n);
        });
    }
}

void Phase_Keyboard() {
    bool anyHeld = false, anyPressed = false, anyReleased = false;
    for (int32_t key = 8; key < IO_KEY_COUNT; ++key) {
        const bool pressed = IO_KeyTables.pressed[key] != 0;
        const bool released = IO_KeyTables.released[key] != 0;
        if (IO_KeyTables.down[key] || pressed) {
            anyHeld = true;
            Phase_Dispatch(EVENT_KEYBOARD, key);
        }
        if (pressed) {
            anyPressed = true;
            Phase_Dispatch(EVENT_KEYPRESS, key);
        }
        if (released) {
            anyReleased = true;
            Phase_Dispatch(EVENT_KEYRELEASE, key);
        }
    }
    // Number 0 is "no key", 1 "any key".
    Phase_Dispatch(EVENT_KEYBOARD, anyHeld ? 1 : 0);
    Phase_Dispatch(EVENT_KEYPRESS, anyPressed ? 1 : 0);
    Phase_Dispatch(EVENT_KEYRELEASE, anyReleased ? 1 : 0);
}

void Phase_Mouse() {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_HandleMouse);
    if (!window_get_visible()) return;
    PhaseMousePreviousX = PhaseMouseX;
    PhaseMousePreviousY = PhaseMouseY;
    View_MouseRoomPosition(&PhaseMouseX, &PhaseMouseY);

    bool anyButton = false;
    for (int32_t b = 1; b <= IO_MOUSE_BUTTONS; ++b) {
        if (IO_MouseButtonDown(b, 0) || IO_MouseButtonPressed(b, 0)) {
            anyButton = true;
            DispatchUnderMouse(b - 1);
            Phase_Dispatch(EVENT_MOUSE, 49 + b);
        }
    }
    if (!anyButton) DispatchUnderMouse(MOUSE_NO_BUTTON);
    for (int32_t b = 1; b <= IO_MOUSE_BUTTONS; ++b) {
        if (!IO_MouseButtonPressed(b, 0)) continue;
        DispatchUnderMouse(b + 3);
        Phase_Dispatch(EVENT_MOUSE, MOUSE_GLOBAL_PRESSED);
        Phase_Dispatch(EVENT_MOUSE, 52 + b);
    }
    for (int32_t b = 1; b <= IO_MOUSE_BUTTONS; ++b) {
        if (!IO_MouseButtonReleased(b, 0)) continue;
        DispatchUnderMouse(b + 6);
        Phase_Dispatch(EVENT_MOUSE, MOUSE_GLOBAL_RELEASED);
        Phase_Dispatch(EVENT_MOUSE, 55 + b);
    }

    // Enter and leave: each instance of the objects listed for either is tested once. Its state
    // keeps the last result in the low two bits (1 over, 2 not over) and the change above them.
    const float x = static_cast<float>(PhaseMouseX), y = static_cast<float>(PhaseMouseY);
    std::unordered_set<CInstance*> tested;
    for (int32_t number : {MOUSE_ENTER, MOUSE_LEAVE}) {
        ForEachListed(EVENT_MOUSE, number, [&](CInstance* instance) {
            if (!tested.insert(instance).second) return;
            const int32_t now = ContainsPoint(instance, x, y) ? 1 : 2;
            instance->mouseOverState = ((now ^ (instance->mouseOverState & 3)) * 4) | now;
        });
    }
    ForEachListed(EVENT_MOUSE, MOUSE_ENTER, [&](CInstance* instance) {
        if ((instance->mouseOverState & 4) && (instance->mouseOverState & 1))
            PerformInstanceEvent(instance, instance, EVENT_MOUSE, MOUSE_ENTER);
    });
    ForEachListed(EVENT_MOUSE, MOUSE_LEAVE, [&](CInstance* instance) {
        if ((instance->mouseOverState & 8) && (instance->mouseOverState & 2))
            PerformInstanceEvent(instance, instance, EVENT_MOUSE, MOUSE_LEAVE);
    });

    if (IO_MouseWheelUp(0)) Phase_Dispatch(EVENT_MOUSE, MOUSE_WHEEL_UP);
    if (IO_MouseWheelDown(0)) Phase_Dispatch(EVENT_MOUSE, MOUSE_WHEEL_DOWN);
}

void Joystick_Detect() {
    for (int32_t j = 0; j < 2; ++j) {
        if (Gamepad_JoystickPresent(j))
            JoystickPresence |= 1u << j;
        else
            JoystickPresence &= ~(1u << j);
    }
}

void Phase_Joystick() {
    if (RunConfig.noDirectInput) return;
    if (!g_joystickChecked) {
        g_joystickChecked = true;
        static const int32_t kRanges[][2] = {{16, 19}, {21, 28}, {31, 34}, {36, 43}};
        for (const auto& range : kRanges)
            for (int32_t n = range[0]; n <= range[1] && !g_joystickUsed; ++n) {
                int32_t count = 0;
                Event_ListedObjects(EVENT_MOUSE, n, &count);
                if (count > 0) g_joystickUsed = true;
            }
    }
    if (!g_joystickUsed) return;
    if (JoystickRescanRequested) {
        JoystickRescanRequested = false;
        Joystick_Detect();
    }
    for (int32_t j = 0; j < 2; ++j) {
        int32_t x = 0, y = 0;
        uint32_t buttons = 0;
        if (!(JoystickPresence & (1u << j)) || !Gamepad_JoystickRead(j, &x, &y, &buttons)) continue;
        // Joystick 1: directions 16..19, buttons 21..28; joystick 2: 31..34 and 36..43.
        const int32_t base = j == 0 ? 16 : 31;
        if (x < 20000) Phase_Dispatch(EVENT_MOUSE, base);
        if (x > 44000) Phase_Dispatch(EVENT_MOUSE, base + 1);
        if (y < 20000) Phase_Dispatch(EVENT_MOUSE, base + 2);
        if (y > 44000) Phase_Dispatch(EVENT_MOUSE, base + 3);
        for (int32_t k = 1; k <= 8; ++k)
            if (buttons & (1u << (k - 1))) Phase_Dispatch(EVENT_MOUSE, base + 4 + k);
    }
}

void Phase_Other() {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_HandleOther);
    CLiveRoom* room = CurrentRoom;
    if (!room) return;
    const Rect roomRect{0.0, 0.0, static_cast<double>(room->width), static_cast<double>(room->height)};

    ForEachListed(EVENT_OTHER, OTHER_OUTSIDE_ROOM, [&](CInstance* instance) {
        bool overlaps = false, inside = false;
        Locate(instance, HasShape(instance), roomRect, &overlaps, &inside);
        if (overlaps) {
            instance->outsideRoom = false;
        } else if (!instance->outsideRoom) {
            PerformInstanceEvent(instance, instance, EVENT_OTHER, OTHER_OUTSIDE_ROOM);
            instance->outsideRoom = true;
        }
    });
    ForEachListed(EVENT_OTHER, OTHER_INTERSECT_BOUNDARY, [&](CInstance* instance) {
        bool overlaps = false, inside = false;
        Locate(instance, HasShape(instance), roomRect, &overlaps, &inside);
        if (!inside) PerformInstanceEvent(instance, instance, EVENT_OTHER, OTHER_INTERSECT_BOUNDARY);
    });

    if (!room->enableViews) return;
    Rect views[ROOM_VIEW_SLOTS];
    bool visible[ROOM_VIEW_SLOTS] = {};
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i) {
        const RoomView& v = room->views[i];
        if (!v.enabled) continue;
        float l = 0, t = 0, r = 0, b = 0;
        if (GameVersion2) {
            if (!View_CameraRect(i, &l, &t, &r, &b)) continue;
            views[i] = Rect{l, t, r, b};
        } else {
            views[i] = Rect{std::nearbyint(static_cast<double>(v.xview)),
                            std::nearbyint(static_cast<double>(v.yview)),
                            std::nearbyint(static_cast<double>(v.xview) + v.wview),
                            std::nearbyint(static_cast<double>(v.yview) + v.hview)};
        }
        visible[i] = true;
    }
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i) {
        if (!visible[i]) continue;
        ForEachListed(EVENT_OTHER, OTHER_OUTSIDE_VIEW + i, [&](CInstance* instance) {
            bool overlaps = false, inside = false;
            Locate(instance, HasShape(instance), views[i], &overlaps, &inside);
            if (!overlaps) PerformInstanceEvent(instance, instance, EVENT_OTHER, OTHER_OUTSIDE_VIEW + i);
        });
    }
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i) {
        if (!visible[i]) continue;
        ForEachListed(EVENT_OTHER, OTHER_BOUNDARY_VIEW + i, [&](CInstance* instance) {
            bool overlaps = false, inside = false;
            Locate(instance, HasShape(instance), views[i], &overlaps, &inside);
            if (!inside) PerformInstanceEvent(instance, instance, EVENT_OTHER, OTHER_BOUNDARY_VIEW + i);
        });
    }
}

void HandleAsyncEvent(int32_t number) {
    const bool accepted = (number >= 60 && number <= 64) || number == 67 || (number >= 69 && number <= 75);
    if (accepted) DispatchAsync(number);
}

void Async_Deliver(int32_t number, int32_t map) {
    AsyncLoadMap = map;
    if (number >= 60) HandleAsyncEvent(number);
    if (AsyncLoadMap >= 0) DsMap_DestroyByIndex(AsyncLoadMap);
    AsyncLoadMap = -1;
}

void HandleAsync() {
    // Store purchases (66) go to the game whatever HandleAsyncEvent accepts.
    for (int32_t map = IAP_NextPurchase(); map >= 0; map = IAP_NextPurchase()) {
        AsyncLoadMap = map;
        DispatchAsync(66);
        DsMap_DestroyByIndex(map);
        AsyncLoadMap = -1;
    }
    Async_RunScriptCallbacks();
    Async_ReapWorkerThreads();
    Async_ProcessRequests();
}

int32_t HTTP_BuildProgressMap(int32_t requestId, const char* url, double contentLength, double received,
                              int32_t* map) {
    *map = DsMap_CreateFromPairs({{"id", static_cast<double>(requestId), nullptr},
                                  {"status", 1.0, nullptr},
                                  {"url", 0.0, url ? url : ""},
                                  {"contentLength", contentLength, nullptr},
                                  {"sizeDownloaded", received, nullptr}});
    return 62;
}

void Phases_ResetState() {
    AsyncLoadMap = -1;
    JoystickPresence = 0;
    JoystickRescanRequested = false;
    g_joystickChecked = false;
    g_joystickUsed = false;
    PhaseMouseX = PhaseMouseY = 0;
    PhaseMousePreviousX = PhaseMousePreviousY = 0;
}
