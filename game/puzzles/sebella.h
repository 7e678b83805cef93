#pragma once
// The tap over the garage sink. With the pail in hand, once the fuse is in, the pump runs and the valve is
// open, the use button fills the pail: the water sounds, the flag that the fire waits for is set (on the
// tap: the pail may be dropped and taken again) and the water flows for 7 s, the first time only; the flow
// is gone for good 7 s after each fill. The pail stays in hand.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/particles.h"

class PlaceCleEau;
class WaterPlacescript;
class PlaceFuse;

class sebella : public hex::Behaviour {
    HEX_CLASS(sebella)
  public:
    bool IlEsRempli = false; // the pail has been filled

    void Start() override;
    void RemplirEau();

  private:
    hex::Sequence TapRuns();

    std::shared_ptr<hex::AudioClip> effectEau;
    hex::Ref<hex::AudioSource> AudioSourcee;
    hex::Ref<hex::ParticleSystem> Particl, Particl2; // the water flow
    hex::Ref<PlaceCleEau> PlaceClleEau;
    hex::Ref<WaterPlacescript> WaterPlacescriptt;
    hex::Ref<PlaceFuse> placefuse;
};
