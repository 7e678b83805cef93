// Taking, carrying and throwing the items, in a bare room with the real player and templates.
#include <cmath>

#include "engine/physics/collider.h"
#include "game/interaction/tests/item_room.h"
#include "game/tests/allocations.h"

namespace items_test {
namespace {

// Indices into Taking's item table; they must follow its row order.
constexpr int kFuse = 0, kHammer = 6, kSpecial = 7, kPail = 12;

struct TakingItems : ItemRoom {
    // Turns the view toward a point.
    void lookAt(Vec3 p) {
        const Vec3 d = p - cam->transform().position();
        // Yaw 0 looks along +z, and pitch counts downward, hence the minus: a point one unit ahead
        // and one below gives atan2(-1, 1) = -45 degrees, so a pitch of 45.
        look(glm::degrees(std::atan2(d.x, d.z)), -glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))));
    }
    int copies(int i) const {
        int n = 0;
        // The comma makes the visitor return false after adding, so the walk goes on and
        // duplicates are counted, which a lookup by name would not show.
        w.forEachObject([&](SceneObject& o) { return n += o.name == Taking::copyName(i), false; });
        return n;
    }
};

TEST_F(TakingItems, ThrownCopyLandsWithinReach) {
    for (bool crouched : {false, true}) {
        // Shift toggles the posture, so it is called only when the current one differs.
        if (crouched != player->isCrouching) player->Shift();
        for (int i = 0; i < Taking::kItemCount; ++i) {
            SCOPED_TRACE(std::string(kModels[i]) + (crouched ? ", crouched" : ", standing"));
            // The last round left the view turned down to the floor; each throw has to start from
            // the same level view.
            look(0, 0);
            // From its place in the house the first time, as the copy parked by the last round after.
            putInView(copy(i) ? *copy(i) : *item(i));
            taking->Take();
            ASSERT_TRUE(hand(i)->activeSelf());
            const Vec3 feet = player->transform().position();
            taking->Jeter();
            SceneObject* thrown = copy(i);
            ASSERT_NE(thrown, nullptr);
            w.advanceSeconds(2);
            const Vec3 at = thrown->transform().position();
            EXPECT_LT(glm::length(thrown->get<Rigidbody>()->velocity), 0.05f) << "at rest";
            EXPECT_GT(at.y, 0.0f);
            EXPECT_LT(at.y, 0.2f) << "on the floor";
            EXPECT_GT(glm::distance(Vec3(at.x, 0, at.z), Vec3(feet.x, 0, feet.z)), 0.25f) << "tossed ahead";
            EXPECT_LT(glm::distance(player->transform().position(), feet), 1e-3f)
                << "the player was not pushed";
            // Aiming straight at the resting copy leaves distance as the test: the take works only
            // if the copy lies within the probe's 1.7 units.
            lookAt(at);
            taking->Take();
            EXPECT_TRUE(hand(i)->activeSelf()) << "within reach of where it was thrown";
            EXPECT_EQ(copy(i), nullptr);
            // Out of the way of the next throws.
            taking->Jeter();
            // Copies are parked one unit apart, from x = -6 for item 0 to x = 6 for item 12, and
            // the crouched pass picks them up from there.
            copy(i)->transform().setPosition({float(i) - 6, 0.1f, -6});
        }
    }
}

int allCopies(const World& w) {
    int n = 0;
    // Matches the bare ending, since not every copy name has a blank before it, as "mi9as(Clone)"
    // shows.
    w.forEachObject([&](SceneObject& o) { return n += o.name.ends_with("(Clone)"), false; });
    return n;
}

TEST_F(TakingItems, TakeDropAndTakeAgain) {
    takeFromStart(kHammer);
    EXPECT_TRUE(taking->TakeHammer);
    EXPECT_EQ(flagsSet(), 1);
    EXPECT_TRUE(hand(kHammer)->activeSelf());
    EXPECT_EQ(item(kHammer), nullptr) << "gone from its place";
    w.advanceFrames(1);
    EXPECT_TRUE(dropButton().activeSelf());

    // Read before the drop and compared with no frame in between, so the copy has not yet moved
    // from where it was spawned.
    const Vec3 eye = cam->transform().position();
    taking->Jeter();
    EXPECT_EQ(flagsSet(), 0);
    EXPECT_FALSE(hand(kHammer)->activeSelf());
    ASSERT_NE(copy(kHammer), nullptr);
    EXPECT_EQ(copy(kHammer)->name, "Hammer (Clone)");
    EXPECT_LT(glm::distance(copy(kHammer)->transform().position(), eye), 1e-4f) << "thrown from the camera";
    w.advanceFrames(1);
    EXPECT_FALSE(dropButton().activeSelf());

    putInView(*copy(kHammer));
    taking->Take();
    EXPECT_TRUE(taking->TakeHammer);
    EXPECT_EQ(copy(kHammer), nullptr) << "the copy goes";
    taking->Jeter();
    EXPECT_EQ(copies(kHammer), 1) << "a second drop throws a new copy";
}

TEST_F(TakingItems, TakingWhileCarryingThrowsOld) {
    // The pail has a higher index than the hammer, so this also fails if the hammer's flag is set
    // before the pail is dropped.
    takeFromStart(kPail);
    putInView(*item(kHammer));
    const Vec3 eye = cam->transform().position();
    taking->Take();
    EXPECT_TRUE(taking->TakeHammer);
    EXPECT_EQ(flagsSet(), 1);
    EXPECT_TRUE(hand(kHammer)->activeSelf());
    EXPECT_FALSE(hand(kPail)->activeSelf());
    ASSERT_NE(copy(kPail), nullptr);
    EXPECT_LT(glm::distance(copy(kPail)->transform().position(), eye), 1e-4f);
    EXPECT_EQ(allCopies(w), 1);
}

TEST_F(TakingItems, FuseFliesAlongCarrier) {
    look(0, 30); // north and down; the carrier faces east
    const Vec3 view = cam->transform().forward();
    for (int i : {kFuse, kHammer, kPail, kSpecial}) {
        SCOPED_TRACE(kModels[i]);
        takeFromStart(i);
        taking->Jeter();
        const Rigidbody* body = copy(i)->get<Rigidbody>();
        const Vec3 expected = i == kFuse ? Vec3(1, 0, 0) : view;
        // Velocity times mass gives back the impulse whatever each item weighs. It is read before
        // a physics step, so gravity has not changed it.
        EXPECT_LT(glm::distance(body->velocity * body->mass, expected * Taking::kThrowImpulse), 1e-4f);
    }
}

TEST_F(TakingItems, AnItemUsedUpElsewhereLeavesNothingToDrop) {
    takeFromStart(kFuse);
    // What a use of the fuse does: its flag cleared and the piece in hand removed.
    taking->TakeFuse = false;
    w.removeNow(*hand(kFuse));
    w.advanceFrames(1);
    EXPECT_FALSE(dropButton().activeSelf());
    taking->Jeter();
    EXPECT_EQ(allCopies(w), 0);
    // The removed piece leaves the hand reference empty, so this take does not go through a drop.
    takeFromStart(kHammer);
    EXPECT_TRUE(hand(kHammer)->activeSelf());
    EXPECT_EQ(allCopies(w), 0) << "nothing thrown";
    EXPECT_EQ(flagsSet(), 1);
}

TEST_F(TakingItems, NothingCarriedOrNoItem) {
    taking->Jeter();
    EXPECT_EQ(allCopies(w), 0);
    taking->Take(); // only the floor ahead, far down
    SceneObject& lookalike = w.createObject("Lookalike");
    lookalike.tag = "Hammer"; // no trailing blank
    // The collider lets the ray hit the object, so only the tag, which must match to the last
    // blank, can make the take fail.
    lookalike.add<BoxCollider>().size = Vec3(0.2f);
    putInView(lookalike);
    taking->Take();
    EXPECT_EQ(flagsSet(), 0);
    for (int i = 0; i < Taking::kItemCount; ++i)
        EXPECT_FALSE(hand(i)->activeSelf());
}

struct Special : TakingItems, ::testing::WithParamInterface<bool> {};

TEST_P(Special, LiesAtItsSpotAfterFourSeconds) {
    const bool bought = GetParam();
    // Setting this after the first frame is early enough, because placemuslim reads it only when
    // the four-second wait ends.
    w.findFirst<scriptJustPouDEuBool>()->TuAsAcheterMusluman = bought;
    const Vec3 spot =
        w.findPath(bought ? "Points/Blood spot" : "Points/Passage spot")->transform().position();
    SceneObject* special = item(kSpecial);
    // With the frame from SetUp this is 3.92 s, just short of the wait; the next 0.2 s passes it.
    w.advanceSeconds(3.9);
    EXPECT_GT(glm::distance(special->transform().position(), spot), 1.0f);
    w.advanceSeconds(0.2);
    EXPECT_LT(glm::distance(special->transform().position(), spot), 1e-4f);
    // Compares the angle between the rotations, as different Euler triples can describe the same
    // turn.
    EXPECT_LT(math::angle(special->transform().rotation(), math::euler(50, 60, 40)), 0.01f);
}
INSTANTIATE_TEST_SUITE_P(Bought, Special, ::testing::Bool());

TEST_F(TakingItems, TheSpecialItemTakenEarlyIsLeftAlone) {
    takeFromStart(kSpecial);
    taking->Jeter();
    w.advanceSeconds(2);
    const Vec3 lying = copy(kSpecial)->transform().position();
    // Five seconds have now passed, beyond the placement at four. That placement moves only the
    // object from the starting place, which the take removed, so the thrown copy must stay put.
    w.advanceSeconds(3);
    EXPECT_LT(glm::distance(copy(kSpecial)->transform().position(), lying), 1e-3f);
}

// Taking looks up the days routine once, in Start, so this SetUp replaces the base one to add the
// routine between loading and the first frame.
struct DuringACatch : TakingItems {
    LesDaysPourPlayer* days = nullptr;
    void SetUp() override {
        load();
        days = &w.createObject("Days").add<LesDaysPourPlayer>(); // there before the first frame
        w.advanceFrames(1);
    }
};

TEST_F(DuringACatch, TheDropButtonIsLeftAsItIs) {
    takeFromStart(kHammer);
    w.advanceFrames(1);
    EXPECT_TRUE(dropButton().activeSelf());
    days->ok = true;
    dropButton().setActive(false); // the catch switches it off
    // While ok is set and an item is carried, Update does not touch the button, so the hidden
    // state must last through these frames.
    w.advanceFrames(3);
    EXPECT_FALSE(dropButton().activeSelf());
    days->ok = false;
    w.advanceFrames(1);
    EXPECT_TRUE(dropButton().activeSelf());
    days->ok = true;
    taking->Jeter();
    w.advanceFrames(1);
    EXPECT_FALSE(dropButton().activeSelf()) << "nothing carried hides it, catch or not";
}

TEST_F(TakingItems, StepsAtRestAllocateNothing) {
    auto* notice = w.findFirst<ScriptTextQaundTuPrendLesCle>();
    auto steps = [&] {
        for (int i = 0; i < 50; ++i) {
            // Calling Update directly keeps allocations made by the rest of a world frame out of
            // the count.
            taking->Update();
            notice->Update();
        }
    };
    EXPECT_EQ(test_support::allocationsDuring(steps), 0u) << "nothing carried";
    takeFromStart(kHammer);
    // Longer than the notice's 0.2 s hold and 3 s fade together, so no fade is running during the
    // second count.
    w.advanceSeconds(4); // the name has faded
    EXPECT_EQ(test_support::allocationsDuring(steps), 0u) << "carrying";
}

} // namespace
} // namespace items_test
