#pragma once
// The house's music: silent for a minute after the scene starts, then 195 s of music and 300 s of silence,
// for ever (scaled game time: a paused game holds the cycle). The music is the own clip of the audio source
// on the same object.
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

class RapTousi : public hex::Behaviour {
    HEX_CLASS(RapTousi)
  public:
    void Start() override;

  private:
    hex::Sequence PlayMusicAfterDelay();
    hex::Ref<hex::AudioSource> audioSource;
    bool isPlaying = false;
};
