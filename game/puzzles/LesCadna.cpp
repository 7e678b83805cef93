/*
 * Collects two steps in two flags and finishes in `Update`. Each step frees its own body, plays
 * its sound and sets its flag; the first `Update` that sees both flags frees the last body, sets
 * `YesYouCan` and schedules the removals, once only because of `done_`.
 */
#include "game/puzzles/LesCadna.h"

#include "game/puzzles/parts.h"

HEX_DESCRIBE(LesCadna) {
    c.field("YesYouCan", &LesCadna::YesYouCan);
    c.field("rb", &LesCadna::rb).atLeast(3);
    c.field("effect", &LesCadna::effect).required();
    c.field("effectHamer", &LesCadna::effectHamer).required();
    c.field("audioSource", &LesCadna::audioSource);
    c.field("Cadna1", &LesCadna::Cadna1);
    c.field("TrucPourHammer", &LesCadna::TrucPourHammer);
    c.field("ListPourDestroy", &LesCadna::ListPourDestroy).atLeast(5);
    c.op("tombeCadna1", &LesCadna::tombeCadna1);
    c.op("TrucPourHammerr", &LesCadna::TrucPourHammerr);
}

void LesCadna::Start() {
    YesYouCan = false;
    audioSource = puzzles::own<hex::AudioSource>(*this);
}

// Turning the kinematic state off hands the body to the physics, which lets it fall. An index past
// the list's end is reported; a body already removed is passed over silently.
void LesCadna::release(std::size_t body) {
    if (const auto* r = puzzles::entry(*this, rb, body, "rb"))
        if (hex::Rigidbody* b = puzzles::piece(*this, *r, "rb")) b->setKinematic(false);
}

void LesCadna::tombeCadna1() {
    release(0);
    puzzles::sound(*this, audioSource, effect, puzzles::SoundRule::Always);
    Cadna1 = true;
}

void LesCadna::TrucPourHammerr() {
    release(1);
    TrucPourHammer = true;
    puzzles::sound(*this, audioSource, effectHamer, puzzles::SoundRule::Always);
}

void LesCadna::Update() {
    if (!Cadna1 || !TrucPourHammer || done_) return;
    done_ = true;
    YesYouCan = true;
    release(2);
    // Two pieces after 4 s, one at once, one after 4 s, one at once: in that order.
    constexpr double kWhen[] = {4, 4, 0, 4, 0};
    // Entry i of the list takes delay i, so reordering `ListPourDestroy` changes what vanishes
    // when: entries 2 and 4 go at once, entries 0, 1 and 3 after 4 s.
    for (std::size_t i = 0; i < 5; ++i)
        if (const auto* p = puzzles::entry(*this, ListPourDestroy, i, "ListPourDestroy"))
            puzzles::removeLater(*this, *p, kWhen[i], "ListPourDestroy");
}
