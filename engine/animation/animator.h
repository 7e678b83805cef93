#pragma once
// Animation state machines in their simplest useful form: an Animator holds named boolean parameters and a
// playback speed; each AnimatorMotion eases its object between its rest pose (where the scene put it) and a
// pose of its own (an offset of position and rotation, a factor of scale) by one parameter: toward the pose while the
// parameter is true, back to rest while it is false. A drawer slides out on "OpenTeroireCercle1", a wall
// sinks on "MurActive", a camera glides on its cut-scene flag. UiRectMotion does the same for an element of
// the interface (a button's press pose).
//
//   { "class": "Animator", "parameters": ["GjarOn"] },
//   { "class": "AnimatorMotion", "parameter": "GjarOn", "position": [0, 0, 0.35], "duration": 0.6 }
#include <map>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace hex {

class Animator : public Component {
    HEX_CLASS(Animator)
public:
    std::vector<std::string> parameters; // the names it knows; setting another one is logged once
    float speed = 1;                     // playback speed of every motion that follows it

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // For buttons and the console, which call operations of one argument.
    void SetTrue(std::string name) { SetBool(name, true); }
    void SetFalse(std::string name) { SetBool(name, false); }

private:
    bool knows(const std::string& name) const;
    std::map<std::string, bool> values_;
    mutable std::vector<std::string> reported_;
};

// What every motion shares: it follows one parameter of an animator and eases a progress between 0 (rest)
// and 1 (pose) in game time, so a paused game holds it where it is.
class AnimatorFollower : public Behaviour {
public:
    Ref<Animator> animator;  // none: the Animator on this object or the nearest one above it
    std::string parameter;   // toward the pose while this parameter is true
    float duration = 0.5f;   // seconds from rest to pose at playback speed 1

    float progress() const { return progress_; } // 0 at rest, 1 in the pose

protected:
    // Moves the progress on; returns the eased share of the pose, or a negative number when nothing moved.
    float advance();

private:
    Animator* findAnimator();
    float progress_ = 0;
};

class AnimatorMotion : public AnimatorFollower {
    HEX_CLASS(AnimatorMotion)
public:
    Vec3 position{0};        // the pose: local offset from the rest position
    Vec3 rotation{0};        // and Euler angles turned from the rest rotation (local, degrees)
    Vec3 scale{1};           // and the rest scale multiplied by this (water that drains flattens)

    void Start() override;
    void Update() override;

private:
    Vec3 restPosition_{0};
    Quat restRotation_{1, 0, 0, 0};
    Vec3 restScale_{1};
};

// The same for an element of the interface (a pressed button sinks and shrinks): it eases the element's
// UiRect from where the scene put it to `scale` times its size, moved by `offset` (layout units).
class UiRectMotion : public AnimatorFollower {
    HEX_CLASS(UiRectMotion)
public:
    float scale = 1;
    Vec2 offset{0};

    void Start() override;
    void Update() override;

private:
    Vec2 restSize_{0};
    Vec2 restOffset_{0};
};

} // namespace hex
