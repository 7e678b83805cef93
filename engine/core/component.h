#pragma once
// Components live on scene objects. Behaviours are the components with game logic: the world calls
// their hooks in the order of the frame (see world.h).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace hex {

class SceneObject;
class Transform;
class World;
class Collider;
struct Contact;
struct ClassInfo;

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    // The registered class of this component ("" for unregistered engine parts).
    const std::string& className() const;
    const ClassInfo* classInfo() const { return class_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // The object is active in the hierarchy and this component is enabled.
    bool isActiveAndEnabled() const;
    bool removed() const { return !life_.alive(); }

    LifeBlock* lifeBlock() const { return life_.block(); }

    // Engine hooks: called when the component starts or stops taking part (its object is active in the
    // hierarchy and it is enabled), when its object's world transform changed (only for components that
    // asked for it with wantTransformEvents), and once when it is removed.
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onTransformChanged() {}
    virtual void onRemove() {}

  protected:
    // Ask for onTransformChanged calls (colliders, audio sources follow their object).
    void wantTransformEvents();

  private:
    friend class SceneObject;
    friend class World;
    friend struct ComponentAccess;
    SceneObject* object_ = nullptr;
    const ClassInfo* class_ = nullptr;
    Lifeline life_;
    bool enabled_ = true;
    bool participating_ = false; // onEnable was called and onDisable not yet
    bool wantsTransform_ = false;
};

// A behaviour: game logic with the hooks of the frame. Hooks are called only while the object is active
// in the hierarchy and the behaviour is enabled.
class Behaviour : public Component {
  public:
    Behaviour();
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void Start() {}
    // The frame's steps. A class without a hook of its own for a step is taken off that step's list the
    // first time the empty one runs (it says so in idleSteps_), so the frame only visits those that act.
    virtual void FixedUpdate() { idleSteps_ |= kFixedStepBit; }
    virtual void Update() { idleSteps_ |= kUpdateStepBit; }
    virtual void LateUpdate() { idleSteps_ |= kLateUpdateStepBit; }
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Contact& contact) {}

    // Calls the registered operation `operation` of this behaviour `delaySeconds` of scaled time from now.
    void invoke(std::string_view operation, double delaySeconds);
    // Ends every timed sequence of this behaviour.
    void stopAllSequences();
    // The number of its sequences still running.
    std::size_t runningSequences() const;

    // A scene reference that a step needs: returns it, or nullptr after writing one log line (once per
    // field) saying that the step is skipped because the reference is empty or gone.
    template <class T> T* need(const Ref<T>& ref, std::string_view field) const {
        if (T* p = ref.get()) return p;
        reportMissing(field);
        return nullptr;
    }
    // The same, the field told by its registered name: `need(JumpScare)` (an entry of a list, by the list's).
    template <class T> T* need(const Ref<T>& ref) const {
        if (T* p = ref.get()) return p;
        reportMissing(fieldName(&ref));
        return nullptr;
    }
    void reportMissing(std::string_view field) const;
    // The registered name of this behaviour's field at `member`, or of the list that holds it there;
    // "a reference" for a member that is no registered field.
    std::string_view fieldName(const void* member) const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class World;
    friend struct SequenceAccess;
    void adopt(SequenceState* s);
    void forget(SequenceState* s);
    std::vector<SequenceState*> sequences_;
    mutable std::vector<std::string> reported_;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    static constexpr unsigned char kFixedStepBit = 1, kUpdateStepBit = 2, kLateUpdateStepBit = 4;
    unsigned char idleSteps_ = 0; // the steps whose empty hook has run
};

} // namespace hex
