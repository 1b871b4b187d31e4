// Room layers: the model of Layer_Model.h, reading layers from the game data, copying them into
// the live room, binding instances at room start and the per-step animation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Layer/Layer.h"
#include "Files/Layer/Layer_Model.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

int32_t Layer_NextElementId = 0;
int32_t Layer_MaxLoadedLayerId = 0;
int32_t Layer_LastDynamicLayerId = 0;
int32_t LayerTargetRoom = -1;
bool LayerDepthForced = false;
int32_t LayerForcedDepth = 0;

void Layer_Reset() {
    Layer_NextElementId = 0;
    Layer_MaxLoadedLayerId = 0;
    Layer_LastDynamicLayerId = 0;
    LayerTargetRoom = -1;
    LayerDepthForced = false;
    LayerForcedDepth = 0;
    g_TileGlobalMask = 0x7FFFFFFF;
}

RoomLayers& Layer_Of(CRoom* room) {
    if (!room->layerData) room->layerData = new RoomLayers();
    return *room->layerData;
}

RoomLayers* Layer_Peek(const CRoom* room) {
    return room ? room->layerData : nullptr;
}

bool Layer_RoomHasLayers(const CRoom* room) {
    RoomLayers* r = Layer_Peek(room);
    return r && !r->layers.empty();
}

namespace {

bool NameEquals(bool hasName, const std::string& name, const char* wanted) {
    return hasName && wanted && strcasecmp(name.c_str(), wanted) == 0;
}

void Unlink(RoomLayers& r, CLayer* layer) {
    auto it = std::find(r.layers.begin(), r.layers.end(), layer);
    if (it != r.layers.end()) r.layers.erase(it);
}

size_t IndexOf(const RoomLayers& r, const CLayer* layer) {
    return static_cast<size_t>(std::find(r.layers.begin(), r.layers.end(), layer) - r.layers.begin());
}

void UnlinkElement(CLayer* layer, CLayerElementBase* element) {
    if (!layer) return;
    auto it = std::find(layer->elements.begin(), layer->elements.end(), element);
    if (it != layer->elements.end()) layer->elements.erase(it);
}

void ForgetElement(RoomLayers& r, CLayerElementBase* element) {
    auto it = r.elementMap.find(element->id);
    if (it != r.elementMap.end() && it->second == element) r.elementMap.erase(it);
    if (r.lastElement == element) r.lastElement = nullptr;
}

void ReleaseRuntime(CLayerElementBase* element) {
    if (element->kind == LAYER_ELEMENT_INSTANCE) {
        auto* e = static_cast<CLayerInstanceElement*>(element);
        CInstance* instance = e->instanceId >= 0 ? Instance_FindById(e->instanceId) : nullptr;
        if (instance && e->instance == instance) {
            instance->onLayer = false;
            instance->layer = -1;
        }
        e->instance = nullptr;
    } else if (element->kind == LAYER_ELEMENT_TILE_LIST) {
        static_cast<CLayerTileListElement*>(element)->tiles.clear();
    }
    element->ready = false;
}

void BuildTileBlocks(CLayerTileListElement* e) {
    e->tiles.clear();
    for (const RoomTileDef& def : e->tileDefs) {
        RoomTile t;
        t.x = static_cast<float>(def.x);
        t.y = static_cast<float>(def.y);
        t.depth = static_cast<float>(def.depth);
        t.background = def.background;
        t.left = def.left;
        t.top = def.top;
        t.width = def.width;
        t.height = def.height;
        t.id = def.id;
        t.xscale = def.xscale;
        t.yscale = def.yscale;
        t.blend = static_cast<int32_t>(def.colour & 0xFFFFFF);
        t.alpha = static_cast<float>(def.colour >> 24) / 255.0f;
        t.visible = true;
        e->tiles.push_back(t);
    }
    e->ready = true;
}

// Takes the instance's element off the layer (map, list) without destroying the layer.
bool TakeInstanceElement(RoomLayers& r, CLayer* layer, CInstance* instance) {
    for (CLayerElementBase* element : layer->elements) {
        if (element->kind != LAYER_ELEMENT_INSTANCE) continue;
        auto* e = static_cast<CLayerInstanceElement*>(element);
        if (e->instance != instance) continue;
        ForgetElement(r, e);
        UnlinkElement(layer, e);
        delete e;
        return true;
    }
    return false;
}

void BindInstanceElement(CRoom* room, CLayer* layer, CLayerInstanceElement* e) {
    CInstance* instance = e->instanceId >= 0 ? Instance_FindById(e->instanceId) : nullptr;
    if (!instance) return;
    if (instance->layer != -1 && instance->onLayer) {
        RoomLayers& r = Layer_Of(room);
        for (CLayer* other : r.layers)
            if (other->id == instance->layer) {
                TakeInstanceElement(r, other, instance);
                break;
            }
    }
    e->instance = instance;
    instance->layer = layer->id;
    instance->onLayer = true;
    e->ready = true;
}

CLayerElementBase* CopyElement(const CLayerElementBase* source) {
    CLayerElementBase* copy = nullptr;
    switch (source->kind) {
        case LAYER_ELEMENT_BACKGROUND: {
            auto* s = static_cast<const CLayerBackgroundElement*>(source);
            if (!s->background) return nullptr;
            auto* e = new CLayerBackgroundElement();
            e->background = new LayerBackground(*s->background);
            copy = e;
            break;
        }
        case LAYER_ELEMENT_INSTANCE: {
            auto* e = new CLayerInstanceElement();
            e->instanceId = static_cast<const CLayerInstanceElement*>(source)->instanceId;
            copy = e;
            break;
        }
        case LAYER_ELEMENT_TILE_LIST: {
            auto* s = static_cast<const CLayerTileListElement*>(source);
            if (s->tileDefs.empty() && s->tiles.empty()) return nullptr;
            auto* e = new CLayerTileListElement();
            e->tileDefs = s->tileDefs;
            e->tiles = s->tiles;
            copy = e;
            copy->id = source->id;
            copy->ready = !s->tiles.empty();
            break;
        }
        case LAYER_ELEMENT_SPRITE:
            copy = new CLayerSpriteElement(*static_cast<const CLayerSpriteElement*>(source));
            break;
        case LAYER_ELEMENT_TILEMAP: {
            auto* e = new CLayerTilemapElement(*static_cast<const CLayerTilemapElement*>(source));
            e->map.frame = 0;
            e->map.mask = 0x7FFFFFFF;
            copy = e;
            break;
        }
        case LAYER_ELEMENT_PARTICLE_SYSTEM: {
            auto* e = new CLayerParticleElement();
            e->system = static_cast<const CLayerParticleElement*>(source)->system;
            copy = e;
            break;
        }
        case LAYER_ELEMENT_TILE:
            copy = new CLayerTileElement(*static_cast<const CLayerTileElement*>(source));
            break;
        default:
            return nullptr;
    }
    copy->id = source->id;
    copy->hasName = source->hasName;
    copy->name = source->name;
    copy->layer = nullptr;
    if (source->kind != LAYER_ELEMENT_TILE_LIST) copy->ready = false;
    return copy;
}

void ReleaseLayer(CLayer* layer) {
    delete layer;
}

}  // namespace

// ---- Layers ----

int32_t Layer_NextLayerId() {
    Layer_LastDynamicLayerId = std::max(Layer_LastDynamicLayerId, Layer_MaxLoadedLayerId) + 1;
    return Layer_LastDynamicLayerId;
}

CLayer* Layer_FindById(CRoom* room, int32_t id) {
    RoomLayers* r = Layer_Peek(room);
    if (!r) return nullptr;
    auto it = r->layerMap.find(id);
    return it == r->layerMap.end() ? nullptr : it->second;
}

CLayer* Layer_FindLayerByName(CRoom* room, const char* name) {
    RoomLayers* r = Layer_Peek(room);
    if (!r || !name) return nullptr;
    for (CLayer* layer : r->layers)
        if (NameEquals(layer->hasName, layer->name, name)) return layer;
    return nullptr;
}

CLayer* Layer_FindByDepth(CRoom* room, int32_t depth, bool dynamicOnly) {
    RoomLayers* r = Layer_Peek(room);
    if (!r) return nullptr;
    for (CLayer* layer : r->layers)
        if (layer->depth == depth && (!dynamicOnly || layer->dynamic)) return layer;
    return nullptr;
}

void Layer_InsertByDepth(CRoom* room, CLayer* layer) {
    RoomLayers& r = Layer_Of(room);
    auto it = std::find_if(r.layers.begin(), r.layers.end(),
                           [&](const CLayer* other) { return other->depth > layer->depth; });
    r.layers.insert(it, layer);
    r.layerMap[layer->id] = layer;
}

CLayer* Layer_CreateDynamic(CRoom* room, int32_t depth) {
    if (!room) return nullptr;
    auto* layer = new CLayer();
    layer->id = Layer_NextLayerId();
    layer->depth = depth;
    layer->dynamic = true;
    Layer_InsertByDepth(room, layer);
    return layer;
}

CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name) {
    if (!room) return nullptr;
    auto* layer = new CLayer();
    layer->id = Layer_NextLayerId();
    layer->depth = depth;
    if (name) {
        layer->hasName = true;
        layer->name = name;
    }
    Layer_InsertByDepth(room, layer);
    return layer;
}

void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool mergeDynamic) {
    if (!room || !layer || layer->depth == depth) return;
    RoomLayers& r = Layer_Of(room);
    const int32_t old = layer->depth;
    layer->depth = depth;
    size_t at = IndexOf(r, layer);
    if (at >= r.layers.size()) return;
    if (depth < old) {
        // First among the layers of its new depth.
        size_t i = at;
        while (i > 0 && r.layers[i - 1]->depth >= depth)
            --i;
        if (i == at) return;
        r.layers.erase(r.layers.begin() + static_cast<ptrdiff_t>(at));
        r.layers.insert(r.layers.begin() + static_cast<ptrdiff_t>(i), layer);
        return;
    }
    for (size_t i = at + 1; i < r.layers.size(); ++i) {
        CLayer* other = r.layers[i];
        if (other->depth == depth && mergeDynamic && layer->dynamic && other->dynamic) {
            for (CLayerElementBase* element : layer->elements) {
                element->layer = other;
                if (element->kind == LAYER_ELEMENT_INSTANCE) {
                    CInstance* instance = static_cast<CLayerInstanceElement*>(element)->instance;
                    if (instance) instance->layer = other->id;
                }
                other->elements.push_back(element);
            }
            layer->elements.clear();
            r.layers.erase(r.layers.begin() + static_cast<ptrdiff_t>(at));
            r.layerMap.erase(layer->id);
            ReleaseLayer(layer);
            return;
        }
        if (other->depth > depth) {
            if (i == at + 1) return;
            r.layers.insert(r.layers.begin() + static_cast<ptrdiff_t>(i), layer);
            r.layers.erase(r.layers.begin() + static_cast<ptrdiff_t>(at));
            return;
        }
    }
    r.layers.erase(r.layers.begin() + static_cast<ptrdiff_t>(at));
    r.layers.push_back(layer);
}

void Layer_Destroy(CRoom* room, int32_t layerId) {
    CLayer* layer = Layer_FindById(room, layerId);
    if (!layer) return;
    RoomLayers& r = Layer_Of(room);
    while (!layer->elements.empty())
        Layer_DeleteElement(room, layer, layer->elements.front());
    Unlink(r, layer);
    r.layerMap.erase(layerId);
    ReleaseLayer(layer);
}

void Layer_DeleteAll(CRoom* room) {
    RoomLayers* r = Layer_Peek(room);
    if (!r) return;
    while (!r->layers.empty()) {
        CLayer* layer = r->layers.front();
        while (!layer->elements.empty())
            Layer_DeleteElement(room, layer, layer->elements.front());
        r->layers.erase(r->layers.begin());
        ReleaseLayer(layer);
    }
    r->layerMap.clear();
    r->elementMap.clear();
    r->lastElement = nullptr;
}

void Layer_FreeRoom(CRoom* room) {
    if (!room || !room->layerData) return;
    Layer_DeleteAll(room);
    delete room->layerData;
    room->layerData = nullptr;
}

// ---- Elements ----

void Layer_AppendElement(CRoom* room, CLayer* layer, CLayerElementBase* element) {
    layer->elements.push_back(element);
    element->layer = layer;
    Layer_Of(room).elementMap[element->id] = element;
}

int32_t Layer_AddElement(CRoom* room, CLayer* layer, CLayerElementBase* element, bool initNow) {
    if (!room || !layer || !element) return -1;
    element->id = Layer_NextElementId++;
    Layer_AppendElement(room, layer, element);
    if (initNow) Layer_InitElement(room, layer, element);
    return element->id;
}

int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, CLayerElementBase* element, bool initNow,
                                bool dynamicLayer) {
    CLayer* layer = Layer_FindByDepth(room, depth, dynamicLayer);
    if (!layer) {
        if (!dynamicLayer) return -1;
        layer = Layer_CreateDynamic(room, depth);
    }
    return Layer_AddElement(room, layer, element, initNow);
}

CLayerParticleElement* Layer_AllocParticleSystemElement() {
    return new CLayerParticleElement();
}

void Layer_InitElement(CRoom* room, CLayer* layer, CLayerElementBase* element) {
    if (!element || element->ready || element->kind < 1 || element->kind > 7) return;
    if (element->kind == LAYER_ELEMENT_INSTANCE)
        BindInstanceElement(room, layer, static_cast<CLayerInstanceElement*>(element));
    else if (element->kind == LAYER_ELEMENT_TILE_LIST)
        BuildTileBlocks(static_cast<CLayerTileListElement*>(element));
    else
        element->ready = true;
}

CLayerElementBase* Layer_FindElement(CRoom* room, int32_t id, CLayer** layerOut) {
    RoomLayers* r = Layer_Peek(room);
    if (!r) return nullptr;
    CLayerElementBase* found = nullptr;
    if (r->lastElement && r->lastElement->id == id) {
        found = r->lastElement;
    } else {
        auto it = r->elementMap.find(id);
        if (it == r->elementMap.end()) return nullptr;
        found = it->second;
        r->lastElement = found;
    }
    if (layerOut) *layerOut = found->layer;
    return found;
}

CLayerElementBase* Layer_FindElementByName(CLayer* layer, const char* name) {
    if (!layer || !name) return nullptr;
    for (CLayerElementBase* element : layer->elements)
        if (NameEquals(element->hasName, element->name, name)) return element;
    return nullptr;
}

CLayerElementBase* Layer_FindElementInLayer(CLayer* layer, int32_t id) {
    if (!layer) return nullptr;
    for (CLayerElementBase* element : layer->elements)
        if (element->id == id) return element;
    return nullptr;
}

void Layer_DeleteElement(CRoom* room, CLayer* layer, CLayerElementBase* element) {
    if (!layer || !element) return;
    RoomLayers& r = Layer_Of(room);
    ForgetElement(r, element);
    ReleaseRuntime(element);
    UnlinkElement(layer, element);
    delete element;
}

void Layer_RemoveElement(CRoom* room, int32_t id, bool destroyEmptyDynamic) {
    CLayer* layer = nullptr;
    CLayerElementBase* element = Layer_FindElement(room, id, &layer);
    if (!element) return;
    Layer_DeleteElement(room, layer, element);
    if (destroyEmptyDynamic && layer && layer->dynamic && layer->elements.empty()) Layer_Destroy(room, layer->id);
}

void Layer_DestroyElementById(CRoom* room, int32_t id) {
    Layer_RemoveElement(room, id, true);
}

void Layer_MoveElement(CRoom*, CLayerElementBase* element, CLayer* target) {
    if (!element || !target || element->layer == target) return;
    UnlinkElement(element->layer, element);
    target->elements.push_back(element);
    element->layer = target;
    if (element->kind == LAYER_ELEMENT_INSTANCE) {
        CInstance* instance = static_cast<CLayerInstanceElement*>(element)->instance;
        if (instance) {
            instance->layer = target->id;
            instance->onLayer = true;
        }
    }
}

// ---- Instances ----

CLayerInstanceElement* Layer_AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* instance) {
    if (!room || !layer || !instance || instance->onLayer) return nullptr;
    auto* e = new CLayerInstanceElement();
    e->instanceId = instance->id;
    e->instance = instance;
    instance->layer = layer->id;
    instance->onLayer = true;
    e->ready = true;
    Layer_AddElement(room, layer, e, false);
    return e;
}

void Layer_RemoveInstanceElement(CRoom* room, CLayer* layer, CInstance* instance) {
    if (!room || !layer || !instance || !instance->onLayer) return;
    TakeInstanceElement(Layer_Of(room), layer, instance);
    instance->onLayer = false;
    instance->layer = -1;
    if (layer->dynamic && layer->elements.empty()) Layer_Destroy(room, layer->id);
}

void Layer_RemoveInstanceId(CRoom* room, CLayer* layer, int32_t instanceId) {
    if (!room || !layer || instanceId == -1) return;
    RoomLayers& r = Layer_Of(room);
    for (CLayerElementBase* element : layer->elements) {
        if (element->kind != LAYER_ELEMENT_INSTANCE ||
            static_cast<CLayerInstanceElement*>(element)->instanceId != instanceId)
            continue;
        ForgetElement(r, element);
        UnlinkElement(layer, element);
        delete element;
        break;
    }
    if (layer->dynamic && layer->elements.empty()) Layer_Destroy(room, layer->id);
}

void Layer_PlaceInstance(CLiveRoom* room, CInstance* instance) {
    if (!GameVersion2 || !room || !instance || instance->onLayer) return;
    CLayer* layer = nullptr;
    if (instance->layer == -1) {
        int32_t depth = static_cast<int32_t>(std::trunc(instance->depth));
        layer = Layer_FindByDepth(room, depth, true);
        if (!layer) layer = Layer_CreateDynamic(room, depth);
    } else {
        layer = Layer_FindById(room, instance->layer);
        if (!layer) return;
    }
    Layer_AddInstanceToLayer(room, layer, instance);
}

void Layer_RemoveInstance(CLiveRoom* room, CInstance* instance) {
    if (!instance || !instance->onLayer) return;
    CLayer* layer = Layer_FindById(room, instance->layer);
    if (layer) {
        Layer_RemoveInstanceElement(room, layer, instance);
    } else {
        instance->onLayer = false;
        instance->layer = -1;
    }
}

int32_t Layer_FindInstanceLayer(CLiveRoom* room, int32_t id) {
    RoomLayers* r = Layer_Peek(room);
    if (!r) return -1;
    for (CLayer* layer : r->layers)
        for (CLayerElementBase* element : layer->elements)
            if (element->kind == LAYER_ELEMENT_INSTANCE &&
                static_cast<CLayerInstanceElement*>(element)->instanceId == id)
                return layer->id;
    return -1;
}

bool Layer_AddInstance(CLiveRoom* room, int32_t layerId, CInstance* instance) {
    CLayer* layer = Layer_FindById(room, layerId);
    if (!layer || !instance) return false;
    Layer_RemoveInstance(room, instance);
    return Layer_AddInstanceToLayer(room, layer, instance) != nullptr;
}

int32_t Layer_FindByName(CLiveRoom* room, const char* name) {
    CLayer* layer = Layer_FindLayerByName(room, name);
    return layer ? layer->id : -1;
}

bool Layer_Exists(CLiveRoom* room, int32_t layerId) {
    return Layer_FindById(room, layerId) != nullptr;
}

bool Layer_IsNamed(CLiveRoom* room, int32_t layerId) {
    CLayer* layer = Layer_FindById(room, layerId);
    return layer && !layer->dynamic;
}

void Layer_InstanceDepthChanged(CLiveRoom* room, CInstance* instance) {
    if (!room || !instance || !instance->onLayer) return;
    CLayer* layer = Layer_FindById(room, instance->layer);
    if (!layer) return;
    int32_t depth = static_cast<int32_t>(std::trunc(instance->depth));
    if (depth == layer->depth) return;
    if (layer->elements.size() == 1 && layer->elements.front()->kind == LAYER_ELEMENT_INSTANCE &&
        static_cast<CLayerInstanceElement*>(layer->elements.front())->instance == instance) {
        Layer_SetDepth(room, layer, depth, true);
        return;
    }
    Layer_RemoveInstance(room, instance);
    instance->layer = -1;
    Layer_PlaceInstance(room, instance);
}

// ---- Room start, room end, copies ----

void Layer_CopyRoomLayers(CRoom* dest, const CRoom* source) {
    if (!dest) return;
    Layer_DeleteAll(dest);
    RoomLayers* s = Layer_Peek(source);
    if (!s || source == dest) return;
    RoomLayers& d = Layer_Of(dest);
    for (const CLayer* from : s->layers) {
        auto* layer = new CLayer();
        layer->id = from->id;
        layer->depth = from->depth;
        layer->x = from->x;
        layer->y = from->y;
        layer->hspeed = from->hspeed;
        layer->vspeed = from->vspeed;
        layer->visible = from->visible;
        layer->beginScript = from->beginScript;
        layer->endScript = from->endScript;
        layer->shader = from->shader;
        layer->hasName = from->hasName;
        layer->name = from->name;
        for (const CLayerElementBase* element : from->elements) {
            CLayerElementBase* copy = CopyElement(element);
            if (copy) Layer_AppendElement(dest, layer, copy);
        }
        d.layers.push_back(layer);
        d.layerMap[layer->id] = layer;
    }
}

void Layer_CopyRoom(CLiveRoom* room, const CRoom* source) {
    Layer_CopyRoomLayers(room, source);
}

void Layer_BindRoom(CRoom* room) {
    if (!GameVersion2 || !room) return;
    RoomLayers& r = Layer_Of(room);
    for (CLayer* layer : r.layers) {
        layer->elapsed = 0;
        for (CLayerElementBase* element : layer->elements)
            if (!element->ready) Layer_InitElement(room, layer, element);
    }
    // Instance-id map order decides which dynamic layers come first.
    auto* live = static_cast<CLiveRoom*>(room);
    for (int32_t b = 0; b <= InstanceIdMap.Mask(); ++b)
        for (auto* node = InstanceIdMap.BucketHead(b); node; node = node->next)
            if (node->value) Layer_PlaceInstance(live, node->value);
}

void Layer_UnbindRoom(CRoom* room) {
    RoomLayers* r = Layer_Peek(room);
    if (!r) return;
    for (CLayer* layer : r->layers)
        for (CLayerElementBase* element : layer->elements)
            ReleaseRuntime(element);
}

void Layer_PrepareRoom(CLiveRoom* room) {
    Layer_BindRoom(room);
}

void Layer_TidyRoom(CLiveRoom* room) {
    Layer_UnbindRoom(room);
}

void Layer_Animate(CLiveRoom* room) {
    RoomLayers* r = Layer_Peek(room);
    if (!r) return;
    double fps = MasterTimingSource.GetFPS();
    if (fps <= 0) fps = 30;
    const int64_t step = static_cast<int64_t>(1000000.0 / fps);
    for (CLayer* layer : r->layers) {
        layer->elapsed += step;
        layer->x += layer->hspeed;
        layer->y += layer->vspeed;
        for (CLayerElementBase* element : layer->elements) {
            switch (element->kind) {
                case LAYER_ELEMENT_BACKGROUND: {
                    LayerBackground* b = static_cast<CLayerBackgroundElement*>(element)->background;
                    if (b) b->imageIndex += static_cast<float>(b->imageSpeed / fps);
                    break;
                }
                case LAYER_ELEMENT_SPRITE: {
                    auto* s = static_cast<CLayerSpriteElement*>(element);
                    s->imageIndex += static_cast<float>(s->imageSpeed / fps);
                    break;
                }
                case LAYER_ELEMENT_TILEMAP: {
                    auto* t = static_cast<CLayerTilemapElement*>(element);
                    CBackground* set = Background_Get(t->map.tileSet);
                    if (set && set->tileFrameTime > 0 && set->tileFrames > 0)
                        t->map.frame = static_cast<int32_t>((layer->elapsed / set->tileFrameTime) % set->tileFrames);
                    break;
                }
                default:
                    break;
            }
        }
    }
}

// ---- Reading from the game data ----

namespace {

uint32_t Colour24(uint32_t colour) {
    return colour & 0xFFFFFF;
}
float AlphaOf(uint32_t colour) {
    return static_cast<float>(colour >> 24) / 255.0f;
}

// The name at `offset` (0: none).
bool ReadName(GameDataView& file, uint32_t offset, bool* has, std::string* out) {
    *has = false;
    if (offset == 0) return true;
    const char* text = nullptr;
    if (!file.Text(offset, &text, "layer name")) return false;
    *has = text != nullptr;
    if (text) *out = text;
    return true;
}

// A list of record offsets (count, offsets); every record must hold `recordSize` bytes.
bool ReadOffsets(GameDataView& file, uint32_t at, uint32_t recordSize, const char* what,
                 std::vector<uint32_t>* out) {
    uint32_t count = 0;
    if (!file.U32(at, &count, what)) return false;
    if (!file.Contains(static_cast<uint64_t>(at) + 4, static_cast<uint64_t>(count) * 4))
        return file.Fail("the %s list at offset %u holds more entries than the file", what, at);
    out->clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record = 0;
        file.U32(static_cast<uint64_t>(at) + 4 + 4ull * i, &record, what);
        if (record == 0 || !file.Contains(record, recordSize))
            return file.Fail("a %s record at offset %u lies outside the file", what, record);
        out->push_back(record);
    }
    return true;
}

bool LoadBackground(CRoom* room, GameDataView& file, uint32_t r, CLayer* layer) {
    uint32_t w[7] = {};
    float f[2] = {};
    for (uint32_t i = 0; i < 7; ++i)
        if (!file.U32(r + 36 + 4 * i, &w[i], "layer background")) return false;
    if (!file.F32(r + 64, &f[0], "layer background") || !file.F32(r + 68, &f[1], "layer background"))
        return false;
    auto* e = new CLayerBackgroundElement();
    e->background = new LayerBackground();
    LayerBackground& b = *e->background;
    b.visible = w[0] != 0;
    b.foreground = w[1] != 0;
    b.sprite = static_cast<int32_t>(w[2]);
    b.htiled = w[3] != 0;
    b.vtiled = w[4] != 0;
    b.blend = Colour24(w[6]);
    b.alpha = AlphaOf(w[6]);
    b.imageIndex = f[0];
    b.imageSpeed = f[1];
    if (w[5] != 0) {
        CSprite* sprite = Sprite_Get(b.sprite);
        if (sprite) {
            if (sprite->width > 0) b.xscale = static_cast<float>(room->width) / static_cast<float>(sprite->width);
            if (sprite->height > 0)
                b.yscale = static_cast<float>(room->height) / static_cast<float>(sprite->height);
        }
    }
    e->hasName = layer->hasName;
    e->name = layer->name;
    Layer_AddElement(room, layer, e, false);
    return true;
}

bool LoadInstances(CRoom* room, GameDataView& file, uint32_t r, CLayer* layer) {
    uint32_t count = 0;
    if (!file.U32(r + 36, &count, "layer instance count")) return false;
    if (!file.Contains(static_cast<uint64_t>(r) + 40, static_cast<uint64_t>(count) * 4))
        return file.Fail("the instance list of layer %d holds more ids than the file", layer->id);
    for (uint32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        file.I32(static_cast<uint64_t>(r) + 40 + 4ull * i, &id, "layer instance");
        auto* e = new CLayerInstanceElement();
        e->instanceId = id;
        Layer_AddElement(room, layer, e, false);
    }
    return true;
}

bool LoadAssets(CRoom* room, GameDataView& file, uint32_t r, CLayer* layer) {
    uint32_t tileList = 0, spriteList = 0;
    if (!file.U32(r + 36, &tileList, "layer tile list") || !file.U32(r + 40, &spriteList, "layer sprite list"))
        return false;
    std::vector<uint32_t> records;
    if (tileList != 0) {
        if (!ReadOffsets(file, tileList, 48, "layer tile", &records)) return false;
        for (uint32_t t : records) {
            int32_t v[7];
            float s[2];
            uint32_t colour = 0;
            for (int32_t i = 0; i < 7; ++i)
                file.I32(t + 4ull * static_cast<uint32_t>(i), &v[i], "layer tile");
            file.F32(t + 36, &s[0], "layer tile");
            file.F32(t + 40, &s[1], "layer tile");
            file.U32(t + 44, &colour, "layer tile");
            auto* e = new CLayerTileElement();
            e->visible = true;
            e->x = static_cast<float>(v[0]);
            e->y = static_cast<float>(v[1]);
            e->sprite = v[2];
            e->left = v[3];
            e->top = v[4];
            e->width = v[5];
            e->height = v[6];
            e->xscale = s[0];
            e->yscale = s[1];
            e->blend = Colour24(colour);
            e->alpha = AlphaOf(colour);
            Layer_AddElement(room, layer, e, false);
        }
    }
    if (spriteList != 0) {
        if (!ReadOffsets(file, spriteList, 40, "layer sprite", &records)) return false;
        for (uint32_t p : records) {
            uint32_t nameOffset = 0, colour = 0;
            int32_t sprite = 0, x = 0, y = 0;
            float xs = 1, ys = 1, speed = 1, index = 0, angle = 0;
            file.U32(p, &nameOffset, "layer sprite");
            file.I32(p + 4, &sprite, "layer sprite");
            file.I32(p + 8, &x, "layer sprite");
            file.I32(p + 12, &y, "layer sprite");
            file.F32(p + 16, &xs, "layer sprite");
            file.F32(p + 20, &ys, "layer sprite");
            file.U32(p + 24, &colour, "layer sprite");
            file.F32(p + 28, &speed, "layer sprite");
            file.F32(p + 32, &index, "layer sprite");
            file.F32(p + 36, &angle, "layer sprite");
            auto* e = new CLayerSpriteElement();
            if (!ReadName(file, nameOffset, &e->hasName, &e->name)) {
                delete e;
                return false;
            }
            e->sprite = sprite;
            e->x = static_cast<float>(x);
            e->y = static_cast<float>(y);
            e->xscale = xs;
            e->yscale = ys;
            e->blend = Colour24(colour);
            e->alpha = AlphaOf(colour);
            e->imageSpeed = speed;
            e->imageIndex = index;
            e->angle = angle;
            Layer_AddElement(room, layer, e, false);
        }
    }
    return true;
}

bool LoadTilemap(CRoom* room, GameDataView& file, uint32_t r, CLayer* layer) {
    int32_t tileset = 0, width = 0, height = 0;
    if (!file.I32(r + 36, &tileset, "tilemap") || !file.I32(r + 40, &width, "tilemap") ||
        !file.I32(r + 44, &height, "tilemap"))
        return false;
    if (width < 0 || height < 0) return file.Fail("tilemap of layer %d has a negative size", layer->id);
    const uint64_t cells = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (cells > (1u << 26) || !file.Contains(static_cast<uint64_t>(r) + 48, cells * 4))
        return file.Fail("the cells of the tilemap of layer %d do not fit in the file", layer->id);
    auto* e = new CLayerTilemapElement();
    e->map.tileSet = tileset;
    e->map.width = width;
    e->map.height = height;
    e->map.cells.resize(static_cast<size_t>(cells));
    if (cells) std::memcpy(e->map.cells.data(), file.Data() + r + 48, static_cast<size_t>(cells) * 4);
    e->hasName = layer->hasName;
    e->name = layer->name;
    Layer_AddElement(room, layer, e, false);
    return true;
}

}  // namespace

bool Layer_LoadRoomLayers(CRoom* room, GameDataView& file, uint32_t offset) {
    std::vector<uint32_t> records;
    if (!ReadOffsets(file, offset, 36, "layer", &records)) return false;
    for (uint32_t r : records) {
        uint32_t nameOffset = 0, type = 0, visible = 0;
        int32_t id = 0, depth = 0;
        float v[4] = {};
        file.U32(r, &nameOffset, "layer");
        file.I32(r + 4, &id, "layer");
        file.U32(r + 8, &type, "layer");
        file.I32(r + 12, &depth, "layer");
        for (uint32_t i = 0; i < 4; ++i)
            file.F32(r + 16 + 4 * i, &v[i], "layer");
        file.U32(r + 32, &visible, "layer");
        auto* layer = new CLayer();
        if (!ReadName(file, nameOffset, &layer->hasName, &layer->name)) {
            delete layer;
            return false;
        }
        layer->id = id;
        layer->depth = depth;
        layer->x = v[0];
        layer->y = v[1];
        layer->hspeed = v[2];
        layer->vspeed = v[3];
        layer->visible = visible != 0;
        // The layer joins the room first so that a failure part-way frees what it holds.
        Layer_InsertByDepth(room, layer);
        Layer_MaxLoadedLayerId = std::max(Layer_MaxLoadedLayerId, id);
        bool ok = true;
        switch (type) {
            case 1:
                ok = LoadBackground(room, file, r, layer);
                break;
            case 2:
                ok = LoadInstances(room, file, r, layer);
                break;
            case 3:
                ok = LoadAssets(room, file, r, layer);
                break;
            case 4:
                ok = LoadTilemap(room, file, r, layer);
                break;
            default:
                ok = file.Fail("layer %d of a room has an unknown kind %u", id, type);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// ---- The room of the layer built-ins ----

CRoom* Layer_GetTargetRoom() {
    if (LayerTargetRoom == -1) return CurrentRoom;
    CRoom* room = Room_Get(LayerTargetRoom);
    return room ? room : CurrentRoom;
}

bool Layer_TargetIsCurrent() {
    CRoom* room = Layer_GetTargetRoom();
    return room && room == CurrentRoom;
}
