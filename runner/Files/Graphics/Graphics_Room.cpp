#include "Files/Graphics/Graphics_Room.h"

#include <algorithm>
#include <cmath>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/IO/IO_Display.h"
#include "Files/Layer/Layer_Model.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Particles/Particles.h"
#include "Files/Room/Room_Run.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

CInstance* g_DrawingInstance = nullptr;

namespace {
void SetVisibleArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    g_Transforms.visibleArea[0] = left;
    g_Transforms.visibleArea[1] = top;
    g_Transforms.visibleArea[2] = right;
    g_Transforms.visibleArea[3] = bottom;
    GR_MarkViewChanged();
}

void DrawBackgrounds(const CLiveRoom* room, bool foreground) {
    const int32_t* a = g_Transforms.visibleArea;
    for (const RoomBackground& b : room->backgrounds) {
        if (!b.visible || b.foreground != foreground || !Background_Exists(b.index)) continue;
        Background_Get(b.index)->DrawTiled(b.x, b.y, b.xscale, b.yscale, b.htiled, b.vtiled,
                                           static_cast<float>(a[0]), static_cast<float>(a[1]),
                                           static_cast<float>(a[2] - a[0]), static_cast<float>(a[3] - a[1]),
                                           static_cast<uint32_t>(b.blend), b.alpha);
    }
}

// Instances, tiles and particle systems merged by depth, deepest first; on equal depth an
// instance comes before particles and a tile, particles before a tile.
void DrawInstancesTilesParticles(CLiveRoom* room) {
    CInstance* instance = room->activeList.tail;
    size_t tile = 0;
    const std::vector<RoomTile>& tiles = room->Tiles();
    float p = Particles_MaxDrawDepth();
    for (;;) {
        while (instance && !GR_InstanceDrawable(instance))
            instance = instance->depthPrev;
        while (tile < tiles.size() && !tiles[tile].visible)
            ++tile;
        bool haveTile = tile < tiles.size();
        bool particles = p > -1e8f;
        if (!instance && !haveTile && !particles) break;
        if (particles && (!instance || p > instance->depth) && (!haveTile || p >= tiles[tile].depth)) {
            GR_SetDepth(std::min(p, 11000.0f));
            Particles_DrawAtDepth(p);
            p = Particles_NextDrawDepth(p);
        } else if (!instance || (haveTile && tiles[tile].depth > instance->depth)) {
            GR_DrawRoomTile(tiles[tile]);
            ++tile;
        } else {
            CInstance* next = instance->depthPrev;
            GR_SetDepth(std::min(instance->depth, 11000.0f));
            GR_DrawInstance(instance);
            instance = next;
        }
    }
    GraphicsFlush();
}

void DrawInstancesParticles(CLiveRoom* room) {
    float p = Particles_MaxDrawDepth();
    for (CInstance* instance = room->activeList.tail; instance;) {
        CInstance* next = instance->depthPrev;
        if (GR_InstanceDrawable(instance)) {
            while (p > -1e8f && instance->depth < p) {
                if (GR_Get3DMode()) GR_SetDepth(std::min(p, 11000.0f));
                Particles_DrawAtDepth(p);
                p = Particles_NextDrawDepth(p);
            }
            if (GR_Get3DMode()) GR_SetDepth(std::min(instance->depth, 11000.0f));
            GR_DrawInstance(instance);
        }
        instance = next;
    }
    while (p > -1e8f) {
        if (GR_Get3DMode()) GR_SetDepth(std::min(p, 11000.0f));
        Particles_DrawAtDepth(p);
        p = Particles_NextDrawDepth(p);
    }
}

void DrawInstances(CLiveRoom* room) {
    for (CInstance* instance = room->activeList.tail; instance;) {
        CInstance* next = instance->depthPrev;
        if (GR_InstanceDrawable(instance)) {
            if (GR_Get3DMode()) GR_SetDepth(std::min(instance->depth, 11000.0f));
            GR_DrawInstance(instance);
        }
        instance = next;
    }
}
}  // namespace

bool GR_InstanceDrawable(const CInstance* instance) {
    return instance->visible && instance->IsActive();
}

void GR_DrawInstance(CInstance* instance) {
    if (Object_HasEvent(instance->object_index, EVENT_DRAW, DRAW_EVENT_NORMAL)) {
        PerformInstanceEvent(instance, instance, EVENT_DRAW, DRAW_EVENT_NORMAL);
        return;
    }
    CSprite* sprite = Sprite_Get(instance->sprite_index);
    if (!sprite) return;
    g_DrawingInstance = instance;
    if (instance->image_xscale == 1.0f && instance->image_yscale == 1.0f && instance->image_angle == 0.0f &&
        instance->image_blend == 0xFFFFFF && instance->image_alpha == 1.0f)
        SpriteDrawSimple(sprite, static_cast<int32_t>(std::floor(instance->image_index)), instance->x,
                         instance->y);
    else
        SpriteDraw(sprite, static_cast<int32_t>(instance->image_index), instance->x, instance->y,
                   instance->image_xscale, instance->image_yscale, instance->image_angle,
                   static_cast<uint32_t>(instance->image_blend), instance->image_alpha);
    g_DrawingInstance = nullptr;
}

void GR_DrawRoomTile(const RoomTile& t) {
    GR_SetDepth(std::min(t.depth, 11000.0f));
    if (!Background_Exists(t.background)) return;
    const int32_t* a = g_Transforms.visibleArea;
    float x2 = t.x + t.width * t.xscale, y2 = t.y + t.height * t.yscale;
    if (a[2] >= std::min(t.x, x2) && a[3] >= std::min(t.y, y2) && std::max(t.x, x2) >= a[0] &&
        std::max(t.y, y2) >= a[1])
        Background_Get(t.background)
            ->DrawPart(static_cast<float>(t.left), static_cast<float>(t.top), static_cast<float>(t.width),
                       static_cast<float>(t.height), t.x, t.y, t.xscale, t.yscale,
                       static_cast<uint32_t>(t.blend), t.alpha);
}

bool DrawEventPassWithClear(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t type,
                            int32_t number, bool clear) {
    SetVisibleArea(left, top, right, bottom);
    CLiveRoom* room = CurrentRoom;
    if (!room) return false;
    if (Layer_RoomHasLayers(room))
        return Layer_EventPass(room, type, number, clear, Window_GetColour() | 0xFF000000u);
    bool cleared = false;
    for (CInstance* instance = room->activeList.tail; instance;) {
        CInstance* next = instance->depthPrev;
        if (GR_InstanceDrawable(instance) && Object_HasEvent(instance->object_index, type, number)) {
            if (clear && !cleared) {
                GR_D3D_Clear(Window_GetColour() | 0xFF000000u, 1.0f, 0, 7);
                cleared = true;
            }
            PerformInstanceEvent(instance, instance, type, number);
        }
        instance = next;
    }
    return cleared;
}

void DrawEventPass(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t type, int32_t number) {
    DrawEventPassWithClear(left, top, right, bottom, type, number, false);
}

void DrawTheRoom(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_DrawTheRoom);
    SetVisibleArea(left, top, right, bottom);
    CLiveRoom* room = CurrentRoom;
    if (!room) return;
    uint32_t which = (GR_Get3DMode() || GR_IsCameraMode()) ? 6u : 0u;
    uint32_t colour = 0;
    if (room->showColour) {
        which |= 1u;
        colour = static_cast<uint32_t>(room->colour) | 0xFF000000u;
    }
    if (which) GR_D3D_Clear(colour, 1.0f, 0, which | 6u);
    DrawEventPass(left, top, right, bottom, EVENT_DRAW, DRAW_EVENT_BEGIN);
    if (Layer_RoomHasLayers(room)) {
        Layer_DrawRoom(room, g_Transforms.visibleArea);
        DrawEventPass(left, top, right, bottom, EVENT_DRAW, DRAW_EVENT_END);
        return;
    }
    GR_SetDepth(12000.0f);
    DrawBackgrounds(room, false);
    bool particles = Particles_MaxDrawDepth() > -1e8f;
    if (room->TileCount() > 0)
        DrawInstancesTilesParticles(room);
    else if (room->activeList.head && particles)
        DrawInstancesParticles(room);
    else if (room->activeList.head)
        DrawInstances(room);
    else
        DrawInstancesTilesParticles(room);
    GR_SetDepth(-12000.0f);
    DrawBackgrounds(room, true);
    GR_SetDepth(-13000.0f);
    DrawEventPass(left, top, right, bottom, EVENT_DRAW, DRAW_EVENT_END);
}
