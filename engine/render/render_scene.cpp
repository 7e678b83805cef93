#include "engine/render/render_scene.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "engine/render/particles.h"

namespace hex {

RenderScene::RenderScene(World& world) : world_(world) {
    sceneBuilt(world.activeScene());
}

RenderSettings& RenderSettings::of(World& world) {
    return RenderScene::of(world).settings;
}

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
        for (std::size_t j = i; j > 1 && order[j]->depth < order[j - 1]->depth; --j)
            std::swap(order[j], order[j - 1]);
}

void RenderScene::frameEnd() {
    const float dt = world_.clock().frameDelta;
    particleSystems.forEachLive([dt](ParticleSystem& p) { p.simulate(dt); });
}

std::vector<std::string> readRenderSettings(const nlohmann::json& s, RenderSettings& out) {
    std::vector<std::string> messages;
    ResolveContext none;
    // One entry through the field codecs, so its numbers are checked like every field's.
    auto read = [&](const nlohmann::json& j, auto& target, const std::string& where) {
        std::string err;
        const Value v = jsonToValue(j, err);
        if (err.empty()) err = FieldCodec<std::remove_reference_t<decltype(target)>>::read(v, target, none);
        if (!err.empty()) messages.push_back(where + ": " + err);
    };
    if (s.contains("ambient")) read(s["ambient"], out.ambient, "\"ambient\"");
    if (!s.contains("fog")) return messages;
    const nlohmann::json& fog = s["fog"];
    if (!fog.is_object()) {
        messages.push_back("\"fog\" must be an object with enabled, color, start, end");
        return messages;
    }
    for (auto it = fog.begin(); it != fog.end(); ++it) {
        const std::string& key = it.key();
        const std::string where = "\"fog\": field \"" + key + "\"";
        if (key == "enabled")
            read(it.value(), out.fogEnabled, where);
        else if (key == "color")
            read(it.value(), out.fogColor, where);
        else if (key == "start")
            read(it.value(), out.fogStart, where);
        else if (key == "end")
            read(it.value(), out.fogEnd, where);
        else if (key != "comment")
            messages.push_back("\"fog\": unknown field \"" + key +
                               "\" (expected enabled, color, start, end)");
    }
    return messages;
}

namespace {
// The console reads and changes the running scene's light and fog by the names of the file's keys.
template <class T> bool renderValue(const char* name, T RenderSettings::*member) {
    return Registry::instance().addWorldValue<T>(
        name, [member](World& w) { return RenderSettings::of(w).*member; },
        [member](World& w, const T& v) -> std::string {
            RenderSettings::of(w).*member = v;
            return {};
        });
}
[[maybe_unused]] const bool renderValues = renderValue("ambient", &RenderSettings::ambient) &&
                                           renderValue("fog.enabled", &RenderSettings::fogEnabled) &&
                                           renderValue("fog.color", &RenderSettings::fogColor) &&
                                           renderValue("fog.start", &RenderSettings::fogStart) &&
                                           renderValue("fog.end", &RenderSettings::fogEnd);

// A scene file whose ambient or fog cannot be read is refused at load.
[[maybe_unused]] const bool settingsChecked = addSettingsCheck([](const nlohmann::json& s) {
    RenderSettings scratch;
    return readRenderSettings(s, scratch);
});
} // namespace

void RenderScene::sceneBuilt(Scene& scene) {
    // The loader refused files with malformed entries: what is left reads cleanly.
    settings = RenderSettings{};
    readRenderSettings(scene.settings, settings);
}

} // namespace hex
