// The burning item (musuluan) lying in the house: its glow by the player's distance, also when the
// player's object is hidden by the intro as the item starts.
#include "game/tests/corridor.h"

#include "engine/render/particles.h"

namespace corridor {
namespace {

struct Musuluan : Corridor {};

TEST_F(Musuluan, GlowsNearAndFindsPlayerAfterIntro) {
    // The intro has hidden the player's object when the item starts (its set-up came first).
    load([&] {
        object("Intro").setActive(true);
        body->setActive(false);
    });
    agent->isStopped = true;
    object("Wall").setActive(true);
    ParticleSystem* glow = object("Musuluan").get<ParticleSystem>();
    w.advanceSeconds(2);
    EXPECT_FALSE(glow->isPlaying()) << "no player found yet: nothing measured";
    w.advanceSeconds(11); // the intro hands over at 12 s
    ASSERT_TRUE(body->activeSelf());
    const Vec3 item = object("Musuluan").transform().position();
    struct Case {
        float away;
        bool glowing;
    };
    for (const Case& c :
         {Case{3.9f, true}, Case{6, true}, Case{8.1f, false}, Case{6, false}, Case{3.5f, true}}) {
        body->transform().setPosition({item.x, item.y, item.z + c.away});
        w.advanceFrames(1);
        EXPECT_EQ(glow->isPlaying(), c.glowing) << c.away;
    }
}

} // namespace
} // namespace corridor
