/*
 * Burning is decided anew each frame from the distance between the fire and the player, and the
 * flames and the crackle are switched together. Start only readies the looping source; Update
 * starts nothing until the player has been found.
 */
#include "game/puzzles/ScriptPourActiveFire.h"

#include "game/common/find_by_name.h"
#include "game/puzzles/parts.h"

HEX_DESCRIBE(ScriptPourActiveFire) {
    c.field("player", &ScriptPourActiveFire::player);
    c.field("audioSource", &ScriptPourActiveFire::audioSource);
    c.field("SoundFire", &ScriptPourActiveFire::SoundFire).required();
    c.field("partiqel", &ScriptPourActiveFire::partiqel).required();
    c.field("distannce", &ScriptPourActiveFire::distannce);
}

void ScriptPourActiveFire::Start() {
    game::lookUp(world(), player, game::kPlayerName);
    audioSource = puzzles::own<hex::AudioSource>(*this);
    if (hex::AudioSource* s = audioSource.get()) {
        s->clip = SoundFire;
        s->loop = true;
    }
}

void ScriptPourActiveFire::Update() {
    const hex::SceneObject* p = game::lookUp(world(), player, game::kPlayerName);
    if (!p) return;
    distannce = hex::math::distance(transform().position(), p->transform().position());
    hex::ParticleSystem* flames = need(partiqel);
    hex::AudioSource* crackle = audioSource.get();
    if (distannce < kHeard) {
        // The flames' state decides for both, so the crackle starts once on coming near and not
        // again each frame; at exactly kHeard both stop.
        if (flames && !flames->isPlaying()) {
            flames->Play();
            if (crackle) crackle->Play();
        }
    } else {
        if (flames) flames->Stop();
        if (crackle) crackle->Stop();
    }
}
