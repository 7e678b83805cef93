#pragma once
// The physics world of a World: ray casts against colliders, trigger zones, rigid bodies and their
// contacts, on Bullet. Created on first use: `Physics::of(world)` (or `world.system<Physics>()`).
//
// Each fixed step, after FixedUpdate: the bodies take their field changes, Bullet steps, dynamic bodies
// write their motion to their transforms, then contact-begin and trigger events are collected and
// delivered (after the whole step, so behaviours may change anything inside them).
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace hex {

class Rigidbody;
class CharacterController;

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    // The hit object's tag, read where it stands (no copy): valid while the object lives and keeps its tag.
    std::string_view tag;
    Rigidbody* rigidbody = nullptr;
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

enum class TriggerHits { Ignore, Hit };

constexpr float kUnlimited = std::numeric_limits<float>::infinity();

class Physics : public Subsystem {
  public:
    explicit Physics(World& world);
    ~Physics() override;

    static Physics& of(World& world) { return world.system<Physics>(); }

    // The nearest collider along the ray within maxDistance (unlimited by default) on a layer of the
    // mask. A ray does not hit a collider it starts inside, nor the back of a triangle; trigger zones
    // are passed through unless asked for.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                      LayerMask mask = LayerMask::defaultLayers(),
                                      TriggerHits triggers = TriggerHits::Ignore) const;
    // The same, passing through the colliders of `ignored` and of everything below it: the rays a figure
    // casts from its own feet or chest, which must not stop on its own body.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                      TriggerHits triggers, const SceneObject* ignored) const;
    // The same for any ray with an origin and a direction (such as a camera's screen-point ray).
    template <class RayLike>
    requires requires(const RayLike& r) {
        Vec3(r.origin);
        Vec3(r.direction);
    }
    std::optional<RaycastHit> raycast(const RayLike& ray, float maxDistance = kUnlimited,
                                      LayerMask mask = LayerMask::defaultLayers(),
                                      TriggerHits triggers = TriggerHits::Ignore) const {
        return raycast(Vec3(ray.origin), Vec3(ray.direction), maxDistance, mask, triggers);
    }

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    World& world() const { return world_; }
    btDiscreteDynamicsWorld& bulletWorld() const;

    void physicsStep(float dt) override;

    // Called by colliders, bodies and movers as they start and stop taking part.
    void colliderJoined(Collider& c);
    void colliderLeft(Collider& c);
    void bodyJoined(Rigidbody& b);
    void bodyLeft(Rigidbody& b);
    // Adds or takes out a collider's own collision object (not for colliders that shape a body).
    void addStandalone(Collider& c);
    void removeStandalone(Collider& c);
    // Tells the broadphase that a collision object moved outside a step.
    void updateBounds(btCollisionObject& o) const;

  private:
    struct Impl;
    void collectTriggerEvents();
    void collectContactEvents();
    void deliverEvents();
    void findMovingObjects();
    bool movesByItself(const btCollisionObject* o) const;

    World& world_;
    std::unique_ptr<Impl> impl_;
};

} // namespace hex

HEX_ENUM_NAMES(hex::TriggerHits, {hex::TriggerHits::Ignore, "Ignore"}, {hex::TriggerHits::Hit, "Hit"})
