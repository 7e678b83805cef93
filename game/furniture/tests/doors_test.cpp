// The swinging doors: each of the 26 classes turns, sounds and hides its collider by its own row; the
// operations act only from their state; overlapping moves, the balcony door and the prison door.
#include <gtest/gtest.h>

#include "game/furniture/SwingingDoors.h"
#include "game/furniture/tests/furniture_rig.h"

namespace furniture_test {
namespace {

using furniture::SwingingLeaf;

enum Open { Always, IfSilent };
constexpr bool kFrame = false, kPhysics = true;

struct Row {
    const char* cls;
    bool physics; // turns each physics step (else each frame)
    float tilt;
    float speed;
    double phase;
    Open openSound;
    const char* collider;
};

// The members and what differs between them.
const Row kRows[] = {
    {"Porte1", kFrame, -90, 4, 0.6, Always, "boxColider"},
    {"Porte2", kFrame, -90, 4, 0.6, IfSilent, "boxColider"},
    {"PorteArmoirGrande1Droit", kFrame, -90, 4, 0.6, Always, "boxColider"},
    {"PorteArmoirGrande1Gauche", kFrame, -90, 4, 0.6, Always, "boxColider"},
    {"PorteBloodAndLit", kPhysics, 90, 4, 0.6, Always, "boxColider"},
    {"PorteBoiteEctrique", kFrame, -90, 6, 0.6, IfSilent, "boxColider"},
    {"PorteElectrice", kFrame, -90, 4, 0.5, IfSilent, "boxColider"},
    {"PortePrison", kFrame, -90, 4, 0.6, Always, "boxColider"},
    {"PortePtiteChambreCamera", kFrame, -90, 6, 0.6, IfSilent, "boxColider"},
    {"ptitPorteblooddroit", kFrame, -90, 4, 0.6, Always, "boxColider"},
    {"ptitPortebloodGauche", kFrame, 90, 4, 0.6, Always, "boxColider"},
    {"PorteTeroireDroit1", kFrame, -90, 4, 0.6, Always, "boxcolider"},
    {"PorteTeroireGauche1", kFrame, 90, 4, 0.6, Always, "boxcolider"},
    {"BebKzenaBizzart", kPhysics, 90, 4, 0.6, Always, "boxColider"},
    {"PorteBalcon", kPhysics, 90, 4, 0.6, Always, "boxColider"},
    {"PorteBitNoum", kPhysics, 90, 4, 0.6, Always, "boxColider"},
    {"PorteBloodBizart", kPhysics, -90, 4, 0.6, Always, "boxColider"},
    {"PorteCuisine", kPhysics, 90, 4, 0.6, Always, "boxColider"},
    {"PorteDirectLavabo", kPhysics, -90, 4, 0.6, Always, "boxColider"},
    {"PorteDroitLavabo", kPhysics, -90, 4, 0.6, Always, "boxColider"},
    {"PorteGhacheLavabo", kPhysics, -90, 4, 0.6, Always, "boxColider"},
    {"PorteTeroireBitNoumDroit", kPhysics, 90, 4, 0.6, Always, "boxColider"},
    {"PorteTeroireBitNoumGauche", kPhysics, 90, 4, 0.6, Always, "boxColider"},
    {"PorteToilette", kPhysics, 90, 4, 0.6, Always, "boxColider"},
    {"PtitArmoireMini", kPhysics, 90, 4, 0.6, Always, "boxColider"},
    {"DoorGargeMetaliqueScript", kFrame, -90, 4, 0.5, IfSilent, "boxColider"},
};

float degreesBetween(const Quat& a, const Quat& b) {
    return math::angle(a, b);
}

// A door standing where the scene put it (upright, turned 30 degrees), its padlocks gone when it has any.
struct Door : Piece {
    SwingingLeaf& leaf;
    explicit Door(const char* cls) : Piece(cls), leaf(as<SwingingLeaf>()) {
        object.transform().setEulerAngles({0, 30, 0});
        leaf.openSound = open;
        leaf.closeSound = close;
        LesCadna* padlocks = nullptr;
        if (auto* balcony = dynamic_cast<PorteBalcon*>(&leaf)) {
            padlocks = &w.createObject("Padlocks").add<LesCadna>();
            Value ref("@Padlocks");
            ResolveContext ctx{&w, [this](std::string_view p) { return w.findPath(p); }};
            balcony->classInfo()->field("lesCadna")->set(*balcony, ref, ctx);
        }
        w.frame(0.02);
        if (padlocks) padlocks->YesYouCan = true; // the padlocks start locked: gone from here on
    }
    bool isClose() { return leaf.classInfo()->field("isClose")->get(leaf).asBool(); }
};

TEST(SwingingDoors, FollowTheirRows) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.cls);
        Door d(row.cls);
        const ClassInfo* info = d.leaf.classInfo();
        const char* other = std::string_view(row.collider) == "boxColider" ? "boxcolider" : "boxColider";
        EXPECT_NE(info->field(row.collider), nullptr);
        EXPECT_EQ(info->field(other), nullptr);
        EXPECT_FLOAT_EQ(d.leaf.speed(), row.speed);

        // Right after the start the door counts as closed: CloseDoor changes nothing.
        const Quat scene = d.object.transform().rotation();
        EXPECT_TRUE(d.isClose());
        d.leaf.CloseDoor();
        EXPECT_EQ(d.leaf.runningSequences(), 0u);
        d.run(0.1);
        EXPECT_LT(degreesBetween(d.object.transform().rotation(), scene), 1e-3f)
            << "keeps its scene rotation";
        EXPECT_TRUE(d.leaf.colliderOn());

        // Opening while another sound plays: only the doors that always sound add theirs.
        d.source.PlayOneShot(d.busy);
        d.leaf.OpenDoor();
        EXPECT_FALSE(d.isClose());
        EXPECT_FALSE(d.leaf.colliderOn());
        EXPECT_EQ(d.sounds("open"), row.openSound == Always);

        // One frame of 0.1 s: five physics steps of 0.02 s, or one frame step.
        const Quat target = math::euler(row.tilt, 0, 90);
        Quat expected = scene;
        if (row.physics)
            for (int i = 0; i < 5; ++i)
                expected = math::nlerp(expected, target, 0.02f * row.speed);
        else
            expected = math::nlerp(scene, target, 0.1f * row.speed);
        d.w.frame(0.1);
        EXPECT_LT(degreesBetween(d.object.transform().rotation(), expected), 0.01f);

        // The collider stays off for the moving phase; the source is still busy at its end, so no close
        // sound.
        d.run(row.phase - 0.1 - 0.015);
        EXPECT_FALSE(d.leaf.colliderOn());
        d.run(0.03);
        EXPECT_TRUE(d.leaf.colliderOn());
        EXPECT_FALSE(d.sounds("close"));

        // At rest it stands at (tilt, 0, openAngle).
        d.run(5);
        EXPECT_LT(degreesBetween(d.object.transform().rotation(), target), 0.01f);

        // Closing sounds nothing at the call, then its close sound at the end of the phase.
        d.leaf.CloseDoor();
        EXPECT_TRUE(d.isClose());
        EXPECT_TRUE(d.sounding().empty());
        d.run(row.phase - 0.015);
        EXPECT_FALSE(d.sounds("close"));
        d.run(0.03);
        EXPECT_TRUE(d.sounds("close"));
        d.run(3);
        EXPECT_LT(degreesBetween(d.object.transform().rotation(), math::euler(row.tilt, 0, 0)), 0.01f)
            << "closes to (tilt, 0, closeAngle), not to its scene rotation";
    }
}

TEST(SwingingDoors, ActOnlyFromTheirState) {
    Door d("Porte1");
    d.leaf.OpenDoor();
    d.run(2);
    const Quat open = d.object.transform().rotation();
    d.leaf.OpenDoor();
    EXPECT_EQ(d.leaf.runningSequences(), 0u) << "no sequence";
    EXPECT_TRUE(d.sounding().empty()) << "no sound";
    EXPECT_TRUE(d.leaf.colliderOn());
    d.run(0.5);
    EXPECT_LT(degreesBetween(d.object.transform().rotation(), open), 1e-3f);
    EXPECT_FALSE(d.isClose());
}

TEST(SwingingDoors, CloseMidSwing) {
    Door d("Porte1");
    const Quat open = math::euler(-90, 0, 90), closed = math::euler(-90, 0, 0);
    d.leaf.OpenDoor();
    d.run(0.3);
    const float stillToGo = degreesBetween(d.object.transform().rotation(), open);
    EXPECT_GT(stillToGo, 5) << "mid-swing";
    d.leaf.CloseDoor();
    EXPECT_EQ(d.leaf.runningSequences(), 2u);
    const float toClosed = degreesBetween(d.object.transform().rotation(), closed);
    d.run(0.1);
    EXPECT_GT(degreesBetween(d.object.transform().rotation(), open), stillToGo) << "it turns back";
    EXPECT_LT(degreesBetween(d.object.transform().rotation(), closed), toClosed);
    EXPECT_FALSE(d.leaf.colliderOn());
    // 0.6 s after the first call the first phase ends: the collider is back while the second still runs,
    // and the close sound plays (the 0.2 s open sound is over).
    d.run(0.215);
    EXPECT_TRUE(d.leaf.colliderOn());
    EXPECT_EQ(d.leaf.runningSequences(), 1u);
    EXPECT_TRUE(d.sounds("close"));
    d.run(0.25);
    EXPECT_FALSE(d.sounds("close"));
    // The second phase ends 0.6 s after the second call and finds the source silent again.
    d.run(0.1);
    EXPECT_EQ(d.leaf.runningSequences(), 0u);
    EXPECT_TRUE(d.sounds("close"));
}

TEST(SwingingDoors, BalconyWaitsForPadlocks) {
    Door d("PorteBalcon");
    auto& padlocks = *d.w.findByName("Padlocks")->get<LesCadna>();
    padlocks.YesYouCan = false;
    for (int press = 0; press < 3; ++press) {
        d.leaf.OpenDoor();
        d.run(0.1);
        EXPECT_TRUE(d.isClose()) << "every press finds it closed, and calls OpenDoor again";
        EXPECT_TRUE(d.sounding().empty());
        EXPECT_TRUE(d.leaf.colliderOn());
    }
    padlocks.YesYouCan = true;
    d.leaf.OpenDoor();
    EXPECT_FALSE(d.isClose());
    d.leaf.CloseDoor();
    d.run(1);
    // Padlocks whose behaviour is gone read as open (the door is never locked for good), padlocks never set
    // as "not yet": shut, one line in the log.
    padlocks.YesYouCan = false;
    d.w.removeNow(padlocks);
    d.leaf.OpenDoor();
    EXPECT_FALSE(d.isClose());
    Door unset("PorteBalcon");
    ResolveContext ctx{&unset.w, [&](std::string_view p) { return unset.w.findPath(p); }};
    unset.leaf.classInfo()->field("lesCadna")->set(unset.leaf, Value(), ctx);
    unset.leaf.OpenDoor();
    unset.leaf.OpenDoor();
    EXPECT_TRUE(unset.isClose());
    EXPECT_EQ(unset.logLines("PorteBalcon on Piece: lesCadna is not set; the step is skipped"), 1);
}

TEST(SwingingDoors, PrisonStaysUnlocked) {
    Door d("PortePrison");
    auto& prison = d.as<PortePrison>();
    EXPECT_FALSE(prison.isOn);
    prison.OpenDoor();
    EXPECT_TRUE(prison.isOn);
    d.run(1);
    prison.CloseDoor();
    d.run(1);
    EXPECT_TRUE(prison.isClose);
    EXPECT_TRUE(prison.isOn) << "once opened it stays unlocked";
}

TEST(SwingingDoors, PhysicsRate) {
    auto swing = [](const char* cls, double dt) {
        Door d(cls);
        d.leaf.OpenDoor();
        d.run(0.2, dt);
        return d.object.transform().rotation();
    };
    EXPECT_LT(degreesBetween(swing("PorteCuisine", 1 / 30.0), swing("PorteCuisine", 1 / 120.0)), 0.01f);
    EXPECT_GT(degreesBetween(swing("Porte1", 1 / 30.0), swing("Porte1", 1 / 120.0)), 0.5f);
}

// The mechanism also serves a leaf whose flag runs the other way and whose sounds come at other moments (the
// hiding wardrobes): isOpen false at the start, CloseDoor leaves the start with its close sound at once,
// the open sound comes at the end of the phase.
class InvertedLeaf : public furniture::SwingingLeaf {
  public:
    static constexpr furniture::LeafRow kRow{furniture::Turning::EachFrame,
                                             -90,
                                             6,
                                             0.6,
                                             {},
                                             {furniture::Clip::Close, furniture::SoundRule::Always},
                                             {furniture::Clip::Open, furniture::SoundRule::IfSilentAndSet}};
    bool isOpen = false;
    InvertedLeaf() : SwingingLeaf(kRow) {}

  protected:
    bool& stateFlag() override { return isOpen; }
};

TEST(SwingingDoors, ServeALeafWithAnInvertedFlag) {
    Piece p("Porte1"); // only for its world, collider and source
    p.w.removeNow(*p.behaviour);
    auto& leaf = p.object.add<InvertedLeaf>();
    leaf.openSound = p.open;
    leaf.closeSound = p.close;
    p.w.frame(0.02);
    leaf.OpenDoor();
    EXPECT_EQ(leaf.runningSequences(), 0u) << "B does nothing from the start state";
    leaf.CloseDoor();
    EXPECT_TRUE(leaf.isOpen);
    EXPECT_TRUE(p.sounds("close"));
    EXPECT_FALSE(leaf.colliderOn());
    p.run(0.615);
    EXPECT_TRUE(leaf.colliderOn());
    EXPECT_TRUE(p.sounds("open"));
    p.run(2);
    EXPECT_LT(degreesBetween(p.object.transform().rotation(), math::euler(-90, 0, 0)), 0.01f);
    leaf.OpenDoor();
    EXPECT_FALSE(leaf.isOpen);
}

TEST(SwingingDoors, WithoutItsParts) {
    World w{WorldOptions{.echoLog = false}};
    auto& bare = w.createObject("Bare");
    auto& door = bare.add<Porte1>();
    w.frame(0.02);
    door.OpenDoor();
    for (int i = 0; i < 100; ++i)
        w.frame(0.02);
    EXPECT_LT(degreesBetween(bare.transform().rotation(), math::euler(-90, 0, 90)), 0.01f);
    EXPECT_FALSE(door.isClose);
    const auto& lines = w.log().lines();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "Porte1 on Bare: boxColider is not set; the step is skipped"),
        1);
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "Porte1 on Bare: audioSource is not set; the step is skipped"),
        1);
}

} // namespace
} // namespace furniture_test
