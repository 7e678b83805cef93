// The cross-scene flags survive scene loads; a second copy removes itself and never touches them.
#include <gtest/gtest.h>

#include "game/state/scriptJustPouDEuBool.h"

namespace {

// Drives real scene loads in a world built afresh for each test, while
// scriptJustPouDEuBool::Instance is static and outlasts them all. load() puts a scene in place at
// once; the tests then step frames, because Awake settles which copy lives during the load and
// Start clears the flags only once frames run. setAll, all and none write and read the five flags
// together.
struct Flags : ::testing::Test {
    hex::World w{hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    void load(const std::string& scene) { ASSERT_TRUE(w.loadSceneNow(scene).empty()); }
    static void setAll(scriptJustPouDEuBool& f, bool v) {
        f.TuAsAcheterEys = f.TuAsAcheterMusluman = f.BabyMode = f.NormalMode = f.HardMode = v;
    }
    static bool all(const scriptJustPouDEuBool& f) {
        return f.TuAsAcheterEys && f.TuAsAcheterMusluman && f.BabyMode && f.NormalMode && f.HardMode;
    }
    static bool none(const scriptJustPouDEuBool& f) {
        // Not the opposite of all(): with one flag set and four clear, both return false.
        return !f.TuAsAcheterEys && !f.TuAsAcheterMusluman && !f.BabyMode && !f.NormalMode && !f.HardMode;
    }
};

TEST_F(Flags, ClearedBeforeTheFirstFrame) {
    load("Menu");
    auto* f = w.findFirst<scriptJustPouDEuBool>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(scriptJustPouDEuBool::Instance.get(), f);
    setAll(*f, true); // whatever the scene or another creation call set
    w.advanceFrames(1);
    EXPECT_TRUE(none(*f));
    // Start has run by now, so these values must last; a second clearing in the next five frames
    // would fail the check.
    setAll(*f, true);
    w.advanceFrames(5);
    EXPECT_TRUE(all(*f)) << "only once";
}

TEST_F(Flags, SurviveTheHouseAndTheReturnToTheMenu) {
    load("Menu");
    w.advanceFrames(1);
    auto* f = w.findFirst<scriptJustPouDEuBool>();
    f->TuAsAcheterEys = true;
    f->HardMode = true;
    w.loadScene("Game");
    w.advanceFrames(1);
    EXPECT_EQ(w.activeScene().name(), "Game");
    EXPECT_EQ(w.findFirst<scriptJustPouDEuBool>(), f) << "the house finds the menu's instance";
    EXPECT_EQ(w.findAll<scriptJustPouDEuBool>().size(), 1u) << "the house's own copy removed itself";

    w.loadScene("Menu");
    w.advanceFrames(3);
    EXPECT_EQ(w.findAll<scriptJustPouDEuBool>().size(), 1u) << "the menu's second copy removed itself";
    EXPECT_EQ(w.findFirst<scriptJustPouDEuBool>(), f);
    EXPECT_TRUE(f->TuAsAcheterEys);
    EXPECT_TRUE(f->HardMode);
    EXPECT_FALSE(f->BabyMode);
    EXPECT_EQ(scriptJustPouDEuBool::Instance.get(), f);
}

TEST_F(Flags, AnInstanceOfAnEndedRunDoesNotBlockANewOne) {
    {
        hex::World old{hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
        ASSERT_TRUE(old.loadSceneNow("Menu").empty());
    }
    // The static handle must read as empty here, or Awake in the next world would take its
    // second-copy branch and remove the only object.
    EXPECT_FALSE(scriptJustPouDEuBool::Instance) << "the instance went with its world";
    load("Menu");
    EXPECT_NE(w.findFirst<scriptJustPouDEuBool>(), nullptr);
}

} // namespace
