#pragma once
// Navigation: the navigation mesh of the loaded scene and the agents that walk on it.
//
// When a scene has been built, the mesh is baked from its walkable static geometry: the static colliders
// (no rigid body, not triggers, enabled) of objects marked with `NavigationStatic`, the marker counting
// for the object and everything below it. The walker's size comes from the scene file:
//
//   "settings": { "navigation": { "agentRadius": 0.3, "agentHeight": 2, "maxClimb": 0.3, "maxSlope": 45 } }
//
// A scene with nothing marked has no mesh; its agents stand still. Agents move in `afterUpdate`, after
// every behaviour's Update, by the frame's scaled time.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"

namespace hex {

class NavMeshAgent;

// Marks an object and its children as walkable static geometry. A marker with `include` false below a
// marked object leaves that part out (a door or a prop inside a marked house).
class NavigationStatic : public Component {
    HEX_CLASS(NavigationStatic)
public:
    bool include = true;
};

class Navigation : public Subsystem {
public:
    explicit Navigation(World& world);
    ~Navigation() override;

    // The mesh of the loaded scene, baked on first use; nullptr when the scene has nothing walkable.
    const NavMesh* mesh();
    // The mesh as it is, without baking.
    const NavMesh* bakedMesh() const { return mesh_.get(); }
    // Bakes the mesh of the loaded scene again from its geometry as it is now (after building a scene in
    // code, or after moving static geometry); agents take their place on the new mesh.
    void bake();
    // The settings of the latest bake (from the scene's "navigation" section).
    const NavMeshSettings& settings() const { return settings_; }

    // Queries for tests and tools; all false or nullopt without a mesh.
    std::optional<float> pathLength(const Vec3& start, const Vec3& goal);
    std::optional<NavPath> findPath(const Vec3& start, const Vec3& goal);
    bool isOnMesh(const Vec3& point);

    void afterUpdate() override;
    void sceneBuilt(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;

    // Agents join while they are enabled on an active object.
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);

private:
    void replaceMesh(std::unique_ptr<NavMesh> mesh);

    World& world_;
    std::unique_ptr<NavMesh> mesh_;
    NavMeshSettings settings_;
    bool needsBake_ = true;
    std::vector<NavMeshAgent*> agents_; // entries are cleared while agents are being moved, then dropped
    bool movingAgents_ = false;
};

// The triangles of the walkable static geometry of a scene, in world space, for the bake.
void gatherWalkableGeometry(const Scene& scene, std::vector<Vec3>& vertices, std::vector<int>& indices);

} // namespace hex
