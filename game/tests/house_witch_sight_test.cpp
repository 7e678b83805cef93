// The witch's sight in the house: she sees and catches the player only when her eyes could see him. The
// floor or the stair tread she stands on, a wall and a shut door she does not open all hide him, even
// within the catch's 1.8 of his eye point; in the open, in her sight, she catches him.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "game/days/LesDaysPourPlayer.h"
#include "game/player/Player.h"
#include "game/witch/Enemy.h"
#include "game/witch/HidingPlaces.h"

namespace hex {
namespace {

// The top of step k (1 to 15) of the main stair, and of step k of the cellar stair, which lies under it
// the other way round: main step k stands over cellar step 16 - k.
Vec3 mainStep(int k) {
    return {-14.975f, -0.076f + 0.175f * float(k), -40.16f - 0.32f * float(k - 1)};
}
Vec3 cellarStep(int k) {
    return {-14.975f, -0.076f - 0.175f * float(k), -44.64f + 0.32f * float(k - 1)};
}

struct Case {
    const char* what;
    Vec3 witch, player; // their feet
    bool crouched;
    bool caught;
};

// The house after its intro, the witch held where the case puts her (her agent stopped) and the player put
// where it puts him; then a second of frames.
struct Outcome {
    float distance = 0;
    bool seen = false, latched = false, caught = false;
};
Outcome play(const Case& c) {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    EXPECT_TRUE(w.loadSceneNow("Game").empty());
    w.setFixedFrameTime(0.05);
    w.advanceSeconds(13);
    SceneObject* witch = w.findByName("Witch");
    auto* enemy = witch->get<Enemy>();
    auto* days = w.findFirst<LesDaysPourPlayer>();
    auto* player = w.findFirst<Player>();
    witch->get<NavMeshAgent>()->isStopped = true;
    witch->transform().setPosition(c.witch);
    if (c.crouched) player->Shift();
    player->transform().setPosition(c.player);
    Outcome o;
    for (int i = 0; i < 20 && !days->ok; ++i) {
        w.advanceFrames(1);
        if (!days->ok) o.distance = enemy->distanceEntreJoueurEtEnnemi;
        o.seen = o.seen || enemy->DetectedRapide;
        o.latched = o.latched || enemy->IsDetected;
    }
    o.caught = days->ok;
    return o;
}

TEST(HouseWitchSight, NotThroughFloorsWallsOrShutDoors) {
    const Case cases[] = {
        // The upper floor over the hall: 1.45 between her feet and his eyes.
        {"over him in the upper hall", {-16.5f, 2.724f, -47.0f}, {-16.5f, -0.076f, -47.0f}, false, false},
        {"in the upper hall, 0.5 beside him",
         {-16.5f, 2.724f, -47.0f},
         {-16.5f, -0.076f, -47.5f},
         false,
         false},
        {"in the upper hall, 0.8 beside him",
         {-16.5f, 2.724f, -46.6f},
         {-16.5f, -0.076f, -47.4f},
         false,
         false},
        // Along the main stair over the cellar stair, where he stands just below her.
        {"main step 6 over cellar step 11", mainStep(6), cellarStep(11), false, false},
        {"main step 10 over cellar step 7", mainStep(10), cellarStep(7), false, false},
        {"main step 14 over cellar step 3", mainStep(14), cellarStep(3), false, false},
        {"main step 12 over cellar step 4", mainStep(12), cellarStep(4), false, false},
        // Across the hall's wall to the toilet, 0.8 apart.
        {"the hall, he in the toilet", {-18.15f, -0.076f, -42.5f}, {-18.95f, -0.076f, -42.5f}, false, false},
        // Shut doors she never opens: the closet's, the camera room's.
        {"the living room, he in the closet",
         {-21.85f, -0.076f, -45.45f},
         {-21.85f, -0.076f, -44.6f},
         false,
         false},
        {"the blood room, he in the camera room",
         {-12.95f, 2.724f, -44.95f},
         {-12.95f, 2.724f, -44.1f},
         false,
         false},
        // In the open, in her sight: the catch (1.8 is measured from her feet to his eye point, 1.35 above
        // his feet standing, 0.45 crouched).
        {"the hall, he 1.0 ahead", {-16.5f, -0.076f, -47.0f}, {-16.5f, -0.076f, -46.0f}, false, true},
        {"the hall, he 1.2 ahead crouched", {-16.5f, -0.076f, -47.0f}, {-16.5f, -0.076f, -45.8f}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = play(c);
        EXPECT_EQ(o.caught, c.caught);
        if (!c.caught) {
            EXPECT_LT(o.distance, 1.8f) << "within the catch's reach, but out of her sight";
            EXPECT_FALSE(o.seen);
            EXPECT_FALSE(o.latched);
        }
    }
}

// Hidden in the box, her aim point is at his feet (the zone round the box put it there); searched there, he
// wakes up elsewhere with it back at his eyes, though the zone never saw him leave.
TEST(HouseWitchSight, AimBackAtHisEyesAfterTheBox) {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    ASSERT_TRUE(w.loadSceneNow("Game").empty());
    w.setFixedFrameTime(0.05);
    w.advanceSeconds(13);
    auto* enemy = w.findFirst<Enemy>();
    auto* days = w.findFirst<LesDaysPourPlayer>();
    SceneObject* player = w.findByName("Player");
    const SceneObject* aim = w.findPath("Player/CameraHolder/Camera/PointEys");
    auto eyeHeight = [&] { return aim->transform().position().y - player->transform().position().y; };
    const float standing = eyeHeight();
    EXPECT_NEAR(standing, 1.35f, 0.01f);
    player->transform().setPosition({-9.0f, -0.076f, -47.9f}); // beside the box, in its zones
    w.advanceFrames(2);
    EXPECT_NEAR(eyeHeight(), 0.2f, 0.01f) << "aimed at his feet by the box";
    w.findFirst<BoxOnePourHold>()->Hold();
    enemy->IsDetected = true; // she saw him get in
    w.advanceSeconds(5.5);
    ASSERT_TRUE(days->wakeUpRunning()) << "searched";
    w.advanceSeconds(18);
    EXPECT_FALSE(days->wakeUpRunning());
    ASSERT_TRUE(player->activeInHierarchy());
    EXPECT_EQ(days->IlTeResteCombienDeViee, 3);
    EXPECT_NEAR(eyeHeight(), standing, 0.01f) << "back at his eyes";
}

// A shut hiding wardrobe, and the shut door of a refuge, hide him wholly: no line from anywhere before it,
// at her eyes' height, reaches his eyes inside, standing or crouched, past the ends of its leaf (a
// wardrobe's leaf stood a little before the shell's front, a door's a little short of its doorway, and her
// ray found him through the slit at its end from the hall).
TEST(HouseWitchSight, NoSlitAroundAShutLeaf) {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    ASSERT_TRUE(w.loadSceneNow("Game").empty());
    w.advanceFrames(2);
    const SceneObject* player = w.findByName("Player");
    const Physics& physics = Physics::of(w);
    struct Hide {
        const char* what;
        Vec3 inside;  // where he stands in it (a wardrobe's zone)
        Vec3 doorway; // the middle of its shut leaf, on the floor
        Vec2 outward; // the way its front faces
    };
    const Hide hides[] = {
        {"wardrobe 1", {-22.05f, -0.076f, -49.275f}, {-22.05f, -0.076f, -48.83f}, {0, 1}},
        {"wardrobe 2", {-23.275f, -0.076f, -40.25f}, {-22.83f, -0.076f, -40.25f}, {1, 0}},
        {"wardrobe 3", {-19.825f, 2.724f, -44.5f}, {-19.85f, 2.724f, -44.955f}, {0, -1}},
        {"wardrobe 4", {-23.125f, 2.724f, -43.5f}, {-23.1f, 2.724f, -43.055f}, {0, 1}},
        {"wardrobe 5", {-17.1f, 2.724f, -49.275f}, {-17.1f, 2.724f, -48.83f}, {0, 1}},
        {"wardrobe 6", {-8.725f, -0.076f, -40.95f}, {-9.17f, -0.076f, -40.95f}, {-1, 0}},
        {"the closet", {-21.86f, -0.076f, -44.3f}, {-21.86f, -0.076f, -45.075f}, {0, -1}},
        {"the camera room", {-12.96f, 2.724f, -43.7f}, {-12.96f, 2.724f, -44.425f}, {0, -1}},
        {"the store", {-13.5f, -2.876f, -46.16f}, {-14.325f, -2.876f, -46.16f}, {-1, 0}},
    };
    for (const Hide& c : hides) {
        SCOPED_TRACE(c.what);
        int through = 0, lines = 0;
        for (float eye : {1.35f, 0.45f})
            for (float side = -0.15f; side <= 0.151f; side += 0.15f) {
                const Vec3 from = c.inside + Vec3(-c.outward.y * side, eye, c.outward.x * side);
                for (float d : {0.7f, 1.5f, 3.0f, 6.0f})
                    for (int deg = -88; deg <= 88; deg += 2) {
                        const float a = float(deg) * 0.0174533f;
                        const Vec2 v{c.outward.x * std::cos(a) - c.outward.y * std::sin(a),
                                     c.outward.x * std::sin(a) + c.outward.y * std::cos(a)};
                        const Vec3 to = c.doorway + Vec3(v.x * d, 1.75f, v.y * d);
                        const Vec3 line = to - from;
                        ++lines;
                        if (!physics.raycast(from, line, glm::length(line), LayerMask::defaultLayers(),
                                             TriggerHits::Ignore, player))
                            ++through;
                    }
            }
        EXPECT_EQ(through, 0) << "of " << lines << " lines from inside to before it";
    }
}

} // namespace
} // namespace hex
