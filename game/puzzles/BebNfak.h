#pragma once
// The tunnel door, the way out. Used, it opens ("bebNfa9On"); the player and three on-screen buttons go, the
// cut-scene camera shows the way out and the figure beyond it; 4.7 s later the end image shows, and 5 s
// after that the game goes back to the menu. The choices bought for the game are left as they are.
#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

class BebNfak : public hex::Behaviour {
    HEX_CLASS(BebNfak)
  public:
    static constexpr double kEndImageAfter = 4.7, kMenuAfter = 5;

    std::shared_ptr<hex::AudioClip> Sound;    // the cut-scene's
    std::shared_ptr<hex::AudioClip> Soundbeb; // the door's

    void Start() override;
    void LoadCutScene();

  private:
    hex::Sequence AttendrePourSousLit();

    hex::Ref<hex::SceneObject> Player;
    hex::Ref<hex::SceneObject> Sehra;
    hex::Ref<hex::SceneObject> CameraAnimation;
    hex::Ref<hex::AudioSource> audioSource;
    std::vector<hex::Ref<hex::SceneObject>> lestroisButton;
    hex::Ref<hex::SceneObject> ImageTheEnd;
    hex::Ref<hex::Animator> anim;
    hex::Ref<hex::SceneObject> getchancePourDesactive;
};
