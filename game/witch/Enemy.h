#pragma once
// The witch. She walks her patrol route on the navigation mesh, standing a while at each point; she looks
// for the player along two rays from her eyes toward his eye point and keeps a five-second memory of a
// sighting; she chases him when she has seen him recently in front of her and within range (8, or 5 while
// he crouches), follows him closely when he is near and in sight, and catches him within arm's reach, after
// which the days routine takes a day. The special item sets her on fire: she burns, vanishes and comes back
// to life.
//
// Her frame, in this order (steps 5 to 7 use the measures of step 3 and the sight flags of the frame
// before):
//    1 animation flags            6 close pursuit              11 second sight ray (may end the frame)
//    2 pick-up notice off         7 chase, or head at rest     12 chase range by crouching
//    3 distance, direction, angle 8 arrival at a patrol point  13 the safe tunnel clears her sight
//    4 standing still while dead  9 standing time              14 arrival at a noise
//    5 catch                     10 first sight ray (latch)   15 search of the hiding places
//
// A search of a wardrobe swings its leaf open 3 s after she found him shut in it while she remembered
// him, shows its jump-scare with her put at the world origin, then the black image (what follows is the
// scene's: the black image hands over to the days routine). A search of a bed or the box comes 4 s after
// he hid there while she remembered him: its jump-scare, the black image, and the days routine takes a day.
// A noise calls her to its spot at a run; she counts as there within distanceThreshold of it, or once her
// path has ended (a spot off her mesh, a key thrown where she cannot go).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

class Player;
class NafakEntreSalonEt;
class HidingPlace;
class LitPrison;
class LitDeuxPlaceBitNoum;
class litchmbreblood;
class BoxOnePourHold;
class BOXdeplacePointRaycast;
class DoorCachette1;
class DoorCachette2;
class DoorCachette3;
class DoorCachette4;
class DoorCachette5;
class DoorCachette6;
namespace furniture {
class HidingWardrobe;
}
class LesDaysPourPlayer;
class scriptJustPouDEuBool;
class Taking;

class Enemy : public hex::Behaviour {
    HEX_CLASS(Enemy)
  public:
    // --- patrol
    std::vector<hex::Ref<hex::Transform>> patrolPoints;
    // --- perception, read by the hiding places, the special item and the voices
    hex::Ref<hex::SceneObject> headEnemy;
    hex::Vec3 directionVersJoueur{0};
    float distanceEntreJoueurEtEnnemi = 0;
    float angleDevantEnnemi = 0;
    int RangeDetected = kChaseRange;
    bool IsDetected = false;
    bool DetectedRapide = false;
    // Her eyes: the point on her upright axis this high above her position (her feet, on the navigation
    // mesh), inside her head in every pose of her clips. Her sight rays start there, so the floor or the
    // stair tread she stands on is under her eyes and blocks her view of whoever stands below it; her
    // distances (the catch, the chase range, the special item's button, the noises) are still measured
    // from her position.
    static constexpr float kEyeHeight = 1.75f;
    // What she reacts to, measured from her position to the player's eye point (strictly nearer than):
    static constexpr float kCatchDistance = 1.8f;      // the catch, when her sight finds him
    static constexpr float kClosePursuitDistance = 3;  // the close pursuit, when her sight finds him
    static constexpr float kViewAngle = 90;            // the chase: he is in front of her (degrees) ...
    static constexpr int kChaseRange = 8;              // ... and within range while he stands
    static constexpr int kCrouchedChaseRange = 5;      // ... or while he crouches
    static constexpr float kSpecialButtonDistance = 6; // the special item's button shows
    static constexpr double kSightMemory = 5;          // seconds a sighting keeps her latch up
    // Her paces: the agent's speed and her animation's playback speed together.
    struct Pace {
        float agent, animation;
    };
    static constexpr Pace kPatrolPace{1, 1};
    static constexpr Pace kRunPace{2.0f, 1.0f};     // the chase and the run to a noise
    static constexpr Pace kHardRunPace{3.0f, 2.3f}; // the same in hard mode
    // The entries of LesChosePourArrete, the on-screen things a catch switches off, in the list's order.
    enum class CatchEntry : std::size_t {
        Joystick,
        HoldBox,
        Drop,
        HoldDoubleBed,
        Use,
        HoldBloodBed,
        Crouch,
        PickUpNotice,
        SpecialButton,
        DaysCounter,
        Count
    };
    // Where her latest sight ray that counted (one that did not end on "Zliz" or "BoxHoldPassment") looked
    // from and where it ended, and whether that was the player: what the monkey's checker tests her sight
    // against (qa/invariants.h).
    struct Sight {
        hex::Vec3 from{0}, to{0};
        bool sawPlayer = false;
        std::int64_t frame = -1; // the world's frame count when it was cast
    };
    const Sight& lastSight() const { return lastSight_; }
    hex::Vec3 eyes() const { return transform().position() + hex::Vec3(0, kEyeHeight, 0); }
    std::vector<std::shared_ptr<hex::AudioClip>> FootstepSound;
    // --- death by the special item
    bool SorciereEstMort = false;
    // --- noises: how near the noise's spot counts as arrived
    float distanceThreshold = 1;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SetNextPatrolDestination();
    void RotateHeadTowardsPlayer();
    void ResetHeadRotation();
    void ActivateFog();
    void Activatewak();
    hex::Sequence WaitAndResetDetection();
    // One random footstep: called by the footfalls of her walk and run cycles.
    void PlayDefaultFootstepSound();
    // The special item's button.
    void UseMusumain();
    hex::Sequence GoFireEnnemyMort();

    // A noise at `soundPosition` (a fallen picture, a dropped key): she runs there, from anywhere.
    void CheckPlaceSound(hex::Vec3 soundPosition);
    // The search of the hiding places, at the end of her frame: a wardrobe the player is shut in, or a bed
    // or the box he hides in, while she has seen him recently.
    void DansArmoir();
    hex::Sequence AttendrePourOuvrirLaBoiteOuIlCache();
    hex::Sequence AttendrePourSousLit();
    // The wake-up has put the player at the wake-up point while his object was off: no wardrobe holds him
    // any more, no place hides him, their buttons and cameras are off, the wardrobe's jump-scare and the
    // black image are gone, and her aim point is back at his eyes (the box's zone had put it at his feet).
    void wakeUpMovedPlayer();

  private:
    // The sight ray from her eyes toward the player's eye point, passing through her own body.
    std::optional<hex::RaycastHit> castSight() const;
    bool babyMode() const;
    bool hardMode() const;
    // The steps of her frame, in order (14 is noiseArrivalStep, 15 DansArmoir).
    void showGait();
    void keepPickUpNoticeOff();
    void measureTowardPlayer();
    void standStillWhileDead();
    void catchStep();
    void closePursuitStep();
    void chaseStep();
    void arriveAtPatrolPoint();
    void standAtPatrolPoint();
    void firstSightRay();
    bool secondSightRay(); // false when the ray ended her frame early
    void updateChaseRange();
    void tunnelClearsSight();
    bool playerInTunnel();
    void hideCatchEntry(CatchEntry e);
    Pace runPace() const;
    void setPace(Pace pace);
    // The special item's button: shown while she can be burnt.
    void updateSpecialButton();
    void setRenderersDrawing(bool on);
    // Step 14: arrival at a noise.
    void noiseArrivalStep();
    // Wardrobe n (0 to kWardrobes - 1) and the four places in the order of the search.
    static constexpr int kWardrobes = 6;
    furniture::HidingWardrobe* wardrobe(int n);
    struct SearchRow;
    static const SearchRow kSearchOrder[];

    int currentPatrolIndex = 0;
    float waitTime = 10;
    float patrolWaitTime = 10;
    float waitTimer = 0;
    bool isWaiting = false;
    hex::Ref<hex::Transform> eyePlayer;
    float rotationSpeed = 8;
    float minAngle = -30;
    float maxAngle = 0;
    bool detectionTimerRunning = false;
    std::optional<hex::RaycastHit> hitToEyes;
    hex::Ref<Player> scriptPlayer;
    hex::Ref<NafakEntreSalonEt> NafakEntreSalonEtt;
    hex::Ref<hex::SceneObject> EysImage;
    hex::Ref<hex::Camera> CameraPlayer;
    bool fogActivated = false;
    bool wakk = false;
    hex::Ref<hex::NavMeshAgent> agent;
    hex::Ref<hex::Animator> animator;
    hex::Ref<hex::AudioSource> audioSource;
    hex::Ref<scriptJustPouDEuBool> scriptJustPouDEuBooll;
    hex::Ref<LesDaysPourPlayer> LesDaysPourPlayerr;
    std::vector<hex::Ref<hex::SceneObject>> LesChosePourArrete;
    bool IlYaQuelqueChoseTombe = false; // on her way to a noise
    // --- the catch in the open and the hiding places' jump-scares hidden at set-up
    hex::Ref<hex::SceneObject> JumpScarePricipal;
    hex::Ref<hex::SceneObject> JumpScaryLitPrison;
    hex::Ref<hex::SceneObject> JumpScarSousDeuxLit;
    hex::Ref<hex::SceneObject> JumpScaryLitBlood;
    hex::Ref<hex::SceneObject> JumpScaryBox;
    // --- the hiding places, found at set-up, and what their searches show
    hex::Ref<DoorCachette1> DoorCachette11;
    hex::Ref<DoorCachette2> DoorCachette22;
    hex::Ref<DoorCachette3> DoorCachette33;
    hex::Ref<DoorCachette4> DoorCachette44;
    hex::Ref<DoorCachette5> DoorCachette55;
    hex::Ref<DoorCachette6> DoorCachette66;
    hex::Ref<LitDeuxPlaceBitNoum> LitDeuxPlaceBitNoumm;
    hex::Ref<LitPrison> LitPrisonn;
    hex::Ref<litchmbreblood> litchmbrebloodd;
    hex::Ref<BoxOnePourHold> BoxOnePourHoldd;
    hex::Ref<BOXdeplacePointRaycast> BOXdeplacePointRaycastt; // the zone by the box that moves her aim point
    hex::Ref<hex::SceneObject> JumpScar;                      // the wardrobe search's jump-scare
    hex::Ref<hex::SceneObject> ImageNoir;                     // the black image after a search
    // --- the special item
    int useCount = 0;
    hex::Ref<hex::SceneObject> ButtonUseMusluman;
    hex::Ref<Taking> ScriptTaking;
    std::shared_ptr<hex::AudioClip> CryEnnemyAndLFire;
    hex::Ref<hex::SceneObject> ParticlSysemFire;
    hex::Ref<hex::SceneObject> ParticleSystemme;
    hex::Ref<hex::SceneObject> MusilimunInHand; // the special item as shown in the player's hand
    std::vector<hex::Ref<hex::Component>> burningRenderers;
    // The in-hand item's renderers and their own colours: black while she burns, their own again after
    // (the model's colours live in the renderers' tint, so its own tint is what "white" leaves unchanged).
    std::vector<std::pair<hex::Ref<hex::MeshRenderer>, hex::Color>> inHandLook_;

    std::vector<hex::Ref<hex::Component>> renderers_; // her drawing, gathered at set-up
    Sight lastSight_;
};
