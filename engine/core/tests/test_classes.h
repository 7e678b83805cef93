#pragma once
// Small behaviours used by the core's tests: they write what happens to them into the world's log.
#include <string>

#include "engine/core/world.h"

namespace hex::test {

// Writes "<object>:<hook>" lines for every hook it receives.
class Recorder : public Behaviour {
    HEX_CLASS(Recorder)
  public:
    int number = 0;
    float speed = 1;
    std::string label;
    bool flag = false;
    Ref<SceneObject> target;
    Ref<Transform> point;
    std::vector<Ref<Transform>> points;
    Vec3 offset{0};
    Template spawnable;

    void Awake() override { note("Awake"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void Poke() {
        note("Poke");
        ++number;
    }
    void Add(int n) { number += n; }
    void note(const std::string& what) { world().log().write(object().name + ":" + what); }
};

// A behaviour that runs a timed sequence and records its steps.
class Stepper : public Behaviour {
    HEX_CLASS(Stepper)
  public:
    int step = 0;
    double waitSeconds = 0.6;
    Sequence running;

    Sequence waitOnce() {
        step = 1;
        co_await hex::wait(waitSeconds);
        step = 2;
    }
    Sequence everyFrame() {
        for (;;) {
            ++step;
            co_await nextFrame();
        }
    }
    Sequence fixedSteps() {
        for (;;) {
            ++step;
            co_await fixedStep();
        }
    }
    Sequence hideSelfThenContinue() {
        step = 1;
        object().setActive(false); // ends this very sequence
        step = 2;                  // the rest of this step still runs
        co_await nextFrame();
        step = 3; // never
    }
};

// Removes its own object when it is created (like a second copy of a one-instance object).
class SelfRemover : public Behaviour {
    HEX_CLASS(SelfRemover)
  public:
    void Awake() override {
        world().log().write(object().name + ":Awake");
        world().removeNow(object());
    }
    void Start() override { world().log().write(object().name + ":Start"); }
};

std::size_t indexOf(const World& w, const std::string& line);

} // namespace hex::test
