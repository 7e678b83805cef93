#include "game/player/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/widgets.h"

bool DesktopControls::modeChosen = false;
ControllerMode DesktopControls::chosenMode = ControllerMode::Android;
bool DesktopControls::hintShown = false;

HEX_DESCRIBE(DesktopControls) {
    c.field("player", &DesktopControls::player).required();
    c.field("hint", &DesktopControls::hint);
    c.field("hintLabel", &DesktopControls::hintLabel);
    c.field("touchHint", &DesktopControls::touchHint);
    c.field("keyboardHint", &DesktopControls::keyboardHint);
    c.field("hintSeconds", &DesktopControls::hintSeconds);
    c.field("pauseButton", &DesktopControls::pauseButton);
    c.field("useButton", &DesktopControls::useButton).required();
    c.field("dropButton", &DesktopControls::dropButton).required();
    c.field("crouchButton", &DesktopControls::crouchButton);
    c.field("specialButton", &DesktopControls::specialButton);
    c.field("holdButtons", &DesktopControls::holdButtons);
    c.field("panels", &DesktopControls::panels);
}

namespace {

// The keys of the keyboard-and-mouse mode and the on-screen button each presses (F: see holdButtons).
struct KeyButton {
    hex::Key key;
    hex::Ref<hex::Button> DesktopControls::*button;
};
const KeyButton kKeys[] = {
    {hex::Key::E, &DesktopControls::useButton},     {hex::Key::G, &DesktopControls::dropButton},
    {hex::Key::C, &DesktopControls::crouchButton},  {hex::Key::LeftControl, &DesktopControls::crouchButton},
    {hex::Key::Q, &DesktopControls::specialButton},
};
constexpr hex::Key kHoldKey = hex::Key::F;

} // namespace

void DesktopControls::Start() {
    if (auto* h = hint.get()) h->setActive(false);
}

void DesktopControls::switchTo(Player& p, ControllerMode mode) {
    p.ModePcAndMobile = mode;
    modeChosen = true;
    chosenMode = mode;
    auto& input = world().system<hex::Input>();
    input.setCaptureSuspended(panelUp_); // captured for looking, unless a panel of buttons is up
    if (mode == ControllerMode::Android) input.setCursorVisible(true);
}

void DesktopControls::showMode(ControllerMode mode) {
    shownMode_ = mode;
    modeShown_ = true;
    if (InputBoss* boss = InputBoss::instance.get())
        if (hex::Joystick* stick = boss->joystickMobile.get())
            stick->setEnabled(mode == ControllerMode::Android);
    const std::string& line = mode == ControllerMode::PC ? keyboardHint : touchHint;
    if (hex::Text* label = hintLabel.get(); label && !line.empty()) label->text = line;
}

bool DesktopControls::anyPanelUp() const {
    for (const auto& panel : panels)
        if (const hex::SceneObject* o = panel.get(); o && o->activeInHierarchy()) return true;
    return false;
}

void DesktopControls::Update() {
    Player* p = player.get();
    if (!p) return;
    auto& input = world().system<hex::Input>();
    // The run's choice holds from the player's first frame on (his own start-up sets the touch mode).
    if (modeChosen && p->ModePcAndMobile != chosenMode) p->ModePcAndMobile = chosenMode;
    if (input.getKeyDown(hex::Key::Tab))
        switchTo(*p, p->ModePcAndMobile == ControllerMode::PC ? ControllerMode::Android : ControllerMode::PC);
    if (p->ModePcAndMobile == ControllerMode::Android) {
        const float stick = std::max({std::fabs(input.gamepadAxisValue(hex::GamepadAxis::LeftX)),
                                      std::fabs(input.gamepadAxisValue(hex::GamepadAxis::LeftY)),
                                      std::fabs(input.gamepadAxisValue(hex::GamepadAxis::RightX)),
                                      std::fabs(input.gamepadAxisValue(hex::GamepadAxis::RightY))});
        if (stick > 0.5f) switchTo(*p, ControllerMode::PC);
    }
    const bool keyboard = p->ModePcAndMobile == ControllerMode::PC;
    if (!modeShown_ || shownMode_ != p->ModePcAndMobile) showMode(p->ModePcAndMobile);

    // The hint: once in the run, from the player's first frame, for its seconds of real time.
    const double now = world().clock().unscaledTime;
    if (!hintShown && p->isActiveAndEnabled()) {
        hintShown = true;
        if (auto* h = hint.get()) {
            h->setActive(true);
            hintUntil_ = now + hintSeconds;
        }
    }
    if (hintUntil_ >= 0 && now >= hintUntil_) {
        if (auto* h = hint.get()) h->setActive(false);
        hintUntil_ = -1;
    }

    // A panel of buttons that comes up lets go of the pointer; when it goes, the pointer is taken again.
    if (const bool up = anyPanelUp(); up != panelUp_) {
        panelUp_ = up;
        if (keyboard) input.setCaptureSuspended(up);
    }

    if (keyboard) {
        for (const KeyButton& k : kKeys)
            if (input.getKeyDown(k.key)) pressIfShown(this->*k.button);
        if (input.getKeyDown(kHoldKey))
            for (const auto& hold : holdButtons)
                if (pressIfShown(hold)) break;
    }
    if (input.getKeyDown(hex::Key::Escape)) {
        // The first Escape frees a captured pointer; with the pointer free it opens the pause menu.
        if (input.pointerCaptured())
            input.setCaptureSuspended(true);
        else
            pressIfShown(pauseButton);
    } else if (keyboard && !panelUp_ && input.captureSuspended() &&
               input.getMouseButtonDown(hex::MouseButton::Left)) {
        // A click in the game takes the pointer up again; one on a button, a slider or a panel (an advert)
        // leaves it free to go on there.
        hex::UiWidget* under = world().system<hex::Ui>().controlAt(input.mousePosition());
        if (!under || dynamic_cast<hex::Joystick*>(under)) input.setCaptureSuspended(false);
    }
}

// A button pressed as a tap on its middle would press it: only while shown, switched on and on top.
bool DesktopControls::pressIfShown(const hex::Ref<hex::Button>& button) {
    hex::Button* b = button.get();
    if (!b || !world().system<hex::Ui>().tapReaches(*b)) return false;
    b->Press();
    return true;
}
