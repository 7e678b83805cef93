#pragma once
// The character mover: an upright capsule moved by a motion vector. It slides along what it meets,
// climbs steps up to `stepOffset`, does not climb slopes steeper than `slopeLimit`, never passes
// through colliders whatever the size of the motion, and applies no gravity of its own. Its capsule is
// a collider that rays and trigger zones see (the object's tag is what a ray reports).
#include <vector>

#include "engine/physics/collider.h"

namespace hex::bullet {
struct WalkEntry;
}

namespace hex {

// What a move touched.
enum CollisionFlags : unsigned { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController : public Collider {
    HEX_CLASS(CharacterController)
  public:
    float height = 2; // end to end, caps included
    float radius = 0.5f;
    float stepOffset = 0.3f; // the highest step it walks up
    float slopeLimit = 45;   // degrees: steeper ground is a wall
    float skinWidth = 0.08f; // the gap it keeps from what it touches

    CharacterController();
    ~CharacterController() override;

    // Moves by `motion` (world units) with collide-and-slide; returns what it touched.
    unsigned Move(Vec3 motion);

    bool isGrounded() const { return grounded_; }
    unsigned collisionFlags() const { return flags_; }
    // The last move's distance over the frame time.
    Vec3 velocity() const { return velocity_; }

    bool isMover() const override { return true; }
    Quat worldRotation() const override { return math::identity(); }

    // Applies changed height, radius or centre to the capsule at once (Move also does).
    void syncShape();

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const override;
    void appendLocalTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) const override;

  private:
    struct Sweep;
    struct Surface {
        bool hit = false;
        Vec3 normal{0, 1, 0};
        Vec3 point{0};
        bool steep = false; // met ground too steep to stand on while coming down
    };
    Sweep sweep(const Vec3& from, const Vec3& to) const;
    // Pushes the capsule centre out of anything it overlaps.
    Vec3 recover(Vec3 at) const;
    // Collide-and-slide of the capsule centre; `walls` keeps the slide horizontal.
    // `first`, when given, is the first sweep of the slide already made.
    Vec3 slide(Vec3 at, Vec3 motion, bool walls, unsigned& flags, Surface* ground,
               const Sweep* first = nullptr) const;
    Vec3 moveOnce(Vec3 at, Vec3 motion, float lift, unsigned& flags, Surface& ground) const;
    bool walkable(const Vec3& normal) const;
    // Ground to stand on: walkable, or the edge of a step whose top is walkable.
    bool standsOn(const Surface& ground, const Vec3& capsuleCentre) const;
    bool blocks(const Collider& other) const;

    bool grounded_ = false;
    unsigned flags_ = CollidedNone;
    Vec3 velocity_{0};
    float builtHeight_ = -1, builtRadius_ = -1;
    Vec3 builtCenter_{0};
    mutable float highestStep_ = 0;               // during a move: the highest edge it may step onto
    mutable std::vector<bullet::WalkEntry> walk_; // kept storage for the sweeps' walk through the broadphase
};

} // namespace hex
