/*
 * Puts the fire out on use, provided the tap's behaviour reports the pail as filled; the fill is
 * only read here, never changed.
 */
#include "game/puzzles/DesactiveFire.h"

#include "game/puzzles/parts.h"
#include "game/puzzles/sebella.h"

HEX_DESCRIBE(DesactiveFire) {
    c.field("fire", &DesactiveFire::fire).required();
    c.field("sou", &DesactiveFire::sou).required();
    c.field("AudioSourcee", &DesactiveFire::AudioSourcee);
    c.field("EffectEauDisactive", &DesactiveFire::EffectEauDisactive).required();
    c.field("sebela", &DesactiveFire::sebela).required();
    c.op("DesactiveFiree", &DesactiveFire::DesactiveFiree);
}

void DesactiveFire::Start() {
    AudioSourcee = puzzles::own<hex::AudioSource>(*this);
}

void DesactiveFire::DesactiveFiree() {
    const sebella* tap = need(sebela);
    // Leaves before anything is touched, so a use with an empty pail costs nothing and can be
    // repeated after filling.
    if (!tap || !tap->IlEsRempli) return;
    puzzles::sound(*this, AudioSourcee, EffectEauDisactive, puzzles::SoundRule::Always, "AudioSourcee");
    puzzles::removeLater(*this, fire, 0, "fire");
    world().removeAfter(object(), 1);
    puzzles::removeLater(*this, sou, 0, "sou");
}
