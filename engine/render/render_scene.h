#pragma once
// What there is to draw: the cameras, renderers, lights and particle systems that take part (object
// active in the hierarchy, component enabled), and the scene-wide settings (ambient light, fog).
// Works without any window: headless runs and tests use the same lists and settings.
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace hex {

class Camera;
class MeshRenderer;
class Billboard;
class Light;
class ShadowCaster;
class ParticleSystem;

// Scene-wide lighting and fog, read from the scene file's "settings" and changed by game code:
//   "settings": { "ambient": [0.12, 0.12, 0.14],
//                 "fog": { "enabled": true, "color": [0, 0, 0], "start": 5, "end": 7 } }
struct RenderSettings {
    Color ambient{0.12f, 0.12f, 0.14f, 1};
    bool fogEnabled = false;
    Color fogColor{0, 0, 0, 1};
    float fogStart = 0; // linear fog: none nearer than this (world units from the camera) ...
    float fogEnd = 300; // ... full fog colour at this distance and beyond

    static RenderSettings& of(World& world);
};

// Reads "ambient" and "fog" of a scene's settings into `out`; returns what is malformed (and left as it was).
std::vector<std::string> readRenderSettings(const nlohmann::json& settings, RenderSettings& out);

// Components that take part, kept through safe handles in the order they were switched on.
template <class T> class ParticipantList {
  public:
    void add(T& c) { items_.push_back(Ref<T>(c)); }
    void remove(T& c) {
        std::erase_if(items_, [&](const Ref<T>& r) { return !r || r.get() == &c; });
    }
    // Calls f(T&) for each one that takes part now.
    template <class F> void forEachLive(F&& f) const {
        for (const auto& x : items_)
            if (T* p = x.get(); p && p->isActiveAndEnabled()) f(*p);
    }
    // Those that take part now, into `out` (its storage is kept: no allocation once it is big enough).
    void live(std::vector<T*>& out) const {
        out.clear();
        forEachLive([&](T& p) { out.push_back(&p); });
    }
    std::vector<T*> live() const {
        std::vector<T*> r;
        live(r);
        return r;
    }

  private:
    std::vector<Ref<T>> items_;
};

class RenderScene : public Subsystem {
  public:
    // Created on first use, possibly after the scene was built: starts from the active scene's settings.
    explicit RenderScene(World& world);
    static RenderScene& of(World& world) { return world.system<RenderScene>(); }

    RenderSettings settings;
    ParticipantList<Camera> cameras;
    ParticipantList<MeshRenderer> meshRenderers;
    ParticipantList<Billboard> billboards;
    ParticipantList<Light> lights;
    ParticipantList<ShadowCaster> shadowCasters;
    ParticipantList<ParticleSystem> particleSystems;

    // The camera that draws the main picture: the highest-depth one that covers the whole screen (or,
    // when none does, the highest-depth one); on equal depth the one switched on last. nullptr if none.
    Camera* mainCamera() const;
    // The cameras in drawing order: the main one, then those with a smaller viewport, by depth.
    // Cameras that cover the whole screen under the main one are hidden by it and left out.
    std::vector<Camera*> drawOrder() const;
    void drawOrder(std::vector<Camera*>& out) const; // the same into `out`, keeping its storage

    // Particles move on the frame's scaled time, window or not.
    void frameEnd() override;
    // Each scene brings its own ambient and fog: the defaults, then "ambient" and "fog" of its settings.
    // A scene file with malformed entries is refused at load, naming the file and the key.
    void sceneBuilt(Scene& scene) override;

  private:
    World& world_;
};

} // namespace hex
