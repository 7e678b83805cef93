#pragma once
// The coloured box in the library, its cover held by two screws. With the screwdriver the use button takes
// each screw out (either order); the cover then opens on use ("CouvertureBoiteColoirOpen"), its collider
// goes so that what lies behind it can be reached, and the screwdriver is used up. The opening sound plays
// at most once, and only if the source is silent then.
#include <memory>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

class Taking;

class CouvertureBoiteColoir : public hex::Behaviour {
    HEX_CLASS(CouvertureBoiteColoir)
  public:
    std::shared_ptr<hex::AudioClip> openSound; // may be absent
    std::shared_ptr<hex::AudioClip> VisSound;
    bool Vis1Ok = false, Vis2Ok = false; // screw 1, screw 2 is out

    void Start() override;
    void DestroyVis1();
    void DestroyVis2();
    void OpenDoor();

  private:
    hex::Ref<hex::Animator> anim;
    hex::Ref<hex::AudioSource> audioSource;
    hex::Ref<hex::SceneObject> vis1, vis2; // the two screws
    hex::Ref<hex::SceneObject> tournevis;  // the screwdriver's piece in the hand
    hex::Ref<hex::Animator> Vis1, Vis2;    // the screws' state machines
    hex::Ref<Taking> take;
    hex::Ref<hex::BoxCollider> boxcloidre; // the cover's collider
    bool yezi = false;                     // the opening sound has been played
};
