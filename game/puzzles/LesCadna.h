#pragma once
// The padlocks of the balcony door, a lock of two steps in either order: the prison key opens the first
// padlock (it falls), the hammer breaks the fixing (it falls). In the frame after both, the door may open
// (`YesYouCan`), a third piece falls, two pieces vanish at once and three 4 s later. The key and the hammer
// stay in hand.
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

class LesCadna : public hex::Behaviour {
    HEX_CLASS(LesCadna)
  public:
    bool YesYouCan = false; // the padlocks are gone: the balcony door may open

    // Whether the padlocks a reference names are gone, as the balcony door asks at each opening. The
    // padlocks' behaviour lives on an object that stays, but should it be removed with the pieces, a
    // reference that was set and whose behaviour is gone reads as open; one never set reads as shut.
    static bool isOpen(const hex::Ref<LesCadna>& padlocks) {
        if (const LesCadna* p = padlocks.get()) return p->YesYouCan;
        return padlocks.wasSet();
    }

    void Start() override;
    void Update() override;
    void tombeCadna1();
    void TrucPourHammerr();

  private:
    void release(std::size_t body);

    std::vector<hex::Ref<hex::Rigidbody>> rb; // the first padlock, the fixing, the piece that falls last
    std::shared_ptr<hex::AudioClip> effect, effectHamer;
    hex::Ref<hex::AudioSource> audioSource;
    bool Cadna1 = false, TrucPourHammer = false;
    std::vector<hex::Ref<hex::SceneObject>> ListPourDestroy; // the five pieces removed at the end
    bool done_ = false; // the end has been carried out (repeating it would change nothing)
};
