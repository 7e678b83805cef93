#pragma once
// Play on a computer: the game starts in the touch mode (the mouse is one finger), and the Tab key
// switches the player's controller between the touch mode and the keyboard-and-mouse mode for the rest of
// the run. In the keyboard-and-mouse mode the pointer is captured for looking; Escape lets go of it and a
// click (not on a button) takes it up again. Escape with the pointer already free presses the pause button
// when it is shown. In that mode E presses the use button and G the drop button while they show, as a
// click on them would. A game controller's sticks switch to the keyboard-and-mouse mode by themselves. A
// short hint at the start says so.
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/player/Player.h"

class DesktopControls : public hex::Behaviour {
    HEX_CLASS(DesktopControls)
public:
    hex::Ref<Player> player;
    hex::Ref<hex::SceneObject> hint; // shown for `hintSeconds` after the player appears
    float hintSeconds = 8;
    hex::Ref<hex::Button> pauseButton; // pressed by Escape while the pointer is free
    hex::Ref<hex::Button> useButton;   // pressed by E
    hex::Ref<hex::Button> dropButton;  // pressed by G

    void Start() override;
    void Update() override;

    // The mode chosen with Tab in this run (kept across loads of the house), if any.
    static bool modeChosen;
    static ControllerMode chosenMode;

private:
    hex::Sequence showHint();
    void switchTo(Player& p, ControllerMode mode);
    static void pressIfShown(const hex::Ref<hex::Button>& button);
};
