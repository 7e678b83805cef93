#pragma once
// What the puzzles' behaviours share: showing and hiding the scene objects they reference, raising an
// animation flag, a sound on their own source, removing a piece now or later. Each names the field it
// reads, so that a reference left empty is told once and the step skipped. A piece that was set and is
// gone already (removed earlier) is skipped silently.
#include <memory>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/furniture/shared.h"

namespace puzzles {

using furniture::own;
using furniture::SoundRule;

// The thing a reference holds; nullptr after one log line when it was never set, silently when it was set
// and is gone now.
template <class T> T* piece(const hex::Behaviour& self, const hex::Ref<T>& ref, std::string_view field) {
    if (T* p = ref.get()) return p;
    if (!ref.wasSet()) self.reportMissing(field);
    return nullptr;
}

inline void raise(const hex::Behaviour& self, const hex::Ref<hex::Animator>& anim, std::string_view flag,
                  bool value, std::string_view field) {
    if (hex::Animator* a = piece(self, anim, field)) a->SetBool(flag, value);
}

inline void sound(const hex::Behaviour& self, const hex::Ref<hex::AudioSource>& source,
                  const std::shared_ptr<hex::AudioClip>& clip, SoundRule rule,
                  std::string_view field = "audioSource") {
    if (hex::AudioSource* s = piece(self, source, field)) furniture::playOnce(*s, clip, rule);
}

inline bool playing(const hex::Ref<hex::AudioSource>& source) {
    const hex::AudioSource* s = source.get();
    return s && s->isPlaying();
}

// Removes a scene object from the house, at once (seconds 0) or that many seconds of game time later.
inline void removeLater(const hex::Behaviour& self, const hex::Ref<hex::SceneObject>& o, double seconds,
                        std::string_view field) {
    hex::SceneObject* p = piece(self, o, field);
    if (!p) return;
    if (seconds <= 0)
        self.world().removeNow(*p);
    else
        self.world().removeAfter(*p, seconds);
}

// A list entry, or nullptr after one log line when the list is too short.
template <class T>
const hex::Ref<T>* entry(const hex::Behaviour& self, const std::vector<hex::Ref<T>>& list, std::size_t i,
                         std::string_view field) {
    if (i < list.size()) return &list[i];
    self.reportMissing(field);
    return nullptr;
}

} // namespace puzzles
