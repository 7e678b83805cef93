#pragma once
// Navigation: the navigation mesh of the loaded scene and the agents that walk on it.
//
// When a scene has been built, the mesh is baked from its walkable static geometry: the static colliders
// (no rigid body, not triggers, enabled) of objects marked with `NavigationStatic`, the marker counting
// for the object and everything below it. The walker's size comes from the scene file:
//
//   "settings": { "navigation": { "agentRadius": 0.3, "agentHeight": 2, "maxClimb": 0.3, "maxSlope": 45 } }
//
// A scene with nothing marked has no mesh; its agents stand still. A scene may name walkers of other sizes
// ("agents", see readAgents): each gets a mesh of its own from the same geometry, baked when first asked
// for, its tiles baked again with the main mesh's after an obstacle changed (queries only: NavMeshAgents walk
// the main mesh). Agents move in `afterUpdate`, after
// every behaviour's Update, by the frame's scaled time.
//
// Obstacles (`NavigationObstacle`) are the parts of the geometry that the game takes away or moves: a
// fire put out, a wall that sinks. Their colliders count as geometry while the obstacle takes part
// (rigid bodies included); when one is hidden, removed, switched off or moved, the tiles it touched and
// the tiles it touches now are baked again in the next `afterUpdate`, before the agents move (a moving
// obstacle once it has stood still for a frame), and every agent finds its path again.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"

namespace hex {

class NavMeshAgent;

// Marks an object and its children as walkable static geometry. A marker with `include` false below a
// marked object leaves that part out (a door or a prop inside a marked house). A marker with `onlyFor`
// counts only in the bakes of the walkers of that name or whose name goes on from it after a blank ("player"
// serves "player" and "player crouched"), not in the main mesh: a door only some walkers open.
class NavigationStatic : public Component {
    HEX_CLASS(NavigationStatic)
  public:
    bool include = true;
    std::string onlyFor;
    // Whether the marker counts in the bake for `agent` (empty: the main mesh).
    bool countsFor(std::string_view agent) const;
};

// Marks an object and its children as an obstacle: geometry that changes while the scene runs. See above.
class NavigationObstacle : public Component {
    HEX_CLASS(NavigationObstacle)
  public:
    NavigationObstacle();
    // Its colliders are in the mesh as it is now.
    bool inMesh() const { return baked_.present; }

    void onEnable() override;
    void onDisable() override;
    void onTransformChanged() override;

    // Where its colliders stand: whether they take part, and the box round them.
    struct Footprint {
        bool present = false;
        Vec3 min{0}, max{0};
        bool operator==(const Footprint&) const = default;
    };
    Footprint footprint() const;

  private:
    friend class Navigation;
    void changed();
    Footprint baked_;                                                          // as the mesh has it
    std::int64_t movedInFrame_ = std::numeric_limits<std::int64_t>::min() / 2; // not moved yet
    Vec3 pose_{0};          // where its object stood at the last change heard (an animation that
    Quat turn_{1, 0, 0, 0}; // holds its pose sets it again every frame without moving it)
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

    // The mesh of a walker named in the scene's "agents" (baked now if it is not up to date); nullptr for a
    // name the scene does not give or a scene with nothing walkable.
    const NavMesh* mesh(std::string_view agent);
    std::optional<NavPath> findPath(std::string_view agent, const Vec3& start, const Vec3& goal);
    bool isOnMesh(std::string_view agent, const Vec3& point);

    void afterUpdate() override;
    void sceneBuilt(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;

    // Agents join while they are enabled on an active object.
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);

    // An obstacle may have changed (shown, hidden, removed, moved): its tiles are looked at in the next
    // afterUpdate.
    void obstacleChanged(NavigationObstacle& obstacle);
    // Applies the obstacles' changes now: bakes the tiles they touch and sends the agents on again.
    // Returns the number of tiles baked (0 when nothing changed).
    int updateObstacles();
    // Tiles baked again for obstacles since the scene loaded.
    int tilesRebuilt() const { return tilesRebuilt_; }

  private:
    void replaceMesh(std::unique_ptr<NavMesh> mesh);
    void recordObstacles(Scene& scene);
    void meshChanged();

    struct PendingObstacle {
        Ref<NavigationObstacle> obstacle;
        NavigationObstacle::Footprint before; // as the mesh has it
    };
    std::vector<PendingObstacle> pending_;
    std::vector<std::pair<Vec3, Vec3>> dirty_; // boxes whose tiles need a new bake
    std::vector<Vec3> vertexScratch_;
    std::vector<int> indexScratch_;
    int tilesRebuilt_ = 0;

    struct OtherAgent {
        std::string name;
        NavMeshSettings settings;
        std::unique_ptr<NavMesh> mesh;
        bool upToDate = false;
    };
    std::vector<OtherAgent> others_;

    World& world_;
    std::unique_ptr<NavMesh> mesh_;
    NavMeshSettings settings_;
    bool needsBake_ = true;
    std::vector<NavMeshAgent*> agents_; // entries are cleared while agents are being moved, then dropped
    bool movingAgents_ = false;
};

// The triangles of the walkable static geometry of a scene (obstacles included), in world space, for the
// bake of `agent` (empty: the main mesh).
void gatherWalkableGeometry(const Scene& scene, std::vector<Vec3>& vertices, std::vector<int>& indices,
                            std::string_view agent = {});
// The triangles of an obstacle's colliders and those below it.
void gatherObstacleGeometry(const SceneObject& obstacle, std::vector<Vec3>& vertices,
                            std::vector<int>& indices);

} // namespace hex
