// The float trigonometry of engine/core/float_trig.h, and the C library's float functions of the same
// names defined as it. No C library header here: the definitions below replace its own.
#include "engine/core/float_trig.h"

namespace hex::math {

float sin(float radians) {
    return float(__builtin_sin(double(radians)));
}
float cos(float radians) {
    return float(__builtin_cos(double(radians)));
}
float tan(float radians) {
    return float(__builtin_tan(double(radians)));
}
float asin(float x) {
    return float(__builtin_asin(double(x)));
}
float acos(float x) {
    return float(__builtin_acos(double(x)));
}
float atan(float x) {
    return float(__builtin_atan(double(x)));
}
float atan2(float y, float x) {
    return float(__builtin_atan2(double(y), double(x)));
}
float hypot(float x, float y) {
    const double dx = x, dy = y;
    return float(__builtin_sqrt(dx * dx + dy * dy));
}

} // namespace hex::math

extern "C" {
float sinf(float x) {
    return hex::math::sin(x);
}
float cosf(float x) {
    return hex::math::cos(x);
}
float tanf(float x) {
    return hex::math::tan(x);
}
float asinf(float x) {
    return hex::math::asin(x);
}
float acosf(float x) {
    return hex::math::acos(x);
}
float atanf(float x) {
    return hex::math::atan(x);
}
float atan2f(float y, float x) {
    return hex::math::atan2(y, x);
}
float hypotf(float x, float y) {
    return hex::math::hypot(x, y);
}
// Compilers join sinf(x) and cosf(x) of one angle into this call.
void sincosf(float x, float* s, float* c) {
    *s = hex::math::sin(x);
    *c = hex::math::cos(x);
}
}
