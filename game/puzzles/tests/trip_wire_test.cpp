// The trip-wire: each walk into it fires a shot that costs a day, with the blood and the death camera shown
// for 3 s; cut with the scissors, it is gone 3 s later and the hatch behind it opens from then on.
#include "engine/physics/rigidbody.h"
#include "game/days/LesDaysPourPlayer.h"
#include "game/furniture/Openings.h"
#include "game/furniture/tests/furniture_rig.h"
#include "game/puzzles/CablePige.h"
#include "game/puzzles/tests/puzzle_room.h"

namespace puzzles_test {
namespace {

struct TripWire : PuzzleRoom {
    CablePige& wire() { return behaviour<CablePige>("CablePige"); }
    int days() { return w.findFirst<LesDaysPourPlayer>()->IlTeResteCombienDeViee; }
    // The player walks into the zone from just outside it.
    void walkIn() {
        putPlayer({0, 0.02f, -8.5f});
        putPlayer({0, 0.02f, -10});
        w.advanceFrames(1);
    }
    bool deathCameraDraws() { return at("Interface/Blood/Cameraa").activeInHierarchy(); }
};

TEST_F(TripWire, EachWalkIntoItCostsADay) {
    EXPECT_FALSE(shown("Interface/Blood"));
    EXPECT_FALSE(deathCameraDraws());
    ASSERT_EQ(days(), 4);
    for (int walk = 1; walk <= 2; ++walk) {
        SCOPED_TRACE("walk " + std::to_string(walk));
        const double t0 = w.time();
        walkIn();
        EXPECT_EQ(sounds("CablePige", "gunshot"), 1);
        EXPECT_TRUE(shown("Interface/Blood"));
        EXPECT_TRUE(deathCameraDraws());
        EXPECT_TRUE(flag("Interface/Blood/Cameraa", "CameraMortOn"));
        EXPECT_FALSE(player().activeSelf());
        for (const char* control : {"Interface/Drop", "Interface/Joystick", "Interface/Crouch"})
            EXPECT_FALSE(shown(control)) << control;
        EXPECT_TRUE(at("Hum").activeSelf()) << "switched off and on again";
        EXPECT_TRUE(w.findFirst<LesDaysPourPlayer>()->ok) << "caught as by the witch";
        // The blood and the death camera go at 3 s, together; the wake-up takes the day just after.
        until(t0, 2.95);
        EXPECT_TRUE(deathCameraDraws());
        EXPECT_EQ(days(), 5 - walk);
        until(t0, 3.05);
        EXPECT_FALSE(shown("Interface/Blood"));
        EXPECT_FALSE(deathCameraDraws()) << "the death camera draws only while the blood shows";
        EXPECT_FALSE(flag("Interface/Blood/Cameraa", "CameraMortOn"));
        until(t0, 3.3);
        EXPECT_EQ(days(), 4 - walk);
        // The player wakes up elsewhere and walks back into the wire.
        until(t0, 18.5);
        EXPECT_TRUE(player().activeSelf());
    }
}

TEST_F(TripWire, AWalkInDuringAWakeUpIsLetGo) {
    // The player walks again at 15.5 s of the wake-up, and its end at 17.5 s is what shows him after a
    // catch: a shot in between, which hides him, would leave him hidden for good. It is let go as a whole,
    // as a catch in a wake-up is.
    const double t0 = w.time();
    walkIn();
    until(t0, 16);
    ASSERT_TRUE(player().activeSelf());
    ASSERT_TRUE(w.findFirst<LesDaysPourPlayer>()->wakeUpRunning());
    walkIn();
    EXPECT_TRUE(player().activeSelf());
    EXPECT_EQ(sounds("CablePige", "gunshot"), 0) << "no second shot";
    EXPECT_FALSE(shown("Interface/Blood"));
    EXPECT_FALSE(deathCameraDraws());
    until(t0, 25);
    EXPECT_EQ(days(), 3) << "one day, for the first walk-in";
    EXPECT_TRUE(player().activeSelf());
    EXPECT_FALSE(w.findFirst<LesDaysPourPlayer>()->wakeUpRunning());
    // Once it is over, the wire fires again.
    walkIn();
    EXPECT_EQ(sounds("CablePige", "gunshot"), 1);
    EXPECT_FALSE(player().activeSelf());
}

TEST_F(TripWire, OtherThingsWalkThroughIt) {
    SceneObject& box = w.createObject("Box");
    box.transform().setPosition({0, 0.3f, -8.5f});
    auto& collider = box.add<BoxCollider>();
    collider.size = Vec3(0.2f);
    collider.refresh();
    box.add<Rigidbody>().setKinematic(true);
    w.advanceFrames(1);
    box.transform().setPosition({0, 0.3f, -10});
    w.advanceFrames(3);
    EXPECT_FALSE(shown("Interface/Blood"));
    EXPECT_TRUE(sounding("CablePige").empty());
}

TEST_F(TripWire, CutWireGoesAndHatchOpens) {
    auto& hatch = behaviour<PortePtiteScree2>("PortePtiteScree2");
    hatch.OpenDoor();
    EXPECT_FALSE(flag("PortePtiteScree2", "PorteScree2IsOpen")) << "not before the cut";
    EXPECT_TRUE(hatch.colliderOn());

    // The cut while another sound still plays on the wire's source: the flags are set, the cut is silent.
    at("CablePige").get<AudioSource>()->PlayOneShot(furniture_test::clip("busy", 5));
    const double t0 = w.time();
    wire().CutCable();
    EXPECT_TRUE(wire().TuAsDejaUtuliseLeMgas);
    EXPECT_TRUE(flag("CablePige", "cuton"));
    EXPECT_EQ(sounds("CablePige", "wire_cut"), 0);
    until(t0, 2.95);
    EXPECT_TRUE(exists("CablePige"));
    until(t0, 3.05);
    EXPECT_FALSE(exists("CablePige"));
    // The wire is gone and still reads as cut.
    hatch.OpenDoor();
    EXPECT_TRUE(flag("PortePtiteScree2", "PorteScree2IsOpen"));
    EXPECT_FALSE(hatch.colliderOn());
}

TEST_F(TripWire, ACutOnASilentSourceSounds) {
    wire().CutCable();
    EXPECT_EQ(sounds("CablePige", "wire_cut"), 1);
}

TEST_F(TripWire, ABloodShownWhenTheWireGoesGoesWithIt) {
    // Cut, then walked into within the 3 s: the shot still fires; its blood must not outlive the wire.
    const double t0 = w.time();
    wire().CutCable();
    until(t0, 2);
    walkIn();
    EXPECT_TRUE(shown("Interface/Blood"));
    until(t0, 3.05);
    EXPECT_FALSE(exists("CablePige"));
    EXPECT_FALSE(shown("Interface/Blood"));
    EXPECT_FALSE(deathCameraDraws());
    EXPECT_FALSE(flag("Interface/Blood/Cameraa", "CameraMortOn"));
}

} // namespace
} // namespace puzzles_test
