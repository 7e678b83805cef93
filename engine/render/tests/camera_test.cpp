// Camera maths without any window: rays through pixels, points on screen, which camera draws.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"

using namespace hex;

namespace {

struct CameraTest : ::testing::Test {
    World world{WorldOptions{.echoLog = false}};
    Camera& addCamera(const char* name, float depth, Vec4 viewport = {0, 0, 1, 1}) {
        Camera& c = world.createObject(name).add<Camera>();
        c.depth = depth;
        c.viewport = viewport;
        return c;
    }
};

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST_F(CameraTest, CentreRayGoesForward) {
    Camera& cam = addCamera("Eye", 0);
    cam.transform().setPosition({1, 2, 3});
    cam.transform().setEulerAngles({30, 45, 0}); // looking down and to the right
    const Ray ray = cam.screenPointToRay({640, 360});
    expectNear(ray.direction, cam.transform().forward());
    // It starts on the near plane, straight ahead of the eye.
    expectNear(ray.origin, Vec3(1, 2, 3) + cam.transform().forward() * cam.nearClipPlane);
}

TEST_F(CameraTest, RaysThroughTheEdgesSpanTheFieldOfView) {
    Camera& cam = addCamera("Eye", 0);
    cam.fieldOfView = 90;
    // Top edge: 45 degrees up; right edge: wider by the aspect ratio.
    const Ray top = cam.screenPointToRay({640, 720});
    EXPECT_NEAR(math::angle(top.direction, math::kForward), 45, 1e-3);
    EXPECT_GT(top.direction.y, 0);
    const Ray right = cam.screenPointToRay({1280, 360});
    EXPECT_NEAR(right.direction.x / right.direction.z, 1280.0f / 720.0f, 1e-4);
}

TEST_F(CameraTest, WorldToScreenPointIsTheInverseOfTheRay) {
    Camera& cam = addCamera("Eye", 0);
    cam.transform().setPosition({0, 1.6f, -4});
    cam.transform().setEulerAngles({10, 350, 0});
    for (Vec2 pixel : {Vec2(640, 360), Vec2(0, 0), Vec2(1000, 100), Vec2(200, 700)}) {
        const Ray ray = cam.screenPointToRay(pixel);
        const Vec3 onScreen = cam.worldToScreenPoint(ray.at(5));
        EXPECT_NEAR(onScreen.x, pixel.x, 1e-2);
        EXPECT_NEAR(onScreen.y, pixel.y, 1e-2);
        EXPECT_GT(onScreen.z, 0);
    }
    EXPECT_LT(cam.worldToScreenPoint({0, 1.6f, -10}).z, 0); // behind the camera
}

TEST_F(CameraTest, RaysFollowTheViewportAndTheScreenSize) {
    world.screen() = Screen{800, 600};
    Camera& inset = addCamera("Inset", 0, {0.5f, 0.5f, 0.5f, 0.5f});
    const Rect r = inset.pixelRect();
    EXPECT_FLOAT_EQ(r.x, 400);
    EXPECT_FLOAT_EQ(r.y, 300);
    EXPECT_FLOAT_EQ(r.w, 400);
    EXPECT_FLOAT_EQ(r.h, 300);
    // The centre of its own rectangle is its forward direction.
    expectNear(inset.screenPointToRay({600, 450}).direction, math::kForward);
}

TEST_F(CameraTest, PointsAheadAreInTheClipVolume) {
    Camera& cam = addCamera("Eye", 0);
    cam.farClipPlane = 7;
    auto clipDepth = [&](Vec3 p) {
        const Vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * Vec4(p, 1);
        return clip.z / clip.w;
    };
    EXPECT_GT(clipDepth({0, 0, 6}), -1);
    EXPECT_LT(clipDepth({0, 0, 6}), 1);
    EXPECT_GT(clipDepth({0, 0, 8}), 1); // beyond the far clipping distance
    cam.farClipPlane = 18;              // changed at run time
    EXPECT_LT(clipDepth({0, 0, 8}), 1);
}

TEST_F(CameraTest, HighestFullScreenIsMain) {
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera& low = addCamera("Low", -1);
    Camera& high = addCamera("High", 2);
    Camera& inset = addCamera("Inset", 5, {0.7f, 0.7f, 0.3f, 0.3f});
    EXPECT_EQ(Camera::main(world), &high);
    EXPECT_EQ(RenderScene::of(world).drawOrder(), (std::vector<Camera*>{&high, &inset}));

    high.object().setActive(false); // hiding it hands the picture to the next one
    EXPECT_EQ(Camera::main(world), &low);
    high.object().setActive(true);
    high.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &low);
    world.removeNow(low.object());
    EXPECT_EQ(Camera::main(world), &inset); // only a small one is left: it draws the picture
}

TEST_F(CameraTest, OnEqualDepthTheCameraSwitchedOnLastWins) {
    Camera& player = addCamera("Player", 0);
    Camera& hiding = addCamera("UnderTheBed", 0);
    hiding.object().setActive(false);
    EXPECT_EQ(Camera::main(world), &player);
    hiding.object().setActive(true);
    EXPECT_EQ(Camera::main(world), &hiding);
}
