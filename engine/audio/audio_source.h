#pragma once
// Audio sources and the listener, as components of scene objects.
//
// A source has its own clip (`clip`, with `loop` and `volume`) and may play any number of one-shot clips
// beside it:
//   Play()            starts the own clip from the beginning; it cuts only a sounding own clip, never a
//   one-shot; PlayOneShot(c)    adds clip c once, beside whatever already sounds; Stop()            silences
//   everything on the source; isPlaying()       true while the own clip or any one-shot sounds (a looping own
//   clip sounds until stopped).
// Time is the audio clock: unscaled seconds, so a paused game (time scale 0) neither freezes nor silences
// sound. A source stops when its object is deactivated or removed, or when it is disabled.
//
// 3D sound: with `spatialBlend` 1 the source is heard from its object's position, at full volume up to
// `minDistance` from the listener and then falling as minDistance / distance, which stops falling at
// `maxDistance`. With 0 it is heard at the same volume everywhere; values between mix the two.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace hex {

class Audio;

class AudioSource : public Component {
    HEX_CLASS(AudioSource)
  public:
    std::shared_ptr<AudioClip> clip; // the own clip, played by Play()
    bool loop = false;               // the own clip repeats until Stop() or the next Play()
    float volume = 1;                // 0..1, applies to everything the source plays
    bool playOnAwake = false;        // play the own clip whenever the source becomes active
    float spatialBlend = 0;          // 0: heard the same everywhere (2D); 1: heard from its position (3D)
    float minDistance = 1;           // full volume up to this distance
    float maxDistance = 500;         // the volume stops falling beyond this distance
    // 0..1: how much a wall between the source and the listener dulls it, set by the game (a ray): the
    // device cuts its high frequencies and lowers it a little (without EFX it is only lowered). Not part of
    // audibleVolume().
    float muffle = 0;

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot);
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale);
    bool isPlaying() const;

    // The volume at which the listener hears the source now, by `volume`, the distance and `spatialBlend`.
    float audibleVolume() const;
    // The same for a listener standing at `listenerAt` (the audio part asks once a frame for all sources).
    float audibleVolumeAt(const Vec3& listenerAt) const;

    // One sound on the source: the own clip or a one-shot.
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double startedAt = 0; // on the audio clock
        float volumeScale = 1;
        bool loop = false;
        std::uint64_t id = 0; // unique in its world, so the device can follow it
        bool soundingAt(double now) const { return loop || now < startedAt + clip->duration(); }
    };
    // What sounds now: the own clip first (when it sounds), then the one-shots.
    std::vector<const Voice*> voices() const;
    // The same, one by one (no list is made: the audio part asks every frame).
    template <class F> void forEachVoice(F&& f) const {
        if (own_) f(*own_);
        for (const Voice& v : oneShots_)
            f(v);
    }
    // Forgets the sounds that have ended by `now` (the audio clock).
    void dropEnded(double now);

    void onEnable() override;
    void onDisable() override;

  private:
    std::optional<Voice> own_;
    std::vector<Voice> oneShots_;
    Audio* audio_ = nullptr; // set while the source takes part
};

// The ears of the scene: put on the main camera's object. With several active listeners the one enabled
// last is heard; with none, the listener stands at the world origin looking along +Z.
class AudioListener : public Component {
    HEX_CLASS(AudioListener)
  public:
    void onEnable() override;
    void onDisable() override;
};

} // namespace hex
