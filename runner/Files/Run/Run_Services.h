// What the main loop and the step phases ask of the areas around them that come later: graphics
// frames and particles, audio, networking and platform services, the debugger, garbage collection,
// timelines, the collision pass, physics, paths, views and the asynchronous request layer. Each
// area fills its own entries when it is built (Run_Services().x = ...); an entry left null means
// that area is absent, and the loop goes on as if it had nothing to do.
#pragma once

#include <cstdint>

class CInstance;
class CLiveRoom;

struct RunServices {
    // ---- Graphics ----
    void (*startFrame)() = nullptr;
    void (*endFrame)(bool present) = nullptr;
    // The display-reset countdown: apply the pending window size (above 1), reset the device (at 1).
    void (*applyPendingWindowSize)() = nullptr;
    void (*resetDevice)() = nullptr;
    // Draws the current room; null: the stand-in that performs the draw events (Run_Draw.h).
    void (*drawRoom)() = nullptr;
    void (*particlesCreateTextures)() = nullptr;
    void (*particlesUpdate)() = nullptr;
    // Version-2 games: the view's world rectangle through its camera; false when it has none.
    bool (*viewCameraRect)(int32_t view, float* left, float* top, float* right, float* bottom) = nullptr;
    // The room's view scrolling and background motion after the step (null: the backgrounds move).
    void (*scrollViews)(CLiveRoom* room) = nullptr;
    // Version-2 games: the room's layer and element animations.
    void (*layerAnimation)(CLiveRoom* room) = nullptr;

    // ---- Platform ----
    void (*drawVirtualKeys)() = nullptr;
    void (*debugUpdate)() = nullptr;
    void (*gamepadReset)() = nullptr;
    // The mouse position in room coordinates through view 0 (null: the window position).
    void (*mouseRoomPosition)(int32_t* x, int32_t* y) = nullptr;
    // The legacy joysticks 0 and 1: presence, and a read of the axes and the button bits.
    bool (*joystickPresent)(int32_t index) = nullptr;
    bool (*joystickRead)(int32_t index, int32_t* x, int32_t* y, uint32_t* buttons) = nullptr;

    // ---- Audio, networking and platform services ----
    void (*audioUpdate)() = nullptr;
    void (*servicesTick)() = nullptr;
    void (*networkPoll)() = nullptr;
    void (*steamRunCallbacks)() = nullptr;

    // ---- Asynchronous requests ----
    // The next store-purchase map queued by another thread, or -1 when none is left.
    int32_t (*nextStorePurchase)() = nullptr;
    void (*runScriptCallbacks)() = nullptr;
    void (*reapWorkerThreads)() = nullptr;
    // Walks the request list; each request hands its event over with Async_Deliver.
    void (*processRequests)() = nullptr;

    // ---- World neighbours ----
    void (*garbageCollect)() = nullptr;
    void (*applyPendingAsyncLoad)() = nullptr;
    // The saved game named by the load request (game_load); false when it could not be loaded.
    bool (*loadPendingGame)() = nullptr;
    // The timeline phase.
    void (*timelines)() = nullptr;
    // The collision pass.
    void (*collisions)() = nullptr;
    // Steps the room's physics world at `speed`; false when the room has none.
    bool (*physicsStep)(CLiveRoom* room, int32_t speed, bool anyPath) = nullptr;
    // Moves the instance along its path; true when the path ended in this step.
    bool (*advancePath)(CInstance* instance) = nullptr;
    // Version-2 games: the sprite's playback speed in frames per second; false without the sprite.
    bool (*spritePlaybackSpeed)(int32_t sprite, float* speed) = nullptr;
    // The point test of the mouse events (with precise masks); null: the bounding box.
    bool (*instanceContainsPoint)(CInstance* instance, float x, float y) = nullptr;
};

RunServices& Run_Services();
