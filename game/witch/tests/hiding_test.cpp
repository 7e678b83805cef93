// The hiding places in the witch's corridor (witch_hiding.json): the search of a wardrobe she saw him shut
// himself in, its escapes, baby mode and her death, the black image's hand-over to a wake-up that lets
// him go; the search of a bed or the box he hid in, its escapes and log lines, the hold buttons, cameras
// and return points, and nothing left on once the wake-up has run.
#include "game/tests/corridor.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/common/ZoneRelay.h"
#include "game/furniture/HidingWardrobes.h"
#include "game/tests/allocations.h"
#include "game/witch/HidingPlaces.h"

namespace corridor {
namespace {

// The wardrobe search brings her to this point, while the search of a bed or the box sends her to
// the one below.
const Vec3 kWorldOrigin{0, 0, 0};
// Compared with == in the bed test; whole numbers of this size are exact in a float, so no
// tolerance is needed.
const Vec3 kSearchedAway{-10000, -1000, -100000};

// The constructor names the scene because SetUp, which runs after it, loads the scene at once.
struct Hiding : Corridor {
    Hiding() { sceneFile = "witch_hiding.json"; }
    // Also called by hand, after TearDown, by the tests that need a fresh world for each of
    // several cases.
    void SetUp() override {
        load();
        // She stands at the south end behind the wall; "seen" is her latch held up by the test.
        agent->isStopped = true;
        object("Wall").setActive(true);
        // Clear of every hiding place: tests send him back here to make him leave a wardrobe or a
        // zone.
        putPlayer(0, 26);
        w.advanceSeconds(13); // past the day's first announcement
    }
    furniture::HidingWardrobe& wardrobe(int n) {
        return *object("Wardrobes/DoorCachette" + std::to_string(n)).get<furniture::HidingWardrobe>();
    }
    // The field's name ends in the wardrobe's number as well, so number 3 is read through
    // "PlayerDansBoite3".
    bool inside(int n) { return flag(wardrobe(n), "PlayerDansBoite" + std::to_string(n)); }
    // The wardrobes are reached at steps of 2 along z: number 1 at z = 12, number 3 at 16, number
    // 6 at 22.
    void intoWardrobe(int n) { putPlayer(2.2f, 10.0f + 2 * n); }
    HidingPlace& place(const std::string& cls) { return *object("Places/" + cls).get<HidingPlace>(); }
    // Takes only x and z from the zone object, so the height at which the zone stands does not
    // matter.
    void intoZone(const std::string& cls) {
        const Vec3 z = object("Places/" + cls + " zone").transform().position();
        putPlayer(z.x, z.z);
    }
    bool atOrigin() { return glm::distance(witch->transform().position(), kWorldOrigin) < 1e-3f; }
    // Runs to `seconds` after `t0` (scene time).
    void until(double t0, double seconds) {
        // The small slack keeps rounding in the summed frame times from costing one frame too
        // many. Because every call counts from t0 and not from the last stop, overshoots do not
        // add up; a moment already past runs no frame.
        while (w.time() < t0 + seconds - 1e-6)
            w.advanceFrames(1);
    }
    // Counts whole lines that are equal, over everything the log holds, so a test that spans two
    // nights must keep the earlier count to compare with.
    int logged(const std::string& line) {
        int n = 0;
        for (const auto& l : w.log().lines())
            n += l == line;
        return n;
    }
};

// ------------------------------------------------------------------ the wardrobes

TEST_F(Hiding, WardrobeSearchedAfterThreeSeconds) {
    intoWardrobe(3);
    EXPECT_TRUE(inside(3));
    enemy->IsDetected = true;
    const double t0 = w.time();
    w.advanceFrames(1); // the first frame in which she remembers him, he is inside and the leaf is shut
    // The checks at 2.95 and 3.1 enclose the three seconds: still shut just before, open just
    // after.
    until(t0, 2.95);
    EXPECT_TRUE(wardrobe(3).inStartState());
    until(t0, 3.1);
    EXPECT_FALSE(wardrobe(3).inStartState()) << "the leaf swings open";
    // The order matters here: the leaf moves first, and she is brought to the wardrobe only
    // between 3.1 and 3.4.
    EXPECT_FALSE(atOrigin());
    until(t0, 3.4);
    EXPECT_TRUE(atOrigin());
    EXPECT_TRUE(shown("UI/JumpScareWardrobe"));
    EXPECT_FALSE(shown("UI/BlackImage"));
    until(t0, 4.1);
    EXPECT_TRUE(shown("UI/BlackImage"));
    // Only the wardrobe he is in may be opened; the other five must not have stirred.
    for (int n : {1, 2, 4, 5, 6})
        EXPECT_TRUE(wardrobe(n).inStartState()) << n;
}

// What counts is how things stand when the three seconds end. Opened at 1.0 and shut at 2.0, he is
// still found by 3.5, so the count runs on from the first frame; a fresh one from the second
// shutting would end only at 5.
TEST_F(Hiding, WardrobeSearchThreeSecondWindow) {
    struct Case {
        const char* what;
        double at1, at2; // when he acts (seconds after the first frame), -1: not
        bool leaves;     // he walks out at at1 (else he opens the leaf at at1 and shuts it at at2)
        bool searched;
    };
    for (const Case& c : {Case{"not seen", -1, -1, false, false}, Case{"stays", -1, -1, false, true},
                          Case{"walks out", 1.5, -1, true, false}, Case{"opens it", 1.5, -1, false, false},
                          Case{"opens and shuts it again", 1.0, 2.0, false, true}}) {
        SCOPED_TRACE(c.what);
        // The fixture has already loaded a world before the test body starts, so it is taken down
        // first, and no case inherits the doors, latch or clock of the one before.
        TearDown();
        SetUp();
        intoWardrobe(4);
        // The string_view makes this a comparison of the text; two plain char pointers would
        // compare addresses.
        enemy->IsDetected = std::string_view(c.what) != "not seen";
        const double t0 = w.time();
        w.advanceFrames(1);
        if (c.at1 >= 0) {
            until(t0, c.at1);
            if (c.leaves)
                putPlayer(0, 26);
            else
                wardrobe(4).OpenDoor(); // the use button's toggle of a shut member 4
        }
        if (c.at2 >= 0) {
            until(t0, c.at2);
            wardrobe(4).CloseDoor();
        }
        until(t0, 3.5);
        EXPECT_EQ(atOrigin(), c.searched);
        EXPECT_EQ(shown("UI/JumpScareWardrobe"), c.searched);
        // Checked only for a search, since in the case "opens it" the leaf stands open by his own
        // doing and would prove nothing.
        if (c.searched) {
            EXPECT_FALSE(wardrobe(4).inStartState());
        }
        until(t0, 8);
        // At 8 s another full three seconds have gone by since the check at 3.5, so a search that
        // merely started late would show here.
        EXPECT_EQ(atOrigin(), c.searched) << "no later search either";
    }
}

// Kind 0 is baby mode and kind 1 her death. Either is set before he goes in, and 5 s leaves ample
// time beyond the three seconds a search takes to begin.
TEST_F(Hiding, NoSearchInBabyModeOrDead) {
    for (int kind = 0; kind < 2; ++kind) {
        TearDown();
        SetUp();
        if (kind == 0)
            flags->BabyMode = true;
        else
            enemy->SorciereEstMort = true;
        intoWardrobe(1);
        enemy->IsDetected = true;
        w.advanceSeconds(5);
        EXPECT_TRUE(wardrobe(1).inStartState()) << kind;
        EXPECT_FALSE(shown("UI/JumpScareWardrobe")) << kind;
    }
}

TEST_F(Hiding, BlackImageHandsOverToWakeUp) {
    intoWardrobe(2);
    enemy->IsDetected = true;
    const double t0 = w.time();
    w.advanceFrames(1);
    until(t0, 4.1);
    ASSERT_TRUE(shown("UI/BlackImage"));
    // The black image comes first and the wake-up after it: not yet running at 4.1, running by
    // 5.1.
    EXPECT_FALSE(days->wakeUpRunning());
    until(t0, 5.1);
    EXPECT_TRUE(days->wakeUpRunning()) << "a moment after the black image shows, the days routine takes over";
    until(t0, 8.15); // its third second: he is put at the wake-up point
    EXPECT_FALSE(body->activeSelf());
    EXPECT_NEAR(body->transform().position().z, 20, 1e-3);
    EXPECT_EQ(days->IlTeResteCombienDeViee, 3);
    // He is moved while his body is switched off, so this checks that the wardrobe's mark does not
    // outlive his stay.
    EXPECT_FALSE(inside(2)) << "no wardrobe holds him any more";
    EXPECT_FALSE(shown("UI/JumpScareWardrobe"));
    EXPECT_FALSE(shown("UI/BlackImage"));
    // The wake-up began after 4.1 and is over by 22.7; the bed and box tests wait until 23 and 24
    // for the same end.
    until(t0, 22.7);
    EXPECT_FALSE(days->wakeUpRunning());
    EXPECT_TRUE(body->activeSelf());
    EXPECT_TRUE(player->CanWalk);
    EXPECT_TRUE(player->CanLook);
    EXPECT_NEAR(glm::distance(witch->transform().position(), Vec3(-16.87f, -0.076f, -43.94f)), 0, 0.1)
        << "the witch back at her start";
    EXPECT_TRUE(shown("Canvas/Joystick"));
    EXPECT_EQ(days->IlTeResteCombienDeViee, 3) << "one day";
}

// The wake-up is started first and he goes in afterwards, so the search meets a routine that is
// already running.
TEST_F(Hiding, WhileAWakeUpRunsNoWardrobeSearchStarts) {
    days->MortSousLesLit();
    intoWardrobe(5);
    enemy->IsDetected = true;
    w.advanceSeconds(2.5); // the wake-up has not yet moved him
    // Without this the checks below could pass simply because he was never in the wardrobe.
    ASSERT_TRUE(inside(5));
    w.advanceSeconds(2);
    EXPECT_TRUE(wardrobe(5).inStartState());
    EXPECT_FALSE(shown("UI/JumpScareWardrobe"));
}

// ------------------------------------------------------------------ the beds and the box

TEST_F(Hiding, HoldHidesAndReturns) {
    HidingPlace& bed = place("LitDeuxPlaceBitNoum");
    EXPECT_FALSE(shown("UI/HoldDoubleBed"));
    EXPECT_FALSE(shown("Cameras/CameraSousLeLit LitDeuxPlaceBitNoum"));
    intoZone("LitDeuxPlaceBitNoum");
    EXPECT_TRUE(shown("UI/HoldDoubleBed"));
    // While a catch in the open is shown the button stays off, zone or not.
    days->ok = true;
    // The flag is set by hand here, as a catch in the open would leave it; the button follows it
    // within two frames, both ways.
    w.advanceFrames(2);
    EXPECT_FALSE(shown("UI/HoldDoubleBed"));
    days->ok = false;
    w.advanceFrames(2);
    EXPECT_TRUE(shown("UI/HoldDoubleBed"));

    // Hold() works both ways: this call hides him, the same call further down lets him out, and
    // IsHolding tells which state he is in.
    bed.Hold();
    EXPECT_TRUE(bed.IsHolding);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(shown("Cameras/CameraSousLeLit LitDeuxPlaceBitNoum"));
    for (const char* off : {"UI/Crouch", "UI/Drop", "Canvas/Joystick"})
        EXPECT_FALSE(shown(off)) << off;
    EXPECT_TRUE(object("Places/LitDeuxPlaceBitNoum").get<AudioSource>()->isPlaying());
    w.advanceFrames(3);
    EXPECT_TRUE(shown("UI/HoldDoubleBed")) << "no leave is seen: the button stays usable while he hides";

    bed.Hold();
    EXPECT_FALSE(bed.IsHolding);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_FALSE(shown("Cameras/CameraSousLeLit LitDeuxPlaceBitNoum"));
    // Coming out, he is put at the place's own return point, which is why the position is compared
    // with that object and not with one saved before hiding.
    const Vec3 back = object("Places/LitDeuxPlaceBitNoum return").transform().position();
    EXPECT_NEAR(glm::distance(body->transform().position(), back), 0, 1e-3) << "not where he stood";
    for (const char* on : {"UI/Crouch", "UI/Drop", "Canvas/Joystick"})
        EXPECT_TRUE(shown(on)) << on;
    w.advanceFrames(3);
    EXPECT_TRUE(shown("UI/HoldDoubleBed")) << "the return point lies in the zone: he is seen there afresh";
    putPlayer(0, 26);
    EXPECT_FALSE(shown("UI/HoldDoubleBed")) << "and seen leaving it";
}

// Follows one search through its stages: picture at 4 s, black image and wake-up by 5.1, picture
// gone by 7.1, button and camera off by 8.15, everything at rest by 23.
TEST_F(Hiding, BedSearchedFourSecondsAfterHiding) {
    intoZone("LitPrison");
    enemy->IsDetected = true;
    place("LitPrison").Hold();
    const double t0 = w.time();
    until(t0, 3.95);
    EXPECT_FALSE(shown("UI/JumpScarePrisonBed"));
    until(t0, 4.1);
    EXPECT_TRUE(shown("UI/JumpScarePrisonBed"));
    EXPECT_EQ(witch->transform().position(), kSearchedAway);
    // He still counts as hidden when the picture appears; the mark falls between 4.1 and 5.1.
    EXPECT_TRUE(place("LitPrison").IsHolding);
    until(t0, 5.1);
    EXPECT_TRUE(shown("UI/BlackImage"));
    EXPECT_TRUE(days->wakeUpRunning());
    EXPECT_FALSE(place("LitPrison").IsHolding) << "cleared by the search";
    EXPECT_FALSE(shown("UI/HoldBloodBed")) << "entry 5 of the catch list";
    until(t0, 7.1);
    EXPECT_FALSE(shown("UI/JumpScarePrisonBed"));
    until(t0, 8.15); // the wake-up has put him at the wake-up point
    EXPECT_FALSE(shown("UI/HoldPrisonBed"));
    EXPECT_FALSE(shown("Cameras/CameraSousLeLit LitPrison"));
    until(t0, 23);
    EXPECT_FALSE(days->wakeUpRunning());
    EXPECT_TRUE(body->activeSelf());
    EXPECT_EQ(days->IlTeResteCombienDeViee, 3);
    // All four places are looked at, not just the one used, because the end of the wake-up must
    // leave no camera or button on anywhere.
    for (const char* cls : {"LitPrison", "LitDeuxPlaceBitNoum", "litchmbreblood", "BoxOnePourHold"})
        EXPECT_FALSE(shown(std::string("Cameras/CameraSousLeLit ") + cls)) << cls;
    for (const char* button : {"UI/HoldPrisonBed", "UI/HoldDoubleBed", "UI/HoldBloodBed", "UI/HoldBox"})
        EXPECT_FALSE(shown(button)) << button;
    EXPECT_FALSE(shown("UI/BlackImage"));
    EXPECT_EQ(logged("one"), 0) << "the blood bed's lines only";
}

TEST_F(Hiding, BedSearchEscapedByLeavingInTime) {
    for (bool seen : {true, false}) {
        SCOPED_TRACE(seen ? "seen, leaves at 3.5 s" : "not seen, stays");
        TearDown();
        SetUp();
        intoZone("litchmbreblood");
        enemy->IsDetected = seen;
        place("litchmbreblood").Hold();
        const double t0 = w.time();
        // Leaving at 3.5 is half a second before the search would fall due at 4, and the second
        // Hold() is what takes him out.
        if (seen) {
            until(t0, 3.5);
            place("litchmbreblood").Hold();
        }
        until(t0, 9);
        EXPECT_FALSE(shown("UI/JumpScareBloodBed"));
        EXPECT_FALSE(days->wakeUpRunning());
        // She stands at x = 0 from the start and a search would send her to -10000, so x alone
        // shows that none took place.
        EXPECT_EQ(witch->transform().position().x, 0);
        // Seen, he has left and holds no longer; unseen, he never left and is still hiding at 9 s.
        EXPECT_EQ(place("litchmbreblood").IsHolding, !seen);
    }
}

TEST_F(Hiding, BloodBedAndBoxLinesAndLid) {
    intoZone("BoxOnePourHold");
    auto* lid = object("Places/BoxOnePourHold").get<Animator>();
    place("BoxOnePourHold").Hold();
    EXPECT_TRUE(lid->GetBool("openbox"));
    enemy->IsDetected = true;
    const double t0 = w.time();
    until(t0, 4.1);
    EXPECT_TRUE(shown("UI/JumpScareBox"));
    until(t0, 5.1);
    EXPECT_FALSE(shown("UI/HoldBox")) << "entry 1";
    until(t0, 13); // every sequence that caught him there has ended
    // Kept for the end of the test: the log is not emptied between the nights, so an unchanged
    // count proves that the second night added no box line.
    const int boxLines = logged("vccvvvvc");
    EXPECT_GE(boxLines, 1) << "once for every sequence that caught him there";
    EXPECT_FALSE(shown("UI/JumpScareBox"));
    EXPECT_FALSE(lid->GetBool("openbox")) << "shut once the wake-up let him go";
    // Counts cannot be negative, so a sum of zero means that none of the three lines was written.
    EXPECT_EQ(logged("one") + logged("two") + logged("threre"), 0);

    // The blood bed, in the next night.
    until(t0, 24);
    intoZone("litchmbreblood");
    place("litchmbreblood").Hold();
    enemy->IsDetected = true;
    const double t1 = w.time();
    until(t1, 4.1);
    // The first two lines come with the catch and the third much later. If two sequences caught
    // him, "one" and "two" would stand at 2 by 4.1 with "threre" at 0, and all three at 2 by 12.2.
    EXPECT_EQ(logged("one"), logged("two"));
    EXPECT_GE(logged("one"), 1);
    EXPECT_EQ(logged("threre"), 0);
    until(t1, 12.2);
    EXPECT_EQ(logged("threre"), logged("one")) << "one of each for every sequence that caught him";
    EXPECT_EQ(logged("vccvvvvc"), boxLines) << "the box was not caught in this night";
}

TEST_F(Hiding, InBabyModeOrWhileSheIsDeadNoPlaceIsSearched) {
    for (int kind = 0; kind < 2; ++kind) {
        TearDown();
        SetUp();
        if (kind == 0)
            flags->BabyMode = true;
        else
            enemy->SorciereEstMort = true;
        intoZone("BoxOnePourHold");
        place("BoxOnePourHold").Hold();
        enemy->IsDetected = true;
        w.advanceSeconds(6);
        // A search clears this mark, so its being up after 6 s, past the four a search needs,
        // shows that none ran.
        EXPECT_TRUE(place("BoxOnePourHold").IsHolding) << kind;
        EXPECT_FALSE(shown("UI/JumpScareBox")) << kind;
    }
}

TEST_F(Hiding, BoxZoneMovesAimToFeet) {
    // Measured before he enters the zone, as a height above his feet, so that the last check holds
    // whatever the floor's height.
    const float standing = eye().y - body->transform().position().y;
    const Vec3 z = object("Places/BOXdeplacePointRaycast").transform().position();
    putPlayer(z.x, z.z);
    // Standing in this zone is enough to lower the point, to 0.2 above his feet; Hold() is not
    // called.
    EXPECT_NEAR(eye().y, body->transform().position().y + 0.2f, 1e-3);
    putPlayer(0, 26);
    EXPECT_NEAR(eye().y - body->transform().position().y, standing, 1e-3) << "back at its standing place";
}

TEST_F(Hiding, HerChecksAndTheZonesAtRestAllocateNothing) {
    // He stands beside a bed, its button shown, and by a wardrobe's leaf, while she remembers him.
    intoZone("LitPrison");
    enemy->IsDetected = true;
    // These frames let the button appear and the first-time work finish, so that only the steady
    // state is measured.
    w.advanceFrames(2);
    auto* relay = object("Places/LitPrison zone").get<ZoneRelay>();
    auto* his = body->get<CharacterController>();
    HidingPlace& bed = place("LitPrison");
    furniture::HidingWardrobe& leaf = wardrobe(3);
    const auto steps = [&] {
        // The methods are called directly and no frame is run: nothing else in the world is
        // counted, and scene time stands still over the 30 rounds.
        for (int i = 0; i < 30; ++i) {
            enemy->Update();
            relay->OnTriggerStay(*his);
            bed.Update();
            leaf.Update();
        }
    };
    EXPECT_EQ(test_support::allocationsDuring(steps), 0u);
}

} // namespace
} // namespace corridor
