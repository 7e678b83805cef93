// Navigation meshes of loaded scenes: the bake at load, its settings, and agents declared in the file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"

namespace hex::test {
namespace {

// Loads scene files into a World and checks the navigation meshes that come of it, with no call to
// bake() anywhere. loadSceneFile returns its errors as a list, so an empty list means success, and
// the tests check that before they query anything. A file with bad settings is refused with its
// errors. Walkers named in a scene's settings are asked for by name and answer from meshes of
// their own, while queries without a name use the main mesh.
const std::string kData = HEX_TEST_DATA;

TEST(SceneBake, SceneIsBakedAndAgentsWalk) {
    World world(WorldOptions{{}, 1, false});
    // The system is taken before the load, so the reference must stay good while the scene is
    // built.
    Navigation& navigation = world.system<Navigation>();
    ASSERT_EQ(world.loadSceneFile(kData + "/two_rooms.json", "TwoRooms"), std::vector<std::string>{});
    ASSERT_NE(navigation.bakedMesh(), nullptr) << "baked when the scene was built";
    EXPECT_FLOAT_EQ(navigation.settings().agentRadius, 0.3f);
    // Through the doorway, past the door that opted out of the mesh.
    EXPECT_NEAR(*navigation.pathLength({2, 0, 2.5f}, {8, 0, 2.5f}), 6, 0.05f);

    auto* agent = world.findByName("Witch")->get<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 2);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.5f);
    // With a stopping distance of 0.5 the agent should halt at x = 8 - 0.5 = 7.5, not at the
    // destination itself.
    agent->setDestination({8, 0, 2.5f});
    // A fixed frame time makes the walk the same on every run. Five seconds at speed 2 allow for
    // up to 10 units of way.
    world.setFixedFrameTime(1.0 / 30);
    world.advanceSeconds(5);
    EXPECT_NEAR(agent->transform().position().x, 7.5f, 0.05f);
    EXPECT_EQ(agent->velocity(), Vec3(0));
}

// Nothing here asks for the system before the load, and findSystem may return null, so loading the
// scene with its agent has to be enough to bring up both system and mesh.
TEST(SceneBake, FirstAgentBakes) {
    World world(WorldOptions{{}, 1, false});
    ASSERT_EQ(world.loadSceneFile(kData + "/two_rooms.json", "TwoRooms"), std::vector<std::string>{});
    auto* navigation = world.findSystem<Navigation>();
    ASSERT_NE(navigation, nullptr);
    EXPECT_NE(navigation->bakedMesh(), nullptr);
    EXPECT_TRUE(world.findByName("Witch")->get<NavMeshAgent>()->isOnNavMesh());
}

TEST(SceneBake, BadSettingsRefuseTheFile) {
    World world(WorldOptions{{}, 1, false});
    Navigation& navigation = world.system<Navigation>();
    // A good scene is loaded first, so that there is a mesh which the refused file could wrongly
    // replace.
    ASSERT_EQ(world.loadSceneFile(kData + "/two_rooms.json", "TwoRooms"), std::vector<std::string>{});
    // Comparing the whole list also proves that this is the only error, and that it names the file
    // and the part of it at fault.
    EXPECT_EQ(world.loadSceneFile(kData + "/bad_settings.json", "BadSettings"),
              std::vector<std::string>{
                  kData + "/bad_settings.json: settings: \"navigation\": unknown field \"radius\" "
                          "(known: agentRadius, agentHeight, maxClimb, maxSlope, cellSize, cellHeight, "
                          "tileSize)"});
    EXPECT_TRUE(navigation.isOnMesh({8, 0, 2.5f})) << "the running scene's mesh stays";
}

TEST(SceneBake, AnotherSceneReplacesTheMesh) {
    World world(WorldOptions{{}, 1, false});
    Navigation& navigation = world.system<Navigation>();
    ASSERT_EQ(world.loadSceneFile(kData + "/two_rooms.json", "TwoRooms"), std::vector<std::string>{});
    // The point has to be on the first mesh, or its absence after the second load would prove
    // nothing about the old mesh being gone.
    ASSERT_TRUE(navigation.isOnMesh({8, 0, 2.5f}));
    ASSERT_EQ(world.loadSceneFile(kData + "/floor.json", "Floor"), std::vector<std::string>{});
    EXPECT_FALSE(navigation.isOnMesh({8, 0, 2.5f}));
    EXPECT_TRUE(navigation.isOnMesh({0, 0, 0}));
}

// Walkers of other sizes named in the scene: a mesh each from the same geometry, baked when first asked for.
TEST(SceneBake, OtherAgentsHaveTheirOwnMeshes) {
    World world(WorldOptions{{}, 1, false});
    Navigation& navigation = world.system<Navigation>();
    ASSERT_EQ(world.loadSceneFile(kData + "/low_roof.json", "LowRoof"), std::vector<std::string>{});
    const Vec3 under(0, 0, 0), west(-5, 0, 0), east(5, 0, 0);
    // `underRoof` is whether the point below the roof is on that walker's mesh, `through` whether
    // its path gets to the other side. Both go together here, as the way leads under the roof.
    struct Case {
        const char* agent;
        bool underRoof;
        bool through;
    };
    for (const Case& c :
         {Case{"", false, false}, Case{"standing", false, false}, Case{"crouched", true, true}}) {
        SCOPED_TRACE(c.agent);
        // A case without a name goes to the overloads that take no agent, which use the main mesh.
        const bool main = std::string_view(c.agent).empty();
        EXPECT_EQ(main ? navigation.isOnMesh(under) : navigation.isOnMesh(c.agent, under), c.underRoof);
        const auto path = main ? navigation.findPath(west, east) : navigation.findPath(c.agent, west, east);
        // A blocked walker still gets a path, only not a complete one, so the result has to exist
        // in every case.
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(path->complete, c.through);
    }
    EXPECT_FLOAT_EQ(navigation.mesh("crouched")->settings().agentRadius, 0.25f);
    EXPECT_FLOAT_EQ(navigation.mesh("crouched")->settings().maxClimb, 0.3f)
        << "the main settings' where not given";
    // A name the scene does not declare gets no mesh at all, and its queries answer no.
    EXPECT_EQ(navigation.mesh("flying"), nullptr);
    EXPECT_FALSE(navigation.isOnMesh("flying", west));
}

// A leaf only some walkers open: left out of their bakes ("player" and the names going on from it), kept in
// the main mesh and the others'.
TEST(SceneBake, OnlyForLeavesOutForSome) {
    World world(WorldOptions{{}, 1, false});
    Navigation& navigation = world.system<Navigation>();
    ASSERT_EQ(world.loadSceneFile(kData + "/walker_door.json", "WalkerDoor"), std::vector<std::string>{});
    const Vec3 west(-5, 0, 0), east(5, 0, 0);
    // The marker counts for a name equal to its `onlyFor` or going on from it after a space. So
    // "player crouched" matches, but "players" does not, as an s follows the prefix; for that one
    // the leaf stays and blocks the way.
    struct Case {
        const char* agent;
        bool through;
    };
    for (const Case& c :
         {Case{"", false}, Case{"player", true}, Case{"player crouched", true}, Case{"players", false}}) {
        SCOPED_TRACE(c.agent);
        const auto path = std::string_view(c.agent).empty() ? navigation.findPath(west, east)
                                                            : navigation.findPath(c.agent, west, east);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(path->complete, c.through);
    }
}

TEST(SceneBake, BadAgentSettingsRefuseTheFile) {
    World world(WorldOptions{{}, 1, false});
    const std::string file = ::testing::TempDir() + "/bad_agents.json";
    // The stream is a temporary, closed at the end of this statement, so the file is fully written
    // before it is loaded.
    std::ofstream(file)
        << R"({"scene": "BadAgents", "settings": {"navigation": {"agents": {"small": {"radius": 1}}}}, "objects": []})";
    const auto errors = world.loadSceneFile(file, "BadAgents");
    ASSERT_EQ(errors.size(), 1u);
    // The walker's name stands in front of the message, which tells a fault in one walker's
    // settings from one in the main settings.
    EXPECT_NE(errors[0].find("agent \"small\": \"navigation\": unknown field \"radius\""), std::string::npos)
        << errors[0];
}

} // namespace
} // namespace hex::test
