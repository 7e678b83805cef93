// The water supply and the fire: the fuse, the pump switch and the valve key in any order the chain allows,
// the tap's fill and its 7 s of flow, the fire's flames by the player's distance and the fire put out.
#include <functional>

#include "engine/render/particles.h"
#include "game/puzzles/DesactiveFire.h"
#include "game/puzzles/PlaceCleEau.h"
#include "game/puzzles/PlaceFuse.h"
#include "game/puzzles/ScriptPourActiveFire.h"
#include "game/puzzles/WaterPlacescript.h"
#include "game/puzzles/sebella.h"
#include "game/puzzles/tests/puzzle_room.h"

namespace puzzles_test {
namespace {

// Each handle looks its component up by path on every call, so a handle used after a test calls
// SetUp again reaches the new room's component and not one from the room before.
struct Water : PuzzleRoom {
    PlaceFuse& fuse() { return behaviour<PlaceFuse>("Water/PlaceFuse"); }
    WaterPlacescript& pump() { return behaviour<WaterPlacescript>("Water/WaterPlace"); }
    PlaceCleEau& valve() { return behaviour<PlaceCleEau>("Water/PlaceCleEau"); }
    sebella& tap() { return behaviour<sebella>("Water/sebella"); }
    // Null stands for a flow that is gone, whether its object was removed or only the particle
    // system on it. A test that goes on to use the result must know that the flow still exists.
    ParticleSystem* flow() {
        return exists("Water/sebella/Particl") ? at("Water/sebella/Particl").get<ParticleSystem>() : nullptr;
    }

    // The use button's rows do the carrying; here each item is "carried" by its flag.
    void putFuseIn() {
        // The flag is up only for the length of the call, so a later step can't succeed on a fuse
        // that is still counted as carried.
        taking->TakeFuse = true;
        fuse().ActiveFuse();
        taking->TakeFuse = false;
    }
    void fitSwitch() {
        // Unlike the other two helpers, this one leaves the flag up. The pump lowers it when the
        // switch goes in and leaves it up when the fuse is missing, and the tests check both.
        taking->TakeCleElectric = true;
        pump().cleCleEau();
    }
    void turnKey() {
        taking->TakeCleEau = true;
        valve().activePlaceCleEauu();
        taking->TakeCleEau = false;
    }
    void allThree() {
        putFuseIn();
        fitSwitch();
        turnKey();
    }
};

TEST_F(Water, TapNeedsFuseSwitchAndKey) {
    struct Order {
        const char* name;
        // Pointers to the fixture's own methods, so that one loop can run the same steps in any
        // order on this room.
        std::vector<void (Water::*)()> steps;
    };
    const Order orders[] = {
        {"key, fuse, switch", {&Water::turnKey, &Water::putFuseIn, &Water::fitSwitch}},
        {"fuse, key, switch", {&Water::putFuseIn, &Water::turnKey, &Water::fitSwitch}},
        {"fuse, switch, key", {&Water::putFuseIn, &Water::fitSwitch, &Water::turnKey}},
        {"switch too early, then fuse, switch, key",
         {&Water::fitSwitch, &Water::putFuseIn, &Water::fitSwitch, &Water::turnKey}},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        SetUp(); // a fresh room
        // Raised again for each order, after SetUp, so that a missing pail can't be what keeps the
        // tap from filling.
        taking->Takesou = true;
        // The tap is tried before every step and must refuse each time. For a chain of three that
        // means with none, one and two steps done, so only the last step can open it. The order
        // with the early switch has four steps, and its first one must change nothing.
        for (std::size_t i = 0; i < order.steps.size(); ++i) {
            tap().RemplirEau();
            EXPECT_FALSE(tap().IlEsRempli) << "before step " << i;
            (this->*order.steps[i])();
        }
        tap().RemplirEau();
        EXPECT_TRUE(tap().IlEsRempli);
        EXPECT_TRUE(taking->Takesou) << "the pail stays in hand";
    }
}

TEST_F(Water, EachPieceShowsAndItsPieceInTheHandGoes) {
    EXPECT_FALSE(shown("Water/PlaceFuse/FUSE"));
    EXPECT_FALSE(shown("Water/WaterPlace/brasWater"));
    EXPECT_FALSE(shown("Water/PlaceCleEau/cleEau"));

    // The switch before the fuse: nothing, and it stays in hand.
    fitSwitch();
    EXPECT_FALSE(pump().PompeEauFoctione);
    EXPECT_TRUE(taking->TakeCleElectric);
    EXPECT_TRUE(exists("Player/Hand/Pump switch in hand"));
    EXPECT_FALSE(shown("Water/WaterPlace/brasWater"));

    putFuseIn();
    EXPECT_TRUE(fuse().FuseAaSaPlace);
    EXPECT_TRUE(shown("Water/PlaceFuse/FUSE"));
    EXPECT_FALSE(exists("Player/Hand/Fuse in hand"));
    EXPECT_EQ(sounds("Water/PlaceFuse", "fuse_in"), 1);

    fitSwitch();
    EXPECT_TRUE(pump().PompeEauFoctione);
    EXPECT_FALSE(taking->TakeCleElectric) << "the pump clears the flag itself";
    EXPECT_FALSE(exists("Player/Hand/Pump switch in hand"));
    EXPECT_TRUE(shown("Water/WaterPlace/brasWater"));
    EXPECT_TRUE(flag("Water/WaterPlace", "CleOnElectric"));

    turnKey();
    EXPECT_TRUE(valve().OuvrirBrasEau);
    EXPECT_TRUE(shown("Water/PlaceCleEau/cleEau"));
    EXPECT_TRUE(flag("Water/PlaceCleEau", "CleEauON"));
    EXPECT_FALSE(exists("Player/Hand/Water key in hand"));
    EXPECT_EQ(sounds("Water/PlaceCleEau", "key_turn"), 1);
}

TEST_F(Water, ThePumpStartsASecondLaterAndRunsOnLooped) {
    putFuseIn();
    // Taken before the switch goes in, so the times below count from the player's action. The
    // checks at 0.95 and 1.05 bracket the one second of delay.
    const double t0 = w.time();
    fitSwitch();
    AudioSource& source = *at("Water/WaterPlace").get<AudioSource>();
    EXPECT_FLOAT_EQ(source.volume, 0.4f);
    EXPECT_TRUE(source.loop);
    until(t0, 0.95);
    EXPECT_TRUE(sounding("Water/WaterPlace").empty());
    until(t0, 1.05);
    EXPECT_EQ(sounding("Water/WaterPlace"), std::vector<std::string>{"pump_start"});
    until(t0, 2.05);
    // The whole list is compared, so this also fails if pump_start still sounds beside the running
    // loop.
    EXPECT_EQ(sounding("Water/WaterPlace"), std::vector<std::string>{"pump_running"});
    until(t0, 60);
    EXPECT_EQ(sounding("Water/WaterPlace"), std::vector<std::string>{"pump_running"})
        << "for the rest of the game";
}

TEST_F(Water, FlowRunsSevenSecondsOnce) {
    allThree();
    taking->Takesou = true;
    EXPECT_FALSE(flow()->isPlaying()) << "stopped before the first frame";
    const double t0 = w.time();
    tap().RemplirEau();
    EXPECT_TRUE(flow()->isPlaying());
    EXPECT_TRUE(at("Water/sebella/Particl2").get<ParticleSystem>()->isPlaying());
    EXPECT_EQ(sounds("Water/sebella", "water_running"), 1);

    // Within the 7 s: the water sounds again, no second flow starts.
    until(t0, 3);
    tap().RemplirEau();
    // Two voices sound at once here. The count covers what sounds now and not all that was ever
    // played: after the silence at 7 s, one more fill gives 1 and not 3.
    EXPECT_EQ(sounds("Water/sebella", "water_running"), 2);
    // Still counted from the first fill. If the fill at 3 s had started a flow of its own, the
    // water would run on to 10 s and the silence expected at 7.1 would fail.
    until(t0, 6.9);
    // An assertion and not an expectation, because the next line would go through a null pointer
    // if the flow had ended early.
    ASSERT_NE(flow(), nullptr);
    EXPECT_TRUE(flow()->isPlaying());
    // At 7 s the tap falls silent and the flow's particle systems are gone.
    until(t0, 7.1);
    EXPECT_TRUE(sounding("Water/sebella").empty());
    EXPECT_EQ(flow(), nullptr);
    EXPECT_EQ(at("Water/sebella/Particl2").get<ParticleSystem>(), nullptr);

    // After: a fill only sounds; the pail is still filled.
    tap().RemplirEau();
    EXPECT_EQ(sounds("Water/sebella", "water_running"), 1);
    EXPECT_TRUE(tap().IlEsRempli);
    // Longer than the 7 s of a flow, so a second countdown started by the late fill would have run
    // out by now and reached for the removed particle systems. The log check below shows that none
    // did.
    seconds(8);
    EXPECT_EQ(flow(), nullptr);
    EXPECT_FALSE(w.log().contains("sebella on Water/sebella: Particl is not set; the step is skipped"));
}

TEST_F(Water, TheFireGoesOutOnlyWithAFilledPail) {
    DesactiveFire& fire = behaviour<DesactiveFire>("DesactiveFire");
    // The pail is in the hand, but the tap has not been used yet, so it counts as empty.
    taking->Takesou = true;
    fire.DesactiveFiree();
    EXPECT_TRUE(exists("Fire")) << "an empty pail does nothing";
    EXPECT_TRUE(exists("Player/Hand/Pail in hand"));

    allThree();
    tap().RemplirEau();
    const double t0 = w.time();
    fire.DesactiveFiree();
    EXPECT_FALSE(exists("Fire")) << "gone at once";
    EXPECT_FALSE(exists("Player/Hand/Pail in hand"));
    EXPECT_EQ(sounds("DesactiveFire", "water_on_fire"), 1);
    until(t0, 0.95);
    EXPECT_TRUE(exists("DesactiveFire")) << "the hiss goes on a second";
    until(t0, 1.05);
    EXPECT_FALSE(exists("DesactiveFire"));
}

// The player put on the floor at a straight-line distance from the fire (whose object stands 1.28 above his).
void standFromFire(PuzzleRoom& room, float distance) {
    const Vec3 fire = room.at("Fire").transform().position();
    const float up = fire.y - 0.02f;
    // Takes the height out of the straight line by Pythagoras: for a distance of 5 and a height of
    // 1.28 the player stands about 4.83 to the side. The distance must not be less than the
    // height, or the root is of a negative number.
    room.putPlayer({fire.x - std::sqrt(distance * distance - up * up), 0.02f, fire.z});
}

TEST_F(Water, FireCracklesWithinSeven) {
    ParticleSystem& flames = *at("Fire/Flames").get<ParticleSystem>();
    // Not from the load: the player starts 20 away.
    EXPECT_FALSE(flames.isPlaying());
    EXPECT_TRUE(sounding("Fire").empty());
    // The walk goes in, closer, out to the limit, away and back in, so both changes are seen and
    // the flames must light a second time. At 7.0 itself they are expected to be out. The first
    // pair is spelled out to give the list its type.
    for (auto [distance, burns] :
         {std::pair{7.5f, false}, {6.9f, true}, {5.0f, true}, {7.0f, false}, {9.0f, false}, {6.0f, true}}) {
        standFromFire(*this, distance);
        SCOPED_TRACE("at " + std::to_string(distance));
        EXPECT_EQ(flames.isPlaying(), burns);
        EXPECT_EQ(sounding("Fire"),
                  burns ? std::vector<std::string>{"fire_crackle"} : std::vector<std::string>{});
    }
    EXPECT_TRUE(at("Fire").get<AudioSource>()->loop);
}

// The intro keeps the player's object hidden at the fire's set-up.
struct FireWithTheIntro : Water {
    void beforeFirstFrame() override { player().setActive(false); }
};

TEST_F(FireWithTheIntro, FindsThePlayerOnceHeIsShown) {
    // About 3.26 from the fire, well within its 7, so only his being hidden can keep the flames
    // out in the next frames.
    player().transform().setPosition(at("Fire").transform().position() - Vec3(3, 1.28f, 0));
    w.advanceFrames(3);
    EXPECT_FALSE(at("Fire/Flames").get<ParticleSystem>()->isPlaying());
    player().setActive(true);
    w.advanceFrames(2);
    EXPECT_TRUE(at("Fire/Flames").get<ParticleSystem>()->isPlaying());
}

} // namespace
} // namespace puzzles_test
