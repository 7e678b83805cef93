#pragma once
// What the autoplay bot knows of the witch: only what a player sees, hears and reads on the screen.
//
// - Sight: from the eyes of the camera that draws the picture (his, or a hiding place's), she is seen when
//   she is drawn, within the view's width, nearer than the far plane and the fog's end, and nothing solid
//   stands between those eyes and her head or her middle. Her eyes in plain view mean that she sees him too
//   (her sight is the same line).
// - Hearing: each of her footsteps, as the ears take it: from which way and how loud. Her steps' loudness
//   falls with the distance up to where it stops falling, so it says how far she walks until then, and only
//   "that far or farther" beyond; the loudness is taken to the nearest decibel. Steps that come quickly are
//   a run (a chase, or a noise she runs to).
// - The screen: the eye warning (when bought) shows while she sees him; a catch's face puts her away until
//   the wake-up brings her back to her start. Her scream in the fire: she burns where she stands, harmless,
//   and is gone until the next wake-up.
//
// It never reads her fields, and her position only at a sighting or at a footstep's sound.
#include <array>
#include <cstdint>

#include "engine/core/math.h"

namespace hex {
class AudioSource;
class SceneObject;
class Component;
class World;
} // namespace hex

class WitchSenses {
  public:
    // The scene's objects: the witch, the player (his own colliders never hide her) and the eye warning.
    void attach(hex::World& world, hex::SceneObject* witch, hex::SceneObject* player,
                hex::SceneObject* eyeWarning);
    // Once a frame, before the bot decides: what the eyes and the ears took in since the last frame.
    void update(double now);

    // Events the screen shows.
    void caught(double now);                       // a catch's face: she is out of the house for now
    void backAtStart(double now, hex::Vec3 start); // the wake-up put her back at her start

    // Where she is believed to be (her feet) and how old that is; nothing when she was never sensed or is
    // away.
    bool known() const { return known_ && !away_; }
    hex::Vec3 at() const { return at_; }
    double age(double now) const { return now - when_; }
    // She is out of the house (caught him, burnt): harmless until she is heard or seen again.
    bool away() const { return away_; }
    // Seen this frame (and whether her eyes were in plain view: she sees him as well).
    bool seenNow() const { return seenNow_; }
    bool eyesMetNow() const { return eyesMet_; }
    // The last time her eyes met his (his sight, or the eye warning when bought); -1e9: never.
    double lastMet() const { return lastMet_; }
    double lastHeard() const { return lastStep_; }
    double lastSeen() const { return lastSeen_; }
    // Her scream in the fire, heard last (-1e9: never).
    double lastScream() const { return lastScream_; }
    // Her last steps came at a run.
    bool running(double now) const { return now - lastStep_ < 1.5 && stepInterval_ < 0.6; }
    // Her way over her last steps, per second (zero while she stands or when unknown).
    hex::Vec3 velocity(double now) const;
    // She comes nearer to `spot` over her last steps.
    bool approaching(const hex::Vec3& spot, double now) const;
    // The loudness of a step at `distance`: what the ears' judge of distance rests on.
    float stepLoudness(float distance) const;

  private:
    void hear(double now, const hex::Vec3& ears);
    void look(double now, const hex::Vec3& eyes, const hex::Vec3& forward, float halfWidth, float reach);
    void place(const hex::Vec3& p, double now);

    hex::World* world_ = nullptr;
    hex::SceneObject* witch_ = nullptr;
    hex::SceneObject* player_ = nullptr;
    hex::SceneObject* eyeWarning_ = nullptr;
    hex::AudioSource* steps_ = nullptr;
    hex::Component* robe_ = nullptr; // a renderer of hers: she is drawn while it is
    std::uint64_t lastVoice_ = 0;

    bool known_ = false, away_ = false;
    hex::Vec3 at_{0};
    double when_ = -1e9;
    bool seenNow_ = false, eyesMet_ = false;
    double lastSeen_ = -1e9, lastMet_ = -1e9, lastStep_ = -1e9, lastScream_ = -1e9;
    double stepInterval_ = 1;
    // Her last few positions (sighted or heard), for her way.
    struct Trace {
        hex::Vec3 at{0};
        double when = -1e9;
    };
    std::array<Trace, 6> trail_{};
    std::size_t trailAt_ = 0;
};
