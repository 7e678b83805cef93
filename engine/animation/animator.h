#pragma once
// Animation state machines in their simplest useful form: an Animator holds named boolean parameters and a
// playback speed.
//
// - Each AnimatorMotion eases its object between its rest pose (where the scene put it) and a pose of its
//   own (an offset of position and rotation, a factor of scale) by one parameter: toward the pose while
//   the parameter is true, back to rest while it is false. A drawer slides out on "OpenTeroireCercle1", a
//   wall sinks on "MurActive". UiRectMotion does the same for an element of the interface (a button's
//   press pose).
// - Each AnimationClip is a keyframed motion of objects at or below the Animator (a walk cycle swinging
//   the arms, a camera's dolly), chosen by a parameter: of the clips whose parameter is set, the one of
//   highest priority plays, blending in while the one before blends out. Clips loop or play once, fire
//   events (an operation of a behaviour on the Animator's object, at a time of the clip) and start from
//   their beginning each time their object is shown.
//
//   { "class": "Animator", "parameters": ["GjarOn"] },
//   { "class": "AnimatorMotion", "parameter": "GjarOn", "position": [0, 0, 0.35], "duration": 0.6 }
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace hex {

class AnimationClip;
struct OperationInfo;

class Animator : public Behaviour {
    HEX_CLASS(Animator)
  public:
    std::vector<std::string> parameters; // the names it knows; setting another one is logged once
    float speed = 1;                     // playback speed of every motion and clip that follows it

    // By a name as given (a literal, a string): nothing is copied once the parameter has been set once.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // For the console's `get/set TARGET.flag NAME`.
    bool flag(const std::string& name) const { return GetBool(name); }
    void setFlag(const std::string& name, bool value) { SetBool(name, value); }
    // The flags set so far, by name.
    std::vector<std::string> flagNames() const;
    // For buttons and the console, which call operations of one argument.
    void SetTrue(std::string name) { SetBool(name, true); }
    void SetFalse(std::string name) { SetBool(name, false); }

    // The clip that plays now (the one chosen by the parameters), or nullptr.
    const AnimationClip* playingClip() const { return playing_; }
    // Its object's name, for the console ("" when none plays).
    std::string playingClipName() const;

    void Start() override;
    void LateUpdate() override;

  private:
    bool knows(std::string_view name) const;
    void gatherClips();
    // Plays every clip one frame of `dt` seconds of game time and writes the poses of their targets.
    void playClips(float dt);

    struct Target {
        Ref<Transform> transform;
        Vec3 restPosition{0};
        Quat restRotation{1, 0, 0, 0};
        Vec3 offset{0};           // this frame's sum of the clips' weighted offsets
        Quat turn{1, 0, 0, 0};    // and of their weighted turns
        bool moved = false;       // a clip moved it this frame
        bool movedBefore = false; // ... or in the frame before (it then settles back at rest)
    };

    std::map<std::string, bool, std::less<>> values_;
    mutable std::vector<std::string> reported_;
    std::vector<AnimationClip*> clips_;
    std::vector<Target> targets_;
    const AnimationClip* playing_ = nullptr;
    bool gathered_ = false;
};

// What every motion shares: it follows one parameter of an animator and eases a progress between 0 (rest)
// and 1 (pose) in game time, so a paused game holds it where it is.
class AnimatorFollower : public Behaviour {
  public:
    Ref<Animator> animator; // none: the Animator on this object or the nearest one above it
    std::string parameter;  // toward the pose while this parameter is true
    float duration = 0.5f;  // seconds from rest to pose at playback speed 1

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
    Vec3 position{0}; // the pose: local offset from the rest position
    Vec3 rotation{0}; // and Euler angles turned from the rest rotation (local, degrees)
    Vec3 scale{1};    // and the rest scale multiplied by this (water that drains flattens)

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

// A keyframed clip: the local poses of some objects (`targets`, at or below the Animator's object) at a
// list of key times, as offsets from the rest pose each target has when the Animator starts. It belongs
// to the nearest Animator at or above its own object; one clip per object (several clips live on child
// objects of their own: "Clips/Walk", "Clips/Run").
class AnimationClip : public Component {
    HEX_CLASS(AnimationClip)
  public:
    std::string
        parameter; // plays while this parameter is set; "" plays whenever nothing of higher priority does
    int priority =
        0; // of the clips whose parameter is set, the highest plays (ties: the first in scene order)
    float length = 1;                    // seconds of one pass at playback speed 1
    bool loop = true;                    // false: plays once and holds its last pose
    float fade = 0.2f;                   // seconds to blend in or out (0: at once)
    bool smooth = true;                  // eases in and out of every key (false: straight lines between keys)
    std::vector<float> times;            // key times in seconds, ascending, within the length
    std::vector<Ref<Transform>> targets; // the objects it moves
    std::vector<std::vector<Vec3>> positions; // per target: its offset at each key (an empty list: none)
    std::vector<std::vector<Vec3>> rotations; // per target: Euler degrees turned from rest at each key
    std::vector<float> eventTimes;            // seconds into a pass
    std::vector<std::string> eventOperations; // the operation called at each event time, on the
                                              // first component of the Animator's object that offers it

    float time() const { return time_; }     // seconds into the current pass
    float weight() const { return weight_; } // 0 (not showing) to 1 (fully showing)

    // Shown again (or switched on): starts from its beginning, at once at full weight if chosen.
    void onEnable() override;

  private:
    friend class Animator;
    struct Event {
        float time = 0;
        std::size_t operation = 0;         // index in eventOperations
        const OperationInfo* op = nullptr; // found when first due
        Ref<Component> receiver;
        bool looked = false;
    };
    // Checks the lists against each other; reports (once) and leaves out what does not fit.
    void prepare(Animator& owner);
    // The receiver of an event, looked up on the Animator's object when the event is first due.
    Component* receiverOf(Event& e);
    // One frame: weight toward `chosen`, time forward by `dt` × speed, events fired.
    void advance(bool chosen, float dt, float speed);
    void fire(float from, float to);
    // The offset and turn of track `i` at the current time.
    void sample(std::size_t i, Vec3& offset, Quat& turn) const;

    std::vector<int> slots_;                  // track -> index of the Animator's target (-1: left out)
    std::vector<std::vector<Quat>> keyTurns_; // rotations as quaternions, per track and key
    std::vector<Event> events_;
    Ref<Animator> owner_;
    float time_ = 0;
    float weight_ = 0;
    bool restart_ = true; // start from the beginning at the next frame
};

} // namespace hex
