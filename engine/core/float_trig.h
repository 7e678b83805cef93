#pragma once
// Trigonometry on floats that gives the same bits in every build: each function is computed in double
// precision and rounded once to float. The C libraries' own float functions round apart (glibc's and
// musl's, the browser build's, differ in the last bit for some inputs), their double ones agree.
// The C library's float functions of the same names (sinf, cosf, tanf, asinf, acosf, atanf, atan2f,
// hypotf, sincosf) are defined in the program as these (float_trig.cpp), so that what calls them without
// naming ours (Bullet's btSin and btCos, glm's rotations, std::sin on a float) agrees as well.
// Deliberately free of includes: float_trig.cpp defines those C functions and must not see the C
// library's declarations of them.

namespace hex::math {

float sin(float radians);
float cos(float radians);
float tan(float radians);
float asin(float x);
float acos(float x);
float atan(float x);
float atan2(float y, float x);
// sqrt(x² + y²), exact before its one rounding (floats' squares are exact in double precision).
float hypot(float x, float y);

// A double argument is a mistake here (it would be cut to float): the C library's functions take it.
double sin(double) = delete;
double cos(double) = delete;
double tan(double) = delete;
double asin(double) = delete;
double acos(double) = delete;
double atan(double) = delete;
double atan2(double, double) = delete;
double hypot(double, double) = delete;

} // namespace hex::math
