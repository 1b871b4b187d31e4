// Drawing a room through its layers: deepest layer first, each with its shader and its begin and
// end scripts around its elements; and the draw event passes of layered rooms.
#include <algorithm>
#include <cmath>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Value.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Room.h"
#include "Files/Graphics/Graphics_Tiles.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Layer/Layer.h"
#include "Files/Layer/Layer_Model.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Script/Script_Main.h"
#include "Files/Shader/Shader.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

void SetLayerShader(const CLayer* layer) {
    if (layer->shader == -1) return;
    Shader_SetPending(Shader_Get(layer->shader));
    if (Shader_Changed()) Shader_Apply();
}
void ResetLayerShader(const CLayer* layer) {
    if (layer->shader == -1) return;
    GraphicsFlush();
    Shader_SetPending(nullptr);
    if (Shader_Changed()) Shader_Apply();
}

bool Meets(const int32_t* a, float x, float y, float x2, float y2) {
    return a[2] >= std::min(x, x2) && a[3] >= std::min(y, y2) && std::max(x, x2) >= a[0] &&
           std::max(y, y2) >= a[1];
}

void DrawTileFromSprite(const int32_t* area, const CLayer* layer, bool visible, int32_t sprite, float x,
                        float y, int32_t left, int32_t top, int32_t width, int32_t height, float xscale,
                        float yscale, uint32_t blend, float alpha) {
    if (!visible) return;
    CSprite* s = Sprite_Get(sprite);
    if (!s) return;
    if (!Meets(area, x, y, x + static_cast<float>(width) * xscale, y + static_cast<float>(height) * yscale))
        return;
    s->DrawPart(0, static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                static_cast<float>(height), x + layer->x, y + layer->y, xscale, yscale, blend & 0xFFFFFF, alpha);
}

void DrawElement(const int32_t* area, CLayer* layer, CLayerElementBase* element, float depth) {
    switch (element->kind) {
        case LAYER_ELEMENT_BACKGROUND: {
            const LayerBackground* b = static_cast<CLayerBackgroundElement*>(element)->background;
            if (!b || !b->visible) return;
            CSprite* sprite = Sprite_Get(b->sprite);
            if (sprite) {
                sprite->DrawTiled(static_cast<int32_t>(b->imageIndex), layer->x, layer->y, b->xscale, b->yscale,
                                  b->htiled, b->vtiled, static_cast<float>(area[0]), static_cast<float>(area[1]),
                                  static_cast<float>(area[2] - area[0]), static_cast<float>(area[3] - area[1]),
                                  b->blend & 0xFFFFFF, b->alpha);
            } else {
                // No sprite: the colour over the whole visible area.
                float saved = GR_Draw_GetAlpha();
                GR_Draw_SetAlpha(b->alpha);
                int32_t c = static_cast<int32_t>(b->blend & 0xFFFFFF);
                GR_Draw_RectangleColour(static_cast<float>(area[0]), static_cast<float>(area[1]),
                                        static_cast<float>(area[2]), static_cast<float>(area[3]), c, c, c, c, false);
                GR_Draw_SetAlpha(saved);
            }
            return;
        }
        case LAYER_ELEMENT_INSTANCE: {
            CInstance* instance = static_cast<CLayerInstanceElement*>(element)->instance;
            if (instance && GR_InstanceDrawable(instance) && instance->object_index >= 0) GR_DrawInstance(instance);
            return;
        }
        case LAYER_ELEMENT_TILE_LIST:
            for (const RoomTile& t : static_cast<CLayerTileListElement*>(element)->tiles)
                DrawTileFromSprite(area, layer, t.visible, t.background, t.x, t.y, t.left, t.top, t.width,
                                   t.height, t.xscale, t.yscale, static_cast<uint32_t>(t.blend), t.alpha);
            return;
        case LAYER_ELEMENT_SPRITE: {
            auto* s = static_cast<CLayerSpriteElement*>(element);
            CSprite* sprite = Sprite_Get(s->sprite);
            if (sprite)
                SpriteDraw(sprite, static_cast<int32_t>(s->imageIndex), s->x + layer->x, s->y + layer->y, s->xscale,
                           s->yscale, s->angle, s->blend & 0xFFFFFF, s->alpha);
            return;
        }
        case LAYER_ELEMENT_TILEMAP: {
            TileLayerOffset offset{layer->x, layer->y};
            GR_DrawTilemap(area, &offset, static_cast<CLayerTilemapElement*>(element)->map, 0.0f, 0.0f, depth);
            return;
        }
        case LAYER_ELEMENT_PARTICLE_SYSTEM:
            Layer_DrawParticleSystem(static_cast<CLayerParticleElement*>(element)->system);
            return;
        case LAYER_ELEMENT_TILE: {
            auto* t = static_cast<CLayerTileElement*>(element);
            DrawTileFromSprite(area, layer, t->visible, t->sprite, t->x, t->y, t->left, t->top, t->width, t->height,
                               t->xscale, t->yscale, t->blend, t->alpha);
            return;
        }
        default:
            return;
    }
}

}  // namespace

void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t number) {
    if (script == -1) return;
    EventContext saved = CurrentEvent;
    CurrentEvent.event_object = layerId;
    CurrentEvent.event_type = type;
    CurrentEvent.event_number = number;
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    // The hidden instance layer scripts run as: id 0, no object, in no object list.
    CInstance self(0.0f, 0.0f, 0, -1, false);
    Script_Perform(script, &self, &self, 0, &result, nullptr);
    ScriptValue_Release(&result);
    CurrentEvent.event_object = saved.event_object;
    CurrentEvent.event_type = saved.event_type;
    CurrentEvent.event_number = saved.event_number;
}

void Layer_DrawRoom(CRoom* room, const int32_t* area) {
    RoomLayers* r = Layer_Peek(room);
    if (!r) return;
    // A script may change the list while it draws: walk a copy of the ids.
    std::vector<int32_t> ids;
    for (auto it = r->layers.rbegin(); it != r->layers.rend(); ++it)
        ids.push_back((*it)->id);
    for (int32_t id : ids) {
        CLayer* layer = Layer_FindById(room, id);
        if (!layer || !layer->visible) continue;
        const float depth = static_cast<float>(LayerDepthForced ? LayerForcedDepth : layer->depth);
        GR_SetDepth(depth);
        SetLayerShader(layer);
        Layer_RunScript(id, layer->beginScript, 8, 0);
        layer = Layer_FindById(room, id);
        if (layer) {
            std::vector<CLayerElementBase*> elements = layer->elements;
            for (CLayerElementBase* element : elements)
                if (Layer_FindElementInLayer(layer, element->id) == element) DrawElement(area, layer, element, depth);
            Layer_RunScript(id, layer->endScript, 8, 0);
            layer = Layer_FindById(room, id);
            if (layer) ResetLayerShader(layer);
        }
    }
    GraphicsFlush();
}

bool Layer_EventPass(CRoom* room, int32_t type, int32_t number, bool clear, uint32_t clearColour) {
    RoomLayers* r = Layer_Peek(room);
    if (!r) return false;
    bool cleared = false;
    std::vector<int32_t> ids;
    for (auto it = r->layers.rbegin(); it != r->layers.rend(); ++it)
        ids.push_back((*it)->id);
    for (int32_t id : ids) {
        CLayer* layer = Layer_FindById(room, id);
        if (!layer || !layer->visible) continue;
        SetLayerShader(layer);
        Layer_RunScript(id, layer->beginScript, type, number);
        layer = Layer_FindById(room, id);
        if (!layer) continue;
        std::vector<CInstance*> instances;
        for (CLayerElementBase* element : layer->elements)
            if (element->kind == LAYER_ELEMENT_INSTANCE && static_cast<CLayerInstanceElement*>(element)->instance)
                instances.push_back(static_cast<CLayerInstanceElement*>(element)->instance);
        for (CInstance* instance : instances) {
            if (!Instance_FindById(instance->id) || !GR_InstanceDrawable(instance) ||
                !Object_HasEvent(instance->object_index, type, number))
                continue;
            if (clear && !cleared) {
                GR_D3D_Clear(clearColour, 1.0f, 0, 7);
                cleared = true;
            }
            PerformInstanceEvent(instance, instance, type, number);
        }
        Layer_RunScript(id, layer->endScript, type, number);
        layer = Layer_FindById(room, id);
        if (layer) ResetLayerShader(layer);
    }
    return cleared;
}
