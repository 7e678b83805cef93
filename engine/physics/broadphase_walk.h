#pragma once
// Rays and sweeps through the broadphase, nearest hit only, without the walk past the hit. Used only
// inside the physics part.
//
// Bullet's own ray test and convex sweep walk the broadphase's trees over the whole length of the query
// and hand every collider they meet to the narrow phase, even after a hit nearer than all that is left
// has been found. These do the same walk, in the same order (so that of two hits at the same distance
// the same one wins), with the same narrow phase and the same callbacks, but stop going down a branch of
// the tree once the branch's bounds are entered only beyond the nearest hit so far. A collider's bounds
// in the broadphase hold its shape grown by Bullet's contact margin (0.02), more than the distance at
// which its casts call a hit (0.01 for rays, 0.001 for sweeps), so nothing in such a branch could have
// been nearer: the answer is the one Bullet's own query gives. Rays meet boxes (most of a house), capsules
// and spheres through exact tests of their own instead of Bullet's iterative cast.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

namespace hex::bullet {

// A tree node still to visit: where the path enters its bounds, and its place in Bullet's own order.
struct WalkEntry {
    const btDbvtNode* node;
    btScalar enter;
    std::uint64_t rank;
    int depth;
};
// Kept storage for the walk. It holds at most one entry a level of the deeper tree and two more (each
// node taken off puts at most two back); the room made at set-up (kWalkRoom) is far more than the trees
// of a house reach, so that no query grows it in play.
using WalkStack = std::vector<WalkEntry>;
inline constexpr std::size_t kWalkRoom = 256;

// Calls visit(proxy, rank) for each broadphase leaf whose bounds, grown by the query shape's box
// [shapeMin, shapeMax] around the path's point, the path from `from` to `to` crosses nearer than limit()
// (a fraction of the path, read again before each step). The nearer child of a node is visited first, so
// that the nearest hit is soon found and little is left to walk. `rank` tells the leaf's place in the
// order in which btDbvtBroadphase::rayTest visits them (the moving set, then the resting one; each depth
// first, the second child first): the lower, the sooner.
template <class Limit, class Visit>
void walkAlong(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
               const btVector3& shapeMin, const btVector3& shapeMax, WalkStack& stack, Limit limit,
               Visit visit) {
    const btVector3 path = to - from;
    const btVector3 dir = path.fuzzyZero() ? btVector3(0, 0, 0) : path.normalized();
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        signs[i] = inverse[i] < btScalar(0);
    }
    const btScalar length = dir.dot(path);
    // Where the path enters a node's grown bounds before `reach`, in `enter`.
    auto crosses = [&](const btDbvtNode* node, btScalar reach, btScalar& enter) {
        const btVector3 bounds[2] = {node->volume.Mins() - shapeMax, node->volume.Maxs() - shapeMin};
        enter = 1;
        return btRayAabb2(from, inverse, signs, bounds, enter, 0, reach);
    };
    // A rank holds the turns from the root, one bit a level below the set's bit (0: the child Bullet takes
    // first). Below 63 levels leaves share their rank (only a tie between two of them could go the other
    // way).
    constexpr int kDeepest = 63;
    const auto& broadphase = static_cast<const btDbvtBroadphase&>(*world.getBroadphase());
    stack.clear();
    for (int set = 1; set >= 0; --set) { // the stack gives back the moving set first
        const btDbvtNode* root = broadphase.m_sets[set].m_root;
        btScalar enter;
        if (root && crosses(root, length * limit(), enter))
            stack.push_back({root, enter, std::uint64_t(set) << 63, 0});
    }
    while (!stack.empty()) {
        const WalkEntry e = stack.back();
        stack.pop_back();
        const btScalar reach = length * limit();
        if (!(e.enter < reach)) continue; // a nearer hit has been found since it was put on the stack
        if (e.node->isleaf()) {
            visit(static_cast<btBroadphaseProxy*>(e.node->data), e.rank);
            continue;
        }
        const int depth = e.depth + 1;
        const std::uint64_t turn = depth <= kDeepest ? std::uint64_t(1) << (kDeepest - depth) : 0;
        WalkEntry first{e.node->childs[1], 0, e.rank, depth},
            second{e.node->childs[0], 0, e.rank | turn, depth};
        const bool a = crosses(first.node, reach, first.enter), b = crosses(second.node, reach, second.enter);
        if (a && b) {
            // The nearer one on top.
            if (first.enter <= second.enter) std::swap(first, second);
            stack.push_back(first);
            stack.push_back(second);
        } else if (a) {
            stack.push_back(first);
        } else if (b) {
            stack.push_back(second);
        }
    }
}

// The narrow phase of one leaf in rank order's stead: Bullet keeps a hit only when it is nearer than the
// best so far, so of two at the same distance the one it meets first wins. Here leaves come nearest
// first, so a leaf that Bullet would have met before the best one found so far may also win at the same
// distance: for it the bar is set a hair above the best. `query(o)` runs the narrow phase of object `o`
// with the callback, which lowers its m_closestHitFraction to each hit it keeps.
struct NearestFirst {
    btScalar& closest; // the callback's m_closestHitFraction
    btScalar best;     // the best hit's fraction (before any: the callback's own bar, the whole path)
    bool found = false;
    std::uint64_t bestRank = 0;

    explicit NearestFirst(btScalar& closest) : closest(closest), best(closest) {}

    template <class Query> void leaf(btBroadphaseProxy* proxy, std::uint64_t rank, Query query) {
        const bool before = found && rank < bestRank; // met before the best one in Bullet's order
        if (best == btScalar(0) && !before) return;   // as Bullet stops once a hit lies at the start
        const btScalar bar = before ? std::nextafter(best, btScalar(2)) : best;
        closest = bar;
        query(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (closest != bar) {
            best = closest;
            bestRank = rank;
            found = true;
        } else {
            closest = best;
        }
    }
};

// Rays against the shapes a house is made of, solved exactly: where the ray from `from` to `to` first
// enters the shape placed at `pose` (a fraction of the way, below `closest`) and the outward normal there,
// in world space. No hit when the ray starts inside (within `touch`): a ray passes out of what it starts
// in. Bullet's own cast finds the same point by iterating towards it and stops within a hundredth of a
// unit; these give its answer without that error, at a small part of the cost.
struct ExactRay {
    btVector3 from, to;
    btScalar touch;
};

inline bool rayEntersBox(const btBoxShape& box, const btTransform& pose, const ExactRay& ray,
                         btScalar closest, btScalar& fraction, btVector3& normal) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 start = (ray.from - pose.getOrigin()) * basis, along = (ray.to - ray.from) * basis;
    if (std::fabs(start.x()) <= half.x() + ray.touch && std::fabs(start.y()) <= half.y() + ray.touch &&
        std::fabs(start.z()) <= half.z() + ray.touch)
        return false;
    btScalar enter = 0, leave = closest;
    int face = -1;
    for (int i = 0; i < 3; ++i) {
        if (along[i] == btScalar(0)) {
            if (std::fabs(start[i]) > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - start[i]) / along[i], t1 = (half[i] - start[i]) / along[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 >= enter) {
            enter = t0;
            face = i;
        }
        if (t1 < leave) leave = t1;
        if (enter > leave) return false;
    }
    if (face < 0 || !(enter < closest)) return false;
    btVector3 local(0, 0, 0);
    local[face] = along[face] > 0 ? btScalar(-1) : btScalar(1);
    fraction = enter;
    normal = basis * local;
    return true;
}

// A capsule (a sphere when `halfHeight` is 0) of `radius` round the segment from -halfHeight to
// +halfHeight along local axis `up`. The ray enters the capsule where it first enters one of its parts:
// the cylinder's side between the ends, or the ball at either end (which holds the cylinder's flat ends).
inline bool rayEntersCapsule(btScalar radius, btScalar halfHeight, int up, const btTransform& pose,
                             const ExactRay& ray, btScalar closest, btScalar& fraction, btVector3& normal) {
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 start = (ray.from - pose.getOrigin()) * basis, along = (ray.to - ray.from) * basis;
    btVector3 onAxis(0, 0, 0);
    onAxis[up] = btClamped(start[up], -halfHeight, halfHeight);
    if ((start - onAxis).length() <= radius + ray.touch) return false;
    btScalar best = closest;
    btVector3 bestNormal;
    bool found = false;
    // Enters the ball of `radius` round `centre` at the smaller root of |start + t along - centre| = radius.
    auto ball = [&](const btVector3& centre) {
        const btVector3 m = start - centre;
        const btScalar a = along.length2(), b = m.dot(along), c = m.length2() - radius * radius;
        if (a == btScalar(0) || c <= 0 || b >= 0) return; // no way, inside, or heading away
        const btScalar disc = b * b - a * c;
        if (disc < 0) return;
        const btScalar t = (-b - std::sqrt(disc)) / a;
        if (t >= 0 && t < best) {
            best = t;
            bestNormal = (m + along * t) / radius;
            found = true;
        }
    };
    const int u = (up + 1) % 3, v = (up + 2) % 3;
    {
        const btScalar a = along[u] * along[u] + along[v] * along[v];
        const btScalar b = start[u] * along[u] + start[v] * along[v];
        const btScalar c = start[u] * start[u] + start[v] * start[v] - radius * radius;
        if (a > btScalar(0) && c > 0 && b < 0) {
            const btScalar disc = b * b - a * c;
            if (disc < 0) return false; // it passes by the whole infinite cylinder
            const btScalar t = (-b - std::sqrt(disc)) / a;
            const btScalar h = start[up] + along[up] * t;
            if (t >= 0 && t < best && std::fabs(h) <= halfHeight) {
                best = t;
                bestNormal = btVector3(0, 0, 0);
                bestNormal[u] = (start[u] + along[u] * t) / radius;
                bestNormal[v] = (start[v] + along[v] * t) / radius;
                found = true;
            }
        }
    }
    btVector3 end(0, 0, 0);
    end[up] = halfHeight;
    ball(end);
    ball(-end);
    if (!found) return false;
    fraction = best;
    normal = basis * bestNormal;
    return true;
}

// The shapes solved exactly: boxes, capsules and spheres. `solved` is false for any other shape (the
// caller asks Bullet). Compounds (the items one carries) are left to Bullet on purpose: its cast stops up
// to a hundredth short of their surface, which lets the use ray find an item lying on (and sunk a little
// into) a floor before the floor itself.
inline bool rayEntersShape(const btCollisionShape& shape, const btTransform& pose, const ExactRay& ray,
                           btScalar closest, btScalar& fraction, btVector3& normal, bool& solved) {
    solved = true;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        return rayEntersBox(static_cast<const btBoxShape&>(shape), pose, ray, closest, fraction, normal);
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCapsuleShape&>(shape);
        return rayEntersCapsule(c.getRadius(), c.getHalfHeight(), c.getUpAxis(), pose, ray, closest, fraction,
                                normal);
    }
    case SPHERE_SHAPE_PROXYTYPE:
        return rayEntersCapsule(static_cast<const btSphereShape&>(shape).getRadius(), 0, 1, pose, ray,
                                closest, fraction, normal);
    default:
        solved = false;
        return false;
    }
}

// btCollisionWorld::rayTest, walked as above: the same answer, with the shapes above solved exactly.
inline void rayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& callback, WalkStack& stack, btScalar touch) {
    btTransform fromPose, toPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    const btVector3 none(0, 0, 0);
    const ExactRay exact{from, to, touch};
    NearestFirst order(callback.m_closestHitFraction);
    walkAlong(
        world, from, to, none, none, stack, [&] { return order.best; },
        [&](btBroadphaseProxy* proxy, std::uint64_t rank) {
            order.leaf(proxy, rank, [&](btCollisionObject* o) {
                if (!callback.needsCollision(o->getBroadphaseHandle())) return;
                btScalar fraction;
                btVector3 normal;
                bool solved;
                if (rayEntersShape(*o->getCollisionShape(), o->getWorldTransform(), exact,
                                   callback.m_closestHitFraction, fraction, normal, solved)) {
                    btCollisionWorld::LocalRayResult hit(o, nullptr, normal, fraction);
                    callback.addSingleResult(hit, true);
                }
                if (solved) return;
                btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(),
                                                o->getWorldTransform(), callback);
            });
        });
}

// btCollisionWorld::convexSweepTest of a shape that does not turn on its way, walked as above: the same
// answer.
inline void convexSweepTest(const btCollisionWorld& world, const btConvexShape& shape,
                            const btTransform& from, const btTransform& to,
                            btCollisionWorld::ConvexResultCallback& callback, WalkStack& stack) {
    btVector3 shapeMin, shapeMax;
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(from.getRotation());
    shape.getAabb(turn, shapeMin, shapeMax);
    NearestFirst order(callback.m_closestHitFraction);
    walkAlong(
        world, from.getOrigin(), to.getOrigin(), shapeMin, shapeMax, stack, [&] { return order.best; },
        [&](btBroadphaseProxy* proxy, std::uint64_t rank) {
            order.leaf(proxy, rank, [&](btCollisionObject* o) {
                if (callback.needsCollision(o->getBroadphaseHandle()))
                    btCollisionWorld::objectQuerySingle(&shape, from, to, o, o->getCollisionShape(),
                                                        o->getWorldTransform(), callback, 0);
            });
        });
}

} // namespace hex::bullet
