// Distances, directions and containment through the table, and the direction and length direct
// entries.
#include <cmath>

#include "Files/Function/Function_Direct.h"
#include "runner/Function/MathFixture.h"

namespace {

using mathtest::MathTest;
using mathtest::Val;

TEST_F(MathTest, DirectionsCountCounterClockwiseWithYDown) {
    struct Case {
        float x1, y1, x2, y2;
        double expected;
    } cases[] = {
        {0, 0, 0, 5, 270}, {0, 0, 0, -5, 90}, {3, 3, 3, 3, 0}, {0, 0, -1, 0, 180},
        {0, 0, 1, 0, 0},   {0, 0, 1, -1, 45}, {0, 0, 1, 1, 315},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(point_direction_direct(c.x1, c.y1, c.x2, c.y2), c.expected) << c.x2 << "," << c.y2;
        EXPECT_EQ(Real("point_direction", {c.x1, c.y1, c.x2, c.y2}), c.expected) << c.x2 << "," << c.y2;
    }
}

TEST_F(MathTest, LengthComponentsDropTinyFractions) {
    struct Case {
        float length, direction, x, y;
    } cases[] = {
        {10, 90, 0, -10}, {10, 0, 10, 0}, {10, 180, -10, 0}, {10, 270, 0, 10}, {2, 45, 1.41421354f, -1.41421354f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lengthdir_x_direct(c.length, c.direction), c.x) << c.direction;
        EXPECT_EQ(lengthdir_y_direct(c.length, c.direction), c.y) << c.direction;
        EXPECT_EQ(Real("lengthdir_x", {c.length, c.direction}), c.x) << c.direction;
        EXPECT_EQ(Real("lengthdir_y", {c.length, c.direction}), c.y) << c.direction;
    }
    EXPECT_FALSE(std::signbit(lengthdir_x_direct(10, 90)));  // exactly 0, not -0
    // Just below an integer keeps its fraction.
    EXPECT_NE(lengthdir_x_direct(2.99999f, 0), 3.0f);
}

TEST_F(MathTest, DistancesProductsAndAngleDifferences) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        double expected;
    } cases[] = {
        {"point_distance", {0, 0, 3, 4}, 5},
        {"point_distance_3d", {0, 0, 0, 2, 3, 6}, 7},
        {"dot_product", {1, 2, 3, 4}, 11},
        {"dot_product_3d", {1, 2, 3, 4, 5, 6}, 32},
        {"dot_product_normalised", {2, 0, 0, 3}, 0},
        {"dot_product_normalised", {2, 0, 5, 0}, 1},
        {"dot_product_3d_normalised", {0, 0, 2, 0, 0, -1}, -1},
        {"angle_difference", {10, 350}, 20},
        {"angle_difference", {350, 10}, -20},
        {"angle_difference", {180, 0}, -180},
        {"angle_difference", {0, 180}, -180},
        {"angle_difference", {720, 0}, 0},
    };
    for (Case& c : cases)
        EXPECT_EQ(Real(c.name, c.args), c.expected) << c.name;
}

TEST_F(MathTest, ContainmentTests) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        double expected;
    } cases[] = {
        {"point_in_rectangle", {5, 5, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {10, 10, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {5, 5, 10, 10, 0, 0}, 0},  // corners are not reordered
        {"point_in_circle", {3, 4, 0, 0, 5}, 1},
        {"point_in_circle", {3, 4.1, 0, 0, 5}, 0},
        // Triangle (0,0), (10,0), (0,10): the first vertex is inside, the far edge is not.
        {"point_in_triangle", {0, 0, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {5, 5, 0, 0, 10, 0, 0, 10}, 0},
        {"point_in_triangle", {2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {-1, 2, 0, 0, 10, 0, 0, 10}, 0},
        {"point_in_triangle", {1, 1, 0, 0, 5, 5, 10, 10}, 0},  // degenerate
        {"rectangle_in_rectangle", {0, 0, 10, 10, 10, 10, 20, 20}, 2},
        {"rectangle_in_rectangle", {2, 2, 3, 3, 0, 0, 10, 10}, 1},
        {"rectangle_in_rectangle", {10, 10, 0, 0, 0, 0, 10, 10}, 1},
        {"rectangle_in_rectangle", {-5, -5, 5, 5, 0, 0, 10, 10}, 2},
        {"rectangle_in_rectangle", {11, 0, 12, 10, 0, 0, 10, 10}, 0},
        {"rectangle_in_circle", {0, 0, 10, 10, 5, 5, 100}, 1},
        {"rectangle_in_circle", {0, 0, 10, 10, 5, 5, 5}, 2},
        {"rectangle_in_circle", {0, 0, 10, 10, 30, 30, 5}, 0},
        {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"rectangle_in_triangle", {4, 4, 8, 8, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_triangle", {-10, -10, 20, 20, 0, 0, 1, 0, 0, 1}, 0},  // triangle inside: 0
    };
    for (Case& c : cases)
        EXPECT_EQ(Real(c.name, c.args), c.expected) << c.name << " case " << (&c - cases);
}

}  // namespace
