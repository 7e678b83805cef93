#include "engine/render/render_scene.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/particles.h"

namespace hex {

RenderScene::RenderScene(World& world) : world_(world) { sceneBuilt(world.activeScene()); }

RenderSettings& RenderSettings::of(World& world) { return RenderScene::of(world).settings; }

Camera* RenderScene::mainCamera() const {
    Camera* best = nullptr;
    bool bestCovers = false;
    cameras.forEachLive([&](Camera& cam) {
        Camera* c = &cam;
        const bool covers = c->coversWholeScreen();
        if (!best || (covers && !bestCovers) || (covers == bestCovers && c->depth >= best->depth)) {
            best = c;
            bestCovers = covers;
        }
    });
    return best;
}

std::vector<Camera*> RenderScene::drawOrder() const {
    std::vector<Camera*> order;
    drawOrder(order);
    return order;
}

void RenderScene::drawOrder(std::vector<Camera*>& order) const {
    order.clear();
    Camera* main = mainCamera();
    if (!main) return;
    order.push_back(main);
    cameras.forEachLive([&](Camera& c) {
        if (&c != main && !c.coversWholeScreen()) order.push_back(&c);
    });
    // The insets by depth, keeping the order they were switched on in for equal depths (a few cameras:
    // an insertion sort, which is stable and needs no buffer).
    for (std::size_t i = 2; i < order.size(); ++i)
        for (std::size_t j = i; j > 1 && order[j]->depth < order[j - 1]->depth; --j) std::swap(order[j], order[j - 1]);
}

void RenderScene::frameEnd() {
    const float dt = world_.clock().frameDelta;
    particleSystems.forEachLive([dt](ParticleSystem& p) { p.simulate(dt); });
}

namespace {

bool readColor(const nlohmann::json& j, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    for (const auto& x : j)
        if (!x.is_number()) return false;
    out = Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}

} // namespace

void RenderScene::sceneBuilt(Scene& scene) {
    settings = RenderSettings{};
    const nlohmann::json& s = scene.settings;
    auto complain = [&](const std::string& what) {
        world_.log().write("scene \"" + scene.name() + "\": settings: " + what);
    };
    if (s.contains("ambient") && !readColor(s["ambient"], settings.ambient))
        complain("\"ambient\" must be a colour [r, g, b]");
    if (!s.contains("fog")) return;
    const nlohmann::json& fog = s["fog"];
    if (!fog.is_object()) {
        complain("\"fog\" must be an object with enabled, color, start, end");
        return;
    }
    for (auto it = fog.begin(); it != fog.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "enabled") {
            if (v.is_boolean()) settings.fogEnabled = v.get<bool>();
            else complain("fog: \"enabled\" must be true or false");
        } else if (key == "color") {
            if (!readColor(v, settings.fogColor)) complain("fog: \"color\" must be a colour [r, g, b]");
        } else if (key == "start" || key == "end") {
            if (!v.is_number()) complain("fog: \"" + key + "\" must be a number");
            else (key == "start" ? settings.fogStart : settings.fogEnd) = v.get<float>();
        } else if (key != "comment") {
            complain("fog: unknown key \"" + key + "\" (expected enabled, color, start, end)");
        }
    }
}

} // namespace hex
