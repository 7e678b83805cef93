// The falling picture of each of the four key sets: walked into, it comes off the wall, lands upright
// on its floor after its knock, and calls the witch to its spot.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/witch/Enemy.h"

namespace hex {
namespace {

TEST(HousePictures, EachKeySetsPictureFallsAndIsHeard) {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    ASSERT_TRUE(w.loadSceneNow("Game").empty());
    w.setFixedFrameTime(0.02);
    w.advanceSeconds(12.5); // the intro
    SceneObject* witch = w.findByName("Witch");
    auto* enemy = witch->get<Enemy>();
    auto* agent = witch->get<NavMeshAgent>();
    SceneObject* player = w.findPath("Player");
    const FieldInfo* following = enemy->classInfo()->field("IlYaQuelqueChoseTombe");
    ResolveContext ctx{&w, [&](std::string_view p) { return w.findPath(p); }};
    for (int k = 1; k <= 4; ++k) {
        const std::string set = "Key sets/LesCles" + std::to_string(k);
        SCOPED_TRACE(set);
        // She waits in the garage, where she cannot see the pictures' zones.
        witch->transform().setPosition({-11.5f, -0.076f, -46.0f});
        agent->isStopped = true;
        ASSERT_EQ(following->set(*enemy, Value(false), ctx), "");
        w.findPath(set)->setActive(true);
        w.advanceFrames(2);
        SceneObject* picture = w.findPath(set + "/tableau1");
        const Vec3 zone = w.findPath(set + "/tableau1 zone")->transform().position();
        const float floor = zone.y - 0.6f; // the zones stand 1.2 high on their floors
        player->transform().setPosition({zone.x, floor, zone.z});
        w.advanceFrames(2);
        EXPECT_TRUE(picture->get<AudioSource>()->isPlaying()) << "it comes off with its knock";
        w.advanceSeconds(1.5);
        EXPECT_NEAR(picture->transform().position().y, floor + 0.275f, 0.01f) << "on its edge on the floor";
        EXPECT_TRUE(following->get(*enemy).asBool()) << "heard";
        EXPECT_NEAR(agent->destination().x, picture->transform().position().x, 0.01f);
        EXPECT_NEAR(agent->destination().z, picture->transform().position().z, 0.01f);
        w.findPath(set)->setActive(false);
    }
}

} // namespace
} // namespace hex
