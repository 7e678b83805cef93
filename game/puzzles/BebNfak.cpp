/*
 * Plays the ending in two stages: LoadCutScene does everything immediate in one call, then starts
 * a sequence that does the rest by waiting. Start has to run first, since it finds the component's
 * own sound source and animator and hides the three objects that the ending later reveals.
 */
#include "game/puzzles/BebNfak.h"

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
    // These two replace whatever the scene gave, so neither field is marked as required.
    audioSource = puzzles::own<hex::AudioSource>(*this);
    anim = puzzles::own<hex::Animator>(*this);
    puzzles::setShown(*this, ImageTheEnd, false, "ImageTheEnd");
    puzzles::setShown(*this, Sehra, false, "Sehra");
    puzzles::setShown(*this, CameraAnimation, false, "CameraAnimation");
}

void BebNfak::LoadCutScene() {
    using puzzles::setShown;
    puzzles::sound(*this, audioSource, Soundbeb, puzzles::SoundRule::Always);
    puzzles::raise(*this, anim, "bebNfa9On", true, "anim");
    // Exactly the first three entries are hidden, matching the atLeast(3) above; an entry that
    // yields nothing is skipped.
    for (std::size_t i = 0; i < 3; ++i)
        if (const auto* button = puzzles::entry(*this, lestroisButton, i, "lestroisButton"))
            setShown(*this, *button, false, "lestroisButton");
    setShown(*this, Player, false, "Player");
    setShown(*this, Sehra, true, "Sehra");
    setShown(*this, CameraAnimation, true, "CameraAnimation");
    puzzles::sound(*this, audioSource, Sound, puzzles::SoundRule::Always);
    AttendrePourSousLit();
}

hex::Sequence BebNfak::AttendrePourSousLit() {
    co_await hex::wait(kEndImageAfter);
    puzzles::setShown(*this, getchancePourDesactive, false, "getchancePourDesactive");
    puzzles::setShown(*this, ImageTheEnd, true, "ImageTheEnd");
    // This wait counts from the end image, so the menu loads 4.7 + 5 = 9.7 s after the door is
    // used.
    co_await hex::wait(kMenuAfter);
    world().loadScene("Menu");
}
