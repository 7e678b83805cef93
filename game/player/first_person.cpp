/*
 * Turns raw input into the walk and view of a first-person body, frame by frame, and looks up the
 * floor underfoot. inputStep writes through references into the caller's own fields, lookingStep
 * limits and applies the look, and movingStep makes one CharacterController step out of the move.
 * The move is written anew on each input step, while the look accumulates, so the caller must keep
 * it between frames. Nothing here holds state of its own.
 */
#include "game/player/first_person.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"

namespace first_person {

using hex::Vec2;
using hex::Vec3;

void inputStep(hex::World& world, ControllerMode mode, const InputState& s) {
    auto& input = world.system<hex::Input>();
    if (mode == ControllerMode::Android) {
        input.setCursorVisible(true);
        InputBoss* boss = InputBoss::instance.get();
        hex::Joystick* stick = boss ? boss->joystickMobile.get() : nullptr;
        s.move.x = (stick ? stick->Horizontal() : 0.0f) * s.speed;
        s.move.y = (stick ? stick->Vertical() : 0.0f) * s.speed;
        // Without an InputBoss the stick has read as 0, so the move is already zeroed; the touches
        // need its verifiedTouch and are left out.
        if (!boss) return;
        const float where = s.dimensionScreenTouchForCamera * float(world.screen().width);
        const float dt = world.deltaTime();
        for (const hex::Touch& t : input.touches()) {
            if (!boss->verifiedTouch(t, where) || t.phase != hex::TouchPhase::Moved) continue;
            // Touch travel is scaled by the frame time, the mouse's below is not: 40 px at
            // sensitivity 10 and 0.02 s adds 8 degrees.
            s.look.x += t.deltaPosition.x * s.sensitivity * dt;
            s.look.y -= t.deltaPosition.y * s.sensitivity * dt;
        }
    } else if (mode == ControllerMode::PC) {
        s.move.x = input.getAxis("Horizontal") * s.speed;
        s.move.y = input.getAxis("Vertical") * s.speed;
        s.look.x += input.getAxis("Mouse X") * s.sensitivity;
        s.look.y -= input.getAxis("Mouse Y") * s.sensitivity;
        input.setCursorVisible(false);
    }
}

void lookingStep(hex::Transform& body, hex::Transform* cameraHolder, Vec2& look, float minPitch,
                 float maxPitch) {
    // The limit is written back to the caller's look, so overshoot is not stored and a reverse
    // movement shows at once.
    look.y = std::clamp(look.y, minPitch, maxPitch);
    const Vec3 b = body.localEulerAngles();
    body.setLocalEulerAngles({b.x, look.x, b.z});
    if (cameraHolder) {
        const Vec3 c = cameraHolder->localEulerAngles();
        cameraHolder->setLocalEulerAngles({look.y, c.y, c.z});
    }
}

Vec3 adjustVelocityToSlope(hex::World& world, const Vec3& bodyPosition, const Vec3& velocity) {
    auto hit = hex::Physics::of(world).raycast(bodyPosition, Vec3(0, -1, 0), 0.2f);
    if (hit) {
        const Vec3 adjusted = hex::math::fromToRotation(hex::math::kUp, hit->normal) * velocity;
        if (adjusted.y < 0) return adjusted;
    }
    return velocity;
}

void movingStep(hex::World& world, hex::Transform& body, hex::CharacterController* mover, const Vec2& move,
                float speedLimit, float gravity) {
    // Keeps diagonals from being faster: (2.5, 2.5) with a limit of 2.5 becomes about (1.77,
    // 1.77).
    const Vec3 h = hex::math::clampLength(Vec3(move.x, 0, move.y), speedLimit);
    const Vec3 v(h.x, -gravity, h.z);
    // Only the vertical part of the slope result is used, so a slope cannot change the horizontal
    // speed.
    const float vy = adjustVelocityToSlope(world, body.position(), v).y;
    const float dt = world.deltaTime();
    const Vec3 motion = body.transformDirection(Vec3(h.x * dt, vy * dt, h.z * dt));
    if (mover) mover->Move(motion);
}

std::string_view floorTagBelow(hex::World& world, const Vec3& bodyPosition, float reach) {
    auto hit = hex::Physics::of(world).raycast(bodyPosition, Vec3(0, -1, 0), reach);
    return hit ? hit->tag : std::string_view();
}

std::shared_ptr<hex::AudioClip> randomClip(hex::World& world,
                                           const std::vector<std::shared_ptr<hex::AudioClip>>& clips) {
    if (clips.empty()) return nullptr;
    return clips[std::size_t(world.random().range(0, int(clips.size())))];
}

} // namespace first_person
