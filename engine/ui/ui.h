#pragma once
// The on-screen interface: scene objects under a screen-space Canvas, laid out by UiRect anchors so the
// layout fits any window size, drawn into a DrawList each frame and fed by the touches of Input.
//
// Layout, per object under a canvas (pixels, bottom-left origin):
//   anchor box  = the parent's rect between anchorMin and anchorMax (0..1 of the parent)
//   size        = anchor box size + size × scale
//   pivot point = the anchor box point at `pivot` + offset × scale
//   rect        = the rect of that size whose `pivot` lies on the pivot point
// `scale` is the canvas's: the window size against its reference resolution (width and height mixed by
// matchWidthOrHeight). An object without a UiRect fills its parent. Inactive objects are neither drawn nor
// touched, with their children. The layout and the picture are worked out when something asks for them.
//
// Pointer handling (at the start of each frame, after Input): a touch that begins goes to the topmost
// element under it that takes input; a button, slider or joystick keeps that finger until it lifts.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/draw_list.h"

namespace hex {

class Button;
class Canvas;
class UiWidget;

// A finger seen by a widget: where it is, and where the widget lies on screen this frame.
struct PointerEvent {
    int fingerId = 0;
    Vec2 position{0};
    Rect rect;       // the widget's rect, pixels
    float scale = 1; // the canvas's pixels per layout unit
};

// What a widget needs to draw itself.
struct DrawContext {
    DrawList& list;
    Rect rect;
    float scale = 1;
    Color tint; // a pressed or disabled button darkens what it holds
};

Color multiply(const Color& a, const Color& b);

// On an element of the interface: it and everything under it are drawn over the cameras that are drawn
// over the interface as well (a full-screen one hides the rest of the interface): what a player must be
// able to read whatever shows, such as the captions of the sounds. A mark without fields, so that it is
// no part of the state the replays' hashes read.
class OverCameras : public Component {};

// The root of an interface: covers the whole screen.
class Canvas : public Component {
    HEX_CLASS(Canvas)
  public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f; // 0 follows the width, 1 the height
    int sortOrder = 0;               // higher canvases draw on top and take touches first

    // Pixels per layout unit for a screen of this size.
    float scaleFor(int screenWidth, int screenHeight) const;

    void onEnable() override;
    void onDisable() override;
};

// Where an element lies in its parent (see the top of this file).
class UiRect : public Component {
    HEX_CLASS(UiRect)
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 offset{0, 0};

    // This element's rect inside `parent` (pixels), at `scale` pixels per unit.
    Rect place(const Rect& parent, float scale) const;
};

// Base of every drawn or touched element (Text, Image, Panel, Button, Slider, Joystick).
class UiWidget : public Component {
  public:
    // Takes touches at its rect: a touch there is "over a control" and goes no further down.
    virtual bool takesInput() const { return false; }
    // Only stops touches (a panel, a blocking image); widgets that act on touches win over these on one
    // object.
    virtual bool onlyBlocks() const { return true; }
    virtual void draw(DrawContext&) const {}
    // A finger began on this widget; return true to keep it until it lifts.
    virtual bool pointerDown(const PointerEvent&) { return false; }
    virtual void pointerDrag(const PointerEvent&) {}
    virtual void pointerUp(const PointerEvent&) {}
    // The finger was taken away (the widget was hidden or switched off while held).
    virtual void pointerCancel() {}
    // How this widget changes the colours of what its object and children draw.
    virtual Color tint() const { return Color{}; }

    // Shown or hidden, switched on or off, removed: the interface lays itself out again when next asked,
    // so that a hit test or the picture never reads an element that went away.
    void onEnable() override;
    void onDisable() override;
};

class Ui : public Subsystem {
  public:
    explicit Ui(World& world);

    void frameBegin() override; // pointer handling

    // What the interface looks like now, built when first asked for in a frame (the renderer asks once
    // per drawn frame, tests ask headless; a headless game that nobody asks builds none). The renderer
    // draws it over the 3D picture.
    const DrawList& drawList() const;
    // Builds it again now.
    void buildDrawList() const;

    // Is a position over an active element that takes input (button, joystick, slider, panel, blocking
    // image)?
    bool isPointerOverControl(Vec2 position) const;
    // The topmost element taking input at a position (nullptr: none), for what a click there would reach.
    UiWidget* controlAt(Vec2 position) const { return topControlAt(position).first; }
    // The same for a finger, which also counts as over a control while a control holds it (a thumb on the
    // joystick that wanders off it still steers, and must not turn the view as well).
    bool isTouchOverControl(const Touch& touch) const;
    bool isTouchOverControl(int fingerId) const;

    // The rect of an element on screen this frame (pixels); an empty rect when it is under no canvas.
    Rect screenRect(const SceneObject& object) const;
    // Pixels per layout unit of the canvas an element is under (1 when under none).
    float scaleOf(const SceneObject& object) const;

    // Called by the widgets and canvases themselves.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    void releaseFinger(UiWidget& widget);
    // What is shown changed (a widget or canvas came or went): the layout and the picture are worked out
    // again when next asked for, also within the same frame.
    void invalidateLayout() const {
        layoutFrame_ = -1;
        drawListFrame_ = -1;
    }
    // Would a tap in the middle of this button press it now: shown, switched on, interactable, and the
    // topmost control there (not under a panel or a full-screen picture)? A key or a game controller
    // button that stands for an on-screen button presses it only then, as a tap would.
    bool tapReaches(const Button& button) const;
    // A game controller button that goes down presses the topmost on-screen button bound to it that a tap
    // would reach (one button per press: "Start" on the pause button and on Resume pauses or resumes).
    void pressGamepadButtons();

  private:
    struct Element {
        SceneObject* object;
        Rect rect;
        float scale;
        Color tint;
        std::uint32_t firstWidget, widgetCount; // its widgets, in widgets_
        bool overCameras;                       // under an OverCameras mark (its own or an ancestor's)
    };
    // The widgets of an element, in the order of its components.
    std::span<UiWidget* const> widgetsOf(const Element& e) const {
        return {widgets_.data() + e.firstWidget, e.widgetCount};
    }
    // Every active element under the active canvases, in drawing order (later ones on top).
    const std::vector<Element>& layout() const;
    void layOut(SceneObject& object, const Rect& parent, float scale, Color tint, bool overCameras) const;
    // The topmost widget taking input at a position, with its element.
    std::pair<UiWidget*, const Element*> topControlAt(Vec2 position) const;
    const Element* elementOf(const SceneObject& object) const;
    Canvas* canvasAbove(const SceneObject& object) const;

    World& world_;
    Input& input_;
    std::vector<Ref<Canvas>> canvases_;
    std::map<int, Ref<UiWidget>> held_; // finger id -> the widget that keeps it
    // The layout is worked out when asked for, at most once per frame phase: at the start of a frame
    // when fingers touch, again for the picture, and on first use in between (hit tests, the console).
    // Its storage is kept: laying out allocates nothing once it has run.
    mutable std::vector<Element> elements_;
    mutable std::vector<UiWidget*> widgets_;
    mutable std::vector<Canvas*> roots_;
    mutable std::int64_t layoutFrame_ = -1;
    void layoutChanged() const { layoutFrame_ = -1; }
    mutable DrawList drawList_;
    mutable std::int64_t drawListFrame_ = -1;
};

} // namespace hex
