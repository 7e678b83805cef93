#include "game/witch/Enemy.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "game/common/drawing.h"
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
constexpr std::string_view kPlayerTag = "Player";
} // namespace

// ---------------------------------------------------------------- set-up

void Enemy::Start() {
    if (hex::SceneObject* item = MusilimunInHand.get())
        for (hex::MeshRenderer* r : item->getInChildren<hex::MeshRenderer>()) inHandLook_.emplace_back(hex::Ref<hex::MeshRenderer>(r), r->color);
    hide(MusilimunInHand, "MusilimunInHand");
    hide(ParticleSystemme, "ParticleSystemme");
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
    hide(JumpScaryLitPrison, "JumpScaryLitPrison");
    hide(JumpScarSousDeuxLit, "JumpScarSousDeuxLit");
    hide(JumpScaryLitBlood, "JumpScaryLitBlood");
    hide(JumpScarePricipal, "JumpScarePricipal");
    hide(EysImage, "EysImage");
    scriptJustPouDEuBooll = hex::Ref<scriptJustPouDEuBool>(world().findFirst<scriptJustPouDEuBool>());
    hide(ParticlSysemFire, "ParticlSysemFire");
    hide(ButtonUseMusluman, "ButtonUseMusluman");
    if (hardMode()) ActivateFog();
    // Her drawing, switched off at a catch and in the fire; the list is kept for the whole scene.
    renderers_ = game::renderersBelow(object());
    burningRenderers.reserve(renderers_.size());
}

void Enemy::hide(const hex::Ref<hex::SceneObject>& o, std::string_view field) {
    if (hex::SceneObject* p = need(o, field)) p->setActive(false);
}

void Enemy::show(const hex::Ref<hex::SceneObject>& o, std::string_view field) {
    if (hex::SceneObject* p = need(o, field)) p->setActive(true);
}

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
    hex::NavMeshAgent* nav = need(agent, "agent");

    // 1. What her animation shows: walking, running (faster than her patrol pace), or waiting.
    if (hex::Animator* anim = animator.get()) {
        const float v = nav ? glm::length(nav->velocity()) : 0.0f;
        anim->SetBool("Walk", v > 0);
        anim->SetBool("Run", v > 0 && nav->speed > 1);
        anim->SetBool("Wait", v == 0 && !SorciereEstMort);
    }

    // 2. While a catch is shown, the pick-up notice stays off.
    LesDaysPourPlayer* days = LesDaysPourPlayerr.get();
    if (days && days->ok && LesChosePourArrete.size() > 7) hide(LesChosePourArrete[7], "LesChosePourArrete");

    // 3. Measures toward the player's eye point.
    hex::Transform* eye = need(eyePlayer, "eyePlayer");
    hex::SceneObject* head = need(headEnemy, "headEnemy");
    if (eye) {
        const Vec3 target = eye->position();
        distanceEntreJoueurEtEnnemi = hex::math::distance(transform().position(), target);
        if (head) directionVersJoueur = target - head->transform().position();
        angleDevantEnnemi = hex::math::angle(transform().forward(), directionVersJoueur);
    }

    // 4. Dead: she stands wherever she is.
    if (SorciereEstMort && nav) nav->setDestination(transform().position());

    // 5 to 7.
    catchStep();
    closePursuitStep();
    chaseStep();

    // 8. Arrival at a patrol point: she stands there.
    if (!IsDetected && !IlYaQuelqueChoseTombe && !SorciereEstMort && !isWaiting && nav && !nav->pathPending() &&
        nav->remainingDistance() <= nav->stoppingDistance) {
        nav->speed = 0;
        isWaiting = true;
        waitTimer = 0;
        patrolWaitTime = waitTime;
    }

    // 9. Standing: when the time is up she walks on, whatever she was doing meanwhile.
    if (isWaiting) {
        waitTimer += world().deltaTime();
        if (waitTimer >= patrolWaitTime) SetNextPatrolDestination();
    }

    // 10 to 13.
    if (!sightSteps()) return;

    // 14. Arrival at a noise.
    noiseArrivalStep();
    // 15. Search of the hiding places.
    DansArmoir();
}

void Enemy::catchStep() {
    if (babyMode() || SorciereEstMort) return;
    if (!(distanceEntreJoueurEtEnnemi < 1.8f && DetectedRapide)) return;
    // A catch while the days routine is still waking the player from the last one is ignored as a whole:
    // carried out, it would leave him unable to look and her out of the house for good.
    LesDaysPourPlayer* days = LesDaysPourPlayerr.get();
    if (days && days->wakeUpRunning()) return;
    setRenderersDrawing(false);
    transform().setPosition(kFarAway);
    if (hex::SceneObject* scare = need(JumpScarePricipal, "JumpScarePricipal")) scare->setActive(true);
    for (std::size_t i = 0; i < 10 && i < LesChosePourArrete.size(); ++i) hide(LesChosePourArrete[i], "LesChosePourArrete");
    transform().setPosition(kFarAway);
    if (auto* d = need(LesDaysPourPlayerr, "LesDaysPourPlayerr")) d->AttakEstFaite();
    hide(EysImage, "EysImage");
}

void Enemy::closePursuitStep() {
    if (babyMode() || SorciereEstMort) return;
    if (!(distanceEntreJoueurEtEnnemi < 3 && DetectedRapide)) return;
    hex::NavMeshAgent* nav = agent.get();
    hex::Transform* eye = eyePlayer.get();
    if (nav && eye) nav->setDestination(eye->position());
}

void Enemy::chaseStep() {
    const bool chasing = !babyMode() && !SorciereEstMort && angleDevantEnnemi < 90 &&
                         distanceEntreJoueurEtEnnemi < float(RangeDetected) && IsDetected;
    if (!chasing) {
        ResetHeadRotation();
        return;
    }
    hex::NavMeshAgent* nav = agent.get();
    hex::Transform* eye = eyePlayer.get();
    if (nav && eye) nav->setDestination(eye->position());
    RotateHeadTowardsPlayer();
    hex::Animator* anim = animator.get();
    const bool hard = hardMode();
    if (nav) nav->speed = hard ? 3.0f : 2.0f;
    if (anim) anim->speed = hard ? 2.3f : 1.0f;
    if (hard) ActivateFog();
    else Activatewak();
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
    if (auto hit = physics.raycast(from, toward, near, hex::LayerMask::defaultLayers(), hex::TriggerHits::Ignore,
                                   &object()))
        return hit;
    return physics.raycast(from, toward, hex::kUnlimited, hex::LayerMask::defaultLayers(), hex::TriggerHits::Ignore,
                           &object());
}

bool Enemy::sightSteps() {
    NafakEntreSalonEt* tunnel = need(NafakEntreSalonEtt, "NafakEntreSalonEtt");
    const bool inTunnel = tunnel && tunnel->PlayerDansGrote;
    // Both rays are the same ray within one frame: the first one's answer serves the second.
    hitToEyes = castSight();
    const hex::RaycastHit* hit = hitToEyes ? &*hitToEyes : nullptr;

    // 10. The latch: a sighting from any side and at any distance, remembered 5 s.
    if (!IsDetected && hit && hit->tag == kPlayerTag && !inTunnel) {
        if (!detectionTimerRunning) WaitAndResetDetection();
        IsDetected = true;
    }

    // 11. What the ray ends on this frame.
    if (hit) {
        if (hit->tag == "Zliz" || hit->tag == "BoxHoldPassment") return false;
        lastSight_ = {eyes(), hit->point, hit->tag == kPlayerTag, world().clock().frameCount};
        hex::SceneObject* eyes = EysImage.get();
        if (hit->tag == kPlayerTag) {
            DetectedRapide = true;
            const scriptJustPouDEuBool* flags = scriptJustPouDEuBooll.get();
            if (eyes) eyes->setActive(flags && flags->TuAsAcheterEys);
        } else {
            DetectedRapide = false;
            if (eyes) eyes->setActive(false);
        }
    }

    // 12. The chase range: shorter while he crouches, from the next frame.
    if (const Player* p = need(scriptPlayer, "scriptPlayer")) RangeDetected = p->isCrouching ? 5 : 8;

    // 13. The safe tunnel.
    if (inTunnel) {
        IsDetected = false;
        DetectedRapide = false;
    }
    return true;
}

// ---------------------------------------------------------------- operations

void Enemy::SetNextPatrolDestination() {
    hex::NavMeshAgent* nav = need(agent, "agent");
    if (nav) nav->speed = 1;
    if (hex::Animator* anim = animator.get()) anim->speed = 1;
    if (patrolPoints.empty()) {
        reportMissing("patrolPoints");
        return;
    }
    currentPatrolIndex = (currentPatrolIndex + 1) % int(patrolPoints.size());
    if (currentPatrolIndex < 0) currentPatrolIndex += int(patrolPoints.size());
    const hex::Transform* point = need(patrolPoints[std::size_t(currentPatrolIndex)], "patrolPoints");
    if (nav && point) nav->setDestination(point->position());
    isWaiting = false;
}

hex::Sequence Enemy::WaitAndResetDetection() {
    detectionTimerRunning = true;
    co_await hex::wait(5);
    IsDetected = false;
    detectionTimerRunning = false;
}

void Enemy::RotateHeadTowardsPlayer() {
    hex::SceneObject* head = headEnemy.get();
    const hex::Transform* eye = eyePlayer.get();
    if (!head || !eye) return;
    hex::Transform& h = head->transform();
    const Vec3 f(eye->position().x - h.position().x, 0, eye->position().z - h.position().z);
    const Vec3 e = hex::math::eulerAngles(hex::math::lookRotation(f, hex::math::kUp));
    const hex::Quat target = hex::math::euler(std::clamp(e.x, minAngle, maxAngle), e.y, 0);
    h.setRotation(hex::math::slerp(h.rotation(), target, rotationSpeed * world().deltaTime()));
}

void Enemy::ResetHeadRotation() {
    hex::SceneObject* head = headEnemy.get();
    if (!head) return;
    hex::Transform& h = head->transform();
    const hex::Quat target = hex::math::euler(0, transform().eulerAngles().y, 0);
    h.setRotation(hex::math::slerp(h.rotation(), target, rotationSpeed * world().deltaTime()));
}

void Enemy::ActivateFog() {
    if (fogActivated) return;
    if (hex::Camera* cam = need(CameraPlayer, "CameraPlayer")) cam->farClipPlane = 7;
    hex::RenderSettings& fog = hex::RenderSettings::of(world());
    fog.fogEnabled = true;
    fog.fogColor = hex::Color{0, 0, 0, 1};
    fog.fogStart = 5; // the engine's fog is linear
    fog.fogEnd = 7;
    fogActivated = true;
}

void Enemy::Activatewak() {
    if (wakk) return;
    if (hex::Camera* cam = need(CameraPlayer, "CameraPlayer")) cam->farClipPlane = 18;
    hex::RenderSettings::of(world()).fogEnabled = false;
    wakk = true;
}

void Enemy::PlayDefaultFootstepSound() {
    hex::AudioSource* source = need(audioSource, "audioSource");
    if (!source) return;
    if (auto clip = first_person::randomClip(world(), FootstepSound)) source->PlayOneShot(clip);
}

void Enemy::setRenderersDrawing(bool on) { game::setDrawing(renderers_, on); }

// ---------------------------------------------------------------- the special item

void Enemy::FixedUpdate() { updateSpecialButton(); }

void Enemy::updateSpecialButton() {
    hex::SceneObject* button = ButtonUseMusluman.get();
    if (!button) return;
    const Taking* taking = ScriptTaking.get();
    const bool carried = taking && taking->TakeMusilimun;
    button->setActive(!SorciereEstMort && carried && useCount <= 3 && distanceEntreJoueurEtEnnemi < 6 && DetectedRapide);
    if (useCount == 3) button->setActive(false);
}

void Enemy::UseMusumain() {
    if (useCount > 2) return;
    ++useCount;
    if (SorciereEstMort) return; // the use is spent without effect
    SorciereEstMort = true;
    if (hex::AudioSource* source = need(audioSource, "audioSource"))
        if (CryEnnemyAndLFire) source->PlayOneShot(CryEnnemyAndLFire);
    if (hex::SceneObject* fire = need(ParticlSysemFire, "ParticlSysemFire")) fire->setActive(true);
    GoFireEnnemyMort();
    world().log().write("Enemy Died");
    if (hex::SceneObject* sparks = need(ParticleSystemme, "ParticleSystemme")) sparks->setActive(true);
    for (auto& [r, own] : inHandLook_)
        if (hex::MeshRenderer* m = r.get()) m->color = hex::Color{0, 0, 0, 1};
}

hex::Sequence Enemy::GoFireEnnemyMort() {
    if (hex::Animator* anim = animator.get()) anim->SetBool("DieEnemy", true);
    co_await hex::wait(1);
    co_await hex::wait(4);
    hide(ParticleSystemme, "ParticleSystemme");
    burningRenderers.clear();
    for (const auto& r : renderers_)
        if (hex::Component* c = r.get(); c && c->enabled()) burningRenderers.push_back(r);
    game::setDrawing(burningRenderers, false);
    transform().setPosition(kFarAway);
    co_await hex::wait(30);
    if (hex::Animator* anim = animator.get()) anim->SetBool("DieEnemy", false);
    hide(ParticlSysemFire, "ParticlSysemFire");
    game::setDrawing(burningRenderers, true);
    co_await hex::wait(1);
    SorciereEstMort = false;
    for (auto& [r, own] : inHandLook_)
        if (hex::MeshRenderer* m = r.get()) m->color = own;
}

// ---------------------------------------------------------------- noises

void Enemy::CheckPlaceSound(hex::Vec3 soundPosition) {
    if (SorciereEstMort) return;
    hex::NavMeshAgent* nav = need(agent, "agent");
    hex::Animator* anim = animator.get();
    const bool hard = hardMode();
    if (nav) nav->speed = hard ? 3.0f : 2.0f;
    if (anim) anim->speed = hard ? 2.3f : 1.0f;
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
    const bool pathEnded = !nav->pathPending() && nav->isOnNavMesh() && nav->remainingDistance() <= nav->stoppingDistance;
    if (d > distanceThreshold && !pathEnded) return;
    char line[32];
    std::snprintf(line, sizeof line, "%g", double(d));
    world().log().write(line);
    IlYaQuelqueChoseTombe = false;
}

// ---------------------------------------------------------------- the hiding places

furniture::HidingWardrobe* Enemy::wardrobe(int n) {
    switch (n) {
    case 0: return need(DoorCachette11, "DoorCachette11");
    case 1: return need(DoorCachette22, "DoorCachette22");
    case 2: return need(DoorCachette33, "DoorCachette33");
    case 3: return need(DoorCachette44, "DoorCachette44");
    case 4: return need(DoorCachette55, "DoorCachette55");
    case 5: return need(DoorCachette66, "DoorCachette66");
    default: return nullptr;
    }
}

// The places in the order the search visits them, with the jump-scare each shows and the entry of the
// catch list each hides.
struct Enemy::SearchRow {
    HidingPlace* (*place)(Enemy&);
    hex::Ref<hex::SceneObject> Enemy::*scare;
    const char* scareField;
    std::size_t entry;
};

const Enemy::SearchRow Enemy::kSearchOrder[] = {
    {[](Enemy& e) -> HidingPlace* { return e.need(e.LitPrisonn, "LitPrisonn"); }, &Enemy::JumpScaryLitPrison, "JumpScaryLitPrison", 5},
    {[](Enemy& e) -> HidingPlace* { return e.need(e.LitDeuxPlaceBitNoumm, "LitDeuxPlaceBitNoumm"); }, &Enemy::JumpScarSousDeuxLit, "JumpScarSousDeuxLit", 3},
    {[](Enemy& e) -> HidingPlace* { return e.need(e.litchmbrebloodd, "litchmbrebloodd"); }, &Enemy::JumpScaryLitBlood, "JumpScaryLitBlood", 5},
    {[](Enemy& e) -> HidingPlace* { return e.need(e.BoxOnePourHoldd, "BoxOnePourHoldd"); }, &Enemy::JumpScaryBox, "JumpScaryBox", 1},
};

namespace {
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
    for (int n = 0; n < 6; ++n) {
        furniture::HidingWardrobe* w = wardrobe(n);
        if (w && !wakingUp && w->inStartState() && IsDetected && w->playerInside()) AttendrePourOuvrirLaBoiteOuIlCache();
    }
    for (std::size_t i : kCheckOrder) {
        const HidingPlace* place = kSearchOrder[i].place(*this);
        if (place && place->IsHolding && IsDetected) AttendrePourSousLit();
    }
}

hex::Sequence Enemy::AttendrePourOuvrirLaBoiteOuIlCache() {
    co_await hex::wait(3);
    for (int n = 0; n < 6; ++n) {
        furniture::HidingWardrobe* w = wardrobe(n);
        if (!w || !w->playerInside() || !w->inStartState()) continue;
        w->leaveStartState();
        co_await hex::wait(0.3);
        transform().setPosition(kWorldOrigin);
        show(JumpScar, "JumpScar");
        co_await hex::wait(0.7);
        show(ImageNoir, "ImageNoir");
    }
}

hex::Sequence Enemy::AttendrePourSousLit() {
    co_await hex::wait(4);
    for (std::size_t i = 0; i < std::size(kSearchOrder); ++i) {
        const SearchRow& row = kSearchOrder[i];
        const HidingPlace* place = row.place(*this);
        if (!place || !place->IsHolding) continue;
        if (i == kBloodBed) world().log().write("one");
        show(this->*row.scare, row.scareField);
        transform().setPosition(kSearchedAway);
        if (i == kBloodBed) world().log().write("two");
        co_await hex::wait(1);
        show(ImageNoir, "ImageNoir");
        if (LesDaysPourPlayer* d = need(LesDaysPourPlayerr, "LesDaysPourPlayerr")) d->MortSousLesLit();
        if (HidingPlace* p = row.place(*this)) p->IsHolding = false;
        if (row.entry < LesChosePourArrete.size()) hide(LesChosePourArrete[row.entry], "LesChosePourArrete");
        co_await hex::wait(2);
        hide(this->*row.scare, row.scareField);
        co_await hex::wait(4);
        hide(ImageNoir, "ImageNoir");
        if (i == kBloodBed) world().log().write("threre");
        if (i == kBox) {
            world().log().write("vccvvvvc");
            const HidingPlace* box = row.place(*this);
            if (box && !box->IsHolding && row.entry < LesChosePourArrete.size()) hide(LesChosePourArrete[row.entry], "LesChosePourArrete");
        }
    }
}

void Enemy::wakeUpMovedPlayer() {
    for (int n = 0; n < 6; ++n)
        if (furniture::HidingWardrobe* w = wardrobe(n)) w->forgetPlayer();
    for (const SearchRow& row : kSearchOrder)
        if (HidingPlace* p = row.place(*this)) p->forgetPlayer();
    if (BOXdeplacePointRaycast* aim = BOXdeplacePointRaycastt.get()) aim->forgetPlayer();
    hide(JumpScar, "JumpScar");
    hide(ImageNoir, "ImageNoir");
}
