/*
 * Runs the world: each frame advances the clock, then calls behaviours, subsystems, waiting
 * sequences and scheduled calls in a fixed order, and ends with removals and a requested scene
 * load. Removal has two phases: an object or component is marked and moved to a graveyard at once,
 * and its memory is freed by freeGraveyard, so code still running on it stays valid until then.
 * Waits and calls sit in queues measured in scaled time or frames. A queued sequence state is
 * reference counted, with one retain on queueing and one release on leaving.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/layer_names.h"
#include "engine/core/scene_file.h"

namespace hex {

namespace {
// The console's `get timescale`, `set timescale S` and `expect timescale`.
[[maybe_unused]] const bool timeScaleValue = Registry::instance().addWorldValue<float>(
    "timescale", [](World& w) { return w.timeScale(); },
    [](World& w, const float& s) -> std::string {
        // The returned text is a refusal shown to the caller; an empty one means the value was
        // taken.
        if (s < 0) return "the time scale is 0 (paused) or more";
        w.setTimeScale(s);
        return {};
    });
} // namespace

// ---------------------------------------------------------------- sequences: glue to the scheduler

struct SequenceAccess {
    // The free functions below and registerBehaviour reach a behaviour's own sequence list through
    // this struct.
    static void adopt(Behaviour& b, SequenceState* s) { b.adopt(s); }
    static void forget(Behaviour& b, SequenceState* s) { b.forget(s); }
    static void reserve(Behaviour& b, std::size_t n) { b.sequences_.reserve(n); }
};

namespace detail {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block goes back to the heap, so that a sequence used after its end is caught.
void* takeSequenceMemory(std::size_t size) {
    return ::operator new(size);
}
void giveSequenceMemory(void* block, std::size_t) {
    ::operator delete(block);
}
#else
namespace {
// Blocks by size class of 64 bytes, each free one holding the next free one of its class; larger ones
// than the classes go to the heap every time.
constexpr std::size_t kBlockStep = 64;
// Indexes run from 0 to 63, so the largest pooled block is 63 * 64 = 4032 bytes.
constexpr std::size_t kBlockClasses = 64;
// The lists are shared by the whole program without a lock, so sequences have to be created and
// destroyed on one thread.
void* gFreeBlocks[kBlockClasses] = {};
// Rounds up to whole steps: 100 bytes give class 2, a block of 128.
std::size_t blockClass(std::size_t size) {
    return (size + kBlockStep - 1) / kBlockStep;
}

// The pool starts with a few blocks in each of the small classes (every sequence of the game and its state
// fit in them), taken in one piece from the heap when the first sequence begins: a sequence begun while
// the game runs (a door the witch opened, shut again after a wait) then takes nothing from the heap until
// more of one size run side by side than ever before.
constexpr std::size_t kWarmClasses = 8; // blocks up to 512 bytes
constexpr std::size_t kWarmBlocksPerClass = 16;
void warmPool() {
    static bool warm = false;
    if (warm) return;
    warm = true;
    std::size_t bytes = 0;
    // With 8 classes of 16 blocks this is 64 * 16 * (1 + 2 + ... + 8) = 36864 bytes.
    for (std::size_t c = 1; c <= kWarmClasses; ++c)
        bytes += c * kBlockStep * kWarmBlocksPerClass;
    // The blocks cut from this piece cannot be deleted one by one, which fits giveSequenceMemory
    // putting pooled sizes back on a list instead of deleting them.
    static std::byte* const kept = static_cast<std::byte*>(::operator new(bytes)); // for the program's life
    std::byte* slab = kept;
    for (std::size_t c = 1; c <= kWarmClasses; ++c)
        for (std::size_t i = 0; i < kWarmBlocksPerClass; ++i, slab += c * kBlockStep) {
            *reinterpret_cast<void**>(slab) = gFreeBlocks[c];
            gFreeBlocks[c] = slab;
        }
}
} // namespace

void* takeSequenceMemory(std::size_t size) {
    const std::size_t c = blockClass(size);
    if (c >= kBlockClasses) return ::operator new(size);
    warmPool();
    if (void* block = gFreeBlocks[c]) {
        // The first bytes of a free block hold the link to the next one, so the link is read
        // before the block is handed out.
        gFreeBlocks[c] = *static_cast<void**>(block);
        return block;
    }
    // Takes the full size of the class rather than the size asked for, because the block may later
    // serve a larger request of the same class.
    return ::operator new(c* kBlockStep);
}

// `size` must be the one the block was taken with, since it alone decides between heap and pool
// and picks the list. The start of the block is overwritten with the link.
void giveSequenceMemory(void* block, std::size_t size) {
    const std::size_t c = blockClass(size);
    if (c >= kBlockClasses) {
        ::operator delete(block);
        return;
    }
    *static_cast<void**>(block) = gFreeBlocks[c];
    gFreeBlocks[c] = block;
}
#endif

void adoptSequence(Behaviour& owner, SequenceState* s) {
    SequenceAccess::adopt(owner, s);
}
bool ownerActive(const SequenceState* s) {
    return s->owner && s->owner->object().activeInHierarchy() && !s->owner->removed();
}
void waitSeconds(SequenceState* s, double seconds) {
    // This and the next two functions use the owner without a test, so the state must still have
    // one when a wait begins.
    s->owner->world().scheduleSeconds(s, seconds);
}
void waitFrames(SequenceState* s, int frames) {
    s->owner->world().scheduleFrames(s, frames);
}
void waitFixedStep(SequenceState* s) {
    s->owner->world().scheduleFixed(s);
}
void sequenceFinished(SequenceState* s) {
    // Marking the state does not free it. A queue of the world may still hold a reference, which
    // is released when the queue is next worked through.
    s->ended = true;
    if (s->owner) SequenceAccess::forget(*s->owner, s);
}
void sequenceRefused(SequenceState* s) {
    // Refusal counts as an ended sequence, so handles report it as not running and the owner drops
    // it from its list.
    s->ended = true;
    if (s->owner) {
        s->owner->world().log().write(s->owner->className() + " on " + s->owner->object().path() +
                                      ": a sequence was begun while the object is inactive; it does not run");
        SequenceAccess::forget(*s->owner, s);
    }
}
void sequenceFailed(SequenceState* s, std::exception_ptr e) {
    std::string what = "unknown error";
    try {
        // Rethrowing is the way to get at the text inside an exception_ptr. Errors not derived
        // from std::exception keep the text "unknown error", and none of them travels further than
        // the log.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    if (s->owner)
        s->owner->world().log().write(s->owner->className() + " on " + s->owner->object().path() +
                                      ": a sequence stopped on an error: " + what);
}
} // namespace detail

void Sequence::stop() {
    if (!s_ || s_->ended) return;
    s_->ended = true;
    if (s_->executing) return; // it is running its step now: it ends at its next wait
    // The frame handle is copied before the owner forgets the state, and destroyed last. By then
    // the state is marked ended, so destructors in the frame that call stop again return at once.
    auto frame = s_->frame;
    detail::sequenceFinished(s_);
    frame.destroy();
}

// ---------------------------------------------------------------- world

World::World(WorldOptions options) : options_(std::move(options)), random_(options_.seed) {
    log_.setEcho(options_.echoLog);
    // Two scenes exist for the world's whole life: one for objects that outlast scene loads, and
    // the active one, unnamed at first.
    survivors_ = std::make_unique<Scene>("DontDestroyOnLoad");
    active_ = std::make_unique<Scene>("");
    if (!options_.assetRoot.empty()) LayerNames::instance().load(options_.assetRoot / "layers.json");
}

World::~World() {
    // Order matters in this teardown. The lists of plain behaviour pointers are emptied first, the
    // scenes are unloaded while the subsystems can still be told, and the objects are freed before
    // the subsystems go.
    for (auto& list : steps_)
        list.clear();
    pendingStarts_.clear();
    unloadScene(*active_);
    unloadScene(*survivors_);
    freeGraveyard();
    // Entries still queued each hold a reference to their state, given back here without resuming
    // anything.
    for (auto& w : timed_)
        SequenceState::release(w.s);
    for (auto* s : fixed_)
        SequenceState::release(s);
    timed_.clear();
    fixed_.clear();
    systems_.clear();
}

std::vector<Scene*> World::scenes() const {
    // Survivors come first, so searches by name, path or class prefer them over the active scene.
    return {survivors_.get(), active_.get()};
}

std::filesystem::path World::scenePath(const std::string& name) const {
    return options_.assetRoot / "scenes" / (name + ".json");
}

TemplateLibrary& World::templates() {
    if (!templates_) {
        // The library exists before parsing starts, so a call to templates() during the parse gets
        // the one being filled instead of starting a second load. A failed load is logged once and
        // not tried again.
        templates_ = std::make_unique<TemplateLibrary>();
        if (!options_.assetRoot.empty()) {
            SceneParser parser(*this, *templates_);
            if (!parser.loadSharedTemplates(options_.assetRoot / "templates")) {
                templateErrors_ = parser.errors();
                for (const auto& e : templateErrors_)
                    log_.write(e);
            }
        }
    }
    return *templates_;
}

void World::systemAdded(Subsystem& s) {
    // A subsystem added after a scene was loaded would have missed the announcement, so it gets it
    // now.
    if (sceneLoaded_) s.sceneBuilt(*active_);
}

// ---------------------------------------------------------------- the frame

void World::frame(double realSeconds) {
    if (!(realSeconds >= 0)) realSeconds = 0; // also a frame time that is not a number
    inFrame_ = true;
    clock_.unscaledDeltaTime = float(realSeconds);
    clock_.unscaledTime += realSeconds;
    // The limit applies after scaling and to scaled time alone; unscaledTime above takes the real
    // duration in full.
    clock_.frameDelta = std::min(float(realSeconds * clock_.timeScale), clock_.maximumDeltaTime);
    clock_.time += clock_.frameDelta;
    ++clock_.frameCount;
    if (observer_) observer_->frameBegins(realSeconds);

    // Walked by index with the size read anew each round, so a subsystem added during a call does
    // not break the loop.
    for (std::size_t si = 0; si < systems_.size(); ++si) {
        activity_ = {"frameBegin", nullptr, systems_[si].second.get()};
        systems_[si].second->frameBegin();
    }

    // 1. pending Start calls
    runStarts();

    // 2. fixed steps
    accumulator_ += clock_.frameDelta;
    const double step = clock_.fixedDeltaTime;
    // What is left over carries into the next frame: with steps of 0.02 and frames of 0.05, the
    // first frame makes 2 steps and keeps 0.01, the second makes 3. The small tolerance saves a
    // step that rounding left just short, and a step length of 0 skips the loop instead of hanging
    // in it.
    while (step > 0 && accumulator_ + 1e-9 >= step) {
        accumulator_ -= step;
        runFixedStep();
    }

    // 3. Update
    runStep(kUpdateStep, "Update", [](Behaviour& b) { b.Update(); });
    for (std::size_t si = 0; si < systems_.size(); ++si) {
        activity_ = {"afterUpdate", nullptr, systems_[si].second.get()};
        systems_[si].second->afterUpdate();
    }

    // 4. sequences, then scheduled calls
    resumeSequences();
    runInvocations();

    // 5. LateUpdate
    runStep(kLateUpdateStep, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });

    // 6. removals, then a requested scene load
    activity_ = {"end of frame", nullptr, nullptr};
    // Removals come before frameEnd, so what was removed in this frame is already out of its scene
    // when the subsystems finish the frame.
    endOfFrame();

    // 7. rendering and audio
    for (std::size_t si = 0; si < systems_.size(); ++si) {
        activity_ = {"frameEnd", nullptr, systems_[si].second.get()};
        systems_[si].second->frameEnd();
    }
    activity_ = {};
    inFrame_ = false;
    if (observer_) observer_->frameEnded();
}

void World::advanceFrames(int n) {
    for (int i = 0; i < n; ++i)
        frame(fixedFrameTime_);
}

std::int64_t World::framesIn(double seconds) const {
    // Compared as a double first: a count past any integer's range does not convert.
    const double n = std::ceil(seconds / fixedFrameTime_ - 1e-9);
    // Written this way round, the test also catches NaN. The 1e-9 above keeps a quotient like
    // 36.0000000000001 from costing a 37th frame.
    if (!(n > 0)) return 0;
    return n >= double(kMostRunFrames) ? kMostRunFrames : std::int64_t(n);
}

void World::advanceSeconds(double seconds) {
    // The count is fixed before the first frame; changing the frame time on the way alters the
    // length of the remaining frames, not their number.
    for (std::int64_t i = framesIn(seconds); i > 0; --i)
        frame(fixedFrameTime_);
}

void World::runStarts() {
    if (pendingStarts_.empty()) return;
    // The list is worked on in kept storage; Start calls may queue more for the next frame.
    std::vector<Behaviour*> list;
    // Two swaps: the first picks up the empty spare buffer, the second trades it for the queued
    // behaviours, so pendingStarts_ has storage ready for new entries.
    list.swap(startsRunning_);
    list.swap(pendingStarts_);
    for (Behaviour* b : list) {
        // Cleared even for those skipped below, so that a behaviour switched off before its Start
        // can be queued again when it is activated.
        b->startQueued_ = false;
        if (b->removed() || b->started_ || !b->isActiveAndEnabled()) continue;
        // Set before the call, so switching itself off and on inside Start does not queue a second
        // one.
        b->started_ = true;
        activity_ = {"Start", b, nullptr};
        b->Start();
    }
    list.clear();
    startsRunning_.swap(list);
}

template <class Hook> void World::runStep(Step step, const char* name, Hook hook) {
    std::vector<Behaviour*>& list = steps_[step];
    const unsigned char bit = step == kFixedStep    ? Behaviour::kFixedStepBit
                              : step == kUpdateStep ? Behaviour::kUpdateStepBit
                                                    : Behaviour::kLateUpdateStepBit;
    bool left = false;
    // By index: a hook may add behaviours (they join at the end and run in this step already).
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        // A behaviour whose Start has not run is passed over, so no step hook comes before Start.
        if (!b || !b->started_ || !b->isActiveAndEnabled()) continue;
        activity_ = {name, b, nullptr};
        hook(*b);
        // Its class has nothing to do in this step: it leaves the list (kept in order, no storage taken).
        if ((b->idleSteps_ & bit) && i < list.size() && list[i] == b) {
            list[i] = nullptr;
            left = true;
        }
    }
    if (left) std::erase(list, nullptr);
}

void World::runFixedStep() {
    // The flag covers FixedUpdate, the physics step and the sequences resumed after it.
    clock_.inFixedStep = true;
    runStep(kFixedStep, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
    for (std::size_t si = 0; si < systems_.size(); ++si) {
        activity_ = {"physicsStep", nullptr, systems_[si].second.get()};
        systems_[si].second->physicsStep(clock_.fixedDeltaTime);
    }
    clock_.fixedTime += clock_.fixedDeltaTime;
    if (!fixed_.empty()) {
        // Those that wait for the next step again go to the kept list.
        std::vector<SequenceState*> waiting;
        waiting.swap(fixedRunning_);
        // The queue is taken away before anything resumes. A sequence that waits for a fixed step
        // again lands in the now empty fixed_, so it runs once per step and not in an endless
        // loop.
        waiting.swap(fixed_);
        for (SequenceState* s : waiting) {
            resume(s);
            SequenceState::release(s);
        }
        waiting.clear();
        fixedRunning_.swap(waiting);
    }
    clock_.inFixedStep = false;
}

void World::scheduleSeconds(SequenceState* s, double seconds) {
    SequenceState::retain(s);
    // The due time is in scaled time. The current frame number is stored as well, so a wait of 0
    // seconds still lasts until the next frame.
    timed_.push_back({s, clock_.time + seconds, clock_.frameCount});
}

void World::scheduleFrames(SequenceState* s, int frames) {
    SequenceState::retain(s);
    // Minus infinity makes the time condition hold even while paused, leaving the frame count to
    // decide. Begun in frame 10, a wait of 1 stores 10 and resumes in 11; a wait of 3 stores 12
    // and resumes in 13. Values below 1 count as 1.
    timed_.push_back(
        {s, -std::numeric_limits<double>::infinity(), clock_.frameCount + std::max(frames, 1) - 1});
}

void World::scheduleFixed(SequenceState* s) {
    SequenceState::retain(s);
    fixed_.push_back(s);
}

// Stopped sequences stay queued until the next sweep, so they have to be left out of the count.
std::size_t World::waitingSequences() const {
    std::size_t n = 0;
    for (const auto& w : timed_)
        n += w.s->ended ? 0 : 1;
    for (const auto* s : fixed_)
        n += s->ended ? 0 : 1;
    return n;
}

void World::resume(SequenceState* s) {
    if (s->ended) return;
    activity_ = {"sequence", s->owner, nullptr};
    // Tells Sequence::stop that the frame is in use and must not be destroyed. The caller's
    // reference keeps the state valid even if the sequence finishes during this resume.
    s->executing = true;
    s->frame.resume();
}

void World::resumeSequences() {
    // A wait never runs out in the frame in which it began.
    const double now = clock_.time + 1e-9;
    std::vector<TimedWait> due;
    due.swap(dueWaits_);
    std::size_t keep = 0;
    // First the list is sorted out without running any sequence, because a resumed one may add to
    // timed_. Ended entries are released, due ones copied out, and the rest moved forward in their
    // order.
    for (std::size_t i = 0; i < timed_.size(); ++i) {
        TimedWait& w = timed_[i];
        if (w.s->ended) {
            SequenceState::release(w.s);
        } else if (clock_.frameCount > w.afterFrame && now >= w.until) {
            due.push_back(w);
        } else {
            timed_[keep++] = w;
        }
    }
    timed_.resize(keep);
    for (auto& w : due) {
        // One resumed earlier in this loop may have stopped this one; resume then does nothing,
        // but the reference still has to be released.
        resume(w.s);
        SequenceState::release(w.s);
    }
    due.clear();
    dueWaits_.swap(due);
}

void World::scheduleInvoke(Behaviour& b, std::string_view operation, double delay) {
    // The name is copied because the caller's string may be gone by then, and the Ref turns empty
    // if the behaviour is removed first.
    invocations_.push_back({Ref<Behaviour>(&b, b.lifeBlock()), std::string(operation), clock_.time + delay});
}

void World::runInvocations() {
    if (invocations_.empty()) return;
    const double now = clock_.time + 1e-9;
    std::vector<Invocation> due;
    due.swap(dueInvocations_);
    std::size_t keep = 0;
    // Due calls are moved out before the first one runs. A call that schedules another therefore
    // adds to the remaining list, and the new one waits for the next frame even with no delay.
    for (std::size_t i = 0; i < invocations_.size(); ++i) {
        Invocation& inv = invocations_[i];
        if (!inv.target) continue; // the behaviour was removed: the call is dropped
        if (now >= inv.due)
            due.push_back(std::move(inv));
        else if (keep++ != i)
            invocations_[keep - 1] = std::move(inv);
    }
    invocations_.erase(invocations_.begin() + std::ptrdiff_t(keep), invocations_.end());
    for (auto& inv : due) {
        Behaviour* b = inv.target.get();
        // Checked a second time because an earlier call in this loop may have removed the target.
        // Whether the object is active is not asked.
        if (!b) continue;
        const ClassInfo* info = b->classInfo();
        const OperationInfo* op = info ? info->operation(inv.op) : nullptr;
        // The call passes no arguments, so an operation that expects some is reported like an
        // unknown one.
        if (!op || op->arity != 0) {
            log_.write(b->className() + " on " + b->object().path() + ": no operation " + inv.op +
                       " to call");
            continue;
        }
        activity_ = {"invoke", b, nullptr};
        op->call(*b, nullptr, nullptr);
    }
    due.clear();
    dueInvocations_.swap(due);
}

// ---------------------------------------------------------------- activation

void World::registerBehaviour(Behaviour* b) {
    // A behaviour joins every step list whether or not its class uses the step; runStep drops it
    // from a list after an idle hook.
    for (auto& list : steps_)
        list.push_back(b);
    // Room for a few sequences side by side from the start, so that a behaviour that begins its first
    // ones during play (a door's collider phase, the witch's latch) does not reach the heap then.
    SequenceAccess::reserve(*b, 8);
}

void World::componentActivated(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) {
        // Other components have no Awake or Start: they get onEnable once per activation, guarded
        // by participating_.
        if (!c.participating_ && c.enabled_ && !c.removed()) {
            c.participating_ = true;
            c.onEnable();
        }
        return;
    }
    if (!b->awoken_) {
        // Set before the call, so an activation from within Awake does not run it twice. Awake
        // also runs when the behaviour itself is disabled.
        b->awoken_ = true;
        b->Awake();
    }
    // Awake may have removed, hidden or disabled the behaviour, or already led to its activation,
    // so the conditions are examined after it.
    if (b->removed() || !b->object().activeInHierarchy() || !b->enabled_ || b->participating_) return;
    b->participating_ = true;
    b->onEnable();
    if (!b->started_ && !b->startQueued_) {
        // Keeps a behaviour that is switched off and on before its Start from entering the queue
        // twice.
        b->startQueued_ = true;
        pendingStarts_.push_back(b);
    }
}

void World::activateTree(SceneObject& root) {
    // The argument stands for the parent's state, so this suits root objects; a tree outside a
    // scene is treated as inactive.
    root.refreshActive(root.scene() != nullptr);
}

// ---------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    // The reference stays valid when ownership moves into the list below, since the object itself
    // does not move in memory.
    SceneObject& ref = *o;
    if (parent) {
        ref.parent_ = parent;
        ref.scene_ = parent->scene_;
        parent->children_.push_back(std::move(o));
        // Done last, with parent and scene set. A child created under an inactive parent starts
        // out inactive in the hierarchy.
        ref.refreshActive(parent->activeInHierarchy());
    } else {
        ref.scene_ = active_.get();
        active_->roots_.push_back(std::move(o));
        ref.refreshActive(true);
    }
    return ref;
}

SceneObject* World::forEachObject(const std::function<bool(SceneObject&)>& visit,
                                  bool includeInactive) const {
    struct Walk {
        static SceneObject* in(const std::vector<std::unique_ptr<SceneObject>>& list,
                               const std::function<bool(SceneObject&)>& visit, bool includeInactive) {
            for (const auto& o : list) {
                // Skipping an object skips everything below it. The walk goes parent before
                // children, directly over the live lists, so `visit` must not add or remove
                // objects in them.
                if (o->removed() || (!includeInactive && !o->activeInHierarchy())) continue;
                if (visit(*o)) return o.get();
                if (SceneObject* r = in(o->children(), visit, includeInactive)) return r;
            }
            return nullptr;
        }
    };
    for (Scene* s : scenes())
        if (SceneObject* o = Walk::in(s->roots(), visit, includeInactive)) return o;
    return nullptr;
}

SceneObject* World::findByName(std::string_view name) const {
    return forEachObject([&](SceneObject& o) { return o.name == name; });
}

SceneObject* World::findPath(std::string_view path) const {
    for (Scene* s : scenes())
        if (SceneObject* o = s->findPath(path)) return o;
    return nullptr;
}

Component* World::findFirstByClassName(std::string_view className) const {
    const ClassInfo* info = Registry::instance().find(className);
    // An unregistered class name gives null, just like a registered one with no component found.
    if (!info) return nullptr;
    // Any component, not only behaviours: the console reads joysticks, audio sources and the like too.
    Component* found = nullptr;
    forEachObject([&](SceneObject& o) {
        for (const auto& c : o.components())
            if (!c->removed() && info->isInstance(*c)) {
                found = c.get();
                return true;
            }
        return false;
    });
    return found;
}

void World::keepAcrossLoads(SceneObject& o) {
    if (o.parent()) {
        log_.write("only a root object can survive scene loads: " + o.path());
        return;
    }
    Scene* from = o.scene();
    // Objects already among the survivors are left alone, so repeated calls are harmless.
    if (!from || from == survivors_.get()) return;
    for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it) {
        if (it->get() != &o) continue;
        // Ownership is taken out before the erase, which would otherwise destroy the object. The
        // iterator is invalid afterwards, hence the return at the end of this pass.
        std::unique_ptr<SceneObject> owned = std::move(*it);
        from->roots_.erase(it);
        struct Mark {
            static void scene(SceneObject& x, Scene* s) {
                x.scene_ = s;
                for (auto& c : x.children_)
                    scene(*c, s);
            }
        };
        // Each object stores its own scene pointer, so the whole subtree has to be updated.
        Mark::scene(*owned, survivors_.get());
        survivors_->roots_.push_back(std::move(owned));
        return;
    }
}

void World::detach(SceneObject& o) {
    if (o.removed()) return;
    // Marked while still linked to its parent and scene. A second removal stops at the test above.
    o.markRemoved();
    std::unique_ptr<SceneObject> owned;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& v) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == &o) {
                owned = std::move(*it);
                v.erase(it);
                return;
            }
    };
    if (o.parent_)
        take(o.parent_->children_);
    else if (o.scene_)
        take(o.scene_->roots_);
    // The object is kept, not deleted, because the caller may be one of its own hooks, as when a
    // behaviour removes its object in Awake.
    if (owned) graveyard_.push_back(std::move(owned));
    // Just being nonzero matters: it tells compactBehaviours that there is something to sweep.
    ++deadBehaviours_;
}

void World::removeNow(SceneObject& o) {
    detach(o);
}
void World::removeAtEndOfFrame(SceneObject& o) {
    // A Ref is queued, so an object removed earlier by other means simply reads as null when its
    // turn comes.
    endOfFrameObjects_.push_back(o.ref());
}
void World::removeAfter(SceneObject& o, double seconds) {
    delayedObjects_.push_back({o.ref(), clock_.time + seconds});
}

void World::removeNow(Component& c) {
    if (c.removed()) return;
    SceneObject& o = c.object();
    // The hooks run in the order onDisable, stopping sequences, onRemove, all while the component
    // is still in its object's list. Ending its life afterwards is what empties the Refs to it.
    if (c.participating_) {
        c.participating_ = false;
        c.onDisable();
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) b->stopAllSequences();
    c.onRemove();
    c.life_.end();
    if (c.wantsTransform_) --o.transformListeners_;
    for (auto it = o.components_.begin(); it != o.components_.end(); ++it)
        if (it->get() == &c) {
            componentGraveyard_.push_back(std::move(*it));
            o.components_.erase(it);
            break;
        }
    ++deadBehaviours_;
}
void World::removeAtEndOfFrame(Component& c) {
    endOfFrameComponents_.push_back(Ref<Component>(&c, c.lifeBlock()));
}
void World::removeAfter(Component& c, double seconds) {
    delayedComponents_.push_back({Ref<Component>(&c, c.lifeBlock()), clock_.time + seconds});
}

// The handles of delayed removals whose time has come; the others stay in the list.
template <class T> std::vector<Ref<T>> World::takeDue(std::vector<Delayed<T>>& list, double now) {
    std::vector<Ref<T>> due;
    std::erase_if(list, [&](const Delayed<T>& d) {
        // Entries whose target is already gone are dropped without waiting for their time. The due
        // ones are collected before any removal runs, since removing may queue further delayed
        // removals in this same list.
        if (!d.what) return true;
        if (now < d.due) return false;
        due.push_back(d.what);
        return true;
    });
    return due;
}

void World::endOfFrame() {
    const double now = clock_.time + 1e-9;
    for (auto& r : takeDue(delayedObjects_, now))
        if (auto* o = r.get()) detach(*o);
    for (auto& r : takeDue(delayedComponents_, now))
        if (auto* c = r.get()) removeNow(*c);
    // Moved out before the loop, so objects queued by the hooks of these removals wait for the end
    // of the next frame.
    auto objects = std::move(endOfFrameObjects_);
    endOfFrameObjects_.clear();
    for (auto& r : objects)
        if (auto* o = r.get()) detach(*o);
    auto comps = std::move(endOfFrameComponents_);
    endOfFrameComponents_.clear();
    for (auto& r : comps)
        if (auto* c = r.get()) removeNow(*c);

    if (!pendingScene_.empty()) {
        const std::string name = std::move(pendingScene_);
        // Cleared before loading, so that a load requested while the new scene is built is kept
        // for the next frame.
        pendingScene_.clear();
        for (const auto& e : loadSceneNow(name))
            log_.write(e);
    }
    freeGraveyard();
}

void World::compactBehaviours() {
    if (deadBehaviours_ == 0) return;
    deadBehaviours_ = 0;
    // Takes out the cleared slots along with the removed behaviours.
    for (auto& list : steps_)
        std::erase_if(list, [](Behaviour* b) { return !b || b->removed(); });
    std::erase_if(pendingStarts_, [](Behaviour* b) { return b->removed(); });
}

void World::freeGraveyard() {
    // Sequences still waiting on removed behaviours have been ended; their states outlive the owners.
    for (auto& w : timed_)
        if (w.s->ended) w.s->owner = nullptr;
    for (auto* s : fixed_)
        if (s->ended) s->owner = nullptr;
    // Has to come before the two clears: it asks each listed behaviour whether it is removed,
    // which needs its memory to be still there.
    compactBehaviours();
    graveyard_.clear();
    componentGraveyard_.clear();
}

void World::unloadScene(Scene& s) {
    // The subsystems are told first, while the scene's objects are still in place.
    for (std::size_t si = 0; si < systems_.size(); ++si)
        systems_[si].second->sceneUnloading(s);
    // All roots are marked before the first one moves, so the hooks run by this still find the
    // scene's list complete. Memory is freed later by freeGraveyard.
    for (auto& r : s.roots_)
        r->markRemoved();
    for (auto& r : s.roots_)
        graveyard_.push_back(std::move(r));
    s.roots_.clear();
    ++deadBehaviours_;
}

} // namespace hex
