#pragma once
// The stone wall at the end of the basement corridor, with three slots. Each stone shape, used on its
// slot with the use button, shows in it with a click (its piece in the hand is gone); once all three are
// in, the wall moves aside ("MurActive") and opens the passage. The shapes go in in any order.
#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

class CarePasmment : public hex::Behaviour {
    HEX_CLASS(CarePasmment)
  public:
    void Start() override;
    void Update() override;

    void ActiveCareAnim();
    void ActivecercleAnim();
    void ActivetriangleAnim();
    // The stone scraping; the wall's own motion calls it as it starts to move.
    void Effectttttttttttttttttttt();

  private:
    // A shape into its slot: its flag, its shape in the wall and its piece in the hand (entry of Mobject).
    void putIn(bool& flag, const hex::Ref<hex::SceneObject>& shape, std::size_t piece);

    bool care = false, cercle = false, triangle = false;
    hex::Ref<hex::AudioSource> audioSource;
    std::shared_ptr<hex::AudioClip> Effectfriction, Effectsound;
    hex::Ref<hex::SceneObject> ObjectCare, ObjectCercle, ObjectTriangle;
    hex::Ref<hex::Animator> ANIMPorte;
    std::vector<hex::Ref<hex::SceneObject>>
        Mobject; // the square's, the ring's, the triangle's piece in the hand
};
