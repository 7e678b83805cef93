#pragma once
// Colliders: the shapes that rays hit, that bodies and the character mover bump into, and that act as
// trigger zones. A collider takes part in the physics world while it is enabled and its object is active
// in the hierarchy; disabling or removing it takes it out at once.
//
// A collider without a rigid body on its object is static: it costs nothing per step and follows its
// object only when the object's transform is changed (a door turning takes its collider along). The
// object's world scale applies to the shape.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

class btCollisionShape;
class btCollisionObject;

namespace hex {

class Rigidbody;
class Physics;

class Collider : public Component {
    HEX_CLASS(Collider)
  public:
    bool isTrigger = false;
    Vec3 center{0}; // offset of the shape from the object's origin, in the object's local space

    ~Collider() override;

    const std::string& tag() const;
    int layer() const;
    // The rigid body on this object, when it takes part; nullptr for static colliders.
    Rigidbody* attachedRigidbody() const;
    // No rigid body and not the character mover: geometry that only moves when its transform is set.
    bool isStatic() const;
    // The capsule of a character mover: moves by itself, without a rigid body.
    virtual bool isMover() const { return false; }
    // Is it in the physics world now?
    bool inPhysics() const { return inPhysics_; }

    // The shape's surface as world-space triangles, appended to the lists (indices refer to `vertices`).
    // Front faces wind so that cross(b - a, c - a) points out of the shape.
    void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;
    // The pose of the shape in the world: the object's position and rotation, moved by the scaled centre.
    Vec3 worldCenter() const;
    virtual Quat worldRotation() const;

    // Applies fields changed at run time (size, centre, isTrigger) at once.
    void refresh();

    void onEnable() override;
    void onDisable() override;
    void onTransformChanged() override;

    btCollisionShape* shape() const { return shape_.get(); }
    btCollisionObject* collisionObject() const { return standalone_.get(); }

  protected:
    Collider();
    // The shape at the given world scale, centred on the collider's own origin.
    virtual std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const = 0;
    // The surface in the collider's own space (scaled, before the centre offset and the object's pose).
    virtual void appendLocalTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                                      std::vector<int>& indices) const = 0;
    // Updates the standalone object's pose and bounds from the transform.
    void syncPose();

  private:
    friend class Physics;
    friend class Rigidbody;
    void rebuildShape();

    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> standalone_;
    Vec3 shapeScale_{1};
    Rigidbody* body_ = nullptr; // the body that uses this collider as its shape
    bool inPhysics_ = false;
    bool standaloneInWorld_ = false;
};

class BoxCollider : public Collider {
    HEX_CLASS(BoxCollider)
  public:
    Vec3 size{1, 1, 1};

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const override;
    void appendLocalTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) const override;
};

class SphereCollider : public Collider {
    HEX_CLASS(SphereCollider)
  public:
    float radius = 0.5f;

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const override;
    void appendLocalTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) const override;
};

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
    HEX_CLASS(CapsuleCollider)
  public:
    float radius = 0.5f;
    float height = 2;                       // end to end, caps included
    CapsuleAxis direction = CapsuleAxis::Y; // the axis along which it is long

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const override;
    void appendLocalTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) const override;
};

// A static triangle mesh. Triangles are hit from their front side only.
class MeshCollider : public Collider {
    HEX_CLASS(MeshCollider)
  public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles; // three indices into `vertices` per triangle

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const override;
    void appendLocalTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) const override;

  private:
    struct MeshData;
    mutable std::shared_ptr<MeshData> mesh_; // Bullet's mesh keeps pointers into this
};

// The other side of a contact, as the receiving object sees it.
struct Contact {
    Collider* collider = nullptr;   // the other collider
    SceneObject* object = nullptr;  // its object
    std::string tag;                // its object's tag
    Rigidbody* rigidbody = nullptr; // the other's rigid body, if any
    Vec3 point{0};                  // where they touch
    Vec3 normal{0, 1, 0};           // the other's surface normal, pointing toward the receiver
    Vec3 relativeVelocity{0};       // the receiver's velocity relative to the other's
};

} // namespace hex

HEX_ENUM_NAMES(hex::CapsuleAxis, {hex::CapsuleAxis::X, "X"}, {hex::CapsuleAxis::Y, "Y"},
               {hex::CapsuleAxis::Z, "Z"})
