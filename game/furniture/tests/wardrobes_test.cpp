// The six hiding wardrobes: each member's state flag and its three sounds by its row, its start state,
// the operation that leaves it, and the presence flag its zone sets through a ZoneRelay.
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "game/common/ZoneRelay.h"
#include "game/furniture/HidingWardrobes.h"
#include "game/furniture/tests/furniture_rig.h"

namespace furniture_test {
namespace {

using furniture::HidingWardrobe;

enum Sound { None, OpenAlways, CloseAlways, OpenIfSilent, CloseIfSilent };

struct Member {
    const char* cls;
    const char* flag; // its state flag, and the value it rests at (shut)
    bool start;
    Sound atA, atB, atEnd; // A leaves the start state (the witch's), B returns to it
};

const Member kMembers[] = {
    {"DoorCachette1", "isOpen", false, CloseAlways, None, OpenIfSilent},
    {"DoorCachette2", "isOpen", false, CloseAlways, None, OpenIfSilent},
    {"DoorCachette3", "isClose", true, OpenIfSilent, CloseIfSilent, None},
    {"DoorCachette4", "isClose", true, CloseAlways, None, OpenIfSilent},
    {"DoorCachette5", "isClose", true, OpenIfSilent, None, CloseIfSilent},
    {"DoorCachette6", "isClose", true, OpenIfSilent, None, CloseIfSilent},
};

const char* clipOf(Sound s) {
    return s == OpenAlways || s == OpenIfSilent ? "open" : s == None ? "" : "close";
}
bool always(Sound s) {
    return s == OpenAlways || s == CloseAlways;
}

float degreesBetween(const Quat& a, const Quat& b) {
    return math::angle(a, b);
}

// A wardrobe standing shut, upright in the scene (its model tilted -90 about X); A turns it to 90, B to 0.
struct Wardrobe : Piece {
    HidingWardrobe& leaf;
    explicit Wardrobe(const Member& m) : Piece(m.cls), leaf(as<HidingWardrobe>()) {
        object.transform().setEulerAngles({-90, 0, 0});
        leaf.openSound = open;
        leaf.closeSound = close;
        (m.start ? leaf.openAngle : leaf.closeAngle) = 90;
        (m.start ? leaf.closeAngle : leaf.openAngle) = 0;
    }
    bool flag(const Member& m) { return leaf.classInfo()->field(m.flag)->get(leaf).asBool(); }
    void setFlag(const Member& m, bool v) { setField(leaf, m.flag, Value(v)); }
    // The sound heard now: "" when silent (the busy clip aside).
    std::string heard() {
        for (const auto& n : sounding())
            if (n != "busy") return n;
        return "";
    }
};

TEST(HidingWardrobes, FollowTheirRows) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.cls);
        Wardrobe w(m);
        w.w.frame(0.02);
        EXPECT_FLOAT_EQ(w.leaf.speed(), 6);
        EXPECT_EQ(w.flag(m), m.start);
        EXPECT_TRUE(w.leaf.inStartState());

        // Right after the start, B changes nothing: the leaf counts as shut and keeps its scene rotation.
        const Quat scene = w.object.transform().rotation();
        m.start ? w.leaf.CloseDoor() : w.leaf.OpenDoor();
        EXPECT_EQ(w.leaf.runningSequences(), 0u);
        w.run(0.1);
        EXPECT_LT(degreesBetween(w.object.transform().rotation(), scene), 1e-3f);

        // A, the source silent: its sound at once, the end sound after the phase, at rest turned to 90.
        w.leaf.leaveStartState();
        EXPECT_EQ(w.flag(m), !m.start);
        EXPECT_FALSE(w.leaf.inStartState());
        EXPECT_EQ(w.heard(), clipOf(m.atA));
        EXPECT_FALSE(w.leaf.colliderOn());
        w.run(0.585);
        EXPECT_FALSE(w.leaf.colliderOn());
        w.run(0.03);
        EXPECT_TRUE(w.leaf.colliderOn());
        EXPECT_EQ(w.heard(), clipOf(m.atEnd));
        w.run(3);
        EXPECT_LT(degreesBetween(w.object.transform().rotation(), math::euler(-90, 0, 90)), 0.01f);

        // B and then A with the source busy: only the sounds played always are added; nothing at the end.
        w.source.PlayOneShot(w.busy);
        m.start ? w.leaf.CloseDoor() : w.leaf.OpenDoor();
        EXPECT_TRUE(w.leaf.inStartState());
        EXPECT_EQ(w.heard(), always(m.atB) ? clipOf(m.atB) : "");
        w.run(0.7);
        EXPECT_EQ(w.heard(), "");
        w.leaf.leaveStartState();
        EXPECT_EQ(w.heard(), always(m.atA) ? clipOf(m.atA) : "");
    }
}

TEST(HidingWardrobes, OnlyTheClosedFlagIsResetAtSetUp) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.cls);
        Wardrobe w(m);
        w.setFlag(m, !m.start);
        w.w.frame(0.02);
        // Members 3 to 6 are shut by set-up; members 1 and 2 keep what the scene gave them.
        EXPECT_EQ(w.flag(m), m.start ? true : !m.start);
    }
}

// The wardrobe's zone is an object of its own inside it: its events reach the leaf through a ZoneRelay.
TEST(HidingWardrobes, PresenceFlagFollowsZone) {
    Wardrobe w(kMembers[2]);
    auto& zone = w.w.createObject("Inside");
    zone.transform().setPosition({0, 1, 3});
    auto& box = zone.add<BoxCollider>();
    box.isTrigger = true;
    box.size = {1, 2, 1};
    box.refresh();
    auto& relay = zone.add<ZoneRelay>();
    setField(relay, "receiver", Value("@Piece"));
    auto& player = w.w.createObject("Player");
    player.tag = "Player";
    player.transform().setPosition({5, 0, 3});
    auto& mover = player.add<CharacterController>();
    mover.height = 1.4f;
    mover.radius = 0.25f;
    mover.center = {0, 0.7f, 0};
    auto& stranger = w.w.createObject("Cat");
    stranger.transform().setPosition({5, 0, 6});
    auto& catMover = stranger.add<CharacterController>();
    catMover.center = {0, 1, 0};
    w.w.frame(0.02);
    auto inside = [&] { return w.leaf.classInfo()->field("PlayerDansBoite3")->get(w.leaf).asBool(); };

    stranger.transform().setPosition({0, 0, 3});
    w.run(0.1);
    EXPECT_FALSE(inside()) << "only a collider tagged Player counts";
    stranger.transform().setPosition({5, 0, 6});
    player.transform().setPosition({0, 0, 3});
    w.run(0.1);
    EXPECT_TRUE(inside());
    player.transform().setPosition({5, 0, 3});
    w.run(0.1);
    EXPECT_FALSE(inside()) << "he left";

    // Switched off inside, he is never seen leaving; forgetPlayer is what clears the flag then.
    player.transform().setPosition({0, 0, 3});
    w.run(0.1);
    player.setActive(false);
    w.run(0.1);
    EXPECT_TRUE(inside());
    w.leaf.forgetPlayer();
    EXPECT_FALSE(inside());

    // A leaf switched off hears nothing of its zone; a relay without its receiver says so once.
    player.setActive(true);
    w.object.setActive(false);
    w.run(0.1);
    w.object.setActive(true);
    EXPECT_FALSE(inside());
    w.w.removeNow(w.object);
    player.transform().setPosition({5, 0, 3});
    w.run(0.1);
    player.transform().setPosition({0, 0, 3});
    w.run(0.1);
    EXPECT_EQ(w.logLines("ZoneRelay on Inside: receiver is not set; the step is skipped"), 1);
}

} // namespace
} // namespace furniture_test
