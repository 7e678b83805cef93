#include "qa/autoplay_senses.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"

namespace {
constexpr float kEyesUp = 1.75f;     // her eyes above her feet (as drawn: the glow in her hood)
constexpr float kMiddleUp = 1.0f;    // her middle
constexpr float kBodyRadius = 0.45f; // a ray that comes this near her axis has reached her
constexpr double kTraceEvery = 0.4;  // seconds between two sightings kept for her way
constexpr std::string_view kStep = "witch_footstep";
constexpr std::string_view kScream = "scream";
constexpr double kBurning = 7; // seconds from her scream: she burns (5 s), then she is gone
} // namespace

void WitchSenses::attach(hex::World& world, hex::SceneObject* witch, hex::SceneObject* player,
                         hex::SceneObject* eyeWarning) {
    world_ = &world;
    witch_ = witch;
    player_ = player;
    eyeWarning_ = eyeWarning;
    steps_ = witch ? witch->get<hex::AudioSource>() : nullptr;
    robe_ = nullptr;
    if (hex::SceneObject* robe = witch ? world.findPath("Witch/Body/Robe") : nullptr)
        robe_ = robe->get<hex::MeshRenderer>();
    lastVoice_ = 0;
    known_ = away_ = seenNow_ = eyesMet_ = false;
    when_ = lastSeen_ = lastMet_ = lastStep_ = lastScream_ = -1e9;
    trail_.fill({});
}

void WitchSenses::update(double now) {
    seenNow_ = eyesMet_ = false;
    if (!world_ || !witch_) return;
    hex::Camera* camera = hex::Camera::main(*world_);
    if (!camera) return;
    const hex::Transform& view = camera->transform();
    hear(now, view.position());
    // The view's half width, from its height and the picture's shape.
    const float halfHeight = camera->fieldOfView * 0.5f * 0.0174533f;
    const float halfWidth = hex::math::atan(hex::math::tan(halfHeight) * camera->aspect());
    float reach = camera->farClipPlane;
    const hex::RenderSettings& fog = hex::RenderSettings::of(*world_);
    if (fog.fogEnabled) reach = std::min(reach, fog.fogEnd);
    look(now, view.position(), view.forward(), halfWidth, reach);
    if (eyeWarning_ && eyeWarning_->activeInHierarchy()) {
        lastMet_ = now;
        eyesMet_ = true;
    }
}

void WitchSenses::hear(double now, const hex::Vec3& ears) {
    if (!steps_) return;
    std::uint64_t newest = lastVoice_;
    bool stepped = false;
    steps_->forEachVoice([&](const hex::AudioSource::Voice& v) {
        if (v.id <= lastVoice_) return;
        newest = std::max(newest, v.id);
        if (v.clip && v.clip->assetName().rfind(kStep, 0) == 0) stepped = true;
        if (v.clip && v.clip->assetName() == kScream) {
            // Set on fire: harmless from now on, and gone for good once she has burnt.
            lastScream_ = now;
            away_ = true;
            when_ = now;
        }
    });
    lastVoice_ = newest;
    if (!stepped) return;
    // Which way and how loud, to the nearest decibel; how far follows from how loud.
    const hex::Vec3 toward = steps_->transform().position() - ears;
    const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y + toward.z * toward.z);
    if (length < 1e-4f) return;
    const float heard = std::max(steps_->audibleVolumeAt(ears), 1e-6f);
    const float loudness = std::pow(10.0f, std::round(20.0f * std::log10(heard)) / 20.0f);
    float distance = steps_->minDistance;
    for (float lo = steps_->minDistance, hi = steps_->maxDistance, i = 0; i < 24; ++i) {
        // The loudness falls with the distance: the distance whose loudness it is, halved down.
        distance = 0.5f * (lo + hi);
        if (stepLoudness(distance) > loudness)
            lo = distance;
        else
            hi = distance;
    }
    place(ears + toward / length * distance, now);
    if (now - lastStep_ < 3) stepInterval_ = now - lastStep_;
    lastStep_ = now;
}

float WitchSenses::stepLoudness(float distance) const {
    if (!steps_) return 0;
    const float level = std::clamp(steps_->volume, 0.0f, 1.0f);
    const float blend = std::clamp(steps_->spatialBlend, 0.0f, 1.0f);
    const float d =
        std::clamp(distance, steps_->minDistance, std::max(steps_->minDistance, steps_->maxDistance));
    return level * ((1 - blend) + blend * steps_->minDistance / d);
}

void WitchSenses::look(double now, const hex::Vec3& eyes, const hex::Vec3& forward, float halfWidth,
                       float reach) {
    if (!witch_->activeInHierarchy() || (robe_ && !robe_->enabled()) || now - lastScream_ < kBurning) return;
    const hex::Vec3 feet = witch_->transform().position();
    const hex::Physics& physics = hex::Physics::of(*world_);
    auto clear = [&](float up) {
        const hex::Vec3 target = feet + hex::Vec3(0, up, 0);
        const hex::Vec3 d = target - eyes;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (length > reach || length < 1e-3f) return length < 1e-3f;
        // Within the view's width (looking up or down a stair is within its height).
        const float flat = hex::math::hypot(d.x, d.z), fflat = hex::math::hypot(forward.x, forward.z);
        if (flat > 0.3f && fflat > 1e-3f) {
            const float c = (d.x * forward.x + d.z * forward.z) / (flat * fflat);
            if (hex::math::acos(std::clamp(c, -1.0f, 1.0f)) > halfWidth) return false;
        }
        return !physics.raycast(eyes, d, std::max(0.0f, length - kBodyRadius),
                                hex::LayerMask::defaultLayers(), hex::TriggerHits::Ignore, player_);
    };
    const bool head = clear(kEyesUp);
    if (!head && !clear(kMiddleUp)) return;
    seenNow_ = true;
    eyesMet_ = eyesMet_ || head;
    if (head) lastMet_ = now;
    lastSeen_ = now;
    place(feet, now);
}

void WitchSenses::place(const hex::Vec3& p, double now) {
    known_ = true;
    away_ = false;
    at_ = p;
    when_ = now;
    const Trace& last = trail_[(trailAt_ + trail_.size() - 1) % trail_.size()];
    if (now - last.when < kTraceEvery) return;
    trail_[trailAt_] = {p, now};
    trailAt_ = (trailAt_ + 1) % trail_.size();
}

hex::Vec3 WitchSenses::velocity(double now) const {
    if (!known() || now - when_ > 1.5) return hex::Vec3(0);
    // From the oldest of her traces of the last three seconds to where she is now.
    const Trace* oldest = nullptr;
    for (const Trace& t : trail_)
        if (now - t.when < 3.0 && now - t.when > 0.3 && (!oldest || t.when < oldest->when)) oldest = &t;
    if (!oldest) return hex::Vec3(0);
    return (at_ - oldest->at) / float(when_ - oldest->when + 1e-3);
}

bool WitchSenses::approaching(const hex::Vec3& spot, double now) const {
    const hex::Vec3 v = velocity(now);
    const float dx = spot.x - at_.x, dz = spot.z - at_.z, d = hex::math::hypot(dx, dz);
    return d > 1e-3f && (v.x * dx + v.z * dz) / d > 0.3f;
}

void WitchSenses::caught(double now) {
    away_ = true;
    when_ = now;
}

void WitchSenses::backAtStart(double now, hex::Vec3 start) {
    place(start, now);
}
