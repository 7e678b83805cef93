// The navigation mesh: bakes of corridors, stairs and rooms, and the path and surface queries.
#include <gtest/gtest.h>

#include "engine/nav/tests/nav_fixtures.h"

namespace hex::test {
namespace {

// Bakes small test worlds and hand-made triangle lists, then checks what the meshes answer. The
// world tests build their geometry with the shared fixtures, bake where the test calls for it, and
// then ask for points, paths and lengths. gtest makes a new fixture object for each test, so no
// geometry or mesh carries over between tests. Tables that vary the settings make a World of their
// own for each case, because settings have to be in the scene before its mesh is baked. The last
// tests do without a world: they call NavMesh::bake on raw triangles, or only parse settings.
class NavMeshTest : public ::testing::Test {
  protected:
    NavMeshTest() : world(WorldOptions{{}, 1, false}) {}
    Navigation& navigation() { return world.system<Navigation>(); }
    World world;
};

TEST_F(NavMeshTest, PathTurnsTheCornerOfAnLShapedCorridor) {
    buildLCorridor(world, walkableRoot(world));
    navigation().bake();
    ASSERT_NE(navigation().mesh(), nullptr);

    // The straight line between these points is 8.8 * sqrt(2), about 12.4 long, so a path that cut
    // through the block would fall far short of the 17 expected below.
    const Vec3 start(0.6f, 0, 0.6f), goal(9.4f, 0, 9.4f);
    auto path = navigation().findPath(start, goal);
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->complete);
    // A path that is not complete ends somewhere short of the goal, so the last corner is checked
    // as well as the flag.
    EXPECT_NEAR(glm::length(path->corners.back() - goal), 0, 0.05f);
    // Around the inner corner (9.1, 0.9): two legs of about 8.5, never through the wall.
    EXPECT_NEAR(path->length(), 17.0f, 0.3f);
    for (const Vec3& corner : path->corners) {
        EXPECT_TRUE(navigation().isOnMesh(corner)) << corner.x << ", " << corner.z;
        EXPECT_FALSE(corner.x < 8.8f && corner.z > 1.2f) << "a corner inside the wall block";
    }
    // Both queries must agree on the same two points. The dereference relies on the path being
    // complete, since pathLength is empty for a goal that cannot be reached.
    EXPECT_NEAR(*navigation().pathLength(start, goal), path->length(), 1e-4f);
}

TEST_F(NavMeshTest, SurfaceQueriesKeepWallsAndLedgesAway) {
    buildLCorridor(world, walkableRoot(world));
    navigation().bake();
    // Each point fails or passes for one reason of its own, and `what` names that reason when the
    // expectation breaks.
    struct Case {
        Vec3 point;
        bool onMesh;
        const char* what;
    };
    const Case cases[] = {
        {{5, 0, 0.6f}, true, "middle of the corridor"},
        {{5, 0.8f, 0.6f}, true, "within half an agent height above the floor"},
        {{5, 0, 0.1f}, false, "closer to the wall than the agent radius"},
        {{5, 0, 5}, false, "inside the block between the legs"},
        {{5, 3, 0.6f}, false, "high above the floor"},
        {{1000, 0, 1000}, false, "far away"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(navigation().isOnMesh(c.point), c.onMesh) << c.what;
}

TEST_F(NavMeshTest, StairsAreWalkableUpToTheClimbHeight) {
    // A flight is climbed when each step is no higher than maxClimb, which is 0.3 by default:
    // rises of 0.2 and 0.25 pass, 0.45 does not. The last case sets its own limits; its slope is
    // atan(0.175 / 0.32), about 29 degrees, under the 35 allowed.
    struct Case {
        float rise;
        int steps;
        float run, width;
        bool walled;
        const char* settings;
        bool reachable;
    };
    const Case cases[] = {
        {0.2f, 10, 0.3f, 1.5f, false, "{}", true},
        {0.25f, 8, 0.3f, 1.5f, false, "{}", true},
        {0.45f, 5, 0.3f, 1.5f, false, "{}", false},
        // The house's stairs: 1 wide between walls, for a witch of radius 0.35 and a 35-degree slope limit.
        {0.175f, 16, 0.32f, 1.0f, true,
         R"({"agentRadius": 0.35, "agentHeight": 1.9, "maxClimb": 0.3, "maxSlope": 35})", true},
    };
    for (const Case& c : cases) {
        World w(WorldOptions{{}, 1, false});
        // The settings go in before the bake, which reads them from the active scene.
        w.activeScene().settings["navigation"] = nlohmann::json::parse(c.settings);
        const float landing = buildStaircase(w, walkableRoot(w), c.rise, c.steps, c.run, c.width, c.walled);
        auto& nav = w.system<Navigation>();
        nav.bake();
        // Both points lie on the centre line, the top one 3 past the last step: for the first case
        // x = 4 + 0.3 * 10 + 3 = 10.
        const Vec3 bottom(1, 0, c.width / 2), top(4 + c.run * float(c.steps) + 3, landing, c.width / 2);
        // Both ends must be on the mesh by themselves; otherwise a missing length could come from
        // a bad end point and not from the stairs.
        ASSERT_TRUE(nav.isOnMesh(bottom)) << "rise " << c.rise;
        ASSERT_TRUE(nav.isOnMesh(top)) << "rise " << c.rise;
        auto length = nav.pathLength(bottom, top);
        EXPECT_EQ(length.has_value(), c.reachable) << "rise " << c.rise;
        if (length) {
            // The way runs level, then up the flight, then level again, so it is a little longer
            // than the straight line; the half unit leaves room for that.
            EXPECT_NEAR(*length, glm::length(top - bottom), 0.5f) << "rise " << c.rise;
        }
        // Unlike pathLength, findPath gives a result for a goal it cannot reach, with a path that
        // stops short.
        auto path = nav.findPath(bottom, top);
        ASSERT_TRUE(path);
        // Unreachable: the path still leads as near as it can, to the foot of the stairs.
        if (!c.reachable) {
            // The first step of the unreachable flight is 0.45 high, so an end below 0.3 shows
            // that the path has not climbed it.
            EXPECT_LT(path->corners.back().y, 0.3f);
        }
    }
}

TEST_F(NavMeshTest, DoorwaysJoinRooms) {
    SceneObject& house = walkableRoot(world, "House");
    buildHouse(world, house, 2, 1, 0);
    // A closed door in the doorway between the rooms (x = 5, z 2..3), as its own root without the marker,
    // and a second one inside the house that opts out.
    addBox(world, nullptr, "Door", Vec3(5, 1, 2.5f), Vec3(0.1f, 2, 1));
    SceneObject& innerDoor = addBox(world, &house, "Inner door", Vec3(5, 1, 2.5f), Vec3(0.15f, 2, 1));
    // The nearest marker wins, so this one overrides the one on the house. The loose door needs
    // none: no marker stands above it, so it is never gathered.
    innerDoor.add<NavigationStatic>().include = false;
    navigation().bake();

    // The middles of the two rooms, in line with the doorway at z = 2.5: the way is straight and
    // 7.5 - 2.5 = 5 long.
    const Vec3 a(2.5f, 0, 2.5f), b(7.5f, 0, 2.5f);
    auto length = navigation().pathLength(a, b);
    ASSERT_TRUE(length) << "no way through the doorway";
    EXPECT_NEAR(*length, 5.0f, 0.05f);

    // A door marked on its own is an obstacle: the way is shut.
    innerDoor.get<NavigationStatic>()->include = true;
    // `include` is read while the geometry is gathered, so the change needs another bake to show.
    navigation().bake();
    EXPECT_FALSE(navigation().pathLength(a, b));
}

TEST_F(NavMeshTest, NarrowDoorwaysStayOpenForTheAgentSize) {
    struct Case {
        float door;
        float radius;
        bool open;
    };
    // What is left for the agent's centre is the doorway less twice the radius: 1.0 - 0.6 = 0.4,
    // 1.0 - 0.7 = 0.3 and 0.9 - 0.7 = 0.2 are open, while 0.6 - 0.7 is below zero and shuts the
    // way.
    for (const Case c : {Case{1.0f, 0.3f, true}, Case{1.0f, 0.35f, true}, Case{0.9f, 0.35f, true},
                         Case{0.6f, 0.35f, false}}) {
        World w(WorldOptions{{}, 1, false});
        w.activeScene().settings["navigation"] = {{"agentRadius", c.radius}};
        buildHouse(w, walkableRoot(w), 2, 1, 0, c.door);
        // There is no call to bake() here: asking the system for a length has to be enough to get
        // a mesh.
        auto length = w.system<Navigation>().pathLength({2.5f, 0, 2.5f}, {7.5f, 0, 2.5f});
        ASSERT_EQ(length.has_value(), c.open) << "doorway " << c.door << ", radius " << c.radius;
        if (length) {
            EXPECT_NEAR(*length, 5.0f, 0.05f);
        }
    }
}

TEST_F(NavMeshTest, OnlyMarkedStaticSolidCollidersCount) {
    SceneObject& level = walkableRoot(world);
    // The slabs lie 10 apart and are 4 wide, so the point in the middle of one can't be answered
    // by its neighbour. Each slab after this one breaks a single condition of the gathering: a
    // marker above it, not a trigger, no rigid body, collider enabled, object active.
    addSlab(world, &level, "Floor", 0, 4, 0, 4, 0);
    addSlab(world, nullptr, "Unmarked floor", 10, 14, 0, 4, 0);
    addSlab(world, &level, "Zone", 20, 24, 0, 4, 0).get<BoxCollider>()->isTrigger = true;
    addSlab(world, &level, "Crate", 30, 34, 0, 4, 0).add<Rigidbody>();
    addSlab(world, &level, "Off", 40, 44, 0, 4, 0).get<BoxCollider>()->setEnabled(false);
    addSlab(world, &level, "Hidden", 50, 54, 0, 4, 0).setActive(false);
    navigation().bake();
    // The plain floor is the control: without it, a bake that produced nothing would pass the
    // checks below.
    EXPECT_TRUE(navigation().isOnMesh({2, 0, 2}));
    for (float x : {12, 22, 32, 42, 52})
        EXPECT_FALSE(navigation().isOnMesh({x, 0, 2})) << "x " << x;
}

// Gathering starts unmarked at every root, so this floor gives no triangles. That is an ordinary
// scene and not an error: the queries answer no or nothing, and the log stays empty.
TEST_F(NavMeshTest, NothingMarkedMeansNoMesh) {
    addSlab(world, nullptr, "Floor", 0, 4, 0, 4, 0);
    EXPECT_EQ(navigation().mesh(), nullptr);
    EXPECT_FALSE(navigation().isOnMesh({2, 0, 2}));
    EXPECT_FALSE(navigation().pathLength({1, 0, 1}, {3, 0, 3}));
    EXPECT_TRUE(world.log().lines().empty());
}

TEST(NavMeshBake, NoFloorOrBadIndicesFail) {
    std::string error;
    EXPECT_FALSE(NavMesh::bake({}, {}, NavMeshSettings{}, error));
    EXPECT_EQ(error, "no geometry to bake");
    // All four points have z = 0, so both triangles stand upright and neither can be walked on.
    const std::vector<Vec3> wall{{0, 0, 0}, {0, 3, 0}, {4, 0, 0}, {4, 3, 0}};
    EXPECT_FALSE(NavMesh::bake(wall, {0, 1, 2, 2, 1, 3}, NavMeshSettings{}, error));
    EXPECT_NE(error.find("no walkable surface"), std::string::npos) << error;
    // There are four vertices, so 3 is the last valid index. The wall has no floor either, yet the
    // error must name the index.
    EXPECT_FALSE(NavMesh::bake(wall, {0, 1, 7}, NavMeshSettings{}, error));
    EXPECT_EQ(error, "triangle index 7 is out of range");
}

TEST(NavMeshBake, FloorSeenFromBelowIsNotWalkable) {
    // Winding decides which side is up: cross(b - a, c - a) must point up for a floor.
    const std::vector<Vec3> square{{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
    std::string error;
    // For the first triangle b - a = (0, 0, 4) and c - a = (4, 0, 4), whose cross product is (0,
    // 16, 0): up.
    auto up = NavMesh::bake(square, {0, 1, 2, 0, 2, 3}, NavMeshSettings{}, error);
    ASSERT_TRUE(up) << error;
    EXPECT_TRUE(up->isOnMesh({2, 0, 2}));
    // Swapping the last two indices of each triangle turns that to (0, -16, 0), so no floor is
    // left and the bake fails.
    EXPECT_FALSE(NavMesh::bake(square, {0, 2, 1, 0, 3, 2}, NavMeshSettings{}, error));
}

TEST(NavMeshSettingsRead, NamesEveryBadField) {
    NavMeshSettings s;
    // One read mixes good and bad fields: the good ones are taken, and the bad ones leave their
    // defaults in place.
    auto errors = s.read(nlohmann::json::parse(R"({"agentRadius": 0.5, "maxSlope": 30, "agentHeigth": 2,
                                                  "maxClimb": "high", "cellSize": -1})"));
    EXPECT_FLOAT_EQ(s.agentRadius, 0.5f);
    EXPECT_FLOAT_EQ(s.maxSlope, 30);
    EXPECT_FLOAT_EQ(s.maxClimb, 0.3f);
    EXPECT_FLOAT_EQ(s.cellSize, 0);
    // The errors come in the order of the keys, which nlohmann::json keeps sorted by name and not
    // as written: agentHeigth, cellSize, maxClimb.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("unknown field \"agentHeigth\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"cellSize\" is out of range"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("\"maxClimb\" expects a number"), std::string::npos) << errors[2];
    // Settings that are not an object give one error for the whole.
    EXPECT_EQ(s.read(nlohmann::json::array()).size(), 1u);
}

TEST(NavMeshSettingsRead, EachSettingWithinItsRange) {
    // Past these a bake takes gigabytes or minutes, or a float does not convert to the grid's cells.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"tileSize": 40000})", "\"navigation\": field \"tileSize\" is out of range: 40000 (8 to 256)"},
        {R"({"tileSize": 3e38})", "\"navigation\": field \"tileSize\" is out of range: 3e+38 (8 to 256)"},
        {R"({"agentRadius": 60, "cellSize": 0.02})",
         "\"navigation\": field \"agentRadius\" is out of range: 60 (0.01 to 5)"},
        {R"({"cellSize": 0.005})",
         "\"navigation\": field \"cellSize\" is out of range: 0.005 (0 or 0.01 to 2)"},
        {R"({"cellHeight": 1e300})",
         "\"navigation\": field \"cellHeight\" is out of range: 1e+300 (0 or 0.005 to 2)"},
        {R"({"maxClimb": -1})", "\"navigation\": field \"maxClimb\" is out of range: -1 (0 to 5)"},
        {R"({"maxSlope": 91})", "\"navigation\": field \"maxSlope\" is out of range: 91 (0 to 90)"},
        // Each within its range, but not together: the radius's margin wider than a tile, a walker taller
        // than the grid's columns count.
        {R"({"agentRadius": 5, "cellSize": 0.02, "cellHeight": 0.05})",
         "\"navigation\": the agent radius is 250 cells of 0.02, more than a tile of 48 holds (tileSize - "
         "3): take a "
         "larger cellSize or tileSize"},
        {R"({"agentHeight": 10, "agentRadius": 0.03})",
         "\"navigation\": the agent height is 1000 cells high, more than 250: take a larger cellHeight"},
    };
    for (const auto& [json, error] : cases) {
        // A fresh object for each case, so that no value taken from one case can affect the next.
        NavMeshSettings s;
        const auto errors = s.read(nlohmann::json::parse(json));
        // Exactly one error, even where a value would break a joint rule too: a radius of 60 at
        // 0.02 is 3000 cells, but only its range is reported.
        ASSERT_EQ(errors.size(), 1u) << json;
        EXPECT_EQ(errors[0], error);
    }
    // The house's walkers, and the ends of the ranges.
    for (const char* json :
         {R"({"agentRadius": 0.35, "agentHeight": 1.9, "maxClimb": 0.3, "maxSlope": 35, "tileSize": 32})",
          R"({"agentRadius": 0.25, "agentHeight": 0.5})", R"({"tileSize": 8})",
          R"({"agentRadius": 5, "agentHeight": 10, "tileSize": 256, "maxSlope": 90})"}) {
        // These are only parsed and never baked, so the largest values cost nothing here.
        NavMeshSettings s;
        EXPECT_TRUE(s.read(nlohmann::json::parse(json)).empty()) << json;
    }
}

} // namespace
} // namespace hex::test
