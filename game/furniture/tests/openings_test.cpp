// The one-way openings: the small doors (the one behind the trip-wire only once it is cut), the bookcase's
// single sound, the washer and its water, the prison's blood door.
#include <gtest/gtest.h>

#include "game/furniture/Openings.h"
#include "game/furniture/tests/furniture_rig.h"

namespace furniture_test {
namespace {

// The path is looked up in the component's own world during the call, so the target object has to
// be created first.
void setRef(Component& c, const std::string& field, const std::string& path) {
    setField(c, field, Value(path));
}

TEST(SmallDoors, OpenForGood) {
    // Each class with the animation flag it raises; the names follow no common pattern, so they
    // are spelled out.
    const std::pair<const char*, const char*> rows[] = {
        {"PortePtiteScree1", "OuvrePorte"},
        {"PortePtitescree2Etage1", "PortePtitescree2Etage1OOn"},
        {"PortePtiteScreeEtage1", "onmateher"},
    };
    for (const auto& [cls, flag] : rows) {
        SCOPED_TRACE(cls);
        Piece p(cls, true);
        auto& hatch = p.as<furniture::SmallDoor>();
        hatch.openSound = p.open;
        // The first frame runs the set-up, in which the behaviour takes the animator that Piece
        // added before it.
        p.w.frame(0.02);
        // Used while its source still plays: it opens silently.
        p.source.PlayOneShot(p.busy);
        hatch.OpenDoor();
        EXPECT_TRUE(p.animator().GetBool(flag));
        EXPECT_FALSE(hatch.colliderOn());
        EXPECT_FALSE(p.sounds("open"));
        // Two seconds is well past the 0.6 s after which the swinging doors and drawers get their
        // collider back.
        p.run(2);
        EXPECT_FALSE(hatch.colliderOn()) << "for good";
    }
}

TEST(SmallDoors, WaitForTheCut) {
    Piece p("PortePtiteScree2", true);
    auto& hatch = p.as<PortePtiteScree2>();
    hatch.openSound = p.open;
    auto& wire = p.w.createObject("CablePige").add<CablePige>();
    setRef(hatch, "CablePigee", "@CablePige");
    p.w.frame(0.02);
    // Two refused calls in a row, to show that a refusal uses nothing up: the call after the cut
    // still opens the door.
    hatch.OpenDoor();
    hatch.OpenDoor();
    EXPECT_FALSE(p.animator().GetBool("PorteScree2IsOpen")) << "nothing moves";
    EXPECT_TRUE(p.sounding().empty()) << "nothing sounds";
    EXPECT_TRUE(hatch.colliderOn()) << "it can be tried again";
    // The wire's flag is read at each call, so raising it is enough and no frame has to pass
    // before the next try.
    wire.TuAsDejaUtuliseLeMgas = true;
    hatch.OpenDoor();
    EXPECT_TRUE(p.animator().GetBool("PorteScree2IsOpen"));
    EXPECT_FALSE(hatch.colliderOn());
    EXPECT_TRUE(p.sounds("open"));
}

TEST(SmallDoors, AGoneWireIsCutAnUnsetOneIsNot) {
    Piece p("PortePtiteScree2", true);
    auto& hatch = p.as<PortePtiteScree2>();
    auto& wireObject = p.w.createObject("CablePige");
    wireObject.add<CablePige>();
    setRef(hatch, "CablePigee", "@CablePige");
    p.w.frame(0.02);
    // Removing the whole object leaves a reference that was set once and now finds nothing, which
    // counts as cut and logs nothing.
    p.w.removeNow(wireObject); // the cut wire goes 3 s after the cut
    hatch.OpenDoor();
    EXPECT_TRUE(p.animator().GetBool("PorteScree2IsOpen"));
    EXPECT_EQ(p.logLines("CablePigee"), 0);
    // Here the reference was never set: the door stays shut, and two calls leave a single line in
    // the log.
    Piece unset("PortePtiteScree2", true);
    unset.w.frame(0.02);
    unset.as<PortePtiteScree2>().OpenDoor();
    unset.as<PortePtiteScree2>().OpenDoor();
    EXPECT_FALSE(unset.animator().GetBool("PorteScree2IsOpen"));
    EXPECT_TRUE(unset.as<PortePtiteScree2>().colliderOn());
    EXPECT_EQ(unset.logLines("CablePigee is not set; the step is skipped"), 1);
}

TEST(Library, SoundsOnce) {
    Piece p("Library", true);
    auto& bookcase = p.as<Library>();
    bookcase.openSound = p.open;
    p.w.frame(0.02);
    p.source.PlayOneShot(p.busy);
    bookcase.OpenDoor();
    EXPECT_TRUE(p.animator().GetBool("LibraryOn"));
    EXPECT_FALSE(p.sounds("open")) << "the source was busy";
    // The busy clip lasts 5 s, so after 5.1 s the source is silent and the sound still owed can
    // play.
    p.run(5.1);
    // Lowered by hand, so that the check below proves the second call raises the flag again.
    p.animator().SetBool("LibraryOn", false);
    bookcase.OpenDoor();
    EXPECT_TRUE(p.animator().GetBool("LibraryOn"));
    EXPECT_TRUE(p.sounds("open")) << "the first use that finds the source silent";
    EXPECT_TRUE(p.box.isActiveAndEnabled()) << "it keeps its collider";
    // One second outlasts the 0.2 s open clip, so anything heard after the third call would be a
    // new sound.
    p.run(1);
    bookcase.OpenDoor();
    EXPECT_TRUE(p.sounding().empty()) << "never again";
}

// The Piece base is built first, so its world exists when these members create the water; the
// washer's references are set last, once their target is there.
struct Washer : Piece {
    SceneObject& water = w.createObject("BasinWater");
    BoxCollider& waterBox = water.add<BoxCollider>();
    Animator& waterAnim = water.add<Animator>();
    RodelleLavabeau& washer = as<RodelleLavabeau>();
    Washer() : Piece("RodelleLavabeau", true) {
        // Both fields get the same path: each takes the component of its own type from the water
        // object.
        setRef(washer, "anim2", "@BasinWater");
        setRef(washer, "BoxCollider2", "@BasinWater");
        setField(washer, "openSound", Value("stone_click"));
        w.frame(0.02);
    }
};

TEST(Washer, WaterRunsAway) {
    Washer p;
    p.washer.OpenDoor();
    EXPECT_TRUE(p.animator().GetBool("RondelleGo"));
    EXPECT_TRUE(p.waterAnim.GetBool("waterGo")) << "at the same moment";
    EXPECT_FALSE(p.washer.colliderOn());
    EXPECT_TRUE(p.sounds("stone_click"));
    // The two runs straddle the 3 s delay: at 2.95 s the water still has its collider, at 3.05 s
    // it is gone.
    p.run(2.95);
    EXPECT_EQ(p.water.get<BoxCollider>(), &p.waterBox);
    p.run(0.1);
    EXPECT_EQ(p.water.get<BoxCollider>(), nullptr);
    // Used again: the flags are raised again, nothing else, and nothing in the log.
    p.washer.OpenDoor();
    // Four seconds lets a second 3 s delay run out too, so a complaint about the missing collider
    // would be in the log by now.
    p.run(4);
    EXPECT_TRUE(p.waterAnim.GetBool("waterGo"));
    EXPECT_EQ(p.logLines("skipped"), 0) << "a collider it removed itself is no missing reference";
}

TEST(PrisonBloodDoor, ColliderGoesAtFrameEnd) {
    Piece p("PortePrisonBlood", true);
    auto& door = p.as<PortePrisonBlood>();
    setField(door, "OpenDoorBlood", Value("door_creak_long"));
    p.w.frame(0.02);
    p.source.PlayOneShot(p.busy);
    door.OpenDoorBloodd();
    EXPECT_TRUE(p.animator().GetBool("PortePrisonBloodGo"));
    // Heard although the busy clip is still playing: this door does not wait for a silent source.
    EXPECT_TRUE(p.sounds("door_creak_long"));
    EXPECT_EQ(p.object.get<BoxCollider>(), &p.box) << "still there within the frame";
    p.w.frame(0.02);
    // Asked of the object, since the reference p.box still names the component that was removed.
    EXPECT_EQ(p.object.get<BoxCollider>(), nullptr);
    // With the collider already gone, a second call must pass through quietly and leave the flag
    // raised.
    door.OpenDoorBloodd();
    p.w.frame(0.02);
    EXPECT_TRUE(p.animator().GetBool("PortePrisonBloodGo"));
    EXPECT_EQ(p.logLines("skipped"), 0);
}

} // namespace
} // namespace furniture_test
