/*
 * Turns named boolean flags into movement along two paths. The motions ease one progress value
 * toward 0 or 1 in Update and write their object's pose or UiRect from the rest values taken in
 * Start. Keyframed clips are driven by their Animator: it gathers them once, picks one by flag and
 * priority each frame, lets the others fade out, and sums the weighted samples per target before
 * writing each transform once. Both work with offsets from rest, so errors do not build up from
 * frame to frame. Clips must be prepared before they are sampled, because preparation fills the
 * slots and key turns that sampling reads.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui.h"

HEX_DESCRIBE(hex::Animator) {
    c.field("parameters", &hex::Animator::parameters);
    c.field("speed", &hex::Animator::speed);
    c.property("playingClip", &hex::Animator::playingClipName);
    c.keyed("flag", &hex::Animator::flag, &hex::Animator::setFlag, &hex::Animator::flagNames);
    c.op("SetTrue", &hex::Animator::SetTrue);
    c.op("SetFalse", &hex::Animator::SetFalse);
}

namespace {
// A template, so that the shared fields are registered through each concrete class;
// AnimatorFollower itself has no HEX_CLASS.
template <class T> void describeFollower(hex::ClassBuilder<T>& c) {
    c.field("animator", &T::animator);
    c.field("parameter", &T::parameter);
    c.field("duration", &T::duration);
    c.property("progress", &T::progress);
}
} // namespace

HEX_DESCRIBE(hex::AnimatorMotion) {
    describeFollower(c);
    c.field("position", &hex::AnimatorMotion::position);
    c.field("rotation", &hex::AnimatorMotion::rotation);
    c.field("scale", &hex::AnimatorMotion::scale);
}

HEX_DESCRIBE(hex::UiRectMotion) {
    describeFollower(c);
    c.field("scale", &hex::UiRectMotion::scale);
    c.field("offset", &hex::UiRectMotion::offset);
}

HEX_DESCRIBE(hex::AnimationClip) {
    c.field("parameter", &hex::AnimationClip::parameter);
    c.field("priority", &hex::AnimationClip::priority);
    c.field("length", &hex::AnimationClip::length);
    c.field("loop", &hex::AnimationClip::loop);
    c.field("fade", &hex::AnimationClip::fade);
    c.field("smooth", &hex::AnimationClip::smooth);
    c.field("times", &hex::AnimationClip::times);
    c.field("targets", &hex::AnimationClip::targets);
    c.field("positions", &hex::AnimationClip::positions);
    c.field("rotations", &hex::AnimationClip::rotations);
    c.field("eventTimes", &hex::AnimationClip::eventTimes);
    c.field("eventOperations", &hex::AnimationClip::eventOperations);
    c.property("time", &hex::AnimationClip::time);
    c.property("weight", &hex::AnimationClip::weight);
}

namespace hex {

namespace {
// The Animator a motion or a clip follows: the one on its object or the nearest one above it.
Animator* animatorAbove(SceneObject& o) {
    for (SceneObject* p = &o; p; p = p->parent())
        if (Animator* a = p->get<Animator>()) return a;
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------- parameters

bool Animator::knows(std::string_view name) const {
    // An empty list accepts every name, so an Animator that declares no parameters never logs an
    // unknown one.
    return parameters.empty() || std::find(parameters.begin(), parameters.end(), name) != parameters.end();
}

void Animator::SetBool(std::string_view name, bool value) {
    auto it = values_.find(name);
    if (it != values_.end()) {
        it->second = value;
        return;
    }
    // An undeclared name is logged but still stored, so clips and motions that use it follow it
    // all the same.
    if (!knows(name) && std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        world().log().write("Animator on " + object().path() + ": no parameter \"" + std::string(name) +
                            "\"");
    }
    values_.emplace(std::string(name), value);
}

// A flag that was never set reads as false.
bool Animator::GetBool(std::string_view name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second;
}

std::vector<std::string> Animator::flagNames() const {
    std::vector<std::string> names;
    names.reserve(values_.size());
    for (const auto& [name, value] : values_)
        names.push_back(name);
    return names;
}

std::string Animator::playingClipName() const {
    return playing_ ? playing_->object().name : std::string();
}

// ---------------------------------------------------------------- clips

void Animator::Start() {
    gatherClips();
}

// Runs once, so clips added below the Animator later are not picked up. Clips that have a nearer
// Animator are left to that one.
void Animator::gatherClips() {
    if (gathered_) return;
    gathered_ = true;
    for (AnimationClip* clip : object().getInChildren<AnimationClip>())
        if (animatorAbove(clip->object()) == this) clips_.push_back(clip);
    for (AnimationClip* clip : clips_) {
        clip->prepare(*this);
        for (std::size_t i = 0; i < clip->targets.size(); ++i) {
            Transform* t = clip->targets[i].get();
            int slot = -1;
            // prepare leaves 0 for a usable track and -1 for one left out; here the 0 becomes an
            // index into targets_. Clips that move the same transform share one entry, so its rest
            // pose is recorded once and their offsets can be added.
            if (t && clip->slots_[i] >= 0) {
                for (std::size_t k = 0; k < targets_.size(); ++k)
                    if (targets_[k].transform.get() == t) slot = int(k);
                if (slot < 0) {
                    slot = int(targets_.size());
                    targets_.push_back({clip->targets[i], t->localPosition(), t->localRotation()});
                }
            }
            clip->slots_[i] = slot;
        }
    }
}

void Animator::LateUpdate() {
    playClips(world().deltaTime());
}

void Animator::playClips(float dt) {
    if (clips_.empty()) return;
    AnimationClip* chosen = nullptr;
    for (AnimationClip* clip : clips_) {
        if (clip->removed() || !clip->isActiveAndEnabled()) continue;
        if (!clip->parameter.empty() && !GetBool(clip->parameter)) continue;
        // The strict comparison keeps the earlier clip when priorities are equal. A clip with an
        // empty parameter always competes, which makes it a fallback when its priority is low.
        if (!chosen || clip->priority > chosen->priority) chosen = clip;
    }
    playing_ = chosen;
    for (Target& t : targets_) {
        t.offset = Vec3(0);
        t.turn = math::identity();
        t.moved = false;
    }
    for (AnimationClip* clip : clips_) {
        // A hidden clip loses its weight at once instead of fading, and its targets settle back
        // unless another clip moves them.
        if (clip->removed() || !clip->isActiveAndEnabled()) {
            clip->weight_ = 0;
            continue;
        }
        clip->advance(clip == chosen, dt, speed);
        if (clip->weight_ <= 0) continue;
        for (std::size_t i = 0; i < clip->slots_.size(); ++i) {
            if (clip->slots_[i] < 0) continue;
            Target& t = targets_[std::size_t(clip->slots_[i])];
            Vec3 offset{0};
            Quat turn = math::identity();
            clip->sample(i, offset, turn);
            // Weights 0.25 and 0.75 with offsets 4 and 2 on one axis give 1 + 1.5 = 2.5. Turns are
            // multiplied instead, so the order of clips_ matters for them.
            t.offset += offset * clip->weight_;
            t.turn = t.turn * math::slerp(math::identity(), turn, clip->weight_);
            t.moved = true;
        }
    }
    for (Target& t : targets_) {
        Transform* tr = t.transform.get();
        // A target is written one frame longer than clips move it, which puts it exactly at rest.
        // After that it is left alone, so other code may move it.
        if (tr && (t.moved || t.movedBefore)) {
            tr->setLocalPosition(t.restPosition + t.offset);
            tr->setLocalRotation(t.restRotation * t.turn);
        }
        t.movedBefore = t.moved;
    }
}

void AnimationClip::onEnable() {
    restart_ = true;
}

void AnimationClip::prepare(Animator& owner) {
    Log& log = world().log();
    const std::string self = "AnimationClip on " + object().path();
    slots_.assign(targets.size(), 0);
    keyTurns_.assign(targets.size(), {});
    // Equal neighbouring times pass this check. A clip with unsorted times moves nothing, but its
    // events are still set up below.
    if (!std::is_sorted(times.begin(), times.end())) {
        log.write(self + ": the key times are not in order; the clip moves nothing");
        slots_.assign(targets.size(), -1);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (slots_[i] < 0) continue;
        const std::string which = self + ": target " + std::to_string(i);
        auto fits = [&](const std::vector<std::vector<Vec3>>& keys, const char* what) {
            // A missing or empty list is valid and means no movement of that kind. Any other list
            // needs one entry per key time, because sample indexes it by key number.
            if (i >= keys.size() || keys[i].empty() || keys[i].size() == times.size()) return true;
            log.write(which + ": " + what + " hold " + std::to_string(keys[i].size()) + " keys, the times " +
                      std::to_string(times.size()) + "; the target is left out");
            return false;
        };
        if (!targets[i]) {
            log.write(which + " is not set; it is left out");
            slots_[i] = -1;
        } else if (!fits(positions, "its positions") || !fits(rotations, "its rotations")) {
            slots_[i] = -1;
        } else if (i < rotations.size()) {
            // Converted once here, so sample does not have to turn Euler angles into quaternions
            // every frame.
            for (const Vec3& e : rotations[i])
                keyTurns_[i].push_back(math::euler(e));
        }
    }
    if (eventOperations.size() != eventTimes.size())
        log.write(self + ": " + std::to_string(eventTimes.size()) + " event times but " +
                  std::to_string(eventOperations.size()) + " operations; the extra ones are left out");
    const std::size_t n = std::min(eventTimes.size(), eventOperations.size());
    owner_ = Ref<Animator>(&owner);
    for (std::size_t k = 0; k < n; ++k) {
        Event e;
        e.time = eventTimes[k];
        e.operation = k;
        events_.push_back(e);
    }
}

Component* AnimationClip::receiverOf(Event& e) {
    // Set before the search, so a failed lookup is neither repeated nor logged again. Only
    // operations without arguments qualify, since fire passes none.
    if (!e.looked) {
        e.looked = true;
        Animator* owner = owner_.get();
        if (!owner) return nullptr;
        const std::string& name = eventOperations[e.operation];
        for (const auto& c : owner->object().components()) {
            if (c->removed() || !c->classInfo()) continue;
            const OperationInfo* op = c->classInfo()->operation(name);
            if (op && op->arity == 0) {
                e.op = op;
                e.receiver = Ref<Component>(c.get(), c->lifeBlock());
                break;
            }
        }
        if (!e.op)
            world().log().write("AnimationClip on " + object().path() + ": no component of " +
                                owner->object().path() + " offers the operation \"" + name +
                                "\"; that event is left out");
    }
    return e.op ? e.receiver.get() : nullptr;
}

namespace {
float passLength(const AnimationClip& c) {
    // A length of zero or less falls back to the time of the last key.
    if (c.length > 0) return c.length;
    return c.times.empty() ? 0.0f : c.times.back();
}
} // namespace

void AnimationClip::advance(bool chosen, float dt, float speed) {
    const float L = passLength(*this);
    // A clip just shown skips the fade: it starts at time 0 with full weight if chosen, and with
    // none otherwise.
    if (restart_) {
        restart_ = false;
        time_ = 0;
        weight_ = chosen ? 1.0f : 0.0f;
    } else {
        if (chosen && weight_ <= 0) time_ = 0; // chosen again after it had blended out: from the start
        const float goal = chosen ? 1.0f : 0.0f;
        // With fade 0.2 and dt 0.05 the weight changes by 0.25 a frame, so a blend takes about
        // four frames. The clamps stop it exactly at 0 or 1. Playback speed does not affect the
        // fade.
        if (fade <= 0)
            weight_ = goal;
        else
            weight_ =
                goal > weight_ ? std::min(goal, weight_ + dt / fade) : std::max(goal, weight_ - dt / fade);
    }
    // A clip that is fading out keeps moving through its keys; once its weight is gone its time
    // stands still.
    if (!chosen && weight_ <= 0) return;
    if (L <= 0) return;
    // A negative speed counts as 0, so clips never run backwards. Events fire for the chosen clip
    // only, before time_ is wrapped or clamped, because fire needs the raw end of the step.
    const float from = time_, to = time_ + dt * std::max(speed, 0.0f);
    if (chosen && to > from) fire(from, to);
    if (loop)
        time_ = to >= L ? std::fmod(to, L) : to;
    else
        time_ = std::min(to, L);
}

void AnimationClip::fire(float from, float to) {
    const float L = passLength(*this);
    for (Event& e : events_) {
        bool due;
        // The start of the step is included and its end is not, so an event on the border of two
        // frames fires once. With L = 1, a step from 0.9 to 1.2 fires events at 0.95 and 0.1, but
        // not at 0.5. For a clip that plays once, an event exactly at L fires on arrival, and from
        // < L keeps it from firing again while the last pose is held.
        if (loop)
            due = (e.time >= from && e.time < std::min(to, L)) || (to >= L && e.time < to - L);
        else
            due = from < L && e.time >= from && (e.time < to || (to >= L && e.time <= L));
        if (!due) continue;
        if (Component* c = receiverOf(e)) (void)e.op->call(*c, nullptr, nullptr);
    }
}

void AnimationClip::sample(std::size_t i, Vec3& offset, Quat& turn) const {
    const std::size_t n = times.size();
    if (n == 0) return;
    const bool hasPos = i < positions.size() && !positions[i].empty();
    const bool hasRot = !keyTurns_[i].empty();
    // The two keys around the current time and how far between them.
    std::size_t a = 0, b = 0;
    float f = 0;
    const float L = passLength(*this);
    // Outside the keys a looping clip blends from its last key round to its first. With keys at
    // 0.2 and 0.8 and L = 1 the gap is 0.4, so time 0.9 gives f = 0.25 and time 0.1 gives 0.75. A
    // clip that does not loop holds its nearest key, as f stays 0.
    if (time_ >= times.back() || time_ < times.front()) {
        a = n - 1;
        b = 0;
        const float span = L - times.back() + times.front();
        if (loop && span > 0)
            f = (time_ >= times.back() ? time_ - times.back() : time_ + L - times.back()) / span;
        else if (time_ < times.front())
            a = 0; // before the first key of a clip that does not loop: hold it
    } else {
        // Stops at the last key not later than time_. Since time_ is before the final key here, a
        // + 1 is a valid index.
        while (a + 1 < n && times[a + 1] <= time_)
            ++a;
        b = a + 1;
        const float span = times[b] - times[a];
        f = span > 0 ? (time_ - times[a]) / span : 0.0f;
    }
    f = math::clamp01(f);
    if (smooth) f = f * f * (3 - 2 * f);
    if (hasPos) offset = glm::mix(positions[i][a], positions[i][b], f);
    if (hasRot) turn = math::slerp(keyTurns_[i][a], keyTurns_[i][b], f);
}

// ---------------------------------------------------------------- motions

Animator* AnimatorFollower::findAnimator() {
    // The Animator found is remembered; the search upward runs again only while the reference
    // yields nothing.
    if (Animator* a = animator.get()) return a;
    if (Animator* a = animatorAbove(object())) {
        animator = Ref<Animator>(a);
        return a;
    }
    return nullptr;
}

// With duration 0.5, speed 1 and a frame of 0.1 s, progress grows by 0.2, and the first eased
// result is 0.104. A duration of 0 jumps in one step. The clamp lands exactly on the target, so
// the end pose is returned once, and later calls give -1 until the flag changes.
float AnimatorFollower::advance() {
    Animator* a = findAnimator();
    if (!a) return -1;
    const float target = a->GetBool(parameter) ? 1.0f : 0.0f;
    if (progress_ == target) return -1;
    // Game time: a paused game holds every animation where it is.
    const float step = duration > 0 ? world().deltaTime() * a->speed / duration : 1.0f;
    progress_ = target > progress_ ? std::min(target, progress_ + step) : std::max(target, progress_ - step);
    return progress_ * progress_ * (3 - 2 * progress_); // smooth start and stop
}

void AnimatorMotion::Start() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    restScale_ = transform().localScale();
}

void AnimatorMotion::Update() {
    const float s = advance();
    if (s < 0) return;
    transform().setLocalPosition(restPosition_ + position * s);
    transform().setLocalRotation(restRotation_ * math::euler(rotation * s));
    // Left untouched at a factor of 1, so other code can scale the object. A factor of 0.5 at half
    // the eased way gives 0.75 of the rest scale.
    if (scale != Vec3(1)) transform().setLocalScale(restScale_ * (Vec3(1) + (scale - Vec3(1)) * s));
}

void UiRectMotion::Start() {
    if (const UiRect* r = object().get<UiRect>()) {
        restSize_ = r->size;
        restOffset_ = r->offset;
    }
}

void UiRectMotion::Update() {
    const float s = advance();
    // Looked up each frame, after advance, so the progress moves on even when the object has no
    // UiRect.
    UiRect* r = object().get<UiRect>();
    if (s < 0 || !r) return;
    r->size = restSize_ * (1 + (scale - 1) * s);
    r->offset = restOffset_ + offset * s;
}

} // namespace hex
