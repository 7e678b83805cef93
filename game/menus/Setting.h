#pragma once
// The pause menu of the house: a settings button (shown 14 s after the house starts) pauses the game
// (time scale 0, which freezes every movement, physics step and timed sequence); the pause panel resumes
// it or, after a confirmation, leaves for the main menu with every cross-scene flag cleared.
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/state/scriptJustPouDEuBool.h"

class Setting : public hex::Behaviour {
    HEX_CLASS(Setting)
  public:
    hex::Ref<hex::SceneObject> ButtonSetting;
    hex::Ref<hex::Button> ButtonResume; // held, not used
    hex::Ref<hex::Button> ButtonMenu;   // held, not used
    hex::Ref<hex::SceneObject> ImageSetting;
    hex::Ref<hex::SceneObject> ImageAreYouSure;
    hex::Ref<scriptJustPouDEuBool> scriptJustPouDEuBooll;
    hex::Ref<hex::Image> ImageLoading;

    void Start() override;

    void Pause();
    void Resume();
    void TuEsSureTuVeuxSortir();
    void Menu();

  private:
    hex::Sequence wait();
};
