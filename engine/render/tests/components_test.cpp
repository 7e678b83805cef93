// Rendering components and settings without a window: scene files, run-time changes, particles.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/console.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

using namespace hex;

namespace {

// Each test gets a new fixture from GoogleTest, and so a new World. Scene text reaches that world
// through load, as a real file, so the path through loadSceneFile is what is tested. Loads
// repeated within one test go into the same world, which the tests of refused files and of
// changing fog rely on.
struct SceneTest : ::testing::Test {
    World world{WorldOptions{.echoLog = false}};
    std::vector<std::string> load(const std::string& json) {
        // The test's name is part of the file's name, so two tests run at once in separate
        // processes do not write the same file. Two loads in one test share the path, which works
        // because the file is removed before load returns.
        const auto file =
            std::filesystem::temp_directory_path() /
            ("render_scene_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. A named stream could still hold the text in its buffer when loadSceneFile
        // opens the path.
        std::ofstream(file) << json;
        auto errors = world.loadSceneFile(file, "Test");
        std::filesystem::remove(file);
        return errors;
    }
    // One error per line, and an empty string for no errors. It serves both as a failure message
    // and as one text to search when the error may be on any line.
    static std::string joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const auto& l : lines)
            all += l + "\n";
        return all;
    }
};

} // namespace

TEST_F(SceneTest, SceneDeclaresWhatIsDrawn) {
    const auto errors = load(R"({
      "settings": { "ambient": [0.2, 0.2, 0.25],
                    "fog": { "enabled": true, "color": [0, 0, 0], "start": 5, "end": 7 } },
      "objects": [
        { "name": "Eye", "position": [0, 1.6, -3],
          "components": [ { "class": "Camera", "fieldOfView": 70, "farClipPlane": 18, "depth": 1 } ] },
        { "name": "Table", "components": [ { "class": "MeshRenderer", "mesh": "box", "color": [0.5, 0.3, 0.1],
                                             "texture": "wood", "tiling": [2, 1] } ],
          "children": [ { "name": "Leg", "position": [0.4, -0.5, 0.4],
                          "components": [ { "class": "MeshRenderer", "mesh": "cylinder" } ] } ] },
        { "name": "Lamp", "components": [ { "class": "Light", "type": "spot", "range": 6, "spotAngle": 50 } ] },
        { "name": "Fire", "components": [ { "class": "ParticleSystem", "kind": "fire", "playOnAwake": false } ] }
      ] })");
    // An assertion, not an expectation: the lines below dereference objects that exist only if the
    // scene was loaded.
    ASSERT_TRUE(errors.empty()) << joined(errors);
    RenderScene& scene = RenderScene::of(world);
    const RenderSettings& s = scene.settings;
    EXPECT_TRUE(s.fogEnabled);
    // The scene gives three numbers for the colour; the alpha left out becomes 1.
    EXPECT_EQ(s.fogColor, (Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(s.fogStart, 5);
    EXPECT_FLOAT_EQ(s.fogEnd, 7);
    EXPECT_FLOAT_EQ(s.ambient.b, 0.25f);

    Camera* cam = Camera::main(world);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->object().name, "Eye");
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
    // Both renderers are in the one live list, although the leg is declared as a child of the
    // table.
    ASSERT_EQ(scene.meshRenderers.live().size(), 2u); // a composed model: the table and its leg
    MeshRenderer* table = world.findByName("Table")->get<MeshRenderer>();
    EXPECT_EQ(table->mesh->assetName(), "box");
    EXPECT_EQ(table->texture->assetName(), "wood");
    EXPECT_EQ(scene.lights.live().front()->type, LightType::Spot);
    // The scene's playOnAwake must be in place before the component starts, or the fire would
    // already be playing here.
    EXPECT_FALSE(world.findByName("Fire")->get<ParticleSystem>()->isPlaying());
}

// Each case has one wrong value in one component. The errors must hold the expected fragment and
// the object's name, so that whoever wrote the scene can find the place.
TEST_F(SceneTest, BadFieldsAreNamed) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // The last case looks for the field's name, not the value "wide": there the type is wrong, not
    // the choice among known names.
    const Case cases[] = {
        {R"({ "class": "MeshRenderer", "mesh": "teapot" })", "no mesh named \"teapot\""},
        {R"({ "class": "MeshRenderer", "texture": "marble" })", "no texture named \"marble\""},
        {R"({ "class": "Light", "type": "laser" })", "laser"},
        {R"({ "class": "ParticleSystem", "kind": "smoke" })", "smoke"},
        {R"({ "class": "Camera", "fieldOfView": "wide" })", "fieldOfView"},
    };
    for (const Case& c : cases) {
        // The text before the component opens the scene, its object list, the object and its
        // component list; the text after it closes them in reverse order.
        const auto errors = load(std::string(R"({ "objects": [ { "name": "Thing", "components": [ )") +
                                 c.component + "] } ] }");
        const std::string all = joined(errors);
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.component << " gave: " << all;
        EXPECT_NE(all.find("Thing"), std::string::npos) << all;
    }
}

// The first load turns fog on, and the refused files follow in the same world. Fog still being on
// afterwards is the sign that a refused file changed nothing, since a scene accepted without fog
// settings would turn it off.
TEST_F(SceneTest, BadSettingsRefuseTheFile) {
    // Each malformed entry once, with the file and the key; the scene that ran stays.
    ASSERT_TRUE(load(R"({ "settings": { "fog": { "enabled": true } }, "objects": [] })").empty());
    // The number 1e300 is valid JSON and fits a double, but a float ends near 3.4e38, so that case
    // tests the narrowing. Its "entry 1" is the second number, as entries count from 0.
    const struct {
        const char* settings;
        const char* message;
    } cases[] = {
        {R"({ "ambient": "dark" })",
         R"(settings: "ambient": expected a colour [r, g, b] or [r, g, b, a], got a string)"},
        {R"({ "ambient": [0.1, 1e300, 0.1] })",
         R"(settings: "ambient": entry 1: the number 1e+300 is too large for a float)"},
        {R"({ "fog": { "enabled": "yes" } })",
         R"(settings: "fog": field "enabled": expected true or false, got a string)"},
        {R"({ "fog": { "end": "far" } })",
         R"(settings: "fog": field "end": expected a number, got a string)"},
        {R"({ "fog": { "density": 2 } })",
         R"(settings: "fog": unknown field "density" (expected enabled, color, start, end))"},
        {R"({ "fog": 3 })", R"(settings: "fog" must be an object with enabled, color, start, end)"},
    };
    for (const auto& c : cases) {
        const auto errors = load(std::string(R"({ "settings": )") + c.settings + R"(, "objects": [] })");
        // Exactly one error: a fault reported twice fails here, and the lines below need errors[0]
        // to exist.
        ASSERT_EQ(errors.size(), 1u) << c.settings << "\n" << joined(errors);
        // The path differs from test to test, so just its ending and the separator before the
        // message are checked.
        EXPECT_NE(errors[0].find(".json: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_TRUE(RenderSettings::of(world).fogEnabled) << c.settings;
    }
}

// Values loaded from a scene are read through the console, then values set through the console are
// read in C++, so both directions are covered.
TEST_F(SceneTest, ConsoleReadsFogAndAmbient) {
    ASSERT_TRUE(
        load(
            R"({ "settings": { "ambient": [0.1, 0.2, 0.3], "fog": { "enabled": true, "start": 5, "end": 7 } },
                          "objects": [] })")
            .empty());
    Console console(world);
    // Output is compared as text, so the format counts: "true" rather than "1", and below "7"
    // without decimals.
    EXPECT_EQ(console.execute("get fog.enabled").output, "true");
    EXPECT_EQ(console.execute("get fog.end").output, "7");
    // Four numbers are compared with the three in the scene; the fourth is the alpha, filled in as
    // 1.
    EXPECT_TRUE(console.execute("expect ambient ~= 0.1 0.2 0.3 1").ok);
    EXPECT_TRUE(console.execute("set fog.color 1 0 0").ok);
    EXPECT_TRUE(console.execute("set fog.start 2").ok);
    EXPECT_EQ(RenderSettings::of(world).fogColor.r, 1);
    EXPECT_EQ(RenderSettings::of(world).fogStart, 2);
    // Values are checked strictly: a number does not stand for true or false, and "nan" is refused
    // although common float parsers accept it.
    EXPECT_FALSE(console.execute("set fog.enabled 1").ok);
    EXPECT_FALSE(console.execute("set fog.end nan").ok);
}

TEST_F(SceneTest, EachSceneBringsItsOwnFog) {
    ASSERT_TRUE(load(R"({ "settings": { "fog": { "enabled": true, "start": 5, "end": 7 } }, "objects": [] })")
                    .empty());
    EXPECT_TRUE(RenderSettings::of(world).fogEnabled);
    // This scene has no settings at all. It must still put fog back to off rather than inherit it
    // from the scene before.
    ASSERT_TRUE(load(R"({ "objects": [] })").empty());
    EXPECT_FALSE(RenderSettings::of(world).fogEnabled);
}

TEST(RenderSettingsTest, CodeSwitchesFogAndFarClip) {
    World world{WorldOptions{.echoLog = false}};
    Camera& cam = world.createObject("Player").add<Camera>();
    // The reference is taken once and written through, while the checks call RenderSettings::of
    // again. They pass only if both reach the same settings.
    RenderSettings& fog = RenderSettings::of(world);
    // The dark view of hard mode, then the clear one.
    cam.farClipPlane = 7;
    fog.fogEnabled = true;
    fog.fogColor = Color{0, 0, 0, 1};
    fog.fogStart = 5;
    fog.fogEnd = 7;
    EXPECT_TRUE(RenderSettings::of(world).fogEnabled);
    EXPECT_FLOAT_EQ(RenderSettings::of(world).fogEnd, 7);
    fog.fogEnabled = false;
    cam.farClipPlane = 18;
    EXPECT_FALSE(RenderSettings::of(world).fogEnabled);
    EXPECT_FLOAT_EQ(Camera::main(world)->farClipPlane, 18);
}

// A world without a window still runs its frames, with a camera and a mesh present. A screenshot
// then reports its reason as text, and a capture comes back with no pixels.
TEST(RendererHeadlessTest, FramesRunShotsSayWhy) {
    World world{WorldOptions{.echoLog = false}};
    world.createObject("Eye").add<Camera>();
    world.createObject("Box").add<MeshRenderer>().mesh = Mesh::primitive("box");
    Renderer& renderer = world.system<Renderer>();
    world.advanceFrames(3);
    EXPECT_FALSE(renderer.attached());
    EXPECT_NE(renderer.screenshot("never.png").find("no window"), std::string::npos);
    EXPECT_TRUE(renderer.capture().rgba.empty());
}

TEST(RendererHeadlessTest, RenderersSwitchOffAndOn) {
    World world{WorldOptions{.echoLog = false}};
    MeshRenderer& r = world.createObject("Witch").add<MeshRenderer>();
    RenderScene& scene = RenderScene::of(world);
    // The renderer is in the list as soon as it is added; no frame has to pass first. The same
    // holds for switching it off and on below.
    EXPECT_EQ(scene.meshRenderers.live().size(), 1u);
    r.setEnabled(false);
    EXPECT_TRUE(scene.meshRenderers.live().empty());
    r.setEnabled(true);
    r.color = Color{0, 0, 0, 1}; // the material turns black at run time
    EXPECT_EQ(scene.meshRenderers.live().front()->color, (Color{0, 0, 0, 1}));
    EXPECT_FALSE(r.transparent());
    // The alpha decides here: with 1 the renderer was opaque, with 0.5 it counts as transparent,
    // with no other call needed.
    r.color.a = 0.5f;
    EXPECT_TRUE(r.transparent());
}

// --- particles

struct ParticleTest : ::testing::Test {
    World world{WorldOptions{.echoLog = false}};
    // The fields are set while the object is inactive, so they are in place when setActive(true)
    // switches the component on. Keep this order, since playOnAwake matters at that moment.
    ParticleSystem& add(ParticleKind kind, bool playOnAwake = true) {
        SceneObject& o = world.createObject("Effect");
        o.setActive(false);
        ParticleSystem& p = o.add<ParticleSystem>();
        p.kind = kind;
        p.playOnAwake = playOnAwake;
        o.setActive(true);
        return p;
    }
};

TEST_F(ParticleTest, PlayEmitsStopLetsTheLastOnesDieOut) {
    for (ParticleKind kind :
         {ParticleKind::Fire, ParticleKind::Water, ParticleKind::Glow, ParticleKind::Sparks}) {
        // A world per kind, so particles of one kind cannot be mistaken for those of the next.
        World w{WorldOptions{.echoLog = false}};
        ParticleSystem& p = w.createObject("Effect").add<ParticleSystem>();
        p.playOnAwake = false;
        p.kind = kind;
        // This object was active when the component was added, so it may have started already.
        // Stop gives a known state before the half second that must emit nothing.
        p.Stop();
        w.advanceSeconds(0.5);
        EXPECT_TRUE(p.particles().empty());
        p.Play();
        EXPECT_TRUE(p.isPlaying());
        w.advanceSeconds(1);
        EXPECT_FALSE(p.particles().empty()) << int(kind);
        p.Stop();
        EXPECT_FALSE(p.isPlaying());
        w.advanceSeconds(4); // longer than any particle lives
        EXPECT_TRUE(p.particles().empty()) << int(kind);
    }
}

TEST_F(ParticleTest, PlayOnAwakeAndOneShot) {
    ParticleSystem& glow = add(ParticleKind::Glow);
    EXPECT_TRUE(glow.isPlaying());
    ParticleSystem& burst = add(ParticleKind::Sparks);
    // No time has passed since add, so changing these now still governs the whole run. The 0.5
    // seconds are over within the one second advanced, while glow keeps its defaults and plays on.
    burst.looping = false;
    burst.duration = 0.5f;
    world.advanceSeconds(1);
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_TRUE(glow.isPlaying());
}

TEST_F(ParticleTest, TimeScaleZeroFreezesParticles) {
    ParticleSystem& fire = add(ParticleKind::Fire);
    world.advanceSeconds(0.5);
    // The auto makes a copy. A reference could end up comparing the live list with itself.
    const auto before = fire.particles();
    // With no particles the test would prove nothing, and front() on an empty vector is undefined.
    ASSERT_FALSE(before.empty());
    world.setTimeScale(0);
    world.advanceSeconds(1);
    ASSERT_EQ(fire.particles().size(), before.size());
    // An equal count is not enough, as births could balance deaths; an unchanged position shows
    // that the particle did not move either.
    EXPECT_EQ(fire.particles().front().position, before.front().position);
}

TEST_F(ParticleTest, TheCapBoundsTheParticles) {
    ParticleSystem& water = add(ParticleKind::Water);
    water.maxParticles = 10;
    water.emissionScale = 100;
    world.advanceSeconds(0.5);
    // Equality, not just an upper bound: the raised emission must fill the list to the cap and
    // then stay there.
    EXPECT_EQ(water.particles().size(), 10u);
}

// The operations are looked up by name in the registry, so renaming or unregistering either one
// fails here even if the C++ calls still compile.
TEST_F(ParticleTest, PlayAndStopAreOperations) {
    const ClassInfo* info = Registry::instance().find("ParticleSystem");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->operation("Play"), nullptr);
    EXPECT_NE(info->operation("Stop"), nullptr);
}

TEST(WindowTest, NoDisplayFailsClearly) {
    // Without this a machine with a desktop could open a real window. The change lasts for the
    // whole process, so tests run later in it see no display either.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    World world{WorldOptions{.echoLog = false}};
    std::string error;
    EXPECT_EQ(Window::open(world, {}, error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}
