#include "engine/animation/animator.h"

#include <algorithm>

HEX_DESCRIBE(hex::Animator) {
    c.field("parameters", &hex::Animator::parameters);
    c.field("speed", &hex::Animator::speed);
    c.op("SetTrue", &hex::Animator::SetTrue);
    c.op("SetFalse", &hex::Animator::SetFalse);
}

HEX_DESCRIBE(hex::AnimatorMotion) {
    c.field("animator", &hex::AnimatorMotion::animator);
    c.field("parameter", &hex::AnimatorMotion::parameter);
    c.field("position", &hex::AnimatorMotion::position);
    c.field("rotation", &hex::AnimatorMotion::rotation);
    c.field("duration", &hex::AnimatorMotion::duration);
    c.property("progress", &hex::AnimatorMotion::progress);
}

namespace hex {

bool Animator::knows(std::string_view name) const {
    return parameters.empty() || std::find(parameters.begin(), parameters.end(), name) != parameters.end();
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!knows(name) && std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        world().log().write("Animator on " + object().path() + ": no parameter \"" + std::string(name) + "\"");
    }
    if (auto it = values_.find(name); it != values_.end()) it->second = value;
    else values_.emplace(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second;
}

Animator* AnimatorMotion::findAnimator() {
    if (Animator* a = animator.get()) return a;
    for (SceneObject* o = &object(); o; o = o->parent())
        if (Animator* a = o->get<Animator>()) {
            animator = Ref<Animator>(a);
            return a;
        }
    return nullptr;
}

void AnimatorMotion::Start() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void AnimatorMotion::Update() {
    Animator* a = findAnimator();
    if (!a) return;
    const float target = a->GetBool(parameter) ? 1.0f : 0.0f;
    if (progress_ == target) return;
    // Game time: a paused game holds every animation where it is.
    const float step = duration > 0 ? world().deltaTime() * a->speed / duration : 1.0f;
    progress_ = target > progress_ ? std::min(target, progress_ + step) : std::max(target, progress_ - step);
    // Smooth start and stop.
    const float s = progress_ * progress_ * (3 - 2 * progress_);
    transform().setLocalPosition(restPosition_ + position * s);
    transform().setLocalRotation(restRotation_ * math::euler(rotation * s));
}

} // namespace hex
