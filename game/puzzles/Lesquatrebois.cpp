/*
 * Frees, sounds and removes one plank per operation. The four operations only pass their number to
 * plank, which uses it as the index into both lists, so rb and bois must list the planks in the
 * same order.
 */
#include "game/puzzles/Lesquatrebois.h"

#include "game/puzzles/parts.h"

HEX_DESCRIBE(Lesquatrebois) {
    c.field("rb", &Lesquatrebois::rb).atLeast(4);
    c.field("bois", &Lesquatrebois::bois).atLeast(4);
    c.field("EffectEleverBois", &Lesquatrebois::EffectEleverBois).required();
    c.field("audioSource", &Lesquatrebois::audioSource);
    c.op("bois0", &Lesquatrebois::bois0);
    c.op("bois1", &Lesquatrebois::bois1);
    c.op("bois2", &Lesquatrebois::bois2);
    c.op("bois3", &Lesquatrebois::bois3);
}

void Lesquatrebois::Start() {
    audioSource = puzzles::own<hex::AudioSource>(*this);
}

void Lesquatrebois::plank(std::size_t n) {
    // A kinematic body ignores gravity; clearing that hands the plank to the physics, which makes
    // it fall.
    if (const auto* r = puzzles::entry(*this, rb, n, "rb"))
        if (hex::Rigidbody* body = puzzles::piece(*this, *r, "rb")) body->setKinematic(false);
    puzzles::sound(*this, audioSource, EffectEleverBois, puzzles::SoundRule::IfSilent);
    // The one-second delay leaves the fall visible before the plank goes.
    if (const auto* o = puzzles::entry(*this, bois, n, "bois")) puzzles::removeLater(*this, *o, 1, "bois");
}

void Lesquatrebois::bois0() {
    plank(0);
}
void Lesquatrebois::bois1() {
    plank(1);
}
void Lesquatrebois::bois2() {
    plank(2);
}
void Lesquatrebois::bois3() {
    plank(3);
}
