// The matrix built-ins, the script matrix stack and the legacy world transform, as compiled code
// calls them.
#include <gtest/gtest.h>

#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Transforms.h"
#include "runner/Graphics/Graphics3DFixture.h"

namespace {

using MatrixBuiltins = Graphics3DTest;

std::vector<double> Elements(const Matrix4& m) {
    return std::vector<double>(m.m, m.m + 16);
}

void ExpectNear(const std::vector<double>& a, const std::vector<double>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 1e-6) << "element " << i;
}

TEST_F(MatrixBuiltins, SlotsOutsideTheThreeAreFatal) {
    for (double slot : {3.0, -1.0, 100.0}) {
        bool fatal = false;
        Call("matrix_get", {slot});
        std::string e = TakeError(&fatal);
        EXPECT_NE(e.find("Illegal matrix type"), std::string::npos) << e;
        EXPECT_TRUE(fatal);
    }
    ExpectNear(Row(Call("matrix_get", {2})), Elements(MATRIX4_IDENTITY));
    Call("matrix_set", {2, Array({1, 2, 3})});
    EXPECT_TRUE(Reported("Illegal matrix"));
    Call("matrix_set", {2, 5});
    EXPECT_TRUE(Reported("Illegal argument type"));
}

TEST_F(MatrixBuiltins, SetThenGetGivesTheMatrixBack) {
    Matrix4 t;
    Matrix_Translation(&t, 3, 4, 5);
    Call("matrix_set", {TRANSFORM_WORLD, Array(Elements(t))});
    ExpectNear(Row(Call("matrix_get", {TRANSFORM_WORLD})), Elements(t));
    ExpectNear(Elements(g_Transforms.matrices[TRANSFORM_WORLD]), Elements(t));
}

TEST_F(MatrixBuiltins, BuildTurnsAsTheRotationBuilders) {
    Matrix4 x;
    Matrix_RotationX(&x, 90);
    ExpectNear(Row(Call("matrix_build", {0, 0, 0, 90, 0, 0, 1, 1, 1})), Elements(x));
    EXPECT_EQ(TakeError(), "");
    // Only reals: an integer-kind, a bool or a missing argument is refused.
    struct Case {
        std::vector<Val> args;
        const char* message;
    } cases[] = {
        {{0, 0, 0, Val::Int32(90), 0, 0, 1, 1, 1}, "Illegal argument type"},
        {{0, 0, 0, 90, 0, 0, 1, 1, Val::Bool(true)}, "Illegal argument type"},
        {{0, 0, 0, 90, 0, 0, 1, 1}, "Illegal argument count or type"},
    };
    for (Case& c : cases) {
        const Val& r = Call("matrix_build", c.args);
        EXPECT_TRUE(Reported(c.message)) << c.message;
        EXPECT_NE(r.kind(), ValueKind::Array);
    }
}

TEST_F(MatrixBuiltins, MultiplyAppliesTheFirstMatrixFirst) {
    Matrix4 t, r;
    Matrix_Translation(&t, 1, 0, 0);
    Matrix_RotationZ(&r, 90);
    const Val& product = Call("matrix_multiply", {Array(Elements(t)), Array(Elements(r))});
    std::vector<double> p = Row(Call("matrix_transform_vertex", {product, 0, 0, 0}));
    Matrix4 expected;
    Matrix_Multiply(&expected, &t, &r);
    float x = 0, y = 0, z = 0;
    Matrix_TransformPoint(expected, &x, &y, &z);
    ExpectNear(p, {x, y, z});
    EXPECT_NEAR(std::abs(p[0]) + std::abs(p[1]), 1.0, 1e-6);  // the translated point, turned
    Call("matrix_multiply", {Array(Elements(t))});
    EXPECT_TRUE(Reported("Illegal argument count"));
    Call("matrix_multiply", {Array(Elements(t)), 3});
    EXPECT_TRUE(Reported("Illegal argument type"));
}

TEST_F(MatrixBuiltins, ProjectionsRefuseZeroSides) {
    Call("matrix_build_projection_perspective", {0, 10, 1, 100});
    EXPECT_TRUE(Reported("matrix_build_projection_perspective() - can't have width or height of zero"));
    Call("matrix_build_projection_perspective_fov", {60, 0, 1, 100});
    EXPECT_TRUE(Reported("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero"));
    Matrix4 o;
    Matrix_Ortho(&o, 640, 480, 1, 100);
    ExpectNear(Row(Call("matrix_build_projection_ortho", {640, 480, 1, 100})), Elements(o));
}

TEST_F(MatrixBuiltins, TheStackHoldsFiftyPushesAboveItsBase) {
    for (int i = 0; i < 50; ++i)
        Call("matrix_stack_push");
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Real("matrix_stack_is_empty"), 0);
    Call("matrix_stack_push");
    EXPECT_TRUE(Reported("matrix_stack_push() - stack is full"));
    for (int i = 0; i < 50; ++i)
        Call("matrix_stack_pop");
    EXPECT_EQ(Real("matrix_stack_is_empty"), 1);
}

TEST_F(MatrixBuiltins, PushMultipliesAndAPopAtTheBaseGivesTheIdentity) {
    Matrix4 t, s, ts;
    Matrix_Translation(&t, 1, 2, 3);
    Matrix_Scaling(&s, 2, 2, 2);
    Matrix_Multiply(&ts, &t, &s);
    Call("matrix_stack_set", {Array(Elements(t))});
    Call("matrix_stack_push", {Array(Elements(s))});
    ExpectNear(Row(Call("matrix_stack_top")), Elements(ts));
    Call("matrix_stack_pop");
    ExpectNear(Row(Call("matrix_stack_top")), Elements(t));
    Call("matrix_stack_pop");  // below the base
    ExpectNear(Row(Call("matrix_stack_top")), Elements(MATRIX4_IDENTITY));
    EXPECT_EQ(Real("matrix_stack_is_empty"), 1);
    Call("matrix_stack_push", {7});
    EXPECT_EQ(BuiltinErrors(), std::vector<std::string>{"matrix_stack_push() - argument must be matrix"});
    Call("matrix_stack_set", {Array({1})});
    EXPECT_TRUE(Reported("matrix_stack_set() - Illegal matrix"));
}

TEST_F(MatrixBuiltins, TheWorldStackTakesFiftyOnePushes) {
    Register(false);
    for (int i = 0; i < 51; ++i)
        EXPECT_EQ(Real("d3d_transform_stack_push"), 1) << i;
    EXPECT_EQ(Real("d3d_transform_stack_push"), 0);
    EXPECT_EQ(Real("d3d_transform_stack_empty"), 0);
    Call("d3d_transform_stack_clear");
    EXPECT_EQ(Real("d3d_transform_stack_empty"), 1);
    EXPECT_EQ(Real("d3d_transform_stack_pop"), 0);
}

TEST_F(MatrixBuiltins, TheAxisRotationTurnsAsTheXRotation) {
    Register(false);
    for (double a : {30.0, 90.0, -45.0}) {
        Call("d3d_transform_set_rotation_x", {a});
        std::vector<double> x = Elements(g_Transforms.matrices[TRANSFORM_WORLD]);
        Call("d3d_transform_set_rotation_axis", {1, 0, 0, a});
        ExpectNear(Elements(g_Transforms.matrices[TRANSFORM_WORLD]), x);
    }
    Call("d3d_transform_set_translation", {1, 2, 3});
    Call("d3d_transform_add_scaling", {2, 2, 2});
    ExpectNear(Row(Call("d3d_transform_vertex", {1, 1, 1})), {4, 6, 8});
}

TEST_F(MatrixBuiltins, EachVersionGetsItsOwnSet) {
    Register(false);
    int id = -1;
    EXPECT_TRUE(Function_Find("d3d_set_fog", &id));
    EXPECT_FALSE(Function_Find("gpu_set_fog", &id));
    EXPECT_FALSE(Function_Find("matrix_stack_push", &id));
    EXPECT_TRUE(Function_Find("matrix_get", &id));
    Register(true);
    EXPECT_FALSE(Function_Find("d3d_set_fog", &id));
    EXPECT_TRUE(Function_Find("gpu_set_fog", &id));
    EXPECT_TRUE(Function_Find("draw_light_get", &id));
}

}  // namespace
