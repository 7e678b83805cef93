#include "game/days/LesDaysPourPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/ads/rewradADs2.h"
#include "game/common/drawing.h"
#include "game/common/objects.h"
#include "game/days/days1anim.h"
#include "game/furniture/SwingingLeaf.h"
#include "game/player/Player.h"
#include "game/state/scriptJustPouDEuBool.h"
#include "game/witch/Enemy.h"

HEX_DESCRIBE(LesDaysPourPlayer) {
    c.field("buttonclick", &LesDaysPourPlayer::buttonclick).required();
    c.field("boom", &LesDaysPourPlayer::boom).required();
    c.field("soundEffectSource", &LesDaysPourPlayer::soundEffectSource);
    c.field("IlTeResteCombienDeViee", &LesDaysPourPlayer::IlTeResteCombienDeViee);
    c.field("Joystak", &LesDaysPourPlayer::Joystak).required();
    c.field("Player", &LesDaysPourPlayer::Player_).required();
    c.field("PointPostion", &LesDaysPourPlayer::PointPostion).required();
    c.field("PortePointPostion", &LesDaysPourPlayer::PortePointPostion);
    c.field("PointDepartEnnemy", &LesDaysPourPlayer::PointDepartEnnemy).required();
    c.field("Ennemy", &LesDaysPourPlayer::Ennemy).required();
    c.field("JumpScare", &LesDaysPourPlayer::JumpScare).required();
    c.field("isPlayerDying", &LesDaysPourPlayer::isPlayerDying);
    c.field("scriptPlayer", &LesDaysPourPlayer::scriptPlayer).required();
    c.field("Ennemyy", &LesDaysPourPlayer::Ennemyy).required();
    c.field("ShiftButton", &LesDaysPourPlayer::ShiftButton).required();
    c.field("days1animm", &LesDaysPourPlayer::days1animm);
    c.field("ok", &LesDaysPourPlayer::ok);
    c.field("CameraAnimatinDeSeReve", &LesDaysPourPlayer::CameraAnimatinDeSeReve).required();
    c.field("cameraPourRien", &LesDaysPourPlayer::cameraPourRien).required();
    c.field("ImageNoir", &LesDaysPourPlayer::ImageNoir).required();
    c.field("TheEndIMAGE", &LesDaysPourPlayer::TheEndIMAGE).required();
    c.field("use", &LesDaysPourPlayer::use).required();
    c.field("scriptJustPouDEuBooll", &LesDaysPourPlayer::scriptJustPouDEuBooll);
    c.field("text1", &LesDaysPourPlayer::text1).required();
    c.op("AttakEstFaite", &LesDaysPourPlayer::AttakEstFaite);
    c.op("MortSousLesLit", &LesDaysPourPlayer::MortSousLesLit);
    c.op("ttt", &LesDaysPourPlayer::ttt);
    c.op("GoHomeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee",
         &LesDaysPourPlayer::GoHomeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee);
    c.op("pubbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
         &LesDaysPourPlayer::pubbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb);
}

using hex::Vec3;

namespace {
// Where the witch waits while a catch is shown.
const Vec3 kWitchPark{-1116.87f, -0.400076f, -443.94f};
} // namespace

// ---------------------------------------------------------------- set-up and physics step

void LesDaysPourPlayer::Start() {
    scriptJustPouDEuBooll = hex::Ref<scriptJustPouDEuBool>(world().findFirst<scriptJustPouDEuBool>());
    setUseImage(false);
    days1animm = hex::Ref<days1anim>(world().findFirst<days1anim>());
    soundEffectSource = hex::Ref<hex::AudioSource>(object().get<hex::AudioSource>());
    if (const hex::SceneObject* witch = Ennemy.get()) witchLoadPosition_ = witch->transform().position();
    game::setShown(*this, cameraPourRien, false);
    game::setShown(*this, CameraAnimatinDeSeReve, false);
    if (hex::SceneObject* card = need(ImageNoir)) {
        const auto labels = card->getInChildren<hex::Text>();
        if (!labels.empty()) cardLabel_ = hex::Ref<hex::Text>(labels.front());
        card->setActive(false);
    }
    ChangeTextAfterDelay();
    game::setShown(*this, TheEndIMAGE, false);
}

void LesDaysPourPlayer::FixedUpdate() {
    ttt();
    // Clamping before the comparison means a count pushed below 0 still shows the end image, and
    // one raised above 4 falls back to 4. Because the image is set on every step, it also goes
    // away once the count rises from 0.
    IlTeResteCombienDeViee = std::clamp(IlTeResteCombienDeViee, 0, 4);
    if (hex::SceneObject* end = TheEndIMAGE.get()) end->setActive(IlTeResteCombienDeViee == 0);
}

void LesDaysPourPlayer::ttt() {
    if (!ok) return;
    Player* p = scriptPlayer.get();
    hex::Transform* holder = p ? p->CameraHolder.get() : nullptr;
    const Enemy* witch = Ennemyy.get();
    if (!holder || !witch) return;
    // From the player's eye point toward her head.
    const hex::Quat target = hex::math::lookRotation(-witch->directionVersJoueur, hex::math::kUp);
    // Covers a share of the remaining angle, so the turn starts fast and eases out: with a step of
    // 0.02 s the share is 0.08, and 90 degrees left become 82.8.
    holder->setRotation(hex::math::slerp(holder->rotation(), target, 4 * world().deltaTime()));
}

// ---------------------------------------------------------------- the catch

void LesDaysPourPlayer::AttakEstFaite() {
    // A catch that arrives while the last one's wake-up still runs is ignored as a whole: carried out, it
    // would forbid looking after the running wake-up has already given it back.
    if (isPlayerDying) return;
    game::setShown(*this, Joystak, false);
    if (hex::SceneObject* witch = need(Ennemy)) witch->transform().setPosition(kWitchPark);
    GoAtaPlace();
    ok = true;
    setUseImage(false);
}

void LesDaysPourPlayer::MortSousLesLit() {
    Wait();
}

void LesDaysPourPlayer::GoAtaPlace() {
    if (Player* p = playerBehaviour()) {
        p->CanWalk = false;
        p->CanLook = false;
    }
    Wait();
}

Player* LesDaysPourPlayer::playerBehaviour() {
    hex::SceneObject* o = need(Player_);
    return o ? o->get<Player>() : nullptr;
}

hex::Sequence LesDaysPourPlayer::Wait() {
    setUseImage(false);
    if (isPlayerDying) co_return;
    isPlayerDying = true;
    game::setShown(*this, Joystak, false);
    co_await hex::wait(2);

    game::setShown(*this, ImageNoir, true);
    setCardText("");
    co_await hex::wait(1);

    game::setShown(*this, JumpScare, false);
    game::setShown(*this, cameraPourRien, true);
    if (hex::SceneObject* body = need(Player_)) {
        body->setActive(false);
        if (const hex::Transform* point = need(PointPostion))
            body->transform().setPosition(point->position());
    }
    // He was switched off wherever he was, so no zone saw him leave: the witch's hiding places let him go
    // (and the wardrobe search's pictures go, which no catch steps of hers hide).
    if (Enemy* witch = need(Ennemyy)) witch->wakeUpMovedPlayer();
    // He wakes behind the shut door of the wake-up point's room: left open, she would walk back to where
    // she caught him, see him through it and stand at it for as long as he stays in her sight (she never
    // enters that room). She is far away meanwhile, so nothing stands in the leaf's way.
    if (furniture::SwingingLeaf* door = PortePointPostion.get()) door->CloseDoor();
    --IlTeResteCombienDeViee;
    co_await hex::wait(3);

    ChangeTextAfterDelay();
    game::setShown(*this, ImageNoir, false);
    game::setShown(*this, CameraAnimatinDeSeReve, true);
    co_await hex::wait(9);

    // He stands up facing where the wake-up camera's motion ended (the closet door), so that the view
    // does not jump when his own camera takes over from it.
    faceWhereTheWakeUpEnded();
    game::setShown(*this, CameraAnimatinDeSeReve, false);
    game::setShown(*this, Player_, true);
    game::setShown(*this, cameraPourRien, false);
    Player* p = playerBehaviour();
    if (p) p->CanLook = true;
    ok = false;
    resetCameraHolder();
    co_await hex::wait(0.5);

    if (hex::SceneObject* witch = need(Ennemy)) witch->transform().setPosition(witchStart());
    if (p) p->CanWalk = true;
    game::setShown(*this, Joystak, true);
    co_await hex::wait(2);

    isPlayerDying = false;
    if (hex::SceneObject* witch = Ennemy.get()) game::setDrawing(game::renderersBelow(*witch, false), true);
    game::setShown(*this, text1, true);
}

// ---------------------------------------------------------------- the day's announcement

hex::Sequence LesDaysPourPlayer::ChangeTextAfterDelay() {
    co_await hex::wait(9);
    setUseImage(true);
    const int count = IlTeResteCombienDeViee;
    if (count >= 1 && count <= 4) {
        if (count < 4) {
            game::setShown(*this, ImageNoir, true);
            setCardText(count == 1 ? "1 am" : count == 2 ? "2 am" : "3 am");
        }
        Go();
        game::setShown(*this, ShiftButton, true);
    }
    co_await hex::wait(3);
    game::setShown(*this, ImageNoir, false);
    if (days1anim* intro = days1animm.get()) intro->PlayerActive();
}

hex::Sequence LesDaysPourPlayer::Go() {
    if (hex::AudioSource* source = need(soundEffectSource))
        if (!source->isPlaying() && boom) source->PlayOneShot(boom);
    co_await hex::wait(2);
    resetCameraHolder();
    ok = false;
    co_await hex::wait(1);
}

// ---------------------------------------------------------------- the end image's controls

void LesDaysPourPlayer::GoHomeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee() {
    if (hex::AudioSource* source = need(soundEffectSource))
        if (buttonclick) source->PlayOneShot(buttonclick);
    if (scriptJustPouDEuBool* flags = scriptJustPouDEuBooll.get()) {
        flags->TuAsAcheterEys = false;
        flags->TuAsAcheterMusluman = false;
    }
    game::setShown(*this, ImageNoir, true);
    world().loadScene("Menu");
}

void LesDaysPourPlayer::pubbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb() {
    if (hex::AudioSource* source = need(soundEffectSource))
        if (buttonclick) source->PlayOneShot(buttonclick);
    // The rewarded advert that gives a day back once watched to the end (it raises the count itself).
    if (auto* ads = livePlacement<rewradADs2>(*this, "the advert for a day"))
        ads->PredreUnJourrrrrrrrrrrrrrrrrrrrr();
    game::setShown(*this, ShiftButton, true);
}

// ---------------------------------------------------------------- small helpers

void LesDaysPourPlayer::resetCameraHolder() {
    if (Player* p = need(scriptPlayer))
        if (hex::Transform* holder = p->CameraHolder.get()) holder->setLocalEulerAngles(Vec3(0));
}

void LesDaysPourPlayer::faceWhereTheWakeUpEnded() {
    const hex::SceneObject* shot = CameraAnimatinDeSeReve.get();
    Player* p = playerBehaviour();
    if (!shot || !p) return;
    const auto cameras = shot->getInChildren<hex::Camera>();
    const hex::Transform& lens = cameras.empty() ? shot->transform() : cameras.front()->object().transform();
    const Vec3 ahead = lens.transformDirection(hex::math::kForward);
    if (hex::math::hypot(ahead.x, ahead.z) < 1e-4f) return; // straight up or down: no heading to take
    const float heading =
        hex::math::eulerAngles(hex::math::lookRotation(Vec3(ahead.x, 0, ahead.z), hex::math::kUp)).y;
    // His look (heading, pitch level) and his body at once: his controller turns the body to the look.
    p->Look = hex::Vec2(heading, 0);
    const Vec3 body = p->transform().localEulerAngles();
    p->transform().setLocalEulerAngles({body.x, heading, body.z});
}

Vec3 LesDaysPourPlayer::witchStart() {
    if (const hex::Transform* start = PointDepartEnnemy.get()) return start->position();
    if (!toldNoStart_) {
        toldNoStart_ = true;
        world().log().write(className() + " on " + object().path() +
                            ": PointDepartEnnemy is not set; the witch starts again where she stood at load");
    }
    return witchLoadPosition_;
}

void LesDaysPourPlayer::setUseImage(bool on) {
    if (hex::Image* image = need(use)) image->setEnabled(on);
}

void LesDaysPourPlayer::setCardText(const char* text) {
    if (hex::Text* label = cardLabel_.get()) label->text = text;
}
