/*
 * The switch is accepted only once PlaceFuse says its fuse is in; until then cleCleEau returns
 * without a change. After that one call shows the lever, removes the piece in the hand and sets
 * the flag, while the coroutine PumpStarts spreads the sounds over the next two seconds on the
 * source that Start has set to loop.
 */
#include "game/puzzles/WaterPlacescript.h"

#include "game/common/objects.h"
#include "game/interaction/Taking.h"
#include "game/puzzles/PlaceFuse.h"
#include "game/puzzles/parts.h"

HEX_DESCRIBE(WaterPlacescript) {
    c.field("PompeEauFoctione", &WaterPlacescript::PompeEauFoctione);
    c.field("brasWater", &WaterPlacescript::brasWater).required();
    c.field("anim", &WaterPlacescript::anim).required();
    c.field("openSound", &WaterPlacescript::openSound).required();
    c.field("audioSource", &WaterPlacescript::audioSource);
    c.field("Sound", &WaterPlacescript::Sound).required();
    c.field("Mobject", &WaterPlacescript::Mobject).required();
    c.field("take", &WaterPlacescript::take).required();
    c.field("PlaceFuuse", &WaterPlacescript::PlaceFuuse).required();
    c.op("cleCleEau", &WaterPlacescript::cleCleEau);
}

void WaterPlacescript::Start() {
    audioSource = puzzles::own<hex::AudioSource>(*this);
    if (hex::AudioSource* s = audioSource.get()) s->loop = true;
    game::setShown(*this, brasWater, false);
    PompeEauFoctione = false;
}

void WaterPlacescript::cleCleEau() {
    const PlaceFuse* fuse = need(PlaceFuuse);
    if (!fuse || !fuse->FuseAaSaPlace) return;
    game::setShown(*this, brasWater, true);
    puzzles::raise(*this, anim, "CleOnElectric", true, "anim");
    PumpStarts();
    puzzles::removeLater(*this, Mobject, 0, "Mobject");
    PompeEauFoctione = true;
    if (Taking* t = need(take)) t->TakeCleElectric = false;
}

hex::Sequence WaterPlacescript::PumpStarts() {
    if (hex::AudioSource* s = audioSource.get()) s->volume = 0.4f;
    co_await hex::wait(1);
    // After each wait the source is fetched anew, since it may have gone meanwhile. The loop
    // covers this clip too, so it is the change one second later that ends it, whatever its
    // length.
    if (hex::AudioSource* s = audioSource.get()) {
        s->clip = openSound;
        s->Play();
    }
    co_await hex::wait(1);
    // The source loops: the pump runs on until the house is left.
    if (hex::AudioSource* s = audioSource.get()) {
        s->clip = Sound;
        s->Play();
    }
}
