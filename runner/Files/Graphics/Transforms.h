// The device layer's transforms: view, projection and world, with their products, the legacy world
// transform operations and their 51-deep stack, the legacy projection set-ups, the 2-D view that
// maps room coordinates onto the screen, the viewport, and the visible area and bounds that sprite
// drawing culls against.
//
// Every change flushes the vertex batch, recomputes the products, sends the matrix to the device
// and hands all five matrices to the current shader (through the transform listener).
#pragma once

#include <cstdint>

#include "Files/Graphics/Matrix.h"

// Transform indices; 3 and 4 are the products kept beside the three set ones.
enum : int32_t {
    TRANSFORM_VIEW = 0,
    TRANSFORM_PROJECTION = 1,
    TRANSFORM_WORLD = 2,
    TRANSFORM_WORLD_VIEW = 3,
    TRANSFORM_WORLD_VIEW_PROJECTION = 4,
};
constexpr int32_t WORLD_STACK_SIZE = 51;

struct TransformState {
    // view, projection, world, world x view, world x view x projection (the order shaders get).
    Matrix4 matrices[5] = {MATRIX4_IDENTITY, MATRIX4_IDENTITY, MATRIX4_IDENTITY, MATRIX4_IDENTITY,
                           MATRIX4_IDENTITY};
    bool halfPixelShift = true;  // setting the projection shifts it by half a pixel
    float pixelOffsetX = 1.0f;   // added by 2-D drawing to x and y
    float pixelOffsetY = 1.0f;
    float zNear = 1.0f;  // of the last projection set-up (fog range)
    float zFar = 32000.0f;
    bool orthographic = true;         // the last projection set-up was orthographic
    bool legacyOrthographic = false;  // set by the three legacy projection set-ups
    float view2D[5] = {};             // x, y, w, h, angle of the last 2-D view
    int32_t visibleArea[4] = {};      // left, top, right, bottom in room coordinates
    bool viewChanged = true;
    int32_t visibleBounds[4] = {};  // min x, min y, max x, max y in world-transform space
    Matrix4 worldStack[WORLD_STACK_SIZE] = {};
    int32_t worldTop = -1;
    int32_t viewport[4] = {};  // x, y, w, h last set through GR_SetViewport
};
extern TransformState g_Transforms;

// Identity transforms and the defaults above (start-up, tests).
void GR_Transforms_ResetGlobals();

// index 0..2.
void GR_D3D_GetTransform(int32_t index, Matrix4* out);
// Nothing without a device; otherwise flush, store (a projection shifted by half a pixel while the
// shift is on), recompute the products, send, update the fog range for a projection, tell the
// listener.
void GR_D3D_SetTransform(int32_t index, const Matrix4& matrix);

// Flush, remember, and set the device viewport with depth range 0..1.
void GR_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
void GR_GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height);
void GR_D3D_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);

void GR_MarkViewChanged();
// Recomputes the visible bounds when the view changed: the visible area's corners through the
// inverse of the world matrix (the world matrix itself when it is singular).
void GR_UpdateVisibleBounds();
// The 2-D view over room rectangle (x, y, w, h) turned by `angle` degrees.
void GR_SetView2D(float x, float y, float w, float h, float angle);
void GR_ComputeVisibleArea(float x, float y, float w, float h, float angle);

// Legacy projection set-ups (d3d_set_projection*). Angles in degrees.
void GR_SetProjectionLookAt(const Vec3& from, const Vec3& to, const Vec3& up);
void GR_SetProjectionExt(const Vec3& from, const Vec3& to, const Vec3& up, float angle, float aspect,
                         float znear, float zfar);
void GR_SetProjectionOrtho(float x, float y, float w, float h, float angle);
void GR_SetProjectionPerspective(float x, float y, float w, float h, float angle);

// Legacy world transform: the set forms replace the world, the add forms apply after it
// (world := world x M). Angles in degrees.
void GR_World_SetIdentity();
void GR_World_SetTranslation(float x, float y, float z);
void GR_World_SetScaling(float x, float y, float z);
void GR_World_SetRotationX(float degrees);
void GR_World_SetRotationY(float degrees);
void GR_World_SetRotationZ(float degrees);
void GR_World_SetRotationAxis(float x, float y, float z, float degrees);
void GR_World_AddTranslation(float x, float y, float z);
void GR_World_AddScaling(float x, float y, float z);
void GR_World_AddRotationX(float degrees);
void GR_World_AddRotationY(float degrees);
void GR_World_AddRotationZ(float degrees);
void GR_World_AddRotationAxis(float x, float y, float z, float degrees);
// (x, y, z, 1) x world.
void GR_World_TransformPoint(float* x, float* y, float* z);

void GR_WorldStack_Clear();
bool GR_WorldStack_IsEmpty();
bool GR_WorldStack_Push();     // false when 51 entries are saved
bool GR_WorldStack_Pop();      // false when empty
bool GR_WorldStack_Top();      // world := top entry, stack unchanged
bool GR_WorldStack_Discard();  // drops the top entry
