// The order of a frame and the lifecycle of behaviours.
#include <gtest/gtest.h>

#include "engine/core/tests/test_classes.h"

namespace hex::test {
namespace {

// The lines of the log that start with a prefix, in order.
std::vector<std::string> linesOf(World& w, const std::string& prefix) {
    std::vector<std::string> r;
    for (const auto& l : w.log().lines())
        if (l.rfind(prefix, 0) == 0) r.push_back(l);
    return r;
}

TEST(Lifecycle, CreationCallsComeInOrderBeforeAnyStart) {
    World w(WorldOptions{.echoLog = false});
    auto& a = w.createObject("A");
    auto& b = w.createObject("B");
    a.add<Recorder>();
    b.add<Recorder>();
    EXPECT_EQ(w.log().lines(), (std::vector<std::string>{"A:Awake", "B:Awake"}));
    w.setFixedFrameTime(0.01); // shorter than a fixed step: no FixedUpdate in the first frame
    w.advanceFrames(1);
    EXPECT_EQ(w.log().lines(),
              (std::vector<std::string>{"A:Awake", "B:Awake", "A:Start", "B:Start", "A:Update", "B:Update",
                                        "A:LateUpdate", "B:LateUpdate"}));
}

TEST(Lifecycle, CreatedWhenFirstActivated) {
    World w(WorldOptions{.echoLog = false});
    auto& a = w.createObject("A");
    a.setActive(false);
    a.add<Recorder>();
    w.advanceFrames(3);
    EXPECT_TRUE(w.log().lines().empty()) << "an inactive object gets no calls at all";
    a.setActive(true);
    EXPECT_EQ(w.log().lines(), (std::vector<std::string>{"A:Awake"}));
    w.advanceFrames(1);
    EXPECT_EQ(linesOf(w, "A:Start").size(), 1u);
    a.setActive(false);
    a.setActive(true);
    w.advanceFrames(1);
    EXPECT_EQ(linesOf(w, "A:Awake").size(), 1u) << "creation happens once";
    EXPECT_EQ(linesOf(w, "A:Start").size(), 1u) << "Start happens once";
}

TEST(Lifecycle, StartWaitsWhileTheObjectIsInactive) {
    World w(WorldOptions{.echoLog = false});
    auto& a = w.createObject("A");
    a.add<Recorder>();
    a.setActive(false); // created but switched off before its first frame
    w.advanceFrames(2);
    EXPECT_TRUE(linesOf(w, "A:Start").empty());
    a.setActive(true);
    w.advanceFrames(1);
    EXPECT_EQ(linesOf(w, "A:Start").size(), 1u);
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
    World w(WorldOptions{.echoLog = false});
    w.createObject("A").add<Recorder>();
    struct Case {
        double frame;
        float scale;
        std::size_t steps; // over 10 frames
    };
    for (Case c : {Case{0.02, 1, 10}, Case{0.01, 1, 5}, Case{0.05, 1, 25}, Case{0.02, 0.5f, 5},
                   Case{0.02, 0, 0}, Case{1.0, 1, 160}}) { // a 1 s frame counts as 1/3 s: 16 or 17 steps each
        w.log().clear();
        w.setTimeScale(c.scale);
        w.setFixedFrameTime(c.frame);
        w.advanceFrames(10);
        const auto n = linesOf(w, "A:FixedUpdate").size();
        if (c.frame == 1.0)
            EXPECT_NEAR(double(n), 10 * (1.0 / 3) / 0.02, 10.0);
        else
            EXPECT_EQ(n, c.steps) << "frame " << c.frame << " scale " << c.scale;
        EXPECT_EQ(linesOf(w, "A:Update").size(), 10u) << "Update runs every frame, whatever the time scale";
    }
}

TEST(Lifecycle, DeltaTimeIsScaledAndCapped) {
    World w(WorldOptions{.echoLog = false});
    w.frame(0.1);
    EXPECT_FLOAT_EQ(w.clock().frameDelta, 0.1f);
    w.setTimeScale(0.5f);
    w.frame(0.1);
    EXPECT_FLOAT_EQ(w.clock().frameDelta, 0.05f);
    w.setTimeScale(1);
    w.frame(2.0);
    EXPECT_FLOAT_EQ(w.clock().frameDelta, 1.0f / 3.0f);
    w.setTimeScale(0);
    const double before = w.time(), unscaled = w.clock().unscaledTime;
    w.frame(0.5);
    EXPECT_EQ(w.clock().frameDelta, 0.0f);
    EXPECT_EQ(w.time(), before);
    EXPECT_DOUBLE_EQ(w.clock().unscaledTime, unscaled + 0.5);
}

// A behaviour that writes where in the frame each of its calls lands.
class FrameOrder : public Behaviour {
  public:
    Sequence seq() {
        for (;;) {
            co_await nextFrame();
            world().log().write("sequence");
        }
    }
    void Start() override {
        seq();
        invoke("Ping", 0);
    }
    void FixedUpdate() override { world().log().write("fixed"); }
    void Update() override {
        world().log().write("update");
        invoke("Ping", 0);
    }
    void LateUpdate() override { world().log().write("late"); }
    void Ping() { world().log().write("invoke"); }
};

TEST(Lifecycle, OneFrameRunsItsStepsInOrder) {
    World w(WorldOptions{.echoLog = false});
    auto& o = w.createObject("A");
    o.add<FrameOrder>();
    w.advanceFrames(1); // Start; the sequence waits for the next frame
    w.log().clear();
    w.setFixedFrameTime(0.02);
    w.advanceFrames(1);
    EXPECT_EQ(w.log().lines(), (std::vector<std::string>{"fixed", "update", "sequence", "invoke", "late"}));
}

TEST(Lifecycle, RemovedBehaviourGetsNoMoreCalls) {
    World w(WorldOptions{.echoLog = false});
    auto& a = w.createObject("A");
    auto& r = a.add<Recorder>();
    w.advanceFrames(1);
    w.removeNow(r);
    w.log().clear();
    w.advanceFrames(2);
    EXPECT_TRUE(w.log().lines().empty());
    EXPECT_EQ(a.get<Recorder>(), nullptr);
}

// Hooks for one step each: the frame takes a behaviour off the steps its class has no hook for.
class OnlyLate : public Behaviour {
  public:
    void LateUpdate() override { world().log().write(object().name + ":late"); }
};
class OnlyUpdate : public Behaviour {
  public:
    void Update() override {
        world().log().write(object().name + ":update");
        // The first frame adds a behaviour of each kind: from the next frame they act after the others.
        if (!added && object().name == "A") {
            added = true;
            world().createObject("C").add<OnlyLate>();
            world().createObject("D").add<OnlyUpdate>();
        }
    }
    bool added = false;
};

TEST(Lifecycle, BehavioursActOnlyInTheStepsTheyHaveHooksFor) {
    World w(WorldOptions{.echoLog = false});
    auto& a = w.createObject("A");
    a.add<OnlyUpdate>();
    auto& late = w.createObject("B").add<OnlyLate>();
    w.advanceFrames(1); // Start, then a frame in which the empty hooks run once
    w.log().clear();
    w.advanceFrames(1);
    EXPECT_EQ(w.log().lines(), (std::vector<std::string>{"A:update", "D:update", "B:late", "C:late"}));
    // Switched off and on again, and after a behaviour before it has gone, it still acts in its step.
    late.setEnabled(false);
    w.advanceFrames(1);
    late.setEnabled(true);
    w.removeNow(*a.get<OnlyUpdate>());
    w.log().clear();
    w.advanceFrames(1);
    EXPECT_EQ(w.log().lines(), (std::vector<std::string>{"D:update", "B:late", "C:late"}));
}

} // namespace
} // namespace hex::test

// Operations scheduled by name must be registered.
HEX_DESCRIBE(hex::test::FrameOrder) {
    c.op("Ping", &hex::test::FrameOrder::Ping);
}
