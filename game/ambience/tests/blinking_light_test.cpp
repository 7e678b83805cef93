// The blinking light's glint: its switches every blinkInterval (one switch for a frame that passes
// several), its turn toward the player by at most rotationSpeed, and its blinking with no player.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/ambience/BlinkingLight.h"
#include "game/tests/allocations.h"

namespace {

using namespace hex;

struct Glint : ::testing::Test {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    SceneObject& lamp = w.createObject("Lamp");
    SceneObject& sprite = w.createObject("Glint", &lamp);
    BlinkingLight* light = nullptr;

    void make(bool withPlayer) {
        if (withPlayer) w.createObject("Player").transform().setPosition({4, 7, 0}); // due east, above
        light = &lamp.add<BlinkingLight>();
        ResolveContext ctx{&w, [this](std::string_view p) { return w.findPath(p); }};
        ASSERT_EQ(light->classInfo()->field("PngLight")->set(*light, Value("@Lamp/Glint"), ctx), "");
    }
    // Degrees between the sprite's forward and due east, about the vertical only.
    float offEast() {
        const Vec3 f = sprite.transform().forward();
        return math::angle(Vec3(f.x, 0, f.z), Vec3(1, 0, 0));
    }
};

TEST_F(Glint, SwitchesOncePerLongFrame) {
    make(true);
    w.frame(0.1); // starts at 0.1: the first switch is due at 2.1
    struct Moment {
        double dt;
        bool shown;
    };
    for (const Moment& m :
         {Moment{1.95, true}, Moment{0.1, false}, Moment{1.85, false}, Moment{0.25, true}}) {
        for (double t = 0; t < m.dt - 1e-9; t += 0.05)
            w.frame(0.05);
        EXPECT_EQ(sprite.activeSelf(), m.shown) << w.time();
    }
    // A short interval and a long frame: one switch, the next counted from that frame.
    light->blinkInterval = 0.05f;
    for (bool was = sprite.activeSelf(); sprite.activeSelf() == was;)
        w.frame(0.05); // the next switch, due from now on
    const bool before = sprite.activeSelf();
    w.frame(0.3);
    EXPECT_NE(sprite.activeSelf(), before);
    w.frame(0.04);
    EXPECT_NE(sprite.activeSelf(), before) << "0.04 s later: not yet";
    w.frame(0.02);
    EXPECT_EQ(sprite.activeSelf(), before);
}

TEST_F(Glint, TurnsTowardThePlayerUprightByAtMostItsSpeed) {
    make(true);
    light->blinkInterval = 1000;
    w.frame(0.02);
    const float start = 90 - 180 * 0.02f; // facing north, a quarter turn from him
    EXPECT_NEAR(offEast(), start, 0.05f);
    w.frame(0.25);
    EXPECT_NEAR(offEast(), start - 45, 0.05f) << "180 degrees a second";
    w.frame(0.3);
    EXPECT_NEAR(offEast(), 0, 0.05f) << "it ends facing him";
    EXPECT_NEAR(sprite.transform().up().y, 1, 1e-4) << "upright, though he stands higher";
    const auto steps = [&] {
        for (int i = 0; i < 20; ++i)
            light->Update();
    };
    EXPECT_EQ(test_support::allocationsDuring(steps), 0u);
}

TEST_F(Glint, WithNoPlayerItStillBlinksButNeverTurns) {
    make(false);
    w.advanceSeconds(2.2);
    EXPECT_FALSE(sprite.activeSelf());
    EXPECT_NEAR(offEast(), 90, 1e-3);
}

} // namespace
