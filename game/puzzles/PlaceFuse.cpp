/*
 * Swaps the fuse in the hand for the one in its place, with a sound, and sets a public flag that
 * other code can read.
 */
#include "game/puzzles/PlaceFuse.h"

#include "game/common/objects.h"
#include "game/puzzles/parts.h"

HEX_DESCRIBE(PlaceFuse) {
    c.field("FuseAaSaPlace", &PlaceFuse::FuseAaSaPlace);
    c.field("audioSource", &PlaceFuse::audioSource);
    c.field("Effectsound", &PlaceFuse::Effectsound).required();
    c.field("MFuse", &PlaceFuse::MFuse).required();
    c.field("FUSE", &PlaceFuse::FUSE).required();
    c.op("ActiveFuse", &PlaceFuse::ActiveFuse);
}

void PlaceFuse::Start() {
    game::setShown(*this, FUSE, false);
    audioSource = puzzles::own<hex::AudioSource>(*this);
    // The fuse counts as missing at the start, in step with FUSE being hidden above; ActiveFuse
    // changes both together.
    FuseAaSaPlace = false;
}

void PlaceFuse::ActiveFuse() {
    puzzles::sound(*this, audioSource, Effectsound, puzzles::SoundRule::Always);
    game::setShown(*this, FUSE, true);
    puzzles::removeLater(*this, MFuse, 0, "MFuse");
    FuseAaSaPlace = true;
}
