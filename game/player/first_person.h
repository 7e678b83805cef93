#pragma once
// The steps that both first-person controllers share: reading the input, turning the view, moving the
// body with gravity and the slope rule. Each controller keeps its own fields and calls these with them.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "game/player/InputBoss.h"

namespace first_person {

// What the input step reads and writes.
struct InputState {
    hex::Vec2& move;
    hex::Vec2& look;
    float speed;
    float sensitivity;
    float dimensionScreenTouchForCamera; // fraction of the screen width left of which touches never look
};

// The input step of the given mode: the joystick and the touches on the right of the screen (Android), or
// the keyboard and mouse axes (PC). Any other mode does nothing.
void inputStep(hex::World& world, ControllerMode mode, const InputState& s);

// Clamps the pitch, then turns the body about its vertical axis and the camera holder about its own X.
void lookingStep(hex::Transform& body, hex::Transform* cameraHolder, hex::Vec2& look, float minPitch,
                 float maxPitch);

// Moves the body by its horizontal input (at most `speedLimit` long) and a constant fall of `gravity`,
// the fall following the slope underfoot when that points down.
void movingStep(hex::World& world, hex::Transform& body, hex::CharacterController* mover,
                const hex::Vec2& move, float speedLimit, float gravity);

// The slope rule on a velocity: turned onto the ground's normal (ray of 0.2 down) when that makes it point
// down; unchanged otherwise.
hex::Vec3 adjustVelocityToSlope(hex::World& world, const hex::Vec3& bodyPosition, const hex::Vec3& velocity);

// The tag of what lies straight below the body within `reach` (the object's own, not a copy), or "" when
// nothing does.
std::string_view floorTagBelow(hex::World& world, const hex::Vec3& bodyPosition, float reach);

// A clip from the list at a uniformly random index; none for an empty list.
std::shared_ptr<hex::AudioClip> randomClip(hex::World& world,
                                           const std::vector<std::shared_ptr<hex::AudioClip>>& clips);

} // namespace first_person
