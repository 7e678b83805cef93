#pragma once
// Conversions between the engine's GLM types and Bullet's. Used only inside the physics part.
#include <btBulletCollisionCommon.h>

#include "engine/core/math.h"

namespace hex::bullet {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 toVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform pose(const Vec3& position, const Quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

} // namespace hex::bullet
