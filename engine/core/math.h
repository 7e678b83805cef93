#pragma once
// Maths on GLM with the conventions of the house: left-handed, Y up, Z forward, X right.
// Euler angles are degrees; a rotation from Euler angles turns about Z first, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/float_trig.h"

namespace hex {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};

inline Quat identity() {
    return Quat(1, 0, 0, 0);
}

// Rotation from Euler angles in degrees (about Z, then X, then Y).
Quat euler(float x, float y, float z);
inline Quat euler(const Vec3& e) {
    return euler(e.x, e.y, e.z);
}
// Euler angles of a rotation, each in [0, 360).
Vec3 eulerAngles(const Quat& q);
// An angle brought into [0, 360).
float wrap360(float degrees);

Quat angleAxis(float degrees, const Vec3& axis);
// Normalised linear interpolation along the shorter arc; t clamped to 0..1.
Quat nlerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation; t clamped to 0..1.
Quat slerp(const Quat& a, const Quat& b, float t);
// Angle in degrees between two rotations.
float angle(const Quat& a, const Quat& b);
// Turn from `from` toward `to` by at most maxDegrees.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Rotation whose forward is `forward` and whose up is as near `up` as it can be; identity for a zero
// direction.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// The rotation that turns direction `from` onto direction `to`.
Quat fromToRotation(const Vec3& from, const Vec3& to);

// Unsigned angle in degrees between two vectors; 0 when the product of their lengths is below 1e-15.
float angle(const Vec3& a, const Vec3& b);
// Normalised vector; the zero vector for vectors shorter than 1e-5.
Vec3 normalize(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 clampLength(const Vec3& v, float maxLength);

inline float clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

} // namespace math
} // namespace hex
