/*
 * Guards a cover behind two flags. DestroyVis1 and DestroyVis2 each record one screw as out, with
 * its sound, animation and removal; OpenDoor does nothing until both have run, then opens the
 * cover and clears the tool from the hand and from the Taking record. All sounds share one source,
 * which decides whether the opening sound can play.
 */
#include "game/puzzles/CouvertureBoiteColoir.h"

#include "game/interaction/Taking.h"
#include "game/puzzles/parts.h"

HEX_DESCRIBE(CouvertureBoiteColoir) {
    c.field("anim", &CouvertureBoiteColoir::anim);
    c.field("openSound", &CouvertureBoiteColoir::openSound);
    c.field("VisSound", &CouvertureBoiteColoir::VisSound).required();
    c.field("audioSource", &CouvertureBoiteColoir::audioSource);
    // vis1 and Vis1 differ only in case: the lower-case pair are the objects that get removed, the
    // upper-case pair the animators that are raised. Mixing them up breaks the scene data bound to
    // these names.
    c.field("vis1", &CouvertureBoiteColoir::vis1).required();
    c.field("vis2", &CouvertureBoiteColoir::vis2).required();
    c.field("tournevis", &CouvertureBoiteColoir::tournevis).required();
    c.field("Vis1", &CouvertureBoiteColoir::Vis1).required();
    c.field("Vis2", &CouvertureBoiteColoir::Vis2).required();
    c.field("take", &CouvertureBoiteColoir::take).required();
    c.field("Vis1Ok", &CouvertureBoiteColoir::Vis1Ok);
    c.field("Vis2Ok", &CouvertureBoiteColoir::Vis2Ok);
    c.field("boxcloidre", &CouvertureBoiteColoir::boxcloidre);
    c.field("yezi", &CouvertureBoiteColoir::yezi);
    c.op("DestroyVis1", &CouvertureBoiteColoir::DestroyVis1);
    c.op("DestroyVis2", &CouvertureBoiteColoir::DestroyVis2);
    c.op("OpenDoor", &CouvertureBoiteColoir::OpenDoor);
}

void CouvertureBoiteColoir::Start() {
    audioSource = puzzles::own<hex::AudioSource>(*this);
    boxcloidre = puzzles::own<hex::BoxCollider>(*this);
    // Both screws count as in from here on, whatever value the two described fields held before.
    Vis1Ok = false;
    Vis2Ok = false;
    anim = puzzles::own<hex::Animator>(*this);
}

void CouvertureBoiteColoir::DestroyVis1() {
    Vis1Ok = true;
    puzzles::sound(*this, audioSource, VisSound, puzzles::SoundRule::Always);
    puzzles::raise(*this, Vis1, "Vis1Go", true, "Vis1");
    puzzles::removeLater(*this, vis1, 0, "vis1");
}

void CouvertureBoiteColoir::DestroyVis2() {
    puzzles::raise(*this, Vis2, "Vis2Go", true, "Vis2");
    puzzles::sound(*this, audioSource, VisSound, puzzles::SoundRule::Always);
    Vis2Ok = true;
    puzzles::removeLater(*this, vis2, 0, "vis2");
}

void CouvertureBoiteColoir::OpenDoor() {
    // One screw is not enough: with Vis1Ok true and Vis2Ok false the call ends here, with no sound
    // and the screwdriver kept.
    if (!Vis1Ok || !Vis2Ok) return;
    puzzles::raise(*this, anim, "CouvertureBoiteColoirOpen", true, "anim");
    puzzles::removeLater(*this, tournevis, 0, "tournevis");
    // Only the collider component is removed; the cover's object stays, as its animator is still
    // needed for the opening.
    if (hex::BoxCollider* c = puzzles::piece(*this, boxcloidre, "boxcloidre")) world().removeNow(*c);
    // The hand piece is removed above, so the flag that records the screwdriver as taken is
    // cleared with it.
    if (Taking* t = need(take)) t->TakeTourneVis = false;
    // openSound is not a required field, hence the null test. yezi is set only when the sound
    // really starts, so if a screw's sound is still running, a later use can still play it.
    if (!puzzles::playing(audioSource) && openSound && !yezi) {
        puzzles::sound(*this, audioSource, openSound, puzzles::SoundRule::Always);
        yezi = true;
    }
}
