/*
 * Swaps the key in the hand for the one in the valve and records the valve as open. Start hides
 * the valve's key and clears the flag; activePlaceCleEauu reverses both.
 */
#include "game/puzzles/PlaceCleEau.h"

#include "game/common/objects.h"
#include "game/puzzles/parts.h"

HEX_DESCRIBE(PlaceCleEau) {
    c.field("OuvrirBrasEau", &PlaceCleEau::OuvrirBrasEau);
    c.field("anim", &PlaceCleEau::anim).required();
    c.field("effect", &PlaceCleEau::effect).required();
    c.field("cleEau", &PlaceCleEau::cleEau).required();
    c.field("McleEau", &PlaceCleEau::McleEau).required();
    c.field("AudioSourcee", &PlaceCleEau::AudioSourcee);
    c.op("activePlaceCleEauu", &PlaceCleEau::activePlaceCleEauu);
}

void PlaceCleEau::Start() {
    game::setShown(*this, cleEau, false);
    AudioSourcee = puzzles::own<hex::AudioSource>(*this);
    OuvrirBrasEau = false;
}

// Has no check of its own that the key is held, so the caller must see to that.
void PlaceCleEau::activePlaceCleEauu() {
    game::setShown(*this, cleEau, true);
    puzzles::sound(*this, AudioSourcee, effect, puzzles::SoundRule::Always, "AudioSourcee");
    puzzles::raise(*this, anim, "CleEauON", true, "anim");
    puzzles::removeLater(*this, McleEau, 0, "McleEau");
    OuvrirBrasEau = true;
}
