// Which colliders of a scene make up its walkable static geometry.
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"

namespace hex {

namespace {

// Walks the objects that are (or will be, once the scene is activated) active; `marked` tells whether the
// nearest marker above says that this part of the scene counts.
void gather(const SceneObject& object, bool marked, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    if (object.removed() || !object.activeSelf()) return;
    if (const auto* marker = object.get<NavigationStatic>(); marker && marker->enabled()) marked = marker->include;
    if (marked)
        for (const Collider* collider : object.getAll<Collider>())
            if (collider->enabled() && !collider->isTrigger && collider->isStatic())
                collider->appendWorldTriangles(vertices, indices);
    for (const auto& child : object.children()) gather(*child, marked, vertices, indices);
}

} // namespace

void gatherWalkableGeometry(const Scene& scene, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    for (const auto& root : scene.roots()) gather(*root, false, vertices, indices);
}

} // namespace hex
