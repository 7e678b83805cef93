// Which colliders of a scene make up its walkable static geometry.
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"

namespace hex {

namespace {

// Walks the objects that are (or will be, once the scene is activated) active; `marked` tells whether the
// nearest marker above says that this part of the scene counts, `obstacle` whether it lies in an obstacle
// (whose colliders count even on rigid bodies).
void gather(const SceneObject& object, bool marked, bool obstacle, std::vector<Vec3>& vertices,
            std::vector<int>& indices, std::string_view agent) {
    if (object.removed() || !object.activeSelf()) return;
    for (const auto* marker : object.getAll<NavigationStatic>())
        if (marker->enabled() && marker->countsFor(agent)) marked = marker->include;
    if (const auto* o = object.get<NavigationObstacle>(); o && o->enabled()) marked = obstacle = true;
    if (marked)
        for (const Collider* collider : object.getAll<Collider>())
            if (collider->enabled() && !collider->isTrigger && (obstacle || collider->isStatic()))
                collider->appendWorldTriangles(vertices, indices);
    for (const auto& child : object.children())
        gather(*child, marked, obstacle, vertices, indices, agent);
}

} // namespace

bool NavigationStatic::countsFor(std::string_view agent) const {
    if (onlyFor.empty()) return true;
    return agent.starts_with(onlyFor) && (agent.size() == onlyFor.size() || agent[onlyFor.size()] == ' ');
}

void gatherWalkableGeometry(const Scene& scene, std::vector<Vec3>& vertices, std::vector<int>& indices,
                            std::string_view agent) {
    for (const auto& root : scene.roots())
        gather(*root, false, false, vertices, indices, agent);
}

void gatherObstacleGeometry(const SceneObject& obstacle, std::vector<Vec3>& vertices,
                            std::vector<int>& indices) {
    gather(obstacle, true, true, vertices, indices, {});
}

} // namespace hex
