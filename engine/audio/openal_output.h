#pragma once
// The sound device, through OpenAL Soft. It plays what the audio part tells it each frame: every sound
// that should be heard, with its gain and place. A sound that is no longer told is stopped. Volume over
// distance is worked out by the audio part (the device does no distance attenuation of its own); the
// device places the sound around the listener (with HRTF when the device allows it).
//
// With OpenAL Soft's EFX the sounds placed in the world go through one reverb, that of the listener's
// room (setRoom), and a muffled sound goes through a low-pass filter; without EFX everything is dry and a
// muffled sound is only quieter.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/reverb_zone.h"

namespace hex {

class OpenAlOutput {
  public:
    // Opens the default device; nullptr when there is none. `description` says which, or why not.
    static std::unique_ptr<OpenAlOutput> open(std::string& description);
    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    struct Sound {
        std::uint64_t id = 0;
        std::shared_ptr<AudioClip> clip;
        double offset = 0; // seconds since it began
        float gain = 1;
        Vec3 position{0}; // engine coordinates
        bool positioned =
            false; // false: heard at the listener (2D); only placed sounds go into the room's reverb
        bool loop = false;
        float muffle = 0; // 0..1: a wall between it and the listener (Audio's muffle of its source)
    };

    // One frame: the listener, then every sound heard now, then end() stops the others.
    void begin(const ListenerPose& listener);
    void play(const Sound& sound);
    void end();

    // The reverb heard on the placed sounds from now on (Dry: none).
    void setRoom(ReverbKind kind);
    ReverbKind room() const { return room_; }
    bool hasEfx() const { return efx_ != nullptr; }
    // Seconds of sound the device has mixed since it opened (a wave writer's position in its file); the
    // fallback is -1 where the library cannot tell.
    double clock() const;

    std::vector<DeviceVoice> voices() const;
    // Problems met while playing (no free device source, ...), each said once; the audio part logs them.
    std::vector<std::string> takeProblems() { return std::move(problems_); }

  private:
    struct Device;
    struct Efx;
    explicit OpenAlOutput(std::unique_ptr<Device> device, std::unique_ptr<Efx> efx);
    void applyMuffle(unsigned source, float muffle, bool roomSend);
    unsigned bufferFor(const std::shared_ptr<AudioClip>& clip);
    void problemOnce(const std::string& text);

    struct Playing {
        std::uint64_t id = 0;
        unsigned source = 0;
        bool seen = false;
        bool roomSend = false;
        float muffle = 0; // as last given to the device
    };
    struct Buffer {
        std::shared_ptr<AudioClip> clip; // held so its address is never reused while the buffer lives
        unsigned buffer = 0;
    };
    std::unique_ptr<Device> device_;
    std::unique_ptr<Efx> efx_; // nullptr: the device has no EFX
    ReverbKind room_ = ReverbKind::Dry;
    // What the device plays, by sound: a list kept from frame to frame (a sound that begins or ends
    // allocates nothing), looked through in order (a few dozen at most).
    std::vector<Playing> playing_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<unsigned> freeSources_;
    std::vector<std::string> problems_;
    std::vector<std::string> said_;
};

} // namespace hex
