// Which colliders of a scene make up its walkable static geometry.
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"

namespace hex {

namespace {

// Walks the objects that are (or will be, once the scene is activated) active; `marked` tells whether the
// nearest marker above says that this part of the scene counts, `obstacle` whether it lies in an obstacle
// (whose colliders count even on rigid bodies).
void gather(const SceneObject& object, bool marked, bool obstacle, std::vector<Vec3>& vertices,
            std::vector<int>& indices) {
    if (object.removed() || !object.activeSelf()) return;
    if (const auto* marker = object.get<NavigationStatic>(); marker && marker->enabled()) marked = marker->include;
    if (const auto* o = object.get<NavigationObstacle>(); o && o->enabled()) marked = obstacle = true;
    if (marked)
        for (const Collider* collider : object.getAll<Collider>())
            if (collider->enabled() && !collider->isTrigger && (obstacle || collider->isStatic()))
                collider->appendWorldTriangles(vertices, indices);
    for (const auto& child : object.children()) gather(*child, marked, obstacle, vertices, indices);
}

} // namespace

void gatherWalkableGeometry(const Scene& scene, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    for (const auto& root : scene.roots()) gather(*root, false, false, vertices, indices);
}

void gatherObstacleGeometry(const SceneObject& obstacle, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    gather(obstacle, true, true, vertices, indices);
}

} // namespace hex
