#include "Files/Graphics/Matrix.h"

#include <cmath>
#include <cstring>

Frustum g_Frustum = {};

namespace {
struct Vec3d {
    double x, y, z;
};

Vec3d ToDouble(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3d Sub(const Vec3d& a, const Vec3d& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3d Cross(const Vec3d& a, const Vec3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec3d& a, const Vec3d& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3d Normalised(const Vec3d& v) {
    double inv = 1.0 / std::sqrt(Dot(v, v));
    return {v.x * inv, v.y * inv, v.z * inv};
}

// Stores 16 doubles, row by row, each rounded to float.
void Store(Matrix4* out, const double (&e)[16]) {
    for (int i = 0; i < 16; ++i)
        out->m[i] = static_cast<float>(e[i]);
}
}  // namespace

float Matrix_DegreesToRadians(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) * MATRIX_DEGREES_TO_RADIANS);
}

void Matrix_Identity(Matrix4* out) {
    memset(out->m, 0, sizeof out->m);
    out->m[0] = out->m[5] = out->m[10] = out->m[15] = 1.0f;
}

bool Matrix_IsIdentity(const Matrix4& m) {
    Matrix4 id;
    Matrix_Identity(&id);
    for (int i = 0; i < 16; ++i)
        if (m.m[i] != id.m[i]) return false;
    return true;
}

void Matrix_Translation(Matrix4* out, float x, float y, float z) {
    Matrix_Identity(out);
    out->m[12] = x;
    out->m[13] = y;
    out->m[14] = z;
}

void Matrix_Scaling(Matrix4* out, float x, float y, float z) {
    Matrix_Identity(out);
    out->m[0] = x;
    out->m[5] = y;
    out->m[10] = z;
}

void Matrix_Multiply(Matrix4* out, const Matrix4* a, const Matrix4* b) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = static_cast<double>(a->m[i * 4 + 0]) * b->m[0 * 4 + j];
            sum += static_cast<double>(a->m[i * 4 + 1]) * b->m[1 * 4 + j];
            sum += static_cast<double>(a->m[i * 4 + 2]) * b->m[2 * 4 + j];
            sum += static_cast<double>(a->m[i * 4 + 3]) * b->m[3 * 4 + j];
            out->m[i * 4 + j] = static_cast<float>(sum);
        }
    }
}

Vec3 Vec3_Normalised(Vec3 v) {
    Vec3d n = Normalised(ToDouble(v));
    return {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
}

void Matrix_RotationX(Matrix4* out, float degrees) {
    double r = Matrix_DegreesToRadians(degrees);
    double c = std::cos(r), s = std::sin(r);
    Store(out, {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1});
}

void Matrix_RotationY(Matrix4* out, float degrees) {
    double r = Matrix_DegreesToRadians(degrees);
    double c = std::cos(r), s = std::sin(r);
    Store(out, {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1});
}

void Matrix_RotationZ(Matrix4* out, float degrees) {
    double r = Matrix_DegreesToRadians(degrees);
    double c = std::cos(r), s = std::sin(r);
    Store(out, {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

void Matrix_RotationAxis(Matrix4* out, Vec3* axis, float degrees) {
    *axis = Vec3_Normalised(*axis);
    double x = axis->x, y = axis->y, z = axis->z;
    double r = Matrix_DegreesToRadians(degrees);
    double c = std::cos(r), s = std::sin(r), t = 1.0 - c;
    Store(out, {t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0,  //
                t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0,  //
                t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0,  //
                0, 0, 0, 1});
}

void Matrix_LookAt(Matrix4* out, const Vec3& eye, const Vec3& target, const Vec3& up) {
    Vec3d e = ToDouble(eye);
    Vec3d f = Normalised(Sub(ToDouble(target), e));
    Vec3d u0 = Normalised(ToDouble(up));
    Vec3d r = Normalised(Cross(u0, f));
    Vec3d u = Normalised(Cross(f, r));
    Store(out, {r.x, u.x, f.x, 0,  //
                r.y, u.y, f.y, 0,  //
                r.z, u.z, f.z, 0,  //
                -Dot(r, e), -Dot(u, e), -Dot(f, e), 1});
}

void Matrix_PerspectiveFov(Matrix4* out, float fovRadians, float aspect, float znear, float zfar) {
    if (fovRadians == 0.0f || aspect == 0.0f || znear == zfar) {
        Matrix_Identity(out);
        return;
    }
    double ys = 1.0 / std::tan(static_cast<double>(fovRadians) / 2.0);
    double xs = ys / aspect;
    double n = znear, f = zfar;
    double q = f / (f - n);
    Store(out, {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, q, 1, 0, 0, -n * f / (f - n), 0});
}

void Matrix_Perspective(Matrix4* out, float width, float height, float znear, float zfar) {
    if (width == 0.0f || height == 0.0f || znear == zfar) {
        Matrix_Identity(out);
        return;
    }
    double n = znear, f = zfar;
    Store(out, {2.0 * n / width, 0, 0, 0, 0, 2.0 * n / height, 0, 0, 0, 0, f / (f - n), 1, 0, 0,
                -n * f / (f - n), 0});
}

void Matrix_Ortho(Matrix4* out, float width, float height, float znear, float zfar) {
    if (width == 0.0f || height == 0.0f || znear == zfar) {
        Matrix_Identity(out);
        return;
    }
    double n = znear, f = zfar;
    Store(out, {2.0 / width, 0, 0, 0, 0, 2.0 / height, 0, 0, 0, 0, 1.0 / (f - n), 0, 0, 0, n / (n - f), 1});
}

void Matrix_Build(Matrix4* out, float x, float y, float z, float a, float b, float c, float sx, float sy,
                  float sz) {
    double sa = std::sin(static_cast<double>(a)), ca = std::cos(static_cast<double>(a));
    double sb = std::sin(static_cast<double>(b)), cb = std::cos(static_cast<double>(b));
    double sc = std::sin(static_cast<double>(c)), cc = std::cos(static_cast<double>(c));
    double X = sx, Y = sy, Z = sz;
    Store(out, {X * (cb * cc - sb * sa * sc), Y * (cb * sc + sb * sa * cc), -Z * sb * ca, 0,  //
                -X * ca * sc, Y * ca * cc, Z * sa, 0,                                         //
                X * (cb * sa * sc + sb * cc), Y * (sb * sc - cb * sa * cc), Z * ca * cb, 0,   //
                x, y, z, 1});
}

bool Matrix_Invert(Matrix4* mat) {
    double m[16], inv[16];
    for (int i = 0; i < 16; ++i)
        m[i] = mat->m[i];

    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

    double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0.0) return false;
    for (int i = 0; i < 16; ++i)
        mat->m[i] = static_cast<float>(inv[i] / det);
    return true;
}

void Matrix_TransformPoint(const Matrix4& m, float* x, float* y, float* z) {
    double X = *x, Y = *y, Z = *z;
    const float* e = m.m;
    *x = static_cast<float>(X * e[0] + Y * e[4] + Z * e[8] + e[12]);
    *y = static_cast<float>(X * e[1] + Y * e[5] + Z * e[9] + e[13]);
    *z = static_cast<float>(X * e[2] + Y * e[6] + Z * e[10] + e[14]);
}

void Frustum_Reset() {
    g_Frustum = {};
}

void Frustum_ExtractPlanes(const Matrix4& vp) {
    auto col = [&](int j, int i) { return vp.m[i * 4 + j]; };
    for (int k = 0; k < 4; ++k) {
        float c0 = col(0, k), c1 = col(1, k), c2 = col(2, k), c3 = col(3, k);
        g_Frustum.planes[0][k] = c3 + c0;  // left
        g_Frustum.planes[1][k] = c3 - c0;  // right
        g_Frustum.planes[2][k] = c3 - c1;  // top
        g_Frustum.planes[3][k] = c3 + c1;  // bottom
        g_Frustum.planes[4][k] = c2;       // near
        g_Frustum.planes[5][k] = c3 - c2;  // far
    }
    for (auto& p : g_Frustum.planes) {
        double a = p[0], b = p[1], c = p[2];
        float length = static_cast<float>(std::sqrt(a * a + b * b + c * c));
        float inv = 1.0f / length;
        p[0] *= inv;
        p[1] *= inv;
        p[2] *= inv;
    }
}

bool Frustum_TestSphere(float x, float y, float z, float radius) {
    for (const auto& p : g_Frustum.planes) {
        float dot = static_cast<float>(static_cast<double>(p[0]) * x + static_cast<double>(p[1]) * y +
                                       static_cast<double>(p[2]) * z);
        float v = dot + p[3];
        v = v + radius;
        if (v < 0.0f) return false;
    }
    return true;
}
