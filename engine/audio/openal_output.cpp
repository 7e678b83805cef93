#include "engine/audio/openal_output.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <cstdlib>

#include <AL/al.h>
#include <AL/alc.h>
// OpenAL Soft's extensions (HRTF, the device clock, EFX) where the library has them: emscripten's
// OpenAL is AL 1.1 with none, and there the rooms are dry and a muffled sound only quieter.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#if __has_include(<AL/efx.h>) && __has_include(<AL/efx-presets.h>)
#include <AL/efx-presets.h>
#include <AL/efx.h>
#endif
#if defined(ALC_EXT_EFX_NAME) && defined(EFX_REVERB_PRESET_ROOM)
#define HEX_EFX 1
#else
#define HEX_EFX 0
#endif
#ifdef HEX_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

namespace hex {

namespace {

// OpenAL is right-handed; the engine is left-handed with Z forward: flip Z both ways.
void toOpenAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
Vec3 fromOpenAl(const ALfloat v[3]) {
    return Vec3(v[0], v[1], -v[2]);
}

// How many device sources we allow ourselves; OpenAL Soft offers 256 by default.
constexpr std::size_t kMostSources = 128;

// A sound behind a wall (muffle 1): its level and, more, its high frequencies (the filter's gains; without
// EFX only the level, a little more).
[[maybe_unused]] constexpr float kMuffledGain = 0.55f;
[[maybe_unused]] constexpr float kMuffledGainHF = 0.08f;
constexpr float kMuffledGainDry = 0.45f;

#if HEX_EFX
// The reverb of each kind of room (Dry has none).
const EFXEAXREVERBPROPERTIES* presetOf(ReverbKind kind) {
    static const EFXEAXREVERBPROPERTIES room = EFX_REVERB_PRESET_ROOM, hall = EFX_REVERB_PRESET_HALLWAY,
                                        tiled = EFX_REVERB_PRESET_BATHROOM,
                                        stone = EFX_REVERB_PRESET_STONEROOM,
                                        tunnel = EFX_REVERB_PRESET_SEWERPIPE;
    switch (kind) {
    case ReverbKind::Room:
        return &room;
    case ReverbKind::Hall:
        return &hall;
    case ReverbKind::Tiled:
        return &tiled;
    case ReverbKind::Stone:
        return &stone;
    case ReverbKind::Tunnel:
        return &tunnel;
    case ReverbKind::Dry:
        break;
    }
    return nullptr;
}
#endif

} // namespace

#if HEX_EFX
// OpenAL Soft's EFX, as far as the game uses it: one effect slot holding the room's reverb, and one
// low-pass filter whose settings are copied into a source when it is given to it.
struct OpenAlOutput::Efx {
    LPALGENEFFECTS alGenEffects = nullptr;
    LPALDELETEEFFECTS alDeleteEffects = nullptr;
    LPALEFFECTI alEffecti = nullptr;
    LPALEFFECTF alEffectf = nullptr;
    LPALEFFECTFV alEffectfv = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS alGenAuxiliaryEffectSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS alDeleteAuxiliaryEffectSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI alAuxiliaryEffectSloti = nullptr;
    LPALGENFILTERS alGenFilters = nullptr;
    LPALDELETEFILTERS alDeleteFilters = nullptr;
    LPALFILTERI alFilteri = nullptr;
    LPALFILTERF alFilterf = nullptr;
    ALuint slot = 0, effect = 0, filter = 0;
    bool eax = false; // the EAX reverb (with reflections' pan and echo) rather than the standard one

    ~Efx() {
        if (filter) alDeleteFilters(1, &filter);
        if (slot) alDeleteAuxiliaryEffectSlots(1, &slot);
        if (effect) alDeleteEffects(1, &effect);
    }

    // The functions and the three objects; nullptr when any of them is missing.
    static std::unique_ptr<Efx> make() {
        auto e = std::make_unique<Efx>();
        bool all = true;
        auto load = [&](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(alGetProcAddress(name));
            all = all && f;
        };
        load(e->alGenEffects, "alGenEffects");
        load(e->alDeleteEffects, "alDeleteEffects");
        load(e->alEffecti, "alEffecti");
        load(e->alEffectf, "alEffectf");
        load(e->alEffectfv, "alEffectfv");
        load(e->alGenAuxiliaryEffectSlots, "alGenAuxiliaryEffectSlots");
        load(e->alDeleteAuxiliaryEffectSlots, "alDeleteAuxiliaryEffectSlots");
        load(e->alAuxiliaryEffectSloti, "alAuxiliaryEffectSloti");
        load(e->alGenFilters, "alGenFilters");
        load(e->alDeleteFilters, "alDeleteFilters");
        load(e->alFilteri, "alFilteri");
        load(e->alFilterf, "alFilterf");
        if (!all) return nullptr;
        alGetError();
        e->alGenEffects(1, &e->effect);
        e->alGenAuxiliaryEffectSlots(1, &e->slot);
        e->alGenFilters(1, &e->filter);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        e->alEffecti(e->effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
        e->eax = alGetError() == AL_NO_ERROR;
        if (!e->eax) e->alEffecti(e->effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
        e->alFilteri(e->filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        return e;
    }

    // Loads a preset into the effect and the effect into the slot (a slot takes an effect's settings
    // when the effect is put in, so it is put in again after each change).
    void load(const EFXEAXREVERBPROPERTIES& r) {
        if (eax) {
            alEffectf(effect, AL_EAXREVERB_DENSITY, r.flDensity);
            alEffectf(effect, AL_EAXREVERB_DIFFUSION, r.flDiffusion);
            alEffectf(effect, AL_EAXREVERB_GAIN, r.flGain);
            alEffectf(effect, AL_EAXREVERB_GAINHF, r.flGainHF);
            alEffectf(effect, AL_EAXREVERB_GAINLF, r.flGainLF);
            alEffectf(effect, AL_EAXREVERB_DECAY_TIME, r.flDecayTime);
            alEffectf(effect, AL_EAXREVERB_DECAY_HFRATIO, r.flDecayHFRatio);
            alEffectf(effect, AL_EAXREVERB_DECAY_LFRATIO, r.flDecayLFRatio);
            alEffectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
            alEffectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
            alEffectfv(effect, AL_EAXREVERB_REFLECTIONS_PAN, r.flReflectionsPan);
            alEffectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
            alEffectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
            alEffectfv(effect, AL_EAXREVERB_LATE_REVERB_PAN, r.flLateReverbPan);
            alEffectf(effect, AL_EAXREVERB_ECHO_TIME, r.flEchoTime);
            alEffectf(effect, AL_EAXREVERB_ECHO_DEPTH, r.flEchoDepth);
            alEffectf(effect, AL_EAXREVERB_MODULATION_TIME, r.flModulationTime);
            alEffectf(effect, AL_EAXREVERB_MODULATION_DEPTH, r.flModulationDepth);
            alEffectf(effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
            alEffectf(effect, AL_EAXREVERB_HFREFERENCE, r.flHFReference);
            alEffectf(effect, AL_EAXREVERB_LFREFERENCE, r.flLFReference);
            alEffectf(effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
            alEffecti(effect, AL_EAXREVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
        } else {
            alEffectf(effect, AL_REVERB_DENSITY, r.flDensity);
            alEffectf(effect, AL_REVERB_DIFFUSION, r.flDiffusion);
            alEffectf(effect, AL_REVERB_GAIN, r.flGain);
            alEffectf(effect, AL_REVERB_GAINHF, r.flGainHF);
            alEffectf(effect, AL_REVERB_DECAY_TIME, r.flDecayTime);
            alEffectf(effect, AL_REVERB_DECAY_HFRATIO, r.flDecayHFRatio);
            alEffectf(effect, AL_REVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
            alEffectf(effect, AL_REVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
            alEffectf(effect, AL_REVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
            alEffectf(effect, AL_REVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
            alEffectf(effect, AL_REVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
            alEffectf(effect, AL_REVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
            alEffecti(effect, AL_REVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
        }
        alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT, ALint(effect));
    }
};
#else
// No EFX in this OpenAL: never made, so the output runs as on a device without the extension.
struct OpenAlOutput::Efx {
    static std::unique_ptr<Efx> make() { return nullptr; }
};
#endif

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
#ifdef HEX_HAS_ALSA
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

void quietenTheSoundLibraries() {
#ifdef HEX_HAS_ALSA
    snd_lib_error_set_handler(quietAlsa);
#endif
    // A user who wants OpenAL Soft's own messages sets the level.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

// What the device does with HRTF, as OpenAL Soft reports it.
std::string hrtfText(ALCdevice* device) {
#ifdef ALC_SOFT_HRTF
    ALCint status = ALC_HRTF_DISABLED_SOFT;
    alcGetIntegerv(device, ALC_HRTF_STATUS_SOFT, 1, &status);
    const ALCchar* name = alcGetString(device, ALC_HRTF_SPECIFIER_SOFT);
    const std::string which = name && *name ? std::string(" (") + name + ")" : "";
    switch (status) {
    case ALC_HRTF_ENABLED_SOFT:
    case ALC_HRTF_REQUIRED_SOFT:
        return "HRTF on" + which;
    case ALC_HRTF_HEADPHONES_DETECTED_SOFT:
        return "HRTF on for headphones" + which;
    case ALC_HRTF_DENIED_SOFT:
        return "HRTF off (turned off in OpenAL Soft's settings)";
    case ALC_HRTF_UNSUPPORTED_FORMAT_SOFT:
        return "HRTF off (the output is not stereo)";
    default:
        return "HRTF off";
    }
#else
    return "HRTF off";
#endif
}

} // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::open(std::string& description) {
    quietenTheSoundLibraries();
    auto d = std::make_unique<Device>();
    d->device = alcOpenDevice(nullptr);
    if (!d->device) {
        description =
            "no sound device, the game runs silent (ALSOFT_LOGLEVEL=3 shows why; ALSOFT_DRIVERS=null "
            "skips the search)";
        return nullptr;
    }
    // Ask for HRTF; the device turns it on only where it can (stereo output with HRTF data). With EFX one
    // send a source is enough: the listener's room.
    const bool hrtfKnown = alcIsExtensionPresent(d->device, "ALC_SOFT_HRTF") == ALC_TRUE;
    std::vector<ALCint> attributes;
#ifdef ALC_SOFT_HRTF
    if (hrtfKnown) attributes = {ALC_HRTF_SOFT, ALC_TRUE};
#endif
#if HEX_EFX
    const bool efxKnown = alcIsExtensionPresent(d->device, ALC_EXT_EFX_NAME) == ALC_TRUE;
    if (efxKnown) attributes.insert(attributes.end(), {ALC_MAX_AUXILIARY_SENDS, 1});
#else
    const bool efxKnown = false;
#endif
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
    const ALCchar* name =
        alcGetString(d->device, allNames ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    const std::string output = name ? name : "?";
    std::unique_ptr<Efx> efx = efxKnown ? Efx::make() : nullptr;
    const std::string rooms = efx ? "rooms' reverb on" : "no EFX: rooms dry";
    if (output == "No Output") {
        // The null driver mixes for nobody: whatever it does with HRTF is heard by no one.
        description =
            "silent sound device \"No Output\" (ALSOFT_DRIVERS=null): sounds are timed and mixed, not heard";
    } else {
        description = "sound device \"" + output + "\", " +
                      (hrtfKnown ? hrtfText(d->device) : std::string("HRTF off")) + ", " + rooms;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(d), std::move(efx)));
}

OpenAlOutput::OpenAlOutput(std::unique_ptr<Device> device, std::unique_ptr<Efx> efx)
    : device_(std::move(device)), efx_(std::move(efx)) {}

OpenAlOutput::~OpenAlOutput() {
    alcMakeContextCurrent(device_->context);
    for (const Playing& p : playing_) {
        alSourceStop(p.source);
        alDeleteSources(1, &p.source);
    }
    for (ALuint s : freeSources_)
        alDeleteSources(1, &s);
    for (auto& [clip, b] : buffers_)
        alDeleteBuffers(1, &b.buffer);
    efx_.reset(); // after the sources that sent into its slot, before the context goes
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
    alBufferData(buffer, AL_FORMAT_MONO16, s.data(), ALsizei(s.size() * sizeof(std::int16_t)),
                 clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        if (buffer) alDeleteBuffers(1, &buffer);
        problemOnce("sound clip \"" + clip->assetName() + "\" could not be given to the sound device");
        return 0;
    }
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
}

void OpenAlOutput::setRoom(ReverbKind kind) {
    if (kind == room_) return;
    room_ = kind;
    if (!efx_) return;
#if HEX_EFX
    alcMakeContextCurrent(device_->context);
    if (const EFXEAXREVERBPROPERTIES* preset = presetOf(kind))
        efx_->load(*preset);
    else
        efx_->alAuxiliaryEffectSloti(efx_->slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
#endif
}

double OpenAlOutput::clock() const {
#ifndef ALC_SOFT_device_clock
    return -1;
#else
    if (alcIsExtensionPresent(device_->device, "ALC_SOFT_device_clock") != ALC_TRUE) return -1;
    using GetInteger64 = void(ALC_APIENTRY*)(ALCdevice*, ALCenum, ALCsizei, ALCint64SOFT*);
    static const auto get =
        reinterpret_cast<GetInteger64>(alcGetProcAddress(device_->device, "alcGetInteger64vSOFT"));
    if (!get) return -1;
    ALCint64SOFT ns = 0;
    get(device_->device, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
    return double(ns) * 1e-9;
#endif
}

// The sound's way through the filter (a muffle above 0) or past it, and into the room's reverb or not.
void OpenAlOutput::applyMuffle(unsigned source, float muffle, bool roomSend) {
#if HEX_EFX
    const ALuint filter = muffle > 0 ? efx_->filter : AL_FILTER_NULL;
    if (muffle > 0) {
        efx_->alFilterf(efx_->filter, AL_LOWPASS_GAIN, 1 - (1 - kMuffledGain) * muffle);
        efx_->alFilterf(efx_->filter, AL_LOWPASS_GAINHF, 1 - (1 - kMuffledGainHF) * muffle);
    }
    alSourcei(source, AL_DIRECT_FILTER, ALint(filter));
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, roomSend ? ALint(efx_->slot) : AL_EFFECTSLOT_NULL, 0,
               ALint(filter));
#endif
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
    for (Playing& p : playing_)
        p.seen = false;
}

void OpenAlOutput::play(const Sound& sound) {
    auto it =
        std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.id == sound.id; });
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
        const float muffle = std::clamp(sound.muffle, 0.0f, 1.0f);
        if (efx_) applyMuffle(source, muffle, sound.positioned);
        playing_.push_back(Playing{sound.id, source, false, sound.positioned && efx_, muffle});
        it = playing_.end() - 1;
        alSourcePlay(source);
    }
    const ALuint source = it->source;
    it->seen = true;
    // The filter is set again only when the muffle moved enough to hear (it eases over several frames).
    const float muffle = std::clamp(sound.muffle, 0.0f, 1.0f);
    if (std::abs(muffle - it->muffle) > 0.01f || (muffle == 0) != (it->muffle == 0)) {
        it->muffle = muffle;
        if (efx_) applyMuffle(source, muffle, it->roomSend);
    }
    alSourcef(source, AL_GAIN, efx_ ? sound.gain : sound.gain * (1 - (1 - kMuffledGainDry) * it->muffle));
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
        v.roomReverb = p.roomSend;
        v.muffle = p.muffle;
        r.push_back(v);
    }
    std::sort(r.begin(), r.end(), [](const DeviceVoice& a, const DeviceVoice& b) { return a.id < b.id; });
    return r;
}

} // namespace hex
