/*
 * Simulates the particles of each system on the CPU and supplies the fixed look of each kind.
 * simulate() does the work: it moves and ages the particles, drops the expired ones, then emits
 * new ones while playing. Play and Stop only switch emission and its counters, leaving living
 * particles alone; Clear removes those without stopping emission.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/render_scene.h"

namespace hex {

HEX_DESCRIBE(ParticleSystem) {
    c.property("isPlaying", &ParticleSystem::isPlaying);
    c.field("kind", &ParticleSystem::kind);
    c.field("playOnAwake", &ParticleSystem::playOnAwake);
    c.field("looping", &ParticleSystem::looping);
    c.field("duration", &ParticleSystem::duration);
    c.field("emissionScale", &ParticleSystem::emissionScale);
    c.field("sizeScale", &ParticleSystem::sizeScale);
    c.field("maxParticles", &ParticleSystem::maxParticles);
    c.op("Play", &ParticleSystem::Play);
    c.op("Stop", &ParticleSystem::Stop);
    c.op("Clear", &ParticleSystem::Clear);
}

const ParticleLook& particleLook(ParticleKind kind) {
    // One look a row, its fields in ParticleLook's order: rate, lifetime, velocity, spread, gravity, size,
    // endSize, startColor, endColor, emitRadius, additive.
    // clang-format off
    static const ParticleLook fire{  40, 0.9f, {0, 1.2f, 0}, 0.25f, {0, 0.6f, 0}, 0.35f, 0.05f, {1, 0.75f, 0.25f, 0.9f}, {0.8f, 0.1f, 0.0f, 0.0f}, 0.2f, true};
    static const ParticleLook water{ 120, 0.8f, {0, -0.5f, 0}, 0.08f, {0, -9.8f, 0}, 0.06f, 0.1f, {0.6f, 0.75f, 0.95f, 0.7f}, {0.5f, 0.65f, 0.9f, 0.2f}, 0.03f, false};
    static const ParticleLook glow{  12, 2.5f, {0, 0.1f, 0}, 0.12f, {0, 0, 0}, 0.25f, 0.1f, {0.6f, 0.9f, 1.0f, 0.8f}, {0.3f, 0.6f, 1.0f, 0.0f}, 0.3f, true};
    static const ParticleLook sparks{30, 0.6f, {0, 1.5f, 0}, 1.5f, {0, -6.0f, 0}, 0.04f, 0.01f, {1, 0.9f, 0.5f, 1}, {1, 0.4f, 0.1f, 0}, 0.05f, true};
    // clang-format on
    switch (kind) {
    case ParticleKind::Water:
        return water;
    case ParticleKind::Glow:
        return glow;
    case ParticleKind::Sparks:
        return sparks;
    // Fire leaves the switch and shares the final return, which also serves a value outside the
    // enum.
    case ParticleKind::Fire:
        break;
    }
    return fire;
}

void ParticleSystem::Play() {
    playing_ = true;
    playedFor_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

float ParticleSystem::random01() {
    // The multiplication wraps at 32 bits by design of the generator. The upper 24 bits fit a
    // float exactly, so the result runs from 0 up to but not including 1.
    seed_ = seed_ * 1664525u + 1013904223u;
    return float(seed_ >> 8) / float(1u << 24);
}

void ParticleSystem::emitOne() {
    const ParticleLook& look = particleLook(kind);
    auto symmetric = [&] { return random01() * 2 - 1; };
    Vec3 offset{symmetric(), symmetric() * 0.3f, symmetric()};
    Particle p;
    // The offset follows the world axes and is flattened to 0.3 in height; only the look's start
    // velocity turns with the object.
    p.position = transform().position() + offset * look.emitRadius;
    p.velocity = transform().transformDirection(look.velocity) +
                 Vec3(symmetric(), symmetric(), symmetric()) * look.spread;
    // Between 0.7 and 1.3 of the look's lifetime: 0.63 to 1.17 seconds for fire.
    p.lifetime = look.lifetime * (0.7f + 0.6f * random01());
    p.size = look.size * sizeScale;
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    const ParticleLook& look = particleLook(kind);
    for (Particle& p : particles_) {
        p.velocity += look.gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    // Done before emitting, so expired particles make room under the cap.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playedFor_ += dt;
    // The step that reaches the duration still emits for its whole dt.
    if (!looping && playedFor_ >= duration) playing_ = false;
    // Carries fractions between frames: fire at 40 a second and dt 1/60 owes 0.67, then 1.33, so
    // the second frame emits one and keeps 0.33.
    emitDebt_ += look.rate * std::fmax(emissionScale, 0.0f) * dt;
    const int cap = std::max(maxParticles, 0);
    while (emitDebt_ >= 1) {
        // Paid even when the cap blocks the particle, so no burst follows once there is room.
        emitDebt_ -= 1;
        if (int(particles_.size()) < cap) emitOne();
    }
}

void ParticleSystem::onEnable() {
    RenderScene::of(world()).particleSystems.add(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::onDisable() {
    // Particles and the playing state are kept; without playOnAwake the system carries on from
    // them when enabled again.
    RenderScene::of(world()).particleSystems.remove(*this);
}

} // namespace hex
