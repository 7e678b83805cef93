/*
 * Collects three flags, one per shape, and opens the wall when all are set. The three shape
 * operations differ only in what they hand to putIn, which does the work and sets the flag; Update
 * watches the flags, so no operation needs to know whether it was the last.
 * Effectttttttttttttttttttt stands apart: it only plays a sound and touches no flag.
 */
#include "game/puzzles/CarePasmment.h"

#include "game/common/objects.h"
#include "game/puzzles/parts.h"

HEX_DESCRIBE(CarePasmment) {
    c.field("care", &CarePasmment::care);
    c.field("cercle", &CarePasmment::cercle);
    c.field("triangle", &CarePasmment::triangle);
    c.field("audioSource", &CarePasmment::audioSource);
    c.field("Effectfriction", &CarePasmment::Effectfriction).required();
    c.field("Effectsound", &CarePasmment::Effectsound).required();
    c.field("ObjectCare", &CarePasmment::ObjectCare).required();
    c.field("ObjectCercle", &CarePasmment::ObjectCercle).required();
    c.field("ObjectTriangle", &CarePasmment::ObjectTriangle).required();
    c.field("ANIMPorte", &CarePasmment::ANIMPorte);
    // Order matters: the operations below take entry 0 for care, 1 for cercle and 2 for triangle.
    c.field("Mobject", &CarePasmment::Mobject).atLeast(3);
    c.op("ActiveCareAnim", &CarePasmment::ActiveCareAnim);
    c.op("ActivecercleAnim", &CarePasmment::ActivecercleAnim);
    c.op("ActivetriangleAnim", &CarePasmment::ActivetriangleAnim);
    c.op("Effectttttttttttttttttttt", &CarePasmment::Effectttttttttttttttttttt);
}

void CarePasmment::Start() {
    audioSource = puzzles::own<hex::AudioSource>(*this);
    ANIMPorte = puzzles::own<hex::Animator>(*this);
    game::setShown(*this, ObjectCercle, false);
    game::setShown(*this, ObjectTriangle, false);
    game::setShown(*this, ObjectCare, false);
}

// No method here clears a flag, so once all three are set the same parameter is raised to true
// again on every update.
void CarePasmment::Update() {
    if (care && triangle && cercle) puzzles::raise(*this, ANIMPorte, "MurActive", true, "ANIMPorte");
}

// The flag is set whether or not Mobject holds a usable entry, so a missing hand piece doesn't
// keep the wall shut. Calling it again for the same shape sounds the click again but leaves the
// flag as it was.
void CarePasmment::putIn(bool& flag, const hex::Ref<hex::SceneObject>& shape, std::size_t piece) {
    flag = true;
    game::setShown(*this, shape, true);
    puzzles::sound(*this, audioSource, Effectsound, puzzles::SoundRule::Always);
    if (const auto* inHand = puzzles::entry(*this, Mobject, piece, "Mobject"))
        puzzles::removeLater(*this, *inHand, 0, "Mobject");
}

void CarePasmment::ActiveCareAnim() {
    putIn(care, ObjectCare, 0);
}
void CarePasmment::ActivecercleAnim() {
    putIn(cercle, ObjectCercle, 1);
}
void CarePasmment::ActivetriangleAnim() {
    putIn(triangle, ObjectTriangle, 2);
}

void CarePasmment::Effectttttttttttttttttttt() {
    puzzles::sound(*this, audioSource, Effectfriction, puzzles::SoundRule::Always);
}
