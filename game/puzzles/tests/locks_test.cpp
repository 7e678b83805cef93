// The stone wall and the screwed box; the padlocks and the planks.
#include <algorithm>
#include <array>
#include <functional>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/furniture/tests/furniture_rig.h"
#include "game/puzzles/ButtonSwitchCamera.h"
#include "game/puzzles/CarePasmment.h"
#include "game/puzzles/CouvertureBoiteColoir.h"
#include "game/puzzles/LesCadna.h"
#include "game/puzzles/Lesquatrebois.h"
#include "game/puzzles/ScriptPourActiveFire.h"
#include "game/puzzles/tests/puzzle_room.h"
#include "game/tests/allocations.h"

namespace puzzles_test {
namespace {

using Locks = PuzzleRoom;

TEST_F(Locks, WallMovesAfterThirdStone) {
    using Put = void (CarePasmment::*)();
    struct Stone {
        Put put;
        const char* shown;
        const char* inHand;
    };
    const Stone stones[] = {
        {&CarePasmment::ActiveCareAnim, "CarePasmment/ObjectCare", "Player/Hand/Stone square in hand"},
        {&CarePasmment::ActivecercleAnim, "CarePasmment/ObjectCercle", "Player/Hand/Stone ring in hand"},
        {&CarePasmment::ActivetriangleAnim, "CarePasmment/ObjectTriangle",
         "Player/Hand/Stone triangle in hand"}};
    // std::next_permutation returns false after the last sorted order, so the array must start
    // sorted for all six orders to come up.
    std::array<int, 3> order{0, 1, 2};
    do {
        SCOPED_TRACE("order " + std::to_string(order[0]) + std::to_string(order[1]) +
                     std::to_string(order[2]));
        // Loads the room afresh, since the stones used up in the last round must be back in the
        // hand.
        SetUp();
        CarePasmment& wall = behaviour<CarePasmment>("CarePasmment");
        for (const Stone& s : stones)
            EXPECT_FALSE(shown(s.shown));
        for (std::size_t i = 0; i < 3; ++i) {
            const Stone& s = stones[std::size_t(order[i])];
            (wall.*s.put)();
            EXPECT_TRUE(shown(s.shown));
            EXPECT_FALSE(exists(s.inHand));
            // Clicks add up because one frame of 0.02 s separates the stones: the third is put in
            // 0.04 s after the first, whose click still sounds.
            EXPECT_EQ(sounds("CarePasmment", "stone_click"), int(i) + 1);
            // The flag is read on both sides of one frame: false straight after the call, even for
            // the third stone, and true once a frame has run.
            EXPECT_FALSE(flag("CarePasmment", "MurActive")) << "not within the call";
            w.advanceFrames(1);
            EXPECT_EQ(flag("CarePasmment", "MurActive"), i == 2);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(Locks, CoverOpensAfterBothScrews) {
    for (bool firstScrewOne : {true, false}) {
        SCOPED_TRACE(firstScrewOne ? "screw 1 first" : "screw 2 first");
        SetUp();
        auto& c = behaviour<CouvertureBoiteColoir>("Coloured box/CouvertureBoiteColoir");
        taking->TakeTourneVis = true;
        c.OpenDoor();
        EXPECT_FALSE(flag("Coloured box/CouvertureBoiteColoir", "CouvertureBoiteColoirOpen"));
        firstScrewOne ? c.DestroyVis1() : c.DestroyVis2();
        EXPECT_FALSE(exists(firstScrewOne ? "Coloured box/Vis1" : "Coloured box/Vis2"));
        EXPECT_TRUE(flag(firstScrewOne ? "Coloured box/Vis1 screw" : "Coloured box/Vis2 screw",
                         firstScrewOne ? "Vis1Go" : "Vis2Go"));
        c.OpenDoor();
        EXPECT_FALSE(flag("Coloured box/CouvertureBoiteColoir", "CouvertureBoiteColoirOpen"))
            << "one screw still in";
        firstScrewOne ? c.DestroyVis2() : c.DestroyVis1();
        EXPECT_TRUE(c.Vis1Ok && c.Vis2Ok);
        EXPECT_EQ(sounds("Coloured box/CouvertureBoiteColoir", "screw_out"), 2);
        // box_open is expected below, and the cover stays silent while its source is busy, as the
        // next test shows, so the wait comes first.
        seconds(1.3); // the screws' sounds are over
        c.OpenDoor();
        EXPECT_TRUE(flag("Coloured box/CouvertureBoiteColoir", "CouvertureBoiteColoirOpen"));
        EXPECT_EQ(sounds("Coloured box/CouvertureBoiteColoir", "box_open"), 1);
        EXPECT_FALSE(taking->TakeTourneVis) << "the screwdriver is used up";
        EXPECT_FALSE(exists("Player/Hand/Screwdriver in hand"));
        EXPECT_EQ(at("Coloured box/CouvertureBoiteColoir").get<BoxCollider>(), nullptr)
            << "the probe passes through now";
        // The call goes straight to the method, past the missing collider, to show that the
        // behaviour itself does not sound twice.
        c.OpenDoor();
        EXPECT_EQ(sounds("Coloured box/CouvertureBoiteColoir", "box_open"), 1) << "never again";
    }
}

TEST_F(Locks, TheCoverOpensSilentlyOverAScrewsSound) {
    auto& c = behaviour<CouvertureBoiteColoir>("Coloured box/CouvertureBoiteColoir");
    c.DestroyVis1();
    c.DestroyVis2();
    // No frame runs between the calls, so both screw sounds are still on the cover's source and
    // box_open is left out while the flag is set all the same.
    c.OpenDoor(); // the screws still sound
    EXPECT_TRUE(flag("Coloured box/CouvertureBoiteColoir", "CouvertureBoiteColoirOpen"));
    EXPECT_EQ(sounds("Coloured box/CouvertureBoiteColoir", "box_open"), 0);
    // Its collider went with the opening: the use button cannot reach the cover again to sound it later.
    EXPECT_EQ(at("Coloured box/CouvertureBoiteColoir").get<BoxCollider>(), nullptr);
}

TEST_F(Locks, PadlocksOpenAfterSecondStep) {
    for (bool keyFirst : {true, false}) {
        SCOPED_TRACE(keyFirst ? "the key first" : "the hammer first");
        SetUp();
        auto& padlocks = behaviour<LesCadna>("Padlocks");
        // A piece hangs while its body is kinematic; physics takes it over, and it falls, once
        // that is off.
        const auto released = [&](const char* piece) {
            return !at(std::string("Padlocks/") + piece).get<Rigidbody>()->isKinematic;
        };
        keyFirst ? padlocks.tombeCadna1() : padlocks.TrucPourHammerr();
        EXPECT_TRUE(released(keyFirst ? "Cadna1" : "TrucPourHammer"));
        EXPECT_EQ(sounds("Padlocks", keyFirst ? "padlock_fall" : "hammer_blow"), 1);
        w.advanceFrames(3);
        EXPECT_FALSE(padlocks.YesYouCan) << "one step is not enough";
        EXPECT_FALSE(released("Hasp"));

        keyFirst ? padlocks.TrucPourHammerr() : padlocks.tombeCadna1();
        // The two sounds are summed because the order differs by round; the first, begun three
        // frames or 0.06 s earlier, is still playing when the second joins it.
        EXPECT_EQ(sounds("Padlocks", "padlock_fall") + sounds("Padlocks", "hammer_blow"), 2)
            << "whatever the source is doing";
        EXPECT_FALSE(padlocks.YesYouCan) << "not within the call";
        const double t0 = w.time();
        w.advanceFrames(1);
        EXPECT_TRUE(padlocks.YesYouCan);
        EXPECT_TRUE(released("Hasp"));
        for (const char* gone : {"Chain", "Lock plate"})
            EXPECT_FALSE(exists(std::string("Padlocks/") + gone)) << gone;
        // The first piece was let go 0.06 s before t0 and the hasp one frame, 0.02 s, after it. A
        // 4 s delay thus ends between 3.94 and 4.02, inside the 3.9 to 4.1 checked.
        until(t0, 3.9);
        for (const char* later : {"Cadna1", "TrucPourHammer", "Hasp"})
            EXPECT_TRUE(exists(std::string("Padlocks/") + later)) << later;
        until(t0, 4.1);
        for (const char* later : {"Cadna1", "TrucPourHammer", "Hasp"})
            EXPECT_FALSE(exists(std::string("Padlocks/") + later)) << later;
        // A step repeated afterwards changes nothing; the padlocks' behaviour stays for the balcony door.
        padlocks.tombeCadna1();
        EXPECT_TRUE(padlocks.YesYouCan);
        EXPECT_TRUE(exists("Padlocks"));
    }
}

TEST_F(Locks, APlankFallsSilentlyWhileAnotherSounds) {
    auto& planks = behaviour<Lesquatrebois>("Planks");
    const auto released = [&](int n) {
        return !at("Planks/bois" + std::to_string(n)).get<Rigidbody>()->isKinematic;
    };
    const double t0 = w.time();
    planks.bois2();
    planks.bois0(); // the first plank's sound still plays
    EXPECT_TRUE(released(2) && released(0));
    EXPECT_FALSE(released(1) || released(3));
    EXPECT_EQ(sounds("Planks", "plank_pry"), 1);
    // Both planks go 1 s after their call, the silent one too; 0.05 s to each side leaves room for
    // the frame step of 0.02 s.
    until(t0, 0.95);
    EXPECT_TRUE(exists("Planks/bois0") && exists("Planks/bois2"));
    until(t0, 1.05);
    EXPECT_FALSE(exists("Planks/bois0") || exists("Planks/bois2"));
    EXPECT_TRUE(exists("Planks/bois1"));
    planks.bois0(); // a plank already gone: nothing to release, nothing told
    // The reference was set and its object is gone, which is passed over silently; the message is
    // for a reference that was never set.
    EXPECT_FALSE(w.log().contains("Lesquatrebois on Planks: bois is not set; the step is skipped"));
}

TEST_F(Locks, PadlocksWhoseBehaviourIsGoneReadAsOpen) {
    // The Ref outlives the object it points to and can still tell gone from never set, which
    // isOpen answers in opposite ways.
    Ref<LesCadna> padlocks(behaviour<LesCadna>("Padlocks"));
    EXPECT_FALSE(LesCadna::isOpen(padlocks));
    w.removeNow(at("Padlocks"));
    EXPECT_TRUE(LesCadna::isOpen(padlocks));
    EXPECT_FALSE(LesCadna::isOpen(Ref<LesCadna>())) << "never set: shut";
}

TEST_F(Locks, TheStepsOfEachFrameAllocateNothing) {
    // What runs every frame: the fire's distance test, the switch's, the wall's and the padlocks' checks,
    // near and far, before and after they have done their work.
    auto& fire = behaviour<ScriptPourActiveFire>("Fire");
    auto& cameras = behaviour<ButtonSwitchCamera>("ButonSwitchCamera");
    auto& wall = behaviour<CarePasmment>("CarePasmment");
    auto& padlocks = behaviour<LesCadna>("Padlocks");
    const auto frames = [&] {
        // Calling the four updates directly keeps the engine's own frame work out of the count; 50
        // rounds also catch an allocation that happens only now and then.
        for (int i = 0; i < 50; ++i) {
            fire.Update();
            cameras.Update();
            wall.Update();
            padlocks.Update();
        }
    };
    // Three frames run before counting, one in putPlayer and two here, so one-time work such as
    // starting the flames is over by then.
    const auto restingAt = [&](const Vec3& p) {
        putPlayer(p);
        w.advanceFrames(2);
        return test_support::allocationsDuring(frames);
    };
    EXPECT_EQ(restingAt({0, 0.02f, 0}), 0u) << "far from everything";
    // The offset puts him sqrt(9 + 1.64), about 3.3 units, from the fire, well within the 7 at
    // which it burns.
    EXPECT_EQ(restingAt(at("Fire").transform().position() - Vec3(3, 1.28f, 0)), 0u) << "by the burning fire";
    // No frame runs between the use and putPlayer, so the distance check first sees him about 1.4
    // units from the switch and the view stays on.
    cameras.SwitchCameras();
    EXPECT_EQ(restingAt(at("ButonSwitchCamera").transform().position() - Vec3(1, 0.98f, 0)), 0u)
        << "watching a camera";
    wall.ActiveCareAnim();
    wall.ActivecercleAnim();
    wall.ActivetriangleAnim();
    padlocks.tombeCadna1();
    padlocks.TrucPourHammerr();
    EXPECT_EQ(restingAt({0, 0.02f, 0}), 0u) << "the wall moving, the padlocks gone";
}

} // namespace
} // namespace puzzles_test
