// The "Math.." library: type checks and arrays (Function_Array.cpp), random numbers, arithmetic,
// trigonometry, aggregates and conversions (Function_Math.cpp), strings (Function_String.cpp),
// distances and directions (Function_Geometry.cpp), registered in that order. The containment
// tests of Function_Geometry.cpp belong to the "Game.." library. The direct entries of these
// families are in Function_Direct.h.
#pragma once

// Pi as the runtime keeps it, the float value widened (3.1415927410125732): every degree
// conversion of these libraries multiplies or divides by it.
constexpr double MATH_PI = static_cast<double>(3.14159265358979323846f);

// Each adds its rows to the function table, in the order of its table.
void ArrayFunctions_Register();
void MathFunctions_Register();
void StringFunctions_Register();
void GeometryFunctions_Register();
// point_in_rectangle ... rectangle_in_circle (the end of the "Game.." library).
void ContainmentFunctions_Register();

