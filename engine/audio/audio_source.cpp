/*
 * Keeps each source's voices as clips with start times and works out how loud the listener hears
 * them; no samples are mixed here. Whether a voice sounds is calculated from the audio clock.
 * Enabling a source registers it with Audio, and while it is not registered the play calls start
 * nothing.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hex {

HEX_DESCRIBE(AudioSource) {
    c.field("clip", &AudioSource::clip);
    c.field("loop", &AudioSource::loop);
    c.field("volume", &AudioSource::volume);
    c.field("playOnAwake", &AudioSource::playOnAwake);
    c.field("spatialBlend", &AudioSource::spatialBlend);
    c.field("minDistance", &AudioSource::minDistance);
    c.field("maxDistance", &AudioSource::maxDistance);
    c.field("muffle", &AudioSource::muffle);
    c.property("isPlaying", &AudioSource::isPlaying);
    c.property("audibleVolume", &AudioSource::audibleVolume);
    c.op("Play", &AudioSource::Play);
    c.op("Stop", &AudioSource::Stop);
    // The cast picks the one-argument overload; the bare name would be ambiguous.
    c.op("PlayOneShot",
         static_cast<void (AudioSource::*)(const std::shared_ptr<AudioClip>&)>(&AudioSource::PlayOneShot));
}

HEX_DESCRIBE(AudioListener) {}

// ---------------------------------------------------------------- AudioSource

void AudioSource::Play() {
    // An inactive source plays nothing: it would be stopped by its deactivation anyway.
    own_.reset();
    // The old voice is already gone here, so Play() without a clip silences it.
    if (!audio_ || !clip) return;
    // The voice copies clip and loop, so later changes to those fields wait for the next Play(). A
    // new id makes a restart a new sound to the device.
    own_ = Voice{clip, audio_->now(), 1, loop, audio_->newVoiceId()};
}

void AudioSource::Stop() {
    own_.reset();
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot) {
    PlayOneShot(oneShot, 1);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!audio_ || !oneShot) return;
    const double now = audio_->now();
    // Clearing ended one-shots first lets their places be reused, so repeated calls do not grow
    // the list without end.
    std::erase_if(oneShots_, [now](const Voice& v) { return !v.soundingAt(now); });
    // A negative scale becomes 0: the voice is silent but still counts as playing until its clip's
    // duration has passed.
    oneShots_.push_back(Voice{oneShot, now, std::max(volumeScale, 0.0f), false, audio_->newVoiceId()});
}

bool AudioSource::isPlaying() const {
    if (!audio_) return false;
    const double now = audio_->now();
    if (own_ && own_->soundingAt(now)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [now](const Voice& v) { return v.soundingAt(now); });
}

float AudioSource::audibleVolume() const {
    return audibleVolumeAt(audio_ ? audio_->listenerPose().position : Vec3(0));
}

float AudioSource::audibleVolumeAt(const Vec3& listenerAt) const {
    const float level = math::clamp01(volume);
    const float blend = math::clamp01(spatialBlend);
    if (blend == 0) return level;
    const float share =
        distanceAttenuation(math::distance(transform().position(), listenerAt), minDistance, maxDistance);
    // With volume 0.8, blend 0.5, minDistance 1 and the listener 4 away, share is 0.25 and the
    // result 0.8 * (0.5 + 0.125) = 0.5. A one-shot's volumeScale is not included.
    return level * ((1 - blend) + blend * share);
}

std::vector<const AudioSource::Voice*> AudioSource::voices() const {
    std::vector<const Voice*> r;
    forEachVoice([&](const Voice& v) { r.push_back(&v); });
    return r;
}

void AudioSource::dropEnded(double now) {
    // A looping voice never counts as ended, so only Stop() or Play() removes it.
    if (own_ && !own_->soundingAt(now)) own_.reset();
    std::erase_if(oneShots_, [now](const Voice& v) { return !v.soundingAt(now); });
}

void AudioSource::onEnable() {
    oneShots_.reserve(4); // a few at once, kept: playing during the game does not reach the heap
    audio_ = &world().system<Audio>();
    audio_->addSource(*this);
    // Must follow the assignment of audio_, without which Play() returns early.
    if (playOnAwake) Play();
}

void AudioSource::onDisable() {
    Stop();
    if (audio_) audio_->removeSource(*this);
    audio_ = nullptr;
}

// ---------------------------------------------------------------- AudioListener

void AudioListener::onEnable() {
    world().system<Audio>().addListener(*this);
}

void AudioListener::onDisable() {
    // The lookup may find no Audio system, and then there is nothing to unregister from.
    if (auto* audio = world().findSystem<Audio>()) audio->removeListener(*this);
}

} // namespace hex
