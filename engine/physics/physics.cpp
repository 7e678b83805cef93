#include "engine/physics/physics.h"

#include "engine/physics/bullet_memory.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/layer_names.h"
#include "engine/physics/broadphase_walk.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"

namespace hex {

using bullet::toBt;
using bullet::toVec;

namespace {

Collider* colliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

// Colliders of one object never touch each other (a body and the trigger beside it, the mover and
// the things it carries), nor do colliders of two layers that the project keeps apart.
struct SameObjectFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const Collider* ca = colliderOf(static_cast<const btCollisionObject*>(a->m_clientObject));
        const Collider* cb = colliderOf(static_cast<const btCollisionObject*>(b->m_clientObject));
        if (!ca || !cb) return true;
        return &ca->object() != &cb->object() && LayerNames::instance().collide(ca->layer(), cb->layer());
    }
};

// Is a world point inside (or on) a convex shape placed at `pose`? Used to let rays pass out of the
// collider they start in.
constexpr btScalar kTouch = 1e-4f;
bool containsPoint(const btCollisionShape& shape, const btTransform& pose, const btVector3& worldPoint) {
    const btVector3 p = pose.invXform(worldPoint);
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return std::fabs(p.x()) <= h.x() + kTouch && std::fabs(p.y()) <= h.y() + kTouch &&
               std::fabs(p.z()) <= h.z() + kTouch;
    }
    case SPHERE_SHAPE_PROXYTYPE:
        return p.length() <= static_cast<const btSphereShape&>(shape).getRadius() + kTouch;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCapsuleShape&>(shape);
        const int axis = c.getUpAxis();
        btVector3 onAxis(0, 0, 0);
        onAxis[axis] = btClamped(p[axis], -c.getHalfHeight(), c.getHalfHeight());
        return (p - onAxis).length() <= c.getRadius() + kTouch;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < c.getNumChildShapes(); ++i)
            if (containsPoint(*c.getChildShape(i), pose * c.getChildTransform(i), worldPoint)) return true;
        return false;
    }
    default:
        return false; // meshes have no inside; their back faces are filtered instead
    }
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers,
                const SceneObject* ignored)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers), ignored(ignored) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!c || !c->inPhysics() || !mask.contains(c->layer()) || (!triggers && c->isTrigger)) return false;
        if (ignored)
            for (const SceneObject* o = &c->object(); o; o = o->parent())
                if (o == ignored) return false;
        // Nothing of a collider the ray starts in counts (see addSingleResult): its narrow phase is skipped
        // (the floor rays start inside the mover's own capsule).
        const auto* body = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !containsPoint(*body->getCollisionShape(), body->getWorldTransform(), m_rayFromWorld);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Leaving a shape, or starting inside it, is not a hit.
        if (normal.dot(m_rayToWorld - m_rayFromWorld) >= 0) return m_closestHitFraction;
        if (containsPoint(*o->getCollisionShape(), o->getWorldTransform(), m_rayFromWorld))
            return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    LayerMask mask;
    bool triggers;
    const SceneObject* ignored;
};

// Belongs to something that moves by itself: a rigid body or the character mover.
bool isMoving(const Collider& c) {
    return c.attachedRigidbody() != nullptr || c.isMover();
}

struct OverlapTest : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};

bool takesPart(const Ref<Collider>& c) {
    return c && c->inPhysics() && c->object().activeInHierarchy();
}

// Bullet walks every collision object of the world at every step: to refresh its bounds, to save the
// motion of kinematic bodies and to build the islands of touching bodies for the solver. Here the step's
// work follows what moves: only rigid bodies move by themselves (colliders and the character mover
// refresh their bounds whenever their transform changes, Collider::syncPose), every Bullet body is one
// of them, and without a dynamic body (and no constraints, which the engine never makes) there is
// nothing to solve. It also notes when collision objects come and go, so that what depends on them is
// worked out again.
struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    const std::vector<Rigidbody*>* bodies = nullptr;
    bool membershipChanged = true;
    void updateAabbs() override {
        for (Rigidbody* b : *bodies)
            if (b->inPhysics()) updateSingleAabb(b->bulletBody());
    }
    void saveKinematicState(btScalar timeStep) override {
        for (Rigidbody* b : *bodies) {
            btRigidBody* body = b->bulletBody();
            if (b->inPhysics() && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
        }
    }
    bool anyDynamicBody() const {
        for (Rigidbody* b : *bodies)
            if (b->inPhysics() && !b->bulletBody()->isStaticOrKinematicObject()) return true;
        return false;
    }
    void calculateSimulationIslands() override {
        if (anyDynamicBody() || getNumConstraints() > 0)
            btDiscreteDynamicsWorld::calculateSimulationIslands();
    }
    void solveConstraints(btContactSolverInfo& info) override {
        if (anyDynamicBody() || getNumConstraints() > 0) btDiscreteDynamicsWorld::solveConstraints(info);
    }
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        membershipChanged = true;
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    }
    void removeCollisionObject(btCollisionObject* o) override {
        membershipChanged = true;
        btDiscreteDynamicsWorld::removeCollisionObject(o);
    }
    void removeRigidBody(btRigidBody* b) override {
        membershipChanged = true;
        btDiscreteDynamicsWorld::removeRigidBody(b);
    }
};

} // namespace

// ---------------------------------------------------------------- the world

struct Physics::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    SameObjectFilter filter;

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> triggers;
    // Worked out again when collision objects come or go: those of colliders that move by themselves
    // (see isMoving), and for each trigger whether it moves.
    std::vector<btCollisionObject*> moving;
    std::vector<char> triggerMoves;

    struct Pair {
        Ref<Collider> a, b;
        bool operator==(const Pair& o) const {
            return a.rawPointer() == o.a.rawPointer() && b.rawPointer() == o.b.rawPointer();
        }
    };
    std::vector<Pair> triggerPairs; // trigger, other: touching after the last step
    std::vector<Pair> contactPairs; // lower address first: touching after the last step

    enum class Kind { Enter, Stay, Exit, Contact };
    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        Contact contactForA, contactForB;
    };
    std::vector<Event> events;

    // Storage kept from step to step, so that a step allocates nothing once it has run a while.
    std::vector<Pair> pairsNow;
    std::vector<Rigidbody*> writingBack;
    std::vector<Event> delivering;
    std::vector<Ref<Behaviour>> receivers;
    bullet::WalkStack walk; // the broadphase's nodes still to visit in a ray cast
};

Physics::Physics(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    (void)physics_memory::pooled(); // links the kept free lists that serve Bullet (bullet_memory.cpp)
    impl_->world.setGravity(btVector3(0, -9.81f, 0));
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.bodies = &impl_->bodies;
    impl_->walk.reserve(bullet::kWalkRoom);
}

Physics::~Physics() = default;

btDiscreteDynamicsWorld& Physics::bulletWorld() const {
    return impl_->world;
}

Vec3 Physics::gravity() const {
    return toVec(impl_->world.getGravity());
}

void Physics::setGravity(Vec3 g) {
    impl_->world.setGravity(toBt(g));
    for (Rigidbody* b : impl_->bodies)
        b->appliedGravity_ = !b->useGravity; // makes the next step re-apply it
}

void Physics::updateBounds(btCollisionObject& o) const {
    impl_->world.updateSingleAabb(&o);
}

// ---------------------------------------------------------------- membership

void Physics::addStandalone(Collider& c) {
    if (c.standaloneInWorld_ || !c.shape_) return;
    if (!c.standalone_) {
        c.standalone_ = std::make_unique<btCollisionObject>();
        c.standalone_->setUserPointer(&c);
    }
    btCollisionObject& o = *c.standalone_;
    o.setCollisionShape(c.shape_.get());
    o.setWorldTransform(bullet::pose(c.worldCenter(), c.worldRotation()));
    int flags = c.isMover() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Static things only need pairs with moving bodies; Bullet's queries do not look at pairs at all.
    const int group = c.isMover() ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
    const int mask =
        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^ btBroadphaseProxy::KinematicFilter;
    impl_->world.addCollisionObject(&o, group, mask);
    c.standaloneInWorld_ = true;
}

void Physics::removeStandalone(Collider& c) {
    if (!c.standaloneInWorld_) return;
    impl_->world.removeCollisionObject(c.standalone_.get());
    c.standaloneInWorld_ = false;
}

void Physics::colliderJoined(Collider& c) {
    if (c.inPhysics_) return;
    c.inPhysics_ = true;
    impl_->world.membershipChanged = true;
    if (c.isTrigger) impl_->triggers.push_back(&c);
    Rigidbody* rb = c.object().get<Rigidbody>();
    if (rb && rb->inPhysics() && !c.isTrigger && !c.isMover() && !rb->shapeCollider_)
        rb->rebuild();
    else
        addStandalone(c);
}

void Physics::colliderLeft(Collider& c) {
    if (!c.inPhysics_) return;
    c.inPhysics_ = false;
    impl_->world.membershipChanged = true;
    std::erase(impl_->triggers, &c);
    if (Rigidbody* rb = c.body_) rb->rebuild();
    removeStandalone(c);
}

void Physics::bodyJoined(Rigidbody& b) {
    impl_->world.membershipChanged = true;
    if (std::find(impl_->bodies.begin(), impl_->bodies.end(), &b) == impl_->bodies.end())
        impl_->bodies.push_back(&b);
}

void Physics::bodyLeft(Rigidbody& b) {
    impl_->world.membershipChanged = true;
    std::erase(impl_->bodies, &b);
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                           TriggerHits triggers) const {
    return raycast(origin, direction, maxDistance, mask, triggers, nullptr);
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                           TriggerHits triggers, const SceneObject* ignored) const {
    const Vec3 dir = math::normalize(direction);
    if (dir == Vec3(0) || !(maxDistance > 0)) return std::nullopt;
    // Bullet needs an end point: an unlimited ray reaches far past any house.
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    RayCallback cb(from, to, mask, triggers == TriggerHits::Hit, ignored);
    bullet::rayTest(impl_->world, from, to, cb, impl_->walk, kTouch);
    if (!cb.hasHit()) return std::nullopt;
    Collider* c = colliderOf(cb.m_collisionObject);
    RaycastHit hit;
    hit.collider = c;
    hit.object = &c->object();
    hit.tag = c->tag();
    hit.rigidbody = c->attachedRigidbody();
    hit.point = toVec(cb.m_hitPointWorld);
    hit.normal = math::normalize(toVec(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * length;
    return hit;
}

// ---------------------------------------------------------------- the step

void Physics::physicsStep(float dt) {
    for (Rigidbody* b : impl_->bodies)
        b->applySettings();
    impl_->world.stepSimulation(dt, 0);
    std::vector<Rigidbody*>& bodies = impl_->writingBack; // writing transforms may switch colliders
    bodies.assign(impl_->bodies.begin(), impl_->bodies.end());
    for (Rigidbody* b : bodies)
        if (std::find(impl_->bodies.begin(), impl_->bodies.end(), b) != impl_->bodies.end()) b->writeBack();
    bodies.clear();
    collectContactEvents();
    collectTriggerEvents();
    deliverEvents();
}

void Physics::collectContactEvents() {
    std::vector<Impl::Pair>& now = impl_->pairsNow;
    now.clear();
    btDispatcher& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        Collider* a = colliderOf(m->getBody0());
        Collider* b = colliderOf(m->getBody1());
        if (!a || !b || a->isTrigger || b->isTrigger) continue;
        int touching = -1;
        for (int p = 0; p < m->getNumContacts() && touching < 0; ++p)
            if (m->getContactPoint(p).getDistance() <= 0.01f) touching = p;
        if (touching < 0) continue;
        const bool swap = std::less<Collider*>()(b, a);
        Impl::Pair pair{Ref<Collider>(swap ? b : a), Ref<Collider>(swap ? a : b)};
        now.push_back(pair);
        if (std::find(impl_->contactPairs.begin(), impl_->contactPairs.end(), pair) !=
            impl_->contactPairs.end())
            continue;
        // A new touch: each side hears of the other. Bullet's normal points from body 1 to body 0.
        const btManifoldPoint& cp = m->getContactPoint(touching);
        auto velocityOf = [](Collider* c) {
            Rigidbody* rb = c->attachedRigidbody();
            return rb ? rb->velocity : Vec3(0);
        };
        auto side = [&](Collider* other, Vec3 point, Vec3 normalTowardReceiver, Vec3 relative) {
            Contact k;
            k.collider = other;
            k.object = &other->object();
            k.tag = other->tag();
            k.rigidbody = other->attachedRigidbody();
            k.point = point;
            k.normal = normalTowardReceiver;
            k.relativeVelocity = relative;
            return k;
        };
        const Vec3 n = toVec(cp.m_normalWorldOnB);
        const Vec3 relA = velocityOf(a) - velocityOf(b);
        Impl::Event e{Impl::Kind::Contact, Ref<Collider>(a), Ref<Collider>(b),
                      side(b, toVec(cp.getPositionWorldOnB()), n, relA),
                      side(a, toVec(cp.getPositionWorldOnA()), -n, -relA)};
        impl_->events.push_back(std::move(e));
    }
    std::swap(impl_->contactPairs, now);
}

void Physics::findMovingObjects() {
    Impl& m = *impl_;
    m.world.membershipChanged = false;
    m.moving.clear();
    const btCollisionObjectArray& all = m.world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i)
        if (Collider* c = colliderOf(all[i]); c && c->inPhysics() && isMoving(*c)) m.moving.push_back(all[i]);
    m.triggerMoves.clear();
    for (Collider* t : m.triggers)
        m.triggerMoves.push_back(isMoving(*t) ? 1 : 0);
}

void Physics::collectTriggerEvents() {
    Impl& m = *impl_;
    if (m.world.membershipChanged) findMovingObjects();
    std::vector<Impl::Pair>& now = m.pairsNow;
    now.clear();
    for (std::size_t ti = 0; ti < m.triggers.size(); ++ti) {
        Collider* t = m.triggers[ti];
        btCollisionObject* to = t->collisionObject();
        if (!to || !t->standaloneInWorld_ || !t->object().activeInHierarchy()) continue;
        const bool triggerMoves = m.triggerMoves[ti] != 0;
        btVector3 lo, hi;
        to->getCollisionShape()->getAabb(to->getWorldTransform(), lo, hi);
        const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
        // A still trigger only meets things that move: most of the house's zones have none near them.
        // The broadphase finds a thing when its (enlarged) box overlaps the trigger's: the same test here.
        if (!triggerMoves && std::none_of(m.moving.begin(), m.moving.end(), [&](btCollisionObject* o) {
                const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
                return proxy && proxy->leaf && Intersect(proxy->leaf->volume, bounds);
            }))
            continue;
        struct Candidates : btBroadphaseAabbCallback {
            Physics& physics;
            Collider* t;
            btCollisionObject* to;
            bool triggerMoves;
            std::vector<Impl::Pair>& now;
            Candidates(Physics& p, Collider* t, btCollisionObject* to, bool moves,
                       std::vector<Impl::Pair>& now)
                : physics(p), t(t), to(to), triggerMoves(moves), now(now) {}
            bool process(const btBroadphaseProxy* proxy) override {
                auto* oo = static_cast<btCollisionObject*>(proxy->m_clientObject);
                Collider* other = colliderOf(oo);
                if (!other || other == t || &other->object() == &t->object() || !other->inPhysics())
                    return true;
                if (!triggerMoves && !physics.movesByItself(oo)) return true;
                // A pair of triggers is seen once, from the one met first.
                if (other->isTrigger && std::less<Collider*>()(other, t)) return true;
                OverlapTest test;
                physics.impl_->world.contactPairTest(to, oo, test);
                if (test.touching) now.push_back({Ref<Collider>(t), Ref<Collider>(other)});
                return true;
            }
        } candidates(*this, t, to, triggerMoves, now);
        m.broadphase.aabbTest(lo, hi, candidates);
    }
    // Pairs that were touching: still touching (stay), or apart while both still take part (exit).
    // A pair where one side left the world (deactivated, disabled, removed) ends without a word.
    for (const Impl::Pair& p : m.triggerPairs) {
        if (!takesPart(p.a) || !takesPart(p.b)) continue;
        const bool still = std::find(now.begin(), now.end(), p) != now.end();
        m.events.push_back({still ? Impl::Kind::Stay : Impl::Kind::Exit, p.a, p.b, {}, {}});
    }
    for (const Impl::Pair& p : now)
        if (std::find(m.triggerPairs.begin(), m.triggerPairs.end(), p) == m.triggerPairs.end())
            m.events.push_back({Impl::Kind::Enter, p.a, p.b, {}, {}});
    std::swap(m.triggerPairs, now);
}

bool Physics::movesByItself(const btCollisionObject* o) const {
    return std::find(impl_->moving.begin(), impl_->moving.end(), o) != impl_->moving.end();
}

void Physics::deliverEvents() {
    // Events raised while these are delivered wait for the next step.
    std::vector<Impl::Event>& events = impl_->delivering;
    std::swap(events, impl_->events);
    std::vector<Ref<Behaviour>>& receivers = impl_->receivers;
    const FrameActivity outer = world_.activity();
    for (Impl::Event& e : events) {
        // Either side may have gone or stopped taking part because of an earlier call.
        for (int side = 0; side < 2; ++side) {
            Ref<Collider>& self = side == 0 ? e.a : e.b;
            Ref<Collider>& other = side == 0 ? e.b : e.a;
            if (!takesPart(self) || !takesPart(other)) break;
            // The behaviours of the object that take part now, taken before any of them is called.
            receivers.clear();
            for (const auto& c : self->object().components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get());
                    b && !b->removed() && b->isActiveAndEnabled())
                    receivers.emplace_back(b);
            for (const Ref<Behaviour>& rb : receivers) {
                if (!takesPart(self) || !takesPart(other)) break;
                Behaviour* b = rb.get();
                if (!b || !b->isActiveAndEnabled()) continue;
                switch (e.kind) {
                case Impl::Kind::Enter:
                    world_.setActivity({"OnTriggerEnter", b, nullptr});
                    b->OnTriggerEnter(*other);
                    break;
                case Impl::Kind::Stay:
                    world_.setActivity({"OnTriggerStay", b, nullptr});
                    b->OnTriggerStay(*other);
                    break;
                case Impl::Kind::Exit:
                    world_.setActivity({"OnTriggerExit", b, nullptr});
                    b->OnTriggerExit(*other);
                    break;
                case Impl::Kind::Contact:
                    world_.setActivity({"OnCollisionEnter", b, nullptr});
                    b->OnCollisionEnter(side == 0 ? e.contactForA : e.contactForB);
                    break;
                }
            }
        }
    }
    receivers.clear();
    events.clear();
    world_.setActivity(outer);
}

} // namespace hex
