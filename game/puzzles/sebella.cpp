/*
 * A fill passes only when the valve, the pump and the fuse all report ready through their flags.
 * RemplirEau then sounds the water, marks the pail as filled and, while the particle systems
 * exist, starts them and the coroutine TapRuns, which silences the source when the flow's time is
 * up.
 */
#include "game/puzzles/sebella.h"

#include "game/puzzles/PlaceCleEau.h"
#include "game/puzzles/PlaceFuse.h"
#include "game/puzzles/WaterPlacescript.h"
#include "game/puzzles/parts.h"

HEX_DESCRIBE(sebella) {
    c.field("IlEsRempli", &sebella::IlEsRempli);
    c.field("effectEau", &sebella::effectEau).required();
    c.field("AudioSourcee", &sebella::AudioSourcee);
    c.field("Particl", &sebella::Particl).required();
    c.field("Particl2", &sebella::Particl2).required();
    c.field("PlaceClleEau", &sebella::PlaceClleEau).required();
    c.field("WaterPlacescriptt", &sebella::WaterPlacescriptt).required();
    c.field("placefuse", &sebella::placefuse).required();
    c.op("RemplirEau", &sebella::RemplirEau);
}

void sebella::Start() {
    AudioSourcee = puzzles::own<hex::AudioSource>(*this);
    IlEsRempli = false;
    if (hex::ParticleSystem* p = need(Particl)) p->Stop();
    if (hex::ParticleSystem* p = need(Particl2)) p->Stop();
}

void sebella::RemplirEau() {
    const PlaceCleEau* valve = need(PlaceClleEau);
    const WaterPlacescript* pump = need(WaterPlacescriptt);
    const PlaceFuse* fuse = need(placefuse);
    // Each reference is tested before its flag is read, so an empty one refuses the fill as a
    // false flag does.
    if (!valve || !valve->OuvrirBrasEau || !pump || !pump->PompeEauFoctione || !fuse || !fuse->FuseAaSaPlace)
        return;
    puzzles::sound(*this, AudioSourcee, effectEau, puzzles::SoundRule::Always, "AudioSourcee");
    IlEsRempli = true;
    // The flow starts once; after its 7 s the particle systems are gone and a fill only sounds.
    hex::ParticleSystem* flow = puzzles::piece(*this, Particl, "Particl");
    // A second fill within the 7 s finds the flow playing and starts no second TapRuns; later ones
    // get null here.
    if (flow && !flow->isPlaying()) {
        flow->Play();
        if (hex::ParticleSystem* second = puzzles::piece(*this, Particl2, "Particl2")) second->Play();
        TapRuns();
    }
    for (const auto* p : {&Particl, &Particl2})
        if (hex::ParticleSystem* system = p->get()) world().removeAfter(*system, 7);
}

hex::Sequence sebella::TapRuns() {
    co_await hex::wait(7);
    if (hex::AudioSource* s = AudioSourcee.get()) s->Stop();
}
