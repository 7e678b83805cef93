// The pick-up notice: the label of the item in hand, and its fade.
#include "game/interaction/tests/item_room.h"

namespace items_test {
namespace {

// In item index order, because setFlag and carryOnly use the same index as the labels and Taking's
// own table.
const char* const kFlags[Taking::kItemCount] = {
    "TakeFuse",           "TakeTourneVis", "TakeCleEau",    "TakeCleElectric", "TakeCleLavaboo",
    "TakeClePrison",      "TakeHammer",    "TakeMusilimun", "TakeObjectCare",  "TakeObjectCercle",
    "TakeObjectTriangle", "Takemgas",      "Takesou"};

struct Notice : ItemRoom {
    ScriptTextQaundTuPrendLesCle* notice = nullptr;
    void SetUp() override {
        ItemRoom::SetUp();
        notice = w.findFirst<ScriptTextQaundTuPrendLesCle>();
    }
    // Sets one carried-item flag the way the console does.
    void setFlag(int i, bool on) {
        ResolveContext ctx;
        ctx.world = &w;
        // Setting a field returns an error text, and an empty one means success. A failed ASSERT
        // here leaves only this helper, not the test that called it.
        ASSERT_EQ(taking->classInfo()->field(kFlags[i])->set(*taking, Value(on), ctx), "");
    }
    // An index of -1 matches no item and so clears every flag. No frame runs between the writes,
    // so the notice sees only the final set.
    void carryOnly(int i) {
        for (int j = 0; j < Taking::kItemCount; ++j)
            setFlag(j, j == i);
    }
    float opacity() const { return noticeText().color.a; }
    bool shown() const { return w.findPath("Interface/PickUpNotice")->activeSelf(); }
};

TEST_F(Notice, NamesTheItemInHandByTheFirstSetFlag) {
    const char* const labels[Taking::kItemCount] = {"Fuse",
                                                    "Screwdriver",
                                                    "Key to water system",
                                                    "water pump switch",
                                                    "Fauct key",
                                                    "Prison key",
                                                    "Hammer",
                                                    "Legendary",
                                                    "The stone square",
                                                    "The stone ring",
                                                    " The stone triangle",
                                                    "Scissors",
                                                    "Pail"};
    for (int i = 0; i < Taking::kItemCount; ++i) {
        carryOnly(i);
        // Two frames are needed: the fade begins by hiding the label in the first, and it is shown
        // in the next.
        w.advanceFrames(2);
        EXPECT_EQ(noticeText().text, labels[i]);
        EXPECT_TRUE(shown()) << labels[i];
    }
    carryOnly(9);
    setFlag(3, true); // two at once: the earlier flag wins
    w.advanceFrames(1);
    EXPECT_EQ(noticeText().text, "water pump switch");
}

TEST_F(Notice, ShowsFullyThenFadesOverThreeSeconds) {
    EXPECT_FALSE(shown()) << "hidden before anything is carried";
    carryOnly(6);
    w.advanceFrames(1);
    EXPECT_EQ(noticeText().text, "Hammer");
    EXPECT_FALSE(shown()) << "the fade begins by hiding it";
    w.advanceFrames(1);
    EXPECT_TRUE(shown());
    w.advanceSeconds(0.1);
    EXPECT_FLOAT_EQ(opacity(), 1);
    // The label stays full for 0.2 s and then fades over 3 s. About 1.74 s after the pick-up,
    // (1.74 - 0.2) / 3 or roughly half of the opacity is gone; another 1.6 s passes the end at 3.2
    // s.
    w.advanceSeconds(0.1 + 1.5);
    EXPECT_NEAR(opacity(), 0.5f, 0.03f);
    w.advanceSeconds(1.6);
    EXPECT_FLOAT_EQ(opacity(), 0);
    EXPECT_FALSE(notice->classInfo()->field("fadeSequence")->get(*notice).asBool());

    // Dropped: no text and the label hidden; taken again, the old opacity 0 holds for 0.2 s.
    carryOnly(-1);
    w.advanceFrames(3);
    EXPECT_EQ(noticeText().text, "");
    EXPECT_FALSE(shown());
    carryOnly(6);
    w.advanceSeconds(0.15);
    EXPECT_FLOAT_EQ(opacity(), 0);
    // This makes 0.25 s in all, 0.05 s into the new fade, so the opacity is about 1 - 0.05 / 3 =
    // 0.98.
    w.advanceSeconds(0.1);
    EXPECT_GT(opacity(), 0.95f);
}

TEST_F(Notice, ANewItemStopsTheFadeOfTheOldOne) {
    carryOnly(6);
    w.advanceSeconds(1.7);
    const float mid = opacity();
    EXPECT_NEAR(mid, 0.5f, 0.03f);
    carryOnly(12);
    w.advanceFrames(1);
    EXPECT_EQ(noticeText().text, "Pail");
    EXPECT_EQ(notice->runningSequences(), 1u);
    // With the frame before it this is 0.17 s, still inside the new hold of 0.2 s. An old fade
    // still running would have taken off about 0.06 more by now.
    w.advanceSeconds(0.15);
    EXPECT_FLOAT_EQ(opacity(), mid) << "the old fade no longer writes";
    // About 1.77 s after the change, (1.77 - 0.2) / 3 = 0.52 is gone, which leaves 0.48 and fits
    // the tolerance.
    w.advanceSeconds(1.6);
    EXPECT_NEAR(opacity(), 0.5f, 0.03f) << "the new one fades from the top";
}

} // namespace
} // namespace items_test
