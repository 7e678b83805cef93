#include "engine/audio/openal_output.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <alsa/asoundlib.h>
#include <cstdlib>

namespace hex {

namespace {

// OpenAL is right-handed; the engine is left-handed with Z forward: flip Z both ways.
void toOpenAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
Vec3 fromOpenAl(const ALfloat v[3]) { return Vec3(v[0], v[1], -v[2]); }

// How many device sources we allow ourselves; OpenAL Soft offers 256 by default.
constexpr std::size_t kMostSources = 128;

} // namespace

struct OpenAlOutput::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ~Device() {
        if (context) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

namespace {

// ALSA reports every device it fails to find on standard error, and OpenAL Soft its own failures: a
// machine without a sound card would see a page of them before the game's one line saying so.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void quietenTheSoundLibraries() {
    snd_lib_error_set_handler(quietAlsa);
    // A user who wants OpenAL Soft's own messages sets the level.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

// What the device does with HRTF, as OpenAL Soft reports it.
std::string hrtfText(ALCdevice* device) {
    ALCint status = ALC_HRTF_DISABLED_SOFT;
    alcGetIntegerv(device, ALC_HRTF_STATUS_SOFT, 1, &status);
    const ALCchar* name = alcGetString(device, ALC_HRTF_SPECIFIER_SOFT);
    const std::string which = name && *name ? std::string(" (") + name + ")" : "";
    switch (status) {
    case ALC_HRTF_ENABLED_SOFT:
    case ALC_HRTF_REQUIRED_SOFT: return "HRTF on" + which;
    case ALC_HRTF_HEADPHONES_DETECTED_SOFT: return "HRTF on for headphones" + which;
    case ALC_HRTF_DENIED_SOFT: return "HRTF off (turned off in OpenAL Soft's settings)";
    case ALC_HRTF_UNSUPPORTED_FORMAT_SOFT: return "HRTF off (the output is not stereo)";
    default: return "HRTF off";
    }
}

} // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::open(std::string& description) {
    quietenTheSoundLibraries();
    auto d = std::make_unique<Device>();
    d->device = alcOpenDevice(nullptr);
    if (!d->device) {
        description = "no sound device, the game runs silent (ALSOFT_LOGLEVEL=3 shows why; ALSOFT_DRIVERS=null "
                      "skips the search)";
        return nullptr;
    }
    // Ask for HRTF; the device turns it on only where it can (stereo output with HRTF data).
    const bool hrtfKnown = alcIsExtensionPresent(d->device, "ALC_SOFT_HRTF") == ALC_TRUE;
    std::vector<ALCint> attributes;
    if (hrtfKnown) attributes = {ALC_HRTF_SOFT, ALC_TRUE};
    attributes.push_back(0);
    d->context = alcCreateContext(d->device, attributes.data());
    if (!d->context || alcMakeContextCurrent(d->context) != ALC_TRUE) {
        description = "the sound device refused a context; sounds are timed but not heard";
        return nullptr;
    }
    // Distance attenuation is the audio part's own (the same with or without a device).
    alDistanceModel(AL_NONE);

    // The output's own name ("No Output" for the null driver), where the library tells it.
    const bool allNames = alcIsExtensionPresent(d->device, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const ALCchar* name = alcGetString(d->device, allNames ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    const std::string output = name ? name : "?";
    if (output == "No Output") {
        // The null driver mixes for nobody: whatever it does with HRTF is heard by no one.
        description = "silent sound device \"No Output\" (ALSOFT_DRIVERS=null): sounds are timed and mixed, not heard";
    } else {
        description = "sound device \"" + output + "\", " + (hrtfKnown ? hrtfText(d->device) : std::string("HRTF off"));
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(d)));
}

OpenAlOutput::OpenAlOutput(std::unique_ptr<Device> device) : device_(std::move(device)) {}

OpenAlOutput::~OpenAlOutput() {
    alcMakeContextCurrent(device_->context);
    for (const Playing& p : playing_) {
        alSourceStop(p.source);
        alDeleteSources(1, &p.source);
    }
    for (ALuint s : freeSources_) alDeleteSources(1, &s);
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
}

void OpenAlOutput::problemOnce(const std::string& text) {
    if (std::find(said_.begin(), said_.end(), text) != said_.end()) return;
    said_.push_back(text);
    problems_.push_back(text);
}

unsigned OpenAlOutput::bufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.buffer;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& s = clip->samples();
    alBufferData(buffer, AL_FORMAT_MONO16, s.data(), ALsizei(s.size() * sizeof(std::int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        if (buffer) alDeleteBuffers(1, &buffer);
        problemOnce("sound clip \"" + clip->assetName() + "\" could not be given to the sound device");
        return 0;
    }
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
}

void OpenAlOutput::begin(const ListenerPose& listener) {
    alcMakeContextCurrent(device_->context);
    ALfloat position[3];
    toOpenAl(listener.position, position);
    ALfloat orientation[6];
    toOpenAl(listener.forward, orientation);
    toOpenAl(listener.up, orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
    for (Playing& p : playing_) p.seen = false;
}

void OpenAlOutput::play(const Sound& sound) {
    auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.id == sound.id; });
    if (it == playing_.end()) {
        const ALuint buffer = bufferFor(sound.clip);
        if (!buffer) return;
        ALuint source = 0;
        if (!freeSources_.empty()) {
            source = freeSources_.back();
            freeSources_.pop_back();
        } else if (playing_.size() < kMostSources) {
            alGetError();
            alGenSources(1, &source);
            if (alGetError() != AL_NO_ERROR) source = 0;
        }
        if (!source) {
            problemOnce("the sound device has no free source; some sounds are not heard");
            return;
        }
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcei(source, AL_LOOPING, sound.loop ? AL_TRUE : AL_FALSE);
        // A sound told late (a device switched on while it sounds) starts where it should be by now.
        const double length = sound.clip->duration();
        double offset = sound.offset;
        if (sound.loop && length > 0) offset = std::fmod(offset, length);
        alSourcef(source, AL_SEC_OFFSET, offset > 0.02 && offset < length ? float(offset) : 0.0f);
        playing_.push_back(Playing{sound.id, source, false});
        it = playing_.end() - 1;
        alSourcePlay(source);
    }
    const ALuint source = it->source;
    it->seen = true;
    alSourcef(source, AL_GAIN, sound.gain);
    alSourcei(source, AL_SOURCE_RELATIVE, sound.positioned ? AL_FALSE : AL_TRUE);
    ALfloat position[3] = {0, 0, 0};
    if (sound.positioned) toOpenAl(sound.position, position);
    alSourcefv(source, AL_POSITION, position);
}

void OpenAlOutput::end() {
    std::erase_if(playing_, [this](const Playing& p) {
        if (p.seen) return false;
        alSourceStop(p.source);
        alSourcei(p.source, AL_BUFFER, 0);
        freeSources_.push_back(p.source);
        return true;
    });
}

std::vector<DeviceVoice> OpenAlOutput::voices() const {
    alcMakeContextCurrent(device_->context);
    std::vector<DeviceVoice> r;
    for (const Playing& p : playing_) {
        DeviceVoice v;
        v.id = p.id;
        alGetSourcef(p.source, AL_GAIN, &v.gain);
        ALfloat position[3] = {0, 0, 0};
        alGetSourcefv(p.source, AL_POSITION, position);
        v.position = fromOpenAl(position);
        ALint value = 0;
        alGetSourcei(p.source, AL_SOURCE_RELATIVE, &value);
        v.relativeToListener = value == AL_TRUE;
        alGetSourcei(p.source, AL_LOOPING, &value);
        v.looping = value == AL_TRUE;
        alGetSourcei(p.source, AL_SOURCE_STATE, &value);
        v.playing = value == AL_PLAYING;
        r.push_back(v);
    }
    std::sort(r.begin(), r.end(), [](const DeviceVoice& a, const DeviceVoice& b) { return a.id < b.id; });
    return r;
}

} // namespace hex
