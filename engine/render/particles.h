#pragma once
// Particle systems: small CPU-simulated sprites drawn as camera-facing quads. Each kind has its own
// look and motion: "fire" (rising flames, added light), "water" (a falling stream), "glow" (slow
// floating motes around the object) and "sparks" (fast bright bits that fall). The state (playing,
// the particles themselves) runs on the frame's scaled time with or without a window.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace hex {

enum class ParticleKind { Fire, Water, Glow, Sparks };

struct Particle {
    Vec3 position{0}; // world space
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
};

// How a kind looks and moves.
struct ParticleLook {
    float rate;     // particles per second
    float lifetime; // seconds
    Vec3 velocity;  // start velocity in the object's frame (units per second)
    float spread;   // random extra speed in every direction
    Vec3 gravity;   // world acceleration
    float size;     // start size (world units); it shrinks to endSize
    float endSize;
    Color startColor, endColor;
    float emitRadius; // particles start within this distance of the object
    bool additive;    // light added to what is behind (fire, glow, sparks) or blended (water)
};
const ParticleLook& particleLook(ParticleKind kind);

class ParticleSystem : public Component {
    HEX_CLASS(ParticleSystem)
  public:
    ParticleKind kind = ParticleKind::Fire;
    bool playOnAwake = true; // starts playing each time it is switched on
    bool looping = true;
    float duration = 5;      // seconds of emission when not looping
    float emissionScale = 1; // multiplies the kind's rate
    float sizeScale = 1;     // multiplies the kind's sizes
    int maxParticles = 500;

    // Starts (or restarts) emitting.
    void Play();
    // Stops emitting; particles already out live out their life.
    void Stop();
    // Removes every particle at once.
    void Clear();
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Moves the particles on by dt seconds and emits new ones while playing.
    void simulate(float dt);

    void onEnable() override;
    void onDisable() override;

  private:
    float random01();
    void emitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float playedFor_ = 0;
    float emitDebt_ = 0;               // fractional particles owed to the rate
    std::uint32_t seed_ = 0x9e3779b9u; // its own generator: particles never disturb the game's random draws
};

} // namespace hex

HEX_ENUM_NAMES(hex::ParticleKind, {hex::ParticleKind::Fire, "fire"}, {hex::ParticleKind::Water, "water"},
               {hex::ParticleKind::Glow, "glow"}, {hex::ParticleKind::Sparks, "sparks"})
