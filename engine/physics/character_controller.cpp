#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/layer_names.h"
#include "engine/core/world.h"
#include "engine/physics/box_reach.h"
#include "engine/physics/broadphase_walk.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics.h"

namespace hex {

using bullet::toBt;
using bullet::toVec;

namespace {

constexpr int kSlideSteps = 4;
constexpr float kTiny = 1e-5f;

Vec3 alongPlane(const Vec3& v, const Vec3& normal) {
    return v - normal * glm::dot(v, normal);
}

bool isWithin(const SceneObject* o, const SceneObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

} // namespace

struct CharacterController::Sweep {
    bool hit = false;
    float fraction = 1;
    Vec3 normal{0, 1, 0};
    Vec3 point{0};
};

CharacterController::CharacterController() {
    walk_.reserve(bullet::kWalkRoom);
}
CharacterController::~CharacterController() = default;

std::unique_ptr<btCollisionShape> CharacterController::buildShape(const Vec3& scale) const {
    const float r = std::fabs(radius) * std::max(scale.x, scale.z);
    const float h = std::max(std::fabs(height) * scale.y, 2 * r);
    return std::make_unique<btCapsuleShape>(r, h - 2 * r);
}

void CharacterController::appendLocalTriangles(const Vec3&, std::vector<Vec3>&, std::vector<int>&) const {
    // A mover is not level geometry.
}

void CharacterController::syncShape() {
    if (height == builtHeight_ && radius == builtRadius_ && center == builtCenter_) return;
    builtHeight_ = height;
    builtRadius_ = radius;
    builtCenter_ = center;
    refresh();
}

bool CharacterController::walkable(const Vec3& normal) const {
    return math::angle(normal, math::kUp) <= slopeLimit + 0.01f;
}

bool CharacterController::standsOn(const Surface& ground, const Vec3& capsuleCentre) const {
    if (walkable(ground.normal)) return true;
    if (ground.point.y > highestStep_) return false; // an edge above the step height is a wall
    // Resting on an edge, the capsule's round bottom meets a tilted normal. Look just past the edge,
    // away from the capsule's axis: a step's top is walkable there, a steep slope is not.
    Vec3 outward = ground.point - capsuleCentre;
    outward.y = 0;
    outward = math::normalize(outward);
    const Vec3 from = ground.point + outward * 0.02f + math::kUp * 0.05f;
    auto top = Physics::of(world()).raycast(from, -math::kUp, 0.1f, LayerMask::everything());
    return top && top->collider != this && walkable(top->normal);
}

// Its own object and everything carried under it never block the mover; nor do trigger zones, nor
// colliders of a layer that the project keeps apart from the mover's.
bool CharacterController::blocks(const Collider& other) const {
    return &other != this && other.inPhysics() && !other.isTrigger && !isWithin(&other.object(), object()) &&
           LayerNames::instance().collide(layer(), other.layer());
}

CharacterController::Sweep CharacterController::sweep(const Vec3& from, const Vec3& to) const {
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        Callback(const CharacterController& self, const btVector3& a, const btVector3& b)
            : ClosestConvexResultCallback(a, b), self(self), direction((b - a).normalized()) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            return c && self.blocks(*c) &&
                   bullet::mayReachBox(
                       *o, m_convexFromWorld, m_convexToWorld, m_closestHitFraction,
                       bullet::capsuleReach(o->getWorldTransform().getBasis(), radius, halfHeight));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                         r.m_hitNormalLocal;
            // Touching something while moving away from it (or along it) does not stop the move.
            if (n.dot(direction) >= -kTiny) return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(r, true);
        }
        const CharacterController& self;
        btVector3 direction;
        btScalar radius = 0, halfHeight = 0;
    };
    Sweep s;
    if (glm::length(to - from) < kTiny) return s;
    const auto* capsule = static_cast<const btConvexShape*>(shape());
    const btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(to));
    Callback cb(*this, a.getOrigin(), b.getOrigin());
    const auto* round = static_cast<const btCapsuleShape*>(capsule);
    cb.radius = round->getRadius();
    cb.halfHeight = round->getHalfHeight();
    bullet::convexSweepTest(Physics::of(world()).bulletWorld(), *capsule, a, b, cb, walk_);
    if (cb.hasHit()) {
        s.hit = true;
        s.fraction = cb.m_closestHitFraction;
        s.normal = math::normalize(toVec(cb.m_hitNormalWorld));
        s.point = toVec(cb.m_hitPointWorld);
    }
    return s;
}

Vec3 CharacterController::recover(Vec3 at) const {
    struct Callback : btCollisionWorld::ContactResultCallback {
        Callback(const CharacterController& self, const btCollisionObject* me) : self(self), me(me) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            return c && self.blocks(*c);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            const btScalar depth = -cp.getDistance();
            if (depth <= deepest) return 0;
            deepest = depth;
            // Bullet's normal points from the second object toward the first.
            push = w0->getCollisionObject() == me ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            return 0;
        }
        const CharacterController& self;
        const btCollisionObject* me;
        btScalar deepest = 1e-4f;
        btVector3 push{0, 0, 0};
    };
    btCollisionObject* me = collisionObject();
    if (!me) return at;
    for (int i = 0; i < 4; ++i) {
        me->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(at)));
        Callback cb(*this, me);
        Physics::of(world()).bulletWorld().contactTest(me, cb);
        if (cb.deepest <= 1e-4f) break;
        at += toVec(cb.push) * float(cb.deepest + 1e-4f);
    }
    return at;
}

Vec3 CharacterController::slide(Vec3 at, Vec3 motion, bool walls, unsigned& flags, Surface* ground,
                                const Sweep* first) const {
    const Vec3 intended = motion;
    Vec3 planes[kSlideSteps];
    int planeCount = 0;
    for (int step = 0; step < kSlideSteps; ++step) {
        const float length = glm::length(motion);
        if (length < kTiny) break;
        const Vec3 dir = motion / length;
        const Sweep s = step == 0 && first ? *first : sweep(at, at + motion);
        if (!s.hit) {
            at += motion;
            break;
        }
        // Stop short by the skin width, but never move backward.
        const float travelled = std::max(0.0f, s.fraction * length - skinWidth);
        at += dir * travelled;
        Vec3 rest = motion - dir * travelled;
        Vec3 n = s.normal;
        if (ground) {
            // Going down: walkable ground ends the fall; steeper ground is slid down.
            const bool steep = ground->steep;
            *ground = {true, n, s.point, steep};
            if (standsOn(*ground, at)) break;
            ground->steep = true;
            flags |= CollidedSides;
        } else if (walls) {
            flags |= n.y < -0.5f ? CollidedAbove : CollidedSides;
            n.y = 0; // a wall for a sideways move: slide along it level, never up it
            n = math::normalize(n);
            if (n == Vec3(0)) break;
        } else {
            flags |= CollidedAbove;
            break; // lifted into a ceiling
        }
        rest = alongPlane(rest, n);
        // In a corner between two planes: follow their crease, or stop when that goes back.
        for (int p = 0; p < planeCount; ++p)
            if (glm::dot(rest, planes[p]) < 0) {
                const Vec3 crease = math::normalize(glm::cross(planes[p], n));
                rest = crease * glm::dot(rest, crease);
            }
        planes[planeCount++] = n;
        if (glm::dot(rest, intended) <= 0) break;
        motion = rest;
    }
    return at;
}

Vec3 CharacterController::moveOnce(Vec3 at, Vec3 motion, float lift, unsigned& flags, Surface& ground) const {
    const float up = glm::dot(motion, math::kUp);
    const Vec3 level = motion - math::kUp * up;
    // Up: the step lift and any upward part of the motion.
    const Vec3 before = at;
    at = slide(at, math::kUp * (lift + std::max(up, 0.0f)), false, flags, nullptr);
    const float lifted = std::min(lift, glm::dot(at - before, math::kUp));
    // Sideways, at the lifted height.
    at = slide(at, level, true, flags, nullptr);
    // Down: the lift given back, the downward part of the motion, and the skin to find the ground.
    const float down = lifted + std::max(-up, 0.0f);
    const Vec3 fall = -math::kUp * down;
    // The way down itself is swept first: what it meets, the longer probe below would meet as near (it
    // takes the same path further), so the slide down follows as it would after the probe, with this
    // first sweep of it already made. Only when the way down is clear does the probe look further.
    const bool moves = glm::length(fall) >= kTiny;
    const Sweep first = moves ? sweep(at, at + fall) : Sweep{};
    if (first.hit) return slide(at, fall, false, flags, &ground, &first);
    const Sweep probe = sweep(at, at - math::kUp * (down + 2 * skinWidth));
    const float reach = probe.hit ? probe.fraction * (down + 2 * skinWidth) : down + 2 * skinWidth;
    if (probe.hit && reach - skinWidth <= down) {
        at = slide(at, fall, false, flags, &ground, moves ? &first : nullptr);
    } else {
        at -= math::kUp * down;
        if (probe.hit) ground = {true, probe.normal, probe.point, false};
    }
    return at;
}

unsigned CharacterController::Move(Vec3 motion) {
    syncShape();
    Transform& t = transform();
    if (!inPhysics() || !collisionObject()) {
        t.setPosition(t.position() + motion);
        return CollidedNone;
    }
    const Vec3 offset = worldCenter() - t.position();
    const Vec3 start = recover(worldCenter());
    const auto* capsule = static_cast<const btCapsuleShape*>(shape());
    highestStep_ = start.y - capsule->getHalfHeight() - capsule->getRadius() + stepOffset + 1e-3f;
    const bool sideways = glm::length(motion - math::kUp * glm::dot(motion, math::kUp)) > kTiny;

    unsigned flags = CollidedNone;
    Surface ground;
    Vec3 end = moveOnce(start, motion, sideways ? stepOffset : 0.0f, flags, ground);
    // The step lift must not carry it up ground too steep to walk: try again without it.
    if (sideways && stepOffset > 0 && (ground.steep || (ground.hit && !standsOn(ground, end)))) {
        unsigned flatFlags = CollidedNone;
        Surface flatGround;
        end = moveOnce(start, motion, 0, flatFlags, flatGround);
        flags = flatFlags;
        ground = flatGround;
    }
    grounded_ = ground.hit && standsOn(ground, end);
    if (grounded_) flags |= CollidedBelow;
    flags_ = flags;

    const float dt = world().deltaTime();
    velocity_ = dt > 0 ? (end - start) / dt : Vec3(0);
    t.setPosition(end - offset); // the capsule follows through onTransformChanged
    return flags;
}

} // namespace hex

HEX_DESCRIBE(hex::CharacterController) {
    c.field("center", &hex::CharacterController::center);
    c.field("height", &hex::CharacterController::height);
    c.field("radius", &hex::CharacterController::radius);
    c.field("stepOffset", &hex::CharacterController::stepOffset);
    c.field("slopeLimit", &hex::CharacterController::slopeLimit);
    c.field("skinWidth", &hex::CharacterController::skinWidth);
}
