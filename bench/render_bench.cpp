// Frame time of a lit, fogged room of about 5,000 triangles at 1280x720 (goal: 60 frames per second
// with Mesa's software renderer). Needs a display: run under xvfb-run -a -s "-screen 0 1280x720x24".
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace {

using namespace hex;

// Returns the mesh's triangle count so that the caller can add props until it reaches its goal.
// The mesh name also names the object; a null texture leaves the renderer's default.
std::size_t addMesh(World& world, const char* mesh, Vec3 position, Vec3 scale, Color color,
                    const char* texture) {
    SceneObject& o = world.createObject(mesh);
    o.transform().setPosition(position);
    o.transform().setLocalScale(scale);
    MeshRenderer& r = o.add<MeshRenderer>();
    r.mesh = Mesh::primitive(mesh);
    r.color = color;
    if (texture) r.texture = Texture::byName(texture);
    return r.mesh->triangleCount();
}

void BM_RenderFrameOfARoom(benchmark::State& state) {
    World world{WorldOptions{.echoLog = false}};
    std::string error;
    // Vsync is off so that the display's refresh rate does not cap the measured frames.
    auto window = Window::open(
        world, WindowOptions{.title = "render bench", .width = 1280, .height = 720, .vsync = false}, error);
    Renderer& renderer = world.system<Renderer>();
    if (!window || !renderer.attach(*window, error)) {
        state.SkipWithError(("skipped, needs a display (run under xvfb-run): " + error).c_str());
        return;
    }
    SceneObject& eye = world.createObject("Eye");
    eye.transform().setPosition({0, 1.6f, -4});
    eye.transform().setEulerAngles({10, 0, 0});
    eye.add<Camera>().farClipPlane = 18;

    std::size_t triangles = 0;
    triangles += addMesh(world, "plane", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}, "wood");
    triangles += addMesh(world, "plane", {0, 3, 0}, {1, 1, 1}, {1, 1, 1, 1}, "plaster");
    // The first two walls stand at x = -5 and 5, the last two at z = -5 and 5; the thin side of
    // 0.2 turns with them.
    for (int i = 0; i < 4; ++i) { // walls
        const float side = i % 2 ? 1.0f : -1.0f;
        const Vec3 at = i < 2 ? Vec3(side * 5, 1.5f, 0) : Vec3(0, 1.5f, side * 5);
        const Vec3 size = i < 2 ? Vec3(0.2f, 3, 10) : Vec3(10, 3, 0.2f);
        triangles += addMesh(world, "box", at, size, {1, 1, 1, 1}, "wallpaper");
    }
    // The triangle total ends the loop, not a fixed count, so each mesh must have triangles. Props
    // stand five to a row: i = 7 is a cylinder with the metal texture at x = 0, z = 0.8.
    for (int i = 0; triangles < 5000; ++i) { // furniture and props
        const float x = float(i % 5) * 1.8f - 3.6f, z = float(i / 5) * 1.8f - 1;
        const char* mesh = i % 3 == 0 ? "sphere" : i % 3 == 1 ? "cylinder" : "capsule";
        triangles +=
            addMesh(world, mesh, {x, 0.6f, z}, Vec3(0.6f), {0.8f, 0.5f, 0.4f, 1}, i % 2 ? "metal" : nullptr);
    }
    // One lamp at each corner x, z = -3 or 3; the range of 7 exceeds the 6 between neighbours, so
    // their light overlaps.
    for (int i = 0; i < 4; ++i) {
        SceneObject& o = world.createObject("Lamp");
        o.transform().setPosition({float(i % 2) * 6 - 3, 2.5f, float(i / 2) * 6 - 3});
        Light& l = o.add<Light>();
        l.range = 7;
        l.intensity = 1.2f;
    }
    world.createObject("Fire").add<ParticleSystem>().kind = ParticleKind::Fire;
    RenderSettings& fog = RenderSettings::of(world);
    fog.fogEnabled = true;
    // The wall at z = 5 is 9 from the eye at z = -4, between start and end, so it is partly
    // fogged.
    fog.fogStart = 5;
    fog.fogEnd = 12;

    world.advanceFrames(2); // uploads meshes and textures
    for (auto _ : state)
        world.advanceFrames(1);
    state.counters["triangles"] = double(triangles);
    // kIsRate divides the frames by the elapsed time, which UseRealTime() below makes wall-clock
    // time.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The window, declared after the world, is destroyed before it; detaching here releases the
    // renderer while the window still exists.
    renderer.detach();
}
BENCHMARK(BM_RenderFrameOfARoom)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
