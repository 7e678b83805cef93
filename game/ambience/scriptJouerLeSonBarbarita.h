#pragma once
// The witch's voices: after two minutes, one of four voices now and then, while she has not spotted the
// player, is alive and nothing else sounds on the source; at least 120 s apart.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

class Enemy;

class scriptJouerLeSonBarbarita : public hex::Behaviour {
    HEX_CLASS(scriptJouerLeSonBarbarita)
  public:
    void Start() override;

    void PlayRandomVoice();

  private:
    hex::Sequence PlayVoicesAfterDelay(float delaySeconds);

    hex::Ref<hex::AudioSource> audioSource;
    hex::Ref<Enemy> ScriptEnnemy;
    std::shared_ptr<hex::AudioClip> Voix1, Voix2, Voix3, Voix4;
};
