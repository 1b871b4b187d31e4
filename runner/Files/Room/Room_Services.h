// What instances and rooms ask of the areas around them: sprite shapes, the collision tree, room
// layers, physics bodies, and the room-start and room-end duties of graphics, particles, audio and
// the start sequence. Each area fills its own entries when it is built (World_Services().x = ...);
// an entry left null means that area is absent and the world goes on without it.
#pragma once

#include <cstdint>

class CInstance;
class CRoom;
class CLiveRoom;

// The parts of a sprite that instance geometry needs.
struct SpriteShape {
    int32_t width = 0, height = 0;
    int32_t xorigin = 0, yorigin = 0;
    // Bounding box of the collision mask, inclusive.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t frameCount = 0;
    bool precise = false;
};

struct WorldServices {
    // Sprites: false when no sprite has that index (out is then untouched).
    bool (*spriteShape)(int32_t sprite, SpriteShape* out) = nullptr;

    // Collision tree (collision-tree mode): entries of instances, the dirty queue, and the whole
    // tree when many instances go at once.
    void (*collisionAdd)(CInstance* instance) = nullptr;
    void (*collisionRemove)(CInstance* instance) = nullptr;
    void (*collisionMarkDirty)(CInstance* instance) = nullptr;
    void (*collisionUpdate)(CInstance* instance) = nullptr;  // the box was just recomputed
    void (*collisionDeleteTree)() = nullptr;
    void (*collisionRebuildTree)(CLiveRoom* room) = nullptr;

    // Room layers.
    void (*layerPlaceInstance)(CLiveRoom* room, CInstance* instance) = nullptr;
    void (*layerRemoveInstance)(CLiveRoom* room, CInstance* instance) = nullptr;
    // The layer the room's layer data puts the placed instance `id` on, -1 for none.
    int32_t (*layerFindInstanceLayer)(CLiveRoom* room, int32_t id) = nullptr;
    // Puts the instance on layer `layerId`; false when the room has no such layer.
    bool (*layerAddInstance)(CLiveRoom* room, int32_t layerId, CInstance* instance) = nullptr;
    // True when layer `layerId` exists in the room and is not one made for a depth.
    bool (*layerIsNamed)(CLiveRoom* room, int32_t layerId) = nullptr;
    void (*layerInstanceDepthChanged)(CLiveRoom* room, CInstance* instance) = nullptr;
    void (*layersPrepare)(CLiveRoom* room) = nullptr;                    // room start
    void (*layersTidy)(CLiveRoom* room) = nullptr;                       // room end
    void (*layersCopy)(CLiveRoom* room, const CRoom* source) = nullptr;  // room copy

    // Physics: a body for an instance of an object that uses physics in a room with a world
    // (called only then), and its removal.
    void (*physicsCreateBody)(CLiveRoom* room, CInstance* instance) = nullptr;
    void (*physicsDestroyBody)(CInstance* instance) = nullptr;

    // Room start (after the room is current: cameras, particles, fitting the screen) and room
    // end (particles and the audio emitters of instances).
    void (*roomStarted)(CLiveRoom* room) = nullptr;
    void (*roomEnded)(CLiveRoom* room) = nullptr;
    // Before the first room (extension init functions, the window cursor, texture interpolation):
    // false leaves the game without a room. After the game's last room (extension final
    // functions, cursor, sounds, draw and device state, garbage collection).
    bool (*gameStarting)() = nullptr;
    void (*gameEnded)() = nullptr;
    // Ends the process (a headless run ends at the first room start); null: exit().
    void (*exitProcess)(int code) = nullptr;
};

WorldServices& World_Services();
// The sprite's shape through the sprites area; false for a negative index, no sprite, or no area.
bool World_SpriteShape(int32_t sprite, SpriteShape* out);
