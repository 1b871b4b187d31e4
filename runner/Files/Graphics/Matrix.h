// The small 3-D math library of the graphics code: a row-major 4x4 float matrix used with row
// vectors (v' = v x M, translation in elements 12..14), a float 3-vector, the builders of
// rotations, views and projections, and the view frustum with its sphere test.
//
// Conventions shared by everything that builds a matrix here:
// - A x B applies A first, then B.
// - View and projection builders are left-handed: the camera looks along +z, projected depth runs
//   from 0 at the near plane to 1 at the far plane.
// - Builders compute in double precision and round every stored element to float, so the results
//   are the same on every machine.
#pragma once

#include <cstdint>

struct Matrix4 {
    float m[16];
};

struct Vec3 {
    float x, y, z;
};

constexpr Matrix4 MATRIX4_IDENTITY = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Degrees to radians: pi / 180 rounded to single precision. Rotation builders multiply by it and
// round the product to float before taking sine and cosine.
constexpr double MATRIX_DEGREES_TO_RADIANS = 0.01745329238474369;

// The angle in radians that the rotation builders use for `degrees`.
float Matrix_DegreesToRadians(float degrees);

void Matrix_Identity(Matrix4* out);
bool Matrix_IsIdentity(const Matrix4& m);
// Identity with (x, y, z) in elements 12..14.
void Matrix_Translation(Matrix4* out, float x, float y, float z);
// Diagonal (x, y, z, 1).
void Matrix_Scaling(Matrix4* out, float x, float y, float z);

// out = a x b. `out` must be neither `a` nor `b`.
void Matrix_Multiply(Matrix4* out, const Matrix4* a, const Matrix4* b);

// v x (1 / |v|); a zero vector gives non-finite components.
Vec3 Vec3_Normalised(Vec3 v);

// Rotations by an angle in degrees. RotationX(90) maps the row vector (0, 1, 0) to (0, 0, -1).
void Matrix_RotationX(Matrix4* out, float degrees);
void Matrix_RotationY(Matrix4* out, float degrees);
void Matrix_RotationZ(Matrix4* out, float degrees);
// Rotation about an axis, which is normalised in place first. Turns the other way from the three
// axis builders: RotationAxis((1, 0, 0), a) equals RotationX(-a).
void Matrix_RotationAxis(Matrix4* out, Vec3* axis, float degrees);

void Matrix_LookAt(Matrix4* out, const Vec3& eye, const Vec3& target, const Vec3& up);
// The projections give the identity, not a division by zero, for a zero first or second argument
// or znear equal to zfar.
void Matrix_PerspectiveFov(Matrix4* out, float fovRadians, float aspect, float znear, float zfar);
void Matrix_Perspective(Matrix4* out, float width, float height, float znear, float zfar);
void Matrix_Ortho(Matrix4* out, float width, float height, float znear, float zfar);

// The scripted transform: angles a, b, c in radians (matrix_build passes the negated x, y and z
// rotations), then scales along the world axes, then the translation (x, y, z).
void Matrix_Build(Matrix4* out, float x, float y, float z, float a, float b, float c, float sx, float sy,
                  float sz);

// Inverse by cofactors in double precision. A determinant of exactly 0 leaves the matrix unchanged
// and answers false.
bool Matrix_Invert(Matrix4* m);

// (x, y, z, 1) x m, without the division by w.
void Matrix_TransformPoint(const Matrix4& m, float* x, float* y, float* z);

// Six planes (a, b, c, d) in the order left, right, top, bottom, near, far. (a, b, c) of each is
// normalised; d is left as extracted.
struct Frustum {
    float planes[6][4];
};

// The one frustum of the process: all zero until the first extraction.
extern Frustum g_Frustum;
void Frustum_Reset();
// Planes of the view volume of `viewProjection` (view x projection).
void Frustum_ExtractPlanes(const Matrix4& viewProjection);
// False as soon as the sphere lies wholly outside one plane (strictly below zero distance).
bool Frustum_TestSphere(float x, float y, float z, float radius);
