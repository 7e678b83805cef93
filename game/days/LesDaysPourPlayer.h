#pragma once
// The days routine: the count of days left (at most four), the catch and the wake-up that costs a day,
// the announcement of the hour ("3 am", "2 am", "1 am"), the end image when no day is left, and the
// opening of the house (the intro camera hands over to the player after twelve seconds).
//
// A catch (the witch in the open, the trip-wire): the player is frozen and his camera turns toward her;
// 2 s later the screen goes black, at 3 s a day is taken and he is put at the wake-up point, at 6 s the
// wake-up camera plays, at 15 s he looks again and the new hour shows, at 15.5 s he walks again and the
// witch is back at her start, at 17.5 s she is drawn again. When it puts the player at the wake-up point
// it tells the witch, whose hiding places then let him go, and shuts the door of the wake-up point's room
// should he have left it open (her walk back to where she caught him must not find him through it).
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"

class Player;
class Enemy;
namespace furniture {
class SwingingLeaf;
}
class days1anim;
class scriptJustPouDEuBool;

class LesDaysPourPlayer : public hex::Behaviour {
    HEX_CLASS(LesDaysPourPlayer)
  public:
    int IlTeResteCombienDeViee = 3; // the days left, kept within 0..4
    bool ok = false;                // a catch is being shown: the camera turns toward the witch

    void Start() override;
    void FixedUpdate() override;

    void AttakEstFaite();
    void MortSousLesLit();
    void ttt();
    void GoHomeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee();
    void pubbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb();

    // One day more, as the adverts give it: at once and never past four, also while the game is paused
    // (when no physics step brings the count back within 0..4).
    void giveDay() { IlTeResteCombienDeViee = IlTeResteCombienDeViee < 4 ? IlTeResteCombienDeViee + 1 : 4; }

    // A wake-up is under way (a further catch is ignored until it ends).
    bool wakeUpRunning() const { return isPlayerDying; }

  private:
    void GoAtaPlace();
    hex::Sequence Wait();
    hex::Sequence ChangeTextAfterDelay();
    hex::Sequence Go();
    void setUseImage(bool on);
    void resetCameraHolder();
    // Gives the player the heading the wake-up camera ended on (level), as he gets up.
    void faceWhereTheWakeUpEnded();
    void setCardText(const char* text);
    Player* playerBehaviour();
    // The witch's restart point; without one, where she stood when the house was loaded (told once).
    hex::Vec3 witchStart();

    std::shared_ptr<hex::AudioClip> buttonclick;
    std::shared_ptr<hex::AudioClip> boom;
    hex::Ref<hex::AudioSource> soundEffectSource;
    hex::Ref<hex::SceneObject> Joystak;
    hex::Ref<hex::SceneObject> Player_; // the player's object, "Player" in the scene
    hex::Ref<hex::Transform> PointPostion;
    hex::Ref<furniture::SwingingLeaf> PortePointPostion; // the door of the wake-up point's room, if any
    hex::Ref<hex::Transform>
        PointDepartEnnemy; // where the witch starts again after a catch (the house's "Witch start")
    hex::Ref<hex::SceneObject> Ennemy;
    hex::Ref<hex::SceneObject> JumpScare;
    bool isPlayerDying = false;
    hex::Ref<Player> scriptPlayer;
    hex::Ref<Enemy> Ennemyy;
    hex::Ref<hex::SceneObject> ShiftButton;
    hex::Ref<days1anim> days1animm;
    hex::Ref<hex::SceneObject> CameraAnimatinDeSeReve;
    hex::Ref<hex::SceneObject> cameraPourRien;
    hex::Ref<hex::SceneObject> ImageNoir;
    hex::Ref<hex::SceneObject> TheEndIMAGE;
    hex::Ref<hex::Image> use;
    hex::Ref<scriptJustPouDEuBool> scriptJustPouDEuBooll;
    hex::Ref<hex::SceneObject> text1;

    hex::Ref<hex::Text> cardLabel_; // the black card's text label, in its children
    hex::Vec3 witchLoadPosition_{0};
    bool toldNoStart_ = false;
};
