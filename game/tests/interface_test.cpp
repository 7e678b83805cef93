// The screens and pieces other parts of the game build on: the menu scene, the house interface (placed in
// the InterfacePreview scene exactly as the house places it), the thirteen items and the witch. They load
// cleanly, the objects that behaviours and the player reference stand at their paths with the right
// parts and stored state, the thumb buttons do not cover each other, and the item templates give the
// tags, layers, bodies and copy names that taking and dropping rely on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layer_names.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"
#include "game/player/InputBoss.h"

namespace hex {
namespace {

// An object path with the class it must carry and whether it is stored shown.
struct Element {
    // Full path from the scene's root. A path may fill several rows, one for each component to
    // look for on the same object, as MenuScripts and Ads do.
    const char* path;
    // Looked up as a string through getByClassName, so a row can ask for a class whose header this
    // test does not include, such as StartGame.
    const char* component;
    // Compared with the object's own flag, not with whether it is visible: Menu/Shop/EyeWarning is
    // true although its parent Menu/Shop is stored hidden.
    bool storedActive;
};

// Returns void because the ASSERT inside needs it. That ASSERT leaves only this function: the
// first missing path ends the table, the rows after it go unchecked, and the calling test runs on.
// A wrong class or flag is only recorded, and the next row follows.
void expectElements(World& world, const std::vector<Element>& table) {
    for (const auto& e : table) {
        SCOPED_TRACE(e.path);
        SceneObject* o = world.findPath(e.path);
        ASSERT_NE(o, nullptr) << "missing";
        EXPECT_NE(o->getByClassName(e.component), nullptr) << "no " << e.component;
        EXPECT_EQ(o->activeSelf(), e.storedActive);
    }
}

// Turns a list of load messages into text for a failure report, one to a line; an empty list gives
// an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines)
        all += l + "\n";
    return all;
}

TEST(MenuScene, LoadsCleanlyWithEveryScreenElement) {
    World world(WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false});
    const auto errors = world.loadSceneNow("Menu");
    // Errors end the test here, since the rest reads objects of the scene; warnings below are only
    // recorded.
    ASSERT_TRUE(errors.empty()) << joined(errors);
    EXPECT_TRUE(world.loadWarnings().empty()) << joined(world.loadWarnings());

    // The cross-scene flags come first in the file, so they exist before any menu behaviour is created;
    // once loaded they survive scene loads.
    std::ifstream file(std::string(HEX_ASSET_DIR) + "/scenes/Menu.json");
    // Reads the scene file itself, because the order of objects in it is what matters and the
    // loaded world is asked by name only. The auto copies the element out before the parsed
    // document, a temporary, is gone.
    const auto first = nlohmann::json::parse(file)["objects"][0];
    // The comparison is deep, so an added field or a second component on the first object fails it
    // as well; the order of keys within an object does not matter.
    EXPECT_EQ(first,
              nlohmann::json::parse(
                  R"({"name": "scriptJustPouDEuBool", "components": [{"class": "scriptJustPouDEuBool"}]})"));
    SceneObject* flags = world.findByName("scriptJustPouDEuBool");
    ASSERT_NE(flags, nullptr);
    EXPECT_NE(flags->getByClassName("scriptJustPouDEuBool"), nullptr);

    // The flags are checked straight after loading, with no frame run by this test, so they show
    // the scene before play has moved anything.
    expectElements(world, {
                              {"Camera", "Camera", true},
                              {"Menu", "Canvas", true},
                              {"Menu/Title", "Text", true},
                              {"Menu/Play", "Button", true},
                              {"Menu/Video", "Button", true},
                              {"Menu/Quit", "Button", true},
                              {"Menu/Shop", "Image", false},
                              {"Menu/Shop/EyeWarning", "Image", true},
                              {"Menu/Shop/Legendary", "Image", true},
                              {"Menu/Shop/Difficulty", "Button", true},
                              {"Menu/Shop/Difficulties", "UiRect", false},
                              {"Menu/Shop/Difficulties/Baby", "Button", true},
                              {"Menu/Shop/Difficulties/Normal", "Button", true},
                              {"Menu/Shop/Difficulties/Hard", "Button", true},
                              {"Menu/Shop/Advert", "Button", false},
                              {"Menu/Shop/Coins", "Image", false},
                              {"Menu/Shop/Coins/Label", "Text", true},
                              {"Menu/Shop/Play", "Button", false},
                              {"Menu/Shop/AdvertNotice", "Text", false},
                              {"Menu/Shop/Backdrop", "Image", false},
                              {"Menu/LoadingFull", "Image", false},
                              {"Menu/PictureAndSound/Brightness", "Slider", true},
                              {"Menu/PictureAndSound/Volume", "Slider", true},
                              {"Menu/FirstStart", "Image", false},
                              {"Menu/FirstStart/Mark", "Image", true},
                              {"Menu/FirstStart/Brightness", "Slider", true},
                              {"Menu/FirstStart/Done", "Button", true},
                              {"MenuScripts", "StartGame", true},
                              {"MenuScripts", "BrightnessAndVolume", true},
                              {"Ads", "AdsInitializer", true},
                              {"Ads", "RewardedAdUnit", true},
                          });
    // Every button of the menu calls an operation of the menu's behaviours.
    for (const char* path :
         {"Menu/Play", "Menu/Video", "Menu/Quit", "Menu/Shop/EyeWarning", "Menu/Shop/Legendary",
          "Menu/Shop/Difficulty", "Menu/Shop/Difficulties/Baby", "Menu/Shop/Difficulties/Normal",
          "Menu/Shop/Difficulties/Hard", "Menu/Shop/Advert", "Menu/Shop/Play", "Menu/FirstStart/Done"}) {
        SCOPED_TRACE(path);
        const Button* b = world.findPath(path)->get<Button>();
        // These two checks end the test at the first button without a target or class, because the
        // line after them goes through both. A wrong operation name is only recorded, so one run
        // lists all of them.
        ASSERT_TRUE(b->target);
        ASSERT_NE(b->target->classInfo(), nullptr);
        // The operation is stored as a name and resolved through the target's class, so renaming
        // one in a behaviour without changing the scene shows up here.
        EXPECT_NE(b->target->classInfo()->operation(b->operation), nullptr) << b->operation;
    }
    // The four press poses: an animator flag on the button, a visible pose of its rect.
    for (const auto& [path, flag] :
         std::vector<std::pair<const char*, const char*>>{{"Menu/Shop/EyeWarning", "EysOn"},
                                                          {"Menu/Shop/Legendary", "MuslumOn"},
                                                          {"Menu/Shop/Difficulty", "difcltyOn"},
                                                          {"Menu/Shop/Advert", "watchpubbuttonOn"}}) {
        SCOPED_TRACE(path);
        SceneObject* o = world.findPath(path);
        ASSERT_NE(o->getByClassName("Animator"), nullptr);
        ASSERT_NE(o->getByClassName("UiRectMotion"), nullptr);
        // The cast is unchecked: it relies on the class name asked for and on the null check just
        // above. The motion has to name the same flag as the button's animator pose, or the
        // pressed picture would not follow it.
        EXPECT_EQ(static_cast<UiRectMotion*>(o->getByClassName("UiRectMotion"))->parameter, flag);
    }
    EXPECT_EQ(world.findPath("Menu/Shop/Coins/Label")->get<Text>()->text, "10 co");
}

// gtest builds a new fixture, and so a new world, for each test, so buttons switched on in one
// test are back in their stored state in the next.
class HouseInterface : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test's body from running, so the tests can count on a loaded
    // scene.
    void SetUp() override {
        const auto errors = world.loadSceneNow("InterfacePreview");
        ASSERT_TRUE(errors.empty()) << joined(errors);
        // One frame runs before every test, so the states checked as stored are those after a
        // first frame: a behaviour that showed or hid something at its start would be noticed.
        world.frame(1.0 / 60);
    }
    // Takes a path below Interface; the empty path stands for the interface's root. It returns a
    // reference, where a gtest ASSERT cannot be used, so a missing object throws, and gtest
    // reports that as a failure of the test.
    SceneObject& at(const std::string& path) {
        SceneObject* o = world.findPath("Interface/" + path);
        if (!o) throw std::runtime_error("no object Interface/" + path);
        return *o;
    }
    World world{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
};

TEST_F(HouseInterface, LoadsWithFixedPaths) {
    EXPECT_TRUE(world.loadWarnings().empty()) << joined(world.loadWarnings());

    auto* boss = at("").getByClassName("InputBoss");
    ASSERT_NE(boss, nullptr);
    // Compares addresses: the stored reference must lead to the very Joystick component at this
    // path, not just to some joystick.
    EXPECT_EQ(static_cast<InputBoss*>(boss)->joystickMobile.get(), at("Joystick").get<Joystick>());

    auto* slider = at("Sensitivity").get<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minValue, 1);
    EXPECT_EQ(slider->maxValue, 20);
    EXPECT_EQ(slider->value, 10);
    ASSERT_NE(at("Crouch").get<Button>(), nullptr);
    ASSERT_NE(at("Crouch/Icon").get<Image>(), nullptr);
    EXPECT_EQ(at("Crouch/Icon").get<Image>()->sprite, Sprite::named("stand"));
    // The use button's own Image is its picture: switching it off hides the hand and stops presses.
    EXPECT_EQ(at("Use").get<Image>()->sprite, Sprite::named("hand"));
    // The house's loading picture waits with its Image off, so it never covers the game by itself.
    EXPECT_FALSE(at("Loading").get<Image>()->enabled());
}

TEST_F(HouseInterface, ElementsAreStoredAsTheGameExpects) {
    // Loading is active in this table although its Image is off: the object's flag and the
    // component's enabled state are separate, and LoadsWithFixedPaths checks the second.
    expectElements(world, {
                              {"Interface/Joystick", "Joystick", true},
                              {"Interface/Crosshair", "Image", true},
                              {"Interface/Prompt", "Text", false},
                              {"Interface/PickUpNotice", "Text", false},
                              {"Interface/Days", "Image", true},
                              {"Interface/Days/Count", "Text", true},
                              {"Interface/Sensitivity", "Slider", true},
                              {"Interface/EyeWarning", "Image", false},
                              {"Interface/SecurityLabel1", "Text", false},
                              {"Interface/SecurityLabel2", "Text", false},
                              {"Interface/SecurityLabel3", "Text", false},
                              {"Interface/Special", "Button", false},
                              {"Interface/Drop", "Button", false},
                              {"Interface/Use", "Button", false},
                              {"Interface/Crouch", "Button", true},
                              {"Interface/HoldDoubleBed", "Button", false},
                              {"Interface/HoldBloodBed", "Button", false},
                              {"Interface/HoldPrisonBed", "Button", false},
                              {"Interface/HoldBox", "Button", false},
                              {"Interface/PauseButton", "Button", true},
                              {"Interface/DesktopHint/Text", "Text", true},
                              {"Interface/AdvertNotice", "Text", false},
                              {"Interface/JumpScare", "Image", false},
                              {"Interface/JumpScareWardrobe", "Image", false},
                              {"Interface/JumpScarePrisonBed", "Image", false},
                              {"Interface/JumpScareDoubleBed", "Image", false},
                              {"Interface/JumpScareBloodBed", "Image", false},
                              {"Interface/JumpScareBox", "Image", false},
                              {"Interface/Blood/Tint", "Image", true},
                              {"Interface/BlackCard", "Image", false},
                              {"Interface/BlackCard/Label", "Text", true},
                              {"Interface/BlackCard/DaysLeft/Count", "Text", true},
                              {"Interface/BlackImage", "Image", false},
                              {"Interface/TheEnd", "Image", false},
                              {"Interface/TheEnd/Home", "Button", true},
                              {"Interface/TheEnd/Advert", "Button", true},
                              {"Interface/EscapeEnd", "Image", false},
                              {"Interface/PausePanel", "Panel", false},
                              {"Interface/PausePanel/Resume", "Button", true},
                              {"Interface/PausePanel/Menu", "Button", true},
                              {"Interface/PausePanel/Advert", "Button", true},
                              {"Interface/PausePanel/WatchAdvert", "Animator", true},
                              {"Interface/PausePanel/Brightness", "Slider", true},
                              {"Interface/PausePanel/Volume", "Slider", true},
                              {"Interface/PausePanel/AreYouSure", "Panel", false},
                              {"Interface/PausePanel/AreYouSure/Yes", "Button", true},
                              {"Interface/PausePanel/AreYouSure/No", "Button", true},
                              {"Interface/Loading", "Image", true},
                          });
    // Blood is checked apart from the table because only its flag matters here. Its child Tint is
    // stored active, so showing Blood is enough to show the tint.
    EXPECT_FALSE(at("Blood").activeSelf());
}

// The controls hint (stored hidden) is drawn under every scare and panel (later children draw on top).
TEST_F(HouseInterface, HintUnderEveryScareAndPanel) {
    EXPECT_FALSE(at("DesktopHint").activeSelf());
    const auto& children = at("").children();
    // Gives a name's place among the interface's direct children, which is their drawing order;
    // deeper objects are not searched.
    const auto index = [&](const std::string& name) {
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i]->name == name) return i;
        ADD_FAILURE() << "no " << name;
        // A missing name has already failed the test, so 0 is only a filler. It is written as a
        // size_t because both returns of the lambda must have the same type.
        return std::size_t(0);
    };
    for (const char* over :
         {"JumpScare", "JumpScareWardrobe", "JumpScarePrisonBed", "JumpScareDoubleBed", "JumpScareBloodBed",
          "JumpScareBox", "Blood", "BlackCard", "BlackImage", "TheEnd", "EscapeEnd", "PausePanel", "Loading"})
        EXPECT_LT(index("DesktopHint"), index(over)) << over;
}

TEST_F(HouseInterface, ThumbControlsAreLargeAndApart) {
    // Everything that can be on screen at once during play (one hold button stands for the four, which
    // share a spot because only one place's zone holds the player at a time).
    const std::vector<std::string> controls = {"Joystick", "Days",   "Sensitivity", "Special",    "Drop",
                                               "Use",      "Crouch", "HoldBox",     "PauseButton"};
    // Special, Drop, Use and HoldBox are stored hidden, so all nine are switched on to measure the
    // fullest screen.
    for (const auto& name : controls)
        at(name).setActive(true);
    // Lets the interface run once with all of them shown before their rects are read.
    world.frame(1.0 / 60);
    const Ui& ui = world.system<Ui>();
    const Screen& screen = world.screen();
    // Filled in the order of controls, so one index gives both the rect and its name below. The
    // checks in the loop are EXPECTs, so a failing control still adds its rect and the two lists
    // stay in step.
    std::vector<Rect> rects;
    for (const auto& name : controls) {
        SCOPED_TRACE(name);
        const Rect r = ui.screenRect(at(name));
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        // Half a unit of slack is allowed at the right and bottom edges, none at the left and top.
        EXPECT_LE(r.x + r.w, screen.width + 0.5f);
        EXPECT_LE(r.y + r.h, screen.height + 0.5f);
        if (name != "Days" && name != "Sensitivity") {
            // The shorter side counts: a button of 200 by 80 fails, since 80 is under 90. Days, a
            // picture, and the Sensitivity slider are exempt.
            EXPECT_GE(std::min(r.w, r.h), 90) << "too small for a thumb";
        }
        rects.push_back(r);
    }
    // Starting j after i takes each pair once and never a control with itself; nine controls make
    // 36 pairs.
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const Rect &a = rects[i], &b = rects[j];
            // Two rects are apart when one ends before the other begins on either axis. Touching
            // edges pass: with a from x 0 to 100 and b starting at 100, 100 <= 100 holds.
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << controls[i] << " overlaps " << controls[j];
        }
    // Only HoldBox went through the overlap check, so the other three must start at exactly its
    // corner for that result to speak for them. Their sizes are not compared. They are still
    // hidden when measured.
    for (const char* hold : {"HoldDoubleBed", "HoldBloodBed", "HoldPrisonBed"}) {
        const Rect r = ui.screenRect(at(hold)), box = ui.screenRect(at("HoldBox"));
        EXPECT_EQ(r.x, box.x) << hold;
        EXPECT_EQ(r.y, box.y) << hold;
    }
}

// The carried items in the order of the carried-item flags: template prefix, tag in the house, and the
// name of a thrown copy.
struct Item {
    // Prefix of two template names: " in house" is added for the lying item and " in hand" for the
    // held one.
    const char* model;
    // Compared exactly, trailing spaces included: "TourneVis " ends in one, "CleElectric  " in
    // two. Trimming them here would break the match.
    const char* tag;
    // Must end in "(Clone)", since the thrown template's name is found by cutting that many
    // characters off.
    const char* copyName;
};
// The three names are written out because none follows from another: the scissors have the tag
// "Mgas" but the copy name "mi9as(Clone)", and the triangle's copy name has spaces its tag lacks.
const Item kItems[] = {
    {"Fuse", "Fuse", "Fuse (Clone)"},
    {"Screwdriver", "TourneVis ", "TourneVis (Clone)"},
    {"Water key", "CleEau ", "CleEau (Clone)"},
    {"Pump switch", "CleElectric  ", "CleElectric  (Clone)"},
    {"Washbasin key", "CleLavaboo ", "CleLavaboo (Clone)"},
    {"Prison key", "ClePrison ", "ClePrison (Clone)"},
    {"Hammer", "Hammer ", "Hammer (Clone)"},
    {"Special item", "Musilimun ", "Musilimun (Clone)"},
    {"Stone square", "ObjectCare ", "ObjectCare (Clone)"},
    {"Stone ring", "ObjectCercle", "ObjectCercle (Clone)"},
    {"Stone triangle", "ObjectTriangle", "Object Triangle  (Clone)"},
    {"Scissors", "Mgas", "mi9as(Clone)"},
    {"Pail", "Sou", "sou(Clone)"},
};

class Templates : public ::testing::Test {
  protected:
    // The Menu scene is enough here: templates are looked up in the world by name, so the house
    // need not be loaded.
    void SetUp() override { ASSERT_TRUE(world.loadSceneNow("Menu").empty()); }
    // Returns null after recording the failure, because a function with a result cannot use
    // ASSERT; callers check for null before going on.
    SceneObject* spawn(const std::string& name) {
        const Template* t = world.templates().find(name);
        if (!t) {
            ADD_FAILURE() << "no template \"" << name << "\"";
            return nullptr;
        }
        return world.spawn(*t);
    }
    World world{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
};

TEST_F(Templates, ItemsLieHoldAndThrow) {
    // The layer separates the held item from the rest: the in-hand model must be on it, the lying
    // item and the witch must not.
    const int ignored = LayerNames::instance().find("IngoreDetect");
    for (const Item& item : kItems) {
        SCOPED_TRACE(item.model);
        const std::string model = item.model;

        SceneObject* lying = spawn(model + " in house");
        ASSERT_NE(lying, nullptr);
        EXPECT_EQ(lying->tag, item.tag);
        EXPECT_NE(lying->layer, ignored);
        ASSERT_NE(lying->get<BoxCollider>(), nullptr);
        // Solid, because a raycast that ignores triggers would pass through a trigger collider.
        EXPECT_FALSE(lying->get<BoxCollider>()->isTrigger);
        ASSERT_NE(lying->get<Rigidbody>(), nullptr);
        // A kinematic body stays where the house puts it, untouched by gravity and pushes; the
        // thrown copy below must not be kinematic, so that it falls.
        EXPECT_TRUE(lying->get<Rigidbody>()->isKinematic);
        EXPECT_FALSE(lying->children().empty()) << "no model";

        SceneObject* held = spawn(model + " in hand");
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->layer, ignored);
        // Without a collider and a body, the item in hand cannot bump into things or be moved by
        // the physics while it is carried.
        EXPECT_EQ(held->get<BoxCollider>(), nullptr);
        EXPECT_EQ(held->get<Rigidbody>(), nullptr);
        EXPECT_FALSE(held->children().empty()) << "no model";

        const std::string copyName = item.copyName;
        // Cuts the seven characters of "(Clone)" and keeps any space before them: "Fuse (Clone)"
        // has 12, leaving the 5 of "Fuse " with its space, while "mi9as(Clone)" leaves "mi9as".
        // The spawned object must then carry the full copy name again.
        SceneObject* thrown = spawn(copyName.substr(0, copyName.size() - std::string("(Clone)").size()));
        ASSERT_NE(thrown, nullptr);
        EXPECT_EQ(thrown->name, copyName);
        // The same tag as the lying item, so a dropped item is still known as the one that was
        // taken.
        EXPECT_EQ(thrown->tag, item.tag);
        ASSERT_NE(thrown->get<BoxCollider>(), nullptr);
        ASSERT_NE(thrown->get<Rigidbody>(), nullptr);
        EXPECT_FALSE(thrown->get<Rigidbody>()->isKinematic);
    }
}

TEST_F(Templates, WitchIsATallFigure) {
    SceneObject* witch = spawn("Witch");
    ASSERT_NE(witch, nullptr);
    auto* capsule = witch->get<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    // Bounds on both sides: tall enough for the figure, yet no higher than 2.1.
    EXPECT_GE(capsule->height, 1.8f);
    EXPECT_LE(capsule->height, 2.1f);
    EXPECT_NE(witch->layer, LayerNames::instance().find("IngoreDetect"));
    EXPECT_NE(witch->get<AudioSource>(), nullptr);
    EXPECT_NE(witch->getByClassName("NavMeshAgent"), nullptr);

    // The path starts below the witch herself, so her own name is not part of it.
    SceneObject* head = witch->findPath("Body/Neck/Head");
    ASSERT_NE(head, nullptr);
    // The limit is on the absolute height, not one relative to her; it takes her to stand at y 0,
    // as spawn is given no position.
    EXPECT_GT(head->transform().position().y, 1.5f);
    SceneObject* ray = witch->findPath("PointRyacast");
    ASSERT_NE(ray, nullptr);
    // The ray runs along the object's local down axis. Unrotated it would be (0, -1, 0), whose dot
    // with ahead is 0; turned by -90 degrees about x it becomes (0, 0, 1), and the dot is 1.
    const Vec3 along = -(ray->transform().rotation() * Vec3{0, 1, 0});
    // 0.99 is the cosine of about 8 degrees, the most the ray may stray from straight ahead.
    EXPECT_GT(glm::dot(along, Vec3{0, 0, 1}), 0.99f) << "the door ray must point ahead";
    EXPECT_GT(ray->transform().position().y, 0.5f);
}

} // namespace
} // namespace hex
