#include "engine/nav/navigation.h"

#include <algorithm>

#include "engine/nav/nav_mesh_agent.h"

HEX_DESCRIBE(hex::NavigationStatic) { c.field("include", &hex::NavigationStatic::include); }

namespace hex {

namespace {
// A scene file whose "navigation" settings cannot be read is refused at load.
[[maybe_unused]] const bool settingsChecked = addSettingsCheck([](const nlohmann::json& s) {
    auto section = s.find("navigation");
    if (section == s.end()) return std::vector<std::string>{};
    NavMeshSettings scratch;
    return scratch.read(*section);
});
} // namespace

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
    needsBake_ = false;
    Scene& scene = world_.activeScene();
    const std::string where = "navigation of scene \"" + scene.name() + "\": ";

    settings_ = NavMeshSettings{};
    if (auto section = scene.settings.find("navigation"); section != scene.settings.end())
        for (const auto& message : settings_.read(*section)) world_.log().write(where + message);

    std::vector<Vec3> vertices;
    std::vector<int> indices;
    gatherWalkableGeometry(scene, vertices, indices);
    if (indices.empty()) {
        replaceMesh(nullptr);
        return;
    }
    std::string error;
    auto baked = NavMesh::bake(vertices, indices, settings_, error);
    if (!baked) world_.log().write(where + error);
    replaceMesh(std::move(baked));
}

void Navigation::replaceMesh(std::unique_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    // Paths over the old mesh are gone: every agent takes its place again.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* agent = agents_[i]) agent->placeOnMesh();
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

void Navigation::afterUpdate() {
    const float dt = world_.clock().frameDelta;
    movingAgents_ = true;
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
    needsBake_ = true;
    replaceMesh(nullptr);
}

void Navigation::addAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void Navigation::removeAgent(NavMeshAgent& agent) {
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it == agents_.end()) return;
    if (movingAgents_) *it = nullptr;
    else agents_.erase(it);
}

} // namespace hex
