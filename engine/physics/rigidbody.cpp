/*
 * Keeps a Bullet rigid body in step with the component's public fields and its object's transform.
 * rebuild chooses the shape and puts the body in the world; applySettings compares the fields with
 * the applied copies and hands over what differs; writeBack fetches velocity and pose once Bullet
 * has stepped. In the other direction onTransformChanged moves the body, and writing_ keeps the
 * two from answering each other. Leaving the world keeps body_ for the next rebuild but gives the
 * borrowed collider back.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace hex {

using bullet::toBt;
using bullet::toVec;

Rigidbody::Rigidbody() {
    wantTransformEvents();
}

Rigidbody::~Rigidbody() {
    // Bullet's world holds a plain pointer to body_, so the body must be out before the member is
    // destroyed.
    leaveWorld();
}

void Rigidbody::onEnable() {
    physics_ = &Physics::of(world());
    physics_->bodyJoined(*this);
    rebuild();
}

void Rigidbody::onDisable() {
    leaveWorld();
    if (physics_) physics_->bodyLeft(*this);
}

void Rigidbody::leaveWorld() {
    if (!physics_) return;
    if (inWorld_) physics_->bulletWorld().removeRigidBody(body_.get());
    inWorld_ = false;
    if (Collider* c = shapeCollider_) {
        c->body_ = nullptr;
        shapeCollider_ = nullptr;
        // The collider stands on its own again while it still takes part.
        if (c->inPhysics_) {
            c->syncPose();
            physics_->addStandalone(*c);
        }
    }
}

void Rigidbody::rebuild() {
    if (!physics_) return;
    const bool keepMotion = body_ != nullptr;
    const Vec3 v = velocity, w = angularVelocity;
    leaveWorld();
    if (!isActiveAndEnabled()) return;

    // The first solid collider of the object that takes part gives the shape.
    for (Collider* c : object().getAll<Collider>())
        if (c->inPhysics_ && !c->isTrigger && !c->isMover()) {
            shapeCollider_ = c;
            break;
        }
    btCollisionShape* shape = nullptr;
    if (shapeCollider_) {
        physics_->removeStandalone(*shapeCollider_);
        shapeCollider_->body_ = this;
        compound_ = std::make_unique<btCompoundShape>(false, 1);
        // The child is shifted by the scaled centre, so the compound's origin stays at the
        // object's own origin and the body's pose equals the transform's. A centre of 0.5 on an
        // axis scaled by 2 shifts it by 1.
        const Vec3 offset = shapeCollider_->center * transform().lossyScale();
        compound_->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(offset)),
                                 shapeCollider_->shape_.get());
        shape = compound_.get();
    } else {
        if (!emptyShape_) emptyShape_ = std::make_unique<btEmptyShape>();
        shape = emptyShape_.get();
    }

    const btTransform pose = bullet::pose(transform().position(), transform().rotation());
    if (!body_) {
        // Mass 1 is a start value that applySettings replaces. There is no motion state: writeBack
        // and onTransformChanged carry the pose.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
        info.m_startWorldTransform = pose;
        body_ = std::make_unique<btRigidBody>(info);
        body_->setUserPointer(nullptr);
    }
    body_->setCollisionShape(shape);
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    body_->setUserPointer(shapeCollider_);
    appliedMass_ = -1; // forces the settings to be applied below
    // The inverted flag makes applySettings run its kinematic switch even on a first build.
    // inWorld_ is false here, so that branch leaves joining the world to the code below.
    appliedKinematic_ = !isKinematic;
    if (!keepMotion) {
        appliedVelocity_ = velocity;
        appliedAngularVelocity_ = angularVelocity;
    }
    applySettings();
    body_->setLinearVelocity(toBt(v));
    body_->setAngularVelocity(toBt(w));
    if (!inWorld_) {
        const bool kinematic = isKinematic;
        const int group = kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
        // XOR clears two bits of the full mask, so a kinematic body is not paired with the static
        // and kinematic groups.
        const int mask = kinematic ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^
                                         btBroadphaseProxy::KinematicFilter
                                   : btBroadphaseProxy::AllFilter;
        physics_->bulletWorld().addRigidBody(body_.get(), group, mask);
        inWorld_ = true;
    }
}

void Rigidbody::applySettings() {
    if (!body_) return;
    if (isKinematic != appliedKinematic_) {
        appliedKinematic_ = isKinematic;
        const bool wasInWorld = inWorld_;
        // Bullet sorts bodies by kind when they join the world: take it out and put it back.
        if (wasInWorld) {
            physics_->bulletWorld().removeRigidBody(body_.get());
            inWorld_ = false;
        }
        // setMassProps sets the static flag for a mass of zero, so it is cleared along with the
        // kinematic one.
        int flags = body_->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body_->setCollisionFlags(flags);
        body_->setActivationState(isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        // setActivationState does nothing on a body marked DISABLE_DEACTIVATION; without the
        // forced call a body that was kinematic could never sleep again.
        if (!isKinematic) body_->forceActivationState(ACTIVE_TAG);
        body_->setWorldTransform(bullet::pose(transform().position(), transform().rotation()));
        appliedMass_ = -1;
        if (wasInWorld) {
            const int group =
                isKinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
            const int mask = isKinematic ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^
                                               btBroadphaseProxy::KinematicFilter
                                         : btBroadphaseProxy::AllFilter;
            physics_->bulletWorld().addRigidBody(body_.get(), group, mask);
            inWorld_ = true;
        }
    }
    // Bullet treats mass 0 as immovable, so a dynamic body with mass 0 or less gets 0.0001
    // instead.
    const float m = isKinematic ? 0.0f : std::max(mass, 1e-4f);
    if (m != appliedMass_ || freezeRotation != appliedFreeze_) {
        appliedMass_ = m;
        appliedFreeze_ = freezeRotation;
        btVector3 inertia(0, 0, 0);
        if (m > 0 && shapeCollider_) body_->getCollisionShape()->calculateLocalInertia(m, inertia);
        body_->setMassProps(m, inertia);
        body_->setAngularFactor(freezeRotation ? 0.0f : 1.0f);
        body_->updateInertiaTensor();
        // Bullet stores gravity as a force scaled by the mass, so a new mass needs setGravity
        // again; the inverted flag triggers it below.
        appliedGravity_ = !useGravity;
    }
    if (useGravity != appliedGravity_) {
        appliedGravity_ = useGravity;
        body_->setGravity(useGravity ? physics_->bulletWorld().getGravity() : btVector3(0, 0, 0));
    }
    // A drag of 1 gives a damping of about 0.63, leaving about 0.37 of the speed after a second;
    // negative drag counts as 0.
    if (drag != appliedDrag_ || angularDrag != appliedAngularDrag_) {
        appliedDrag_ = drag;
        appliedAngularDrag_ = angularDrag;
        // Bullet keeps (1 - damping) of the velocity per second: e^-drag gives a per-second drag like v' =
        // -drag v.
        body_->setDamping(1.0f - std::exp(-std::max(drag, 0.0f)),
                          1.0f - std::exp(-std::max(angularDrag, 0.0f)));
    }
    if (isKinematic) {
        velocity = angularVelocity = Vec3(0);
    } else if (velocity != appliedVelocity_ || angularVelocity != appliedAngularVelocity_) {
        // Reached only when a field differs from what was last handed over or read back, so a
        // resting body is not woken every step.
        body_->setLinearVelocity(toBt(velocity));
        body_->setAngularVelocity(toBt(angularVelocity));
        body_->activate(true);
    }
    appliedVelocity_ = velocity;
    appliedAngularVelocity_ = angularVelocity;
}

void Rigidbody::writeBack() {
    if (!body_ || !inWorld_ || isKinematic) return;
    // Field and applied copy are set together, or the next applySettings would take Bullet's own
    // result for a change by the game.
    velocity = appliedVelocity_ = toVec(body_->getLinearVelocity());
    angularVelocity = appliedAngularVelocity_ = toVec(body_->getAngularVelocity());
    if (!body_->isActive()) return;
    const btTransform& t = body_->getWorldTransform();
    writing_ = true;
    transform().setPositionAndRotation(toVec(t.getOrigin()), bullet::toQuat(t.getRotation()));
    writing_ = false;
}

void Rigidbody::onTransformChanged() {
    if (writing_ || !body_ || !inWorld_) return;
    // Kinematic bodies follow their transform; a dynamic one set directly is put there (a teleport).
    const btTransform pose = bullet::pose(transform().position(), transform().rotation());
    body_->setWorldTransform(pose);
    // A kinematic body keeps its old interpolation pose, from which Bullet works out its speed
    // over the step.
    if (!isKinematic) body_->setInterpolationWorldTransform(pose);
    body_->activate(true);
    physics_->updateBounds(*body_);
}

void Rigidbody::AddImpulse(Vec3 impulse) {
    AddForce(impulse, ForceMode::Impulse);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
    case ForceMode::Force:
        if (body_) {
            body_->applyCentralForce(toBt(force));
            body_->activate(true);
        }
        return;
    case ForceMode::Acceleration:
        if (body_) {
            // Multiplying by the mass cancels Bullet's division by it.
            body_->applyCentralForce(toBt(force * m));
            body_->activate(true);
        }
        return;
    case ForceMode::Impulse:
        // An impulse of 6 on mass 2 adds 3. This works before body_ exists, while the two force
        // modes do nothing without it.
        velocity += force / m;
        break;
    case ForceMode::VelocityChange:
        velocity += force;
        break;
    }
    // Velocity changes go through the field, which the next step hands to Bullet.
}

void Rigidbody::MovePosition(Vec3 position) {
    // The move reaches Bullet through onTransformChanged.
    transform().setPosition(position);
}

} // namespace hex

HEX_DESCRIBE(hex::Rigidbody) {
    c.field("mass", &hex::Rigidbody::mass);
    c.field("drag", &hex::Rigidbody::drag);
    c.field("angularDrag", &hex::Rigidbody::angularDrag);
    c.field("useGravity", &hex::Rigidbody::useGravity);
    c.field("isKinematic", &hex::Rigidbody::isKinematic);
    c.field("freezeRotation", &hex::Rigidbody::freezeRotation);
    c.field("velocity", &hex::Rigidbody::velocity);
    c.field("angularVelocity", &hex::Rigidbody::angularVelocity);
    c.op("AddImpulse", &hex::Rigidbody::AddImpulse);
}
