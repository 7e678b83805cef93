/*
 * Keeps the clips, sources, listeners and reverb zones of a world and turns them into sound once a
 * frame. Components add and remove themselves, and the lists hold plain pointers to them. At the
 * end of a frame, ended voices are dropped, the listener's pose and zone are worked out, and the
 * remaining voices are handed to the output between its begin and end calls. Without an output the
 * work stops after the zone, so timing and zones behave the same.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/audio/openal_output.h"
#include "engine/core/object.h"

namespace hex {

namespace {
bool gDeviceWanted = true;
} // namespace

// The floor of 0.001 keeps the division away from zero, and a maxDistance below minDistance is
// raised to it. With 2 and 10, a distance of 5 gives 2 / 5 = 0.4, and anything past 10 stays at
// 0.2.
float distanceAttenuation(float distance, float minDistance, float maxDistance) {
    const float nearest = std::max(minDistance, 1e-3f);
    const float farthest = std::max(maxDistance, nearest);
    const float d = std::clamp(distance, nearest, farthest);
    return nearest / d;
}

void Audio::setDeviceWanted(bool wanted) {
    gDeviceWanted = wanted;
}
bool Audio::deviceWanted() {
    return gDeviceWanted;
}

Audio::Audio(World& world) : world_(world) {
    if (gDeviceWanted)
        output_ = OpenAlOutput::open(description_);
    else
        description_ = "no sound device asked for; sounds are timed but not heard";
    world_.log().write("Audio: " + description_);
}

// Defined here because the header only forward-declares OpenAlOutput, and unique_ptr needs the
// full type to delete it.
Audio::~Audio() = default;

double Audio::now() const {
    return world_.clock().unscaledTime;
}

// The name is checked before it becomes part of a path. Only successful loads are kept, so a
// missing or broken file is tried again at the next call.
std::shared_ptr<AudioClip> Audio::clip(const std::string& name, std::string& error) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (std::string bad = AudioClip::checkName(name); !bad.empty()) {
        error = bad;
        return nullptr;
    }
    const auto file = world_.assetRoot() / "sounds" / (name + ".wav");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no sound clip named \"" + name + "\" (looked for " + file.string() + ")";
        return nullptr;
    }
    auto loaded = AudioClip::fromFile(file, name, error);
    if (loaded) clips_.emplace(name, loaded);
    return loaded;
}

// The main camera comes first, then the listener enabled last; with neither, the default pose at
// the origin is returned.
ListenerPose Audio::listenerPose() const {
    ListenerPose pose;
    const Transform* ears = mainCamera_ ? mainCamera_() : nullptr;
    if (!ears)
        if (AudioListener* l = listener()) ears = &l->transform();
    if (ears) {
        const Transform& t = *ears;
        pose.position = t.position();
        pose.forward = t.forward();
        pose.up = t.up();
    }
    return pose;
}

std::vector<DeviceVoice> Audio::deviceVoices() const {
    return output_ ? output_->voices() : std::vector<DeviceVoice>{};
}

bool Audio::hasEfx() const {
    return output_ && output_->hasEfx();
}

double Audio::deviceClock() const {
    // A negative clock stands for no answer, from the output or for want of one, and the audio
    // clock takes its place.
    const double c = output_ ? output_->clock() : -1;
    return c >= 0 ? c : now();
}

// The current zone is kept while it still contains the listener, even where a smaller one overlaps
// it, so the reverb does not switch back and forth. Otherwise the smallest zone wins, and of equal
// volumes the one added first.
void Audio::findZone(const Vec3& listener) {
    if (zone_ && zone_->contains(listener)) return;
    zone_ = nullptr;
    for (ReverbZone* z : zones_)
        if (z->contains(listener) && (!zone_ || z->volume() < zone_->volume())) zone_ = z;
}

void Audio::frameEnd() {
    const double t = now();
    // Must run before the return below, or voices would never end without a device.
    for (AudioSource* s : sources_)
        s->dropEnded(t);
    const ListenerPose ears = listenerPose();
    findZone(ears.position);
    if (!output_) return;

    output_->setRoom(reverbNow());
    output_->begin(ears);
    for (AudioSource* s : sources_) {
        const float heard = s->audibleVolumeAt(ears.position);
        const Vec3 position = s->transform().position();
        // Mostly-3D sources are placed around the listener; mostly-2D ones sound at the listener.
        const bool positioned = s->spatialBlend >= 0.5f;
        s->forEachVoice([&](const AudioSource::Voice& v) {
            OpenAlOutput::Sound sound;
            sound.id = v.id;
            sound.clip = v.clip;
            // The position follows from the clock: a voice started at 10 s is 0.5 s in at 10.5 s.
            sound.offset = t - v.startedAt;
            sound.gain = heard * v.volumeScale * masterVolume_;
            sound.position = position;
            sound.positioned = positioned;
            sound.loop = v.loop;
            sound.muffle = s->muffle;
            output_->play(sound);
        });
    }
    output_->end();
    for (const auto& problem : output_->takeProblems())
        world_.log().write("Audio: " + problem);
}

void Audio::addSource(AudioSource& s) {
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}
void Audio::removeSource(AudioSource& s) {
    std::erase(sources_, &s);
}

// Adding a listener again moves it to the back, where listener() looks. addSource, in contrast,
// leaves a known source in its place.
void Audio::addListener(AudioListener& l) {
    std::erase(listeners_, &l);
    listeners_.push_back(&l);
}
void Audio::removeListener(AudioListener& l) {
    std::erase(listeners_, &l);
}

void Audio::addZone(ReverbZone& z) {
    if (std::find(zones_.begin(), zones_.end(), &z) == zones_.end()) zones_.push_back(&z);
}
void Audio::removeZone(ReverbZone& z) {
    std::erase(zones_, &z);
    // reverbNow() reads through zone_, so it must not outlive the zone until the next findZone.
    if (zone_ == &z) zone_ = nullptr;
}

} // namespace hex
