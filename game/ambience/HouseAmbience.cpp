#include "game/ambience/HouseAmbience.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/object.h"

HEX_DESCRIBE(HouseAmbience) {
    c.field("roomTones", &HouseAmbience::roomTones);
    c.field("floorLevels", &HouseAmbience::floorLevels);
    c.field("toneVolume", &HouseAmbience::toneVolume);
    c.field("toneFadeSeconds", &HouseAmbience::toneFadeSeconds);
    c.field("noises", &HouseAmbience::noises);
    c.field("creaks", &HouseAmbience::creaks);
    c.field("knocks", &HouseAmbience::knocks);
    c.field("firstNoiseAfter", &HouseAmbience::firstNoiseAfter);
    c.field("noiseGapMin", &HouseAmbience::noiseGapMin);
    c.field("noiseGapMax", &HouseAmbience::noiseGapMax);
    c.field("knockChance", &HouseAmbience::knockChance);
    c.field("creakNear", &HouseAmbience::creakNear);
    c.field("creakFar", &HouseAmbience::creakFar);
    c.field("knockNear", &HouseAmbience::knockNear);
    c.field("knockFar", &HouseAmbience::knockFar);
    c.field("storey", &HouseAmbience::storey);
    c.field("houseMin", &HouseAmbience::houseMin);
    c.field("houseMax", &HouseAmbience::houseMax);
    c.field("voices", &HouseAmbience::voices);
    c.field("witch", &HouseAmbience::witch);
    c.field("voiceDistance", &HouseAmbience::voiceDistance);
    c.field("voiceHeight", &HouseAmbience::voiceHeight);
    c.field("music", &HouseAmbience::music);
    c.field("musicUnderVoices", &HouseAmbience::musicUnderVoices);
    c.field("duckSeconds", &HouseAmbience::duckSeconds);
    c.field("floorNow", &HouseAmbience::floorNow);
    c.field("nextNoiseAt", &HouseAmbience::nextNoiseAt);
}

namespace {
// `current` moved toward `target` by at most `step`.
float approach(float current, float target, float step) {
    return target > current ? std::min(target, current + step) : std::max(target, current - step);
}
} // namespace

void HouseAmbience::Start() {
    // Its own generator, seeded by the world's next number without drawing it.
    random_.seed(world().random().peek());
    nextNoiseAt = world().time() + firstNoiseAfter;
    if (hex::AudioSource* m = music.get()) musicVolume_ = m->volume;
    lastTime_ = world().clock().unscaledTime;
}

void HouseAmbience::LateUpdate() {
    // Real time for the fades (sound goes on in a pause), game time for the noises (they wait in one).
    const double now = world().clock().unscaledTime;
    const float dt = float(now - lastTime_);
    lastTime_ = now;
    const hex::Vec3 listener = world().system<hex::Audio>().listenerPose().position;
    followFloor(listener, dt);
    carryVoices(listener);
    duckMusic(dt);
    if (world().time() >= nextNoiseAt) {
        makeNoise(listener);
        nextNoiseAt = world().time() + random_.rangeFloat(noiseGapMin, std::max(noiseGapMin, noiseGapMax));
    }
}

void HouseAmbience::followFloor(const hex::Vec3& listener, float dt) {
    // The highest floor under the ears (a crouched player's ears are 0.5 above his floor).
    int floor = 0;
    for (std::size_t i = 0; i < floorLevels.size(); ++i)
        if (listener.y >= floorLevels[i] + 0.3f) floor = int(i);
    floorNow = floor;
    const float step = toneFadeSeconds > 0 ? toneVolume * dt / toneFadeSeconds : toneVolume;
    for (std::size_t i = 0; i < roomTones.size(); ++i) {
        hex::AudioSource* tone = roomTones[i].get();
        if (!tone) continue;
        const float target = int(i) == floor ? toneVolume : 0.0f;
        tone->volume = approach(tone->volume, target, step);
    }
}

void HouseAmbience::carryVoices(const hex::Vec3& listener) {
    hex::AudioSource* source = voices.get();
    const hex::SceneObject* her = witch.get();
    if (!source || !her) return;
    // Her side, brought near: the way to her across the floor shortened to voiceDistance, the height kept
    // (a floor up or down is heard, and captioned, as above or below), no more than a storey and a half.
    const hex::Vec3 d = her->transform().position() + hex::Vec3(0, voiceHeight, 0) - listener;
    const hex::Vec3 across(d.x, 0, d.z);
    const float length = glm::length(across);
    const hex::Vec3 near =
        length > 1e-3f ? across * (std::min(voiceDistance, length) / length) : hex::Vec3(0);
    source->transform().setPosition(listener + near +
                                    hex::Vec3(0, std::clamp(d.y, -1.5f * storey, 1.5f * storey), 0));
}

void HouseAmbience::duckMusic(float dt) {
    hex::AudioSource* m = music.get();
    const hex::AudioSource* v = voices.get();
    if (!m || musicVolume_ < 0) return;
    const float target = v && v->isPlaying() ? musicVolume_ * musicUnderVoices : musicVolume_;
    const float step = duckSeconds > 0 ? musicVolume_ * dt / duckSeconds : musicVolume_;
    m->volume = approach(m->volume, target, step);
}

void HouseAmbience::makeNoise(const hex::Vec3& listener) {
    hex::AudioSource* source = noises.get();
    if (!source) return;
    const bool knock = !knocks.empty() && (creaks.empty() || random_.rangeFloat(0, 1) < knockChance);
    const auto& clips = knock ? knocks : creaks;
    if (clips.empty()) return;
    const auto& clip = clips[std::size_t(random_.range(0, int(clips.size())))];
    const float angle = random_.rangeFloat(0, 2 * hex::math::kPi);
    const float distance =
        knock ? random_.rangeFloat(knockNear, knockFar) : random_.rangeFloat(creakNear, creakFar);
    // A creak in the floor or the walls round him; a knock on his floor, the one above or the one below.
    const float up = knock ? storey * float(random_.range(-1, 2)) : random_.rangeFloat(-1.2f, 0.8f);
    const hex::Vec3 at = glm::clamp(
        listener + hex::Vec3(hex::math::cos(angle) * distance, up, hex::math::sin(angle) * distance),
        houseMin, houseMax);
    source->transform().setPosition(at);
    source->PlayOneShot(clip, random_.rangeFloat(0.6f, 1.0f));
}
