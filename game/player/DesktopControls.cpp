#include "game/player/DesktopControls.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/widgets.h"

bool DesktopControls::modeChosen = false;
ControllerMode DesktopControls::chosenMode = ControllerMode::Android;

HEX_DESCRIBE(DesktopControls) {
    c.field("player", &DesktopControls::player).required();
    c.field("hint", &DesktopControls::hint);
    c.field("hintSeconds", &DesktopControls::hintSeconds);
    c.field("pauseButton", &DesktopControls::pauseButton);
    c.field("useButton", &DesktopControls::useButton).required();
    c.field("dropButton", &DesktopControls::dropButton).required();
}

void DesktopControls::Start() {
    // The controller has set its touch mode before this; a choice made earlier in the run wins.
    if (Player* p = need(player, "player"); p && modeChosen) p->ModePcAndMobile = chosenMode;
    if (hint) showHint();
}

hex::Sequence DesktopControls::showHint() {
    if (auto* h = hint.get()) h->setActive(true);
    co_await hex::wait(hintSeconds);
    if (auto* h = hint.get()) h->setActive(false);
}

void DesktopControls::switchTo(Player& p, ControllerMode mode) {
    p.ModePcAndMobile = mode;
    modeChosen = true;
    chosenMode = mode;
    auto& input = world().system<hex::Input>();
    input.setCaptureSuspended(false);
    if (mode == ControllerMode::Android) input.setCursorVisible(true);
}

void DesktopControls::Update() {
    Player* p = player.get();
    if (!p) return;
    auto& input = world().system<hex::Input>();
    if (input.getKeyDown(hex::Key::Tab))
        switchTo(*p, p->ModePcAndMobile == ControllerMode::PC ? ControllerMode::Android : ControllerMode::PC);
    if (p->ModePcAndMobile == ControllerMode::Android) {
        const float stick = std::max({std::fabs(input.gamepadAxisValue(hex::GamepadAxis::LeftX)),
                                      std::fabs(input.gamepadAxisValue(hex::GamepadAxis::LeftY)),
                                      std::fabs(input.gamepadAxisValue(hex::GamepadAxis::RightX)),
                                      std::fabs(input.gamepadAxisValue(hex::GamepadAxis::RightY))});
        if (stick > 0.5f) switchTo(*p, ControllerMode::PC);
    }
    if (p->ModePcAndMobile == ControllerMode::PC) {
        if (input.getKeyDown(hex::Key::E)) pressIfShown(useButton);
        if (input.getKeyDown(hex::Key::G)) pressIfShown(dropButton);
    }
    if (input.getKeyDown(hex::Key::Escape)) {
        // The first Escape frees a captured pointer; with the pointer free it opens the pause menu.
        if (input.pointerCaptured()) input.setCaptureSuspended(true);
        else if (hex::Button* b = pauseButton.get(); b && b->object().activeInHierarchy()) b->Press();
    } else if (p->ModePcAndMobile == ControllerMode::PC && input.captureSuspended() &&
               input.getMouseButtonDown(hex::MouseButton::Left)) {
        // A click in the game takes the pointer up again; one on a button, a slider or a panel (the pause
        // panel, the end image, an advert) leaves it free to go on there.
        hex::UiWidget* under = world().system<hex::Ui>().controlAt(input.mousePosition());
        if (!under || dynamic_cast<hex::Joystick*>(under)) input.setCaptureSuspended(false);
    }
}

// A button shown and able to take a touch, pressed as a click on it would press it.
void DesktopControls::pressIfShown(const hex::Ref<hex::Button>& button) {
    hex::Button* b = button.get();
    if (b && b->isActiveAndEnabled() && b->interactable && b->takesInput()) b->Press();
}
