#pragma once
// What the furniture's behaviours share: a sound played once on the own audio source by one of three
// rules, the parts of the own object, and whether a collider takes part.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace furniture {

enum class SoundRule {
    Always,         // whatever the source is doing (an unset clip plays nothing)
    IfSilent,       // only while the source plays nothing
    IfSilentAndSet, // only while the source plays nothing, and only a set clip
};

void playOnce(hex::AudioSource& source, const std::shared_ptr<hex::AudioClip>& clip, SoundRule rule);

// The component of class T on the same object as `self`, as a handle (empty when there is none).
template <class T> hex::Ref<T> own(const hex::Component& self) {
    return hex::Ref<T>(self.object().get<T>());
}

// The collider is set, enabled and on an active object.
inline bool takesPart(const hex::Ref<hex::BoxCollider>& c) {
    return c && c->isActiveAndEnabled();
}

} // namespace furniture
