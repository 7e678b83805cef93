/*
 * Turns collisions into sounds, and for the picture also into a call to the witch. The picture
 * starts kinematic, is released by the player's trigger entry, and then reacts to landings by
 * floor tag. All three classes fetch their own audio source in Start and test landings through
 * silent, so a contact made while that source is playing is dropped. Only tableau1 goes on to
 * heard.
 */
#include "game/witch/Noises.h"

#include "game/witch/Enemy.h"

HEX_DESCRIBE(tableau1) {
    c.field("rb", &tableau1::rb);
    c.field("audioSource", &tableau1::audioSource);
    c.field("EffectTobleTableau", &tableau1::EffectTobleTableau).required();
    c.field("ennemy", &tableau1::ennemy);
}
HEX_DESCRIBE(dropwood) {
    c.field("DropSound", &dropwood::DropSound).required();
    c.field("audioSource", &dropwood::audioSource);
}
HEX_DESCRIBE(EffectDrop) {
    c.field("collisionSound", &EffectDrop::collisionSound).required();
    c.field("audioSource", &EffectDrop::audioSource);
}

namespace {

// The own audio source, if it is silent.
hex::AudioSource* silent(const hex::Behaviour& b, const hex::Ref<hex::AudioSource>& source) {
    // Null means either that there is no source or that it is busy, so callers need a single test
    // for both.
    hex::AudioSource* s = b.need(source, "audioSource");
    return s && !s->isPlaying() ? s : nullptr;
}

void playOnce(hex::AudioSource& source, const std::shared_ptr<hex::AudioClip>& clip) {
    if (clip) source.PlayOneShot(clip);
}

} // namespace

// ---------------------------------------------------------------- the falling picture

void tableau1::Start() {
    ennemy = hex::Ref<Enemy>(world().findFirst<Enemy>());
    audioSource = hex::Ref<hex::AudioSource>(object().get<hex::AudioSource>());
    rb = hex::Ref<hex::Rigidbody>(object().get<hex::Rigidbody>());
    // It hangs on the wall until the player comes by.
    if (hex::Rigidbody* body = need(rb)) body->isKinematic = true;
}

void tableau1::OnTriggerEnter(hex::Collider& other) {
    if (std::string_view(other.object().tag) != "Player") return;
    // Played without the silent test, unlike a landing. The sound started here can therefore still
    // be running when the picture hits the floor.
    if (hex::AudioSource* s = need(audioSource)) playOnce(*s, EffectTobleTableau);
    // No longer kinematic, the body is now moved by the physics and can fall.
    if (hex::Rigidbody* body = need(rb)) body->isKinematic = false;
}

// The two floor tags differ, so a contact matches at most one of the branches.
void tableau1::OnCollisionEnter(const hex::Contact& contact) {
    // Its own sound still playing (it has only just come off the wall) covers the landing: not heard.
    if (contact.tag == noises::kWood) {
        if (hex::AudioSource* s = silent(*this, audioSource)) {
            playOnce(*s, EffectTobleTableau);
            heard();
        }
    }
    if (contact.tag == noises::kConcrete) {
        if (hex::AudioSource* s = silent(*this, audioSource)) {
            heard();
            playOnce(*s, EffectTobleTableau);
        }
    }
}

// The removal is scheduled even if no witch is found. Another landing before then, once the source
// is silent again, calls her again.
void tableau1::heard() {
    if (Enemy* witch = need(ennemy)) witch->CheckPlaceSound(transform().position());
    world().removeAfter(object(), 20);
}

// ---------------------------------------------------------------- the silent knocks

void dropwood::Start() {
    audioSource = hex::Ref<hex::AudioSource>(object().get<hex::AudioSource>());
}

void dropwood::OnCollisionEnter(const hex::Contact& contact) {
    // Other floors, wood included, make no sound for this class; EffectDrop below answers to both
    // tags with the same clip.
    if (contact.tag != noises::kConcrete) return;
    if (hex::AudioSource* s = silent(*this, audioSource)) playOnce(*s, DropSound);
}

void EffectDrop::Start() {
    audioSource = hex::Ref<hex::AudioSource>(object().get<hex::AudioSource>());
}

void EffectDrop::OnCollisionEnter(const hex::Contact& contact) {
    if (contact.tag == noises::kConcrete)
        if (hex::AudioSource* s = silent(*this, audioSource)) playOnce(*s, collisionSound);
    if (contact.tag == noises::kWood)
        if (hex::AudioSource* s = silent(*this, audioSource)) playOnce(*s, collisionSound);
}
