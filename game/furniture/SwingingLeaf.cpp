#include "game/furniture/SwingingLeaf.h"

#include <cmath>

namespace furniture {

namespace {

// Within this of the target (the cosine of half the angle between the two, about 0.002 degrees) a leaf is
// at rest: the step leaves its rotation as it is.
constexpr double kAtRest = 1.0 - 1e-10;

bool atRest(const hex::Quat& a, const hex::Quat& b) {
    const double dot = double(a.w) * b.w + double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    return std::abs(dot) >= kAtRest;
}

} // namespace

void SwingingLeaf::Start() {
    audioSource = own<hex::AudioSource>(*this);
    initialRotation = transform().rotation();
    // Until the first move the leaf rests where the scene put it.
    targetRotation = initialRotation;
    boxColider = own<hex::BoxCollider>(*this);
    atSetUp();
}

void SwingingLeaf::Update() {
    if (row_.turning == Turning::EachFrame) turn();
}

void SwingingLeaf::FixedUpdate() {
    if (row_.turning == Turning::EachPhysicsStep) turn();
}

void SwingingLeaf::turn() {
    hex::Transform& t = transform();
    const hex::Quat now = t.rotation();
    if (atRest(now, targetRotation)) return;
    // deltaTime is the physics step's inside a physics step, the frame's otherwise.
    const float fraction = hex::math::clamp01(world().deltaTime() * animationSpeed);
    t.setRotation(hex::math::nlerp(now, targetRotation, fraction));
}

void SwingingLeaf::OpenDoor() {
    bool& flag = stateFlag();
    if (!flag || !mayOpen()) return;
    flag = false;
    move(openAngle, row_.atOpenDoor);
    opened();
}

void SwingingLeaf::CloseDoor() {
    bool& flag = stateFlag();
    if (flag) return;
    flag = true;
    move(closeAngle, row_.atCloseDoor);
}

void SwingingLeaf::move(float angle, const Cue& cue) {
    // Always the fixed rotation (tilt, 0, angle) in the world, whatever the scene's rotation was.
    targetRotation = hex::math::euler(row_.tilt, 0, angle);
    wait();
    play(cue);
}

void SwingingLeaf::play(const Cue& cue) {
    if (cue.clip == Clip::None) return;
    if (hex::AudioSource* source = need(audioSource))
        playOnce(*source, cue.clip == Clip::Open ? openSound : closeSound, cue.rule);
}

hex::Sequence SwingingLeaf::wait() {
    if (hex::BoxCollider* c = need(boxColider, row_.colliderField)) c->setEnabled(false);
    co_await hex::wait(row_.movingPhase);
    // A second move within the phase runs its own sequence beside this one: the first to end turns the
    // collider on again.
    if (hex::BoxCollider* c = need(boxColider, row_.colliderField)) c->setEnabled(true);
    play(row_.atEndOfWait);
}

bool SwingingLeaf::colliderOn() const {
    return takesPart(boxColider);
}

} // namespace furniture
