// Real pictures on a virtual display (xvfb-run, Mesa's software renderer): small scenes, checked pixels.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

using namespace hex;

namespace {

struct PixelTest : ::testing::Test {
    World world{WorldOptions{.echoLog = false}};
    std::unique_ptr<Window> window;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        std::string error;
        window = Window::open(
            world, WindowOptions{.title = "render test", .width = 320, .height = 240, .vsync = false}, error);
        ASSERT_NE(window, nullptr) << error;
        renderer = &world.system<Renderer>();
        ASSERT_TRUE(renderer->attach(*window, error)) << error;
        camera = &world.createObject("Eye").add<Camera>();
        camera->backgroundColor = Color{0, 0, 0.3f, 1};
    }
    void TearDown() override {
        if (renderer) renderer->detach();
    }

    MeshRenderer& box(Vec3 position, Color color) {
        SceneObject& o = world.createObject("Box");
        o.transform().setPosition(position);
        MeshRenderer& r = o.add<MeshRenderer>();
        r.mesh = Mesh::primitive("box");
        r.color = color;
        return r;
    }
    Light& light(LightType type, Vec3 position, Vec3 euler = {0, 0, 0}) {
        SceneObject& o = world.createObject("Light");
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        Light& l = o.add<Light>();
        l.type = type;
        l.color = Color{1, 1, 1, 1};
        return l;
    }
    // The colour at a pixel (from the bottom left), 0..1.
    static Color at(const ImageData& img, int x, int y) {
        // Rows run from the bottom up with 4 bytes per pixel: in a picture 320 wide, pixel (2, 2)
        // starts at byte (2 * 320 + 2) * 4 = 2568. Nothing checks the range, so x and y must lie
        // inside the picture.
        const std::uint8_t* p = &img.rgba[(std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4];
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    // Projects with the camera as it is now, not as it was at the capture, so the camera must not
    // move or turn in between. The point has to be on screen.
    Color pixelOf(Vec3 worldPoint, const ImageData& img) {
        const Vec3 s = camera->worldToScreenPoint(worldPoint);
        return at(img, int(s.x), int(s.y));
    }
};

} // namespace

TEST_F(PixelTest, ALitRedBoxIsRed) {
    box({0, 0, 3}, Color{1, 0, 0, 1});
    Light& lamp = light(LightType::Point, {0, 0.5f, 0.5f});
    lamp.range = 10;
    lamp.intensity = 4; // two units from the box: a fifth of its light reaches it
    const ImageData img = renderer->capture();
    ASSERT_EQ(img.width, world.screen().width);
    const Color centre = at(img, img.width / 2, img.height / 2);
    EXPECT_GT(centre.r, 0.5f);
    EXPECT_LT(centre.g, 0.1f);
    EXPECT_LT(centre.b, 0.1f);
    EXPECT_NEAR(at(img, 2, 2).b, 0.3f, 0.02f); // the camera's background around it

    lamp.setEnabled(false); // only the low ambient is left: darker, still red
    const Color dim = at(renderer->capture(), img.width / 2, img.height / 2);
    EXPECT_LT(dim.r, centre.r * 0.5f);
    EXPECT_GT(dim.r, dim.g);
}

TEST_F(PixelTest, FogDarkensAFarBoxMoreThanANearOne) {
    const Vec3 nearBox{-1, 0, 4}, farBox{4, 0, 14};
    box(nearBox, Color{1, 1, 1, 1});
    // Scaled up so that it still covers enough pixels to sample at distance 14.
    box(farBox, Color{1, 1, 1, 1}).object().transform().setLocalScale(Vec3(3));
    light(LightType::Directional, {0, 0, 0}); // shines along +Z: the same light near and far
    const ImageData clear = renderer->capture();
    const float nearClear = pixelOf(nearBox, clear).r, farClear = pixelOf(farBox, clear).r;
    // The baseline: without fog both boxes look alike, so a later difference comes from the fog
    // and not from the light.
    EXPECT_NEAR(nearClear, farClear, 0.05f);

    RenderSettings& fog = RenderSettings::of(world);
    fog.fogEnabled = true;
    fog.fogColor = Color{0, 0, 0, 1};
    // Both boxes lie inside the fog's range of 2 to 16: the near one at 4 is just past the start,
    // the far one at 14 close to the end.
    fog.fogStart = 2;
    fog.fogEnd = 16;
    const ImageData foggy = renderer->capture();
    // The far point is moved 1.5 towards the camera, half of the scale of 3, to aim at the front
    // face instead of the centre.
    const float nearFog = pixelOf(nearBox, foggy).r, farFog = pixelOf(farBox - Vec3(0, 0, 1.5f), foggy).r;
    EXPECT_LT(farFog, nearFog * 0.6f);
    EXPECT_LT(nearFog, nearClear);

    camera->farClipPlane = 7; // the far box is clipped away: background shows
    // Fog is still on and black here, so this also shows that the background colour is not fogged.
    EXPECT_NEAR(pixelOf(farBox, renderer->capture()).b, 0.3f, 0.02f);
}

TEST_F(PixelTest, ASmallViewportCameraDrawsOnTopInItsRectangle) {
    Camera& inset = world.createObject("Inset").add<Camera>();
    // The top right quarter of each side: in a 320 by 240 picture it starts at (240, 180) and is
    // 80 by 60. The check at (5, 5) shows that the inset's green clear stays inside it.
    inset.viewport = Vec4(0.75f, 0.75f, 0.25f, 0.25f);
    inset.backgroundColor = Color{0, 1, 0, 1};
    inset.depth = -5; // lower depth, still on top: it has a smaller viewport
    const ImageData img = renderer->capture();
    EXPECT_GT(at(img, img.width - 5, img.height - 5).g, 0.9f);
    EXPECT_NEAR(at(img, 5, 5).b, 0.3f, 0.02f);
}

TEST_F(PixelTest, TheInterfaceIsDrawnOnTopAndScreenshotsArePng) {
    box({0, 0, 3}, Color{1, 0, 0, 1});
    DrawList ui;
    ui.commands.push_back({.kind = DrawCommand::Kind::Rect,
                           .rect = {10, 10, 60, 60},
                           .color = {1, 1, 0, 1},
                           .cornerRadius = 30});
    ui.commands.push_back({.kind = DrawCommand::Kind::Text,
                           .rect = {100, 150, 200, 60},
                           .color = {1, 1, 1, 1},
                           .text = "WWWW",
                           .fontSize = 48});
    renderer->setOverlay([&] { return &ui; });
    const ImageData img = renderer->capture();
    const Color middle = at(img, 40, 40), corner = at(img, 11, 11);
    EXPECT_GT(middle.r, 0.9f);
    EXPECT_GT(middle.g, 0.9f);
    EXPECT_LT(corner.g, 0.5f); // outside the circle
    int white = 0;
    for (int y = 150; y < 210; ++y)
        for (int x = 100; x < 300; ++x)
            white += at(img, x, y).g > 0.8f;
    EXPECT_GT(white, 200); // the letters

    const auto file = std::filesystem::temp_directory_path() / "hexhouse_render_test.png";
    std::filesystem::remove(file);
    EXPECT_EQ(renderer->screenshot(file), "");
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);
}

// A camera over the interface (a jump-scare's) hides it where it draws: in an inset the interface round it
// stays; over the whole screen nothing of it shows, at the window's size or stretched from half of it.
// What is marked to show over such cameras (a caption) shows over its picture either way.
TEST_F(PixelTest, ACameraOverTheInterfaceHidesIt) {
    DrawList ui;
    ui.commands.push_back({.kind = DrawCommand::Kind::Rect, .rect = {0, 0, 320, 240}, .color = {1, 1, 0, 1}});
    const Rect caption{170, 150, 140, 40};
    ui.commands.push_back({.kind = DrawCommand::Kind::Text,
                           .rect = caption,
                           .color = {1, 1, 1, 1},
                           .text = "[she screams]",
                           .fontSize = 20,
                           .overCameras = true});
    renderer->setOverlay([&] { return &ui; });
    auto captionPixels = [&](const ImageData& img) {
        int white = 0;
        for (int y = int(caption.y); y < int(caption.y + caption.h); ++y)
            for (int x = int(caption.x); x < int(caption.x + caption.w); ++x) {
                const Color c = at(img, x, y);
                white += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
            }
        return white;
    };
    SceneObject& lens = world.createObject("Scare");
    lens.add<OverInterface>();
    Camera& scare = lens.add<Camera>();
    scare.backgroundColor = Color{0, 0, 1, 1};
    scare.viewport = Vec4(0.5f, 0.5f, 0.5f, 0.5f);
    for (float scale : {1.0f, 0.5f}) {
        renderer->setRenderScale(scale);
        const ImageData inset = renderer->capture();
        EXPECT_GT(at(inset, 300, 220).b, 0.9f) << scale;
        EXPECT_LT(at(inset, 300, 220).g, 0.1f) << "the interface under the inset, " << scale;
        EXPECT_GT(at(inset, 20, 20).g, 0.9f) << "the interface beside it, " << scale;
        EXPECT_GT(captionPixels(inset), 40) << "the caption over the inset, " << scale;
    }
    scare.viewport = Vec4(0, 0, 1, 1);
    scare.depth = 10; // the main picture
    for (float scale : {1.0f, 0.5f}) {
        renderer->setRenderScale(scale);
        const ImageData whole = renderer->capture();
        for (auto [x, y] : {std::pair{20, 20}, {160, 120}, {300, 220}}) {
            EXPECT_GT(at(whole, x, y).b, 0.9f) << x << "," << y << " " << scale;
            EXPECT_LT(at(whole, x, y).g, 0.1f) << x << "," << y << " " << scale;
        }
        EXPECT_GT(captionPixels(whole), 40) << "the caption over the whole picture, " << scale;
    }
    ui.commands[1].overCameras = false; // unmarked, it is left out with the rest
    EXPECT_EQ(captionPixels(renderer->capture()), 0);
}

TEST_F(PixelTest, TheDemonstrationRoomLoadsAndIsLit) {
    world.removeNow(camera->object()); // the room brings its own camera
    const auto errors = world.loadSceneFile(HEX_DEMO_ROOM, "DemoRoom");
    ASSERT_TRUE(errors.empty()) << errors.front();
    world.advanceSeconds(0.5); // the fire and the glow get going
    const ImageData img = renderer->capture();
    float brightest = 0;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        brightest = std::max(brightest, img.rgba[i] / 255.0f);
    EXPECT_GT(brightest, 0.6f);
    EXPECT_GT(at(img, img.width / 2, img.height / 3).r,
              0.05f); // the floor in front of the table is not black
}

TEST_F(PixelTest, BrightnessLiftsThePictureNotTheInterface) {
    camera->backgroundColor = Color{0.25f, 0.25f, 0.25f, 1};
    DrawList ui;
    ui.commands.push_back(
        {.kind = DrawCommand::Kind::Rect, .rect = {10, 10, 40, 40}, .color = {0.04f, 0.04f, 0.04f, 1}});
    renderer->setOverlay([&] { return &ui; });
    // Drawn at the window's size, and at half of it stretched (the software renderer's way).
    for (float scale : {1.0f, 0.5f}) {
        renderer->setRenderScale(scale);
        renderer->setGamma(1);
        const ImageData flat = renderer->capture();
        EXPECT_NEAR(at(flat, 100, 100).r, 0.25f, 0.01f) << scale;
        renderer->setGamma(2);
        const ImageData lifted = renderer->capture();
        EXPECT_NEAR(at(lifted, 100, 100).r, 0.5f, 0.02f) << scale; // 0.25^(1/2)
        EXPECT_NEAR(at(lifted, 30, 30).g, 0.04f, 0.01f) << "the interface keeps its colours, " << scale;
        EXPECT_NEAR(at(lifted, 300, 220).r, 0.5f, 0.02f) << "the whole picture, to its far corner, " << scale;
    }
    renderer->setGamma(std::nanf(""));
    EXPECT_EQ(renderer->gamma(), 1.0f);
}

TEST_F(PixelTest, ALampFallsOffWithDistanceAndEndsAtItsRange) {
    // A wall of boxes side by side, lit by a lamp in front of the first: the farther along, the darker,
    // and nothing of the lamp beyond its range (only the ambient light, switched off here).
    RenderSettings::of(world).ambient = Color{0, 0, 0, 1};
    camera->transform().setPosition({3, 0, -4});
    const float along[] = {0, 1.5f, 3, 6};
    for (float x : along)
        box({x, 0, 2}, Color{1, 1, 1, 1});
    Light& lamp = light(LightType::Point, {0, 0, 1});
    lamp.range = 5;
    lamp.intensity = 2;
    const ImageData img = renderer->capture();
    const float near = pixelOf({0, 0, 1.5f}, img).r, middle = pixelOf({1.5f, 0, 1.5f}, img).r,
                far = pixelOf({3, 0, 1.5f}, img).r;
    EXPECT_GT(near, 0.8f);
    EXPECT_LT(middle, near * 0.6f);
    EXPECT_LT(far, middle * 0.5f);
    EXPECT_GT(far, 0.0f);
    EXPECT_EQ(pixelOf({6, 0, 1.5f}, img).r, 0.0f); // beyond the range
}

TEST_F(PixelTest, AShadowCasterDarkensTheWallBehindItForShadowingLamps) {
    // A wall, a lamp before it and a post between them: the post's shadow falls on the wall only when
    // the post is a shadow caster and the lamp casts shadows; beside the shadow the wall stays lit.
    MeshRenderer& wall = box({0, 0, 6}, Color{1, 1, 1, 1});
    wall.object().transform().setLocalScale({8, 6, 0.2f});
    MeshRenderer& post = box({0, 0, 4}, Color{0.5f, 0.5f, 0.5f, 1});
    post.object().transform().setLocalScale({0.4f, 3, 0.4f});
    Light& lamp = light(LightType::Point, {0, 0, 2});
    lamp.range = 10;
    lamp.intensity = 6;
    camera->transform().setPosition({2.5f, 0, 0});
    const Vec3 inShadow{0, 0, 5.85f}, beside{1.5f, 0, 5.85f};
    auto wallAt = [&](const ImageData& img, Vec3 p) { return pixelOf(p, img).r; };

    const ImageData plain = renderer->capture();
    post.object().add<ShadowCaster>();
    const ImageData noShadowingLamp = renderer->capture();
    lamp.shadows = true;
    const ImageData shadowed = renderer->capture();
    EXPECT_NEAR(wallAt(noShadowingLamp, inShadow), wallAt(plain, inShadow), 0.01f);
    EXPECT_LT(wallAt(shadowed, inShadow), wallAt(plain, inShadow) * 0.3f);
    EXPECT_NEAR(wallAt(shadowed, beside), wallAt(plain, beside), 0.02f);
    EXPECT_GT(wallAt(shadowed, beside), 0.2f);

    lamp.shadows = false; // a lamp that does not cast them
    EXPECT_NEAR(wallAt(renderer->capture(), inShadow), wallAt(plain, inShadow), 0.01f);
}

TEST_F(PixelTest, AntialiasingSoftensASlantedEdge) {
    // A bright box turned about the view axis over a dark background: without the pass its edge is a
    // staircase of pixels that are either box or background; with it, edge pixels take values between.
    camera->backgroundColor = Color{0, 0, 0, 1};
    MeshRenderer& b = box({0, 0, 3}, Color{1, 1, 1, 1});
    b.unlit = true;
    b.object().transform().setEulerAngles({0, 0, 20});
    auto between = [&](const ImageData& img) {
        int n = 0;
        for (std::size_t i = 0; i < img.rgba.size(); i += 4)
            n += img.rgba[i] > 40 && img.rgba[i] < 215;
        return n;
    };
    EXPECT_TRUE(renderer->antialiasing()); // on by default
    const int smooth = between(renderer->capture());
    renderer->setAntialiasing(false);
    const int hard = between(renderer->capture());
    EXPECT_LT(hard, 10);
    EXPECT_GT(smooth, 100);
}
