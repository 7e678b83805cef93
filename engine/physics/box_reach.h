#pragma once
// A cheap test that tells, before Bullet's own narrow phase, that a ray or a swept capsule cannot meet a
// box collider nearer than the best hit found so far. Used only inside the physics part.
//
// Bullet's broadphase hands every collider whose (enlarged, axis-aligned) bounds the query crosses to the
// narrow phase: an iterative cast (GJK) that costs some thousands of instructions for each, even for a
// turned box that the query passes by, or one that lies beyond the nearest hit already found. The cast
// only reports a hit nearer than the best so far, and where it reports one, the query's shape lies within
// a hundredth of a unit of the box (Bullet's casts stop at that distance). So a box that the query's path
// does not enter, grown on every side by the reach of the query's shape and a margin of twice that
// tolerance, can give no hit, and neither can one whose grown box is entered only past the best hit: the
// test leaves it out and the query's answer stays what it was.
#include <cmath>
#include <utility>

#include <btBulletCollisionCommon.h>

namespace hex::bullet {

// The margin added to every side of the box: above the casts' tolerance with room to spare.
inline constexpr btScalar kReachMargin = 0.02f;

// The reach of a shape moved along a box's local axes: how far it extends from its centre along each
// axis of `basis` (the box's rotation). Zero for a ray's point; for an upright capsule of radius r and
// half height hh (between the centres of its caps), r + hh * |axis.y|.
inline btVector3 capsuleReach(const btMatrix3x3& basis, btScalar radius, btScalar halfHeight) {
    return {radius + halfHeight * std::fabs(basis[1][0]), radius + halfHeight * std::fabs(basis[1][1]),
            radius + halfHeight * std::fabs(basis[1][2])};
}

// Can the query's centre, going from `from` to `to` (a fraction of 0 to 1 along the way), come within
// reach of the box object `o` before `closest`? Always true for anything but a box.
inline bool mayReachBox(const btCollisionObject& o, const btVector3& from, const btVector3& to,
                        btScalar closest, const btVector3& reach) {
    const btCollisionShape* shape = o.getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btTransform& pose = o.getWorldTransform();
    const btMatrix3x3& basis = pose.getBasis();
    // The path in the box's own space.
    const btVector3 start = (from - pose.getOrigin()) * basis, along = (to - from) * basis;
    btScalar enter = 0, leave = closest;
    for (int i = 0; i < 3; ++i) {
        const btScalar h = half[i] + reach[i] + kReachMargin;
        if (std::fabs(along[i]) < 1e-12f) {
            if (std::fabs(start[i]) > h) return false;
            continue;
        }
        btScalar t0 = (-h - start[i]) / along[i], t1 = (h - start[i]) / along[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) enter = t0;
        if (t1 < leave) leave = t1;
        if (enter > leave) return false;
    }
    return true;
}

} // namespace hex::bullet
