// The legacy immediate 3-D built-ins (d3d_primitive_*, d3d_vertex_*, d3d_draw_* shapes) and the 3-D
// model built-ins (d3d_model_*), for games of major version 1.
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Graphics3D.h"
#include "Files/Graphics3D/Graphics3D.h"
#include "Files/Graphics3D/Graphics3D_Model.h"

namespace {

int32_t Texture(ScriptValue* args, int i) {
    return static_cast<int32_t>(QZGPointer(args, i));
}

BUILTIN(F_PrimitiveBegin) {
    if (argc < 1) return;
    GR_D3D_PrimitiveBegin(QZGI32(args, 0), -1);
}

BUILTIN(F_PrimitiveBeginTexture) {
    if (argc < 2) return;
    GR_D3D_PrimitiveBegin(QZGI32(args, 0), Texture(args, 1));
}

// Shapes: x1, y1, z1, x2, y2, z2, texture, hrepeat, vrepeat[, closed, steps | steps].
BUILTIN(F_DrawBlock) {
    if (argc < 9) return;
    GR_D3D_DrawBlock(QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGF(args, 3), QZGF(args, 4), QZGF(args, 5),
                     Texture(args, 6), QZGF(args, 7), QZGF(args, 8));
}
BUILTIN(F_DrawCylinder) {
    if (argc < 11) return;
    GR_D3D_DrawCylinder(QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGF(args, 3), QZGF(args, 4), QZGF(args, 5),
                        Texture(args, 6), QZGF(args, 7), QZGF(args, 8), QZGB(args, 9), QZGI32(args, 10));
}
BUILTIN(F_DrawCone) {
    if (argc < 11) return;
    GR_D3D_DrawCone(QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGF(args, 3), QZGF(args, 4), QZGF(args, 5),
                    Texture(args, 6), QZGF(args, 7), QZGF(args, 8), QZGB(args, 9), QZGI32(args, 10));
}
BUILTIN(F_DrawEllipsoid) {
    if (argc < 10) return;
    GR_D3D_DrawEllipsoid(QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGF(args, 3), QZGF(args, 4), QZGF(args, 5),
                         Texture(args, 6), QZGF(args, 7), QZGF(args, 8), QZGI32(args, 9));
}
BUILTIN(F_DrawWall) {
    if (argc < 9) return;
    GR_D3D_DrawWall(QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGF(args, 3), QZGF(args, 4), QZGF(args, 5),
                    Texture(args, 6), QZGF(args, 7), QZGF(args, 8));
}
BUILTIN(F_DrawFloor) {
    if (argc < 9) return;
    GR_D3D_DrawFloor(QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGF(args, 3), QZGF(args, 4), QZGF(args, 5),
                     Texture(args, 6), QZGF(args, 7), QZGF(args, 8));
}

// A model command of `Kind` with `Count` values after the model index; integer slots as the kind
// has them (closed flags read as booleans).
template <int32_t Kind, int32_t Count>
void F_ModelPrimitive(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    (void)result;
    if (argc < Count + 1) return;
    const uint32_t ints = Model_IntegerSlots(Kind);
    float values[10] = {};
    for (int32_t n = 1; n <= Count; ++n) {
        if ((Kind == 11 || Kind == 12) && n == 9)
            values[n - 1] = QZGB(args, n) ? 1.0f : 0.0f;
        else if (ints & (1u << n))
            values[n - 1] = static_cast<float>(QZGI32(args, n));
        else
            values[n - 1] = QZGF(args, n);
    }
    Model_AddPrimitive(QZGI32(args, 0), Kind, values, Count, ints);
}

BUILTIN(F_ModelLoad) {
    if (argc < 2) return;
    const char* name = QZGS(args, 1);
    Result_SetReal(result, Model_Load(QZGI32(args, 0), name) ? 1.0 : 0.0);
}

BUILTIN(F_ModelSave) {
    if (argc < 2) return;
    const char* name = QZGS(args, 1);
    Model_Save(QZGI32(args, 0), name);
}

BUILTIN(F_ModelDraw) {
    if (argc < 5) return;
    Model_Draw(QZGI32(args, 0), QZGF(args, 1), QZGF(args, 2), QZGF(args, 3), Texture(args, 4));
}

constexpr BuiltinData V1 = BuiltinData::Version1;

const BuiltinRow kRows[] = {
    {"d3d_primitive_begin", F_PrimitiveBegin, 1, 1, V1},
    {"d3d_primitive_begin_texture", F_PrimitiveBeginTexture, 2, 1, V1},
    {"d3d_primitive_end", Bind<GR_D3D_PrimitiveEnd>, 0, 1, V1},
    {"d3d_vertex", Bind<GR_D3D_Vertex>, 3, 1, V1},
    {"d3d_vertex_colour", Bind<GR_D3D_VertexColour>, 5, 1, V1},
    {"d3d_vertex_color", Bind<GR_D3D_VertexColour>, 5, 1, V1},
    {"d3d_vertex_texture", Bind<GR_D3D_VertexTexture>, 5, 1, V1},
    {"d3d_vertex_texture_colour", Bind<GR_D3D_VertexTextureColour>, 7, 1, V1},
    {"d3d_vertex_texture_color", Bind<GR_D3D_VertexTextureColour>, 7, 1, V1},
    {"d3d_vertex_normal", Bind<GR_D3D_VertexNormal>, 6, 1, V1},
    {"d3d_vertex_normal_colour", Bind<GR_D3D_VertexNormalColour>, 8, 1, V1},
    {"d3d_vertex_normal_color", Bind<GR_D3D_VertexNormalColour>, 8, 1, V1},
    {"d3d_vertex_normal_texture", Bind<GR_D3D_VertexNormalTexture>, 8, 1, V1},
    {"d3d_vertex_normal_texture_colour", Bind<GR_D3D_VertexNormalTextureColour>, 10, 1, V1},
    {"d3d_vertex_normal_texture_color", Bind<GR_D3D_VertexNormalTextureColour>, 10, 1, V1},
    {"d3d_draw_block", F_DrawBlock, 9, 1, V1},
    {"d3d_draw_cylinder", F_DrawCylinder, 11, 1, V1},
    {"d3d_draw_cone", F_DrawCone, 11, 1, V1},
    {"d3d_draw_ellipsoid", F_DrawEllipsoid, 10, 1, V1},
    {"d3d_draw_wall", F_DrawWall, 9, 1, V1},
    {"d3d_draw_floor", F_DrawFloor, 9, 1, V1},
    {"d3d_model_create", Bind<Model_Create>, 0, 1, V1},
    {"d3d_model_destroy", Bind<Model_Destroy>, 1, 1, V1},
    {"d3d_model_clear", Bind<Model_Clear>, 1, 1, V1},
    {"d3d_model_load", F_ModelLoad, 2, 1, V1},
    {"d3d_model_save", F_ModelSave, 2, 1, V1},
    {"d3d_model_draw", F_ModelDraw, 5, 1, V1},
    {"d3d_model_primitive_begin", F_ModelPrimitive<0, 1>, 2, 1, V1},
    {"d3d_model_primitive_end", F_ModelPrimitive<1, 0>, 1, 1, V1},
    {"d3d_model_vertex", F_ModelPrimitive<2, 3>, 4, 1, V1},
    {"d3d_model_vertex_colour", F_ModelPrimitive<3, 5>, 6, 1, V1},
    {"d3d_model_vertex_color", F_ModelPrimitive<3, 5>, 6, 1, V1},
    {"d3d_model_vertex_texture", F_ModelPrimitive<4, 5>, 6, 1, V1},
    {"d3d_model_vertex_texture_colour", F_ModelPrimitive<5, 7>, 8, 1, V1},
    {"d3d_model_vertex_texture_color", F_ModelPrimitive<5, 7>, 8, 1, V1},
    {"d3d_model_vertex_normal", F_ModelPrimitive<6, 6>, 7, 1, V1},
    {"d3d_model_vertex_normal_colour", F_ModelPrimitive<7, 8>, 9, 1, V1},
    {"d3d_model_vertex_normal_color", F_ModelPrimitive<7, 8>, 9, 1, V1},
    {"d3d_model_vertex_normal_texture", F_ModelPrimitive<8, 8>, 9, 1, V1},
    {"d3d_model_vertex_normal_texture_colour", F_ModelPrimitive<9, 10>, 11, 1, V1},
    {"d3d_model_vertex_normal_texture_color", F_ModelPrimitive<9, 10>, 11, 1, V1},
    {"d3d_model_block", F_ModelPrimitive<10, 8>, 9, 1, V1},
    {"d3d_model_cylinder", F_ModelPrimitive<11, 10>, 11, 1, V1},
    {"d3d_model_cone", F_ModelPrimitive<12, 10>, 11, 1, V1},
    {"d3d_model_ellipsoid", F_ModelPrimitive<13, 9>, 10, 1, V1},
    {"d3d_model_wall", F_ModelPrimitive<14, 8>, 9, 1, V1},
    {"d3d_model_floor", F_ModelPrimitive<15, 8>, 9, 1, V1},
};

}  // namespace

void Model3DFunctions_Register() {
    Builtin_AddRows(kRows);
}
