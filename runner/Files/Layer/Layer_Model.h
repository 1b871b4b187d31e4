// The room layers of version-2 games: layers ordered by depth, each holding elements drawn in
// order (backgrounds, instances, old-style tile lists, sprites, tilemaps, particle systems and
// single tiles). A room definition owns the layers read from the game data; the live room owns
// copies made at room start. Element and layer ids are global and only grow.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Files/Graphics/Graphics_Tiles.h"
#include "Files/Room/Room_Class.h"

class CInstance;
class CRoom;
class GameDataView;

enum LayerElementKind : int32_t {
    LAYER_ELEMENT_BACKGROUND = 1,
    LAYER_ELEMENT_INSTANCE = 2,
    LAYER_ELEMENT_TILE_LIST = 3,
    LAYER_ELEMENT_SPRITE = 4,
    LAYER_ELEMENT_TILEMAP = 5,
    LAYER_ELEMENT_PARTICLE_SYSTEM = 6,
    LAYER_ELEMENT_TILE = 7,
};

struct CLayer;

struct CLayerElementBase {
    explicit CLayerElementBase(int32_t kind) : kind(kind) {}
    virtual ~CLayerElementBase() = default;
    int32_t kind;
    int32_t id = -1;
    bool ready = false;  // runtime data set up (an instance bound, tile blocks built)
    bool hasName = false;
    std::string name;
    CLayer* layer = nullptr;
};

struct LayerBackground {
    bool visible = true;
    bool foreground = false;  // kept and copied; nothing reads it
    int32_t sprite = -1;
    bool htiled = false, vtiled = false;
    float xscale = 1.0f, yscale = 1.0f;
    uint32_t blend = 0xFFFFFFFF;
    float alpha = 1.0f;
    float imageIndex = 0.0f;
    float imageSpeed = 1.0f;
};

struct CLayerBackgroundElement : CLayerElementBase {
    CLayerBackgroundElement() : CLayerElementBase(LAYER_ELEMENT_BACKGROUND) {}
    ~CLayerBackgroundElement() override { delete background; }
    LayerBackground* background = nullptr;  // owned
};

struct CLayerInstanceElement : CLayerElementBase {
    CLayerInstanceElement() : CLayerElementBase(LAYER_ELEMENT_INSTANCE) {}
    int32_t instanceId = -1;
    CInstance* instance = nullptr;  // bound at room start in the live room
};

// Old-style tiles on a layer: definitions, and once set up the live tiles built from them.
struct CLayerTileListElement : CLayerElementBase {
    CLayerTileListElement() : CLayerElementBase(LAYER_ELEMENT_TILE_LIST) {}
    std::vector<RoomTileDef> tileDefs;
    std::vector<RoomTile> tiles;
};

struct CLayerSpriteElement : CLayerElementBase {
    CLayerSpriteElement() : CLayerElementBase(LAYER_ELEMENT_SPRITE) {}
    int32_t sprite = -1;
    float imageIndex = 0.0f, imageSpeed = 1.0f;
    float xscale = 1.0f, yscale = 1.0f;
    float angle = 0.0f;
    uint32_t blend = 0xFFFFFFFF;
    float alpha = 1.0f;
    float x = 0.0f, y = 0.0f;
};

// The cells live in `map` (empty for a map made with no cells: "corrupted" to the built-ins).
struct CLayerTilemapElement : CLayerElementBase {
    CLayerTilemapElement() : CLayerElementBase(LAYER_ELEMENT_TILEMAP) { map.mask = 0x7FFFFFFF; }
    TilemapElement map;
};

// A particle system drawn on a layer; the particle area fills in `system`.
struct CLayerParticleElement : CLayerElementBase {
    CLayerParticleElement() : CLayerElementBase(LAYER_ELEMENT_PARTICLE_SYSTEM) {}
    int32_t system = -1;
};

struct CLayerTileElement : CLayerElementBase {
    CLayerTileElement() : CLayerElementBase(LAYER_ELEMENT_TILE) {}
    bool visible = true;
    int32_t sprite = -1;
    float x = 0.0f, y = 0.0f;
    int32_t width = 0, height = 0;
    float xscale = 1.0f, yscale = 1.0f;
    uint32_t blend = 0xFFFFFFFF;
    float alpha = 1.0f;
    int32_t left = 0, top = 0;
};

struct CLayer {
    int32_t id = -1;
    int32_t depth = 0;  // larger is further back
    float x = 0.0f, y = 0.0f;
    float hspeed = 0.0f, vspeed = 0.0f;
    bool visible = true;
    bool dynamic = false;  // made for a depth; goes when its last element leaves
    bool hasName = false;
    std::string name;
    int32_t beginScript = -1, endScript = -1, shader = -1;
    int64_t elapsed = 0;  // µs of the layer's own clock since room start (tile animation)
    std::vector<CLayerElementBase*> elements;  // drawing order; the room owns them
};

// A room's layers: the list by ascending depth (first = nearest) and the id maps.
struct RoomLayers {
    std::vector<CLayer*> layers;
    std::unordered_map<int32_t, CLayer*> layerMap;
    std::unordered_map<int32_t, CLayerElementBase*> elementMap;
    CLayerElementBase* lastElement = nullptr;
};

// ---- Global state ----
extern int32_t Layer_NextElementId;
extern int32_t Layer_MaxLoadedLayerId;
extern int32_t Layer_LastDynamicLayerId;
extern int32_t LayerTargetRoom;
extern bool LayerDepthForced;
extern int32_t LayerForcedDepth;

// The room's layer data, made on first use (never null for a room).
RoomLayers& Layer_Of(CRoom* room);
// Null when the room has none yet.
RoomLayers* Layer_Peek(const CRoom* room);

// ---- Layers ----
CLayer* Layer_FindById(CRoom* room, int32_t id);
// First layer in list order whose name equals `name` ignoring case.
CLayer* Layer_FindLayerByName(CRoom* room, const char* name);
CLayer* Layer_FindByDepth(CRoom* room, int32_t depth, bool dynamicOnly);
// Links after every layer of equal or smaller depth, and enters it in the map.
void Layer_InsertByDepth(CRoom* room, CLayer* layer);
CLayer* Layer_CreateDynamic(CRoom* room, int32_t depth);
CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name);
void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool mergeDynamic);
// Deletes the layer's elements and the layer; an unknown id does nothing.
void Layer_Destroy(CRoom* room, int32_t layerId);
// Every element and layer of the room.
void Layer_DeleteAll(CRoom* room);
// The next run-time layer id.
int32_t Layer_NextLayerId();

// ---- Elements ----
void Layer_AppendElement(CRoom* room, CLayer* layer, CLayerElementBase* element);
// Gives the element the next element id and appends it; -1 when anything is null.
int32_t Layer_AddElement(CRoom* room, CLayer* layer, CLayerElementBase* element, bool initNow);
// On the layer of that depth (a dynamic one made when asked); -1 when there is none.
int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, CLayerElementBase* element, bool initNow,
                                bool dynamicLayer);
// A particle-system element for the particle area to fill in and add.
CLayerParticleElement* Layer_AllocParticleSystemElement();
void Layer_InitElement(CRoom* room, CLayer* layer, CLayerElementBase* element);
CLayerElementBase* Layer_FindElement(CRoom* room, int32_t id, CLayer** layerOut);
CLayerElementBase* Layer_FindElementByName(CLayer* layer, const char* name);
CLayerElementBase* Layer_FindElementInLayer(CLayer* layer, int32_t id);
void Layer_DeleteElement(CRoom* room, CLayer* layer, CLayerElementBase* element);
void Layer_RemoveElement(CRoom* room, int32_t id, bool destroyEmptyDynamic);
void Layer_MoveElement(CRoom* room, CLayerElementBase* element, CLayer* target);
// Deletes an element found by id and its layer when that is dynamic and now empty.
void Layer_DestroyElementById(CRoom* room, int32_t id);

// ---- Instances ----
CLayerInstanceElement* Layer_AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_RemoveInstanceElement(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_RemoveInstanceId(CRoom* room, CLayer* layer, int32_t instanceId);

// ---- Room start and end ----
void Layer_CopyRoomLayers(CRoom* dest, const CRoom* source);
void Layer_BindRoom(CRoom* room);
void Layer_UnbindRoom(CRoom* room);

// The room the layer built-ins work on: the room resource LayerTargetRoom names, else the current
// room (null when there is none).
CRoom* Layer_GetTargetRoom();
bool Layer_TargetIsCurrent();

// Drawing the layers of a room (deepest first), with the begin and end scripts.
void Layer_DrawRoom(CRoom* room, const int32_t* visibleArea);
// A layer's begin or end script, run as the hidden layer-script instance with the event context
// (layer id, type, number); nothing for -1.
void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t number);
// A draw event over the instance elements of every visible layer, inside its begin and end
// scripts; with `clear`, the target is cleared once before the first instance that runs it.
bool Layer_EventPass(CRoom* room, int32_t type, int32_t number, bool clear, uint32_t clearColour);
// Draws particle system `system` of a particle-system element when its automatic drawing is on
// (defined by the particle area).
void Layer_DrawParticleSystem(int32_t system);
// True when the room draws through its layers.
bool Layer_RoomHasLayers(const CRoom* room);

// Back to the start of the process (ids, target room, forced depth, tile mask).
void Layer_Reset();
