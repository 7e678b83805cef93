#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/ui/ui.h"

HEX_DESCRIBE(hex::Animator) {
    c.field("parameters", &hex::Animator::parameters);
    c.field("speed", &hex::Animator::speed);
    c.keyed("flag", &hex::Animator::GetBool, &hex::Animator::SetBool);
    c.op("SetTrue", &hex::Animator::SetTrue);
    c.op("SetFalse", &hex::Animator::SetFalse);
}

namespace {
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

namespace hex {

bool Animator::knows(const std::string& name) const {
    return parameters.empty() || std::find(parameters.begin(), parameters.end(), name) != parameters.end();
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!knows(name) && std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.push_back(name);
        world().log().write("Animator on " + object().path() + ": no parameter \"" + name + "\"");
    }
    values_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second;
}

Animator* AnimatorFollower::findAnimator() {
    if (Animator* a = animator.get()) return a;
    for (SceneObject* o = &object(); o; o = o->parent())
        if (Animator* a = o->get<Animator>()) {
            animator = Ref<Animator>(a);
            return a;
        }
    return nullptr;
}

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
    UiRect* r = object().get<UiRect>();
    if (s < 0 || !r) return;
    r->size = restSize_ * (1 + (scale - 1) * s);
    r->offset = restOffset_ + offset * s;
}

} // namespace hex
