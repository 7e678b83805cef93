// The house ("Game" scene): it loads cleanly, the witch can walk from her start to every place she has to
// reach (and not into the player's refuges, where he also wakes up), every row of the use button meets the
// one collider of its tag, and the floors under the rooms carry the tag of their footsteps.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/interaction/ScriptUse.h"

namespace hex {
namespace {

const Vec3 kWitchStart{-16.87f, -0.076f, -43.94f};

// One loaded house for the whole file: loading and baking it is the slow part.
class HouseTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        world = new World(WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false});
        errors = new std::vector<std::string>(world->loadSceneNow("Game"));
    }
    static void TearDownTestSuite() {
        delete world;
        delete errors;
        world = nullptr;
        errors = nullptr;
    }

    static SceneObject& object(const std::string& path) {
        SceneObject* o = world->findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    static Vec3 at(const std::string& path) { return object(path).transform().position(); }

    static void forEachObject(const std::function<void(SceneObject&)>& f) {
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            f(o);
            for (auto& c : o.children())
                walk(*c);
        };
        for (auto& r : world->activeScene().roots())
            walk(*r);
    }

    // The walk from the witch's start, and whether it arrives (a path ending short of its goal fails).
    static ::testing::AssertionResult reachable(const Vec3& goal) {
        auto path = world->system<Navigation>().findPath(kWitchStart, goal);
        if (!path) return ::testing::AssertionFailure() << "no path at all";
        if (!path->complete) return ::testing::AssertionFailure() << "the path ends short of the goal";
        Vec3 end = path->corners.back();
        float off = std::hypot(end.x - goal.x, end.z - goal.z);
        if (off > 0.4f || std::abs(end.y - goal.y) > 0.5f)
            return ::testing::AssertionFailure() << "the path ends " << off << " away, at height " << end.y;
        return ::testing::AssertionSuccess();
    }

    static World* world;
    static std::vector<std::string>* errors;
};

World* HouseTest::world = nullptr;
std::vector<std::string>* HouseTest::errors = nullptr;

TEST_F(HouseTest, LoadsWithoutErrorsOrWarnings) {
    EXPECT_TRUE(errors->empty()) << (*errors)[0];
    EXPECT_TRUE(world->loadWarnings().empty()) << world->loadWarnings()[0];
    EXPECT_NE(world->system<Navigation>().mesh(), nullptr);
}

TEST_F(HouseTest, WitchStartStandsOnHerMesh) {
    EXPECT_TRUE(world->system<Navigation>().isOnMesh(kWitchStart));
    Vec3 marker = at("Points/Witch start");
    EXPECT_NEAR(marker.x, kWitchStart.x, 1e-3);
    EXPECT_NEAR(marker.z, kWitchStart.z, 1e-3);
}

TEST_F(HouseTest, WitchReachesEveryPoint) {
    std::vector<std::string> goals;
    for (const char* group : {"Points/Patrol", "Points/Hiding fronts"})
        for (auto& c : object(group).children())
            goals.push_back(std::string(group) + "/" + c->name);
    ASSERT_EQ(goals.size(), 13u + 10u);
    for (const auto& g : goals)
        EXPECT_TRUE(reachable(at(g))) << g;
}

TEST_F(HouseTest, WitchIsKeptOutOfThePlayersRefuges) {
    // Shut doors she cannot open, the fire, the stone wall and the low tunnel keep these hers no more; the
    // player wakes up in one of them, so that her walk back to where she caught him does not find him.
    EXPECT_FALSE(reachable(at("Points/PointPostion"))) << "the wake-up point";
    const std::map<std::string, Vec3> refuges{
        {"camera room", {-13.0f, 2.724f, -43.3f}}, {"closet", {-21.85f, -0.076f, -43.6f}},
        {"balcony", {-21.2f, 2.724f, -51.0f}},     {"store", {-11.0f, -2.876f, -46.0f}},
        {"corridor", {-11.5f, -2.876f, -39.3f}},   {"tunnel", {-23.25f, -0.076f, -43.5f}},
        {"blood cell", {-22.6f, -2.876f, -41.0f}}, {"passage", {-5.5f, -2.876f, -39.3f}},
    };
    for (const auto& [name, p] : refuges)
        EXPECT_FALSE(reachable(p)) << name;
}

// The player's own meshes, standing and crouched (the autoplay bot plans on them): through the crawl
// tunnel from the living room to the kitchen crouched, round by the hall standing; never hers; through the
// doors he opens.
TEST_F(HouseTest, PlayerMeshesStandingAndCrouched) {
    Navigation& navigation = world->system<Navigation>();
    const Vec3 living(-22.0f, -0.076f, -46.5f), kitchen(-23.25f, -0.076f, -41.3f),
        tunnel(-23.25f, -0.076f, -43.5f);
    const Vec3 bedroom(-19.9f, 2.724f, -46.6f), hall(-17.0f, -0.076f, -43.5f);
    for (const char* agent : {"player", "player crouched"}) {
        SCOPED_TRACE(agent);
        const NavMesh* mesh = navigation.mesh(agent);
        ASSERT_NE(mesh, nullptr);
        EXPECT_FLOAT_EQ(mesh->settings().agentRadius, 0.25f);
        EXPECT_TRUE(mesh->pathLength(bedroom, hall).has_value()) << "down the stair to the hall";
    }
    const auto crouched = navigation.mesh("player crouched")->pathLength(living, kitchen);
    const auto standing = navigation.mesh("player")->pathLength(living, kitchen);
    ASSERT_TRUE(crouched && standing);
    EXPECT_LT(*crouched, 7.0f) << "through the tunnel";
    EXPECT_GT(*standing, 10.0f) << "round by the hall";
    EXPECT_TRUE(navigation.mesh("player crouched")->pathLength(living, tunnel).has_value());
    EXPECT_FALSE(navigation.mesh("player")->pathLength(living, tunnel).has_value());
    EXPECT_FALSE(reachable(tunnel)) << "not hers";
    // The doors only he opens lead on his mesh, shut as they are: the camera room and the balcony.
    for (const Vec3& behind : {Vec3(-13.0f, 2.724f, -43.3f), Vec3(-21.2f, 2.724f, -51.0f)}) {
        EXPECT_TRUE(navigation.mesh("player")->pathLength(bedroom, behind).has_value()) << behind.x;
        EXPECT_FALSE(reachable(behind)) << behind.x;
    }
}

// The use button's rows meet the house: each row's reference names a thing whose object (or one below it
// or beside it) holds the one solid collider of the house that carries the row's tag; and every tag a
// collider of the house carries is one the probe answers (a prompt, the button), but for those below.
TEST_F(HouseTest, UseRowsMeetTheirTaggedColliders) {
    std::map<std::string, std::vector<const SceneObject*>> tagged; // solid colliders by tag
    forEachObject([&](SceneObject& o) {
        for (auto* c : o.getAll<Collider>())
            if (!c->isTrigger) tagged[o.tag].push_back(&o);
    });
    const Component* use = world->findFirstByClassName("ScriptUse");
    ASSERT_NE(use, nullptr);
    for (const ScriptUse::Press& row : ScriptUse::presses()) {
        const std::string tag(row.tag);
        SCOPED_TRACE('"' + tag + "\" (ScriptUse." + std::string(row.field) + ")");
        const FieldInfo* field = use->classInfo()->field(row.field);
        ASSERT_NE(field, nullptr);
        const Value ref = field->get(*use);
        ASSERT_TRUE(ref.isString() && ref.asString().starts_with("@")) << ref.toString();
        const SceneObject* thing = world->findPath(ref.asString().substr(1));
        ASSERT_NE(thing, nullptr) << ref.asString();
        ASSERT_EQ(tagged[tag].size(), 1u) << "solid colliders carrying the tag";
        // On the thing, below it, or beside it in its group (the fire beside the hiss that puts it out).
        const SceneObject* holder = tagged[tag].front();
        while (holder && holder != thing && holder->parent() != thing->parent())
            holder = holder->parent();
        EXPECT_TRUE(holder) << tagged[tag].front()->path() << " is not with " << thing->path();
    }
    EXPECT_EQ(tagged["BoxHoldPassment"].size(), 6u)
        << "the hiding box: its bottom, four walls and lid end her sight";
    // What the probe leaves alone: untagged things, the floors' footstep tags, the hiding box, the player.
    const std::set<std::string> others{"Untagged", "PlancherWood",    "Zliz",
                                       "Concrete", "BoxHoldPassment", "Player"};
    for (const auto& [tag, holders] : tagged)
        EXPECT_TRUE(others.count(tag) || ScriptUse::usable(tag))
            << '"' << tag << "\" on " << holders.front()->path();
}

TEST_F(HouseTest, FloorsCarryTheirFootstepTags) {
    struct Case {
        const char* room;
        Vec3 spot;
        const char* tag;
    };
    const std::vector<Case> cases{
        {"hallway", {-16.6f, 0, -48.0f}, "PlancherWood"},
        {"living room", {-20.6f, 0, -48.0f}, "PlancherWood"},
        {"kitchen", {-21.0f, 0, -40.0f}, "Zliz"},
        {"toilet", {-20.0f, 0, -44.0f}, "Zliz"},
        {"garage", {-11.5f, 0, -46.0f}, "Concrete"},
        {"electric room", {-11.5f, 0, -40.5f}, "Concrete"},
        {"upper hall", {-16.6f, 2.8f, -48.0f}, "PlancherWood"},
        {"bedroom", {-20.5f, 2.8f, -48.0f}, "PlancherWood"},
        {"bathroom", {-10.5f, 2.8f, -40.0f}, "Zliz"},
        {"blood room", {-11.0f, 2.8f, -47.0f}, "PlancherWood"},
        {"cellar hall", {-16.8f, -2.8f, -48.0f}, "Concrete"},
        {"pump room", {-20.6f, -2.8f, -47.6f}, "Concrete"},
        {"main stair", {-14.975f, 1.5f, -42.4f}, "PlancherWood"},
    };
    for (const auto& c : cases) {
        auto hit = Physics::of(*world).raycast(c.spot + Vec3{0, 0.5f, 0}, Vec3{0, -1, 0}, 1.5f);
        ASSERT_TRUE(hit) << c.room;
        EXPECT_EQ(hit->tag, c.tag) << c.room;
    }
}

// The player's mover walked for a second against the edge of a low piece of furniture: it climbs the stair's
// first step, never a bed's frame under the mattress, nor a stool or a crate.
TEST_F(HouseTest, FurnitureIsNotClimbed) {
    struct Case {
        const char* what;
        Vec3 from;    // feet, beside the piece
        Vec3 heading; // walked toward it
        bool climbs;
    };
    const std::vector<Case> cases{
        {"the main stair's first step", {-14.975f, -0.076f, -39.6f}, {0, 0, -1}, true},
        {"the double bed, from its side", {-21.2f, 2.724f, -47.2f}, {-1, 0, 0}, false},
        {"the double bed, from its north side", {-22.7f, 2.724f, -45.7f}, {0, 0, -1}, false},
        {"the blood bed", {-10.8f, 2.724f, -47.7f}, {1, 0, 0}, false},
        {"the prison bed", {-20.4f, -2.876f, -39.7f}, {0, 0, 1}, false},
        {"the prison stool", {-19.3f, -2.876f, -42.9f}, {0, 0, -1}, false},
        {"the corridor crate", {-11.5f, -2.876f, -39.95f}, {1, 0, 0}, false},
    };
    SceneObject& body = world->createObject("Mover");
    body.layer = LayerMask::layerNumber("Player");
    auto& mover = body.add<CharacterController>(); // the player template's mover
    mover.height = 1.4f;
    mover.radius = 0.25f;
    mover.center = Vec3(0, 0.7f, 0);
    mover.stepOffset = 0.3f;
    mover.slopeLimit = 45;
    mover.skinWidth = 0.04f;
    const float dt = 1.0f / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        body.transform().setPosition(c.from + Vec3(0, 0.1f, 0));
        for (int frame = 0; frame < 5; ++frame)
            mover.Move(Vec3(0, -20 * dt, 0)); // down onto the floor
        const float floor = body.transform().position().y;
        for (int frame = 0; frame < 60; ++frame)
            mover.Move(c.heading * (2.5f * dt) + Vec3(0, -20 * dt, 0));
        const float rise = body.transform().position().y - floor;
        if (c.climbs)
            EXPECT_GT(rise, 0.15f);
        else
            EXPECT_LT(rise, 0.02f) << "it stands " << rise << " above the floor";
    }
    world->removeNow(body);
}

TEST_F(HouseTest, ProbePassesGlassStopsAtWire) {
    // Standing before the trip-wire alcove, crouched eye height, looking at the bar.
    auto wire = Physics::of(*world).raycast({-9.3f, -2.576f, -45.05f}, {1, 0, 0}, 1.7f,
                                            LayerMask::allBut({"IngoreDetect"}));
    ASSERT_TRUE(wire);
    EXPECT_EQ(wire->tag, "CablePige") << wire->object->path();
    // The hiding wardrobe's inside zone does not stop a ray through it; the back panel does.
    auto inside = Physics::of(*world).raycast({-22.05f, 0.924f, -48.4f}, {0, 0, -1}, 1.7f,
                                              LayerMask::allBut({"IngoreDetect"}));
    ASSERT_TRUE(inside);
    EXPECT_NE(inside->object->name, "DoorCachette1 zone");
}

TEST_F(HouseTest, FlagsAndKeySetStartFirst) {
    // Creation and first-frame calls run in scene order (the flags object, kept across loads, first):
    // nothing draws a random number before the key sets are drawn, so a seed fixes them.
    std::vector<std::string> order;
    world->forEachObject(
        [&](SceneObject& o) {
            for (Behaviour* b : o.getAll<Behaviour>())
                order.push_back(b->className());
            return false;
        },
        true);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], "scriptJustPouDEuBool");
    EXPECT_EQ(order[1], "LesclesRandom");
    EXPECT_EQ(order[2], "testttt") << "the item layout is drawn right after the key set";
}

// The house running: what the progression opens opens to the witch too, a frame after it goes.
TEST(HouseProgression, WitchPassesOnlyOnceOpened) {
    World world(WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false});
    ASSERT_TRUE(world.loadSceneNow("Game").empty());
    world.advanceFrames(2);
    Navigation& navigation = world.system<Navigation>();
    const auto reaches = [&](const Vec3& goal) {
        auto path = navigation.findPath(kWitchStart, goal);
        return path && path->complete &&
               std::hypot(path->corners.back().x - goal.x, path->corners.back().z - goal.z) < 0.4f;
    };
    const Vec3 corridor{-11.5f, -2.876f, -39.3f}, passage{-5.5f, -2.876f, -39.3f};
    EXPECT_FALSE(reaches(corridor));
    // The fire put out with a filled pail, as the use button does it.
    auto* fill = world.findFirstByClassName("sebella");
    ASSERT_NE(fill, nullptr);
    ResolveContext context{&world, [&](std::string_view path) { return world.findPath(path); }};
    fill->classInfo()->field("IlEsRempli")->set(*fill, Value(true), context);
    Component* fire = world.findFirstByClassName("DesactiveFire");
    ASSERT_NE(fire, nullptr);
    fire->classInfo()->operation("DesactiveFiree")->call(*fire, nullptr, &context);
    EXPECT_FALSE(reaches(corridor)) << "not before the navigation step has run";
    world.advanceFrames(1);
    EXPECT_TRUE(reaches(corridor));
    EXPECT_FALSE(reaches(passage)) << "the stone wall still stands";
    // The three stones in: the wall sinks for 3 s, and is baked once it has come to rest.
    Component* wall = world.findFirstByClassName("CarePasmment");
    ASSERT_NE(wall, nullptr);
    for (const char* op : {"ActiveCareAnim", "ActivecercleAnim", "ActivetriangleAnim"})
        wall->classInfo()->operation(op)->call(*wall, nullptr, &context);
    world.advanceSeconds(2);
    EXPECT_FALSE(reaches(passage)) << "still moving";
    world.advanceSeconds(1.5);
    EXPECT_TRUE(reaches(passage));
}

} // namespace
} // namespace hex
