// The key sets: one of four is drawn and shown when the house starts.
#include <array>

#include <gtest/gtest.h>

#include "game/interaction/LesclesRandom.h"

namespace {

using namespace hex;

struct KeySets : ::testing::Test {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    std::array<SceneObject*, 4> sets{};
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            sets[i] = &w.createObject("LesCles" + std::to_string(i + 1));
            sets[i]->setActive(false); // the house stores them all off
        }
    }
    // A fresh draw, as at a new load of the house: the index of the set shown, -1 unless exactly one.
    int draw() {
        SceneObject& o = w.createObject("Keys");
        auto& k = o.add<LesclesRandom>();
        k.LesCles1 = Ref<SceneObject>(sets[0]);
        k.LesCles2 = Ref<SceneObject>(sets[1]);
        k.LesCles3 = Ref<SceneObject>(sets[2]);
        k.LesCles4 = Ref<SceneObject>(sets[3]);
        w.advanceFrames(1);
        w.removeNow(o);
        int shown = -1, count = 0;
        for (int i = 0; i < 4; ++i)
            if (sets[i]->activeSelf()) shown = i, ++count;
        return count == 1 ? shown : -1;
    }
};

TEST_F(KeySets, ExactlyOneIsShownEachAboutAQuarterOfTheTime) {
    w.random().seed(2024);
    std::array<int, 4> times{};
    for (int n = 0; n < 4000; ++n) {
        const int k = draw();
        ASSERT_GE(k, 0) << "draw " << n;
        ++times[k];
    }
    for (int t : times)
        EXPECT_NEAR(t, 1000, 110); // four standard deviations
}

TEST_F(KeySets, AMissingSetIsSkippedWithOneLogLine) {
    SceneObject& o = w.createObject("Keys");
    auto& k = o.add<LesclesRandom>();
    k.LesCles1 = Ref<SceneObject>(sets[0]);
    k.LesCles2 = Ref<SceneObject>(sets[1]);
    k.LesCles4 = Ref<SceneObject>(sets[3]);
    w.log().clear();
    w.advanceFrames(1);
    EXPECT_EQ(w.log().lines().size(), 1u);
    EXPECT_LE(sets[0]->activeSelf() + sets[1]->activeSelf() + sets[3]->activeSelf(), 1);
}

} // namespace
