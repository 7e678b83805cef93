#pragma once
// The switch on the camera desk: each use shows the next of the three security cameras with its label (one
// at a time, in a small picture over the main one) and clicks. The views go dark as soon as the player is
// more than 5 units from the switch; the next use goes on from the camera last shown. The player's object
// is looked for by name until it is found (the intro hides it at first).
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

class ButtonSwitchCamera : public hex::Behaviour {
    HEX_CLASS(ButtonSwitchCamera)
  public:
    static constexpr float kReach = 5; // farther than this from the switch the views go dark

    hex::Ref<hex::Camera> camera1, camera2, camera3;
    hex::Ref<hex::SceneObject> testt1, testt2, testt3;

    void Start() override;
    void Update() override;
    void SwitchCameras();
    void EnableCameraAtIndex(int index);
    void DisableAllCameras();

  private:
    int currentCameraIndex = 0;
    hex::Ref<hex::SceneObject> player;
    hex::Ref<hex::AudioSource> audioSource;
    float distannce = 0;
    std::shared_ptr<hex::AudioClip> EffectChange;
};
