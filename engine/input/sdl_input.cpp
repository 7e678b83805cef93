// Translation of SDL's window events into input events. SDL measures from the top left; the game
// measures from the bottom left, so every y is turned over against the screen height.
#include <SDL.h>

#include <algorithm>

#include "engine/input/input.h"

namespace hex {

namespace {

// Turns one SDL event at a time into the game's own input records. The small lookup functions map
// SDL's keys, buttons and axes to the engine's enums, and handleEvent leaves out whatever they
// have no answer for. Mouse and key events are pushed as InputEvent values, while touch and
// gamepad events go through the methods that take plain ids and values. Positions are turned over
// against the world's current screen height. The map sdlFingers_ lasts between calls, tying each
// SDL finger to a small id from its press to its release or to the loss of focus.
Key keyOf(SDL_Keycode k) {
    // The three ranges are mapped by offset, so the enumerators of Key from A, Num0 and F1 onwards
    // must stay contiguous and in SDL's order: SDLK_c is two past SDLK_a and becomes two past
    // Key::A.
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_BACKQUOTE:
        return Key::Backquote;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    default:
        return Key::Unknown;
    }
}

// Buttons beyond these three, such as the side buttons, give nullopt and so cause no event.
std::optional<MouseButton> mouseButtonOf(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

std::optional<GamepadAxis> padAxisOf(Uint8 a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return GamepadAxis::RightTrigger;
    default:
        return std::nullopt;
    }
}

std::optional<GamepadButton> padButtonOf(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

} // namespace

void Input::handleEvent(const SDL_Event& event) {
    // Read anew for each event, so a change of screen size takes effect with the next one.
    const float height = float(world_.screen().height);
    const float width = float(world_.screen().width);
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break; // SDL's copy of a touch
        // On a height of 720, SDL's y of 20 becomes 700. The relative motion only changes sign,
        // since a difference does not depend on where the origin lies.
        push({InputEvent::MouseMove{Vec2(event.motion.x, height - float(event.motion.y)),
                                    Vec2(event.motion.xrel, -float(event.motion.yrel))}});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        if (auto b = mouseButtonOf(event.button.button))
            push({InputEvent::MouseButtonChange{*b, event.type == SDL_MOUSEBUTTONDOWN,
                                                Vec2(event.button.x, height - float(event.button.y))}});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key makes SDL send further key-down events; only the first press may count as a
        // change.
        if (event.key.repeat) break;
        if (Key k = keyOf(event.key.keysym.sym); k != Key::Unknown)
            push({InputEvent::KeyChange{k, event.type == SDL_KEYDOWN}});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        setTouchScreenPresent(true);
        // SDL gives finger positions as fractions of the window, so they are scaled here: y 0.25
        // on a height of 720 becomes 540.
        const Vec2 at(event.tfinger.x * width, (1.0f - event.tfinger.y) * height);
        auto found = sdlFingers_.find(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN && found == sdlFingers_.end()) {
            // The smallest id no finger uses, as phones number their fingers.
            int id = 0;
            // With ids 0 and 1 in use and 0 then lifted, the next finger gets 0 again while the
            // other keeps 1.
            while (std::any_of(sdlFingers_.begin(), sdlFingers_.end(),
                               [id](const auto& f) { return f.second == id; }))
                ++id;
            found = sdlFingers_.emplace(event.tfinger.fingerId, id).first;
        }
        // Reached by a motion or release whose press is not in the map, for example a finger still
        // down when the focus was lost and the map cleared. It is ignored until it is pressed
        // again.
        if (found == sdlFingers_.end()) break;
        const int id = found->second;
        if (event.type == SDL_FINGERDOWN)
            touchDown(id, at);
        else if (event.type == SDL_FINGERMOTION)
            touchMove(id, at);
        else {
            touchUp(id, at);
            // Frees the id for the next finger; a release that left its entry behind would keep
            // that id taken.
            sdlFingers_.erase(found);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // SDL sends axis and button events only for controllers that have been opened.
        SDL_GameControllerOpen(event.cdevice.which);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (auto a = padAxisOf(event.caxis.axis)) {
            // The raw range is uneven, -32768 to 32767, so full negative travel divides to just
            // below -1 and is clamped. Triggers run from 0 to 1.
            float v = std::clamp(float(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
            if (*a == GamepadAxis::LeftY || *a == GamepadAxis::RightY) v = -v; // up is positive here
            gamepadAxis(*a, v);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto b = padButtonOf(event.cbutton.button))
            gamepadButton(*b, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_WINDOWEVENT:
        // Keys and buttons released while another window has the focus never reach us: let go of
        // everything now, so nothing stays held.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The index into held is the enum's own value, so it can be cast straight back to a
            // Key; the mouse buttons below work the same way.
            for (std::size_t k = 0; k < keys_.held.size(); ++k)
                if (keys_.held[k]) keyUp(Key(k));
            for (std::size_t b = 0; b < mouse_.held.size(); ++b)
                if (mouse_.held[b]) mouseButton(MouseButton(b), false);
            for (const Touch& t : touches_)
                if (t.phase != TouchPhase::Ended && (touchScreen_ || t.fingerId != kMouseFingerId))
                    touchUp(t.fingerId);
            sdlFingers_.clear();
        }
        break;
    default:
        break;
    }
}

} // namespace hex
