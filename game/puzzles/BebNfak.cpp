/*
 * Plays the ending as one chain that starts with LoadCutScene. Start hides everything the ending
 * will reveal, LoadCutScene swaps the player and buttons for the cut-scene objects, and
 * AttendrePourSousLit carries the timed remainder through to the scene change.
 */
#include "game/puzzles/BebNfak.h"

#include "game/common/objects.h"
#include "game/puzzles/parts.h"

HEX_DESCRIBE(BebNfak) {
    c.field("Player", &BebNfak::Player).required();
    c.field("Sehra", &BebNfak::Sehra).required();
    c.field("CameraAnimation", &BebNfak::CameraAnimation).required();
    c.field("audioSource", &BebNfak::audioSource);
    c.field("Sound", &BebNfak::Sound).required();
    c.field("Soundbeb", &BebNfak::Soundbeb).required();
    c.field("lestroisButton", &BebNfak::lestroisButton).atLeast(3);
    c.field("ImageTheEnd", &BebNfak::ImageTheEnd).required();
    c.field("anim", &BebNfak::anim);
    c.field("getchancePourDesactive", &BebNfak::getchancePourDesactive).required();
    c.op("LoadCutScene", &BebNfak::LoadCutScene);
}

void BebNfak::Start() {
    audioSource = puzzles::own<hex::AudioSource>(*this);
    anim = puzzles::own<hex::Animator>(*this);
    game::setShown(*this, ImageTheEnd, false);
    game::setShown(*this, Sehra, false);
    game::setShown(*this, CameraAnimation, false);
}

void BebNfak::LoadCutScene() {
    puzzles::sound(*this, audioSource, Soundbeb, puzzles::SoundRule::Always);
    puzzles::raise(*this, anim, "bebNfa9On", true, "anim");
    // The bound matches the atLeast(3) in the description; a fourth or later entry would stay on
    // screen.
    for (std::size_t i = 0; i < 3; ++i)
        if (const auto* button = puzzles::entry(*this, lestroisButton, i, "lestroisButton"))
            game::setShown(*this, *button, false);
    game::setShown(*this, Player, false);
    game::setShown(*this, Sehra, true);
    game::setShown(*this, CameraAnimation, true);
    puzzles::sound(*this, audioSource, Sound, puzzles::SoundRule::Always);
    AttendrePourSousLit();
}

hex::Sequence BebNfak::AttendrePourSousLit() {
    co_await hex::wait(kEndImageAfter);
    game::setShown(*this, getchancePourDesactive, false);
    game::setShown(*this, ImageTheEnd, true);
    co_await hex::wait(kMenuAfter);
    world().loadScene("Menu");
}
