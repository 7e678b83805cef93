#pragma once
// A house button that shows the menu's rewarded placement (through its `Instace`), with a short notice.
// Once the menu is gone its placement is gone too: the press then shows the notice and nothing more.
#include <memory>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

class AdsManager : public hex::Behaviour {
    HEX_CLASS(AdsManager)
  public:
    void Start() override;

    void ShowAdsPlzzzzzzzzzzzzzzzzzzzzzzzzzzzz();

  private:
    hex::Sequence text();
    hex::Sequence GoHome();

    hex::Ref<hex::AudioSource> audioSource;
    std::shared_ptr<hex::AudioClip> effectButton;
    hex::Ref<hex::SceneObject> textwait;
    hex::Ref<hex::Animator> anim;
};
