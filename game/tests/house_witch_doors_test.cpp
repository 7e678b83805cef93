// The witch walks her whole route through the house and back into the prison: each of the nine doors she
// opens is open (or opening) before her body reaches its leaf, she never stands stuck, and she shuts them
// behind her.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "game/furniture/SwingingDoors.h"
#include "game/witch/Enemy.h"

namespace hex {
namespace {

// A door as it stands shut at load: the line of its leaf from the hinge, and the way across it.
struct Doorway {
    const char* name;
    furniture::SwingingDoor* door = nullptr;
    Vec3 hinge{0}, along{0}, across{0};
    float width = 0;
    int openings = 0;       // times she opened it
    bool wasInside = false; // her body overlapped the leaf's line last frame
    float side = 0;         // the side she came from

    void measure() {
        const auto* box = door->object().get<BoxCollider>();
        hinge = door->transform().position();
        Vec3 mid = door->transform().transformPoint(box->center) - hinge;
        mid.y = 0;
        width = 2 * glm::length(mid);
        along = mid / (width / 2);
        across = Vec3(-along.z, 0, along.x);
    }
};

constexpr float kBody = 0.35f; // her agent's radius

class WitchDoors : public ::testing::Test {
  protected:
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    SceneObject* witch = nullptr;
    NavMeshAgent* agent = nullptr;
    std::vector<Doorway> doors;
    std::vector<std::string> faults;

    void SetUp() override {
        ASSERT_TRUE(w.loadSceneNow("Game").empty());
        w.setFixedFrameTime(0.05);
        witch = w.findByName("Witch");
        agent = witch->get<NavMeshAgent>();
        auto* enemy = witch->get<Enemy>();
        ResolveContext ctx{&w, [this](std::string_view p) { return w.findPath(p); }};
        // Stands long enough for every door to be shut again before she leaves a room.
        ASSERT_EQ(enemy->classInfo()->field("waitTime")->set(*enemy, Value(2.0), ctx), "");
        add<PorteBitNoum>("PorteBitNoum");
        add<PorteElectrice>("PorteElectrice");
        add<Porte2>("Porte2");
        add<Porte1>("Porte1");
        add<PorteCuisine>("PorteCuisine");
        add<PorteToilette>("PorteToilette");
        add<PorteBloodAndLit>("PorteBloodAndLit");
        add<PortePrison>("PortePrison");
        add<DoorGargeMetaliqueScript>("DoorGargeMetaliqueScript");
    }
    template <class D> void add(const char* name) {
        Doorway d{name};
        d.door = w.findFirst<D>();
        ASSERT_NE(d.door, nullptr) << name;
        d.measure();
        doors.push_back(d);
    }
    // The player waits in the crawl tunnel, where she cannot see him.
    void playerInTheTunnel() {
        SceneObject* p = w.findPath("Player");
        p->setActive(true);
        p->transform().setPosition({-23.25f, -0.076f, -43.5f});
    }
    // One frame, watching every doorway: her body must not reach a leaf that is shut.
    void frame() {
        w.advanceFrames(1);
        const Vec3 at = witch->transform().position();
        for (Doorway& d : doors) {
            const Vec3 rel = at - d.hinge;
            const float a = glm::dot(rel, d.along), c = glm::dot(rel, d.across);
            const bool inDoorway = a > 0 && a < d.width && std::abs(rel.y) < 1.5f;
            const bool inside = inDoorway && std::abs(c) < kBody;
            if (inside && !d.wasInside) d.side = c;
            if (inside && d.door->isClose && c * d.side > 0)
                faults.push_back(std::string(d.name) + ": her body reached the shut leaf at " +
                                 std::to_string(c));
            d.wasInside = inside;
        }
    }
    void run(double seconds) {
        const double until = w.time() + seconds;
        while (w.time() < until) {
            const bool wasShut[9] = {doors[0].door->isClose, doors[1].door->isClose, doors[2].door->isClose,
                                     doors[3].door->isClose, doors[4].door->isClose, doors[5].door->isClose,
                                     doors[6].door->isClose, doors[7].door->isClose, doors[8].door->isClose};
            frame();
            for (std::size_t i = 0; i < doors.size(); ++i)
                if (wasShut[i] && !doors[i].door->isClose) ++doors[i].openings;
        }
    }
    Doorway& door(const std::string& name) {
        for (Doorway& d : doors)
            if (name == d.name) return d;
        throw std::runtime_error(name);
    }
};

TEST_F(WitchDoors, OpensEveryDoorOfHerRoute) {
    w.advanceSeconds(12.5); // the intro
    playerInTheTunnel();
    auto* enemy = witch->get<Enemy>();
    int laps = 0, last = 1;
    const double t0 = w.time();
    while (laps < 1 && w.time() < t0 + 600) {
        run(0.5);
        const int index = int(enemy->classInfo()->field("currentPatrolIndex")->get(*enemy).asNumber());
        if (index == 1 && last == 0) ++laps;
        last = index;
        ASSERT_FALSE(enemy->IsDetected) << "she must not see him in the tunnel";
    }
    ASSERT_EQ(laps, 1) << "she came round her whole route (stuck at point " << last << ")";
    for (const char* name : {"PorteToilette", "PorteCuisine", "PorteElectrice", "DoorGargeMetaliqueScript",
                             "PorteBitNoum", "Porte1", "Porte2", "PorteBloodAndLit"})
        EXPECT_GE(door(name).openings, 2) << name << ": opened going in and coming out";
    EXPECT_EQ(door("PortePrison").openings, 0) << "her route does not enter the prison";
    EXPECT_TRUE(faults.empty()) << faults.front();
    run(2);
    for (const Doorway& d : doors)
        EXPECT_TRUE(d.door->isClose) << d.name << ": shut behind her";
}

TEST_F(WitchDoors, IntoThePrisonAndOutOnceItIsUnlocked) {
    w.advanceSeconds(12.5);
    playerInTheTunnel();
    witch->get<Enemy>()->setEnabled(false); // only her legs and her door ray
    auto* prison = dynamic_cast<PortePrison*>(door("PortePrison").door);
    prison->isOn = true;
    witch->transform().setPosition({-16.8f, -2.876f, -39.4f}); // the cellar hall's north end
    agent->setDestination({-20.4f, -2.876f, -40.7f});
    run(8);
    EXPECT_LT(witch->transform().position().x, -20);
    agent->setDestination({-16.8f, -2.876f, -43.0f});
    run(8);
    EXPECT_GT(witch->transform().position().x, -17.2f);
    EXPECT_EQ(door("PortePrison").openings, 2);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

} // namespace
} // namespace hex
