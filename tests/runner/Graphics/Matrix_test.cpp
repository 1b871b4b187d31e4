#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "Files/Graphics/Matrix.h"

namespace {
Vec3 Apply(const Matrix4& m, Vec3 v) {
    Matrix_TransformPoint(m, &v.x, &v.y, &v.z);
    return v;
}

void ExpectVecNear(Vec3 got, Vec3 want, float tolerance = 1e-6f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

void ExpectMatrixNear(const Matrix4& got, const Matrix4& want, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got.m[i], want.m[i], tolerance) << "element " << i;
}

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 out;
    Matrix_Multiply(&out, &a, &b);
    return out;
}
}  // namespace

TEST(Matrix, RotationConventions) {
    struct Case {
        const char* name;
        Matrix4 m;
        Vec3 in, out;
    };
    Matrix4 x, y, z, axis;
    Matrix_RotationX(&x, 90);
    Matrix_RotationY(&y, 90);
    Matrix_RotationZ(&z, 90);
    Vec3 unitX = {1, 0, 0};
    Matrix_RotationAxis(&axis, &unitX, 90);
    const Case cases[] = {
        {"x", x, {0, 1, 0}, {0, 0, -1}},
        {"y", y, {1, 0, 0}, {0, 0, 1}},
        {"z", z, {1, 0, 0}, {0, -1, 0}},
        {"axis turns the other way", axis, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVecNear(Apply(c.m, c.in), c.out);
    }

    // The axis is normalised in place; the angle goes through pi/180 rounded to float.
    Vec3 longAxis = {0, 0, 5};
    Matrix4 m;
    Matrix_RotationAxis(&m, &longAxis, -30);
    EXPECT_EQ(longAxis.z, 1.0f);
    Matrix4 rz;
    Matrix_RotationZ(&rz, 30);
    ExpectMatrixNear(m, rz, 1e-7f);
    double r = static_cast<float>(30.0 * 0.01745329238474369);
    EXPECT_EQ(rz.m[0], static_cast<float>(std::cos(r)));
}

TEST(Matrix, ProjectionsAndDegenerateArguments) {
    Matrix4 m;
    Matrix_Ortho(&m, 640, -480, 1, 32000);
    EXPECT_FLOAT_EQ(m.m[0], 2.0f / 640);
    EXPECT_FLOAT_EQ(m.m[5], -2.0f / 480);
    EXPECT_EQ(m.m[10], static_cast<float>(1.0 / 31999));
    EXPECT_EQ(m.m[14], static_cast<float>(1.0 / -31999));
    EXPECT_EQ(m.m[15], 1.0f);

    Matrix_PerspectiveFov(&m, static_cast<float>(std::numbers::pi / 2), 2, 1, 101);
    EXPECT_FLOAT_EQ(m.m[5], 1.0f);
    EXPECT_FLOAT_EQ(m.m[0], 0.5f);
    EXPECT_FLOAT_EQ(m.m[10], 101.0f / 100);
    EXPECT_EQ(m.m[11], 1.0f);
    EXPECT_FLOAT_EQ(m.m[14], -101.0f / 100);
    EXPECT_EQ(m.m[15], 0.0f);

    Matrix_Perspective(&m, 1, 0.75f, 1, 32000);
    EXPECT_FLOAT_EQ(m.m[0], 2.0f);
    EXPECT_FLOAT_EQ(m.m[5], 2.0f / 0.75f);

    // Zero sizes and equal planes give the identity, never a division by zero.
    using Builder = void (*)(Matrix4*, float, float, float, float);
    const Builder builders[] = {Matrix_PerspectiveFov, Matrix_Perspective, Matrix_Ortho};
    const float degenerate[][4] = {{0, 1, 1, 100}, {1, 0, 1, 100}, {1, 1, 5, 5}};
    for (Builder build : builders) {
        for (const auto& a : degenerate) {
            build(&m, a[0], a[1], a[2], a[3]);
            EXPECT_TRUE(Matrix_IsIdentity(m)) << a[0] << " " << a[1] << " " << a[2] << " " << a[3];
        }
    }
}

TEST(Matrix, LookAtMultiplyAndInvert) {
    Matrix4 view;
    Matrix_LookAt(&view, {10, 20, -100}, {10, 20, 0}, {0, 1, 0});
    ExpectVecNear(Apply(view, {10, 20, 0}), {0, 0, 100});
    ExpectVecNear(Apply(view, {11, 22, 0}), {1, 2, 100});

    // A x B applies A first: translate, then turn the translated point.
    Matrix4 t, r;
    Matrix_Translation(&t, 10, 0, 0);
    Matrix_RotationZ(&r, 90);
    ExpectVecNear(Apply(Multiply(t, r), {1, 0, 0}), {0, -11, 0}, 1e-5f);

    Matrix4 tr = Multiply(t, r), inverse = tr;
    ASSERT_TRUE(Matrix_Invert(&inverse));
    ExpectMatrixNear(Multiply(tr, inverse), MATRIX4_IDENTITY);

    Matrix4 singular;
    Matrix_Scaling(&singular, 1, 0, 1);
    Matrix4 copy = singular;
    EXPECT_FALSE(Matrix_Invert(&singular));
    EXPECT_EQ(memcmp(&copy, &singular, sizeof copy), 0);
}

TEST(Matrix, BuildAppliesYThenXThenZThenScaleThenTranslation) {
    Matrix4 m;
    Matrix_Build(&m, 0, 0, 0, 0, 0, 0, 1, 1, 1);
    EXPECT_TRUE(Matrix_IsIdentity(m));

    Matrix_Build(&m, 1, 2, 3, 0, 0, 0, 2, 2, 2);
    const float expected[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m[i], expected[i]) << i;

    // matrix_build passes the negated rotations in radians.
    float xr = 30, yr = 45, zr = 60;
    auto rad = [](float d) { return Matrix_DegreesToRadians(-d); };
    Matrix_Build(&m, 5, 6, 7, rad(xr), rad(yr), rad(zr), 2, 3, 4);
    Matrix4 rx, ry, rz, s, t;
    Matrix_RotationX(&rx, xr);
    Matrix_RotationY(&ry, yr);
    Matrix_RotationZ(&rz, zr);
    Matrix_Scaling(&s, 2, 3, 4);
    Matrix_Translation(&t, 5, 6, 7);
    ExpectMatrixNear(m, Multiply(Multiply(Multiply(Multiply(ry, rx), rz), s), t));
}

TEST(Matrix, FrustumSphereTest) {
    Frustum_Reset();
    // No frustum yet: every plane is zero, so only a negative radius is outside.
    EXPECT_TRUE(Frustum_TestSphere(1e6f, -1e6f, 3, 0));
    EXPECT_FALSE(Frustum_TestSphere(0, 0, 0, -0.5f));

    // An orthographic volume 4 wide: the left plane is (1, 0, 0, 1) after normalising (a, b, c)
    // only, so the distance compared is x + 1, not x + 2.
    Matrix4 ortho;
    Matrix_Ortho(&ortho, 4, 4, 0, 10);
    Frustum_ExtractPlanes(ortho);
    EXPECT_EQ(g_Frustum.planes[0][0], 1.0f);
    EXPECT_EQ(g_Frustum.planes[0][3], 1.0f);
    EXPECT_TRUE(Frustum_TestSphere(0, 0, 0.5f, 0));
    EXPECT_FALSE(Frustum_TestSphere(-1.5f, 0, 0.5f, 0.25f));
    EXPECT_TRUE(Frustum_TestSphere(-1.5f, 0, 0.5f, 0.5f));  // exactly on the plane: inside
    EXPECT_FALSE(Frustum_TestSphere(0, 0, 5, 0));           // the far plane's d is 1, not 10
    EXPECT_FALSE(Frustum_TestSphere(0, 0, -1, 0.5f));       // behind the near plane
}

TEST(Matrix, NormalisingZeroGivesNonFinite) {
    Vec3 v = Vec3_Normalised({0, 0, 0});
    EXPECT_FALSE(std::isfinite(v.x));
    Vec3 w = Vec3_Normalised({3, 0, 4});
    EXPECT_FLOAT_EQ(w.x, 0.6f);
    EXPECT_FLOAT_EQ(w.z, 0.8f);
}
