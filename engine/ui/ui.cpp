/*
 * Places the interface on the screen, passes touches and controller buttons to its widgets and
 * gathers what is to be drawn. Canvases register with Ui when enabled, and layout() walks down
 * from them into a flat list of elements, parents before children. Drawing reads that list
 * forwards and hit tests read it backwards, so what is drawn last is touched first. The list is
 * kept for one frame number, so whatever changes the interface within a frame has to drop it.
 * held_ ties a finger to the widget that accepted it until the finger lifts or the widget goes.
 */
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

using hex::Canvas;
using hex::UiRect;

HEX_DESCRIBE(Canvas) {
    c.field("referenceResolution", &Canvas::referenceResolution);
    c.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    c.field("sortOrder", &Canvas::sortOrder);
}

// A marker without fields: its presence on an object is what layOut looks for.
HEX_DESCRIBE(hex::OverCameras) {}

HEX_DESCRIBE(UiRect) {
    c.field("anchorMin", &UiRect::anchorMin);
    c.field("anchorMax", &UiRect::anchorMax);
    c.field("pivot", &UiRect::pivot);
    c.field("size", &UiRect::size);
    c.field("offset", &UiRect::offset);
}

namespace hex {

Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// ---------------------------------------------------------------- canvas and rects

float Canvas::scaleFor(int screenWidth, int screenHeight) const {
    // Without a usable size the ratio or its logarithm below would not be a finite number, so the
    // scale stays 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1;
    // Mixed in log space, so a window twice as wide and half as high keeps the scale at a half-half mix.
    const float byWidth = std::log2(float(screenWidth) / referenceResolution.x);
    const float byHeight = std::log2(float(screenHeight) / referenceResolution.y);
    return std::exp2(math::lerp(byWidth, byHeight, matchWidthOrHeight));
}

void Canvas::onEnable() {
    world().system<Ui>().addCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = world().findSystem<Ui>()) ui->removeCanvas(*this);
}

// Anchors are shares of the parent, while size and offset are units times scale. In a 1280x720
// parent at scale 1, anchors (1, 0), size 160, offset (-120, 120) and a centred pivot give the
// pivot point (1160, 120) and the corner (1080, 40).
Rect UiRect::place(const Rect& parent, float scale) const {
    const Vec2 parentMin(parent.x, parent.y), parentSize(parent.w, parent.h);
    const Vec2 boxMin = parentMin + anchorMin * parentSize;
    const Vec2 boxMax = parentMin + anchorMax * parentSize;
    // A negative size is allowed and shrinks a stretched rect; the limit stops it at zero when the
    // parent is smaller than that.
    const Vec2 rectSize = glm::max(boxMax - boxMin + size * scale, Vec2(0));
    const Vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + offset * scale;
    const Vec2 rectMin = pivotPoint - rectSize * pivot;
    return Rect{rectMin.x, rectMin.y, rectSize.x, rectSize.y};
}

void UiWidget::onEnable() {
    if (auto* ui = world().findSystem<Ui>()) ui->invalidateLayout();
}

void UiWidget::onDisable() {
    // The widget drops its own press first, then Ui forgets the finger, so a later lift does not
    // reach a widget that was switched off.
    pointerCancel();
    if (auto* ui = world().findSystem<Ui>()) {
        ui->releaseFinger(*this);
        ui->invalidateLayout();
    }
}

// ---------------------------------------------------------------- the system

Ui::Ui(World& world) : world_(world), input_(world.system<Input>()) {}

void Ui::addCanvas(Canvas& canvas) {
    invalidateLayout();
    // Adding a canvas twice changes nothing, so it is not laid out and drawn twice.
    for (const auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(canvas);
}

void Ui::removeCanvas(Canvas& canvas) {
    invalidateLayout();
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void Ui::releaseFinger(UiWidget& widget) {
    // Entries whose widget no longer exists are cleared out on the way.
    std::erase_if(held_, [&](const auto& entry) { return !entry.second || entry.second.get() == &widget; });
}

Canvas* Ui::canvasAbove(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (auto* c = o->get<Canvas>()) return c;
    return nullptr;
}

const std::vector<Ui::Element>& Ui::layout() const {
    // The lists are refilled in place, so pointers to elements taken before a rebuild must not be
    // used after it.
    if (layoutFrame_ == world_.clock().frameCount) return elements_;
    layoutFrame_ = world_.clock().frameCount;
    elements_.clear();
    widgets_.clear();
    roots_.clear();
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        // A canvas inside another is laid out as part of the outer one.
        if (c && c->isActiveAndEnabled() && !(c->object().parent() && canvasAbove(*c->object().parent())))
            roots_.push_back(c);
    }
    // By sort order, keeping the order they were switched on in for equal ones (a few canvases: an
    // insertion sort, stable and without a buffer).
    for (std::size_t i = 1; i < roots_.size(); ++i)
        for (std::size_t j = i; j > 0 && roots_[j]->sortOrder < roots_[j - 1]->sortOrder; --j)
            std::swap(roots_[j], roots_[j - 1]);
    const Screen& screen = world_.screen();
    for (Canvas* c : roots_) {
        const float scale = c->scaleFor(screen.width, screen.height);
        layOut(c->object(), Rect{0, 0, float(screen.width), float(screen.height)}, scale, Color{}, false);
    }
    return elements_;
}

// rect, tint and overCameras pass down by value, so they reach the children but not the siblings.
// An inactive object ends the walk for its whole branch.
void Ui::layOut(SceneObject& object, const Rect& parent, float scale, Color tint, bool overCameras) const {
    if (!object.activeInHierarchy()) return;
    const UiRect* placement = nullptr;
    bool isCanvas = false;
    // The object's widgets go into widgets_ in one run before its children are visited, so a start
    // and a count are enough to find them again.
    const auto first = std::uint32_t(widgets_.size());
    for (const auto& c : object.components()) {
        if (c->removed()) continue;
        if (auto* w = dynamic_cast<UiWidget*>(c.get())) {
            widgets_.push_back(w);
            // A switched-off widget is still listed but gives no tint, so users of the list must
            // check enabled() themselves.
            if (w->enabled()) tint = multiply(tint, w->tint());
        } else if (auto* r = dynamic_cast<const UiRect*>(c.get())) {
            if (!placement) placement = r;
        } else if (dynamic_cast<const Canvas*>(c.get())) {
            isCanvas = true;
        } else if (dynamic_cast<const OverCameras*>(c.get())) {
            overCameras = true;
        }
    }
    // A canvas fills the area it is given, even if it also has a rect. An object without a rect
    // takes its parent's.
    const Rect rect = placement && !isCanvas ? placement->place(parent, scale) : parent;
    elements_.push_back(
        Element{&object, rect, scale, tint, first, std::uint32_t(widgets_.size()) - first, overCameras});
    for (const auto& child : object.children())
        layOut(*child, rect, scale, tint, overCameras);
}

// Searches the list as it stands, so call layout() first. Null means that the object is hidden or
// under no canvas.
const Ui::Element* Ui::elementOf(const SceneObject& object) const {
    for (const Element& e : elements_)
        if (e.object == &object) return &e;
    return nullptr;
}

// Walks from the last drawn element to the first and stops at the first that takes input, so a
// panel on top hides the button below it. The element returned is valid only until the next
// layout.
std::pair<UiWidget*, const Ui::Element*> Ui::topControlAt(Vec2 position) const {
    const auto& elements = layout();
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
        if (!e->rect.contains(position)) continue;
        // On one object, the widget that handles touches wins over one that only blocks them.
        UiWidget* blocking = nullptr;
        for (UiWidget* w : widgetsOf(*e)) {
            if (!w->enabled() || !w->takesInput()) continue;
            if (w->onlyBlocks()) {
                if (!blocking) blocking = w;
            } else {
                return {w, &*e};
            }
        }
        if (blocking) return {blocking, &*e};
    }
    return {nullptr, nullptr};
}

bool Ui::isPointerOverControl(Vec2 position) const {
    return topControlAt(position).first != nullptr;
}

bool Ui::isTouchOverControl(const Touch& touch) const {
    // A finger held by a widget counts even after it has slid off, as a joystick's thumb does.
    if (auto held = held_.find(touch.fingerId); held != held_.end() && held->second) return true;
    return isPointerOverControl(touch.position);
}

bool Ui::isTouchOverControl(int fingerId) const {
    const Touch* t = input_.findTouch(fingerId);
    return t && isTouchOverControl(*t);
}

Rect Ui::screenRect(const SceneObject& object) const {
    layout();
    const Element* e = elementOf(object);
    if (e) return e->rect;
    // Hidden elements still have a place: work it out from the canvas down.
    std::vector<const SceneObject*> chain;
    const SceneObject* o = &object;
    // Gathers the objects from this one up to the canvas, then places them in reverse, as a rect
    // needs its parent's rect first.
    for (; o && !o->get<Canvas>(); o = o->parent())
        chain.push_back(o);
    if (!o) return Rect{};
    const Screen& screen = world_.screen();
    const float scale = o->get<Canvas>()->scaleFor(screen.width, screen.height);
    Rect rect{0, 0, float(screen.width), float(screen.height)};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const UiRect* r = (*it)->get<UiRect>()) rect = r->place(rect, scale);
    return rect;
}

float Ui::scaleOf(const SceneObject& object) const {
    const Canvas* c = canvasAbove(object);
    return c ? c->scaleFor(world_.screen().width, world_.screen().height) : 1.0f;
}

// Goes through the fingers first, then the controller buttons, then the fingers that are gone. A
// touch that begins is offered to the topmost control and held only if pointerDown accepts it;
// later phases go to the holder, wherever the finger is.
void Ui::frameBegin() {
    layoutChanged();
    for (const Touch& touch : input_.touches()) {
        if (touch.phase == TouchPhase::Began) {
            auto [widget, element] = topControlAt(touch.position);
            if (widget &&
                widget->pointerDown({touch.fingerId, touch.position, element->rect, element->scale}))
                held_[touch.fingerId] = Ref<UiWidget>(*widget);
            layoutChanged();
            continue;
        }
        auto held = held_.find(touch.fingerId);
        if (held == held_.end()) continue;
        UiWidget* widget = held->second.get();
        // layout() runs first because an earlier finger's operation may have dropped the list that
        // elementOf searches.
        const Element* element = widget ? (layout(), elementOf(widget->object())) : nullptr;
        if (!widget || !element || !widget->enabled()) {
            if (widget) widget->pointerCancel();
            held_.erase(held);
            continue;
        }
        const PointerEvent e{touch.fingerId, touch.position, element->rect, element->scale};
        if (touch.phase == TouchPhase::Ended) {
            // The entry goes before the call: pointerUp may switch the widget off, which erases
            // from held_ as well and would leave this iterator invalid.
            held_.erase(held);
            widget->pointerUp(e); // last: the operation it calls may change the interface
            layoutChanged();
        } else {
            widget->pointerDrag(e);
        }
    }
    pressGamepadButtons();
    // Fingers that vanished without ending (a touch screen unplugged) let go of their widgets.
    for (auto it = held_.begin(); it != held_.end();) {
        if (!input_.findTouch(it->first)) {
            if (auto* w = it->second.get()) w->pointerCancel();
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Ui::tapReaches(const Button& button) const {
    if (!button.isActiveAndEnabled() || !button.interactable || !button.takesInput()) return false;
    layout();
    const Element* e = elementOf(button.object());
    if (!e) return false;
    // The middle stands for the whole button: if a panel covers that point, the panel is found
    // there and the button is not pressed.
    const Vec2 middle(e->rect.x + e->rect.w * 0.5f, e->rect.y + e->rect.h * 0.5f);
    return topControlAt(middle).first == &button;
}

void Ui::pressGamepadButtons() {
    static const std::pair<const char*, GamepadButton> names[] = {
        {"A", GamepadButton::A},
        {"B", GamepadButton::B},
        {"X", GamepadButton::X},
        {"Y", GamepadButton::Y},
        {"Back", GamepadButton::Back},
        {"Start", GamepadButton::Start},
        {"LeftShoulder", GamepadButton::LeftShoulder},
        {"RightShoulder", GamepadButton::RightShoulder},
        {"DpadUp", GamepadButton::DpadUp},
        {"DpadDown", GamepadButton::DpadDown},
        {"DpadLeft", GamepadButton::DpadLeft},
        {"DpadRight", GamepadButton::DpadRight}};
    bool any = false;
    for (const auto& name : names)
        any = any || input_.getGamepadButtonDown(name.second);
    if (!any) return; // the usual frame: nothing to look for
    // Found first, pressed after the walk: an operation may change the interface.
    std::vector<Ref<Button>> pressed;
    // tapReaches asks for the layout again during this walk and gets the same list, since nothing
    // is pressed until the walk is over.
    const auto& elements = layout();
    for (const auto& [name, button] : names) {
        if (!input_.getGamepadButtonDown(button)) continue;
        Button* top = nullptr;
        // The inner break leaves only the widgets of one element, so the outer loop also tests
        // top. One controller button thus presses one button at most.
        for (auto e = elements.rbegin(); e != elements.rend() && !top; ++e)
            for (UiWidget* w : widgetsOf(*e))
                if (auto* b = dynamic_cast<Button*>(w); b && b->gamepadButton == name && tapReaches(*b)) {
                    top = b;
                    break;
                }
        if (top) pressed.emplace_back(*top);
    }
    // The refs are checked again because an earlier press may have removed a later button.
    for (auto& r : pressed)
        if (Button* b = r.get()) b->Press();
    if (!pressed.empty()) layoutChanged();
}

const DrawList& Ui::drawList() const {
    // Built when first asked for in a frame and then kept, so asking again is cheap.
    if (drawListFrame_ != world_.clock().frameCount) buildDrawList();
    return drawList_;
}

void Ui::buildDrawList() const {
    layoutChanged(); // what the frame's behaviours showed and hid
    drawListFrame_ = world_.clock().frameCount;
    drawList_.clear();
    for (const Element& e : layout()) {
        DrawContext ctx{drawList_, e.rect, e.scale, e.tint};
        // Marks where this element's commands begin, so that the flag below is set on these and
        // not on those of earlier elements.
        const std::size_t first = drawList_.commands.size();
        for (UiWidget* w : widgetsOf(e))
            if (w->enabled()) w->draw(ctx);
        if (e.overCameras)
            for (std::size_t i = first; i < drawList_.commands.size(); ++i)
                drawList_.commands[i].overCameras = true;
    }
}

} // namespace hex
