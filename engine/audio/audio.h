#pragma once
// The audio engine part: `world.system<Audio>()`. It keeps the world's sound clips, knows the active
// sources and listener, and at the end of each frame hands what sounds to the sound device.
//
// With a device (OpenAL Soft, HRTF where the device allows) the sounds are heard; without one (headless
// runs, tests, no sound card, or when the app asks for none) the very same rules run on the audio clock
// alone, so isPlaying() answers the same way either way. The audio clock is the world's unscaled time.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/reverb_zone.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace hex {

class OpenAlOutput;

// Where the listener is and how it is turned (engine coordinates: left-handed, Y up, Z forward).
struct ListenerPose {
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
};

// The share of volume left at `distance` from a source: 1 up to minDistance, then minDistance / distance,
// no lower than at maxDistance.
float distanceAttenuation(float distance, float minDistance, float maxDistance);

// A sound as the device has it, read back from the device (tests, the inspector).
struct DeviceVoice {
    std::uint64_t id = 0;
    float gain = 0;
    Vec3 position{0}; // engine coordinates
    bool relativeToListener = false;
    bool looping = false;
    bool playing = false;
    bool roomReverb = false; // goes into the room's reverb (placed sounds, on a device with EFX)
    float muffle = 0;        // the low-pass filter's share, as given to the device
};

class Audio : public Subsystem {
  public:
    explicit Audio(World& world);
    ~Audio() override;

    // Whether worlds created from now on try to open a sound device (default: yes). The app turns it off
    // for headless runs and when asked for no sound.
    static void setDeviceWanted(bool wanted);
    static bool deviceWanted();

    bool hasDevice() const { return output_ != nullptr; }
    // One line about the output: the device's name and whether HRTF is on, or why there is no device.
    const std::string& outputDescription() const { return description_; }

    // The audio clock: unscaled seconds.
    double now() const;

    // The clip `name` from sounds/<name>.wav under the world's asset folder, loaded once.
    std::shared_ptr<AudioClip> clip(const std::string& name, std::string& error);

    // The listener heard now (nullptr: none, the listener is at the origin).
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
    ListenerPose listenerPose() const;
    // The ears follow the camera that draws the main picture: the app tells where that is (a transform,
    // or nullptr when no camera draws). Without it, or with no such camera, the listener heard is the
    // AudioListener enabled last.
    void setListenerFollows(std::function<const Transform*()> mainCamera) {
        mainCamera_ = std::move(mainCamera);
    }

    // The player's master volume (0..1): scales everything handed to the device; what a source reports
    // (audibleVolume, isPlaying) does not change with it.
    void setMasterVolume(float volume) { masterVolume_ = volume >= 0 ? std::min(volume, 1.0f) : 0.0f; }
    float masterVolume() const { return masterVolume_; }

    // Sounds the device is playing now; empty without a device.
    std::vector<DeviceVoice> deviceVoices() const;
    // Whether the device has OpenAL Soft's EFX (the rooms' reverb and the muffling filter).
    bool hasEfx() const;
    // Seconds of sound the device has mixed since it opened (in a wave writer's recording, the position in
    // its file); without a device, or where the library cannot tell, the audio clock.
    double deviceClock() const;

    // The reverb zone the listener stood in at the end of the latest frame (nullptr: none), and its kind
    // (Dry outside every zone), with or without a device.
    const ReverbZone* zoneNow() const { return zone_; }
    ReverbKind reverbNow() const { return zone_ ? zone_->kind : ReverbKind::Dry; }

    // Every source taking part (active and enabled), for what looks at all of them (the captions).
    const std::vector<AudioSource*>& sources() const { return sources_; }

    void frameEnd() override;

    // Kept by the components themselves while they take part.
    void addSource(AudioSource& s);
    void removeSource(AudioSource& s);
    void addListener(AudioListener& l);
    void removeListener(AudioListener& l);
    void addZone(ReverbZone& z);
    void removeZone(ReverbZone& z);
    std::uint64_t newVoiceId() { return ++lastVoiceId_; }

  private:
    // The zone round the listener: the one he was in while he stays in it, else the smallest round him.
    void findZone(const Vec3& listener);

    World& world_;
    std::unique_ptr<OpenAlOutput> output_;
    std::string description_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<ReverbZone*> zones_;
    ReverbZone* zone_ = nullptr;
    std::function<const Transform*()> mainCamera_;
    std::uint64_t lastVoiceId_ = 0;
    float masterVolume_ = 1;
};

} // namespace hex
