/*
 * Each frame Update measures the distance to the player and starts or stops the glow from it, and
 * a contact may play one knock. Start makes the first look-up of the player; until one succeeds,
 * Update leaves both distance and glow as they are.
 */
#include "game/witch/musuluan.h"

#include "game/common/find_by_name.h"

HEX_DESCRIBE(musuluan) {
    c.field("player", &musuluan::player);
    c.field("audioSource", &musuluan::audioSource);
    c.field("collisionSound", &musuluan::collisionSound).required();
    c.field("partiqel", &musuluan::partiqel).required();
    c.field("distannce", &musuluan::distannce);
}

void musuluan::Start() {
    game::lookUp(world(), player, game::kPlayerName);
    audioSource = hex::Ref<hex::AudioSource>(object().get<hex::AudioSource>());
}

void musuluan::Update() {
    // The player's object may be hidden by the intro when this starts: look for it until it is found.
    const hex::SceneObject* p = game::lookUp(world(), player, game::kPlayerName);
    if (!p) return;
    distannce = hex::math::distance(transform().position(), p->transform().position());
    hex::ParticleSystem* glow = need(partiqel);
    if (!glow) return;
    // Between 4 and 8 nothing changes: a glow begun at 3.9 runs on at 6, so it cannot flicker
    // around one limit.
    if (distannce < 4 && !glow->isPlaying()) glow->Play();
    if (distannce > 8) glow->Stop();
}

void musuluan::OnCollisionEnter(const hex::Contact& contact) {
    hex::AudioSource* source = audioSource.get();
    if (!source || !collisionSound) return;
    if (contact.tag == "Concrete") {
        if (source->isPlaying()) return;
        source->PlayOneShot(collisionSound);
    }
    if (contact.tag == "PlancherWood" && !source->isPlaying()) source->PlayOneShot(collisionSound);
}
