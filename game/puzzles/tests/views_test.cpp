// The item layouts drawn at the start, the security cameras and the escape cut-scene.
#include <array>
#include <map>

#include "game/puzzles/BebNfak.h"
#include "game/puzzles/ButtonSwitchCamera.h"
#include "game/puzzles/tests/puzzle_room.h"
#include "game/puzzles/testttt.h"
#include "game/state/scriptJustPouDEuBool.h"

namespace puzzles_test {
namespace {

// ------------------------------------------------------------------ the layouts

// Thirteen items and four layouts of thirteen places built in code: layout N puts item i at (N, 0, i).
struct Layouts : ::testing::Test {
    World w{WorldOptions{.echoLog = false}};
    testttt* layouts = nullptr;
    std::vector<SceneObject*> items;

    void SetUp() override {
        SceneObject& holder = w.createObject("Layouts");
        layouts = &holder.add<testttt>();
        for (int i = 0; i < testttt::kItems; ++i) {
            SceneObject& item = w.createObject("Item " + std::to_string(i));
            items.push_back(&item);
            layouts->keys.push_back(item.ref());
        }
        // Pointers to the four lists let the loops fill layout n as lists[n - 1]; place i of
        // layout 3 lies at (3, 0, i).
        const std::array lists{&layouts->TransormKeysNem1, &layouts->TransormKeysNem2,
                               &layouts->TransormKeysNem3, &layouts->TransormKeysNem4};
        for (int n = 1; n <= 4; ++n)
            for (int i = 0; i < testttt::kItems; ++i) {
                SceneObject& place = w.createObject("Place " + std::to_string(n) + "/" + std::to_string(i));
                place.transform().setPosition({float(n), 0, float(i)});
                lists[std::size_t(n - 1)]->push_back(Ref<Transform>(&place.transform(), place.lifeBlock()));
            }
    }
    // Puts the items back at the start (x 0, turned, item 3 hidden), draws with `seed` and returns the
    // layout they were moved to (0: none), checking that all thirteen agree.
    int draw(std::uint64_t seed) {
        // Height 5 marks an item as not moved: every place lies at height 0, so an item left
        // behind shows in y as well as in x.
        for (int i = 0; i < testttt::kItems; ++i) {
            items[std::size_t(i)]->transform().setPosition({0, 5, float(i)});
            items[std::size_t(i)]->transform().setEulerAngles({0, 45, 0});
        }
        items[3]->setActive(false);
        // The seed fixes the draw, so a failing seed can be repeated.
        w.random().seed(seed);
        // Start is called directly and draws anew each time; no frame runs in these tests, so
        // nothing else moves the items.
        layouts->Start();
        // Layout N puts its items at x = N, so the first item's x names the layout and 0 means
        // that it stayed.
        const int layout = int(std::lround(items[0]->transform().position().x));
        for (int i = 0; i < testttt::kItems; ++i) {
            const Vec3 p = items[std::size_t(i)]->transform().position();
            EXPECT_NEAR(p.x, float(layout), 1e-5f) << "item " << i;
            EXPECT_NEAR(p.z, float(i), 1e-5f) << "item " << i;
            EXPECT_NEAR(p.y, layout ? 0.0f : 5.0f, 1e-5f) << "item " << i;
            EXPECT_NEAR(items[std::size_t(i)]->transform().eulerAngles().y, 45, 1e-3f)
                << "only positions change";
        }
        EXPECT_FALSE(items[3]->activeSelf()) << "shown or not as the scene set it";
        return layout;
    }
};

TEST_F(Layouts, EachDrawnAQuarterAndLogged) {
    std::map<int, int> drawn;
    constexpr int kDraws = 800;
    // Fixed seeds make the outcome the same on each run, given the same generator. Of 800 draws
    // each layout should get about 200, and the 0.05 allowed at the ratio check accepts 160 to
    // 240.
    for (int s = 0; s < kDraws; ++s) {
        const std::size_t lines = w.log().lines().size();
        const int layout = draw(std::uint64_t(s) * 7919 + 1);
        ++drawn[layout];
        // Each draw adds exactly one line, the layout's number alone, so the last line belongs to
        // this draw.
        ASSERT_EQ(w.log().lines().size(), lines + 1);
        EXPECT_EQ(w.log().lines().back(), std::to_string(layout));
    }
    ASSERT_EQ(drawn.size(), 4u);
    for (auto [layout, count] : drawn) {
        EXPECT_GE(layout, 1);
        EXPECT_NEAR(double(count) / kDraws, 0.25, 0.05) << "layout " << layout;
    }
}

TEST_F(Layouts, AnEmptyLayoutMovesNothing) {
    layouts->TransormKeysNem4.clear();
    layouts->TransormKeysNem2.clear();
    int fourth = 0;
    for (int s = 0; s < 200; ++s) {
        const int layout = draw(std::uint64_t(s) + 11);
        // Layout 0 means that an empty list was drawn; only the log then tells whether it was 2 or
        // 4.
        if (layout == 0) {
            const std::string& line = w.log().lines().back();
            EXPECT_TRUE(line == "2" || line == "4") << line;
            fourth += line == "4";
        } else {
            EXPECT_TRUE(layout == 1 || layout == 3) << layout;
        }
    }
    EXPECT_GT(fourth, 0) << "layout 4 was drawn and moved nothing";
    for (const auto& line : w.log().lines())
        EXPECT_EQ(line.find("is not set"), std::string::npos) << "an empty layout is no fault";
}

TEST_F(Layouts, AShortLayoutIsToldAndStopsWhereItEnds) {
    // All four lists are cut, so that whichever layout the seed draws has only places 0 to 4 for
    // the thirteen items.
    for (auto* list : {&layouts->TransormKeysNem1, &layouts->TransormKeysNem2, &layouts->TransormKeysNem3,
                       &layouts->TransormKeysNem4})
        list->resize(5);
    w.random().seed(3);
    layouts->Start();
    EXPECT_NE(items[4]->transform().position().x, 0) << "the places it has are used";
    EXPECT_EQ(items[5]->transform().position().x, 0);
    // Items 5 to 12 have no place, yet one line is told and not eight: the layout stops at the
    // first gap.
    int told = 0;
    for (const auto& l : w.log().lines())
        told += l.find("is not set; the step is skipped") != std::string::npos;
    EXPECT_EQ(told, 1);
}

// ------------------------------------------------------------------ the security cameras

struct Cameras : PuzzleRoom {
    ButtonSwitchCamera& cameras() { return behaviour<ButtonSwitchCamera>("ButonSwitchCamera"); }
    // The camera and the label shown, by number (0: none); fails when more than one is.
    int showing() {
        int shownCamera = 0, shownLabel = 0, count = 0;
        for (int i = 1; i <= 3; ++i) {
            if (shown("Cameras/camera" + std::to_string(i))) shownCamera = i, ++count;
            if (shown("Interface/SecurityLabel" + std::to_string(i))) shownLabel = i, ++count;
        }
        // Two is one camera plus its label; the equality below catches a pair that does not match.
        EXPECT_LE(count, 2);
        EXPECT_EQ(shownCamera, shownLabel) << "a camera with its own label";
        return shownCamera;
    }
    // The player at a distance from the switch, on its level.
    void standFromSwitch(float distance) {
        // The switch is taken to be 0.98 above the player, so the sideways offset is the other leg
        // of the triangle: for 1.5 it is sqrt(2.25 - 0.96), about 1.14. The distance must not be
        // below 0.98, or the root has no real value.
        const Vec3 s = at("ButonSwitchCamera").transform().position();
        putPlayer({s.x + std::sqrt(distance * distance - 0.98f * 0.98f), 0.02f, s.z});
    }
};

TEST_F(Cameras, EachUseShowsTheNextCameraAloneWithAClick) {
    standFromSwitch(1.5f);
    EXPECT_EQ(showing(), 0) << "every view starts hidden";
    // The first use shows camera 2, not 1, and after 3 the round starts again at 1.
    for (int expected : {2, 3, 1, 2}) {
        cameras().SwitchCameras();
        EXPECT_EQ(showing(), expected);
        w.advanceFrames(1);
        EXPECT_EQ(showing(), expected) << "and stays while he is near";
    }
    EXPECT_EQ(sounds("ButonSwitchCamera", "camera_click"), 4) << "whatever the source is doing";
}

TEST_F(Cameras, TheViewsGoDarkBeyondFiveAndTheNextUseGoesOn) {
    standFromSwitch(1.5f);
    cameras().SwitchCameras();
    ASSERT_EQ(showing(), 2);
    // Just under 5, since the root and the sum may round a distance of exactly 5 to either side of
    // the limit.
    standFromSwitch(5.0f - 1e-3f);
    EXPECT_EQ(showing(), 2) << "at 5 the views stay";
    standFromSwitch(5.05f);
    EXPECT_EQ(showing(), 0) << "beyond 5 they go dark";
    standFromSwitch(2);
    EXPECT_EQ(showing(), 0) << "and stay dark until the next use";
    cameras().SwitchCameras();
    // The use goes on from camera 2 to 3: going dark hides the views without resetting the count.
    EXPECT_EQ(showing(), 3);
}

TEST_F(Cameras, OutOfRangeIndexesShowNothing) {
    // Indexes count from 0, so 3 is the first past the three cameras.
    for (int index : {-1, 3, 7})
        cameras().EnableCameraAtIndex(index);
    EXPECT_EQ(showing(), 0);
}

struct CamerasWithTheIntro : Cameras {
    // Hidden before the first frame, the player cannot be found when the behaviours start.
    void beforeFirstFrame() override { player().setActive(false); }
};

TEST_F(CamerasWithTheIntro, FindThePlayerOnceHeIsShown) {
    cameras().SwitchCameras();
    player().transform().setPosition({200, 0.02f, 0});
    w.advanceFrames(2);
    EXPECT_EQ(showing(), 2) << "no player yet: no distance";
    player().setActive(true);
    w.advanceFrames(2);
    EXPECT_EQ(showing(), 0) << "found, and far away";
}

// ------------------------------------------------------------------ the escape

struct Escape : PuzzleRoom {};

TEST_F(Escape, EndImageThenMenuChoicesKept) {
    auto* flags = w.findFirst<scriptJustPouDEuBool>();
    flags->TuAsAcheterEys = true;
    flags->TuAsAcheterMusluman = true;
    flags->HardMode = true;
    EXPECT_FALSE(shown("Sehra"));
    EXPECT_FALSE(shown("Cameras/Cut-scene"));
    EXPECT_FALSE(shown("Interface/EscapeEnd"));
    const double t0 = w.time();
    behaviour<BebNfak>("BebNfak").LoadCutScene();
    EXPECT_TRUE(flag("BebNfak", "bebNfa9On"));
    EXPECT_EQ(sounds("BebNfak", "door_creak_long") + sounds("BebNfak", "jumpscare_sting"), 2);
    for (const char* gone : {"Interface/Joystick", "Interface/Use", "Interface/Crouch", "Player"})
        EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_TRUE(shown("Sehra"));
    EXPECT_TRUE(shown("Cameras/Cut-scene"));
    // The pairs of times bracket the steps: the end image comes between 4.65 and 4.75 s, the menu
    // between 9.65 and 9.8 s after the start.
    until(t0, 4.65);
    EXPECT_FALSE(shown("Interface/EscapeEnd"));
    until(t0, 4.75);
    EXPECT_TRUE(shown("Interface/EscapeEnd"));
    EXPECT_FALSE(at("Interface/PauseButton").activeSelf());
    until(t0, 9.65);
    EXPECT_EQ(w.activeScene().name(), "PuzzleRoom");
    until(t0, 9.8);
    ASSERT_EQ(w.activeScene().name(), "Menu");
    // Looked up again because the scene has changed and the earlier pointer was taken in the one
    // that was left.
    flags = w.findFirst<scriptJustPouDEuBool>();
    ASSERT_NE(flags, nullptr);
    EXPECT_TRUE(flags->TuAsAcheterEys && flags->TuAsAcheterMusluman && flags->HardMode) << "nothing cleared";
}

} // namespace
} // namespace puzzles_test
