#pragma once
// Player input: touches, the mouse, the keyboard, a gamepad and the named axes, as one state per frame.
//
// Everything that happens between two frames (window events, or events injected by tests and console
// scripts) is queued as an InputEvent; frameBegin() turns the queue into this frame's state, before any
// behaviour runs. Real and injected input take the same path, so a test sees what a player would cause.
//
// Screen positions are pixels with the origin at the bottom left; y grows upward.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

union SDL_Event;

namespace hex {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};      // pixels, bottom-left origin
    Vec2 deltaPosition{0}; // movement since the last frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Backquote,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};
// "W", "Left", "Space", "F11", ... (the names above); Key::Unknown for anything else.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);

enum class MouseButton { Left, Right, Middle, Count };

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// One thing that happened between two frames.
struct InputEvent {
    struct TouchDown {
        int fingerId;
        Vec2 position;
    };
    struct TouchMove {
        int fingerId;
        Vec2 position;
    };
    struct TouchUp {
        int fingerId;
        Vec2 position;
    };
    // `motion` is the pointer's own movement (pixels, right and up positive); it differs from the change
    // of `position` while the pointer is captured for looking.
    struct MouseMove {
        Vec2 position;
        Vec2 motion;
    };
    struct MouseButtonChange {
        MouseButton button;
        bool down;
        Vec2 position;
    };
    struct KeyChange {
        Key key;
        bool down;
    };
    struct GamepadAxisChange {
        GamepadAxis axis;
        float value;
    }; // -1..1 (triggers 0..1); stick y up positive
    struct GamepadButtonChange {
        GamepadButton button;
        bool down;
    };
    // Fixes a named axis to a value (tests, scripts); no value gives the axis back to the devices.
    struct AxisOverride {
        std::string axis;
        std::optional<float> value;
    };

    std::variant<TouchDown, TouchMove, TouchUp, MouseMove, MouseButtonChange, KeyChange, GamepadAxisChange,
                 GamepadButtonChange, AxisOverride>
        what;
};

// Sees every input event as it is queued, and each change of the touch screen's presence, with the point
// of the frames where it takes effect: before a frame (its start applies the queue) or late in one (the
// next frame's start applies it). A recording keeps them (docs/replays.md).
class InputTap {
  public:
    virtual ~InputTap() = default;
    virtual void inputQueued(const InputEvent& event, FramePoint at) = 0;
    virtual void touchScreenChanged(bool present, FramePoint at) = 0;
};

class Input : public Subsystem {
  public:
    // How fast the keyboard axes move toward their target, units per second of real time.
    static constexpr float kAxisSpeed = 3.0f;
    // "Mouse X"/"Mouse Y" per pixel of pointer movement: at the player's default look speed of 10 a pixel
    // turns the view 0.15 degrees, a comfortable pace for a desk mouse.
    static constexpr float kMouseAxisPerPixel = 0.015f;
    // "Mouse X"/"Mouse Y" per second with the right stick fully pushed.
    static constexpr float kStickLookRate = 18.0f;
    // Stick values nearer the centre than this count as 0 (worn sticks never rest at exactly 0).
    static constexpr float kStickDeadZone = 0.2f;
    // The finger id of the mouse when it stands in for a finger.
    static constexpr int kMouseFingerId = 0;
    // Fingers held at once: a touch screen tracks ten; those beyond are ignored until one lifts.
    static constexpr std::size_t kMostTouches = 32;
    // The pointer's movement in one frame is taken within this many pixels each way (a screen's side at
    // most), so that "Mouse X" and "Mouse Y" stay finite whatever events arrive.
    static constexpr float kMostPointerMotion = 16384;

    explicit Input(World& world);

    void frameBegin() override;

    // Events that stand in a queue behind one another: a touch, a key, a button. When one of them must
    // wait for the next frame, the ones behind it on the same channel wait too, so their order is kept.
    using Channel = std::pair<int, int>;

    // --- events: from the window ...
    void handleEvent(const SDL_Event& event);
    // ... or injected (tests, console scripts); they take effect at the next frame, like real ones.
    void push(InputEvent event);
    void touchDown(int fingerId, Vec2 position) { push({InputEvent::TouchDown{fingerId, position}}); }
    void touchMove(int fingerId, Vec2 position) { push({InputEvent::TouchMove{fingerId, position}}); }
    void touchUp(int fingerId, Vec2 position) { push({InputEvent::TouchUp{fingerId, position}}); }
    void touchUp(int fingerId);
    void mouseMoveTo(Vec2 position); // the pointer moves to a position (its motion is the difference)
    void mouseMoveBy(Vec2 motion);   // captured pointer: motion only, the position stays
    void mouseButton(MouseButton button, bool down);
    void keyDown(Key key) { push({InputEvent::KeyChange{key, true}}); }
    void keyUp(Key key) { push({InputEvent::KeyChange{key, false}}); }
    void gamepadAxis(GamepadAxis axis, float value) { push({InputEvent::GamepadAxisChange{axis, value}}); }
    void gamepadButton(GamepadButton button, bool down) {
        push({InputEvent::GamepadButtonChange{button, down}});
    }
    void setAxis(std::string axis, float value) { push({InputEvent::AxisOverride{std::move(axis), value}}); }
    void releaseAxis(std::string axis) { push({InputEvent::AxisOverride{std::move(axis), std::nullopt}}); }

    // --- this frame's state
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }
    const Touch* findTouch(int fingerId) const;

    bool getKey(Key k) const { return keys_.held[index(k)]; }
    bool getKeyDown(Key k) const { return keys_.down[index(k)]; }
    bool getKeyUp(Key k) const { return keys_.up[index(k)]; }
    bool getMouseButton(MouseButton b) const { return mouse_.held[index(b)]; }
    bool getMouseButtonDown(MouseButton b) const { return mouse_.down[index(b)]; }
    bool getMouseButtonUp(MouseButton b) const { return mouse_.up[index(b)]; }
    bool getGamepadButton(GamepadButton b) const { return pad_.held[index(b)]; }
    bool getGamepadButtonDown(GamepadButton b) const { return pad_.down[index(b)]; }
    float gamepadAxisValue(GamepadAxis a) const { return padAxes_[index(a)]; }
    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseMotion() const { return mouseMotion_; } // pixels since the last frame

    // "Horizontal", "Vertical", "Mouse X", "Mouse Y". An unknown name reads 0 and is logged once. A value
    // fixed for an axis (setAxis) is taken within its range: -1 to 1 for the two walking axes, what the
    // largest pointer movement gives for the two looking ones.
    float getAxis(std::string_view name);

    // --- the system cursor. Hidden means the pointer is captured for looking: the window reads
    // pointerCaptured() every frame and switches relative mouse mode to match.
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }
    bool pointerCaptured() const { return !cursorVisible_ && !captureSuspended_; }
    // The player let go of the pointer (Escape) while the game keeps the cursor hidden: the pointer is
    // free and "Mouse X"/"Mouse Y" read only the gamepad until the capture is taken up again (a click).
    void setCaptureSuspended(bool suspended) { captureSuspended_ = suspended; }
    bool captureSuspended() const { return captureSuspended_; }

    // Where a touch screen exists the mouse is not a finger. The window sets this from the devices it
    // finds; the first real touch sets it too.
    void setTouchScreenPresent(bool present);
    bool touchScreenPresent() const { return touchScreen_; }

    // One tap at a time (nullptr: none); it must outlive its place here.
    void setTap(InputTap* tap) { tap_ = tap; }

  private:
    template <class E> static std::size_t index(E e) { return static_cast<std::size_t>(e); }

    template <std::size_t N> struct ButtonSet {
        std::array<bool, N> held{}, down{}, up{};
        void newFrame() {
            down.fill(false);
            up.fill(false);
        }
        // False when this button already changed this frame: the change waits for the next frame, so
        // a press and release between two frames still shows as one frame down, then up.
        bool apply(std::size_t i, bool isDown) {
            if (down[i] || up[i]) return false;
            if (isDown == held[i]) return true;
            held[i] = isDown;
            (isDown ? down : up)[i] = true;
            return true;
        }
    };

    // Where the pointer will be once the events queued so far are applied.
    Vec2 queuedMousePosition() const;
    bool apply(const InputEvent& e);
    bool applyTouchDown(int id, Vec2 position);
    bool applyTouchMove(int id, Vec2 position);
    bool applyTouchUp(int id, Vec2 position);
    void updateAxes(float dt);
    float keyboardTarget(Key negative, Key positive, Key negative2, Key positive2) const;

    World& world_;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> waiting_;   // events that wait for the next frame (storage kept)
    std::vector<Channel> heldChannels_; // channels whose events wait this frame (storage kept)
    std::vector<Touch> touches_;
    std::vector<std::pair<int, Vec2>> touchStart_; // each touch's position at the start of this frame
    ButtonSet<std::size_t(Key::Count)> keys_;
    ButtonSet<std::size_t(MouseButton::Count)> mouse_;
    ButtonSet<std::size_t(GamepadButton::Count)> pad_;
    std::array<float, std::size_t(GamepadAxis::Count)> padAxes_{};
    Vec2 mousePosition_{0};
    Vec2 mouseMotion_{0};
    Vec2 pendingMotion_{0};
    float horizontal_ = 0, vertical_ = 0;
    std::map<std::string, float, std::less<>> overrides_;
    std::vector<std::string> unknownAxesReported_;
    bool cursorVisible_ = true;
    bool captureSuspended_ = false;
    bool touchScreen_ = false;
    std::map<std::int64_t, int> sdlFingers_; // SDL's finger ids to small finger ids
    InputTap* tap_ = nullptr;
    std::int64_t begunFrame_ = -1; // the frame whose start applied the queue last
    FramePoint takesEffect() const;
};

} // namespace hex
