// The layer built-ins: layers, instances on layers and elements; background and sprite elements;
// tile data words, tilemaps and tile elements. They work on the target room (layer_set_target_room:
// a room resource, else the current room). Every routine first sets its default result; a wrong
// argument count shows a message and leaves it.
#include <algorithm>
#include <cmath>
#include <string>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_ArrayArgs.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/Graphics/Graphics_Tiles.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Layer/Layer.h"
#include "Files/Layer/Layer_Model.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"

namespace {

constexpr const char* kWrongCount = "wrong number of arguments";
constexpr const char* kNoLayerHere = "could not find specified layer in current room\n";
constexpr const char* kNoTilemap = "couldn't find specified tilemap\n";

void Dialog(const char* name, const char* text) {
    std::string message = std::string(name) + "() - " + text;
    Error_ShowMessage(message.c_str(), false);
}
void Console(const char* name, const char* text) {
    TraceConsole->Output("%s() - %s", name, text);
}
// False, after the dialog, when argc is not `want`.
bool Count(int argc, int want, const char* name, const char* text = kWrongCount) {
    if (argc == want) return true;
    Dialog(name, text);
    return false;
}
// The count message of the tile-element built-ins: the name in double quotes.
bool CountQuoted(int argc, int want, const char* name) {
    if (argc == want) return true;
    std::string message = std::string("\"") + name + "\"() - " + kWrongCount;
    Error_ShowMessage(message.c_str(), false);
    return false;
}

bool IsText(const ScriptValue& v) {
    return v.Is(ValueKind::String);
}
bool IsNumberLike(const ScriptValue& v) {
    return v.Is(ValueKind::Real) || v.Is(ValueKind::Int32) || v.Is(ValueKind::Int64) || v.Is(ValueKind::Bool);
}

// A text names the layer; anything else is its id.
CLayer* LayerArg(CRoom* room, ScriptValue* args, int i) {
    if (!room) return nullptr;
    if (IsText(args[i])) return Layer_FindLayerByName(room, QZGS(args, i));
    return Layer_FindById(room, QZGI32(args, i));
}

CLayerElementBase* ElementArg(CRoom* room, ScriptValue* args, int i, int32_t kind, CLayer** layer = nullptr) {
    if (!room || !IsNumberLike(args[i])) return nullptr;
    CLayerElementBase* e = Layer_FindElement(room, QZGI32(args, i), layer);
    return e && (kind == 0 || e->kind == kind) ? e : nullptr;
}

template <typename T, int32_t Kind>
T* Elem(ScriptValue* args, int i) {
    return static_cast<T*>(ElementArg(Layer_GetTargetRoom(), args, i, Kind));
}
LayerBackground* BackgroundArg(ScriptValue* args) {
    auto* e = Elem<CLayerBackgroundElement, LAYER_ELEMENT_BACKGROUND>(args, 0);
    return e ? e->background : nullptr;
}
CLayerSpriteElement* SpriteArg(ScriptValue* args) {
    return Elem<CLayerSpriteElement, LAYER_ELEMENT_SPRITE>(args, 0);
}
CLayerTilemapElement* TilemapArg(ScriptValue* args, CLayer** layer = nullptr) {
    return static_cast<CLayerTilemapElement*>(
        ElementArg(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_TILEMAP, layer));
}
CLayerTileElement* TileArg(ScriptValue* args) {
    return Elem<CLayerTileElement, LAYER_ELEMENT_TILE>(args, 0);
}

void Real(ScriptValue* result, double v) {
    Result_SetReal(result, v);
}

// Deletes the element of any kind, and its layer when dynamic and now empty.
void DestroyElement(ScriptValue* args) {
    CRoom* room = Layer_GetTargetRoom();
    if (!room || !IsNumberLike(args[0])) return;
    Layer_DestroyElementById(room, QZGI32(args, 0));
}

// ---- Layers ----

BUILTIN(F_LayerGetId) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_get_id")) return;
    const char* name = QZGS(args, 0);
    CLayer* layer = Layer_FindLayerByName(Layer_GetTargetRoom(), name);
    if (layer) Real(result, layer->id);
}
BUILTIN(F_LayerGetDepth) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_get_depth")) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer) return Console("layer_get_depth", "layer not found in current room\n");
    Real(result, layer->depth);
}
BUILTIN(F_LayerCreate) {
    Real(result, -1);
    if (argc < 1) return Dialog("layer_create", "must have at least 1 argument");
    int32_t depth = QZGI32(args, 0);
    const char* name = argc >= 2 ? QZGS(args, 1) : nullptr;
    CLayer* layer = Layer_Create(Layer_GetTargetRoom(), depth, name);
    if (!layer) return Dialog("layer_create", "can't create layer");
    Real(result, layer->id);
}
BUILTIN(F_LayerDestroy) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_destroy")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArg(room, args, 0);
    if (!layer) return Console("layer_destroy", "layer not found in current room\n");
    Layer_Destroy(room, layer->id);
}
BUILTIN(F_LayerAddInstance) {
    Real(result, -1);
    if (!Count(argc, 2, "layer_add_instance")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArg(room, args, 0);
    if (!layer) return Dialog("layer_add_instance", "could not find specified layer in current room");
    int32_t id = QZGI32(args, 1);
    if (room == CurrentRoom) {
        CInstance* instance = Instance_FindById(id);
        if (!instance) return Dialog("layer_add_instance", "could not find specified instance");
        Layer_RemoveInstance(CurrentRoom, instance);
        Layer_AddInstanceToLayer(room, layer, instance);
        return;
    }
    int32_t holder = -1;
    for (CLayer* other : Layer_Of(room).layers)
        for (CLayerElementBase* e : other->elements)
            if (holder == -1 && e->kind == LAYER_ELEMENT_INSTANCE &&
                static_cast<CLayerInstanceElement*>(e)->instanceId == id)
                holder = other->id;
    if (holder != -1) Layer_RemoveInstanceId(room, Layer_FindById(room, holder), id);
    auto* e = new CLayerInstanceElement();
    e->instanceId = id;
    Layer_AddElement(room, layer, e, false);
}
BUILTIN(F_LayerRemoveInstance) {
    Real(result, -1);
    if (!Count(argc, 2, "layer_remove_instance")) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer) return Dialog("layer_remove_instance", "could not find specified layer in current room");
    CInstance* instance = Instance_FindById(QZGI32(args, 1));
    if (!instance) return Dialog("layer_remove_instance", "could not find specified instance");
    if (!instance->onLayer) return Console("layer_remove_instance", "instance not on any layer\n");
    if (instance->layer != layer->id) return Console("layer_remove_instance", "instance not on specified layer\n");
    Layer_RemoveInstanceElement(CurrentRoom, layer, instance);
}
BUILTIN(F_LayerHasInstance) {
    Real(result, -1);
    if (!Count(argc, 2, "layer_has_instance")) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer) return Console("layer_has_instance", kNoLayerHere);
    CInstance* instance = Instance_FindById(QZGI32(args, 1));
    if (!instance) return Console("layer_has_instance", "could not find specified instance\n");
    if (instance->onLayer && instance->layer == layer->id) Real(result, 1);
}
BUILTIN(F_LayerSetVisible) {
    Real(result, -1);
    if (!Count(argc, 2, "layer_set_visible")) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer) return Console("layer_set_visible", kNoLayerHere);
    layer->visible = QZGB(args, 1);
}
BUILTIN(F_LayerGetVisible) {
    Real(result, 0);
    if (!Count(argc, 1, "layer_get_visible")) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer) return Console("layer_get_visible", kNoLayerHere);
    Real(result, layer->visible ? 1 : 0);
}
BUILTIN(F_LayerExists) {
    Real(result, 0);
    if (!Count(argc, 1, "layer_exists")) return;
    if (LayerArg(Layer_GetTargetRoom(), args, 0)) Real(result, 1);
}

// Setters and getters of one layer field; silent when the layer is missing.
template <float CLayer::*Field>
void SetLayerFloat(ScriptValue* result, int argc, ScriptValue* args, const char* name) {
    Real(result, -1);
    if (!Count(argc, 2, name)) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (layer) layer->*Field = QZGF(args, 1);
}
template <int32_t CLayer::*Field>
void SetLayerInt(ScriptValue* result, int argc, ScriptValue* args, const char* name) {
    Real(result, -1);
    if (!Count(argc, 2, name)) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (layer) layer->*Field = QZGI32(args, 1);
}
template <typename T, T CLayer::*Field>
void GetLayerField(ScriptValue* result, int argc, ScriptValue* args, const char* name, double fallback) {
    Real(result, fallback);
    if (!Count(argc, 1, name)) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (layer) Real(result, static_cast<double>(layer->*Field));
}

#define LAYER_SET_F(fn, name, field) \
    BUILTIN(fn) { SetLayerFloat<&CLayer::field>(result, argc, args, name); }
#define LAYER_SET_I(fn, name, field) \
    BUILTIN(fn) { SetLayerInt<&CLayer::field>(result, argc, args, name); }
#define LAYER_GET(fn, name, type, field, fallback) \
    BUILTIN(fn) { GetLayerField<type, &CLayer::field>(result, argc, args, name, fallback); }

LAYER_SET_F(F_LayerX, "layer_x", x)
LAYER_SET_F(F_LayerY, "layer_y", y)
LAYER_GET(F_LayerGetX, "layer_get_x", float, x, 0)
LAYER_GET(F_LayerGetY, "layer_get_y", float, y, 0)
LAYER_SET_F(F_LayerHspeed, "layer_hspeed", hspeed)
LAYER_SET_F(F_LayerVspeed, "layer_vspeed", vspeed)
LAYER_GET(F_LayerGetHspeed, "layer_get_hspeed", float, hspeed, 0)
LAYER_GET(F_LayerGetVspeed, "layer_get_vspeed", float, vspeed, 0)
LAYER_SET_I(F_LayerScriptBegin, "layer_script_begin", beginScript)
LAYER_SET_I(F_LayerScriptEnd, "layer_script_end", endScript)
LAYER_SET_I(F_LayerShader, "layer_shader", shader)
LAYER_GET(F_LayerGetScriptBegin, "layer_get_script_begin", int32_t, beginScript, -1)
LAYER_GET(F_LayerGetScriptEnd, "layer_get_script_end", int32_t, endScript, -1)
LAYER_GET(F_LayerGetShader, "layer_get_shader", int32_t, shader, -1)

BUILTIN(F_LayerSetTargetRoom) {
    if (argc > 0) LayerTargetRoom = QZGI32(args, 0);
}
BUILTIN(F_LayerGetTargetRoom) {
    Real(result, LayerTargetRoom);
}
BUILTIN(F_LayerResetTargetRoom) {
    LayerTargetRoom = -1;
}
BUILTIN(F_LayerGetAll) {
    Real(result, -1);
    if (!Count(argc, 0, "layer_get_all", "doesn't take any arguments")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    std::vector<double> ids;
    for (CLayer* layer : Layer_Of(room).layers)
        if (!layer->dynamic) ids.push_back(layer->id);
    Result_SetRealArray(result, ids.data(), static_cast<int32_t>(ids.size()));
}
BUILTIN(F_LayerGetAllElements) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_get_all_elements", "takes one argument")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    CLayer* layer = LayerArg(room, args, 0);
    if (!layer) return Console("layer_get_all_elements", "can't find specified layer\n");
    std::vector<double> ids;
    for (CLayerElementBase* e : layer->elements)
        ids.push_back(e->id);
    Result_SetRealArray(result, ids.data(), static_cast<int32_t>(ids.size()));
}
BUILTIN(F_LayerGetName) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_get_name", "takes a layer name or ID")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    CLayer* layer = LayerArg(room, args, 0);
    if (!layer) return Console("layer_get_name", "can't find specified layer\n");
    Result_SetString(result, layer->hasName ? layer->name.c_str() : "");
}
BUILTIN(F_LayerDepth) {
    Real(result, -1);
    if (!Count(argc, 2, "layer_depth", "wrong number of parameters")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    CLayer* layer = LayerArg(room, args, 0);
    if (!layer) return Console("layer_depth", "can't find specified layer\n");
    int32_t depth = QZGI32(args, 1);
    if (depth == layer->depth) return;
    Layer_SetDepth(room, layer, depth, false);
    for (CLayerElementBase* e : layer->elements) {
        if (e->kind != LAYER_ELEMENT_INSTANCE) continue;
        CInstance* instance = static_cast<CLayerInstanceElement*>(e)->instance;
        if (!instance) continue;
        instance->depth = static_cast<float>(depth);
        DepthSortList_Add(instance);
    }
}
// The element queries: the room and element lookups with their console messages.
CLayerElementBase* QueryElement(ScriptValue* args, const char* name) {
    CRoom* room = Layer_GetTargetRoom();
    if (!room) {
        Console(name, "room is invalid\n");
        return nullptr;
    }
    CLayerElementBase* e = ElementArg(room, args, 0, 0);
    if (!e) Console(name, "can't find specified element\n");
    return e;
}
BUILTIN(F_LayerGetElementLayer) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_get_element_layer", "takes a single parameter")) return;
    CLayerElementBase* e = QueryElement(args, "layer_get_element_layer");
    if (!e) return;
    if (!e->layer) return Console("layer_get_element_layer", "element is not on a valid layer\n");
    Real(result, e->layer->id);
}
BUILTIN(F_LayerGetElementType) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_get_element_type", "takes a single parameter")) return;
    CLayerElementBase* e = QueryElement(args, "layer_get_element_type");
    if (e) Real(result, e->kind);
}
BUILTIN(F_LayerElementMove) {
    Real(result, -1);
    if (!Count(argc, 2, "layer_element_move", "takes two parameters")) return;
    CLayerElementBase* e = QueryElement(args, "layer_element_move");
    if (!e) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* target = IsNumberLike(args[1]) ? Layer_FindById(room, QZGI32(args, 1)) : nullptr;
    if (!target) return Console("layer_element_move", "can't find target layer\n");
    Layer_MoveElement(room, e, target);
}
BUILTIN(F_LayerForceDrawDepth) {
    if (!Count(argc, 2, "layer_force_draw_depth", "takes two parameters")) return;
    LayerDepthForced = QZGB(args, 0);
    LayerForcedDepth = QZGI32(args, 1);
}
BUILTIN(F_LayerIsDrawDepthForced) {
    Real(result, LayerDepthForced ? 1 : 0);
}
BUILTIN(F_LayerGetForcedDepth) {
    Real(result, LayerForcedDepth);
}

// ---- Background and sprite elements ----

// The element of `kind` with that id, found by a linear scan of the layer.
void ExistsInLayer(ScriptValue* result, int argc, ScriptValue* args, const char* name, int32_t kind) {
    Real(result, 0);
    if (!Count(argc, 2, name)) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer || !IsNumberLike(args[1])) return;
    CLayerElementBase* e = Layer_FindElementInLayer(layer, QZGI32(args, 1));
    if (e && e->kind == kind) Real(result, 1);
}

BUILTIN(F_LayerBackgroundGetId) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_background_get_id")) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer || !layer->hasName) return;
    CLayerElementBase* e = Layer_FindElementByName(layer, layer->name.c_str());
    if (e && e->kind == LAYER_ELEMENT_BACKGROUND) Real(result, e->id);
}
BUILTIN(F_LayerBackgroundExists) {
    ExistsInLayer(result, argc, args, "layer_background_exists", LAYER_ELEMENT_BACKGROUND);
}
BUILTIN(F_LayerBackgroundCreate) {
    Real(result, -1);
    if (!Count(argc, 2, "layer_background_create")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArg(room, args, 0);
    if (!layer) return Console("layer_background_create", "could not find specified layer in current room");
    auto* e = new CLayerBackgroundElement();
    e->background = new LayerBackground();
    e->background->sprite = QZGI32(args, 1);
    Real(result, Layer_AddElement(room, layer, e, room == CurrentRoom));
}
BUILTIN(F_LayerBackgroundDestroy) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_background_destroy")) return;
    DestroyElement(args);
}
BUILTIN(F_LayerSpriteGetId) {
    Real(result, -1);
    if (!Count(argc, 2, "layer_sprite_get_id")) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    const char* name = QZGS(args, 1);
    CLayerElementBase* e = Layer_FindElementByName(layer, name);
    if (e && e->kind == LAYER_ELEMENT_SPRITE) Real(result, e->id);
}
BUILTIN(F_LayerSpriteExists) {
    ExistsInLayer(result, argc, args, "layer_sprite_exists", LAYER_ELEMENT_SPRITE);
}
BUILTIN(F_LayerSpriteCreate) {
    Real(result, -1);
    if (!Count(argc, 4, "layer_sprite_create")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArg(room, args, 0);
    if (!layer) return Console("layer_sprite_create", kNoLayerHere);
    auto* e = new CLayerSpriteElement();
    e->x = QZGF(args, 1);
    e->y = QZGF(args, 2);
    e->sprite = QZGI32(args, 3);
    Real(result, Layer_AddElement(room, layer, e, room == CurrentRoom));
}
BUILTIN(F_LayerSpriteDestroy) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_sprite_destroy")) return;
    DestroyElement(args);
}

// Field setters and getters of background (through LayerBackground) and sprite elements.
template <typename Record, typename T, T Record::*Field, Record* (*Find)(ScriptValue*), T (*Read)(ScriptValue*, int)>
void SetField(ScriptValue* result, int argc, ScriptValue* args, const char* name) {
    Real(result, -1);
    if (!Count(argc, 2, name)) return;
    Record* r = Find(args);
    if (r) r->*Field = Read(args, 1);
}
template <typename Record, typename T, T Record::*Field, Record* (*Find)(ScriptValue*)>
void GetField(ScriptValue* result, int argc, ScriptValue* args, const char* name, double fallback) {
    Real(result, -1);
    if (!Count(argc, 1, name)) return;
    Real(result, fallback);
    Record* r = Find(args);
    if (r) Real(result, static_cast<double>(r->*Field));
}
uint32_t ReadColour(ScriptValue* args, int i) {
    return static_cast<uint32_t>(QZGI32(args, i));
}
// layer_tile_blend reads its colour as a float truncated to an integer.
uint32_t ReadColourTruncated(ScriptValue* args, int i) {
    float f = QZGF(args, i);
    if (!(std::fabs(f) < 4294967296.0f)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(f));
}
bool ReadFlagNonZero(ScriptValue* args, int i) {
    return QZGF(args, i) != 0.0f;
}

#define BG_SET(fn, name, type, field, read) \
    BUILTIN(fn) { SetField<LayerBackground, type, &LayerBackground::field, BackgroundArg, read>(result, argc, args, name); }
#define BG_GET(fn, name, type, field, fallback) \
    BUILTIN(fn) { GetField<LayerBackground, type, &LayerBackground::field, BackgroundArg>(result, argc, args, name, fallback); }
#define SP_SET(fn, name, type, field, read) \
    BUILTIN(fn) { SetField<CLayerSpriteElement, type, &CLayerSpriteElement::field, SpriteArg, read>(result, argc, args, name); }
#define SP_GET(fn, name, type, field, fallback) \
    BUILTIN(fn) { GetField<CLayerSpriteElement, type, &CLayerSpriteElement::field, SpriteArg>(result, argc, args, name, fallback); }

BG_SET(F_LayerBackgroundVisible, "layer_background_visible", bool, visible, QZGB)
BG_SET(F_LayerBackgroundChange, "layer_background_change", int32_t, sprite, QZGI32)
BG_SET(F_LayerBackgroundHtiled, "layer_background_htiled", bool, htiled, QZGB)
BG_SET(F_LayerBackgroundVtiled, "layer_background_vtiled", bool, vtiled, QZGB)
BG_SET(F_LayerBackgroundXscale, "layer_background_xscale", float, xscale, QZGF)
BG_SET(F_LayerBackgroundYscale, "layer_background_yscale", float, yscale, QZGF)
BG_SET(F_LayerBackgroundBlend, "layer_background_blend", uint32_t, blend, ReadColour)
BG_SET(F_LayerBackgroundAlpha, "layer_background_alpha", float, alpha, QZGF)
BG_SET(F_LayerBackgroundIndex, "layer_background_index", float, imageIndex, QZGF)
BG_SET(F_LayerBackgroundSpeed, "layer_background_speed", float, imageSpeed, QZGF)
BG_GET(F_LayerBackgroundGetVisible, "layer_background_get_visible", bool, visible, 1)
BG_GET(F_LayerBackgroundGetSprite, "layer_background_get_sprite", int32_t, sprite, -1)
BG_GET(F_LayerBackgroundGetHtiled, "layer_background_get_htiled", bool, htiled, 0)
BG_GET(F_LayerBackgroundGetVtiled, "layer_background_get_vtiled", bool, vtiled, 0)
BG_GET(F_LayerBackgroundGetXscale, "layer_background_get_xscale", float, xscale, 1)
BG_GET(F_LayerBackgroundGetYscale, "layer_background_get_yscale", float, yscale, 1)
BG_GET(F_LayerBackgroundGetAlpha, "layer_background_get_alpha", float, alpha, 0)
BG_GET(F_LayerBackgroundGetIndex, "layer_background_get_index", float, imageIndex, -1)
BG_GET(F_LayerBackgroundGetSpeed, "layer_background_get_speed", float, imageSpeed, 0)
// A background's blend reads back signed.
BUILTIN(F_LayerBackgroundGetBlend) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_background_get_blend")) return;
    Real(result, 0);
    LayerBackground* b = BackgroundArg(args);
    if (b) Real(result, static_cast<int32_t>(b->blend));
}

SP_SET(F_LayerSpriteChange, "layer_sprite_change", int32_t, sprite, QZGI32)
SP_SET(F_LayerSpriteIndex, "layer_sprite_index", float, imageIndex, QZGF)
SP_SET(F_LayerSpriteSpeed, "layer_sprite_speed", float, imageSpeed, QZGF)
SP_SET(F_LayerSpriteXscale, "layer_sprite_xscale", float, xscale, QZGF)
SP_SET(F_LayerSpriteYscale, "layer_sprite_yscale", float, yscale, QZGF)
SP_SET(F_LayerSpriteAngle, "layer_sprite_angle", float, angle, QZGF)
SP_SET(F_LayerSpriteBlend, "layer_sprite_blend", uint32_t, blend, ReadColour)
SP_SET(F_LayerSpriteAlpha, "layer_sprite_alpha", float, alpha, QZGF)
SP_SET(F_LayerSpriteX, "layer_sprite_x", float, x, QZGF)
SP_SET(F_LayerSpriteY, "layer_sprite_y", float, y, QZGF)
SP_GET(F_LayerSpriteGetSprite, "layer_sprite_get_sprite", int32_t, sprite, -1)
SP_GET(F_LayerSpriteGetIndex, "layer_sprite_get_index", float, imageIndex, -1)
SP_GET(F_LayerSpriteGetSpeed, "layer_sprite_get_speed", float, imageSpeed, 0)
SP_GET(F_LayerSpriteGetXscale, "layer_sprite_get_xscale", float, xscale, 1)
SP_GET(F_LayerSpriteGetYscale, "layer_sprite_get_yscale", float, yscale, 1)
SP_GET(F_LayerSpriteGetAngle, "layer_sprite_get_angle", float, angle, 0)
SP_GET(F_LayerSpriteGetBlend, "layer_sprite_get_blend", uint32_t, blend, 0)
SP_GET(F_LayerSpriteGetAlpha, "layer_sprite_get_alpha", float, alpha, 0)
SP_GET(F_LayerSpriteGetX, "layer_sprite_get_x", float, x, 0)
SP_GET(F_LayerSpriteGetY, "layer_sprite_get_y", float, y, 0)

// ---- Tile data words ----

constexpr uint32_t kIndexMask = TILE_INDEX_MASK;
constexpr uint32_t kFlagsMask = 0xFFF80000u;

uint32_t Word(ScriptValue* args, int i) {
    return static_cast<uint32_t>(QZGI32(args, i));
}
void SetWord(ScriptValue* result, uint32_t word) {
    Real(result, static_cast<int32_t>(word));
}

BUILTIN(F_TilemapSetGlobalMask) {
    Real(result, -1);
    if (!Count(argc, 1, "tilemap_set_global_mask")) return;
    g_TileGlobalMask = QZGU32(args, 0);
}
BUILTIN(F_TilemapGetGlobalMask) {
    Real(result, g_TileGlobalMask);
}
BUILTIN(F_TileSetEmpty) {
    Real(result, -1);
    if (!Count(argc, 1, "tile_set_empty")) return;
    SetWord(result, Word(args, 0) & kFlagsMask);
}
BUILTIN(F_TileSetIndex) {
    Real(result, -1);
    if (!Count(argc, 2, "tile_set_index")) return;
    uint32_t data = Word(args, 0);
    SetWord(result, Word(args, 1) | (data & kFlagsMask));
}
template <uint32_t Bit>
void SetBit(ScriptValue* result, int argc, ScriptValue* args, const char* name) {
    Real(result, -1);
    if (!Count(argc, 2, name)) return;
    uint32_t data = Word(args, 0);
    SetWord(result, QZGF(args, 1) > 0.5f ? (data | Bit) : (data & ~Bit));
}
BUILTIN(F_TileSetFlip) {
    SetBit<TILE_FLIP>(result, argc, args, "tile_set_flip");
}
BUILTIN(F_TileSetMirror) {
    SetBit<TILE_MIRROR>(result, argc, args, "tile_set_mirror");
}
BUILTIN(F_TileSetRotate) {
    SetBit<TILE_ROTATE>(result, argc, args, "tile_set_rotate");
}
// The getters' count messages name them the older way.
void GetBits(ScriptValue* result, int argc, ScriptValue* args, const char* message, uint32_t mask, int shift) {
    Real(result, -1);
    if (argc != 1) {
        Error_ShowMessage(message, false);
        return;
    }
    Real(result, (Word(args, 0) & mask) >> shift);
}
BUILTIN(F_TileGetEmpty) {
    Real(result, -1);
    if (argc != 1) {
        Error_ShowMessage("tilemap_tile_get_empty() - wrong number of arguments", false);
        return;
    }
    Real(result, (Word(args, 0) & kIndexMask) == 0 ? 1 : 0);
}
BUILTIN(F_TileGetIndex) {
    GetBits(result, argc, args, "tilemap_tile_get_index() - wrong number of arguments", kIndexMask, 0);
}
BUILTIN(F_TileGetFlip) {
    GetBits(result, argc, args, "tilemap_tile_get_flip() - wrong number of arguments", TILE_FLIP, 29);
}
BUILTIN(F_TileGetMirror) {
    GetBits(result, argc, args, "tilemap_tile_get_mirror() - wrong number of arguments", TILE_MIRROR, 28);
}
BUILTIN(F_TileGetRotate) {
    GetBits(result, argc, args, "tilemap_tile_get_rotate() - wrong number of arguments", TILE_ROTATE, 30);
}
BUILTIN(F_DrawTile) {
    Real(result, -1);
    if (!Count(argc, 5, "draw_tile")) return;
    int32_t tileset = QZGI32(args, 0);
    uint32_t data = Word(args, 1);
    int32_t frame = QZGI32(args, 2);
    float x = QZGF(args, 3), y = QZGF(args, 4);
    CBackground* set = Background_Get(tileset);
    if (!set) return Console("draw_tile", kNoTilemap);
    if (static_cast<int64_t>(data & kIndexMask) >= set->tileCount)
        return Console("draw_tile", "tile index outside tile set count\n");
    GR_DrawTile(g_Transforms.visibleArea, tileset, data, frame, x, y, self ? self->depth : 0.0f);
}

// ---- Tilemaps ----

// Cells made by layer_tilemap_create: more than this is refused like a size of 0.
constexpr int64_t kMaxTilemapCells = int64_t(1) << 24;

BUILTIN(F_LayerTilemapGetId) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_tilemap_get_id")) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer) return Console("layer_tilemap_get_id", "specified tilemap not found\n");
    if (!layer->hasName) return;
    CLayerElementBase* e = Layer_FindElementByName(layer, layer->name.c_str());
    if (e && e->kind == LAYER_ELEMENT_TILEMAP) Real(result, e->id);
}
BUILTIN(F_LayerTilemapExists) {
    Real(result, 0);
    if (!Count(argc, 2, "layer_tilemap_exists")) return;
    CLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer) return Console("layer_tilemap_exists", "specified tilemap not found\n");
    CLayerElementBase* e = IsNumberLike(args[1]) ? Layer_FindElementInLayer(layer, QZGI32(args, 1)) : nullptr;
    if (e && e->kind == LAYER_ELEMENT_TILEMAP) Real(result, 1);
}
BUILTIN(F_LayerTilemapCreate) {
    Real(result, -1);
    if (!Count(argc, 6, "layer_tilemap_create")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArg(room, args, 0);
    if (!layer) return Console("layer_tilemap_create", kNoLayerHere);
    auto* e = new CLayerTilemapElement();
    e->map.x = QZGF(args, 1);
    e->map.y = QZGF(args, 2);
    e->map.tileSet = QZGI32(args, 3);
    e->map.width = QZGI32(args, 4);
    e->map.height = QZGI32(args, 5);
    const int64_t cells = static_cast<int64_t>(e->map.width) * e->map.height;
    if (e->map.width > 0 && e->map.height > 0 && cells <= kMaxTilemapCells)
        e->map.cells.assign(static_cast<size_t>(cells), 0u);
    Real(result, Layer_AddElement(room, layer, e, room == CurrentRoom));
}
BUILTIN(F_LayerTilemapDestroy) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_tilemap_destroy")) return;
    DestroyElement(args);
}

template <typename T, T TilemapElement::*Field, T (*Read)(ScriptValue*, int)>
void SetMapField(ScriptValue* result, int argc, ScriptValue* args, const char* name) {
    Real(result, -1);
    if (!Count(argc, 2, name)) return;
    CLayerTilemapElement* e = TilemapArg(args);
    if (e) e->map.*Field = Read(args, 1);
}
template <typename T, T TilemapElement::*Field>
void GetMapField(ScriptValue* result, int argc, ScriptValue* args, const char* name) {
    Real(result, -1);
    if (!Count(argc, 1, name)) return;
    CLayerTilemapElement* e = TilemapArg(args);
    if (e) Real(result, static_cast<double>(e->map.*Field));
}
BUILTIN(F_TilemapTileset) {
    SetMapField<int32_t, &TilemapElement::tileSet, QZGI32>(result, argc, args, "tilemap_tileset");
}
BUILTIN(F_TilemapX) {
    SetMapField<float, &TilemapElement::x, QZGF>(result, argc, args, "tilemap_x");
}
BUILTIN(F_TilemapY) {
    SetMapField<float, &TilemapElement::y, QZGF>(result, argc, args, "tilemap_y");
}
BUILTIN(F_TilemapGetTileset) {
    GetMapField<int32_t, &TilemapElement::tileSet>(result, argc, args, "tilemap_get_tileset");
}
BUILTIN(F_TilemapGetWidth) {
    GetMapField<int32_t, &TilemapElement::width>(result, argc, args, "tilemap_get_width");
}
BUILTIN(F_TilemapGetHeight) {
    GetMapField<int32_t, &TilemapElement::height>(result, argc, args, "tilemap_get_height");
}
BUILTIN(F_TilemapGetX) {
    GetMapField<float, &TilemapElement::x>(result, argc, args, "tilemap_get_x");
}
BUILTIN(F_TilemapGetY) {
    GetMapField<float, &TilemapElement::y>(result, argc, args, "tilemap_get_y");
}
void TileSize(ScriptValue* result, int argc, ScriptValue* args, const char* name, bool width) {
    Real(result, -1);
    if (!Count(argc, 1, name)) return;
    CLayerTilemapElement* e = TilemapArg(args);
    if (!e) return;
    CBackground* set = Background_Get(e->map.tileSet);
    if (!set) return Dialog(name, "could not find tileset for this map");
    Real(result, width ? set->tileWidth : set->tileHeight);
}
BUILTIN(F_TilemapGetTileWidth) {
    TileSize(result, argc, args, "tilemap_get_tile_width", true);
}
BUILTIN(F_TilemapGetTileHeight) {
    TileSize(result, argc, args, "tilemap_get_tile_height", false);
}

// The cell coordinates checked in x-first order; false after the console message.
bool CellInside(const TilemapElement& map, int32_t x, int32_t y, const char* name) {
    if (x < 0) return Console(name, "x coordinate smaller than 0\n"), false;
    if (x >= map.width) return Console(name, "x coordinate larger than tilemap width\n"), false;
    if (y < 0) return Console(name, "y coordinate smaller than 0\n"), false;
    if (y >= map.height) return Console(name, "y coordinate larger than tilemap height\n"), false;
    return true;
}
size_t CellIndex(const TilemapElement& map, int32_t x, int32_t y) {
    return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(map.width);
}

BUILTIN(F_TilemapSet) {
    Real(result, -1);
    if (!Count(argc, 4, "tilemap_set", "wrong number of arguments\n")) return;
    CLayerTilemapElement* e = TilemapArg(args);
    if (!e) return Console("tilemap_set", kNoTilemap);
    TilemapElement& map = e->map;
    uint32_t data = Word(args, 1);
    int32_t x = QZGI32(args, 2), y = QZGI32(args, 3);
    if (map.cells.empty()) return Dialog("tilemap_set", "tilemap element corrupted\n");
    if (!CellInside(map, x, y, "tilemap_set")) return;
    CBackground* set = Background_Get(map.tileSet);
    if (set && static_cast<int64_t>(data & kIndexMask) >= set->tileCount)
        return Console("tilemap_set", "tile index outside tile set count\n");
    map.cells[CellIndex(map, x, y)] = data;
}
BUILTIN(F_TilemapGet) {
    Real(result, -1);
    if (!Count(argc, 3, "tilemap_get")) return;
    CLayerTilemapElement* e = TilemapArg(args);
    if (!e) return Console("tilemap_get", kNoTilemap);
    TilemapElement& map = e->map;
    int32_t x = QZGI32(args, 1), y = QZGI32(args, 2);
    if (map.cells.empty()) return Dialog("tilemap_get", "tilemap element corrupted");
    if (!CellInside(map, x, y, "tilemap_get")) return;
    Real(result, map.cells[CellIndex(map, x, y)]);
}

enum class PixelOp { Set, Get, CellX, CellY };

// The cell under a room pixel: the map's corner is its position plus its layer's offset.
void AtPixel(ScriptValue* result, int argc, ScriptValue* args, const char* name, PixelOp op) {
    Real(result, -1);
    const int want = op == PixelOp::Set ? 4 : 3;
    if (!Count(argc, want, name)) return;
    CLayer* layer = nullptr;
    CLayerTilemapElement* e = TilemapArg(args, &layer);
    if (!e || !layer) return Console(name, kNoTilemap);
    TilemapElement& map = e->map;
    const bool set = op == PixelOp::Set;
    const int first = set ? 2 : 1;
    uint32_t data = set ? Word(args, 1) : 0;
    float px = QZGF(args, first), py = QZGF(args, first + 1);
    if (map.cells.empty()) return Dialog(name, set ? "tilemap element corrupted\n" : "tilemap element corrupted");
    CBackground* tileset = Background_Get(map.tileSet);
    if (!tileset)
        return Dialog(name, set ? "could not find tileset for this map\n" : "could not find tileset for this map");
    px = px - (map.x + layer->x);
    py = py - (map.y + layer->y);
    const float tw = static_cast<float>(tileset->tileWidth), th = static_cast<float>(tileset->tileHeight);
    if (px < 0 || px >= tw * static_cast<float>(map.width) || py < 0 || py >= th * static_cast<float>(map.height))
        return;
    const float rw = 1.0f / tw, rh = 1.0f / th;
    const float fx = px * rw, fy = py * rh;
    int32_t column = static_cast<int32_t>(fx), row = static_cast<int32_t>(fy);
    if (op == PixelOp::CellX) return Real(result, column);
    if (op == PixelOp::CellY) return Real(result, row);
    column = std::clamp(column, 0, map.width - 1);
    row = std::clamp(row, 0, map.height - 1);
    uint32_t& cell = map.cells[CellIndex(map, column, row)];
    if (op == PixelOp::Get) return Real(result, cell);
    if (static_cast<int64_t>(data & kIndexMask) < tileset->tileCount)
        cell = data;
    else
        Console(name, "tile index outside tile set count\n");
}
BUILTIN(F_TilemapSetAtPixel) {
    AtPixel(result, argc, args, "tilemap_set_at_pixel", PixelOp::Set);
}
BUILTIN(F_TilemapGetAtPixel) {
    AtPixel(result, argc, args, "tilemap_get_at_pixel", PixelOp::Get);
}
BUILTIN(F_TilemapGetCellXAtPixel) {
    AtPixel(result, argc, args, "tilemap_get_cell_x_at_pixel", PixelOp::CellX);
}
BUILTIN(F_TilemapGetCellYAtPixel) {
    AtPixel(result, argc, args, "tilemap_get_cell_y_at_pixel", PixelOp::CellY);
}
BUILTIN(F_TilemapClear) {
    Real(result, -1);
    if (!Count(argc, 2, "tilemap_clear")) return;
    CLayerTilemapElement* e = TilemapArg(args);
    if (!e) return;
    if (e->map.cells.empty()) return Dialog("tilemap_clear", "tilemap element corrupted");
    uint32_t data = Word(args, 1);
    for (uint32_t& cell : e->map.cells)
        cell = data;
}
BUILTIN(F_TilemapDraw) {
    Real(result, -1);
    if (!Count(argc, 3, "tilemap_draw")) return;
    CLayerTilemapElement* e = TilemapArg(args);
    if (!e) return Console("tilemap_draw", kNoTilemap);
    float x = QZGF(args, 1), y = QZGF(args, 2);
    if (e->map.cells.empty()) return Dialog("tilemap_draw", "tilemap element corrupted");
    GR_DrawTilemap(g_Transforms.visibleArea, nullptr, e->map, x, y, self ? self->depth : 0.0f);
}
BUILTIN(F_TilemapSetMask) {
    Real(result, -1);
    if (!Count(argc, 2, "tilemap_set_mask")) return;
    CLayerTilemapElement* e = TilemapArg(args);
    if (!e) return Console("tilemap_set_mask", kNoTilemap);
    e->map.mask = QZGU32(args, 1);
}
BUILTIN(F_TilemapGetMask) {
    Real(result, -1);
    if (!Count(argc, 1, "tilemap_get_mask")) return;
    CLayerTilemapElement* e = TilemapArg(args);
    if (!e) return Console("tilemap_get_mask", kNoTilemap);
    Real(result, e->map.mask);
}
BUILTIN(F_TilemapGetFrame) {
    Real(result, -1);
    if (!Count(argc, 1, "tilemap_get_frame")) return;
    CLayerTilemapElement* e = TilemapArg(args);
    if (!e) return Console("tilemap_get_frame", kNoTilemap);
    Real(result, e->map.frame);
}

// ---- Tile elements ----

BUILTIN(F_LayerTileExists) {
    Real(result, 0);
    if (argc != 1 && argc != 2) return Dialog("layer_tile_exists", "takes one or two parameters");
    CRoom* room = Layer_GetTargetRoom();
    if (argc == 1) {
        if (ElementArg(room, args, 0, 0)) Real(result, 1);
        return;
    }
    CLayer* layer = LayerArg(room, args, 0);
    CLayerElementBase* e = layer && IsNumberLike(args[1]) ? Layer_FindElementInLayer(layer, QZGI32(args, 1)) : nullptr;
    if (e && e->kind == LAYER_ELEMENT_TILE) Real(result, 1);
}
BUILTIN(F_LayerTileCreate) {
    Real(result, -1);
    if (!Count(argc, 8, "layer_tile_create")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArg(room, args, 0);
    if (!layer) return Console("layer_tile_create", kNoLayerHere);
    auto* e = new CLayerTileElement();
    e->x = QZGF(args, 1);
    e->y = QZGF(args, 2);
    e->sprite = QZGI32(args, 3);
    e->left = QZGI32(args, 4);
    e->top = QZGI32(args, 5);
    e->width = QZGI32(args, 6);
    e->height = QZGI32(args, 7);
    e->visible = true;
    Real(result, Layer_AddElement(room, layer, e, room == CurrentRoom));
}
BUILTIN(F_LayerTileDestroy) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_tile_destroy")) return;
    DestroyElement(args);
}
template <typename T, T CLayerTileElement::*Field, T (*Read)(ScriptValue*, int)>
void SetTileField(ScriptValue* result, int argc, ScriptValue* args, const char* name) {
    Real(result, -1);
    if (!CountQuoted(argc, 2, name)) return;
    CLayerTileElement* e = TileArg(args);
    if (e) e->*Field = Read(args, 1);
}
template <typename T, T CLayerTileElement::*Field>
void GetTileField(ScriptValue* result, int argc, ScriptValue* args, const char* name, double fallback) {
    Real(result, -1);
    if (!CountQuoted(argc, 1, name)) return;
    Real(result, fallback);
    CLayerTileElement* e = TileArg(args);
    if (e) Real(result, static_cast<double>(e->*Field));
}
#define TILE_SET(fn, name, type, field, read) \
    BUILTIN(fn) { SetTileField<type, &CLayerTileElement::field, read>(result, argc, args, name); }
#define TILE_GET(fn, name, type, field, fallback) \
    BUILTIN(fn) { GetTileField<type, &CLayerTileElement::field>(result, argc, args, name, fallback); }

TILE_SET(F_LayerTileChange, "layer_tile_change", int32_t, sprite, QZGI32)
TILE_SET(F_LayerTileXscale, "layer_tile_xscale", float, xscale, QZGF)
TILE_SET(F_LayerTileYscale, "layer_tile_yscale", float, yscale, QZGF)
TILE_SET(F_LayerTileBlend, "layer_tile_blend", uint32_t, blend, ReadColourTruncated)
TILE_SET(F_LayerTileAlpha, "layer_tile_alpha", float, alpha, QZGF)
TILE_SET(F_LayerTileX, "layer_tile_x", float, x, QZGF)
TILE_SET(F_LayerTileY, "layer_tile_y", float, y, QZGF)
TILE_SET(F_LayerTileVisible, "layer_tile_visible", bool, visible, ReadFlagNonZero)
TILE_GET(F_LayerTileGetSprite, "layer_tile_get_sprite", int32_t, sprite, -1)
TILE_GET(F_LayerTileGetXscale, "layer_tile_get_xscale", float, xscale, 1)
TILE_GET(F_LayerTileGetYscale, "layer_tile_get_yscale", float, yscale, 1)
TILE_GET(F_LayerTileGetBlend, "layer_tile_get_blend", uint32_t, blend, 0)
TILE_GET(F_LayerTileGetAlpha, "layer_tile_get_alpha", float, alpha, 0)
TILE_GET(F_LayerTileGetX, "layer_tile_get_x", float, x, 0)
TILE_GET(F_LayerTileGetY, "layer_tile_get_y", float, y, 0)
TILE_GET(F_LayerTileGetVisible, "layer_tile_get_visible", bool, visible, 0)

BUILTIN(F_LayerTileRegion) {
    Real(result, -1);
    if (!Count(argc, 5, "layer_tile_region")) return;
    CLayerTileElement* e = TileArg(args);
    if (!e) return;
    e->left = QZGI32(args, 1);
    e->top = QZGI32(args, 2);
    e->width = QZGI32(args, 3);
    e->height = QZGI32(args, 4);
}
BUILTIN(F_LayerTileGetRegion) {
    Real(result, -1);
    if (!Count(argc, 1, "layer_tile_get_region")) return;
    CLayerTileElement* e = TileArg(args);
    if (!e) return;
    const double region[4] = {static_cast<double>(e->left), static_cast<double>(e->top),
                              static_cast<double>(e->width), static_cast<double>(e->height)};
    Result_SetRealArray(result, region, 4);
}

const BuiltinRow kRows[] = {
    {"layer_get_id", F_LayerGetId, 1, 1},
    {"layer_get_depth", F_LayerGetDepth, 1, 1},
    {"layer_create", F_LayerCreate, 2, 1},
    {"layer_destroy", F_LayerDestroy, 1, 1},
    {"layer_add_instance", F_LayerAddInstance, 2, 1},
    {"layer_remove_instance", F_LayerRemoveInstance, 2, 1},
    {"layer_has_instance", F_LayerHasInstance, 2, 1},
    {"layer_set_visible", F_LayerSetVisible, 2, 1},
    {"layer_get_visible", F_LayerGetVisible, 1, 1},
    {"layer_exists", F_LayerExists, 1, 1},
    {"layer_x", F_LayerX, 2, 1},
    {"layer_y", F_LayerY, 2, 1},
    {"layer_get_x", F_LayerGetX, 1, 1},
    {"layer_get_y", F_LayerGetY, 1, 1},
    {"layer_hspeed", F_LayerHspeed, 2, 1},
    {"layer_vspeed", F_LayerVspeed, 2, 1},
    {"layer_get_hspeed", F_LayerGetHspeed, 1, 1},
    {"layer_get_vspeed", F_LayerGetVspeed, 1, 1},
    {"layer_script_begin", F_LayerScriptBegin, 2, 1},
    {"layer_script_end", F_LayerScriptEnd, 2, 1},
    {"layer_shader", F_LayerShader, 2, 1},
    {"layer_get_script_begin", F_LayerGetScriptBegin, 1, 1},
    {"layer_get_script_end", F_LayerGetScriptEnd, 1, 1},
    {"layer_get_shader", F_LayerGetShader, 1, 1},
    {"layer_set_target_room", F_LayerSetTargetRoom, 1, 1},
    {"layer_get_target_room", F_LayerGetTargetRoom, 0, 1},
    {"layer_reset_target_room", F_LayerResetTargetRoom, 0, 1},
    {"layer_get_all", F_LayerGetAll, 0, 1},
    {"layer_get_all_elements", F_LayerGetAllElements, 1, 1},
    {"layer_get_name", F_LayerGetName, 1, 1},
    {"layer_depth", F_LayerDepth, 2, 1},
    {"layer_get_element_layer", F_LayerGetElementLayer, 1, 1},
    {"layer_get_element_type", F_LayerGetElementType, 1, 1},
    {"layer_element_move", F_LayerElementMove, 2, 1},
    {"layer_force_draw_depth", F_LayerForceDrawDepth, 2, 1},
    {"layer_is_draw_depth_forced", F_LayerIsDrawDepthForced, 0, 1},
    {"layer_get_forced_depth", F_LayerGetForcedDepth, 0, 1},
    {"layer_background_get_id", F_LayerBackgroundGetId, 1, 1},
    {"layer_background_exists", F_LayerBackgroundExists, 2, 1},
    {"layer_background_create", F_LayerBackgroundCreate, 2, 1},
    {"layer_background_destroy", F_LayerBackgroundDestroy, 1, 1},
    {"layer_background_visible", F_LayerBackgroundVisible, 2, 1},
    {"layer_background_change", F_LayerBackgroundChange, 2, 1},
    {"layer_background_htiled", F_LayerBackgroundHtiled, 2, 1},
    {"layer_background_vtiled", F_LayerBackgroundVtiled, 2, 1},
    {"layer_background_xscale", F_LayerBackgroundXscale, 2, 1},
    {"layer_background_yscale", F_LayerBackgroundYscale, 2, 1},
    {"layer_background_blend", F_LayerBackgroundBlend, 2, 1},
    {"layer_background_alpha", F_LayerBackgroundAlpha, 2, 1},
    {"layer_background_index", F_LayerBackgroundIndex, 2, 1},
    {"layer_background_speed", F_LayerBackgroundSpeed, 2, 1},
    {"layer_background_get_visible", F_LayerBackgroundGetVisible, 1, 1},
    {"layer_background_get_sprite", F_LayerBackgroundGetSprite, 1, 1},
    {"layer_background_get_htiled", F_LayerBackgroundGetHtiled, 1, 1},
    {"layer_background_get_vtiled", F_LayerBackgroundGetVtiled, 1, 1},
    {"layer_background_get_xscale", F_LayerBackgroundGetXscale, 1, 1},
    {"layer_background_get_yscale", F_LayerBackgroundGetYscale, 1, 1},
    {"layer_background_get_blend", F_LayerBackgroundGetBlend, 1, 1},
    {"layer_background_get_alpha", F_LayerBackgroundGetAlpha, 1, 1},
    {"layer_background_get_index", F_LayerBackgroundGetIndex, 1, 1},
    {"layer_background_get_speed", F_LayerBackgroundGetSpeed, 1, 1},
    {"layer_sprite_get_id", F_LayerSpriteGetId, 2, 1},
    {"layer_sprite_exists", F_LayerSpriteExists, 2, 1},
    {"layer_sprite_create", F_LayerSpriteCreate, 4, 1},
    {"layer_sprite_destroy", F_LayerSpriteDestroy, 1, 1},
    {"layer_sprite_change", F_LayerSpriteChange, 2, 1},
    {"layer_sprite_index", F_LayerSpriteIndex, 2, 1},
    {"layer_sprite_speed", F_LayerSpriteSpeed, 2, 1},
    {"layer_sprite_xscale", F_LayerSpriteXscale, 2, 1},
    {"layer_sprite_yscale", F_LayerSpriteYscale, 2, 1},
    {"layer_sprite_angle", F_LayerSpriteAngle, 2, 1},
    {"layer_sprite_blend", F_LayerSpriteBlend, 2, 1},
    {"layer_sprite_alpha", F_LayerSpriteAlpha, 2, 1},
    {"layer_sprite_x", F_LayerSpriteX, 2, 1},
    {"layer_sprite_y", F_LayerSpriteY, 2, 1},
    {"layer_sprite_get_sprite", F_LayerSpriteGetSprite, 1, 1},
    {"layer_sprite_get_index", F_LayerSpriteGetIndex, 1, 1},
    {"layer_sprite_get_speed", F_LayerSpriteGetSpeed, 1, 1},
    {"layer_sprite_get_xscale", F_LayerSpriteGetXscale, 1, 1},
    {"layer_sprite_get_yscale", F_LayerSpriteGetYscale, 1, 1},
    {"layer_sprite_get_angle", F_LayerSpriteGetAngle, 1, 1},
    {"layer_sprite_get_blend", F_LayerSpriteGetBlend, 1, 1},
    {"layer_sprite_get_alpha", F_LayerSpriteGetAlpha, 1, 1},
    {"layer_sprite_get_x", F_LayerSpriteGetX, 1, 1},
    {"layer_sprite_get_y", F_LayerSpriteGetY, 1, 1},
    {"layer_tilemap_get_id", F_LayerTilemapGetId, 1, 1},
    {"layer_tilemap_exists", F_LayerTilemapExists, 2, 1},
    {"layer_tilemap_create", F_LayerTilemapCreate, 6, 1},
    {"layer_tilemap_destroy", F_LayerTilemapDestroy, 1, 1},
    {"tilemap_tileset", F_TilemapTileset, 2, 1},
    {"tilemap_x", F_TilemapX, 2, 1},
    {"tilemap_y", F_TilemapY, 2, 1},
    {"tilemap_set", F_TilemapSet, 4, 1},
    {"tilemap_set_at_pixel", F_TilemapSetAtPixel, 4, 1},
    {"tilemap_get_tileset", F_TilemapGetTileset, 1, 1},
    {"tilemap_get_tile_width", F_TilemapGetTileWidth, 1, 1},
    {"tilemap_get_tile_height", F_TilemapGetTileHeight, 1, 1},
    {"tilemap_get_width", F_TilemapGetWidth, 1, 1},
    {"tilemap_get_height", F_TilemapGetHeight, 1, 1},
    {"tilemap_get_x", F_TilemapGetX, 1, 1},
    {"tilemap_get_y", F_TilemapGetY, 1, 1},
    {"tilemap_get", F_TilemapGet, 3, 1},
    {"tilemap_get_at_pixel", F_TilemapGetAtPixel, 3, 1},
    {"tilemap_get_cell_x_at_pixel", F_TilemapGetCellXAtPixel, 3, 1},
    {"tilemap_get_cell_y_at_pixel", F_TilemapGetCellYAtPixel, 3, 1},
    {"tilemap_clear", F_TilemapClear, 2, 1},
    {"tilemap_draw", F_TilemapDraw, 3, 1},
    {"draw_tile", F_DrawTile, 5, 1},
    {"tilemap_set_global_mask", F_TilemapSetGlobalMask, 1, 1},
    {"tilemap_get_global_mask", F_TilemapGetGlobalMask, 0, 1},
    {"tilemap_set_mask", F_TilemapSetMask, 2, 1},
    {"tilemap_get_mask", F_TilemapGetMask, 1, 1},
    {"tilemap_get_frame", F_TilemapGetFrame, 1, 1},
    {"tile_set_empty", F_TileSetEmpty, 1, 1},
    {"tile_set_index", F_TileSetIndex, 2, 1},
    {"tile_set_flip", F_TileSetFlip, 2, 1},
    {"tile_set_mirror", F_TileSetMirror, 2, 1},
    {"tile_set_rotate", F_TileSetRotate, 2, 1},
    {"tile_get_empty", F_TileGetEmpty, 1, 1},
    {"tile_get_index", F_TileGetIndex, 1, 1},
    {"tile_get_flip", F_TileGetFlip, 1, 1},
    {"tile_get_mirror", F_TileGetMirror, 1, 1},
    {"tile_get_rotate", F_TileGetRotate, 1, 1},
    {"layer_tile_exists", F_LayerTileExists, 2, 1},
    {"layer_tile_create", F_LayerTileCreate, 8, 1},
    {"layer_tile_destroy", F_LayerTileDestroy, 1, 1},
    {"layer_tile_change", F_LayerTileChange, 2, 1},
    {"layer_tile_xscale", F_LayerTileXscale, 2, 1},
    {"layer_tile_yscale", F_LayerTileYscale, 2, 1},
    {"layer_tile_blend", F_LayerTileBlend, 2, 1},
    {"layer_tile_alpha", F_LayerTileAlpha, 2, 1},
    {"layer_tile_x", F_LayerTileX, 2, 1},
    {"layer_tile_y", F_LayerTileY, 2, 1},
    {"layer_tile_region", F_LayerTileRegion, 5, 1},
    {"layer_tile_visible", F_LayerTileVisible, 2, 1},
    {"layer_tile_get_sprite", F_LayerTileGetSprite, 1, 1},
    {"layer_tile_get_xscale", F_LayerTileGetXscale, 1, 1},
    {"layer_tile_get_yscale", F_LayerTileGetYscale, 1, 1},
    {"layer_tile_get_blend", F_LayerTileGetBlend, 1, 1},
    {"layer_tile_get_alpha", F_LayerTileGetAlpha, 1, 1},
    {"layer_tile_get_x", F_LayerTileGetX, 1, 1},
    {"layer_tile_get_y", F_LayerTileGetY, 1, 1},
    {"layer_tile_get_region", F_LayerTileGetRegion, 1, 1},
    {"layer_tile_get_visible", F_LayerTileGetVisible, 1, 1},
};

}  // namespace

void LayerFunctions_Register() {
    Builtin_AddRows(kRows);
}
