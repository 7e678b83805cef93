#pragma once
// The fuse box in the electric room. With the fuse in hand the use button puts it in: the fuse shows in
// the box, its piece in the hand is gone and the flag that the pump and the tap wait for is set.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

class PlaceFuse : public hex::Behaviour {
    HEX_CLASS(PlaceFuse)
  public:
    bool FuseAaSaPlace = false; // the fuse is in the box

    void Start() override;
    void ActiveFuse();

  private:
    hex::Ref<hex::AudioSource> audioSource;
    std::shared_ptr<hex::AudioClip> Effectsound;
    hex::Ref<hex::SceneObject> MFuse; // the fuse's piece in the hand
    hex::Ref<hex::SceneObject> FUSE;  // the fuse shown in the box
};
