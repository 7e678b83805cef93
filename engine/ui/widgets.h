#pragma once
// The interface's elements. Each sits on a scene object under a Canvas and is placed by that object's
// UiRect. Sizes (font size, corner radius, joystick radius) are layout units, scaled with the canvas.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite.h"
#include "engine/ui/ui.h"

namespace hex {

// A text label. Long text wraps at the rect's width; the lines are centred vertically in the rect.
class Text : public UiWidget {
    HEX_CLASS(Text)
  public:
    std::string text;
    float fontSize = 36;
    Color color{1, 1, 1, 1}; // opacity in the alpha
    TextAlign alignment = TextAlign::Center;
    bool shadow = true; // a soft dark copy behind, so it reads over a bright or busy picture

    void draw(DrawContext& ctx) const override;

  private:
    // The text wrapped into lines, kept until the text, its size or its width changes.
    mutable std::vector<std::string> lines_;
    mutable std::string wrapped_;
    mutable float wrappedSize_ = -1, wrappedWidth_ = -1;
};

// A picture (a sprite tinted by the colour) or, without a sprite, a plain coloured shape.
// Switching the component off (setEnabled(false)) stops drawing it; buttons on its object then take no
// touches either.
class Image : public UiWidget {
    HEX_CLASS(Image)
  public:
    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    bool raycastTarget = false; // blocks touches: they count as over a control and reach nothing below
    float cornerRadius = 0;     // for the plain shape
    bool circle = false;        // the plain shape is a circle (or a pill for a long rect)
    bool preserveAspect = true; // the sprite keeps its proportions, centred in the rect

    bool takesInput() const override { return raycastTarget; }
    void draw(DrawContext& ctx) const override;
};

// A background that holds other elements (a menu page, the shop) and blocks the touches on it.
class Panel : public UiWidget {
    HEX_CLASS(Panel)
  public:
    Color color{0.05f, 0.05f, 0.08f, 0.85f};
    float cornerRadius = 28;

    bool takesInput() const override { return true; }
    void draw(DrawContext& ctx) const override;
};

// Calls an operation named in the scene file when a touch that began on it lifts on it.
// `target` is an object ("@Path", the first of its components that has the operation) or one component
// ("@Path:Class"). Further calls, in order, come from `thenTargets`/`thenOperations`.
// While held it darkens what its object and children draw (pressedColor), and it fades while not
// interactable. A switched-off Image on its own object makes it untouchable.
class Button : public UiWidget {
    HEX_CLASS(Button)
  public:
    Ref<Component> target;
    std::string operation;
    std::vector<Ref<Component>> thenTargets;
    std::vector<std::string> thenOperations;
    bool interactable = true;
    // A game controller button that presses it too ("A", "B", "X", "Y", "Start", ...; empty: none).
    std::string gamepadButton;
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};
    Color disabledColor{1, 1, 1, 0.45f};

    // Runs the operations now, as a press does.
    void Press();
    bool pressed() const { return holding_ && fingerInside_; }

    bool takesInput() const override;
    bool onlyBlocks() const override { return false; }
    bool pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;
    void pointerCancel() override { holding_ = false; }
    Color tint() const override;

  private:
    void call(const Ref<Component>& to, const std::string& op);
    bool holding_ = false;
    bool fingerInside_ = false;
};

// A horizontal slider from minValue to maxValue; the finger sets the value along the rect's width.
class Slider : public UiWidget {
    HEX_CLASS(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Color trackColor{1, 1, 1, 0.25f};
    Color fillColor{0.95f, 0.75f, 0.3f, 0.95f};
    Color handleColor{1, 1, 1, 1};

    // Sets the value, kept within the range (and rounded for whole numbers).
    void setValue(float v);
    float normalizedValue() const;

    bool takesInput() const override { return true; }
    bool onlyBlocks() const override { return false; }
    void draw(DrawContext& ctx) const override;
    bool pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;

  private:
    void follow(const PointerEvent& e);
};

enum class JoystickAxes { Both, Horizontal, Vertical };

// The floating on-screen joystick. Its rect is the area where it wakes: a finger that begins there puts
// the joystick's centre under it; the knob follows the finger within `radius`. Horizontal() and
// Vertical() give -1..1; with snapX/snapY an axis reads only -1, 0 or 1 by the direction of the push
// (eight directions). Pushes shorter than deadZone (0..1 of the radius) read 0.
class Joystick : public UiWidget {
    HEX_CLASS(Joystick)
  public:
    float radius = 110;
    float deadZone = 0;
    JoystickAxes axisOptions = JoystickAxes::Both;
    bool snapX = false;
    bool snapY = false;
    bool showWhenIdle = true;       // a faint joystick rests in the area so the thumb knows where to go
    Vec2 restPosition{0.35f, 0.4f}; // where it rests, 0..1 of its rect
    Color color{1, 1, 1, 0.9f};

    float Horizontal() const;
    float Vertical() const;
    Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    bool held() const { return held_; }
    // The raw push, before snapping: length at most 1.
    Vec2 push() const { return push_; }

    bool takesInput() const override { return true; }
    bool onlyBlocks() const override { return false; }
    void draw(DrawContext& ctx) const override;
    bool pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent&) override { pointerCancel(); }
    void pointerCancel() override;

  private:
    float snap(float value, JoystickAxes axis) const;
    Vec2 centre_{0};
    Vec2 push_{0};
    bool held_ = false;
};

// Wrapped lines of a text at a font size (pixels) in a width (pixels), by the font's average advance.
std::vector<std::string> wrapText(const std::string& text, float fontSize, float width);
// The width of a line of text (pixels), by DejaVu Sans's average advance of 0.55 em.
float textWidth(std::string_view line, float fontSize);

} // namespace hex
