// What the graphics built-in files share (Function_Draw, _Display, _Texture, _Tile and the sprite
// and background drawing rows): short argument readers, the answer for fewer arguments than
// registered, the row tables of the "Graphic.." step, and a one-row array of reals. Included only by
// Function_*.cpp.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"

// A built-in reached with fewer arguments than it was registered with does nothing.
#define NEED_ARGS(n) \
    if (argc < (n)) return

namespace drawargs {

constexpr uint32_t kWhite = 0xFFFFFF;

inline float F(ScriptValue* args, int i) {
    return QZGF(args, i);
}
inline int32_t I(ScriptValue* args, int i) {
    return QZGI32(args, i);
}
inline uint32_t Colour(ScriptValue* args, int i) {
    return static_cast<uint32_t>(QZGI32(args, i));
}
inline bool B(ScriptValue* args, int i) {
    return QZGB(args, i);
}
// A texture value: a slot index or a texture-page handle.
inline int32_t Texture(ScriptValue* args, int i) {
    return static_cast<int32_t>(QZGPointer(args, i));
}
inline void Real(ScriptValue* result, double v) {
    Result_SetReal(result, v);
}
// The result becomes a new one-row array of the n values (n may be 0).
inline void RealArray(ScriptValue* result, const double* values, int n) {
    Result_SetUndefined(result);
    result->kindWord = static_cast<uint32_t>(ValueKind::Array);
    result->arr = ScriptArray_Create(result);
    ScriptArray_SetRowCount(result->arr, 1);
    ScriptArrayRow_SetLength(&result->arr->rows[0], n);
    for (int i = 0; i < n; ++i)
        Result_SetReal(&result->arr->rows[0].items[i], values[i]);
}
// A texture value as a pointer-kind result.
inline void TextureResult(ScriptValue* result, int32_t value) {
    Result_SetUndefined(result);
    ScriptValue_MakePointer(result, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

}  // namespace drawargs

// The tables of the "Graphic.." step, in the order Function_Draw_Register adds them.
void Function_Display_RegisterRows();         // display, window, screen capture, pixel reads
void Function_Texture_RegisterRows();         // texture values, UVs, slots and samplers
void Function_SpriteDraw_RegisterRows();      // sprite drawing (Function_Sprite.cpp)
void Function_BackgroundDraw_RegisterRows();  // background drawing (Function_Background.cpp)
void Function_Tile_RegisterRows();            // corner ids and the legacy tiles
void Function_VectorAA_RegisterRows();        // the stored vector anti-aliasing switch and level
void Function_Skeleton_RegisterRows();        // the skeleton animation built-ins (Function_Skeleton.cpp)
