// Matrices in scripts: the three transform slots, matrix builders, products and point transforms,
// the view frustum, the script matrix stack, and the legacy world transform and projections.
#include <cmath>

#include "Files/Code/Code_ErrorReport.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_ArrayArgs.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Graphics3D.h"
#include "Files/Function/Function_Matrix.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Transforms.h"

namespace {

constexpr int32_t kStackTop = 50;

struct MatrixStack {
    Matrix4 entries[kStackTop + 1] = {MATRIX4_IDENTITY};
    int32_t top = 0;
};
MatrixStack g_stack;

void Fatal(const char* text) {
    Error_ReportScriptError(text, true);
}

void SetMatrixResult(ScriptValue* result, const Matrix4& m) {
    Result_SetRealArray(result, m.m, 16);
}

// The first 16 elements of the array's first row; false when the value is not an array with a
// 16-long first row (*notArray tells which).
bool ReadMatrix(ScriptValue* value, Matrix4* out, bool* notArray) {
    *notArray = !value->Is(ValueKind::Array);
    ScriptArrayRow* row = ArrayArg_FirstRow(value);
    if (!row || row->length != 16) return false;
    for (int i = 0; i < 16; ++i)
        out->m[i] = static_cast<float>(ArrayArg_Real(row, i));
    return true;
}

BUILTIN(F_MatrixGet) {
    uint32_t slot = static_cast<uint32_t>(QZGI32(args, 0));
    if (slot > 2) return Fatal("Illegal matrix type");
    Matrix4 m;
    GR_D3D_GetTransform(static_cast<int32_t>(slot), &m);
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixSet) {
    uint32_t slot = static_cast<uint32_t>(QZGI32(args, 0));
    if (slot > 2) return Fatal("Illegal matrix type");
    if (argc < 2 || !args[1].Is(ValueKind::Array)) return Fatal("Illegal argument type");
    Matrix4 m;
    bool notArray = false;
    if (!ReadMatrix(&args[1], &m, &notArray)) return Fatal("Illegal matrix");
    GR_D3D_SetTransform(static_cast<int32_t>(slot), m);
}

BUILTIN(F_MatrixBuildIdentity) {
    SetMatrixResult(result, MATRIX4_IDENTITY);
}

BUILTIN(F_MatrixBuild) {
    if (argc != 9) return Fatal("Illegal argument count or type");
    for (int i = 0; i < 9; ++i)
        if (args[i].kindWord != static_cast<uint32_t>(ValueKind::Real)) return Fatal("Illegal argument type");
    float v[9];
    for (int i = 0; i < 9; ++i)
        v[i] = QZGF(args, i);
    Matrix4 m;
    Matrix_Build(&m, v[0], v[1], v[2], Matrix_DegreesToRadians(-v[3]), Matrix_DegreesToRadians(-v[4]),
                 Matrix_DegreesToRadians(-v[5]), v[6], v[7], v[8]);
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixBuildLookAt) {
    if (argc < 9) return;
    Matrix4 m;
    Matrix_LookAt(&m, {QZGF(args, 0), QZGF(args, 1), QZGF(args, 2)}, {QZGF(args, 3), QZGF(args, 4), QZGF(args, 5)},
                  {QZGF(args, 6), QZGF(args, 7), QZGF(args, 8)});
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixBuildOrtho) {
    if (argc < 4) return;
    Matrix4 m;
    Matrix_Ortho(&m, QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGF(args, 3));
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixBuildPerspective) {
    if (argc < 4) return;
    float w = QZGF(args, 0), h = QZGF(args, 1);
    if (w == 0.0f || h == 0.0f)
        return Fatal("matrix_build_projection_perspective() - can't have width or height of zero");
    Matrix4 m;
    Matrix_Perspective(&m, w, h, QZGF(args, 2), QZGF(args, 3));
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixBuildPerspectiveFov) {
    if (argc < 4) return;
    float fov = QZGF(args, 0), aspect = QZGF(args, 1);
    if (fov == 0.0f || aspect == 0.0f)
        return Fatal("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
    Matrix4 m;
    Matrix_PerspectiveFov(&m, static_cast<float>(fov * MATRIX_DEGREES_TO_RADIANS), aspect, QZGF(args, 2),
                          QZGF(args, 3));
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixMultiply) {
    if (argc != 2) return Fatal("Illegal argument count");
    if (args[0].kindWord != static_cast<uint32_t>(ValueKind::Array) ||
        args[1].kindWord != static_cast<uint32_t>(ValueKind::Array))
        return Fatal("Illegal argument type");
    Matrix4 a, b, m;
    bool notArray = false;
    if (!ReadMatrix(&args[0], &a, &notArray) || !ReadMatrix(&args[1], &b, &notArray)) return Fatal("Illegal matrix");
    Matrix_Multiply(&m, &a, &b);
    SetMatrixResult(result, m);
}

void SetPointResult(ScriptValue* result, const Matrix4& m, float x, float y, float z) {
    Matrix_TransformPoint(m, &x, &y, &z);
    float v[3] = {x, y, z};
    Result_SetRealArray(result, v, 3);
}

BUILTIN(F_MatrixTransformVertex) {
    if (argc < 4) return;
    if (args[0].kindWord != static_cast<uint32_t>(ValueKind::Array)) return Fatal("Illegal argument type");
    Matrix4 m;
    bool notArray = false;
    if (!ReadMatrix(&args[0], &m, &notArray)) return Fatal("Illegal matrix");
    SetPointResult(result, m, QZGF(args, 1), QZGF(args, 2), QZGF(args, 3));
}

BUILTIN(F_FrustumBuild) {
    Matrix4 view, projection, product;
    GR_D3D_GetTransform(TRANSFORM_VIEW, &view);
    GR_D3D_GetTransform(TRANSFORM_PROJECTION, &projection);
    Matrix_Multiply(&product, &view, &projection);
    Frustum_ExtractPlanes(product);
    Result_SetReal(result, 0);
}

BUILTIN(F_FrustumTestSphere) {
    if (argc < 4) return;
    Result_SetReal(result, Frustum_TestSphere(QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGF(args, 3)) ? 1 : 0);
}

// ---- The script matrix stack ----

BUILTIN(F_MatrixStackPush) {
    if (g_stack.top >= kStackTop) return Fatal("matrix_stack_push() - stack is full");
    ++g_stack.top;
    Matrix4& below = g_stack.entries[g_stack.top - 1];
    if (argc == 0) {
        g_stack.entries[g_stack.top] = below;
        return;
    }
    if (!args[0].Is(ValueKind::Array)) {
        Builtin_ReportError("matrix_stack_push() - argument must be matrix");
        return;
    }
    Matrix4 m;
    bool notArray = false;
    if (!ReadMatrix(&args[0], &m, &notArray)) return Fatal("matrix_stack_multiply() - matrix not valid");
    Matrix_Multiply(&g_stack.entries[g_stack.top], &below, &m);
}

BUILTIN(F_MatrixStackPop) {
    if (--g_stack.top < 0) MatrixStack_Reset();
}

BUILTIN(F_MatrixStackSet) {
    if (argc != 1 || !args[0].Is(ValueKind::Array)) {
        Builtin_ReportError("matrix_stack_set() - expects matrix");
        return;
    }
    Matrix4 m;
    bool notArray = false;
    if (!ReadMatrix(&args[0], &m, &notArray)) return Fatal("matrix_stack_set() - Illegal matrix");
    g_stack.entries[g_stack.top] = m;
}

BUILTIN(F_MatrixStackClear) {
    MatrixStack_Reset();
}

BUILTIN(F_MatrixStackTop) {
    SetMatrixResult(result, g_stack.entries[g_stack.top]);
}

BUILTIN(F_MatrixStackIsEmpty) {
    Result_SetReal(result, g_stack.top == 0 ? 1 : 0);
}

// ---- The legacy world transform and projections ----

template <bool (*Operation)()>
BUILTIN(F_WorldStack) {
    Result_SetReal(result, Operation() ? 1 : 0);
}

BUILTIN(F_WorldStackClear) {
    GR_WorldStack_Clear();
}

BUILTIN(F_D3DTransformVertex) {
    if (argc < 3) return;
    float x = QZGF(args, 0), y = QZGF(args, 1), z = QZGF(args, 2);
    GR_World_TransformPoint(&x, &y, &z);
    float v[3] = {x, y, z};
    Result_SetRealArray(result, v, 3);
}

Vec3 VecArg(ScriptValue* args, int i) {
    return {QZGF(args, i), QZGF(args, i + 1), QZGF(args, i + 2)};
}

BUILTIN(F_D3DSetProjection) {
    if (argc < 9) return;
    GR_SetProjectionLookAt(VecArg(args, 0), VecArg(args, 3), VecArg(args, 6));
}

BUILTIN(F_D3DSetProjectionExt) {
    if (argc < 13) return;
    GR_SetProjectionExt(VecArg(args, 0), VecArg(args, 3), VecArg(args, 6), QZGF(args, 9), QZGF(args, 10),
                        QZGF(args, 11), QZGF(args, 12));
}

BUILTIN(F_D3DSetProjectionOrtho) {
    if (argc < 5) return;
    GR_SetProjectionOrtho(QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGF(args, 3), QZGF(args, 4));
}

BUILTIN(F_D3DSetProjectionPerspective) {
    if (argc < 5) return;
    GR_SetProjectionPerspective(QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGF(args, 3), QZGF(args, 4));
}

}  // namespace

void MatrixStack_Reset() {
    g_stack.entries[0] = MATRIX4_IDENTITY;
    g_stack.top = 0;
}

#include "Files/Function/Function_Bind.h"

const BuiltinRow kMatrixRows[] = {
    {"matrix_get", F_MatrixGet, 1, 1},
    {"matrix_set", F_MatrixSet, 2, 1},
    {"matrix_build_identity", F_MatrixBuildIdentity, 0, 1},
    {"matrix_build", F_MatrixBuild, 9, 1},
    {"matrix_build_lookat", F_MatrixBuildLookAt, 9, 1},
    {"matrix_build_projection_ortho", F_MatrixBuildOrtho, 4, 1},
    {"matrix_build_projection_perspective", F_MatrixBuildPerspective, 4, 1},
    {"matrix_build_projection_perspective_fov", F_MatrixBuildPerspectiveFov, 4, 1},
    {"matrix_multiply", F_MatrixMultiply, 2, 1},
    {"matrix_transform_vertex", F_MatrixTransformVertex, 4, 1},
    {"frustum_build", F_FrustumBuild, 0, 1},
    {"frustum_test_sphere", F_FrustumTestSphere, 4, 1},
};
const size_t kMatrixRowCount = sizeof kMatrixRows / sizeof kMatrixRows[0];

const BuiltinRow kMatrixStackRows[] = {
    {"matrix_stack_push", F_MatrixStackPush, 0, 1, BuiltinData::Version2},
    {"matrix_stack_pop", F_MatrixStackPop, 0, 1, BuiltinData::Version2},
    {"matrix_stack_set", F_MatrixStackSet, 1, 1, BuiltinData::Version2},
    {"matrix_stack_clear", F_MatrixStackClear, 0, 1, BuiltinData::Version2},
    {"matrix_stack_top", F_MatrixStackTop, 0, 1, BuiltinData::Version2},
    {"matrix_stack_is_empty", F_MatrixStackIsEmpty, 0, 1, BuiltinData::Version2},
};
const size_t kMatrixStackRowCount = sizeof kMatrixStackRows / sizeof kMatrixStackRows[0];

const BuiltinRow kWorldRows[] = {
    {"d3d_transform_set_identity", Bind<GR_World_SetIdentity>, 0, 1, BuiltinData::Version1},
    {"d3d_transform_set_translation", Bind<GR_World_SetTranslation>, 3, 1, BuiltinData::Version1},
    {"d3d_transform_set_scaling", Bind<GR_World_SetScaling>, 3, 1, BuiltinData::Version1},
    {"d3d_transform_set_rotation_x", Bind<GR_World_SetRotationX>, 1, 1, BuiltinData::Version1},
    {"d3d_transform_set_rotation_y", Bind<GR_World_SetRotationY>, 1, 1, BuiltinData::Version1},
    {"d3d_transform_set_rotation_z", Bind<GR_World_SetRotationZ>, 1, 1, BuiltinData::Version1},
    {"d3d_transform_set_rotation_axis", Bind<GR_World_SetRotationAxis>, 4, 1, BuiltinData::Version1},
    {"d3d_transform_add_translation", Bind<GR_World_AddTranslation>, 3, 1, BuiltinData::Version1},
    {"d3d_transform_add_scaling", Bind<GR_World_AddScaling>, 3, 1, BuiltinData::Version1},
    {"d3d_transform_add_rotation_x", Bind<GR_World_AddRotationX>, 1, 1, BuiltinData::Version1},
    {"d3d_transform_add_rotation_y", Bind<GR_World_AddRotationY>, 1, 1, BuiltinData::Version1},
    {"d3d_transform_add_rotation_z", Bind<GR_World_AddRotationZ>, 1, 1, BuiltinData::Version1},
    {"d3d_transform_add_rotation_axis", Bind<GR_World_AddRotationAxis>, 4, 1, BuiltinData::Version1},
    {"d3d_transform_stack_clear", F_WorldStackClear, 0, 1, BuiltinData::Version1},
    {"d3d_transform_stack_empty", F_WorldStack<GR_WorldStack_IsEmpty>, 0, 1, BuiltinData::Version1},
    {"d3d_transform_stack_push", F_WorldStack<GR_WorldStack_Push>, 0, 1, BuiltinData::Version1},
    {"d3d_transform_stack_pop", F_WorldStack<GR_WorldStack_Pop>, 0, 1, BuiltinData::Version1},
    {"d3d_transform_stack_top", F_WorldStack<GR_WorldStack_Top>, 0, 1, BuiltinData::Version1},
    {"d3d_transform_stack_discard", F_WorldStack<GR_WorldStack_Discard>, 0, 1, BuiltinData::Version1},
    {"d3d_transform_vertex", F_D3DTransformVertex, 3, 1, BuiltinData::Version1},
    {"d3d_set_projection", F_D3DSetProjection, 9, 1, BuiltinData::Version1},
    {"d3d_set_projection_ext", F_D3DSetProjectionExt, 13, 1, BuiltinData::Version1},
    {"d3d_set_projection_ortho", F_D3DSetProjectionOrtho, 5, 1, BuiltinData::Version1},
    {"d3d_set_projection_perspective", F_D3DSetProjectionPerspective, 5, 1, BuiltinData::Version1},
};
const size_t kWorldRowCount = sizeof kWorldRows / sizeof kWorldRows[0];
