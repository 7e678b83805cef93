// Timed sequences and scheduled calls.
#include <gtest/gtest.h>

#include "engine/core/tests/test_classes.h"

namespace hex::test {
namespace {

// The references are bound in declaration order: the world first, then its object, then the
// behaviour on it, so the three members must keep this order.
struct SequenceTest : ::testing::Test {
    World w{WorldOptions{.echoLog = false}};
    SceneObject& obj = w.createObject("S");
    Stepper& s = obj.add<Stepper>();
    // The frame number (1-based, from now) in which `done` first holds.
    template <class F> int framesUntil(F done, int limit = 1000) {
        // A frame runs before `done` is asked, so something that already holds still answers 1,
        // and 0 is not a possible result. Reaching the limit gives -1, which no expected frame
        // count can match.
        for (int i = 1; i <= limit; ++i) {
            w.advanceFrames(1);
            if (done()) return i;
        }
        return -1;
    }
};

TEST_F(SequenceTest, FirstStepRunsInsideTheCall) {
    s.running = s.waitOnce();
    // The part of waitOnce before its first co_await has already run here, although no frame has
    // passed.
    EXPECT_EQ(s.step, 1);
    EXPECT_TRUE(s.running.running());
}

TEST_F(SequenceTest, WaitResumesOnTime) {
    struct Case {
        double frame, wait;
        float scale;
        int frames;
    };
    // The count is the first frame at which the summed scaled time reaches the wait. Frames of
    // 0.25 s give 0.25, 0.5, 0.75, so a wait of 0.6 ends on the 3rd; at scale 0.5 a 0.1 s frame
    // adds 0.05, hence 12. A wait of zero still takes one frame.
    for (Case c : {Case{1.0 / 60, 0.6, 1, 36}, Case{0.1, 0.6, 1, 6}, Case{0.25, 0.6, 1, 3},
                   Case{0.1, 0.6, 0.5f, 12}, Case{0.1, 0.0, 1, 1}}) {
        w.setFixedFrameTime(c.frame);
        w.setTimeScale(c.scale);
        s.waitSeconds = c.wait;
        // The call sets step back to 1 at once, so the 2 left by the previous case cannot end the
        // count early.
        s.running = s.waitOnce();
        EXPECT_EQ(framesUntil([&] { return s.step == 2; }), c.frames)
            << "frame " << c.frame << " wait " << c.wait << " scale " << c.scale;
    }
}

TEST_F(SequenceTest, PausedWaitsButNextFrameRuns) {
    // At scale 0 the clock's scaled time stands still, so the due time of a wait in seconds is not
    // reached however many frames run.
    w.setTimeScale(0);
    s.running = s.waitOnce();
    w.advanceFrames(200);
    EXPECT_EQ(s.step, 1);
    auto& t = w.createObject("T").add<Stepper>();
    t.running = t.everyFrame();
    w.advanceFrames(5);
    // One step inside the call and one for each of the 5 frames.
    EXPECT_EQ(t.step, 6) << "a sequence waiting one frame goes on while paused";
    w.setTimeScale(1);
    w.advanceSeconds(0.6);
    EXPECT_EQ(s.step, 2) << "the paused wait resumes once scaled time flows again";
}

TEST_F(SequenceTest, FixedStepWaitsFollowThePhysicsRate) {
    w.setFixedFrameTime(0.1); // five fixed steps a frame
    s.running = s.fixedSteps();
    w.advanceFrames(2);
    // One step inside the call plus 2 frames of 5 fixed steps each: 1 + 10.
    EXPECT_EQ(s.step, 11);
}

TEST_F(SequenceTest, DeactivationEndsSequencesForGood) {
    s.running = s.waitOnce();
    obj.setActive(false);
    EXPECT_FALSE(s.running.running());
    obj.setActive(true);
    // Two seconds is well past the 0.6 s wait, so a sequence that had merely been paused would
    // show step 2 by now.
    w.advanceSeconds(2);
    EXPECT_EQ(s.step, 1) << "activating the object again does not resume it";
}

TEST_F(SequenceTest, ParentDeactivationAndRemovalEndThem) {
    auto& child = w.createObject("child", &obj);
    auto& c = child.add<Stepper>();
    c.running = c.everyFrame();
    obj.setActive(false);
    EXPECT_FALSE(c.running.running());

    obj.setActive(true);
    c.running = c.everyFrame();
    // The handle is copied out because `c.running` lives in the component, which goes away with
    // the child.
    Sequence handle = c.running;
    w.removeNow(child);
    EXPECT_FALSE(handle.running());
    w.advanceFrames(3); // the frame of a removed owner must not be touched
}

TEST_F(SequenceTest, StoppingIsSafeAndIdempotent) {
    s.running = s.everyFrame();
    // Both handles refer to the same sequence, so stopping through one shows in the other.
    Sequence copy = s.running;
    s.running.stop();
    EXPECT_FALSE(copy.running());
    copy.stop(); // stopping an ended one does nothing
    const int at = s.step;
    w.advanceFrames(3);
    EXPECT_EQ(s.step, at);
}

TEST_F(SequenceTest, SeveralRunSideBySide) {
    auto a = s.everyFrame();
    auto b = s.everyFrame();
    EXPECT_EQ(s.step, 2);
    w.advanceFrames(3);
    // Two steps from the calls, then two more in each of 3 frames: 2 + 6.
    EXPECT_EQ(s.step, 8);
    EXPECT_EQ(s.runningSequences(), 2u);
}

TEST_F(SequenceTest, HidingItsObjectEndsIt) {
    s.running = s.hideSelfThenContinue();
    // The object goes inactive while the sequence is executing. Its frame cannot be destroyed at
    // that point, so the code runs on to the next wait, which is why step reaches 2 but not 3.
    EXPECT_EQ(s.step, 2);
    EXPECT_FALSE(s.running.running());
    obj.setActive(true);
    w.advanceFrames(3);
    EXPECT_EQ(s.step, 2);
}

TEST_F(SequenceTest, BegunOnAnInactiveObjectItDoesNotRun) {
    obj.setActive(false);
    s.running = s.waitOnce();
    // Not even the part before the first wait runs, unlike a sequence begun on an active object.
    EXPECT_EQ(s.step, 0);
    EXPECT_FALSE(s.running.running());
}

TEST(ScheduledCall, RunsAfterItsDelay) {
    World w(WorldOptions{.echoLog = false});
    auto& o = w.createObject("R");
    auto& r = o.add<Recorder>();
    w.setFixedFrameTime(0.1);
    r.invoke("Poke", 0.5);
    // Four frames of 0.1 s bring the clock to 0.4, short of the 0.5 s delay; the fifth frame below
    // reaches it.
    w.advanceFrames(4);
    EXPECT_EQ(r.number, 0);
    o.setActive(false);
    w.advanceFrames(1);
    EXPECT_EQ(r.number, 1) << "the call keeps its time while the object is inactive";
}

TEST(ScheduledCall, IsDroppedWithItsBehaviour) {
    World w(WorldOptions{.echoLog = false});
    auto& o = w.createObject("R");
    auto& r = o.add<Recorder>();
    r.invoke("Poke", 0.1);
    // The world holds the target through a Ref, which reads as empty after the removal, so the
    // call is discarded.
    w.removeNow(r);
    w.advanceSeconds(1); // must not touch the removed behaviour
    EXPECT_FALSE(w.log().contains("R:Poke"));
}

TEST(ScheduledCall, UnknownOperationIsLoggedNotCalled) {
    World w(WorldOptions{.echoLog = false});
    auto& r = w.createObject("R").add<Recorder>();
    r.invoke("Nope", 0);
    // The name is looked up when the call falls due, so a frame has to run before the message can
    // appear.
    w.advanceFrames(1);
    EXPECT_TRUE(w.log().contains("Recorder on R: no operation Nope to call"));
}

} // namespace
} // namespace hex::test
