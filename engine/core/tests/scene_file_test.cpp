// Scene files: loading, templates, references, errors and warnings; scene changes.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/console.h"
#include "engine/core/scene_file.h"
#include "engine/core/tests/test_classes.h"

namespace hex::test {
namespace {

namespace fs = std::filesystem;

// A throw-away asset folder with scene files written by the test.
struct Assets {
    fs::path root;
    Assets() {
        // The test's name keeps the folders of different tests apart. current_test_info() is null
        // outside a running test, so an Assets can only be made inside one.
        root = fs::temp_directory_path() /
               ("hex-scenes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left its folder behind, and old scene files in it
        // could be found by name.
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
    }
    // Each test declares its World after its Assets, so the world is destroyed before the folder
    // it reads from is deleted.
    ~Assets() { fs::remove_all(root); }
    // The stream is a temporary: the file is flushed and closed when the statement ends, so a load
    // on the next line reads all of it. Writing the same name again replaces the file.
    void scene(const std::string& name, const std::string& text) const {
        std::ofstream(root / "scenes" / (name + ".json")) << text;
    }
    // The file's name does not matter to the scenes, which refer to templates by the keys inside
    // it.
    void templates(const std::string& name, const std::string& text) const {
        std::ofstream(root / "templates" / (name + ".json")) << text;
    }
};

// Joins the messages so that one search covers them all and a failed check can print the whole
// list.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v)
        s += e + "\n";
    return s;
}

TEST(SceneFile, MalformedFilesNameWhatAndWhere) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The messages are fragments looked up by substring, so one may stop in the middle, as "(entry
    // 1:" does. Entries count from 0: in [0, -1e39, 0] the bad one is entry 1. The numbers sit
    // just past or well past a limit: 9223372036854775808 is 2^63, one more than a signed 64-bit
    // integer holds; 4294967296 is 2^32, which fits in 64 bits but not in an int; 1e39 fits a
    // double but not a float; 1e400 does not even fit a double, so the parser itself refuses the
    // file.
    const Case cases[] = {
        {R"({"objects": [ {"name": "A" ] })", "not valid JSON at line 1"},
        {R"([1, 2])", "a scene file is a JSON object"},
        {R"({"objets": []})", "unknown key \"objets\""},
        {R"({"objects": [{"name": "A", "components": [{"class": "Nobody"}]}]})",
         "A: unknown component class \"Nobody\""},
        {R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "numbre": 1}]}]})",
         "A: Recorder: unknown field \"numbre\""},
        {R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "number": "three"}]}]})",
         "A: Recorder.number: expected a number, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "number": 1.5}]}]})",
         "A: Recorder.number: expected a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "offset": [1, 2]}]}]})",
         "A: Recorder.offset: expected a list of 3 numbers"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "target": "@Nowhere"}]}]})",
         "A: Recorder.target: no object at @Nowhere"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"class": "Recorder", "target": "House"}]}]}]})",
         "A/B: Recorder.target: expected a reference"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "points": ["@A", 3]}]}]})",
         "A: Recorder.points: entry 1: expected a reference"},
        {R"({"objects": [{"name": "A", "layer": "Lava"}]})", "A: unknown layer \"Lava\""},
        {R"({"objects": [{"name": "A", "position": [0, 1]}]})", "A: \"position\" must be [x, y, z]"},
        {R"({"objects": [{"name": "A", "template": "Ghost"}]})", "A: unknown template \"Ghost\""},
        {R"({"objects": [{"name": "A", "colour": "red"}]})", "A: unknown key \"colour\""},
        {R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "spawnable": "Ghost"}]}]})",
         "A: Recorder.spawnable: unknown template \"Ghost\""},
        // Numbers that do not fit: refused where they stand, never saturated or aborting.
        {R"({"scene": "Tiny", "objects": [], "comment": 1e400})", "cannot be read as JSON"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "number": 9223372036854775808}]}]})",
         "A: Recorder.number: 9223372036854775808 does not fit in a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "number": 4294967296}]}]})",
         "A: Recorder.number: expected a whole number from -2147483648 to 2147483647, got 4294967296"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "speed": 1e300}]}]})",
         "A: Recorder.speed: the number 1e+300 is too large for a float"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "offset": [0, -1e39, 0]}]}]})",
         "A: Recorder.offset: entry 1: the number -1e+39 is too large for a float"},
        {R"({"objects": [{"name": "A", "position": [0, 1e300, 0]}]})",
         "A: \"position\" must be [x, y, z] (entry 1:"},
        {R"({"objects": [{"name": "A", "layer": 4294967296}]})", "A: \"layer\" must be a layer name"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "enabled": 1}]}]})",
         "A: Recorder.enabled: expected true or false"},
    };
    for (const Case& c : cases) {
        // The folder's name is the same for every case, since they all run in one test. Declared
        // inside the loop, it is deleted and made afresh each round, and no case sees the file of
        // the one before.
        Assets a;
        a.scene("Bad", c.text);
        World w(WorldOptions{.assetRoot = a.root, .echoLog = false});
        // Stands for the running scene. It has no Recorder, so one found after the load could only
        // come from the broken file.
        auto& keep = w.createObject("Before");
        auto errors = w.loadSceneNow("Bad");
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(joined(errors).find(c.message), std::string::npos)
            << "got: " << joined(errors) << "want: " << c.message;
        EXPECT_NE(joined(errors).find("Bad.json"), std::string::npos) << "the message names the file";
        EXPECT_EQ(w.findByName("Before"), &keep) << "a failed load leaves the running scene as it was";
        EXPECT_EQ(w.findFirst<Recorder>(), nullptr) << "nothing of a broken scene is created";
    }
}

TEST(SceneFile, HugeNumbersAreRefused) {
    Assets a;
    // 1e999 is beyond a double, so the whole file fails to parse, unlike 1e300 in a scene, which
    // parses and is then refused at its field. Room does not use Crate, so it can load without
    // this file.
    a.templates("broken",
                R"({"templates": {"Crate": {"components": [{"class": "Recorder", "speed": 1e999}]}}})");
    a.scene("Room", R"({"objects": [{"name": "A"}]})");
    a.scene("Huge", R"({"objects": [], "comment": 1e400})");
    World w(WorldOptions{.assetRoot = a.root, .echoLog = false});
    Console console(w);
    // A shared template file is named in the log; the scenes still load.
    ASSERT_TRUE(console.execute("load Room").ok);
    const std::string log = joined(w.log().lines());
    // The command succeeded, so the log is where the broken template file is reported.
    EXPECT_NE(log.find("broken.json: cannot be read as JSON"), std::string::npos) << log;
    // The console's load is a failed command, and the running scene stays.
    const CommandResult r = console.execute("load Huge");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Huge.json: cannot be read as JSON"), std::string::npos) << r.error;
    // A comes from Room, which must still be running after Huge was refused.
    EXPECT_NE(w.findByName("A"), nullptr);
}

TEST(SceneFile, MissingSceneIsAnError) {
    Assets a;
    World w(WorldOptions{.assetRoot = a.root, .echoLog = false});
    auto errors = w.loadSceneNow("Attic");
    // Exactly one message: a name without a file gives no further errors after the first.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no scene named \"Attic\""), std::string::npos);
}

// A scene's own templates go with it: the next scene, or one that was refused, does not see them.
TEST(SceneFile, SceneTemplatesGoWithTheirScene) {
    Assets a;
    // The numbers show which template an object was made from: 1 is the shared Crate, 2 the
    // Attic's Chest, 3 the Attic's own Crate.
    a.templates("shared",
                R"({"templates": {"Crate": {"components": [{"class": "Recorder", "number": 1}]}}})");
    a.scene("Attic", R"({"templates": {"Chest": {"components": [{"class": "Recorder", "number": 2}]},
                                      "Crate": {"components": [{"class": "Recorder", "number": 3}]}},
                         "objects": [{"name": "A", "template": "Crate"}]})");
    a.scene("Cellar", R"({"objects": [{"name": "B", "template": "Chest"}]})");
    // Barrel is valid by itself; it is the object C that makes the load fail. This shows that good
    // templates are dropped too when their scene is refused.
    a.scene("Broken", R"({"templates": {"Barrel": {}}, "objects": [{"name": "C", "template": "Nowhere"}]})");
    a.scene("Yard", R"({"objects": [{"name": "D", "template": "Crate"}]})");
    World w(WorldOptions{.assetRoot = a.root, .echoLog = false});
    ASSERT_TRUE(w.loadSceneNow("Attic").empty());
    EXPECT_EQ(w.findFirst<Recorder>()->number, 3) << "the scene's own template before the shared one";
    ASSERT_NE(w.templates().find("Chest"), nullptr);
    // Attic is still the running scene here and its Chest can still be found in the world, yet
    // Cellar must not be able to use it while loading.
    EXPECT_NE(joined(w.loadSceneNow("Cellar")).find("B: unknown template \"Chest\""), std::string::npos);
    EXPECT_NE(w.templates().find("Chest"), nullptr) << "a refused scene leaves the loaded one's templates";
    EXPECT_FALSE(w.loadSceneNow("Broken").empty());
    EXPECT_EQ(w.templates().find("Barrel"), nullptr) << "a refused scene's templates are not kept";
    // The first load since Attic to succeed, and so the one that takes Attic's templates away.
    // Crate then means the shared one again.
    ASSERT_TRUE(w.loadSceneNow("Yard").empty());
    EXPECT_EQ(w.findFirst<Recorder>()->number, 1) << "the shared template again, once its scene is gone";
    EXPECT_EQ(w.templates().find("Chest"), nullptr);
}

TEST(SceneFile, SceneNamesStayInTheAssetFolder) {
    Assets a;
    // A valid scene file beside scenes/ and one outside the asset folder: neither is reachable by name.
    const std::string room = R"({"objects": [{"name": "Secret"}]})";
    std::ofstream(a.root / "Secret.json") << room;
    // This file lies outside the folder that Assets deletes, so the test removes it itself at the
    // end.
    std::ofstream(a.root.parent_path() / "hex-outside-scene.json") << room;
    World w(WorldOptions{.assetRoot = a.root, .echoLog = false});
    Console console(w);
    // An absolute path, written without ".json" as scene names are.
    const std::string outside = (a.root.parent_path() / "hex-outside-scene").string();
    // Each name breaks a rule on the name itself, and the message must give that rule rather than
    // say that no such scene exists. The long name holds only plain letters, so its length alone
    // is the reason.
    const std::pair<std::string, const char*> cases[] = {
        {"../Secret", "may not hold '/'"},
        {"../../" + a.root.parent_path().filename().string() + "/hex-outside-scene", "may not hold '/'"},
        {outside, "may not hold '/'"},
        {"..\\Secret", "may not hold '/', '\\'"},
        {"..", "must not begin with '.'"},
        {".Secret", "must not begin with '.'"},
        {"Sec\nret", "control characters"},
        {"", "a scene name is empty"},
        {std::string(200, 'x'), "is too long"},
    };
    for (const auto& [name, message] : cases) {
        auto errors = w.loadSceneNow(name);
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors[0].find(message), std::string::npos) << name << ": " << errors[0];
        // Both planted files create an object called Secret, so finding one would mean that the
        // name had led to a file outside scenes/.
        EXPECT_EQ(w.findByName("Secret"), nullptr) << name;
    }
    // The console's load and a load asked for by the game go the same way.
    const CommandResult r = console.execute("load ../Secret");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("the scene name \"../Secret\" may not hold '/'"), std::string::npos) << r.error;
    w.loadScene("../Secret");
    // loadScene() only asks for the load, which happens at the end of the frame, so a frame has to
    // pass before the check means anything.
    w.advanceFrames(1);
    EXPECT_EQ(w.findByName("Secret"), nullptr);
    fs::remove(a.root.parent_path() / "hex-outside-scene.json");
}

TEST(SceneFile, ObjectsFieldsAndReferencesAreRead) {
    Assets a;
    // "@Later" names an object further down the file, so references can only be resolved once all
    // the objects are known. "@Lamp/Bulb" goes through the parent to a child that is inactive.
    a.scene("Room", R"({
      "scene": "Room",
      "settings": {"fog": {"enabled": true}},
      "objects": [
        {"name": "Lamp", "tag": "Light", "layer": "IngoreDetect", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "children": [{"name": "Bulb", "active": false}]},
        {"name": "Keeper", "components": [{"class": "Recorder", "number": 7, "speed": 2.5, "label": "Hammer ",
           "flag": true, "target": "@Lamp", "point": "@Lamp/Bulb", "points": ["@Lamp", "@Later"],
           "offset": [0.5, 0, 1]}]},
        {"name": "Later", "comment": "referenced from further up the file"}
      ]})");
    World w(WorldOptions{.assetRoot = a.root, .echoLog = false});
    ASSERT_TRUE(w.loadSceneNow("Room").empty());
    // No warnings are due because target is set and points has the two entries it needs; the Thin
    // scene below leaves both short.
    EXPECT_TRUE(w.loadWarnings().empty()) << joined(w.loadWarnings());
    SceneObject* lamp = w.findByName("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->tag, "Light");
    // The file gives the layer by name, and the object holds its number.
    EXPECT_EQ(lamp->layer, 3);
    EXPECT_NEAR(lamp->transform().eulerAngles().y, 90, 1e-3);
    auto* r = w.findFirst<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->number, 7);
    EXPECT_EQ(r->label, "Hammer ");
    EXPECT_EQ(r->target.get(), lamp);
    // The same "@" form fills a field that refers to a Transform: it gets the transform of the
    // object at that path.
    EXPECT_EQ(r->point.get(), &w.findPath("Lamp/Bulb")->transform());
    EXPECT_EQ(r->points.size(), 2u);
    EXPECT_TRUE(w.activeScene().settings["fog"]["enabled"].get<bool>());
    // Awake is the first line in the log, so the load wrote nothing before it.
    EXPECT_EQ(w.log().lines().front(), "Keeper:Awake");
}

TEST(SceneFile, EmptyReferencesAndShortListsAreWarnings) {
    Assets a;
    // The file leaves out target and gives points one entry of two. Both are allowed: the load
    // succeeds, and each shortfall becomes a warning.
    a.scene("Thin",
            R"({"objects": [{"name": "K", "components": [{"class": "Recorder", "points": ["@K"]}]}]})");
    World w(WorldOptions{.assetRoot = a.root, .echoLog = false});
    ASSERT_TRUE(w.loadSceneNow("Thin").empty());
    const std::string all = joined(w.loadWarnings());
    EXPECT_NE(all.find("Thin.json: K: Recorder.target is not set"), std::string::npos) << all;
    EXPECT_NE(all.find("K: Recorder.points holds 1 entries, needs at least 2"), std::string::npos) << all;
    EXPECT_TRUE(w.log().contains(w.loadWarnings().front())) << "warnings are written to the log as well";
}

TEST(SceneFile, TemplatesWithOverrides) {
    Assets a;
    // "@./Leaf" starts from the object made from the template. A plain "@Leaf" would be a path in
    // the scene, and could not mean a different Leaf for each door.
    a.templates("doors", R"({"templates": {
      "Door": {"tag": "Porte1", "components": [{"class": "Recorder", "number": 1, "target": "@./Leaf"}],
               "children": [{"name": "Leaf", "scale": [1, 2, 0.1]}]}}})");
    // Door comes from the shared file and "Hammer " from the scene itself. The toilet door changes
    // its copy in three ways: a key on the object, a component of the same class, and "override",
    // whose keys name the template's children.
    a.scene("Hall", R"({
      "templates": {"Hammer ": {"components": [{"class": "Recorder", "number": 6, "target": "@."}]}},
      "objects": [
        {"name": "Kitchen door", "template": "Door", "position": [4, 0, 0]},
        {"name": "Toilet door", "template": "Door", "tag": "PorteToilette",
         "components": [{"class": "Recorder", "number": 2}],
         "override": {"Leaf": {"scale": [1, 2, 0.2]}}},
        {"name": "Spawner", "components": [{"class": "Recorder", "target": "@Spawner", "spawnable": "Hammer "}]}
      ]})");
    World w(WorldOptions{.assetRoot = a.root, .echoLog = false});
    ASSERT_TRUE(w.loadSceneNow("Hall").empty());
    SceneObject* kitchen = w.findByName("Kitchen door");
    SceneObject* toilet = w.findByName("Toilet door");
    // Stops the test here if either door is missing, since both pointers are followed below.
    ASSERT_TRUE(kitchen && toilet);
    EXPECT_EQ(kitchen->tag, "Porte1");
    EXPECT_EQ(toilet->tag, "PorteToilette");
    EXPECT_EQ(kitchen->get<Recorder>()->number, 1);
    EXPECT_EQ(toilet->get<Recorder>()->number, 2)
        << "fields of a template's component are overridden by class";
    // The Recorder listed on the object was merged into the template's one instead of being added
    // beside it.
    EXPECT_EQ(toilet->getAll<Recorder>().size(), 1u);
    EXPECT_EQ(kitchen->get<Recorder>()->target.get(), kitchen->child("Leaf"))
        << "@./ resolves inside the copy";
    // Each door's target is its own Leaf, even though both were made from one template.
    EXPECT_EQ(toilet->get<Recorder>()->target.get(), toilet->child("Leaf"));
    EXPECT_NEAR(toilet->child("Leaf")->transform().localScale().z, 0.2f, 1e-6);
    // The override changed the toilet door's Leaf only; the kitchen's keeps the template's 0.1.
    EXPECT_NEAR(kitchen->child("Leaf")->transform().localScale().z, 0.1f, 1e-6);

    auto* spawner = w.findByName("Spawner")->get<Recorder>();
    // The field was filled from the name "Hammer " in the file and can be handed straight to
    // spawn().
    SceneObject* copy = w.spawn(spawner->spawnable);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Hammer (Clone)");
    EXPECT_EQ(copy->get<Recorder>()->target.get(), copy) << "@. is the copy itself";
}

TEST(SceneFile, TemplatesInAnyOrder) {
    Assets a;
    // "Kitchen door" is built on "Door", which is defined after it, so order in the file must not
    // matter. Loop A and Loop B use each other, and no object uses either, but the load still has
    // to fail.
    a.scene("Order", R"({
      "templates": {
        "Kitchen door": {"template": "Door", "tag": "PorteCuisine"},
        "Door": {"components": [{"class": "Recorder", "number": 1, "target": "@."}]},
        "Loop A": {"template": "Loop B"}, "Loop B": {"template": "Loop A"}
      },
      "objects": [
        {"name": "Kitchen", "template": "Kitchen door"},
        {"name": "Twice", "components": [{"class": "Recorder", "number": 1, "target": "@Twice"},
                                        {"class": "Recorder", "number": 2, "target": "@Twice"}]}
      ]})");
    World w(WorldOptions{.assetRoot = a.root, .echoLog = false});
    auto errors = w.loadSceneNow("Order");
    ASSERT_FALSE(errors.empty());
    // One message for the loop, naming it; the templates on it say nothing more.
    EXPECT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_NE(joined(errors).find("template Loop A: uses itself (Loop A -> Loop B -> Loop A)"),
              std::string::npos)
        << joined(errors);

    // Replaces the file with the same scene without the loop, which shows that the loop was the
    // only thing wrong with it.
    a.scene("Order", R"({
      "templates": {
        "Kitchen door": {"template": "Door", "tag": "PorteCuisine"},
        "Door": {"components": [{"class": "Recorder", "number": 1, "target": "@."}]}
      },
      "objects": [
        {"name": "Kitchen", "template": "Kitchen door"},
        {"name": "Twice", "components": [{"class": "Recorder", "number": 1, "target": "@Twice"},
                                        {"class": "Recorder", "number": 2, "target": "@Twice"}]}
      ]})");
    ASSERT_TRUE(w.loadSceneNow("Order").empty());
    // The tag comes from "Kitchen door" itself, the number from the "Door" it is built on.
    EXPECT_EQ(w.findByName("Kitchen")->tag, "PorteCuisine");
    EXPECT_EQ(w.findByName("Kitchen")->get<Recorder>()->number, 1);
    const auto twice = w.findByName("Twice")->getAll<Recorder>();
    // Without a template, two components of one class are simply two components, kept in the
    // file's order.
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[1]->number, 2);
}

TEST(SceneFile, SceneLoadTakesEffectAtTheEndOfTheFrame) {
    Assets a;
    a.scene("Menu", R"({"objects": [{"name": "MenuThing", "components": [{"class": "Stepper"}]}]})");
    a.scene("Game", R"({"objects": [{"name": "GameThing"}]})");
    World w(WorldOptions{.assetRoot = a.root, .echoLog = false});
    ASSERT_TRUE(w.loadSceneNow("Menu").empty());
    auto* st = w.findFirst<Stepper>();
    // A sequence that runs on a component of the old scene. The handle is kept here so that it can
    // be asked after the change.
    Sequence h = st->everyFrame();
    // Defined in the test and added by hand, since no scene file needs to name it. Its two
    // callbacks look for MenuThing at two points in the same frame, after the load has been asked
    // for.
    struct Loader : Behaviour {
        void Update() override {
            world().loadScene("Game");
            // Written straight after the request: "menu" here shows that loadScene() returned
            // without changing the scene.
            world().log().write(std::string("after request: ") +
                                (world().findByName("MenuThing") ? "menu" : "game"));
        }
        void LateUpdate() override {
            world().log().write(std::string("late: ") + (world().findByName("MenuThing") ? "menu" : "game"));
        }
    };
    w.findByName("MenuThing")->add<Loader>();
    // One frame holds it all: Update asks for Game, LateUpdate still sees Menu, and the change
    // follows before advanceFrames() returns.
    w.advanceFrames(1);
    EXPECT_TRUE(w.log().contains("after request: menu"));
    EXPECT_TRUE(w.log().contains("late: menu")) << "the rest of the frame runs in the old scene";
    EXPECT_NE(w.findByName("GameThing"), nullptr);
    EXPECT_EQ(w.findByName("MenuThing"), nullptr);
    EXPECT_FALSE(h.running()) << "sequences end with their scene";
    EXPECT_EQ(w.activeScene().name(), "Game");
}

TEST(SceneFile, SurvivorsStaySecondCopiesGo) {
    Assets a;
    // Keeper's target is itself, so the reference holds in the survivor and in the second copy
    // alike.
    a.scene("Menu",
            R"({"objects": [{"name": "Keeper", "components": [{"class": "Recorder", "target": "@Keeper"}]},
                                     {"name": "Copy", "components": [{"class": "SelfRemover"}]}]})");
    World w(WorldOptions{.assetRoot = a.root, .echoLog = false});
    ASSERT_TRUE(w.loadSceneNow("Menu").empty());
    SceneObject* keeper = w.findByName("Keeper");
    w.keepAcrossLoads(*keeper);
    // Marks this Keeper. The file gives no number, so 42 can only belong to the survivor.
    keeper->get<Recorder>()->number = 42;
    // Loading the same scene again creates a second Keeper beside the one that was kept, hence the
    // two Recorders below.
    ASSERT_TRUE(w.loadSceneNow("Menu").empty());
    auto all = w.findAll<Recorder>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->number, 42) << "the survivor comes first in scene order";
    // Checked before any frame has run: the object is out of reach as soon as the load returns.
    EXPECT_EQ(w.findByName("Copy"), nullptr);
    // Gives Start a frame in which it could have run, so that its absence from the log means
    // something.
    w.advanceFrames(1);
    EXPECT_FALSE(w.log().contains("Copy:Start")) << "a copy removed at creation takes no further part";
}

} // namespace
} // namespace hex::test
