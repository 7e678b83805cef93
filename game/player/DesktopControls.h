#pragma once
// Play on a computer. The game starts in the touch mode (the mouse is one finger); the Tab key switches
// the player's controller between the touch mode and the keyboard-and-mouse mode for the rest of the run,
// and a game controller's sticks switch to the keyboard-and-mouse mode by themselves. In that mode:
// - the pointer is captured for looking; Escape lets go of it, a click in the game (not on a control)
//   takes it up again, and Escape with the pointer free presses the pause button while it is shown;
// - whenever a panel of buttons comes up (the pause panel, the end image) the pointer is let go, so that
//   a click works at once, and it is captured again when the panel goes (Resume, a day given back);
// - keys press the on-screen buttons, each only while a tap on it would press it (see `kKeys` in the
//   source): E use, G drop, C or left Ctrl crouch, F the hold button of a bed or the box, Q the special
//   item's burn;
// - the touch joystick is switched off (not drawn, not touched).
// At the first start of a house in a run, when the player first appears, a hint names the mode that is
// on and its keys for `hintSeconds` of real time; it follows a change of mode while it shows.
//
// It lives on an object that stays on (the player's object is switched off during a wake-up, while the
// end image may already be up).
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/player/Player.h"

class DesktopControls : public hex::Behaviour {
    HEX_CLASS(DesktopControls)
  public:
    hex::Ref<Player> player;
    hex::Ref<hex::SceneObject> hint; // the hint's group in the interface
    hex::Ref<hex::Text> hintLabel;   // its text, written with the mode's line
    std::string touchHint;           // the line while the touch mode is on
    std::string keyboardHint;        // the line while the keyboard-and-mouse mode is on
    float hintSeconds = 8;
    hex::Ref<hex::Button> pauseButton; // pressed by Escape while the pointer is free
    hex::Ref<hex::Button> useButton;
    hex::Ref<hex::Button> dropButton;
    hex::Ref<hex::Button> crouchButton;
    hex::Ref<hex::Button> specialButton;
    std::vector<hex::Ref<hex::Button>> holdButtons; // the beds' and the box's: one shows at a time
    std::vector<hex::Ref<hex::SceneObject>> panels; // panels of buttons that free the pointer while up

    void Start() override;
    void Update() override;

    // The mode chosen in this run (kept across loads of the house), if any, and whether the hint was shown.
    static bool modeChosen;
    static ControllerMode chosenMode;
    static bool hintShown;

  private:
    void switchTo(Player& p, ControllerMode mode);
    void showMode(ControllerMode mode);
    bool pressIfShown(const hex::Ref<hex::Button>& button); // true when pressed
    bool anyPanelUp() const;

    ControllerMode shownMode_ = ControllerMode::Android;
    bool modeShown_ = false; // the joystick and the hint follow `shownMode_`
    bool panelUp_ = false;   // a panel of buttons was up at the last look
    double hintUntil_ = -1;  // real time when the hint goes; < 0: not showing
};
