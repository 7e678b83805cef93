// The witch's door ray: the nine doors she opens on contact while they are shut (the prison door once
// unlocked), shut 1.5 s after an opening by every sequence, a door the player opened left alone, a tag
// without its leading blank not recognised.
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/furniture/SwingingDoors.h"
#include "game/tests/allocations.h"
#include "game/witch/RaycastOpenDoorEnnemy.h"

namespace {

using namespace hex;

struct Row {
    const char* cls;
    const char* tag;
    const char* flag;
};
const Row kRows[] = {
    {"PorteBitNoum", "PorteBitNoum", "porteBitNoumIsOpen"},
    {"PorteElectrice", "PorteElectrice", "porteElectriceIsOpen"},
    {"Porte2", "Porte2", "porte2IsOpen"},
    {"Porte1", "Porte1", "porte1IsOpen"},
    {"PorteCuisine", "PorteCuisine", "porteCuisineIsOpen"},
    {"PorteToilette", "PorteToilette", "porteToiletteIsOpen"},
    {"PorteBloodAndLit", "PorteBloodAndLit", "porteBloodAndLitIsOpen"},
    {"PortePrison", "PortePrison", "portePrisonIsOpen"},
    {"DoorGargeMetaliqueScript", " DoorGarge", "doorGargeIsOpen"},
};

struct DoorRay : ::testing::Test {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    SceneObject& witch = w.createObject("Witch");
    std::map<std::string, furniture::SwingingDoor*> doors;
    RaycastOpenDoorEnnemy* ray = nullptr;

    void SetUp() override {
        // Her point 1.2 up and 0.2 ahead, turned so that its -up axis points ahead of her (+Z).
        SceneObject& point = w.createObject("PointRyacast", &witch);
        point.transform().setLocalPosition({0, 1.2f, 0.2f});
        point.transform().setLocalEulerAngles({-90, 0, 0});
        float x = 0;
        for (const Row& r : kRows) {
            // A leaf as the house stands them: the hinge at its foot, at (tilt, 0, closeAngle = 0) it runs
            // along +X across the way, 1 wide and 2 high.
            SceneObject& o = w.createObject(std::string("Door ") + r.cls);
            o.tag = r.tag;
            o.transform().setPosition({x - 0.5f, 0, 10});
            x += 5;
            o.add<AudioSource>();
            const ClassInfo* info = Registry::instance().find(r.cls);
            auto* door = dynamic_cast<furniture::SwingingDoor*>(&o.attach(info->create(), info));
            const float tilt = door->row().tilt;
            o.transform().setEulerAngles({tilt, 0, 0});
            auto& box = o.add<BoxCollider>();
            box.size = {1, 0.05f, 2};
            box.center = {0.5f, 0, tilt < 0 ? 1.0f : -1.0f};
            box.refresh();
            doors[r.cls] = door;
        }
        ray = &witch.add<RaycastOpenDoorEnnemy>();
        ResolveContext ctx{&w, [this](std::string_view p) { return w.findPath(p); }};
        ASSERT_EQ(ray->classInfo()->field("PointRyacast")->set(*ray, Value("@Witch/PointRyacast"), ctx), "");
        away();
        w.frame(0.02);
    }
    // She stands `gap` in front of the door (her centre to its face), facing it; or away from every door.
    void before(const char* cls, float gap = 1.0f) {
        const Vec3 d = doors[cls]->transform().position();
        witch.transform().setPosition({d.x + 0.5f, 0, d.z - gap});
    }
    void away() { witch.transform().setPosition({0, 0, -50}); }
    bool opened(const char* flag) { return ray->classInfo()->field(flag)->get(*ray).asBool(); }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.02)
            w.frame(0.02);
    }
};

TEST_F(DoorRay, EachOfTheNineOpensOnContactWhileShut) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.cls);
        before(r.cls, 2.5f);
        w.frame(0.02);
        EXPECT_TRUE(doors[r.cls]->isClose) << "her ray is 1 unit long from 0.2 ahead";
        before(r.cls, 1.15f);
        w.frame(0.02);
        if (std::string_view(r.cls) == "PortePrison") {
            EXPECT_TRUE(doors[r.cls]->isClose) << "locked until the player has opened it once";
            auto* prison = dynamic_cast<PortePrison*>(doors[r.cls]);
            away();
            prison->OpenDoor(); // the player, with the key
            run(1);
            prison->CloseDoor();
            run(1);
            ASSERT_TRUE(prison->isOn && prison->isClose);
            before(r.cls, 1.15f);
            w.frame(0.02);
        }
        EXPECT_FALSE(doors[r.cls]->isClose);
        EXPECT_TRUE(opened(r.flag));
        away();
        run(1.6);
        EXPECT_TRUE(doors[r.cls]->isClose) << "shut 1.5 s later";
        EXPECT_FALSE(opened(r.flag));
    }
}

TEST_F(DoorRay, ShutsHerDoorsLeavesPlayersOpen) {
    doors["Porte2"]->OpenDoor(); // the player's
    run(1);
    before("Porte2");
    run(0.5);
    EXPECT_FALSE(opened("porte2IsOpen"));
    before("PorteCuisine");
    w.frame(0.02);
    const double t0 = w.time();
    away();
    run(1.0);
    before("Porte1");
    w.frame(0.02);
    away();
    while (w.time() < t0 + 1.5 + 0.01)
        w.frame(0.02);
    EXPECT_TRUE(doors["PorteCuisine"]->isClose);
    EXPECT_TRUE(doors["Porte1"]->isClose) << "shut early, by the first opening's sequence";
    EXPECT_FALSE(doors["Porte2"]->isClose) << "the player's door stays open";
    run(1.5);
    EXPECT_FALSE(doors["Porte2"]->isClose);
}

TEST_F(DoorRay, PlayerShutDoorKeepsHerMark) {
    before("PorteToilette");
    w.frame(0.02);
    away();
    run(0.8);
    doors["PorteToilette"]->CloseDoor(); // the player shuts it behind her
    run(1.0);
    EXPECT_TRUE(opened("porteToiletteIsOpen")) << "her sequence found it shut";
    doors["PorteToilette"]->OpenDoor(); // and opens it again
    run(1);
    before("PorteBitNoum");
    w.frame(0.02);
    away();
    run(1.6);
    EXPECT_TRUE(doors["PorteToilette"]->isClose) << "shut by the sequence of her next opening";
    EXPECT_FALSE(opened("porteToiletteIsOpen"));
}

TEST_F(DoorRay, AGarageTagWithoutItsLeadingBlankIsNotHers) {
    doors["DoorGargeMetaliqueScript"]->object().tag = "DoorGarge";
    before("DoorGargeMetaliqueScript");
    run(0.2);
    EXPECT_TRUE(doors["DoorGargeMetaliqueScript"]->isClose);
}

TEST_F(DoorRay, HerRayAtRestAllocatesNothing) {
    auto& wall = w.createObject("Wall");
    wall.transform().setPosition({0, 1, -48.5f});
    wall.add<BoxCollider>().size = {4, 2, 0.1f};
    wall.get<BoxCollider>()->refresh();
    w.frame(0.02);
    const auto steps = [&] {
        for (int i = 0; i < 30; ++i)
            ray->Update();
    };
    EXPECT_EQ(test_support::allocationsDuring(steps), 0u) << "a wall ahead";
    away();
    witch.transform().setPosition({0, 0, -20});
    EXPECT_EQ(test_support::allocationsDuring(steps), 0u) << "nothing ahead";
}

} // namespace
