// The monkey's invariants on the real house: each one holds in play and breaks, with its message, when the
// state it guards goes wrong.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/console.h"
#include "engine/core/world.h"
#include "game/days/LesDaysPourPlayer.h"
#include "game/menus/Setting.h"
#include "game/player/Player.h"
#include "qa/invariants.h"

namespace {

// A fresh game per test, already past its intro. The world is declared first because the console
// and the invariants are built from it, and members are built in declaration order.
struct House {
    hex::World world{hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    hex::Console console{world};
    Invariants invariants{world};

    House() {
        // EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(world.loadSceneNow("Game").empty());
        run(13); // the intro has handed over to the player
    }
    // Frames of 1/10 s, checked after each; the first broken invariant (empty: none).
    std::string run(double seconds) {
        // The sum of 0.1 steps is inexact: after 130 additions t is still just below 13, so
        // run(13) makes 131 frames and ends at 13.1 s, the time the messages below name. run(0.1)
        // makes exactly one frame.
        for (double t = 0; t < seconds; t += 0.1) {
            world.frame(0.1);
            if (std::string broken = invariants.check(); !broken.empty()) return broken;
        }
        return {};
    }
    // A failed ASSERT leaves only this function, not the test that called it.
    void command(const std::string& line) { ASSERT_TRUE(console.execute(line).ok) << line; }
    LesDaysPourPlayer& days() { return *world.findFirst<LesDaysPourPlayer>(); }
    Player& player() { return *world.findFirst<Player>(); }
};

TEST(Invariants, HoldThroughACatch) {
    House h;
    EXPECT_EQ(h.run(2), "");
    // The witch's own catch, in the open in the hall: seen, then caught.
    h.command("set Witch:NavMeshAgent.isStopped true");
    h.command("move Witch -16.5 -0.076 -47");
    h.command("move Player -16.5 -0.076 -46");
    EXPECT_EQ(h.run(25), "") << "the wake-up gives the game back within 30 s";
    EXPECT_GE(h.invariants.tally().sightings, 1);
    EXPECT_EQ(h.invariants.tally().catches, 1);
    EXPECT_EQ(h.invariants.tally().daysTaken, 1);
    EXPECT_LT(h.invariants.tally().longestUnplayable, 16.0);
    // The end image counts as playable: the last day gone, the player may stay under it as long as he likes.
    for (int day = 3; day > 0; --day) {
        h.days().AttakEstFaite();
        EXPECT_EQ(h.run(day > 1 ? 20 : 60), "");
    }
    EXPECT_EQ(h.invariants.tally().daysTaken, 4);
    EXPECT_EQ(h.invariants.tally().endImages, 1);
}

// The player's pause stops the watch, however long: it goes on where it was once he resumes.
TEST(Invariants, HoldWhilePaused) {
    House h;
    h.command("set Player.CanLook false");
    EXPECT_EQ(h.run(20), "");
    h.world.findFirst<Setting>()->Pause();
    EXPECT_EQ(h.run(120), "") << "a pause is no soft-lock";
    h.world.findFirst<Setting>()->Resume();
    // 20 s before the pause and 11 s after it pass the 30 s limit together. A watch that restarted
    // on resuming would have reached only 11 s.
    const std::string broken = h.run(11);
    EXPECT_NE(broken.find("soft-lock: the game has not been playable for 30."), std::string::npos) << broken;
}

TEST(Invariants, BreakWithWhatAndWhere) {
    struct Case {
        const char* what;
        std::function<void(House&)> spoil;
        double seconds;
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"a position that is not a number",
         [nan](House& h) {
             h.world.findPath("GameScripts")->transform().setLocalPosition({0, nan, 0});
         },
         0.1, "the transform of @GameScripts is not finite"},
        {"the player outside the house", [](House& h) { h.command("move Player 400 -0.07 -41"); }, 0.1,
         "is at (400, "},
        {"a count past four while paused (no physics step clamps it)",
         [](House& h) {
             h.command("timescale 0");
             h.days().IlTeResteCombienDeViee = 7;
         },
         0.1, "IlTeResteCombienDeViee of @GameScripts reads 7, outside 0..4"},
        {"a day taken with no wake-up",
         [](House& h) { h.command("set LesDaysPourPlayer.IlTeResteCombienDeViee 3"); }, 0.1,
         "a day taken with no wake-up running (LesDaysPourPlayer.IlTeResteCombienDeViee of @GameScripts went "
         "from 4 to 3)"},
        {"two days in one frame",
         [](House& h) { h.command("set LesDaysPourPlayer.IlTeResteCombienDeViee 2"); }, 0.1,
         "2 days taken in one frame (LesDaysPourPlayer.IlTeResteCombienDeViee of @GameScripts went from 4 to "
         "2): two "
         "wake-ups at once"},
        {"looking forbidden for good", [](House& h) { h.command("set Player.CanLook false"); }, 31,
         "of game time (since 13.20 s, after the opening of the house at 0.10 s): walking is allowed and "
         "looking "
         "forbidden, and neither the end image nor the menu is shown"},
        {"the game's time stopped with no pause panel", [](House& h) { h.command("timescale 0"); }, 31,
         "s (since 13.10 s of game time, after the opening of the house at 0.10 s) with no pause panel to "
         "resume it"},
        {"a picture larger than a recording holds", [](House& h) { h.world.screen().width = 20000; }, 0.1,
         "the picture's size 20000 x 720 is not one a recording holds (1 to 16384 pixels a side)"},
        {"the wallet wrapped round to a debt",
         [](House& h) {
             ASSERT_TRUE(h.world.loadSceneNow("Menu").empty());
             h.command("set StartGame.money -2147483648");
         },
         0.1, "the wallet StartGame.money of @MenuScripts reads -2147483648: coins never go below 0"},
        // Her eyes inside the upper hall's floor, the player standing on it over her: her ray, starting in
        // the slab, passes it and finds him.
        {"a sighting through the floor",
         [](House& h) {
             h.command("set Witch:NavMeshAgent.isStopped true");
             h.command("move Witch -16.5 0.87 -47");
             h.command("move Player -16.5 2.724 -47.3");
         },
         0.3, "the witch saw the player through @House/Upper floor/Upper hall/Floor"},
        // Seen in the hall, then he is put under the bathroom, whose marble floor she stands on: her rays end
        // on the marble, which leaves her sight as it was, and she catches him through it.
        {"a catch through the floor",
         [](House& h) {
             h.command("set Witch:NavMeshAgent.isStopped true");
             h.command("move Witch -16.5 -0.076 -47");
             h.command("move Player -16.5 -0.076 -43");
             h.run(0.2);
             h.command("move Witch -11 2.724 -40");
             h.command("move Player -11 -0.076 -42.5");
             h.run(0.1);
             h.command("move Player -11 -0.076 -40.2");
         },
         0.1, "the witch caught the player through @House/Upper floor/Bathroom/Floor"},
        {"a catch with no sighting behind it",
         [](House& h) {
             h.command("set Witch:NavMeshAgent.isStopped true");
             h.command("move Witch -16.5 2.724 -47");
             h.command("move Player -16.5 -0.076 -47");
             h.run(0.2);
             h.command("set Enemy.DetectedRapide true");
         },
         0.1, "the witch caught the player with no sighting of him"},
        {"the player's object hidden after a catch",
         [](House& h) {
             h.days().AttakEstFaite();
             h.run(16);
             h.command("hide Player");
         },
         31, "after a catch at 13.20 s): the player's object @Player is hidden (CanWalk true, CanLook true)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        House h;
        c.spoil(h);
        const std::string broken = h.run(c.seconds);
        EXPECT_NE(broken.find(c.message), std::string::npos) << "got: " << broken;
    }
}

} // namespace
