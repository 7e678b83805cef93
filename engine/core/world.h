#pragma once
// The world: scenes and their objects, time, the frame loop, timed sequences, scheduled calls,
// removals and the engine's subsystems (physics, navigation, rendering, audio, input).
//
// One frame, in this order:
//   1. pending Start calls;
//   2. zero or more fixed steps of 0.02 s of scaled time, each: FixedUpdate of every behaviour, the
//      physics step, trigger and contact events, then sequences waiting for the fixed step;
//   3. Update of every behaviour;
//   4. timed sequences whose wait has run out resume, then scheduled calls that are due;
//   5. LateUpdate of every behaviour;
//   6. removals asked for "at the end of the frame" (and delayed ones that are due), then a requested
//      scene load;
//   7. rendering and audio.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/scene_file.h"

namespace hex {

struct Clock {
    double time = 0;         // scaled seconds since the world started
    double unscaledTime = 0; // real seconds
    double fixedTime = 0;    // scaled seconds of fixed steps run
    float frameDelta = 0;    // this frame's scaled duration (capped)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    // The duration of the step being run: the fixed step inside fixed steps, else the frame's.
    float deltaTime() const { return inFixedStep ? fixedDeltaTime : frameDelta; }
};

// The size of the picture in pixels: the window's, or a fixed size in headless runs.
struct Screen {
    int width = 1280;
    int height = 720;
    // The largest side a picture may have (twice an 8K screen's width): what a window reports is kept
    // within it, the console refuses more, and a recording holds no other.
    static constexpr int kMostSide = 16384;
};

// The most frames one run asks for at once (--frames, --seconds, a recording's length): some 385 days at
// 60 frames a second, and a count that any frame counter holds.
inline constexpr std::int64_t kMostRunFrames = 2'000'000'000;

class World;

// An engine part that takes its own place in the frame (physics, navigation, rendering, audio, input).
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    virtual void frameBegin() {}             // before step 1 (input)
    virtual void physicsStep(float dt) {}    // inside each fixed step, after FixedUpdate
    virtual void afterUpdate() {}            // after step 3 (navigation agents move here)
    virtual void frameEnd() {}               // step 7 (rendering, audio)
    virtual void sceneBuilt(Scene& scene) {} // a scene's objects exist, before their creation calls
    virtual void sceneUnloading(Scene& scene) {}
};

// What the frame loop is running at this moment: the step, and the behaviour or engine part it called
// (either may be nullptr). For diagnostics: the allocation test names where a steady frame allocated.
struct FrameActivity {
    const char* step = nullptr; // "Start", "FixedUpdate", "Update", "LateUpdate", "sequence", "invoke", ...
    const Behaviour* behaviour = nullptr;
    const Subsystem* subsystem = nullptr;
};

// A moment between or inside frames, for what happens outside the frame's own steps (input queued, console
// commands): before frame `frame` begins, or (`late`) inside it, after its own steps have begun.
struct FramePoint {
    std::int64_t frame = 0;
    bool late = false;
    bool operator==(const FramePoint&) const = default;
    bool operator<(const FramePoint& o) const {
        return frame != o.frame ? frame < o.frame : (!late && o.late);
    }
};

// Watches every frame from outside the world (a recording, the state hashes): told as a frame begins,
// with its real duration, after the clock moved and before any part of the engine runs; and once the frame
// has ended, after rendering and sound.
class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    virtual void frameBegins(double realSeconds) {}
    virtual void frameEnded() {}
};

struct WorldOptions {
    std::filesystem::path assetRoot; // holds scenes/, templates/, sounds/, ...
    std::uint64_t seed = 12345;
    bool echoLog = true;
};

class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- time, log, random
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    float deltaTime() const { return clock_.deltaTime(); }
    double time() const { return clock_.time; }
    void setTimeScale(float s) { clock_.timeScale = s > 0 ? s : 0; } // negative or not a number: paused
    float timeScale() const { return clock_.timeScale; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    const std::filesystem::path& assetRoot() const { return options_.assetRoot; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    // --- the frame loop
    // Runs one frame that lasted `realSeconds` of real time.
    void frame(double realSeconds);
    // The frame time used by advance*(): fixed for headless runs and tests.
    void setFixedFrameTime(double seconds) { fixedFrameTime_ = seconds; }
    double fixedFrameTime() const { return fixedFrameTime_; }
    void advanceFrames(int n);
    // Asks the application to end after this frame (the menu's quit button).
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The application took the request (a program that plays starts the game again instead of ending).
    void clearQuitRequest() { quitRequested_ = false; }
    // Of real time, in frames of the fixed frame time (at most kMostRunFrames of them).
    void advanceSeconds(double seconds);
    // How many frames advanceSeconds(seconds) runs.
    std::int64_t framesIn(double seconds) const;
    // What runs now (see FrameActivity). Engine parts that call behaviours themselves (physics events)
    // set it around their calls and put the previous one back.
    const FrameActivity& activity() const { return activity_; }
    void setActivity(const FrameActivity& a) { activity_ = a; }
    // True while a frame runs (its steps, rendering and sound).
    bool inFrame() const { return inFrame_; }
    // Now, as a point of the frames: inside the frame that runs, or before the next one.
    FramePoint framePoint() const {
        return inFrame_ ? FramePoint{clock_.frameCount, true} : FramePoint{clock_.frameCount + 1, false};
    }
    // One observer at a time (nullptr: none); it must outlive its place here.
    void setFrameObserver(FrameObserver* o) { observer_ = o; }
    FrameObserver* frameObserver() const { return observer_; }

    // --- scenes
    // Loads a scene now (between frames), replacing the current one; returns the errors (empty on success).
    std::vector<std::string> loadSceneNow(const std::string& name);
    std::vector<std::string> loadSceneFile(const std::filesystem::path& file, const std::string& name);
    // The same from the text of a scene file; messages name it by `label`.
    std::vector<std::string> loadSceneText(const std::string& text, const std::string& label,
                                           const std::string& name);
    // Loads a scene by name at the end of the current frame.
    void loadScene(const std::string& name) { pendingScene_ = name; }
    const std::string& pendingScene() const { return pendingScene_; }
    Scene& activeScene() { return *active_; }
    const Scene& activeScene() const { return *active_; }
    // Survivors first, then the loaded scene.
    std::vector<Scene*> scenes() const;
    std::filesystem::path scenePath(const std::string& name) const;
    TemplateLibrary& templates();
    // How many scenes were loaded so far: a new number means a new scene, even at the old one's address.
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    // Warnings of the latest load (missing references, short lists), also written to the log.
    const std::vector<std::string>& loadWarnings() const { return loadWarnings_; }
    // An engine part cannot serve the scene being loaded (its navigation mesh could not be baked): while a
    // load switches the new scene on, the load fails with this message and the scene goes again; at any
    // other time the message is logged.
    void sceneFault(const std::string& message);
    // What was wrong with the shared templates (assets/templates/*.json) when they were read; also logged.
    const std::vector<std::string>& templateErrors() const { return templateErrors_; }

    // --- objects
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // A copy of a template, named after it with "(Clone)" appended, keeping its active flag, with no parent.
    // Its behaviours get their creation call inside this call.
    SceneObject* spawn(const Template& t, const Vec3& position, const Quat& rotation);
    SceneObject* spawn(const Template& t);
    // Visits the objects in scene order (survivors first, then the loaded scene; parents before their
    // children), only those active in the hierarchy unless asked; `visit` returns true to stop there.
    // Returns the object it stopped at.
    SceneObject* forEachObject(const std::function<bool(SceneObject&)>& visit,
                               bool includeInactive = false) const;
    // First object in scene order, active in the hierarchy, whose name matches exactly.
    SceneObject* findByName(std::string_view name) const;
    // An object by its path of names from a scene root (inactive ones too).
    SceneObject* findPath(std::string_view path) const;
    // First behaviour of a class on an active object, in scene order.
    template <class T> T* findFirst() const {
        T* found = nullptr;
        forEachObject([&](SceneObject& o) { return (found = o.get<T>()) != nullptr; });
        return found;
    }
    template <class T> std::vector<T*> findAll() const {
        std::vector<T*> r;
        forEachObject([&](SceneObject& o) {
            for (T* t : o.getAll<T>())
                r.push_back(t);
            return false;
        });
        return r;
    }
    Component* findFirstByClassName(std::string_view className) const;
    // Marks a root object to survive scene loads (its children go with it).
    void keepAcrossLoads(SceneObject& o);

    void removeNow(SceneObject& o);
    void removeAtEndOfFrame(SceneObject& o);
    void removeAfter(SceneObject& o, double seconds);
    void removeNow(Component& c);
    void removeAtEndOfFrame(Component& c);
    void removeAfter(Component& c, double seconds);

    // --- subsystems: created on first use. One created while a scene is loaded is told about that
    // scene at once (sceneBuilt), as if it had been there when the scene loaded.
    template <class S> S& system() {
        if (auto* s = findSystem<S>()) return *s;
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        systems_.push_back({std::type_index(typeid(S)), std::move(owned)});
        systemAdded(ref);
        return ref;
    }
    template <class S> S* findSystem() const {
        for (const auto& [type, s] : systems_)
            if (type == std::type_index(typeid(S))) return static_cast<S*>(s.get());
        return nullptr;
    }

    // --- internal: the scheduler of sequences and calls, used by sequence.h and Behaviour.
    void scheduleSeconds(SequenceState* s, double seconds);
    void scheduleFrames(SequenceState* s, int frames);
    void scheduleFixed(SequenceState* s);
    void scheduleInvoke(Behaviour& b, std::string_view operation, double delay);
    std::size_t waitingSequences() const;
    // Objects are built here by the scene loader and spawn().
    std::vector<std::string> instantiate(const std::vector<const ObjectBlueprint*>& roots, Scene& scene,
                                         SceneObject* parent, std::vector<SceneObject*>& created,
                                         bool asTemplateCopy);
    void registerBehaviour(Behaviour* b);
    void componentActivated(Component& c);
    void activateTree(SceneObject& root);

  private:
    struct TimedWait {
        SequenceState* s;
        double until;
        std::int64_t afterFrame;
    };
    struct FrameWait {
        SequenceState* s;
        std::int64_t frame;
    };
    struct Invocation {
        Ref<Behaviour> target;
        std::string op;
        double due;
    };
    template <class T> struct Delayed {
        Ref<T> what;
        double due;
    };
    template <class T> static std::vector<Ref<T>> takeDue(std::vector<Delayed<T>>& list, double now);

    void systemAdded(Subsystem& s);
    void runStarts();
    void runFixedStep();
    enum Step : std::size_t { kFixedStep, kUpdateStep, kLateUpdateStep, kSteps };
    // Calls `hook` on each started, active and enabled behaviour of the step's list, in order.
    template <class Hook> void runStep(Step step, const char* name, Hook hook);
    void resumeSequences();
    void resume(SequenceState* s);
    void runInvocations();
    void endOfFrame();
    void detach(SceneObject& o);
    void unloadScene(Scene& s);
    void compactBehaviours();
    void freeGraveyard();

    WorldOptions options_;
    Clock clock_;
    Screen screen_;
    Log log_;
    Random random_;
    double accumulator_ = 0;
    double fixedFrameTime_ = 1.0 / 60.0;

    std::unique_ptr<Scene> survivors_;
    std::unique_ptr<Scene> active_;
    std::string pendingScene_;
    std::vector<std::string> loadWarnings_;
    std::vector<std::string>* loadFaults_ = nullptr; // while a load switches its scene on
    std::vector<std::string> templateErrors_;
    std::unique_ptr<TemplateLibrary> templates_;

    // The behaviours in the order they joined, for each step of the frame (FixedUpdate, Update,
    // LateUpdate): those of a class without a hook of its own for a step leave its list (runStep).
    std::vector<Behaviour*> steps_[kSteps];
    std::size_t deadBehaviours_ = 0;
    std::vector<Behaviour*> pendingStarts_;
    std::vector<TimedWait> timed_;
    std::vector<FrameWait> frames_;
    std::vector<SequenceState*> fixed_;
    std::vector<Invocation> invocations_;
    // Storage the frame loop works in, kept from frame to frame so that a steady frame allocates nothing.
    std::vector<Behaviour*> startsRunning_;
    std::vector<SequenceState*> fixedRunning_;
    std::vector<TimedWait> dueWaits_;
    std::vector<Invocation> dueInvocations_;
    std::vector<Ref<SceneObject>> endOfFrameObjects_;
    std::vector<Ref<Component>> endOfFrameComponents_;
    std::vector<Delayed<SceneObject>> delayedObjects_;
    std::vector<Delayed<Component>> delayedComponents_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> systems_;
    FrameActivity activity_;
    FrameObserver* observer_ = nullptr;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool sceneLoaded_ = false;
    std::uint64_t sceneLoads_ = 0;
};

} // namespace hex
