#pragma once
// Sounds heard through a wall: a few times a second one ray goes from this object's mouth (`height` above
// its origin) to the listener; when a wall, a floor or a shut door stands in the way, the listed sources
// are muffled (their `muffle` eases to their share), and cleared again when the way is free. The witch
// carries it for her own source (her footsteps and her scream) and, at half, for the voices' source.
// The ray passes through the object's own body, the player, carried things and the zones.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/layers.h"

class WallMuffle : public hex::Behaviour {
    HEX_CLASS(WallMuffle)
  public:
    std::vector<hex::Ref<hex::AudioSource>> sources;
    std::vector<float> shares; // the muffle each source takes behind a wall (0..1; a missing entry: 1)
    float height = 1.6f;       // the ray starts this far above the object's origin
    float interval = 0.2f;     // seconds between two rays (real time: the sound goes on in a pause)
    float fadeSeconds = 0.25f; // from clear to muffled and back
    bool blocked = false;      // the latest ray met something
    float muffled = 0;         // 0..1: how muffled the sources are now

    void Start() override;
    void Update() override;

  private:
    void castRay();
    hex::LayerMask walls_;
    double nextRayAt_ = 0;
    double lastTime_ = 0;
};
