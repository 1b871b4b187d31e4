#include "Files/Graphics/Transforms.h"

#include <cmath>
#include <numbers>

#include "Files/Code/Code_Numeric.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/GfxDevice.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Shader/Shader.h"

TransformState g_Transforms;

namespace {

constexpr uint32_t kDeviceKinds[3] = {GFX_TS_VIEW, GFX_TS_PROJECTION, GFX_TS_WORLD};

Matrix4 Identity() {
    Matrix4 m;
    Matrix_Identity(&m);
    return m;
}

const Matrix4& World() {
    return g_Transforms.matrices[TRANSFORM_WORLD];
}

void SetWorld(const Matrix4& m) {
    GR_D3D_SetTransform(TRANSFORM_WORLD, m);
    GR_MarkViewChanged();
}

void AddWorld(const Matrix4& m) {
    Matrix4 product;
    Matrix_Multiply(&product, &World(), &m);
    SetWorld(product);
}

Matrix4 RotationX(float degrees) {
    Matrix4 m;
    Matrix_RotationX(&m, degrees);
    return m;
}
Matrix4 RotationY(float degrees) {
    Matrix4 m;
    Matrix_RotationY(&m, degrees);
    return m;
}
Matrix4 RotationZ(float degrees) {
    Matrix4 m;
    Matrix_RotationZ(&m, degrees);
    return m;
}
// The legacy axis rotation turns the same way as the three axis builders.
Matrix4 RotationAxis(float x, float y, float z, float degrees) {
    Matrix4 m;
    Vec3 axis = {x, y, z};
    Matrix_RotationAxis(&m, &axis, -degrees);
    return m;
}
Matrix4 Translation(float x, float y, float z) {
    Matrix4 m;
    Matrix_Translation(&m, x, y, z);
    return m;
}
Matrix4 Scaling(float x, float y, float z) {
    Matrix4 m;
    Matrix_Scaling(&m, x, y, z);
    return m;
}

// The view of the centred set-ups: from (cx, cy, eyeZ) to (cx, cy, 0), turned by `radians`.
void SetCentredView(float x, float y, float w, float h, float eyeZ, double radians) {
    float cx = x + w / 2.0f, cy = y + h / 2.0f;
    Vec3 up = {static_cast<float>(std::sin(radians)), static_cast<float>(std::cos(radians)), 0.0f};
    Matrix4 view;
    Matrix_LookAt(&view, {cx, cy, eyeZ}, {cx, cy, 0.0f}, up);
    GR_D3D_SetTransform(TRANSFORM_VIEW, view);
}

void SetProjection(const Matrix4& projection) {
    GR_D3D_SetTransform(TRANSFORM_PROJECTION, projection);
    GR_MarkViewChanged();
}
}  // namespace

void GR_Transforms_ResetGlobals() {
    g_Transforms = TransformState();
}

void GR_D3D_GetTransform(int32_t index, Matrix4* out) {
    if (index >= 0 && index <= TRANSFORM_WORLD && out) *out = g_Transforms.matrices[index];
}

void GR_D3D_SetTransform(int32_t index, const Matrix4& matrix) {
    GfxDevice* device = GR_Device();
    if (!device || index < 0 || index > TRANSFORM_WORLD) return;
    GraphicsFlush();
    TransformState& t = g_Transforms;
    Matrix4 stored = matrix;
    if (index == TRANSFORM_PROJECTION && t.halfPixelShift) {
        t.pixelOffsetX = 1.0f;
        t.pixelOffsetY = 1.0f;
        if (t.viewport[2] > 0 && t.viewport[3] > 0) {
            stored.m[12] = static_cast<float>(static_cast<double>(stored.m[12]) - 1.0 / t.viewport[2]);
            stored.m[13] = static_cast<float>(static_cast<double>(stored.m[13]) + 1.0 / t.viewport[3]);
        }
    }
    t.matrices[index] = stored;
    Matrix_Multiply(&t.matrices[TRANSFORM_WORLD_VIEW], &t.matrices[TRANSFORM_WORLD],
                    &t.matrices[TRANSFORM_VIEW]);
    Matrix_Multiply(&t.matrices[TRANSFORM_WORLD_VIEW_PROJECTION], &t.matrices[TRANSFORM_WORLD_VIEW],
                    &t.matrices[TRANSFORM_PROJECTION]);
    device->SetTransform(kDeviceKinds[index], stored);
    if (index == TRANSFORM_PROJECTION) GR_UpdateFogRange();
    Shader_SetMatrices(t.matrices, 5);
}

void GR_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    GraphicsFlush();
    g_Transforms.viewport[0] = x;
    g_Transforms.viewport[1] = y;
    g_Transforms.viewport[2] = width;
    g_Transforms.viewport[3] = height;
    GR_D3D_SetViewport(x, y, width, height);
}

void GR_GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    if (x) *x = g_Transforms.viewport[0];
    if (y) *y = g_Transforms.viewport[1];
    if (width) *width = g_Transforms.viewport[2];
    if (height) *height = g_Transforms.viewport[3];
}

void GR_D3D_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (GfxDevice* device = GR_Device()) device->SetViewport({x, y, width, height, 0.0f, 1.0f});
}

void GR_MarkViewChanged() {
    g_Transforms.viewChanged = true;
}

void GR_UpdateVisibleBounds() {
    TransformState& t = g_Transforms;
    if (!t.viewChanged) return;
    Matrix4 m = World();
    Matrix_Invert(&m);  // a singular world is used as it is
    const int32_t* a = t.visibleArea;
    const int32_t corners[4][2] = {{a[0], a[1]}, {a[2], a[1]}, {a[2], a[3]}, {a[0], a[3]}};
    for (int32_t i = 0; i < 4; ++i) {
        double x = corners[i][0], y = corners[i][1];
        int32_t X = Real_TruncToInt32(x * m.m[0] + y * m.m[4] + m.m[12]);
        int32_t Y = Real_TruncToInt32(x * m.m[1] + y * m.m[5] + m.m[13]);
        if (i == 0 || X < t.visibleBounds[0]) t.visibleBounds[0] = X;
        if (i == 0 || Y < t.visibleBounds[1]) t.visibleBounds[1] = Y;
        if (i == 0 || X > t.visibleBounds[2]) t.visibleBounds[2] = X;
        if (i == 0 || Y > t.visibleBounds[3]) t.visibleBounds[3] = Y;
    }
    t.viewChanged = false;
}

void GR_ComputeVisibleArea(float x, float y, float w, float h, float angle) {
    int32_t* a = g_Transforms.visibleArea;
    if (std::fabs(angle) < 0.001f) {
        a[0] = Real_TruncToInt32(x - 0.999);
        a[1] = Real_TruncToInt32(y - 0.999);
        a[2] = Real_TruncToInt32(static_cast<double>(x) + w + 0.999);
        a[3] = Real_TruncToInt32(static_cast<double>(y) + h + 0.999);
        return;
    }
    double r = Matrix_DegreesToRadians(angle);
    double c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    double W = c * w + s * h, H = s * w + c * h;
    a[0] = Real_TruncToInt32((w - W) / 2.0 + x);
    a[1] = Real_TruncToInt32((h - H) / 2.0 + y);
    a[2] = Real_TruncToInt32((W + w) / 2.0 + x);
    a[3] = Real_TruncToInt32((H + h) / 2.0 + y);
}

void GR_SetView2D(float x, float y, float w, float h, float angle) {
    TransformState& t = g_Transforms;
    t.view2D[0] = x;
    t.view2D[1] = y;
    t.view2D[2] = w;
    t.view2D[3] = h;
    t.view2D[4] = angle;
    GR_ComputeVisibleArea(x, y, w, h, angle);
    double a = -static_cast<double>(angle) * 0.017453292;
    t.zNear = 1.0f;
    t.zFar = 32000.0f;
    Matrix4 projection;
    if (g_GPUSettings.mode3D && g_GPUSettings.perspective) {
        SetCentredView(x, y, w, h, -w, a);
        t.orthographic = false;
        Matrix_Perspective(&projection, 1.0f, h / w, 1.0f, 32000.0f);
    } else {
        SetCentredView(x, y, w, h, -16000.0f, a);
        t.orthographic = true;
        Matrix_Ortho(&projection, w, g_GPUSettings.mode3D ? h : -h, 1.0f, 32000.0f);
    }
    GR_D3D_SetTransform(TRANSFORM_PROJECTION, projection);
    GR_MarkViewChanged();
}

void GR_SetProjectionLookAt(const Vec3& from, const Vec3& to, const Vec3& up) {
    Matrix4 view;
    Matrix_LookAt(&view, from, to, up);
    GR_D3D_SetTransform(TRANSFORM_VIEW, view);
    GR_MarkViewChanged();
}

void GR_SetProjectionExt(const Vec3& from, const Vec3& to, const Vec3& up, float angle, float aspect,
                         float znear, float zfar) {
    GR_SetProjectionLookAt(from, to, up);
    TransformState& t = g_Transforms;
    t.zNear = znear;
    t.zFar = zfar;
    t.orthographic = false;
    t.legacyOrthographic = false;
    Matrix4 projection;
    Matrix_PerspectiveFov(&projection,
                          static_cast<float>(static_cast<double>(angle) * MATRIX_DEGREES_TO_RADIANS), aspect,
                          znear, zfar);
    SetProjection(projection);
}

void GR_SetProjectionOrtho(float x, float y, float w, float h, float angle) {
    SetCentredView(x, y, w, h, -16000.0f, -static_cast<double>(angle) * std::numbers::pi / 180.0);
    GR_MarkViewChanged();
    TransformState& t = g_Transforms;
    t.zNear = 1.0f;
    t.zFar = 32000.0f;
    t.orthographic = true;
    t.legacyOrthographic = true;
    Matrix4 projection;
    Matrix_Ortho(&projection, w, -h, 1.0f, 32000.0f);
    SetProjection(projection);
}

void GR_SetProjectionPerspective(float x, float y, float w, float h, float angle) {
    SetCentredView(x, y, w, h, -w, -static_cast<double>(angle) * MATRIX_DEGREES_TO_RADIANS);
    GR_MarkViewChanged();
    TransformState& t = g_Transforms;
    t.zNear = 1.0f;
    t.zFar = 32000.0f;
    t.orthographic = false;
    t.legacyOrthographic = false;
    Matrix4 projection;
    Matrix_Perspective(&projection, 1.0f, h / w, 1.0f, 32000.0f);
    SetProjection(projection);
}

void GR_World_SetIdentity() {
    SetWorld(Identity());
}
void GR_World_SetTranslation(float x, float y, float z) {
    SetWorld(Translation(x, y, z));
}
void GR_World_SetScaling(float x, float y, float z) {
    SetWorld(Scaling(x, y, z));
}
void GR_World_SetRotationX(float degrees) {
    SetWorld(RotationX(degrees));
}
void GR_World_SetRotationY(float degrees) {
    SetWorld(RotationY(degrees));
}
void GR_World_SetRotationZ(float degrees) {
    SetWorld(RotationZ(degrees));
}
void GR_World_SetRotationAxis(float x, float y, float z, float degrees) {
    SetWorld(RotationAxis(x, y, z, degrees));
}
void GR_World_AddTranslation(float x, float y, float z) {
    AddWorld(Translation(x, y, z));
}
void GR_World_AddScaling(float x, float y, float z) {
    AddWorld(Scaling(x, y, z));
}
void GR_World_AddRotationX(float degrees) {
    AddWorld(RotationX(degrees));
}
void GR_World_AddRotationY(float degrees) {
    AddWorld(RotationY(degrees));
}
void GR_World_AddRotationZ(float degrees) {
    AddWorld(RotationZ(degrees));
}
void GR_World_AddRotationAxis(float x, float y, float z, float degrees) {
    AddWorld(RotationAxis(x, y, z, degrees));
}

void GR_World_TransformPoint(float* x, float* y, float* z) {
    Matrix_TransformPoint(World(), x, y, z);
}

void GR_WorldStack_Clear() {
    g_Transforms.worldTop = -1;
}
bool GR_WorldStack_IsEmpty() {
    return g_Transforms.worldTop < 0;
}

bool GR_WorldStack_Push() {
    TransformState& t = g_Transforms;
    if (t.worldTop >= WORLD_STACK_SIZE - 1) return false;
    ++t.worldTop;
    t.worldStack[t.worldTop] = World();
    return true;
}

bool GR_WorldStack_Pop() {
    TransformState& t = g_Transforms;
    if (t.worldTop < 0) return false;
    GR_D3D_SetTransform(TRANSFORM_WORLD, t.worldStack[t.worldTop]);
    GR_MarkViewChanged();
    --t.worldTop;
    return true;
}

bool GR_WorldStack_Top() {
    TransformState& t = g_Transforms;
    if (t.worldTop < 0) return false;
    GR_D3D_SetTransform(TRANSFORM_WORLD, t.worldStack[t.worldTop]);
    return true;
}

bool GR_WorldStack_Discard() {
    TransformState& t = g_Transforms;
    if (t.worldTop < 0) return false;
    --t.worldTop;
    return true;
}
