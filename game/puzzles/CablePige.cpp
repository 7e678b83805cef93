#include "game/puzzles/CablePige.h"

#include "engine/physics/collider.h"
#include "game/common/objects.h"
#include "game/days/LesDaysPourPlayer.h"
#include "game/puzzles/parts.h"

HEX_DESCRIBE(CablePige) {
    c.field("TuAsDejaUtuliseLeMgas", &CablePige::TuAsDejaUtuliseLeMgas);
    c.field("EffectShoot", &CablePige::EffectShoot).required();
    c.field("EffectCut", &CablePige::EffectCut).required();
    c.field("audioSource", &CablePige::audioSource);
    c.field("ImageBlood", &CablePige::ImageBlood).required();
    c.field("anim", &CablePige::anim);
    c.field("Cameraa", &CablePige::Cameraa).required();
    c.field("audiosourcedesactivesonpas", &CablePige::audiosourcedesactivesonpas).required();
    c.field("AnimCam", &CablePige::AnimCam).required();
    c.field("player", &CablePige::player).required();
    c.field("butonShift", &CablePige::butonShift).required();
    c.field("butonjeter", &CablePige::butonjeter).required();
    c.field("controleur", &CablePige::controleur).required();
    c.field("LesDaysPourPlayerr", &CablePige::LesDaysPourPlayerr);
    c.op("CutCable", &CablePige::CutCable);
}

namespace {
// The same name raises the flag on a shot and lowers it in both clean-ups, so they cannot drift
// apart.
constexpr std::string_view kDeathCamera = "CameraMortOn";
}

void CablePige::Start() {
    audioSource = puzzles::own<hex::AudioSource>(*this);
    anim = puzzles::own<hex::Animator>(*this);
    game::setShown(*this, Cameraa, false);
    game::setShown(*this, ImageBlood, false);
    LesDaysPourPlayerr = hex::Ref<LesDaysPourPlayer>(world().findFirst<LesDaysPourPlayer>());
}

void CablePige::OnTriggerEnter(hex::Collider& other) {
    if (other.object().tag != "Player") return;
    // A walk-in while a wake-up runs is let go as a whole, as the catch it would be: the running wake-up
    // would not show the player again after the shot hid him.
    if (const LesDaysPourPlayer* days = LesDaysPourPlayerr.get(); days && days->wakeUpRunning()) return;
    if (!puzzles::playing(audioSource)) {
        puzzles::sound(*this, audioSource, EffectShoot, puzzles::SoundRule::Always);
        game::setShown(*this, butonjeter, false);
        game::setShown(*this, controleur, false);
        game::setShown(*this, butonShift, false);
        game::setShown(*this, audiosourcedesactivesonpas, false);
    }
    game::setShown(*this, ImageBlood, true);
    game::setShown(*this, Cameraa, true);
    puzzles::raise(*this, AnimCam, kDeathCamera, true, "AnimCam");
    game::setShown(*this, audiosourcedesactivesonpas, true);
    game::setShown(*this, player, false);
    if (LesDaysPourPlayer* days = need(LesDaysPourPlayerr)) days->AttakEstFaite();
    blood_ = BloodFades();
}

hex::Sequence CablePige::BloodFades() {
    co_await hex::wait(3);
    game::setShown(*this, ImageBlood, false);
    puzzles::raise(*this, AnimCam, kDeathCamera, false, "AnimCam");
}

void CablePige::onDisable() {
    // The wire goes 3 s after its cut, and its sequences with it, while a shot fired in those seconds may
    // still show its blood: the blood would stay on screen for good, with nobody left to take it away. It
    // goes with the wire.
    if (blood_.running()) {
        game::setShown(*this, ImageBlood, false);
        puzzles::raise(*this, AnimCam, kDeathCamera, false, "AnimCam");
    }
    hex::Behaviour::onDisable();
}

void CablePige::CutCable() {
    puzzles::raise(*this, anim, "cuton", true, "anim");
    if (!puzzles::playing(audioSource))
        puzzles::sound(*this, audioSource, EffectCut, puzzles::SoundRule::Always);
    TuAsDejaUtuliseLeMgas = true;
    world().removeAfter(object(), 3);
}
