#pragma once
// Animation state machines in their simplest useful form: an Animator holds named boolean parameters and a
// playback speed; each AnimatorMotion eases its object between its rest pose (where the scene put it) and a
// pose of its own (an offset of position and rotation) by one parameter: toward the pose while the
// parameter is true, back to rest while it is false. A drawer slides out on "OpenTeroireCercle1", a wall
// sinks on "MurActive", a camera glides on its cut-scene flag.
//
//   { "class": "Animator", "parameters": ["GjarOn"] },
//   { "class": "AnimatorMotion", "parameter": "GjarOn", "position": [0, 0, 0.35], "duration": 0.6 }
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace hex {

class Animator : public Component {
    HEX_CLASS(Animator)
public:
    std::vector<std::string> parameters; // the names it knows; setting another one is logged once
    float speed = 1;                     // playback speed of every motion that follows it

    // By a name as given (a literal, a string): nothing is copied once the parameter has been set once.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // For buttons and the console, which call operations of one argument.
    void SetTrue(std::string name) { SetBool(name, true); }
    void SetFalse(std::string name) { SetBool(name, false); }

private:
    bool knows(std::string_view name) const;
    std::map<std::string, bool, std::less<>> values_;
    mutable std::vector<std::string> reported_;
};

class AnimatorMotion : public Behaviour {
    HEX_CLASS(AnimatorMotion)
public:
    Ref<Animator> animator;  // none: the Animator on this object or the nearest one above it
    std::string parameter;   // toward the pose while this parameter is true
    Vec3 position{0};        // the pose: local offset from the rest position
    Vec3 rotation{0};        // and Euler angles turned from the rest rotation (local, degrees)
    float duration = 0.5f;   // seconds from rest to pose at playback speed 1

    void Start() override;
    void Update() override;
    float progress() const { return progress_; } // 0 at rest, 1 in the pose

private:
    Animator* findAnimator();
    Vec3 restPosition_{0};
    Quat restRotation_{1, 0, 0, 0};
    float progress_ = 0;
};

} // namespace hex
