/*
 * Gives colliders their Bullet shapes, keeps their pose in the physics world current and lists
 * their surfaces as triangles. Enabling builds the shape if needed and hands the collider to
 * Physics, which either rebuilds the object's rigid body or adds a standalone collision object
 * that the collider owns. A move only shifts that object; a new scale takes the collider out,
 * rebuilds the shape and joins again, because the scale is baked into the shape. Each concrete
 * collider derives its Bullet shape and its triangles from the same fields, so the two must change
 * together.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace hex {

using bullet::toBt;

namespace {

Vec3 absolute(const Vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// A unit sphere's surface as rings of quads, stretched into a capsule of the given half length along Y
// when halfLength > 0. Rows go from the top pole to the bottom pole.
void appendRoundShape(float radius, float halfLength, std::vector<Vec3>& out, std::vector<int>& indices) {
    constexpr int kSides = 12;
    constexpr int kRows = 8; // even, so the equator is a row and the capsule splits there
    const int first = int(out.size());
    for (int row = 0; row <= kRows; ++row) {
        const float polar = math::kPi * float(row) / kRows;
        // Rows 0 to 4 move up and rows 5 to 8 move down, so the quads between rows 4 and 5 span
        // the straight part. With radius 0.5 and half length 0.5 the poles lie at y = 1 and y =
        // -1.
        const float y = math::cos(polar) * radius + (row <= kRows / 2 ? halfLength : -halfLength);
        const float ring = math::sin(polar) * radius;
        for (int side = 0; side < kSides; ++side) {
            const float azimuth = 2 * math::kPi * float(side) / kSides;
            // At the poles the ring shrinks to about zero and 12 vertices share one spot; keeping
            // them lets row * kSides + side address every vertex.
            out.push_back({math::cos(azimuth) * ring, y, math::sin(azimuth) * ring});
        }
    }
    // Each quad between two rows, wound so that the normal points outward.
    for (int row = 0; row < kRows; ++row)
        for (int side = 0; side < kSides; ++side) {
            const int a = first + row * kSides + side;
            // Side 11 wraps round to side 0, which closes the ring without a second set of seam
            // vertices.
            const int b = first + row * kSides + (side + 1) % kSides;
            const int c = a + kSides;
            const int d = b + kSides;
            // The rows next to the poles have one corner there: one triangle per quad.
            if (row > 0) indices.insert(indices.end(), {a, b, c});
            if (row < kRows - 1) indices.insert(indices.end(), {b, d, c});
        }
}

// The physics subsystem of the world, when it was already made (never creates it in a destructor).
Physics* existingPhysics(World& w) {
    return w.findSystem<Physics>();
}

} // namespace

// ---------------------------------------------------------------- Collider

Collider::Collider() {
    wantTransformEvents();
}

Collider::~Collider() {
    // The Bullet world holds a plain pointer to standalone_, which is freed right after this body,
    // so it must come out first. Once colliderLeft has run, the flag is false and nothing is left
    // to do.
    if (standaloneInWorld_)
        if (Physics* p = existingPhysics(world())) p->removeStandalone(*this);
}

const std::string& Collider::tag() const {
    return object().tag;
}
int Collider::layer() const {
    return object().layer;
}

Rigidbody* Collider::attachedRigidbody() const {
    // body_ is set only on the collider that a body uses as its shape; others on the object, such
    // as a trigger, find the body through the object.
    if (body_) return body_;
    Rigidbody* rb = object().get<Rigidbody>();
    return rb && rb->inPhysics() ? rb : nullptr;
}

bool Collider::isStatic() const {
    // The mere presence of a Rigidbody counts here, even one outside physics, for which
    // attachedRigidbody gives nullptr.
    return !isMover() && object().get<Rigidbody>() == nullptr;
}

Vec3 Collider::worldCenter() const {
    const Transform& t = transform();
    // The offset is scaled, then rotated, then moved: centre (0, 1, 0) at scale 2 on an unrotated
    // object at (5, 0, 0) gives (5, 2, 0). The scale keeps its sign here, so a negative one
    // mirrors the offset.
    return t.position() + t.rotation() * (center * t.lossyScale());
}

Quat Collider::worldRotation() const {
    return transform().rotation();
}

void Collider::appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const int first = int(vertices.size());
    appendLocalTriangles(absolute(transform().lossyScale()), vertices, indices);
    const Vec3 origin = worldCenter();
    const Quat rotation = worldRotation();
    // Only the vertices added by this call are placed in the world; earlier entries belong to the
    // caller.
    for (std::size_t i = std::size_t(first); i < vertices.size(); ++i)
        vertices[i] = origin + rotation * vertices[i];
}

void Collider::rebuildShape() {
    shapeScale_ = absolute(transform().lossyScale());
    // The assignment frees the old shape while standalone_ may still point at it, hence the new
    // pointer is set straight after.
    shape_ = buildShape(shapeScale_);
    if (standalone_) standalone_->setCollisionShape(shape_.get());
}

void Collider::refresh() {
    if (!inPhysics_) {
        shape_.reset(); // built again when it joins
        return;
    }
    Physics& physics = Physics::of(world());
    // Leaving comes before the rebuild so that the world never holds a freed shape. Joining again
    // also applies a changed isTrigger, which decides the collision flags, the trigger list and
    // whether a body may use the shape.
    physics.colliderLeft(*this);
    rebuildShape();
    physics.colliderJoined(*this);
}

void Collider::onEnable() {
    // The shape survives onDisable, so it is built only the first time, after a refresh while out
    // of physics, or when the scale changed meanwhile.
    if (!shape_ || absolute(transform().lossyScale()) != shapeScale_) rebuildShape();
    Physics::of(world()).colliderJoined(*this);
}

void Collider::onDisable() {
    if (Physics* p = existingPhysics(world())) p->colliderLeft(*this);
}

void Collider::onTransformChanged() {
    if (!inPhysics_ || body_) return; // a body's shape moves with the body
    if (absolute(transform().lossyScale()) != shapeScale_) {
        refresh();
        return;
    }
    syncPose();
}

void Collider::syncPose() {
    if (!standalone_) return;
    standalone_->setWorldTransform(bullet::pose(worldCenter(), worldRotation()));
    // Bullet's per-step bounds update visits rigid bodies only, so without this call the
    // broadphase would keep the old box. An object outside the world has no broadphase entry to
    // update.
    if (standaloneInWorld_) Physics::of(world()).updateBounds(*standalone_);
}

// ---------------------------------------------------------------- shapes

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const Vec3& scale) const {
    // Bullet wants half extents: size (2, 1, 1) at scale (1, 3, 1) becomes (1, 1.5, 0.5). A
    // negative size counts as positive.
    return std::make_unique<btBoxShape>(toBt(absolute(size * scale) * 0.5f));
}

void BoxCollider::appendLocalTriangles(const Vec3& scale, std::vector<Vec3>& out,
                                       std::vector<int>& indices) const {
    const Vec3 h = absolute(size * scale) * 0.5f;
    const int first = int(out.size());
    for (int i = 0; i < 8; ++i)
        out.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Corner numbers: bit 0 = +x, bit 1 = +y, bit 2 = +z. Two triangles per face, wound outward.
    static constexpr int kFaces[12][3] = {
        {0, 2, 1}, {1, 2, 3}, // -z
        {4, 5, 6}, {5, 7, 6}, // +z
        {0, 4, 2}, {2, 4, 6}, // -x
        {1, 3, 5}, {3, 7, 5}, // +x
        {0, 1, 4}, {1, 5, 4}, // -y
        {2, 6, 3}, {3, 6, 7}, // +y
    };
    for (const auto& f : kFaces)
        indices.insert(indices.end(), {first + f[0], first + f[1], first + f[2]});
}

namespace {
float largestOf(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}
} // namespace

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const Vec3& scale) const {
    // A Bullet sphere cannot become an ellipsoid, so the largest axis scale wins: radius 0.5 at
    // scale (1, 3, 2) gives 1.5.
    return std::make_unique<btSphereShape>(std::fabs(radius) * std::max({scale.x, scale.y, scale.z}));
}

void SphereCollider::appendLocalTriangles(const Vec3& scale, std::vector<Vec3>& out,
                                          std::vector<int>& indices) const {
    appendRoundShape(std::fabs(radius) * std::max({scale.x, scale.y, scale.z}), 0, out, indices);
}

namespace {
// Radius and half length of the straight part of a capsule after scaling.
std::pair<float, float> capsuleSize(float radius, float height, CapsuleAxis axis, const Vec3& scale) {
    const int a = int(axis);
    // The two axes across the capsule set the radius, and the larger scale wins. For a Y capsule
    // of radius 0.5 and height 2 at scale (1, 2, 3), r is 1.5, h is 4 and the half length is 0.5.
    const float r = std::fabs(radius) * largestOf(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    const float h = std::fabs(height) * std::fabs(scale[a]);
    // A height below twice the radius leaves no straight part, and the capsule becomes a sphere.
    return {r, std::max(0.0f, h * 0.5f - r)};
}
// Turns Y-long geometry to lie along the capsule's axis.
Quat capsuleTurn(CapsuleAxis axis) {
    // A rotation keeps the triangles wound outward; swapping two coordinates would mirror them.
    if (axis == CapsuleAxis::X) return math::angleAxis(-90, math::kForward);
    if (axis == CapsuleAxis::Z) return math::angleAxis(90, math::kRight);
    return math::identity();
}
} // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const Vec3& scale) const {
    const auto [r, half] = capsuleSize(radius, height, direction, scale);
    // Bullet's length runs between the cap centres, without the caps: radius 0.5 and height 2 at
    // scale 1 give 1.
    if (direction == CapsuleAxis::X) return std::make_unique<btCapsuleShapeX>(r, half * 2);
    if (direction == CapsuleAxis::Z) return std::make_unique<btCapsuleShapeZ>(r, half * 2);
    return std::make_unique<btCapsuleShape>(r, half * 2);
}

void CapsuleCollider::appendLocalTriangles(const Vec3& scale, std::vector<Vec3>& out,
                                           std::vector<int>& indices) const {
    const auto [r, half] = capsuleSize(radius, height, direction, scale);
    const int first = int(out.size());
    appendRoundShape(r, half, out, indices);
    const Quat turn = capsuleTurn(direction);
    for (std::size_t i = std::size_t(first); i < out.size(); ++i)
        out[i] = turn * out[i];
}

// The array refers to points and indices by raw address, so neither vector may grow or be
// reassigned once the mesh part is added.
struct MeshCollider::MeshData {
    std::vector<btVector3> points;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

namespace {
// Triangles whose three indices all name a vertex; the rest are left out.
std::vector<int> validTriangles(const std::vector<int>& triangles, std::size_t vertexCount) {
    std::vector<int> r;
    // One or two leftover indices at the end are dropped: seven indices make at most two
    // triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        auto ok = [&](int v) { return v >= 0 && std::size_t(v) < vertexCount; };
        if (ok(a) && ok(b) && ok(c)) r.insert(r.end(), {a, b, c});
    }
    return r;
}
} // namespace

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const Vec3& scale) const {
    // Each build gets fresh data instead of refilling the old, since the previous shape still
    // reads its own until it is destroyed.
    mesh_ = std::make_shared<MeshData>();
    mesh_->indices = validTriangles(triangles, vertices.size());
    if (mesh_->indices.empty()) return std::make_unique<btEmptyShape>(); // nothing to hit
    for (const Vec3& v : vertices)
        mesh_->points.push_back(toBt(v * scale));
    btIndexedMesh part;
    part.m_numTriangles = int(mesh_->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = int(mesh_->points.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_->points.data());
    // A btVector3 holds four scalars, and the stride steps over the unused fourth. PHY_FLOAT below
    // fits only while btScalar is float.
    part.m_vertexStride = sizeof(btVector3);
    part.m_vertexType = PHY_FLOAT;
    mesh_->array.addIndexedMesh(part, PHY_INTEGER);
    // The Bullet shape only points at the mesh data; a small owner keeps both alive together.
    struct Owned : btBvhTriangleMeshShape {
        // The base is constructed first and builds its tree from the array, so the array must be
        // filled beforehand and d may be moved only afterwards.
        Owned(std::shared_ptr<MeshData> d) : btBvhTriangleMeshShape(&d->array, true), data(std::move(d)) {}
        std::shared_ptr<MeshData> data;
    };
    return std::make_unique<Owned>(mesh_);
}

void MeshCollider::appendLocalTriangles(const Vec3& scale, std::vector<Vec3>& out,
                                        std::vector<int>& indices) const {
    const int first = int(out.size());
    for (const Vec3& v : vertices)
        out.push_back(v * scale);
    // The same filter as in buildShape keeps these triangles equal to the ones that collide. All
    // vertices were appended, so an index needs only the shift: with first = 10, index 2 becomes
    // 12.
    for (int i : validTriangles(triangles, vertices.size()))
        indices.push_back(first + i);
}

} // namespace hex

// Fields inherited from Collider are listed again in each description. Writing to a field leaves
// the built shape as it is until refresh runs.
HEX_DESCRIBE(hex::BoxCollider) {
    c.field("isTrigger", &hex::BoxCollider::isTrigger);
    c.field("center", &hex::BoxCollider::center);
    c.field("size", &hex::BoxCollider::size);
}

HEX_DESCRIBE(hex::SphereCollider) {
    c.field("isTrigger", &hex::SphereCollider::isTrigger);
    c.field("center", &hex::SphereCollider::center);
    c.field("radius", &hex::SphereCollider::radius);
}

// The names of the direction values come from HEX_ENUM_NAMES in the header.
HEX_DESCRIBE(hex::CapsuleCollider) {
    c.field("isTrigger", &hex::CapsuleCollider::isTrigger);
    c.field("center", &hex::CapsuleCollider::center);
    c.field("radius", &hex::CapsuleCollider::radius);
    c.field("height", &hex::CapsuleCollider::height);
    c.field("direction", &hex::CapsuleCollider::direction);
}

HEX_DESCRIBE(hex::MeshCollider) {
    c.field("isTrigger", &hex::MeshCollider::isTrigger);
    c.field("center", &hex::MeshCollider::center);
    c.field("vertices", &hex::MeshCollider::vertices);
    c.field("triangles", &hex::MeshCollider::triangles);
}
