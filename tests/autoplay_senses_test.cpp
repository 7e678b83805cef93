// What the autoplay bot knows of the witch (qa/autoplay_senses.h), in the real house: where her footsteps
// put her, from their way and their loudness, through walls and floors; that it sees her only in its view,
// within its far plane and the fog, with nothing solid between; that her eyes in plain view count as hers
// meeting his.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/render_scene.h"
#include "game/player/Player.h"
#include "game/witch/Enemy.h"
#include "qa/autoplay_senses.h"

namespace {

struct House {
    hex::World world{hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    hex::SceneObject* witch = nullptr;
    hex::SceneObject* player = nullptr;
    WitchSenses senses;

    House() {
        EXPECT_TRUE(world.loadSceneNow("Game").empty());
        world.setFixedFrameTime(0.05);
        world.advanceSeconds(13); // the intro has handed over to the player
        witch = world.findByName("Witch");
        player = world.findByName("Player");
        witch->get<hex::NavMeshAgent>()->isStopped = true;
        senses.attach(world, witch, player, world.findPath("Interface/EyeWarning"));
    }
    // Her feet and his, and the way he looks (yaw in degrees, 0 = +Z); then a frame, and what he takes in.
    void stand(hex::Vec3 her, hex::Vec3 his, float yaw) {
        witch->transform().setPosition(her);
        player->transform().setPosition(his);
        player->get<Player>()->Look = {yaw, 0};
        world.advanceFrames(1);
        senses.update(world.clock().time);
    }
    // One footstep of hers, heard.
    void step() {
        witch->get<Enemy>()->PlayDefaultFootstepSound();
        senses.update(world.clock().time);
    }
};

float flat(hex::Vec3 a, hex::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(AutoplaySenses, HerStepsSayWhereSheIs) {
    House h;
    struct Case {
        const char* what;
        hex::Vec3 her, his;
    };
    const Case cases[] = {
        {"the hall, 4 behind him", {-16.9f, -0.076f, -47.0f}, {-16.9f, -0.076f, -43.0f}},
        {"the kitchen, he in the garage", {-21.0f, -0.076f, -40.0f}, {-11.5f, -0.076f, -46.0f}},
        {"the bedroom over him in the living room", {-20.5f, 2.724f, -47.5f}, {-20.5f, -0.076f, -47.0f}},
        {"the cellar hall, he in the library", {-16.8f, -2.876f, -48.6f}, {-20.5f, 2.724f, -40.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.stand(c.her, c.his, 0);
        h.step();
        ASSERT_TRUE(h.senses.known());
        const hex::Vec3 ears = h.player->transform().position();
        const float d = glm::length(c.her - ears), heard = glm::length(h.senses.at() - ears);
        // To the nearest decibel: within an eighth of the distance, the right way, the right floor.
        EXPECT_NEAR(heard, d, 0.13f * d);
        EXPECT_LT(glm::length(h.senses.at() - c.her), 0.13f * d + 0.05f);
        EXPECT_LT(std::fabs(h.senses.at().y - c.her.y), 1.4f);
    }
    // Beyond where her steps stop getting fainter (20): that far, the right way.
    h.stand({-40.0f, -0.076f, -44.0f}, {-16.9f, -0.076f, -44.0f}, 0);
    h.step();
    const hex::Vec3 at = h.senses.at();
    EXPECT_NEAR(flat(at, h.player->transform().position()), 20.0f, 1.5f);
    EXPECT_LT(at.x, -34.0f);
    EXPECT_NEAR(at.z, -44.0f, 0.5f);
}

TEST(AutoplaySenses, SeenOnlyInViewAndInTheOpen) {
    House h;
    struct Case {
        const char* what;
        hex::Vec3 her, his;
        float yaw;
        bool seen;
    };
    const Case cases[] = {
        {"the hall, 5 ahead", {-16.9f, -0.076f, -48.0f}, {-16.9f, -0.076f, -43.0f}, 180, true},
        {"the hall, 5 behind", {-16.9f, -0.076f, -48.0f}, {-16.9f, -0.076f, -43.0f}, 0, false},
        {"the hall, 5 aside, 60 degrees off his view",
         {-16.9f, -0.076f, -48.0f},
         {-12.57f, -0.076f, -45.5f},
         180,
         false},
        {"through the toilet's wall", {-18.2f, -0.076f, -42.5f}, {-19.5f, -0.076f, -42.5f}, 90, false},
        {"the shut closet door before him",
         {-21.85f, -0.076f, -46.5f},
         {-21.85f, -0.076f, -44.3f},
         180,
         false},
        {"the upper hall over him", {-16.5f, 2.724f, -47.0f}, {-16.5f, -0.076f, -45.0f}, 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.stand(c.her, c.his, c.yaw);
        EXPECT_EQ(h.senses.seenNow(), c.seen);
        if (c.seen) {
            EXPECT_TRUE(h.senses.eyesMetNow());
            EXPECT_LT(flat(h.senses.at(), c.her), 0.01f);
        }
    }
    // The hard difficulty's fog, full at 7: 6 ahead she is seen, 8 ahead she is not.
    hex::RenderSettings& fog = hex::RenderSettings::of(h.world);
    fog.fogEnabled = true;
    fog.fogEnd = 7;
    h.stand({-16.9f, -0.076f, -49.0f}, {-16.9f, -0.076f, -43.0f}, 180);
    EXPECT_TRUE(h.senses.seenNow());
    h.stand({-16.9f, -0.076f, -49.0f}, {-16.9f, -0.076f, -41.0f}, 180);
    EXPECT_FALSE(h.senses.seenNow());
}

} // namespace
