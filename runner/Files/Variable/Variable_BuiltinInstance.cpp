// The per-instance rows of the built-in variable table: the fields of the instance a script runs
// for, read as reals and written through the instance's own operations so that direction and
// speed, the bounding box, the collision tree, the layer and the depth order stay consistent.
#include <cmath>

#include "Files/IAP/IAP.h"
#include "Files/Layer/Layer.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Sprite/Sprite_Shape.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Phases.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Files/Variable/Variable_BuiltinRules.h"
#include "Files/View/View.h"

using namespace builtin_rules;

namespace {
// Rows that read and write one float field of the instance (F on write).
#define FLOAT_FIELD(NAME, FIELD)                                     \
    bool Get_##NAME(CInstance* self, int32_t, ScriptValue* result) { \
        if (!self) return false;                                     \
        return SetReal(result, self->FIELD);                         \
    }                                                                \
    bool Set_##NAME(CInstance* self, int32_t, ScriptValue* value) {  \
        if (!self) return false;                                     \
        self->FIELD = F(value);                                      \
        return true;                                                 \
    }
// Rows whose write goes through one instance setter taking the F value.
#define FLOAT_SETTER(NAME, FIELD, SETTER)                            \
    bool Get_##NAME(CInstance* self, int32_t, ScriptValue* result) { \
        if (!self) return false;                                     \
        return SetReal(result, self->FIELD);                         \
    }                                                                \
    bool Set_##NAME(CInstance* self, int32_t, ScriptValue* value) {  \
        if (!self) return false;                                     \
        self->SETTER(F(value));                                      \
        return true;                                                 \
    }
#define READ_ONLY(NAME, EXPRESSION)                                    \
    bool Get_##NAME(CInstance* self, int32_t, ScriptValue* result) {   \
        if (!self) return false;                                       \
        return SetReal(result, static_cast<double>(self->EXPRESSION)); \
    }

FLOAT_FIELD(XPrevious, xprevious)
FLOAT_FIELD(YPrevious, yprevious)
FLOAT_FIELD(XStart, xstart)
FLOAT_FIELD(YStart, ystart)
FLOAT_FIELD(Friction, friction)
FLOAT_FIELD(Gravity, gravity)
FLOAT_FIELD(GravityDirection, gravity_direction)
FLOAT_FIELD(ImageIndex, image_index)
FLOAT_FIELD(ImageAlpha, image_alpha)
FLOAT_FIELD(ImageSpeed, image_speed)
FLOAT_FIELD(PathScale, path_scale)
FLOAT_FIELD(PathOrientation, path_orientation)
FLOAT_FIELD(TimelinePosition, timeline_position)
FLOAT_FIELD(TimelineSpeed, timeline_speed)
FLOAT_SETTER(HSpeed, hspeed, SetHSpeed)
FLOAT_SETTER(VSpeed, vspeed, SetVSpeed)
FLOAT_SETTER(Direction, direction, SetDirection)
FLOAT_SETTER(Speed, speed, SetSpeed)
FLOAT_SETTER(ImageXScale, image_xscale, SetImageXScale)
FLOAT_SETTER(ImageYScale, image_yscale, SetImageYScale)
FLOAT_SETTER(ImageAngle, image_angle, SetImageAngle)
FLOAT_SETTER(PathPosition, path_position, SetPathPosition)
FLOAT_SETTER(PathPositionPrevious, path_positionprevious, SetPathPositionPrevious)
FLOAT_SETTER(PathSpeed, path_speed, SetPathSpeed)
READ_ONLY(ObjectIndex, object_index)
READ_ONLY(Id, id)
READ_ONLY(PathIndex, path_index)
READ_ONLY(ImageNumber, GetImageNumber())

bool Get_X(CInstance* self, int32_t, ScriptValue* result) {
    if (!self) return false;
    return SetReal(result, self->x);
}
bool Set_X(CInstance* self, int32_t, ScriptValue* value) {
    if (!self) return false;
    self->SetPosition(F(value), self->y);
    return true;
}
bool Get_Y(CInstance* self, int32_t, ScriptValue* result) {
    if (!self) return false;
    return SetReal(result, self->y);
}
bool Set_Y(CInstance* self, int32_t, ScriptValue* value) {
    if (!self) return false;
    self->SetPosition(self->x, F(value));
    return true;
}

bool Get_Alarm(CInstance* self, int32_t index, ScriptValue* result) {
    if (!self) return false;
    return SetReal(result, self->GetAlarm(Clamp(index, INSTANCE_ALARM_COUNT)));
}
bool Set_Alarm(CInstance* self, int32_t index, ScriptValue* value) {
    if (!self) return false;
    self->SetAlarm(Clamp(index, INSTANCE_ALARM_COUNT), FN(value));
    return true;
}

#define FLAG_FIELD(NAME, FIELD, RULE)                                \
    bool Get_##NAME(CInstance* self, int32_t, ScriptValue* result) { \
        if (!self) return false;                                     \
        return SetReal(result, self->FIELD ? 1.0 : 0.0);             \
    }                                                                \
    bool Set_##NAME(CInstance* self, int32_t, ScriptValue* value) {  \
        if (!self) return false;                                     \
        self->FIELD = RULE(value);                                   \
        return true;                                                 \
    }
FLAG_FIELD(Solid, solid, FZ)
FLAG_FIELD(Visible, visible, FZ)
FLAG_FIELD(Persistent, persistent, FZ)
FLAG_FIELD(TimelineRunning, timeline_running, B)
FLAG_FIELD(TimelineLoop, timeline_loop, B)

#define INT_FIELD(NAME, FIELD)                                       \
    bool Get_##NAME(CInstance* self, int32_t, ScriptValue* result) { \
        if (!self) return false;                                     \
        return SetReal(result, self->FIELD);                         \
    }                                                                \
    bool Set_##NAME(CInstance* self, int32_t, ScriptValue* value) {  \
        if (!self) return false;                                     \
        self->FIELD = FN(value);                                     \
        return true;                                                 \
    }
INT_FIELD(PathEndAction, path_endaction)
INT_FIELD(TimelineIndex, timeline_index)

bool Get_Depth(CInstance* self, int32_t, ScriptValue* result) {
    if (!self) return false;
    return SetReal(result, self->depth);
}
bool Set_Depth(CInstance* self, int32_t, ScriptValue* value) {
    if (!self) return false;
    float depth = F(value);
    if (depth == self->depth) return true;
    self->depth = depth;
    Layer_InstanceDepthChanged(CurrentRoom, self);
    DepthSortList_Add(self);
    return true;
}

#define BBOX_EDGE(NAME, FIELD)                                       \
    bool Get_##NAME(CInstance* self, int32_t, ScriptValue* result) { \
        if (!self) return false;                                     \
        self->EnsureBoundingBox();                                   \
        return SetReal(result, self->FIELD);                         \
    }
BBOX_EDGE(BBoxLeft, bbox_left)
BBOX_EDGE(BBoxRight, bbox_right)
BBOX_EDGE(BBoxTop, bbox_top)
BBOX_EDGE(BBoxBottom, bbox_bottom)

bool Get_SpriteIndex(CInstance* self, int32_t, ScriptValue* result) {
    if (!self) return false;
    return SetReal(result, self->sprite_index);
}
bool Set_SpriteIndex(CInstance* self, int32_t, ScriptValue* value) {
    if (!self) return false;
    self->SetSpriteIndex(ScriptValue_ToInt32(value));
    return true;
}

bool Get_ImageSingle(CInstance* self, int32_t, ScriptValue* result) {
    if (!self) return false;
    return SetReal(result, self->image_speed != 0.0f ? -1.0 : self->image_index);
}
bool Set_ImageSingle(CInstance* self, int32_t, ScriptValue* value) {
    if (!self) return false;
    double v = ScriptValue_ToReal(value);
    if (v < 0.0) {
        self->image_speed = 1.0f;
    } else {
        self->image_index = static_cast<float>(v);
        self->image_speed = 0.0f;
    }
    return true;
}

// Sprite size and origin, scaled; 0 without a sprite.
enum class SpriteMeasure { Width, Height, XOffset, YOffset };
bool GetSpriteMeasure(CInstance* self, ScriptValue* result, SpriteMeasure measure) {
    if (!self) return false;
    SpriteShape s;
    if (!Sprite_GetShape(self->sprite_index, &s)) return SetReal(result, 0.0);
    switch (measure) {
        case SpriteMeasure::Width:
            return SetReal(result, static_cast<float>(s.width) * self->image_xscale);
        case SpriteMeasure::Height:
            return SetReal(result, static_cast<float>(s.height) * self->image_yscale);
        case SpriteMeasure::XOffset:
            return SetReal(result, static_cast<float>(s.xorigin) * self->image_xscale);
        case SpriteMeasure::YOffset:
            return SetReal(result, static_cast<float>(s.yorigin) * self->image_yscale);
    }
    return false;
}
bool Get_SpriteWidth(CInstance* self, int32_t, ScriptValue* r) {
    return GetSpriteMeasure(self, r, SpriteMeasure::Width);
}
bool Get_SpriteHeight(CInstance* self, int32_t, ScriptValue* r) {
    return GetSpriteMeasure(self, r, SpriteMeasure::Height);
}
bool Get_SpriteXOffset(CInstance* self, int32_t, ScriptValue* r) {
    return GetSpriteMeasure(self, r, SpriteMeasure::XOffset);
}
bool Get_SpriteYOffset(CInstance* self, int32_t, ScriptValue* r) {
    return GetSpriteMeasure(self, r, SpriteMeasure::YOffset);
}

bool Get_ImageBlend(CInstance* self, int32_t, ScriptValue* result) {
    if (!self) return false;
    return SetReal(result, static_cast<double>(static_cast<uint32_t>(self->image_blend)));
}
bool Set_ImageBlend(CInstance* self, int32_t, ScriptValue* value) {
    if (!self) return false;
    self->image_blend = FN(value);
    return true;
}

bool Get_MaskIndex(CInstance* self, int32_t, ScriptValue* result) {
    if (!self) return false;
    return SetReal(result, self->mask_index);
}
bool Set_MaskIndex(CInstance* self, int32_t, ScriptValue* value) {
    if (!self) return false;
    self->SetMaskIndex(FN(value));
    return true;
}

bool Get_Layer(CInstance* self, int32_t, ScriptValue* result) {
    if (!self) return false;
    bool shown = self->onLayer && Layer_IsNamed(CurrentRoom, self->layer);
    return SetReal(result, shown ? self->layer : -1);
}
bool Set_Layer(CInstance* self, int32_t, ScriptValue* value) {
    if (!self) return false;
    Layer_RemoveInstance(CurrentRoom, self);
    self->layer = T(value);
    if (!Layer_AddInstance(CurrentRoom, self->layer, self)) self->layer = -1;
    return true;
}

// Rows of the per-instance part that read global state.
bool Get_AsyncLoad(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, AsyncLoadMap);
}
bool Get_IapData(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, IAP_DataMap());
}
bool Get_DisplayAA(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, View_DisplayAntialiasing());
}
bool Get_DeltaTime(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, static_cast<double>(DeltaTime));
}
bool Get_WebGLEnabled(CInstance*, int32_t, ScriptValue* result) {
    return SetReal(result, 1.0);
}

}  // namespace

void Variable_BuiltIn_RegisterInstance() {
    Variable_BuiltIn_Add("x", Get_X, Set_X);
    Variable_BuiltIn_Add("y", Get_Y, Set_Y);
    Variable_BuiltIn_Add("xprevious", Get_XPrevious, Set_XPrevious);
    Variable_BuiltIn_Add("yprevious", Get_YPrevious, Set_YPrevious);
    Variable_BuiltIn_Add("xstart", Get_XStart, Set_XStart);
    Variable_BuiltIn_Add("ystart", Get_YStart, Set_YStart);
    Variable_BuiltIn_Add("hspeed", Get_HSpeed, Set_HSpeed);
    Variable_BuiltIn_Add("vspeed", Get_VSpeed, Set_VSpeed);
    Variable_BuiltIn_Add("direction", Get_Direction, Set_Direction);
    Variable_BuiltIn_Add("speed", Get_Speed, Set_Speed);
    Variable_BuiltIn_Add("friction", Get_Friction, Set_Friction);
    Variable_BuiltIn_Add("gravity", Get_Gravity, Set_Gravity);
    Variable_BuiltIn_Add("gravity_direction", Get_GravityDirection, Set_GravityDirection);
    Variable_BuiltIn_Add("object_index", Get_ObjectIndex, nullptr);
    Variable_BuiltIn_Add("id", Get_Id, nullptr);
    Variable_BuiltIn_Add("alarm", Get_Alarm, Set_Alarm);
    Variable_BuiltIn_Add("solid", Get_Solid, Set_Solid);
    Variable_BuiltIn_Add("visible", Get_Visible, Set_Visible);
    Variable_BuiltIn_Add("persistent", Get_Persistent, Set_Persistent);
    Variable_BuiltIn_Add("depth", Get_Depth, Set_Depth);
    Variable_BuiltIn_Add("bbox_left", Get_BBoxLeft, nullptr);
    Variable_BuiltIn_Add("bbox_right", Get_BBoxRight, nullptr);
    Variable_BuiltIn_Add("bbox_top", Get_BBoxTop, nullptr);
    Variable_BuiltIn_Add("bbox_bottom", Get_BBoxBottom, nullptr);
    Variable_BuiltIn_Add("sprite_index", Get_SpriteIndex, Set_SpriteIndex);
    Variable_BuiltIn_Add("image_index", Get_ImageIndex, Set_ImageIndex);
    Variable_BuiltIn_Add("image_single", Get_ImageSingle, Set_ImageSingle);
    Variable_BuiltIn_Add("image_number", Get_ImageNumber, nullptr);
    Variable_BuiltIn_Add("sprite_width", Get_SpriteWidth, nullptr);
    Variable_BuiltIn_Add("sprite_height", Get_SpriteHeight, nullptr);
    Variable_BuiltIn_Add("sprite_xoffset", Get_SpriteXOffset, nullptr);
    Variable_BuiltIn_Add("sprite_yoffset", Get_SpriteYOffset, nullptr);
    Variable_BuiltIn_Add("image_xscale", Get_ImageXScale, Set_ImageXScale);
    Variable_BuiltIn_Add("image_yscale", Get_ImageYScale, Set_ImageYScale);
    Variable_BuiltIn_Add("image_angle", Get_ImageAngle, Set_ImageAngle);
    Variable_BuiltIn_Add("image_alpha", Get_ImageAlpha, Set_ImageAlpha);
    Variable_BuiltIn_Add("image_blend", Get_ImageBlend, Set_ImageBlend);
    Variable_BuiltIn_Add("image_speed", Get_ImageSpeed, Set_ImageSpeed);
    Variable_BuiltIn_Add("mask_index", Get_MaskIndex, Set_MaskIndex);
    Variable_BuiltIn_Add("path_index", Get_PathIndex, nullptr);
    Variable_BuiltIn_Add("path_position", Get_PathPosition, Set_PathPosition);
    Variable_BuiltIn_Add("path_positionprevious", Get_PathPositionPrevious, Set_PathPositionPrevious);
    Variable_BuiltIn_Add("path_speed", Get_PathSpeed, Set_PathSpeed);
    Variable_BuiltIn_Add("path_scale", Get_PathScale, Set_PathScale);
    Variable_BuiltIn_Add("path_orientation", Get_PathOrientation, Set_PathOrientation);
    Variable_BuiltIn_Add("path_endaction", Get_PathEndAction, Set_PathEndAction);
    Variable_BuiltIn_Add("timeline_index", Get_TimelineIndex, Set_TimelineIndex);
    Variable_BuiltIn_Add("timeline_position", Get_TimelinePosition, Set_TimelinePosition);
    Variable_BuiltIn_Add("timeline_speed", Get_TimelineSpeed, Set_TimelineSpeed);
    Variable_BuiltIn_Add("timeline_running", Get_TimelineRunning, Set_TimelineRunning);
    Variable_BuiltIn_Add("timeline_loop", Get_TimelineLoop, Set_TimelineLoop);
    Variable_BuiltIn_Add("async_load", Get_AsyncLoad, nullptr);
    Variable_BuiltIn_Add("iap_data", Get_IapData, nullptr);
    Variable_BuiltIn_RegisterPhysics();
    Variable_BuiltIn_Add("display_aa", Get_DisplayAA, nullptr);
    Variable_BuiltIn_Add("delta_time", Get_DeltaTime, nullptr);
    Variable_BuiltIn_Add("webgl_enabled", Get_WebGLEnabled, nullptr);
    Variable_BuiltIn_Add("layer", Get_Layer, Set_Layer);
}
