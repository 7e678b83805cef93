/*
 * Registers the openings with the engine and carries them out. Start finds the object's own
 * animator, audio source and, except in Library, collider; the opening operation then raises an
 * animation flag, plays a sound by some rule and, again except in Library, puts a collider out of
 * use. Start has to run first, since it fills references the operation reads. A missing component
 * skips only its own step.
 */
#include "game/furniture/Openings.h"

#include "game/furniture/shared.h"

HEX_DESCRIBE(PortePtiteScree1) {
    furniture::SmallDoor::describe(c);
}
HEX_DESCRIBE(PortePtiteScree2) {
    furniture::SmallDoor::describe(c);
    // Start never looks the wire up, so the reference has to come from this field.
    c.field("CablePigee", &PortePtiteScree2::CablePigee).required();
}
HEX_DESCRIBE(PortePtitescree2Etage1) {
    furniture::SmallDoor::describe(c);
}
HEX_DESCRIBE(PortePtiteScreeEtage1) {
    furniture::SmallDoor::describe(c);
}

HEX_DESCRIBE(Library) {
    c.field("anim", &Library::anim);
    c.field("openSound", &Library::openSound).required();
    c.field("audioSource", &Library::audioSource);
    c.field("yezi", &Library::yezi);
    c.op("OpenDoor", &Library::OpenDoor);
}

HEX_DESCRIBE(RodelleLavabeau) {
    c.field("boxColider", &RodelleLavabeau::boxColider);
    c.field("anim", &RodelleLavabeau::anim);
    c.field("anim2", &RodelleLavabeau::anim2).required();
    c.field("BoxCollider2", &RodelleLavabeau::BoxCollider2).required();
    c.field("openSound", &RodelleLavabeau::openSound).required();
    c.field("audioSource", &RodelleLavabeau::audioSource);
    c.property("colliderOn", &RodelleLavabeau::colliderOn);
    c.op("OpenDoor", &RodelleLavabeau::OpenDoor);
}

HEX_DESCRIBE(PortePrisonBlood) {
    c.field("anim", &PortePrisonBlood::anim);
    c.field("audioSource", &PortePrisonBlood::audioSource);
    // This is the clip; the operation's name has a second d.
    c.field("OpenDoorBlood", &PortePrisonBlood::OpenDoorBlood).required();
    c.field("box", &PortePrisonBlood::box);
    c.op("OpenDoorBloodd", &PortePrisonBlood::OpenDoorBloodd);
}

namespace {

using furniture::own;
using furniture::playOnce;
using furniture::SoundRule;

void raise(const hex::Behaviour& self, const hex::Ref<hex::Animator>& anim, const char* field,
           const std::string& flag) {
    if (hex::Animator* a = self.need(anim, field)) a->SetBool(flag, true);
}

void sound(const hex::Behaviour& self, const hex::Ref<hex::AudioSource>& source,
           const std::shared_ptr<hex::AudioClip>& clip, SoundRule rule) {
    if (hex::AudioSource* s = self.need(source, "audioSource")) playOnce(*s, clip, rule);
}

// A collider the opening puts out of use: one it already removed reads as done, silently; one never found
// is told once.
hex::BoxCollider* stillThere(const hex::Behaviour& self, const hex::Ref<hex::BoxCollider>& c,
                             const char* field) {
    return c.wasSet() ? c.get() : self.need(c, field);
}

} // namespace

namespace furniture {

void SmallDoor::Start() {
    boxColider = own<hex::BoxCollider>(*this);
    anim = own<hex::Animator>(*this);
    audioSource = own<hex::AudioSource>(*this);
}

// A held-back door returns before anything changes, so a later call can still open it. Calls after
// the opening repeat the same flag and collider state, but the sound may play again once the
// source is silent.
void SmallDoor::OpenDoor() {
    if (!mayOpen()) return;
    raise(*this, anim, "anim", flag_);
    if (hex::BoxCollider* c = need(boxColider)) c->setEnabled(false);
    sound(*this, audioSource, openSound, SoundRule::IfSilentAndSet);
}

bool SmallDoor::colliderOn() const {
    return takesPart(boxColider);
}

} // namespace furniture

// An unset wire is reported and still passed to isCut, whose answer alone decides.
bool PortePtiteScree2::mayOpen() {
    if (!CablePigee.wasSet()) reportMissing("CablePigee");
    return CablePige::isCut(CablePigee);
}

void Library::Start() {
    anim = own<hex::Animator>(*this);
    audioSource = own<hex::AudioSource>(*this);
}

void Library::OpenDoor() {
    static const std::string kFlag = "LibraryOn";
    raise(*this, anim, "anim", kFlag);
    hex::AudioSource* s = need(audioSource);
    // yezi is set only when the clip is played: a call that finds the source busy leaves it false,
    // so the next call tries again.
    if (s && !s->isPlaying() && openSound && !yezi) {
        s->PlayOneShot(openSound);
        yezi = true;
    }
}

// Finds only the washer's own components; anim2 and BoxCollider2 come from the registered fields.
void RodelleLavabeau::Start() {
    boxColider = own<hex::BoxCollider>(*this);
    anim = own<hex::Animator>(*this);
    audioSource = own<hex::AudioSource>(*this);
}

void RodelleLavabeau::OpenDoor() {
    static const std::string kTurn = "RondelleGo", kWater = "waterGo";
    raise(*this, anim, "anim", kTurn);
    if (hex::BoxCollider* c = need(boxColider)) c->setEnabled(false);
    sound(*this, audioSource, openSound, SoundRule::IfSilentAndSet);
    raise(*this, anim2, "anim2", kWater);
    // After a first call at 0 s the collider goes at 3 s; a call at 5 s gets null here and
    // schedules nothing, without a report.
    if (hex::BoxCollider* water = stillThere(*this, BoxCollider2, "BoxCollider2"))
        world().removeAfter(*water, 3);
}

bool RodelleLavabeau::colliderOn() const {
    return furniture::takesPart(boxColider);
}

void PortePrisonBlood::Start() {
    anim = own<hex::Animator>(*this);
    audioSource = own<hex::AudioSource>(*this);
    box = own<hex::BoxCollider>(*this);
}

void PortePrisonBlood::OpenDoorBloodd() {
    static const std::string kFlag = "PortePrisonBloodGo";
    raise(*this, anim, "anim", kFlag);
    // With no test for a busy source, a repeated call sounds again.
    sound(*this, audioSource, OpenDoorBlood, SoundRule::Always);
    if (hex::BoxCollider* c = stillThere(*this, box, "box")) world().removeAtEndOfFrame(*c);
}
