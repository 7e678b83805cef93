// The jump-scares of the house are heard: every scare object the witch shows (the catch, the wardrobe's,
// the three beds', the box's) starts a loud scream in the very frame it shows, whatever shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "game/witch/Enemy.h"

namespace {

TEST(HouseScares, EachScreamsAsItShows) {
    hex::World world{hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    ASSERT_TRUE(world.loadSceneNow("Game").empty());
    world.advanceFrames(2);
    Enemy* witch = world.findFirst<Enemy>();
    ASSERT_TRUE(witch);
    hex::Audio& audio = world.system<hex::Audio>();
    for (const char* field : {"JumpScarePricipal", "JumpScar", "JumpScaryLitPrison", "JumpScarSousDeuxLit", "JumpScaryLitBlood", "JumpScaryBox"}) {
        SCOPED_TRACE(field);
        const hex::Value ref = witch->classInfo()->field(field)->get(*witch);
        ASSERT_TRUE(ref.isString());
        hex::SceneObject* scare = world.findPath(ref.asString().substr(1));
        ASSERT_TRUE(scare);
        ASSERT_FALSE(scare->activeInHierarchy());
        scare->setActive(true);
        const hex::AudioSource* source = scare->get<hex::AudioSource>();
        ASSERT_TRUE(source && source->isPlaying()) << "heard from the moment it shows";
        const auto voices = source->voices();
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_EQ(voices[0]->startedAt, audio.now());
        int peak = 0;
        for (const auto s : voices[0]->clip->samples()) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GE(peak / 32768.0 * source->volume, 0.5) << "its peak at -6 dBFS or louder";
        EXPECT_LE(voices[0]->clip->duration(), 3.0) << "a sting, not a song";
        world.advanceFrames(1);
        scare->setActive(false);
    }
}

} // namespace
