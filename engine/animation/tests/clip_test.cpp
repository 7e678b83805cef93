// Keyframed clips: chosen by the flags and their priority, looping at the playback speed, blending,
// firing events on the animated object, and starting again whenever their object is shown.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"

namespace {

// Counts the footfalls a walk cycle's events call.
class StepCounter : public hex::Behaviour {
    HEX_CLASS(StepCounter)
  public:
    int steps = 0;
    void Step() { ++steps; }
};

} // namespace

// Offers Step by name, which is how a clip's event reaches it. An event whose name no component
// offers is logged instead, as PlayOnceHoldsLastKey checks.
HEX_DESCRIBE(StepCounter) {
    c.op("Step", &StepCounter::Step);
}

namespace hex {
namespace {

const std::string kData = HEX_TEST_DATA;

// The pointers refer to objects of the loaded scene, which the world owns, so they can only be
// filled in once SetUp has loaded it.
struct ClipTest : ::testing::Test {
    World w{WorldOptions{.echoLog = false}};
    SceneObject* walker = nullptr;
    Animator* anim = nullptr;
    Transform* left = nullptr;
    StepCounter* counter = nullptr;
    void SetUp() override {
        // The load must report no problems. When this assertion fails, SetUp returns at once and
        // gtest skips the test body, so the null pointers are not used.
        ASSERT_EQ(w.loadSceneFile(kData + "/walker.json", "Walker"), std::vector<std::string>{});
        w.setFixedFrameTime(0.05);
        walker = w.findByName("Walker");
        anim = walker->get<Animator>();
        counter = walker->get<StepCounter>();
        left = &walker->child("ArmLeft")->transform();
    }
    float pitch() const { // the left arm's local X angle, in -180..180
        const float x = left->localEulerAngles().x;
        // Brings 330 back to -30, so that the result can be compared with the keys as they are
        // written.
        return x > 180 ? x - 360 : x;
    }
    // Counts the log lines that begin with `start`; rfind with position 0 tries no other place in
    // the line.
    int logged(const std::string& start) {
        int n = 0;
        for (const auto& l : w.log().lines())
            n += l.rfind(start, 0) == 0;
        return n;
    }
};

TEST_F(ClipTest, LoopsWhileItsFlagIsSetAtThePlaybackSpeed) {
    anim->SetBool("Walk", true);
    w.advanceFrames(1); // starts at its first key, at full weight
    EXPECT_EQ(anim->playingClipName(), "Walk");
    struct Case {
        double seconds;
        float speed;
        float pitch;
    };
    // Keys: 30 at 0, -30 at 0.5, back to 30 at 1 (the loop closes on the first key).
    for (const Case& c : {Case{0.2, 1, 0}, Case{0.25, 1, -30}, Case{0.5, 1, 30}, Case{0.1, 2.5f, 0}}) {
        // The waits add up, together with the 0.05 s frame above: 0.25, 0.5 and 1 s into the clip.
        // The last case adds 0.1 * 2.5 = 0.25 s, a quarter into the next pass, where the arm is
        // level again.
        anim->speed = c.speed;
        w.advanceSeconds(c.seconds);
        EXPECT_NEAR(pitch(), c.pitch, 0.5) << "after " << c.seconds << " s more at speed " << c.speed;
    }
    w.setTimeScale(0);
    w.advanceSeconds(1);
    EXPECT_NEAR(pitch(), 0, 0.5) << "a paused game holds the pose";
}

TEST_F(ClipTest, HighestPriorityPlays) {
    anim->SetBool("Walk", true);
    w.advanceSeconds(0.3);
    // Walk stays set, so Run wins by its priority and not because the other flag was cleared.
    anim->SetBool("Run", true);
    w.advanceFrames(1);
    EXPECT_EQ(anim->playingClipName(), "Run");
    // The arm rests at a height of 1.2, so 1.4 can only come from the run, and at full weight in
    // its first frame.
    EXPECT_NEAR(left->localPosition().y, 1.4f, 1e-4) << "no fade: at once";
    const auto* walk = walker->findPath("Clips/Walk")->get<AnimationClip>();
    EXPECT_GT(walk->weight(), 0) << "the walk blends out over its fade";
    // Long enough for the walk's fade to end. Its weight must then be exactly 0, or it would go on
    // turning the arm a little.
    w.advanceSeconds(0.25);
    EXPECT_EQ(walk->weight(), 0);
    EXPECT_NEAR(pitch(), 0, 1e-3) << "only the run moves the arm now, and it does not turn it";
    anim->SetBool("Walk", false);
    anim->SetBool("Run", false);
    // With both flags clear no clip is chosen: the name is empty and the arm returns to its rest
    // position.
    w.advanceFrames(2);
    EXPECT_EQ(anim->playingClipName(), "");
    EXPECT_NEAR(glm::distance(left->localPosition(), Vec3(-0.3f, 1.2f, 0)), 0, 1e-5) << "back at rest";
}

TEST_F(ClipTest, EventsOnlyWhileClipPlays) {
    anim->SetBool("Walk", true);
    // Just over two passes of the one-second walk, with two footfalls in each.
    w.advanceSeconds(2.01);
    EXPECT_EQ(counter->steps, 4) << "two footfalls a pass";
    anim->speed = 2;
    // One second at speed 2 is two more passes, so four more steps.
    w.advanceSeconds(1);
    EXPECT_EQ(counter->steps, 8) << "twice as many at twice the speed";
    anim->speed = 1;
    anim->SetBool("Run", true); // the walk blends out without stepping
    w.advanceSeconds(1);
    EXPECT_EQ(counter->steps, 10);
}

TEST_F(ClipTest, PlayOnceHoldsLastKey) {
    // One frame is enough for the mismatched track to be reported, although Die has not been asked
    // to play yet.
    w.advanceFrames(1);
    EXPECT_EQ(logged("AnimationClip on Walker/Clips/Die: target 1: its positions hold 1 keys, the times 2"),
              1);
    const std::string noReceiver =
        "AnimationClip on Walker/Clips/Die: no component of Walker offers the operation \"NoSuchOperation\"";
    EXPECT_EQ(logged(noReceiver), 0) << "told when the event is first due";
    anim->SetBool("Die", true);
    // Well past the event, with the clip held at its end: the missing operation must still be
    // logged only once.
    w.advanceSeconds(3);
    EXPECT_EQ(logged(noReceiver), 1);
    EXPECT_NEAR(left->localPosition().y, 0.2f, 1e-4) << "held at the end of its pass";
    EXPECT_NEAR(walker->child("ArmRight")->transform().localPosition().y, 1.2f, 1e-5)
        << "the bad track moved nothing";
}

TEST_F(ClipTest, PlaysFromItsStartEachTimeItsObjectIsShown) {
    SceneObject* dolly = w.findByName("Dolly");
    // The dolly needs no flag to start. It covers about 2 units a second here, so a 0.05 s frame
    // is worth 0.1, which is the tolerance below.
    w.advanceSeconds(2);
    EXPECT_NEAR(dolly->transform().position().z, 4, 0.1);
    w.advanceSeconds(3);
    EXPECT_NEAR(dolly->transform().position().z, 8, 1e-4) << "played once: held at its last key";
    EXPECT_NEAR(dolly->transform().eulerAngles().y, 90, 1e-2);
    dolly->setActive(false);
    // A frame has to pass while the dolly is hidden, so that the change is seen before it is shown
    // again.
    w.advanceFrames(1);
    dolly->setActive(true);
    w.advanceFrames(1);
    EXPECT_LT(dolly->transform().position().z, 0.2f) << "from the start again";
    EXPECT_NEAR(dolly->transform().position().y, 1, 1e-5);
}

} // namespace
} // namespace hex
