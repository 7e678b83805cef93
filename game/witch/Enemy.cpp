#include "game/witch/Enemy.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "game/common/drawing.h"
#include "game/common/objects.h"
#include "game/days/LesDaysPourPlayer.h"
#include "game/furniture/HidingWardrobes.h"
#include "game/interaction/Taking.h"
#include "game/player/Player.h"
#include "game/player/first_person.h"
#include "game/state/scriptJustPouDEuBool.h"
#include "game/witch/HidingPlaces.h"
#include "game/witch/NafakEntreSalonEt.h"

HEX_DESCRIBE(Enemy) {
    c.field("patrolPoints", &Enemy::patrolPoints).atLeast(1);
    c.field("currentPatrolIndex", &Enemy::currentPatrolIndex);
    c.field("waitTime", &Enemy::waitTime);
    c.field("patrolWaitTime", &Enemy::patrolWaitTime);
    c.field("waitTimer", &Enemy::waitTimer);
    c.field("isWaiting", &Enemy::isWaiting);
    c.field("eyePlayer", &Enemy::eyePlayer).required();
    c.field("headEnemy", &Enemy::headEnemy).required();
    c.field("rotationSpeed", &Enemy::rotationSpeed);
    c.field("minAngle", &Enemy::minAngle);
    c.field("maxAngle", &Enemy::maxAngle);
    c.field("distanceEntreJoueurEtEnnemi", &Enemy::distanceEntreJoueurEtEnnemi);
    c.field("directionVersJoueur", &Enemy::directionVersJoueur);
    c.field("angleDevantEnnemi", &Enemy::angleDevantEnnemi);
    c.field("RangeDetected", &Enemy::RangeDetected);
    c.field("IsDetected", &Enemy::IsDetected);
    c.field("detectionTimerRunning", &Enemy::detectionTimerRunning);
    c.field("DetectedRapide", &Enemy::DetectedRapide);
    c.field("scriptPlayer", &Enemy::scriptPlayer).required();
    c.field("NafakEntreSalonEtt", &Enemy::NafakEntreSalonEtt).required();
    c.field("EysImage", &Enemy::EysImage).required();
    c.field("CameraPlayer", &Enemy::CameraPlayer).required();
    c.field("fogActivated", &Enemy::fogActivated);
    c.field("wakk", &Enemy::wakk);
    c.field("FootstepSound", &Enemy::FootstepSound).atLeast(1);
    c.field("agent", &Enemy::agent);
    c.field("animator", &Enemy::animator);
    c.field("audioSource", &Enemy::audioSource);
    c.field("scriptJustPouDEuBooll", &Enemy::scriptJustPouDEuBooll);
    c.field("LesDaysPourPlayerr", &Enemy::LesDaysPourPlayerr);
    c.field("LesChosePourArrete", &Enemy::LesChosePourArrete).atLeast(10);
    c.field("IlYaQuelqueChoseTombe", &Enemy::IlYaQuelqueChoseTombe);
    c.field("JumpScarePricipal", &Enemy::JumpScarePricipal).required();
    c.field("JumpScaryLitPrison", &Enemy::JumpScaryLitPrison).required();
    c.field("JumpScarSousDeuxLit", &Enemy::JumpScarSousDeuxLit).required();
    c.field("JumpScaryLitBlood", &Enemy::JumpScaryLitBlood).required();
    c.field("JumpScaryBox", &Enemy::JumpScaryBox).required();
    c.field("JumpScar", &Enemy::JumpScar).required();
    c.field("ImageNoir", &Enemy::ImageNoir).required();
    c.field("DoorCachette11", &Enemy::DoorCachette11);
    c.field("DoorCachette22", &Enemy::DoorCachette22);
    c.field("DoorCachette33", &Enemy::DoorCachette33);
    c.field("DoorCachette44", &Enemy::DoorCachette44);
    c.field("DoorCachette55", &Enemy::DoorCachette55);
    c.field("DoorCachette66", &Enemy::DoorCachette66);
    c.field("LitDeuxPlaceBitNoumm", &Enemy::LitDeuxPlaceBitNoumm);
    c.field("LitPrisonn", &Enemy::LitPrisonn);
    c.field("litchmbrebloodd", &Enemy::litchmbrebloodd);
    c.field("BoxOnePourHoldd", &Enemy::BoxOnePourHoldd);
    c.field("BOXdeplacePointRaycastt", &Enemy::BOXdeplacePointRaycastt);
    c.field("distanceThreshold", &Enemy::distanceThreshold);
    c.field("SorciereEstMort", &Enemy::SorciereEstMort);
    c.field("useCount", &Enemy::useCount);
    c.field("ButtonUseMusluman", &Enemy::ButtonUseMusluman).required();
    c.field("ScriptTaking", &Enemy::ScriptTaking);
    c.field("CryEnnemyAndLFire", &Enemy::CryEnnemyAndLFire).required();
    c.field("ParticlSysemFire", &Enemy::ParticlSysemFire).required();
    c.field("ParticleSystemme", &Enemy::ParticleSystemme).required();
    c.field("MusilimunInHand", &Enemy::MusilimunInHand).required();
    c.op("SetNextPatrolDestination", &Enemy::SetNextPatrolDestination);
    c.op("RotateHeadTowardsPlayer", &Enemy::RotateHeadTowardsPlayer);
    c.op("ResetHeadRotation", &Enemy::ResetHeadRotation);
    c.op("ActivateFog", &Enemy::ActivateFog);
    c.op("Activatewak", &Enemy::Activatewak);
    c.op("WaitAndResetDetection", &Enemy::WaitAndResetDetection);
    c.op("PlayDefaultFootstepSound", &Enemy::PlayDefaultFootstepSound);
    c.op("UseMusumain", &Enemy::UseMusumain);
    c.op("GoFireEnnemyMort", &Enemy::GoFireEnnemyMort);
    c.op("CheckPlaceSound", &Enemy::CheckPlaceSound);
    c.op("DansArmoir", &Enemy::DansArmoir);
    c.op("AttendrePourOuvrirLaBoiteOuIlCache", &Enemy::AttendrePourOuvrirLaBoiteOuIlCache);
    c.op("AttendrePourSousLit", &Enemy::AttendrePourSousLit);
    c.op("wakeUpMovedPlayer", &Enemy::wakeUpMovedPlayer);
}

using hex::Vec3;

namespace {
// Where she is put out of sight.
const Vec3 kFarAway{-1000, -1000, -1000};
// Where she is put while a bed or the box is searched, and after a wardrobe search.
const Vec3 kSearchedAway{-10000, -1000, -100000};
const Vec3 kWorldOrigin{0, 0, 0};
} // namespace

// ---------------------------------------------------------------- set-up

void Enemy::Start() {
    if (hex::SceneObject* item = MusilimunInHand.get())
        for (hex::MeshRenderer* r : item->getInChildren<hex::MeshRenderer>())
            inHandLook_.emplace_back(hex::Ref<hex::MeshRenderer>(r), r->color);
    game::hide(*this, MusilimunInHand);
    game::hide(*this, ParticleSystemme);
    SorciereEstMort = false;
    DetectedRapide = false;
    agent = hex::Ref<hex::NavMeshAgent>(object().get<hex::NavMeshAgent>());
    animator = hex::Ref<hex::Animator>(object().get<hex::Animator>());
    SetNextPatrolDestination();
    audioSource = hex::Ref<hex::AudioSource>(object().get<hex::AudioSource>());
    ScriptTaking = hex::Ref<Taking>(world().findFirst<Taking>());
    DoorCachette11 = hex::Ref<DoorCachette1>(world().findFirst<DoorCachette1>());
    DoorCachette22 = hex::Ref<DoorCachette2>(world().findFirst<DoorCachette2>());
    DoorCachette33 = hex::Ref<DoorCachette3>(world().findFirst<DoorCachette3>());
    DoorCachette44 = hex::Ref<DoorCachette4>(world().findFirst<DoorCachette4>());
    DoorCachette55 = hex::Ref<DoorCachette5>(world().findFirst<DoorCachette5>());
    DoorCachette66 = hex::Ref<DoorCachette6>(world().findFirst<DoorCachette6>());
    LitDeuxPlaceBitNoumm = hex::Ref<LitDeuxPlaceBitNoum>(world().findFirst<LitDeuxPlaceBitNoum>());
    LitPrisonn = hex::Ref<LitPrison>(world().findFirst<LitPrison>());
    litchmbrebloodd = hex::Ref<litchmbreblood>(world().findFirst<litchmbreblood>());
    BoxOnePourHoldd = hex::Ref<BoxOnePourHold>(world().findFirst<BoxOnePourHold>());
    BOXdeplacePointRaycastt = hex::Ref<BOXdeplacePointRaycast>(world().findFirst<BOXdeplacePointRaycast>());
    LesDaysPourPlayerr = hex::Ref<LesDaysPourPlayer>(world().findFirst<LesDaysPourPlayer>());
    game::hide(*this, JumpScaryLitPrison);
    game::hide(*this, JumpScarSousDeuxLit);
    game::hide(*this, JumpScaryLitBlood);
    game::hide(*this, JumpScarePricipal);
    game::hide(*this, EysImage);
    scriptJustPouDEuBooll = hex::Ref<scriptJustPouDEuBool>(world().findFirst<scriptJustPouDEuBool>());
    game::hide(*this, ParticlSysemFire);
    game::hide(*this, ButtonUseMusluman);
    if (hardMode()) ActivateFog();
    // Her drawing, switched off at a catch and in the fire; the list is kept for the whole scene.
    renderers_ = game::renderersBelow(object());
    burningRenderers.reserve(renderers_.size());
}

// Absent flags count as not baby mode. In baby mode catching, pursuit, chasing and searching are
// off, while patrol and walking to noises go on.
bool Enemy::babyMode() const {
    const scriptJustPouDEuBool* flags = scriptJustPouDEuBooll.get();
    return flags && flags->BabyMode;
}

bool Enemy::hardMode() const {
    const scriptJustPouDEuBool* flags = scriptJustPouDEuBooll.get();
    return flags && flags->HardMode;
}

// ---------------------------------------------------------------- the frame

void Enemy::Update() {
    showGait();                    //  1
    keepPickUpNoticeOff();         //  2
    measureTowardPlayer();         //  3
    standStillWhileDead();         //  4
    catchStep();                   //  5
    closePursuitStep();            //  6
    chaseStep();                   //  7
    arriveAtPatrolPoint();         //  8
    standAtPatrolPoint();          //  9
    firstSightRay();               // 10
    if (!secondSightRay()) return; // 11: a ray that ended on "Zliz" or "BoxHoldPassment" ends her frame here
    updateChaseRange();            // 12
    tunnelClearsSight();           // 13
    noiseArrivalStep();            // 14
    DansArmoir();                  // 15
}

// 1. What her animation shows: walking, running (faster than her patrol pace), or waiting.
void Enemy::showGait() {
    hex::NavMeshAgent* nav = need(agent);
    hex::Animator* anim = animator.get();
    if (!anim) return;
    const float v = nav ? glm::length(nav->velocity()) : 0.0f;
    anim->SetBool("Walk", v > 0);
    anim->SetBool("Run", v > 0 && nav->speed > kPatrolPace.agent);
    anim->SetBool("Wait", v == 0 && !SorciereEstMort);
}

// 2. While a catch is shown, the pick-up notice stays off.
void Enemy::keepPickUpNoticeOff() {
    const LesDaysPourPlayer* days = LesDaysPourPlayerr.get();
    if (days && days->ok) hideCatchEntry(CatchEntry::PickUpNotice);
}

// 3. Her distance to the player's eye point, the direction from her head to it and its angle from her
// forward.
void Enemy::measureTowardPlayer() {
    hex::Transform* eye = need(eyePlayer);
    hex::SceneObject* head = need(headEnemy);
    if (!eye) return;
    const Vec3 target = eye->position();
    distanceEntreJoueurEtEnnemi = hex::math::distance(transform().position(), target);
    if (head) directionVersJoueur = target - head->transform().position();
    angleDevantEnnemi = hex::math::angle(transform().forward(), directionVersJoueur);
}

// 4. Dead: she stands wherever she is.
void Enemy::standStillWhileDead() {
    if (!SorciereEstMort) return;
    if (hex::NavMeshAgent* nav = agent.get()) nav->setDestination(transform().position());
}

// 5. The catch: within arm's reach and found by her latest sight ray that counted, from any side.
void Enemy::catchStep() {
    if (babyMode() || SorciereEstMort) return;
    if (!(distanceEntreJoueurEtEnnemi < kCatchDistance && DetectedRapide)) return;
    // A catch while the days routine is still waking the player from the last one is ignored as a whole:
    // carried out, it would leave him unable to look and her out of the house for good.
    LesDaysPourPlayer* days = LesDaysPourPlayerr.get();
    if (days && days->wakeUpRunning()) return;
    setRenderersDrawing(false);
    transform().setPosition(kFarAway);
    game::show(*this, JumpScarePricipal);
    for (std::size_t i = 0; i < std::size_t(CatchEntry::Count); ++i)
        hideCatchEntry(CatchEntry(i));
    transform().setPosition(kFarAway);
    if (auto* d = need(LesDaysPourPlayerr)) d->AttakEstFaite();
    game::hide(*this, EysImage);
}

// 6. The close pursuit: near and in sight, whatever the direction; her pace is left as it was.
void Enemy::closePursuitStep() {
    if (babyMode() || SorciereEstMort) return;
    if (!(distanceEntreJoueurEtEnnemi < kClosePursuitDistance && DetectedRapide)) return;
    hex::NavMeshAgent* nav = agent.get();
    hex::Transform* eye = eyePlayer.get();
    if (nav && eye) nav->setDestination(eye->position());
}

// 7. The chase: seen lately, in front of her and within range; otherwise her head goes back to rest.
void Enemy::chaseStep() {
    const bool chasing = !babyMode() && !SorciereEstMort && angleDevantEnnemi < kViewAngle &&
                         distanceEntreJoueurEtEnnemi < float(RangeDetected) && IsDetected;
    if (!chasing) {
        ResetHeadRotation();
        return;
    }
    hex::NavMeshAgent* nav = agent.get();
    hex::Transform* eye = eyePlayer.get();
    if (nav && eye) nav->setDestination(eye->position());
    RotateHeadTowardsPlayer();
    setPace(runPace());
    if (hardMode())
        ActivateFog();
    else
        Activatewak();
}

// 8. Arrival at a patrol point, on her round only: she stands there.
void Enemy::arriveAtPatrolPoint() {
    if (IsDetected || IlYaQuelqueChoseTombe || SorciereEstMort || isWaiting) return;
    hex::NavMeshAgent* nav = agent.get();
    if (!nav || nav->pathPending() || nav->remainingDistance() > nav->stoppingDistance) return;
    nav->speed = 0;
    isWaiting = true;
    waitTimer = 0;
    patrolWaitTime = waitTime;
}

// 9. Standing: when the time is up she walks on, whatever she was doing meanwhile.
void Enemy::standAtPatrolPoint() {
    if (!isWaiting) return;
    waitTimer += world().deltaTime();
    if (waitTimer >= patrolWaitTime) SetNextPatrolDestination();
}

std::optional<hex::RaycastHit> Enemy::castSight() const {
    const hex::Transform* eye = eyePlayer.get();
    if (!eye) return std::nullopt;
    const Vec3 from = eyes();
    const Vec3 toward = eye->position() - from;
    const hex::Physics& physics = hex::Physics::of(world());
    // The ray has no end; its nearest hit usually lies at the player, so it is looked for up to a little
    // beyond him first (a short ray crosses far fewer parts of the house), and past that only when
    // nothing was there.
    const float near = glm::length(toward) + 1.0f;
    if (auto hit = physics.raycast(from, toward, near, hex::LayerMask::defaultLayers(),
                                   hex::TriggerHits::Ignore, &object()))
        return hit;
    return physics.raycast(from, toward, hex::kUnlimited, hex::LayerMask::defaultLayers(),
                           hex::TriggerHits::Ignore, &object());
}

// 10. The latch: a sighting from any side and at any distance, remembered a while. Both sight rays are
// the same ray within one frame, so this one is cast for both and the second reads its answer.
void Enemy::firstSightRay() {
    hitToEyes = castSight();
    if (IsDetected || !hitToEyes || hitToEyes->tag != game::kPlayerTag || playerInTunnel()) return;
    if (!detectionTimerRunning) WaitAndResetDetection();
    IsDetected = true;
}

// 11. What the ray ends on this frame; false when it ended on a surface that ends her frame.
bool Enemy::secondSightRay() {
    if (!hitToEyes) return true;
    const hex::RaycastHit& hit = *hitToEyes;
    if (hit.tag == "Zliz" || hit.tag == "BoxHoldPassment") return false;
    const bool player = hit.tag == game::kPlayerTag;
    lastSight_ = {eyes(), hit.point, player, world().clock().frameCount};
    DetectedRapide = player;
    if (hex::SceneObject* warning = EysImage.get()) {
        const scriptJustPouDEuBool* flags = scriptJustPouDEuBooll.get();
        warning->setActive(player && flags && flags->TuAsAcheterEys);
    }
    return true;
}

// 12. The chase range: shorter while he crouches, from the next frame.
void Enemy::updateChaseRange() {
    if (const Player* p = need(scriptPlayer))
        RangeDetected = p->isCrouching ? kCrouchedChaseRange : kChaseRange;
}

// 13. The safe tunnel: inside it she perceives nothing.
void Enemy::tunnelClearsSight() {
    if (!playerInTunnel()) return;
    IsDetected = false;
    DetectedRapide = false;
}

bool Enemy::playerInTunnel() {
    const NafakEntreSalonEt* tunnel = need(NafakEntreSalonEtt);
    return tunnel && tunnel->PlayerDansGrote;
}

void Enemy::hideCatchEntry(CatchEntry e) {
    const auto i = std::size_t(e);
    if (i < LesChosePourArrete.size()) game::hide(*this, LesChosePourArrete[i]);
}

Enemy::Pace Enemy::runPace() const {
    return hardMode() ? kHardRunPace : kRunPace;
}

void Enemy::setPace(Pace pace) {
    if (hex::NavMeshAgent* nav = agent.get()) nav->speed = pace.agent;
    if (hex::Animator* anim = animator.get()) anim->speed = pace.animation;
}

// ---------------------------------------------------------------- operations

void Enemy::SetNextPatrolDestination() {
    hex::NavMeshAgent* nav = need(agent);
    setPace(kPatrolPace);
    if (patrolPoints.empty()) {
        reportMissing("patrolPoints");
        return;
    }
    currentPatrolIndex = (currentPatrolIndex + 1) % int(patrolPoints.size());
    if (currentPatrolIndex < 0) currentPatrolIndex += int(patrolPoints.size());
    const hex::Transform* point = need(patrolPoints[std::size_t(currentPatrolIndex)]);
    if (nav && point) nav->setDestination(point->position());
    isWaiting = false;
}

hex::Sequence Enemy::WaitAndResetDetection() {
    detectionTimerRunning = true;
    co_await hex::wait(kSightMemory);
    IsDetected = false;
    detectionTimerRunning = false;
}

void Enemy::RotateHeadTowardsPlayer() {
    hex::SceneObject* head = headEnemy.get();
    const hex::Transform* eye = eyePlayer.get();
    if (!head || !eye) return;
    hex::Transform& h = head->transform();
    // With the height difference left out the direction is level and its pitch is 0, so the clamp
    // below changes it only if the limits exclude 0. The clamp needs minAngle to be no larger than
    // maxAngle.
    const Vec3 f(eye->position().x - h.position().x, 0, eye->position().z - h.position().z);
    const Vec3 e = hex::math::eulerAngles(hex::math::lookRotation(f, hex::math::kUp));
    const hex::Quat target = hex::math::euler(std::clamp(e.x, minAngle, maxAngle), e.y, 0);
    // Turns by a share of the remaining angle each frame: a speed of 5 at 60 frames a second
    // covers about 8 percent, so the head starts fast and settles gently.
    h.setRotation(hex::math::slerp(h.rotation(), target, rotationSpeed * world().deltaTime()));
}

// Eases the head back to upright along the body's heading, in each frame without a chase.
void Enemy::ResetHeadRotation() {
    hex::SceneObject* head = headEnemy.get();
    if (!head) return;
    hex::Transform& h = head->transform();
    const hex::Quat target = hex::math::euler(0, transform().eulerAngles().y, 0);
    h.setRotation(hex::math::slerp(h.rotation(), target, rotationSpeed * world().deltaTime()));
}

void Enemy::ActivateFog() {
    if (fogActivated) return;
    if (hex::Camera* cam = need(CameraPlayer)) cam->farClipPlane = 7;
    hex::RenderSettings& fog = hex::RenderSettings::of(world());
    fog.fogEnabled = true;
    fog.fogColor = hex::Color{0, 0, 0, 1};
    fog.fogStart = 5; // the engine's fog is linear
    fog.fogEnd = 7;
    fogActivated = true;
}

void Enemy::Activatewak() {
    if (wakk) return;
    if (hex::Camera* cam = need(CameraPlayer)) cam->farClipPlane = 18;
    hex::RenderSettings::of(world()).fogEnabled = false;
    wakk = true;
}

void Enemy::PlayDefaultFootstepSound() {
    hex::AudioSource* source = need(audioSource);
    if (!source) return;
    if (auto clip = first_person::randomClip(world(), FootstepSound)) source->PlayOneShot(clip);
}

void Enemy::setRenderersDrawing(bool on) {
    game::setDrawing(renderers_, on);
}

// ---------------------------------------------------------------- the special item

void Enemy::FixedUpdate() {
    updateSpecialButton();
}

void Enemy::updateSpecialButton() {
    hex::SceneObject* button = ButtonUseMusluman.get();
    if (!button) return;
    const Taking* taking = ScriptTaking.get();
    const bool carried = taking && taking->TakeMusilimun;
    button->setActive(!SorciereEstMort && carried && useCount <= 3 &&
                      distanceEntreJoueurEtEnnemi < kSpecialButtonDistance && DetectedRapide);
    if (useCount == 3) button->setActive(false);
}

void Enemy::UseMusumain() {
    if (useCount > 2) return;
    ++useCount;
    if (SorciereEstMort) return; // the use is spent without effect
    SorciereEstMort = true;
    if (hex::AudioSource* source = need(audioSource))
        if (CryEnnemyAndLFire) source->PlayOneShot(CryEnnemyAndLFire);
    if (hex::SceneObject* fire = need(ParticlSysemFire)) fire->setActive(true);
    GoFireEnnemyMort();
    world().log().write("Enemy Died");
    if (hex::SceneObject* sparks = need(ParticleSystemme)) sparks->setActive(true);
    for (auto& [r, own] : inHandLook_)
        if (hex::MeshRenderer* m = r.get()) m->color = hex::Color{0, 0, 0, 1};
}

hex::Sequence Enemy::GoFireEnnemyMort() {
    if (hex::Animator* anim = animator.get()) anim->SetBool("DieEnemy", true);
    co_await hex::wait(1);
    co_await hex::wait(4);
    game::hide(*this, ParticleSystemme);
    burningRenderers.clear();
    for (const auto& r : renderers_)
        if (hex::Component* c = r.get(); c && c->enabled()) burningRenderers.push_back(r);
    game::setDrawing(burningRenderers, false);
    transform().setPosition(kFarAway);
    co_await hex::wait(30);
    if (hex::Animator* anim = animator.get()) anim->SetBool("DieEnemy", false);
    game::hide(*this, ParticlSysemFire);
    game::setDrawing(burningRenderers, true);
    co_await hex::wait(1);
    SorciereEstMort = false;
    for (auto& [r, own] : inHandLook_)
        if (hex::MeshRenderer* m = r.get()) m->color = own;
}

// ---------------------------------------------------------------- noises

void Enemy::CheckPlaceSound(hex::Vec3 soundPosition) {
    if (SorciereEstMort) return;
    hex::NavMeshAgent* nav = need(agent);
    setPace(runPace());
    IlYaQuelqueChoseTombe = true;
    if (nav) nav->setDestination(soundPosition);
}

void Enemy::noiseArrivalStep() {
    if (!IlYaQuelqueChoseTombe) return;
    const hex::NavMeshAgent* nav = agent.get();
    if (!nav) return;
    const float d = hex::math::distance(transform().position(), nav->destination());
    // A spot she cannot reach (off her mesh, in a refuge) ends her path short of it: that counts too, or
    // her patrol would stay suppressed for good.
    const bool pathEnded =
        !nav->pathPending() && nav->isOnNavMesh() && nav->remainingDistance() <= nav->stoppingDistance;
    if (d > distanceThreshold && !pathEnded) return;
    char line[32];
    std::snprintf(line, sizeof line, "%g", double(d));
    world().log().write(line);
    IlYaQuelqueChoseTombe = false;
}

// ---------------------------------------------------------------- the hiding places

furniture::HidingWardrobe* Enemy::wardrobe(int n) {
    switch (n) {
    case 0:
        return need(DoorCachette11);
    case 1:
        return need(DoorCachette22);
    case 2:
        return need(DoorCachette33);
    case 3:
        return need(DoorCachette44);
    case 4:
        return need(DoorCachette55);
    case 5:
        return need(DoorCachette66);
    default:
        return nullptr;
    }
}

// The places in the order the search visits them, with the jump-scare each shows and the entry of the
// catch list each hides.
struct Enemy::SearchRow {
    HidingPlace* (*place)(Enemy&);
    hex::Ref<hex::SceneObject> Enemy::*scare;
    CatchEntry entry;
};

const Enemy::SearchRow Enemy::kSearchOrder[] = {
    {[](Enemy& e) -> HidingPlace* { return e.need(e.LitPrisonn); }, &Enemy::JumpScaryLitPrison,
     CatchEntry::HoldBloodBed},
    {[](Enemy& e) -> HidingPlace* { return e.need(e.LitDeuxPlaceBitNoumm); }, &Enemy::JumpScarSousDeuxLit,
     CatchEntry::HoldDoubleBed},
    {[](Enemy& e) -> HidingPlace* { return e.need(e.litchmbrebloodd); }, &Enemy::JumpScaryLitBlood,
     CatchEntry::HoldBloodBed},
    {[](Enemy& e) -> HidingPlace* { return e.need(e.BoxOnePourHoldd); }, &Enemy::JumpScaryBox,
     CatchEntry::HoldBox},
};

namespace {
// Positions in kSearchOrder; they must move with its rows, or the log lines and the extra hiding
// for the box attach to the wrong place.
constexpr std::size_t kBloodBed = 2, kBox = 3;
// The order in which the check looks at the places (the search visits them in kSearchOrder's).
constexpr std::size_t kCheckOrder[] = {1, 0, 2, 3};
} // namespace

void Enemy::DansArmoir() {
    if (SorciereEstMort || babyMode()) return;
    // While the days routine wakes him from a catch or a search, no wardrobe is searched: he is being put
    // elsewhere, whatever the wardrobe's zone last saw.
    const LesDaysPourPlayer* days = LesDaysPourPlayerr.get();
    const bool wakingUp = days && days->wakeUpRunning();
    for (int n = 0; n < kWardrobes; ++n) {
        furniture::HidingWardrobe* w = wardrobe(n);
        if (w && !wakingUp && w->inStartState() && IsDetected && w->playerInside())
            AttendrePourOuvrirLaBoiteOuIlCache();
    }
    for (std::size_t i : kCheckOrder) {
        const HidingPlace* place = kSearchOrder[i].place(*this);
        if (place && place->IsHolding && IsDetected) AttendrePourSousLit();
    }
}

hex::Sequence Enemy::AttendrePourOuvrirLaBoiteOuIlCache() {
    co_await hex::wait(3);
    for (int n = 0; n < kWardrobes; ++n) {
        furniture::HidingWardrobe* w = wardrobe(n);
        if (!w || !w->playerInside() || !w->inStartState()) continue;
        w->leaveStartState();
        co_await hex::wait(0.3);
        transform().setPosition(kWorldOrigin);
        game::show(*this, JumpScar);
        co_await hex::wait(0.7);
        game::show(*this, ImageNoir);
    }
}

hex::Sequence Enemy::AttendrePourSousLit() {
    co_await hex::wait(4);
    for (std::size_t i = 0; i < std::size(kSearchOrder); ++i) {
        const SearchRow& row = kSearchOrder[i];
        const HidingPlace* place = row.place(*this);
        if (!place || !place->IsHolding) continue;
        if (i == kBloodBed) world().log().write("one");
        game::show(*this, this->*row.scare);
        transform().setPosition(kSearchedAway);
        if (i == kBloodBed) world().log().write("two");
        co_await hex::wait(1);
        game::show(*this, ImageNoir);
        if (LesDaysPourPlayer* d = need(LesDaysPourPlayerr)) d->MortSousLesLit();
        if (HidingPlace* p = row.place(*this)) p->IsHolding = false;
        hideCatchEntry(row.entry);
        co_await hex::wait(2);
        game::hide(*this, this->*row.scare);
        co_await hex::wait(4);
        game::hide(*this, ImageNoir);
        if (i == kBloodBed) world().log().write("threre");
        if (i == kBox) {
            world().log().write("vccvvvvc");
            const HidingPlace* box = row.place(*this);
            if (box && !box->IsHolding) hideCatchEntry(row.entry);
        }
    }
}

void Enemy::wakeUpMovedPlayer() {
    for (int n = 0; n < kWardrobes; ++n)
        if (furniture::HidingWardrobe* w = wardrobe(n)) w->forgetPlayer();
    for (const SearchRow& row : kSearchOrder)
        if (HidingPlace* p = row.place(*this)) p->forgetPlayer();
    if (BOXdeplacePointRaycast* aim = BOXdeplacePointRaycastt.get()) aim->forgetPlayer();
    game::hide(*this, JumpScar);
    game::hide(*this, ImageNoir);
}
