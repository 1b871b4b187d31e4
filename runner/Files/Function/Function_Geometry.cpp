// Distances, directions, their components, dot products and angle differences (the end of the
// "Math.." library), and the containment tests of points and rectangles against rectangles,
// triangles and circles (the end of the "Game.." library). Directions are degrees, counter-
// clockwise with y down. Arguments are floats and the arithmetic is float unless a row says
// double; answers are reals.
#include <cmath>
#include <cstdint>

#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Math.h"

namespace {

constexpr float kLengthSnap = 0.0001f;

// ---- Distances and products ----

double PointDistance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float sum = dx * dx + dy * dy;
    return std::sqrt(sum);
}
double PointDistance3D(float x1, float y1, float z1, float x2, float y2, float z2) {
    const float dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    const float sum = dx * dx + dy * dy + dz * dz;
    return std::sqrt(sum);
}
double PointDirection(float x1, float y1, float x2, float y2) {
    return point_direction_direct(x1, y1, x2, y2);
}
double LengthDirX(float length, float direction) {
    return lengthdir_x_direct(length, direction);
}
double LengthDirY(float length, float direction) {
    return lengthdir_y_direct(length, direction);
}
double DotProduct(double x1, double y1, double x2, double y2) {
    return x1 * x2 + y1 * y2;
}
double DotProduct3D(double x1, double y1, double z1, double x2, double y2, double z2) {
    return x1 * x2 + y1 * y2 + z1 * z2;
}
double DotProductNormalised(float x1, float y1, float x2, float y2) {
    const float a = std::sqrt(x1 * x1 + y1 * y1), b = std::sqrt(x2 * x2 + y2 * y2);
    return (x1 * x2 + y1 * y2) / (a * b);
}
double DotProduct3DNormalised(float x1, float y1, float z1, float x2, float y2, float z2) {
    const float a = std::sqrt(x1 * x1 + y1 * y1 + z1 * z1), b = std::sqrt(x2 * x2 + y2 * y2 + z2 * z2);
    return (x1 * x2 + y1 * y2 + z1 * z2) / (a * b);
}

// Registered with one argument; reads two (compiled code always passes both).
BUILTIN(F_AngleDifference) {
    if (argc < 2) return;
    const float a = QZGF(args, 0), b = QZGF(args, 1);
    const float d = a - b;
    float r = std::fmod(d, 360.0f);
    r = r + 540.0f;
    r = std::fmod(r, 360.0f);
    Result_SetReal(result, r - 180.0f);
}

// ---- Containment ----

double PointInRectangle(float px, float py, float x1, float y1, float x2, float y2) {
    return px >= x1 && px <= x2 && py >= y1 && py <= y2 ? 1 : 0;
}

// Barycentric test; the edge from the second to the third vertex is outside, a degenerate
// triangle holds nothing.
bool InTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3) {
    const float eax = x2 - x1, eay = y2 - y1, ebx = x3 - x1, eby = y3 - y1;
    const float qx = px - x1, qy = py - y1;
    const float aa = eax * eax + eay * eay, ab = eax * ebx + eay * eby, bb = ebx * ebx + eby * eby;
    const float qa = qx * eax + qy * eay, qb = qx * ebx + qy * eby;
    const float inv = 1.0f / (aa * bb - ab * ab);
    if (!std::isfinite(inv)) return false;
    const float w = (aa * qb - qa * ab) * inv;
    if (w < 0) return false;
    const float u = (qa * bb - qb * ab) * inv;
    return u >= 0 && u + w < 1;
}

double PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3) {
    return InTriangle(px, py, x1, y1, x2, y2, x3, y3) ? 1 : 0;
}

double PointInCircle(float px, float py, float cx, float cy, float r) {
    return r >= PointDistance(px, py, cx, cy) ? 1 : 0;
}

BUILTIN(F_RectangleInRectangle) {
    if (argc < 8) return;
    float v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = QZGF(args, i);
    const float sx1 = std::fmin(v[0], v[2]), sx2 = std::fmax(v[0], v[2]);
    const float sy1 = std::fmin(v[1], v[3]), sy2 = std::fmax(v[1], v[3]);
    const float dx1 = std::fmin(v[4], v[6]), dx2 = std::fmax(v[4], v[6]);
    const float dy1 = std::fmin(v[5], v[7]), dy2 = std::fmax(v[5], v[7]);
    int answer = 0;
    if (sx1 >= dx1 && sx2 <= dx2 && sy1 >= dy1 && sy2 <= dy2)
        answer = 1;
    else if (sx1 <= dx2 && sx2 >= dx1 && sy1 <= dy2 && sy2 >= dy1)
        answer = 2;
    Result_SetReal(result, answer);
}

BUILTIN(F_RectangleInTriangle) {
    if (argc < 10) return;
    float v[10];
    for (int i = 0; i < 10; ++i)
        v[i] = QZGF(args, i);
    const float corners[4][2] = {{v[0], v[1]}, {v[2], v[1]}, {v[2], v[3]}, {v[0], v[3]}};
    int inside = 0;
    for (const auto& c : corners)
        inside += InTriangle(c[0], c[1], v[4], v[5], v[6], v[7], v[8], v[9]) ? 1 : 0;
    Result_SetReal(result, inside == 4 ? 1 : inside > 0 ? 2 : 0);
}

double RectangleInCircle(float sx1, float sy1, float sx2, float sy2, float cx, float cy, float r) {
    const float nx = std::fmin(sx2, std::fmax(sx1, cx)), ny = std::fmin(sy2, std::fmax(sy1, cy));
    const float r2 = r * r;
    if ((nx - cx) * (nx - cx) + (ny - cy) * (ny - cy) > r2) return 0;
    const float corners[4][2] = {{sx1, sy1}, {sx2, sy1}, {sx2, sy2}, {sx1, sy2}};
    for (const auto& c : corners) {
        const float dx = c[0] - cx, dy = c[1] - cy;
        if (dx * dx + dy * dy > r2) return 2;
    }
    return 1;
}

const BuiltinRow kMathRows[] = {
    {"point_distance", Bind<PointDistance>, 4, 0},
    {"point_distance_3d", Bind<PointDistance3D>, 6, 0},
    {"point_direction", Bind<PointDirection>, 4, 0},
    {"lengthdir_x", Bind<LengthDirX>, 2, 0},
    {"lengthdir_y", Bind<LengthDirY>, 2, 0},
    {"dot_product", Bind<DotProduct>, 4, 0},
    {"dot_product_3d", Bind<DotProduct3D>, 6, 0},
    {"dot_product_normalised", Bind<DotProductNormalised>, 4, 0},
    {"dot_product_3d_normalised", Bind<DotProduct3DNormalised>, 6, 0},
    {"angle_difference", F_AngleDifference, 1, 0},
};

const BuiltinRow kContainmentRows[] = {
    {"point_in_rectangle", Bind<PointInRectangle>, 6, 1},
    {"point_in_triangle", Bind<PointInTriangle>, 8, 1},
    {"point_in_circle", Bind<PointInCircle>, 5, 1},
    {"rectangle_in_rectangle", F_RectangleInRectangle, 8, 1},
    {"rectangle_in_triangle", F_RectangleInTriangle, 10, 1},
    {"rectangle_in_circle", Bind<RectangleInCircle>, 7, 1},
};

}  // namespace

double point_direction_direct(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    if (dx == 0) return dy > 0 ? 270.0 : dy < 0 ? 90.0 : 0.0;
    const float radians = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    const float a = static_cast<float>(radians * 180.0 / MATH_PI);
    return a <= 0 ? -a : 360.0f - a;
}

namespace {
// Drops a fraction below the snap (a value just under an integer keeps its fraction).
float DropSmallFraction(float r) {
    float whole;
    const float fraction = std::modf(r, &whole);
    return std::fabs(fraction) < kLengthSnap ? whole + 0.0f : r;  // + 0: no negative zero
}
float Angle(float degrees) {
    return static_cast<float>(degrees * MATH_PI / 180.0);
}
}  // namespace

float lengthdir_x_direct(float length, float direction) {
    const float c = static_cast<float>(std::cos(static_cast<double>(Angle(direction))));
    return DropSmallFraction(c * length);
}

float lengthdir_y_direct(float length, float direction) {
    const float s = static_cast<float>(std::sin(static_cast<double>(Angle(direction))));
    return DropSmallFraction(-(s * length));
}

void GeometryFunctions_Register() {
    Builtin_AddRows(kMathRows);
}

void ContainmentFunctions_Register() {
    Builtin_AddRows(kContainmentRows);
}
