/*
 * Gathers input events in a queue and, once per frame, turns them into the held keys, buttons,
 * touches and axis values that the getters read until the next frame. A button or finger that has
 * already gone down or up in a frame refuses its opposite change; the refused event and those
 * behind it on its channel are carried over in order. The mouse helpers work out positions from
 * the queue as well as the current state, so several calls between two frames add up. Without a
 * touch screen, the left mouse button also drives a touch.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace hex {

namespace {

// Searched in both directions, by keyFromName() and keyName(), and recordings store these names. A
// key added to the enum needs a row here, or keyName() gives "Unknown" for it. Names must stay
// unique and free of blanks, since a recorded line is split at blanks.
constexpr std::pair<Key, std::string_view> kKeyNames[] = {
    {Key::A, "A"},
    {Key::B, "B"},
    {Key::C, "C"},
    {Key::D, "D"},
    {Key::E, "E"},
    {Key::F, "F"},
    {Key::G, "G"},
    {Key::H, "H"},
    {Key::I, "I"},
    {Key::J, "J"},
    {Key::K, "K"},
    {Key::L, "L"},
    {Key::M, "M"},
    {Key::N, "N"},
    {Key::O, "O"},
    {Key::P, "P"},
    {Key::Q, "Q"},
    {Key::R, "R"},
    {Key::S, "S"},
    {Key::T, "T"},
    {Key::U, "U"},
    {Key::V, "V"},
    {Key::W, "W"},
    {Key::X, "X"},
    {Key::Y, "Y"},
    {Key::Z, "Z"},
    {Key::Num0, "0"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
    {Key::Num5, "5"},
    {Key::Num6, "6"},
    {Key::Num7, "7"},
    {Key::Num8, "8"},
    {Key::Num9, "9"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Space, "Space"},
    {Key::Enter, "Enter"},
    {Key::Escape, "Escape"},
    {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
    {Key::Backquote, "Backquote"},
    {Key::LeftShift, "LeftShift"},
    {Key::RightShift, "RightShift"},
    {Key::LeftControl, "LeftControl"},
    {Key::RightControl, "RightControl"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
};

float sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// Returns the target itself once it is within one step, so the value neither overshoots nor
// trembles around it. With a step of 0.05, 0.5 moves toward 1 as 0.55, and 0.97 lands on exactly
// 1.
float moveToward(float value, float target, float maxStep) {
    if (std::fabs(target - value) <= maxStep) return target;
    return value + sign(target - value) * maxStep;
}

// Cuts the centre out without rescaling the rest: 0.19 reads 0, while 0.2 still reads 0.2.
float withoutDeadZone(float stick) {
    return std::fabs(stick) < Input::kStickDeadZone ? 0.0f : stick;
}

// Where a value fixed for a named axis is kept: the walking axes are a stick's, -1 to 1; the looking ones
// what the largest movement of the pointer in a frame gives.
float axisWithinRange(std::string_view axis, float value) {
    // For the looking axes this comes to 16384 * 0.015 = 245.76; any other name, known or not,
    // gets 1.
    const float most =
        axis == "Mouse X" || axis == "Mouse Y" ? Input::kMostPointerMotion * Input::kMouseAxisPerPixel : 1.0f;
    return std::clamp(value, -most, most);
}

// The first number is the kind of device and keeps finger 3 apart from key 3. A finger's moves
// share the channel of its down and up, so they cannot overtake one that waits. Pointer moves,
// stick values and axis overrides have no channel, because apply() never refuses them.
std::optional<Input::Channel> channelOf(const InputEvent& e) {
    return std::visit(
        [](const auto& x) -> std::optional<Input::Channel> {
            using Channel = Input::Channel;
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, InputEvent::TouchDown> ||
                          std::is_same_v<T, InputEvent::TouchMove> || std::is_same_v<T, InputEvent::TouchUp>)
                return Channel{0, x.fingerId};
            else if constexpr (std::is_same_v<T, InputEvent::KeyChange>)
                return Channel{1, int(x.key)};
            else if constexpr (std::is_same_v<T, InputEvent::MouseButtonChange>)
                return Channel{2, int(x.button)};
            else if constexpr (std::is_same_v<T, InputEvent::GamepadButtonChange>)
                return Channel{3, int(x.button)};
            else
                return std::nullopt;
        },
        e.what);
}

} // namespace

Key keyFromName(std::string_view name) {
    for (const auto& [key, n] : kKeyNames)
        if (n == name) return key;
    return Key::Unknown;
}

std::string_view keyName(Key key) {
    for (const auto& [k, n] : kKeyNames)
        if (k == key) return n;
    return "Unknown";
}

Input::Input(World& world) : world_(world) {}

// Tells the tap which frame start will apply an event queued now. During frame 7, before
// frameBegin() has run, begunFrame_ is still an earlier frame and the late mark is dropped;
// afterwards the mark stays and means the start of frame 8.
FramePoint Input::takesEffect() const {
    FramePoint at = world_.framePoint();
    // Inside a frame whose start has not applied the queue yet (an engine part that runs before this one),
    // the event still counts for this frame.
    if (at.late && begunFrame_ != at.frame) at.late = false;
    return at;
}

void Input::push(InputEvent event) {
    // The tap must be told first: the next line moves the event away.
    if (tap_) tap_->inputQueued(event, takesEffect());
    queue_.push_back(std::move(event));
}

void Input::setTouchScreenPresent(bool present) {
    // Setting the same value again is not reported to the tap. A change is made at once rather
    // than queued, but apply() reads the flag while frameBegin() drains the queue, so it bears on
    // the same frame as events queued now.
    if (present == touchScreen_) return;
    touchScreen_ = present;
    if (tap_) tap_->touchScreenChanged(present, takesEffect());
}

void Input::touchUp(int fingerId) {
    const Touch* t = findTouch(fingerId);
    touchUp(fingerId, t ? t->position : Vec2(0));
}

// Later events overwrite earlier ones, so the last queued position wins. Button changes count too,
// since they carry a position of their own.
Vec2 Input::queuedMousePosition() const {
    Vec2 at = mousePosition_;
    for (const auto& e : queue_) {
        if (auto* m = std::get_if<InputEvent::MouseMove>(&e.what)) at = m->position;
        if (auto* b = std::get_if<InputEvent::MouseButtonChange>(&e.what)) at = b->position;
    }
    return at;
}

void Input::mouseMoveTo(Vec2 position) {
    // Measuring from the queued position keeps the summed motion right. From (10, 0), moves to
    // (30, 0) and then (50, 0) give motions of 20 and 20; measured from the current state they
    // would be 20 and 40.
    push({InputEvent::MouseMove{position, position - queuedMousePosition()}});
}

void Input::mouseMoveBy(Vec2 motion) {
    push({InputEvent::MouseMove{queuedMousePosition(), motion}});
}

void Input::mouseButton(MouseButton button, bool down) {
    push({InputEvent::MouseButtonChange{button, down, queuedMousePosition()}});
}

const Touch* Input::findTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::frameBegin() {
    // From here on takesEffect() counts late events of this frame for the next one.
    begunFrame_ = world_.clock().frameCount;
    // Touches that ended last frame are gone; the others start the frame still.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    touchStart_.clear();
    // Remembers where each surviving touch stood, so that its movement can be taken over the whole
    // frame below.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        touchStart_.push_back({t.fingerId, t.position});
    }
    // Clears the down and up marks but not what is held. This has to come before the queue is
    // applied, because a button with a mark still set refuses changes.
    keys_.newFrame();
    mouse_.newFrame();
    pad_.newFrame();
    mouseMotion_ = Vec2(0);

    // The queue's storage is kept from frame to frame: a frame of input allocates nothing.
    waiting_.clear();
    heldChannels_.clear();
    auto isHeld = [&](const Channel& c) {
        return std::find(heldChannels_.begin(), heldChannels_.end(), c) != heldChannels_.end();
    };
    // Suppose the queue holds a lift, a new down and a move of finger 1, which is resting. The
    // lift applies, the down is refused and its channel noted, and the move then waits untried.
    // Without that note the move would reach the ended touch and be lost.
    for (auto& e : queue_) {
        const auto channel = channelOf(e);
        if (channel && isHeld(*channel)) {
            waiting_.push_back(std::move(e));
            continue;
        }
        if (!apply(e)) {
            if (channel) heldChannels_.push_back(*channel);
            waiting_.push_back(std::move(e));
        }
    }
    // The waiting events now head the queue, in their old order and ahead of whatever is pushed
    // before the next frame.
    std::swap(queue_, waiting_);
    waiting_.clear();

    // Done once the queue is drained, so several moves in a frame make one delta. A touch that
    // began this frame has no start position and gets a delta of 0. Only Stationary turns into
    // Moved, which leaves Began and Ended visible to the game.
    for (Touch& t : touches_) {
        auto start = std::find_if(touchStart_.begin(), touchStart_.end(),
                                  [&](const auto& s) { return s.first == t.fingerId; });
        t.deltaPosition = start == touchStart_.end() ? Vec2(0) : t.position - start->second;
        if (t.phase == TouchPhase::Stationary && t.deltaPosition != Vec2(0)) t.phase = TouchPhase::Moved;
    }
    // Comes after the queue, so a key pressed this frame already moves its axis.
    updateAxes(world_.clock().unscaledDeltaTime);
}

// True means the event is used up, even if it changed nothing; false means it must be offered
// again next frame.
bool Input::apply(const InputEvent& event) {
    return std::visit(
        [this](const auto& e) -> bool {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, InputEvent::TouchDown>) {
                return applyTouchDown(e.fingerId, e.position);
            } else if constexpr (std::is_same_v<T, InputEvent::TouchMove>) {
                return applyTouchMove(e.fingerId, e.position);
            } else if constexpr (std::is_same_v<T, InputEvent::TouchUp>) {
                return applyTouchUp(e.fingerId, e.position);
            } else if constexpr (std::is_same_v<T, InputEvent::MouseMove>) {
                mousePosition_ = e.position;
                // The sum is clamped after each event, so it stays within range however many
                // arrive in one frame.
                mouseMotion_ =
                    glm::clamp(mouseMotion_ + e.motion, Vec2(-kMostPointerMotion), Vec2(kMostPointerMotion));
                if (!touchScreen_ && mouse_.held[index(MouseButton::Left)])
                    applyTouchMove(kMouseFingerId, e.position);
                return true;
            } else if constexpr (std::is_same_v<T, InputEvent::MouseButtonChange>) {
                mousePosition_ = e.position;
                // The button is tried before the touch it stands for, so when the button has to
                // wait, the touch waits too.
                if (!mouse_.apply(index(e.button), e.down)) return false;
                if (!touchScreen_ && e.button == MouseButton::Left) {
                    if (e.down)
                        applyTouchDown(kMouseFingerId, e.position);
                    else
                        applyTouchUp(kMouseFingerId, e.position);
                }
                return true;
            } else if constexpr (std::is_same_v<T, InputEvent::KeyChange>) {
                // An unknown key is used up without touching the state, so getKey(Key::Unknown)
                // stays false.
                return e.key == Key::Unknown || keys_.apply(index(e.key), e.down);
            } else if constexpr (std::is_same_v<T, InputEvent::GamepadAxisChange>) {
                padAxes_[index(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
                return true;
            } else if constexpr (std::is_same_v<T, InputEvent::GamepadButtonChange>) {
                return pad_.apply(index(e.button), e.down);
            } else {
                // What remains is AxisOverride. Setting "Horizontal" to 5 stores 1, and the value
                // holds from frame to frame until it is released.
                if (e.value)
                    overrides_[e.axis] = axisWithinRange(e.axis, *e.value);
                else
                    overrides_.erase(e.axis);
                return true;
            }
        },
        event.what);
}

// Keeps one entry per finger id. Touches that ended this frame still take up a place until the
// next frame begins.
bool Input::applyTouchDown(int id, Vec2 position) {
    for (Touch& t : touches_) {
        if (t.fingerId != id) continue;
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended) return false; // next frame
        t.position = position; // a second "down" of a finger that is already down: just a move
        return true;
    }
    // Past the fingers a screen tracks, a finger is not seen at all (nor its moves, nor its lifting).
    if (touches_.size() < kMostTouches) touches_.push_back(Touch{id, position, Vec2(0), TouchPhase::Began});
    return true;
}

// A move of a finger that is unknown or has ended is dropped. The phase is left alone here;
// frameBegin() sets it from the total movement.
bool Input::applyTouchMove(int id, Vec2 position) {
    for (Touch& t : touches_)
        if (t.fingerId == id && t.phase != TouchPhase::Ended) t.position = position;
    return true;
}

// The lifting position counts toward the touch's last delta, and a second lift in the same frame
// is used up without effect.
bool Input::applyTouchUp(int id, Vec2 position) {
    for (Touch& t : touches_) {
        if (t.fingerId != id) continue;
        if (t.phase == TouchPhase::Began)
            return false; // a tap between two frames: began now, ends next frame
        if (t.phase == TouchPhase::Ended) return true;
        t.position = position;
        t.phase = TouchPhase::Ended;
        return true;
    }
    return true; // a finger we never saw go down
}

// Opposite keys cancel out and doubled keys do not add up: D with Right gives 1, D with A gives 0.
float Input::keyboardTarget(Key negative, Key positive, Key negative2, Key positive2) const {
    float target = 0;
    if (getKey(positive) || getKey(positive2)) target += 1;
    if (getKey(negative) || getKey(negative2)) target -= 1;
    return target;
}

void Input::updateAxes(float dt) {
    // Each keyboard axis moves toward its target at a fixed speed; pushing the other way first snaps
    // it to 0, so a change of direction is immediate.
    auto ramp = [dt](float& value, float target) {
        // At 60 frames a second a step is 0.05: pressing A with the axis at 1 gives 0 and then
        // -0.05 in the same frame. Letting go has a target of 0 and skips the snap, so the axis
        // glides back from 1 in a third of a second.
        if (target != 0 && value != 0 && sign(target) != sign(value)) value = 0;
        value = moveToward(value, target, kAxisSpeed * dt);
    };
    ramp(horizontal_, keyboardTarget(Key::A, Key::D, Key::Left, Key::Right));
    ramp(vertical_, keyboardTarget(Key::S, Key::W, Key::Down, Key::Up));
}

float Input::getAxis(std::string_view name) {
    // An override comes before the name is checked, so a script can fix an axis that has no device
    // behind it without a log line.
    if (auto o = overrides_.find(name); o != overrides_.end()) return o->second;
    // A pushed stick and the keyboard: the stronger one counts.
    auto stronger = [](float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; };
    // Taking the stronger value instead of the sum keeps the result within -1 to 1. The keyboard
    // wins a tie.
    if (name == "Horizontal")
        return stronger(horizontal_, withoutDeadZone(gamepadAxisValue(GamepadAxis::LeftX)));
    if (name == "Vertical") return stronger(vertical_, withoutDeadZone(gamepadAxisValue(GamepadAxis::LeftY)));
    const float dt = world_.clock().unscaledDeltaTime;
    // A pointer the game hides for looking, but that the player let go of, turns nothing.
    const Vec2 pointer = (!cursorVisible_ && captureSuspended_) ? Vec2(0) : mouseMotion_;
    // The pointer's motion is already a distance for this frame, while the stick gives a speed and
    // needs the frame time. 100 pixels give 1.5; a fully pushed stick gives 0.3 in a sixtieth of a
    // second.
    if (name == "Mouse X")
        return pointer.x * kMouseAxisPerPixel +
               withoutDeadZone(gamepadAxisValue(GamepadAxis::RightX)) * kStickLookRate * dt;
    if (name == "Mouse Y")
        return pointer.y * kMouseAxisPerPixel +
               withoutDeadZone(gamepadAxisValue(GamepadAxis::RightY)) * kStickLookRate * dt;
    if (std::find(unknownAxesReported_.begin(), unknownAxesReported_.end(), name) ==
        unknownAxesReported_.end()) {
        unknownAxesReported_.emplace_back(name);
        world_.log().write("Input: no axis named \"" + std::string(name) +
                           "\" (known: Horizontal, Vertical, Mouse X, Mouse Y); it reads 0");
    }
    return 0;
}

} // namespace hex
