/*
 * Builds, blends, measures and takes apart rotations held as GLM quaternions, with a few vector
 * helpers beside them. The functions keep no state and lean on each other: euler multiplies three
 * angleAxis turns and eulerAngles undoes that product, while rotateTowards measures with angle and
 * then blends with slerp. Directions pass through normalize first, whose zero result for very
 * short input is what lookRotation and fromToRotation test before answering identity.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace hex::math {

// The axis may have any length except zero, which cannot be normalised.
Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat euler(float x, float y, float z) {
    // Applied to a vector: Z first, then X, then Y.
    return angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward);
}

float wrap360(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder such as -1e-9 rounds to exactly 360 after the addition, which
    // would break the half-open range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 eulerAngles(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q); // m[col][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) > 0.99999f) {
        // Looking straight up or down: the roll is folded into the heading.
        x = math::asin(sx);
        // Only heading and roll combined can be read here: euler(90, 30, 10) comes back as about
        // (90, 20, 0), the same rotation.
        y = math::atan2(-at(2, 0), at(0, 0));
        z = 0;
    } else {
        x = math::asin(sx);
        y = math::atan2(at(0, 2), at(2, 2));
        z = math::atan2(at(1, 0), at(1, 1));
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat nlerp(const Quat& a, const Quat& bIn, float t) {
    t = clamp01(t);
    Quat b = bIn;
    // q and -q are the same rotation; flipping one sign makes the blend take the shorter way.
    if (glm::dot(a, b) < 0) b = -b;
    Quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    const float len = glm::length(r);
    return len > 1e-12f ? r / len : a;
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat bb = b;
    if (glm::dot(a, bb) < 0) bb = -bb;
    return glm::normalize(glm::slerp(a, bb, t));
}

float angle(const Quat& a, const Quat& b) {
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Rotations less than about 0.16 degrees apart count as equal, so rotateTowards lands exactly
    // on its target.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return 2.0f * math::acos(d) * kRad2Deg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float a = angle(from, to);
    if (a == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return slerp(from, to, std::min(1.0f, maxDegrees / a));
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    const Vec3 f = normalize(forwardIn);
    if (f == Vec3(0)) return identity();
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) {
        // Up and forward are parallel: take the shortest turn from the world forward.
        return fromToRotation(kForward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(const Vec3& fromIn, const Vec3& toIn) {
    const Vec3 a = normalize(fromIn), b = normalize(toIn);
    if (a == Vec3(0) || b == Vec3(0)) return identity();
    const float d = glm::dot(a, b);
    if (d > 1.0f - 1e-7f) return identity();
    if (d < -1.0f + 1e-7f) {
        Vec3 axis = glm::cross(kRight, a);
        // Any perpendicular axis serves for a half turn; X gives none when the direction itself
        // lies along X, so Y steps in.
        if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    const Vec3 axis = glm::normalize(glm::cross(a, b));
    return glm::angleAxis(math::acos(std::clamp(d, -1.0f, 1.0f)), axis);
}

float angle(const Vec3& a, const Vec3& b) {
    const double denom = std::sqrt(double(glm::dot(a, a)) * double(glm::dot(b, b)));
    if (denom < 1e-15) return 0.0f;
    const double c = std::clamp(double(glm::dot(a, b)) / denom, -1.0, 1.0);
    return float(std::acos(c) * double(kRad2Deg));
}

Vec3 normalize(const Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0);
}

float distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

Vec3 moveTowards(const Vec3& c, const Vec3& t, float maxDelta) {
    const Vec3 d = t - c;
    const float len = glm::length(d);
    // Returning the target itself avoids overshoot and a division by zero.
    if (len <= maxDelta || len == 0.0f) return t;
    return c + d / len * maxDelta;
}

Vec3 clampLength(const Vec3& v, float maxLength) {
    const float len = glm::length(v);
    if (len > maxLength && len > 0) return v * (maxLength / len);
    return v;
}

} // namespace hex::math
