/*
 * Keeps the navigation mesh in step with the scene and moves the agents over it. bake() reads the
 * settings, gathers the geometry and hands the result to replaceMesh, which records the obstacles'
 * footprints and places the agents again. From then on an obstacle only reports that it changed;
 * updateObstacles compares its footprint with the recorded one and bakes the tiles under both. The
 * meshes of named walkers are baked by mesh(agent) when asked for.
 */
#include "engine/nav/navigation.h"

#include <algorithm>
#include <functional>

#include "engine/nav/nav_mesh_agent.h"

HEX_DESCRIBE(hex::NavigationStatic) {
    c.field("include", &hex::NavigationStatic::include);
    c.field("onlyFor", &hex::NavigationStatic::onlyFor);
}
HEX_DESCRIBE(hex::NavigationObstacle) {
    c.property("inMesh", &hex::NavigationObstacle::inMesh);
}

namespace hex {

namespace {
// A scene file whose "navigation" settings cannot be read is refused at load.
[[maybe_unused]] const bool settingsChecked = addSettingsCheck([](const nlohmann::json& s) {
    auto section = s.find("navigation");
    if (section == s.end()) return std::vector<std::string>{};
    // Both readers run even when the first one reports errors, so the answer lists all of them.
    // The values read are dropped; only the messages are returned.
    NavMeshSettings scratch;
    std::vector<std::string> errors = scratch.read(*section);
    std::vector<std::pair<std::string, NavMeshSettings>> agents;
    for (std::string& e : readAgents(*section, scratch, agents))
        errors.push_back(std::move(e));
    return errors;
});
} // namespace

// ---------------------------------------------------------------- obstacles

NavigationObstacle::NavigationObstacle() {
    wantTransformEvents();
}

void NavigationObstacle::onEnable() {
    // The pose is noted so that setting it again unchanged does not count as a move. movedInFrame_
    // is left alone: an obstacle that is merely shown need not stand still first and is handled by
    // the next updateObstacles.
    pose_ = transform().position();
    turn_ = transform().rotation();
    changed();
}
void NavigationObstacle::onDisable() {
    changed();
}
void NavigationObstacle::onTransformChanged() {
    const Vec3 p = transform().position();
    const Quat q = transform().rotation();
    if (p == pose_ && q == turn_) return; // set again where it stands
    pose_ = p;
    turn_ = q;
    movedInFrame_ = world().clock().frameCount;
    changed();
}

void NavigationObstacle::changed() {
    if (Navigation* navigation = world().findSystem<Navigation>()) navigation->obstacleChanged(*this);
}

NavigationObstacle::Footprint NavigationObstacle::footprint() const {
    Footprint f;
    // Taking part: enabled, and its object and every one above it shown (also before the scene's objects
    // are switched on at load, when the first bake looks).
    if (!enabled() || removed()) return f;
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (o->removed() || !o->activeSelf()) return f;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    gatherObstacleGeometry(object(), vertices, indices);
    if (vertices.empty()) return f;
    f.present = true;
    // The box grows from the first vertex; starting from zero would stretch it to the world's
    // origin.
    f.min = f.max = vertices.front();
    for (const Vec3& v : vertices) {
        f.min = glm::min(f.min, v);
        f.max = glm::max(f.max, v);
    }
    return f;
}

// ---------------------------------------------------------------- the navigation part

Navigation::Navigation(World& world) : world_(world) {}

Navigation::~Navigation() {
    for (NavMeshAgent* agent : agents_)
        if (agent) agent->navigation_ = nullptr;
}

const NavMesh* Navigation::mesh() {
    if (needsBake_) bake();
    return mesh_.get();
}

void Navigation::bake() {
    // Lowered before the work starts, so that a call to mesh() while the agents are being placed
    // does not begin another bake.
    needsBake_ = false;
    Scene& scene = world_.activeScene();
    const std::string where = "navigation of scene \"" + scene.name() + "\": ";

    // Back to the defaults, so nothing carries over from the settings of an earlier bake. Clearing
    // others_ destroys those meshes too: a pointer from mesh(agent) does not outlive a bake.
    settings_ = NavMeshSettings{};
    others_.clear();
    if (auto section = scene.settings.json().find("navigation"); section != scene.settings.json().end()) {
        for (const auto& message : settings_.read(*section))
            world_.log().write(where + message);
        std::vector<std::pair<std::string, NavMeshSettings>> agents;
        for (const auto& message : readAgents(*section, settings_, agents))
            world_.log().write(where + message);
        for (auto& [name, settings] : agents)
            others_.push_back({name, settings, nullptr, false});
    }

    std::vector<Vec3> vertices;
    std::vector<int> indices;
    gatherWalkableGeometry(scene, vertices, indices);
    if (indices.empty()) {
        replaceMesh(nullptr);
        return;
    }
    std::string error;
    auto baked = NavMesh::bake(vertices, indices, settings_, error);
    // Its walkers would stand still for good: a load refuses the scene (docs/navigation.md).
    if (!baked) world_.sceneFault(where + error);
    replaceMesh(std::move(baked));
}

void Navigation::replaceMesh(std::unique_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    // Both lists describe differences from the old mesh. The new one took the geometry as it is,
    // so they are dropped and the footprints recorded afresh, before the agents are placed.
    pending_.clear();
    dirty_.clear();
    if (mesh_) recordObstacles(world_.activeScene());
    // Paths over the old mesh are gone: every agent takes its place again.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* agent = agents_[i]) agent->placeOnMesh();
}

// Hidden and disabled obstacles are not skipped: their footprint comes out absent, so showing them
// later counts as a change.
void Navigation::recordObstacles(Scene& scene) {
    const std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        for (NavigationObstacle* obstacle : o.getAll<NavigationObstacle>())
            obstacle->baked_ = obstacle->footprint();
        for (const auto& child : o.children())
            visit(*child);
    };
    for (const auto& root : scene.roots())
        visit(*root);
}

void Navigation::obstacleChanged(NavigationObstacle& obstacle) {
    if (!mesh_) {
        // There are no main tiles to patch, but a named walker can still have a mesh, through
        // markers with `onlyFor`. It is baked whole when next asked for.
        for (OtherAgent& other : others_)
            other.upToDate = false;
        return; // the next bake takes the geometry as it is then
    }
    // One entry is enough: baked_ stays the same until updateObstacles has dealt with the
    // obstacle, so the footprint noted first still holds after further moves.
    for (const PendingObstacle& p : pending_)
        if (p.obstacle.get() == &obstacle) return;
    pending_.push_back({Ref<NavigationObstacle>(obstacle), obstacle.baked_});
}

int Navigation::updateObstacles() {
    if (pending_.empty()) return 0;
    const std::int64_t frame = world_.clock().frameCount;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        PendingObstacle& p = pending_[i];
        NavigationObstacle* obstacle = p.obstacle.get();
        // An obstacle moved in frame 10 is held back in frame 10 (10 >= 9) and frame 11 (10 >= 10)
        // and handled in frame 12, where 10 >= 11 fails. One that is hidden or gone does not wait.
        if (obstacle && obstacle->isActiveAndEnabled() && obstacle->movedInFrame_ >= frame - 1) {
            pending_[kept++] = std::move(p); // moved in this frame or between it and the last: baked once
                                             // it has stood still for a whole frame
            continue;
        }
        const NavigationObstacle::Footprint now =
            obstacle ? obstacle->footprint() : NavigationObstacle::Footprint{};
        // An obstacle hidden and shown again between two calls compares equal and costs no bake.
        // After a move both boxes are needed: the old one to drop its colliders from the mesh, the
        // new one to take them in.
        if (!(now == p.before)) {
            if (p.before.present) dirty_.push_back({p.before.min, p.before.max});
            if (now.present) dirty_.push_back({now.min, now.max});
        }
        if (obstacle) obstacle->baked_ = now;
    }
    pending_.resize(kept);
    if (dirty_.empty() || !mesh_) return 0;
    vertexScratch_.clear();
    indexScratch_.clear();
    gatherWalkableGeometry(world_.activeScene(), vertexScratch_, indexScratch_);
    int tiles = 0;
    for (const auto& [lo, hi] : dirty_)
        tiles += mesh_->rebuildTiles(vertexScratch_, indexScratch_, lo, hi);
    // The other walkers' meshes baked already: the same tiles again, from the geometry as each sees it.
    for (OtherAgent& other : others_) {
        // A stale or missing mesh cannot be patched. Marking it makes the next mesh(agent) bake it
        // whole, which also serves a walker that only now gets walkable ground.
        if (!other.upToDate || !other.mesh) {
            other.upToDate = false;
            continue;
        }
        vertexScratch_.clear();
        indexScratch_.clear();
        gatherWalkableGeometry(world_.activeScene(), vertexScratch_, indexScratch_, other.name);
        for (const auto& [lo, hi] : dirty_)
            other.mesh->rebuildTiles(vertexScratch_, indexScratch_, lo, hi);
    }
    dirty_.clear();
    tilesRebuilt_ += tiles;
    meshChanged();
    return tiles;
}

void Navigation::meshChanged() {
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* agent = agents_[i]) agent->meshChanged();
}

std::optional<float> Navigation::pathLength(const Vec3& start, const Vec3& goal) {
    const NavMesh* m = mesh();
    return m ? m->pathLength(start, goal) : std::nullopt;
}

std::optional<NavPath> Navigation::findPath(const Vec3& start, const Vec3& goal) {
    const NavMesh* m = mesh();
    return m ? m->findPath(start, goal) : std::nullopt;
}

bool Navigation::isOnMesh(const Vec3& point) {
    const NavMesh* m = mesh();
    return m && m->isOnMesh(point);
}

const NavMesh* Navigation::mesh(std::string_view agent) {
    if (needsBake_) bake();
    for (OtherAgent& other : others_) {
        if (other.name != agent) continue;
        if (!other.upToDate) {
            // Set before the bake, so an empty or failed result is remembered as nullptr and not
            // tried again on every query. A failure here is only logged, while one of the main
            // mesh is a scene fault.
            other.upToDate = true;
            std::vector<Vec3> vertices;
            std::vector<int> indices;
            gatherWalkableGeometry(world_.activeScene(), vertices, indices, other.name);
            std::string error;
            other.mesh = indices.empty() ? nullptr : NavMesh::bake(vertices, indices, other.settings, error);
            if (!error.empty())
                world_.log().write("navigation of scene \"" + world_.activeScene().name() + "\", agent \"" +
                                   other.name + "\": " + error);
        }
        return other.mesh.get();
    }
    return nullptr;
}

std::optional<NavPath> Navigation::findPath(std::string_view agent, const Vec3& start, const Vec3& goal) {
    const NavMesh* m = mesh(agent);
    return m ? m->findPath(start, goal) : std::nullopt;
}

bool Navigation::isOnMesh(std::string_view agent, const Vec3& point) {
    const NavMesh* m = mesh(agent);
    return m && m->isOnMesh(point);
}

void Navigation::afterUpdate() {
    updateObstacles();
    const float dt = world_.clock().frameDelta;
    movingAgents_ = true;
    // Goes by index and reads size() each round, because agents may join or leave during a move.
    // Joining can reallocate the vector; leaving only clears the entry while movingAgents_ is set,
    // so the ones behind it do not shift and miss their turn.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* agent = agents_[i]) agent->move(dt);
    movingAgents_ = false;
    std::erase(agents_, nullptr);
}

void Navigation::sceneBuilt(Scene& scene) {
    if (&scene == &world_.activeScene()) bake();
}

void Navigation::sceneUnloading(Scene& scene) {
    if (&scene != &world_.activeScene()) return;
    // The first query after this bakes the scene that is active by then.
    needsBake_ = true;
    others_.clear();
    replaceMesh(nullptr);
}

void Navigation::addAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void Navigation::removeAgent(NavMeshAgent& agent) {
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it == agents_.end()) return;
    if (movingAgents_)
        *it = nullptr;
    else
        agents_.erase(it);
}

} // namespace hex
