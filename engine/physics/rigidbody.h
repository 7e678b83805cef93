#pragma once
// A rigid body: makes the first solid collider of its object move under gravity, impulses and contacts.
// A dynamic body writes its motion to its transform every fixed step; a kinematic one follows its
// transform and is moved by nothing else. Its public fields may be changed at any time: the next step
// takes them up.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace hex {

class Collider;
class Physics;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
    HEX_CLASS(Rigidbody)
  public:
    float mass = 1;
    float drag = 0; // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    Vec3 velocity{0};        // units per second; read back after each step
    Vec3 angularVelocity{0}; // radians per second about each axis

    Rigidbody();
    ~Rigidbody() override;

    // velocity += impulse / mass (nothing for kinematic bodies).
    void AddImpulse(Vec3 impulse);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void setKinematic(bool kinematic) {
        isKinematic = kinematic;
        applySettings();
    }
    // Puts the body at a pose at once (also what setting its transform does).
    void MovePosition(Vec3 position);

    // The collider that gives the body its shape (nullptr: a body without one only falls).
    Collider* shapeCollider() const { return shapeCollider_; }
    bool inPhysics() const { return body_ != nullptr && inWorld_; }
    btRigidBody* bulletBody() const { return body_.get(); }

    void onEnable() override;
    void onDisable() override;
    void onTransformChanged() override;

  private:
    friend class Physics;
    // Takes the shape from the colliders of the object again and puts the body back in the world.
    void rebuild();
    void leaveWorld();
    // Brings changed fields (mass, gravity, kinematic switch, velocity) into the Bullet body.
    void applySettings();
    // After a step: writes a dynamic body's motion to the transform and reads the velocity back.
    void writeBack();

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    Collider* shapeCollider_ = nullptr;
    Physics* physics_ = nullptr;
    bool inWorld_ = false;
    bool writing_ = false; // the body is writing its own pose to the transform
    // The values last given to Bullet, to see what the game changed.
    float appliedMass_ = -1;
    bool appliedKinematic_ = false;
    bool appliedGravity_ = true;
    bool appliedFreeze_ = false;
    float appliedDrag_ = -1, appliedAngularDrag_ = -1;
    Vec3 appliedVelocity_{0}, appliedAngularVelocity_{0};
};

} // namespace hex

HEX_ENUM_NAMES(hex::ForceMode, {hex::ForceMode::Force, "Force"},
               {hex::ForceMode::Acceleration, "Acceleration"}, {hex::ForceMode::Impulse, "Impulse"},
               {hex::ForceMode::VelocityChange, "VelocityChange"})
