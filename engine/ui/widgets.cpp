/*
 * Wraps text, turns each element's state into draw commands, and turns the finger events of Ui
 * into button presses, slider values and joystick pushes. Every draw() multiplies its colours by
 * the tint in the DrawContext and appends its commands back to front, so a later command covers an
 * earlier one. Rects, positions and the context's scale are in pixels, while authored radii and
 * font sizes are multiplied by the scale first. A finger's state runs from pointerDown through
 * pointerDrag to pointerUp or pointerCancel, and draw(), tint() and the joystick's axes read what
 * those calls left behind.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

using hex::JoystickAxes;
using hex::TextAlign;

HEX_ENUM_NAMES(TextAlign, {TextAlign::Left, "Left"}, {TextAlign::Center, "Center"},
               {TextAlign::Right, "Right"})
HEX_ENUM_NAMES(JoystickAxes, {JoystickAxes::Both, "Both"}, {JoystickAxes::Horizontal, "Horizontal"},
               {JoystickAxes::Vertical, "Vertical"})

using hex::Button;
using hex::Image;
using hex::Joystick;
using hex::Panel;
using hex::Slider;
using hex::Text;

HEX_DESCRIBE(Text) {
    c.field("text", &Text::text);
    c.field("fontSize", &Text::fontSize);
    c.field("color", &Text::color);
    c.field("alignment", &Text::alignment);
    c.field("shadow", &Text::shadow);
}

HEX_DESCRIBE(Image) {
    c.field("sprite", &Image::sprite);
    c.field("color", &Image::color);
    c.field("raycastTarget", &Image::raycastTarget);
    c.field("cornerRadius", &Image::cornerRadius);
    c.field("circle", &Image::circle);
    c.field("preserveAspect", &Image::preserveAspect);
}

HEX_DESCRIBE(Panel) {
    c.field("color", &Panel::color);
    c.field("cornerRadius", &Panel::cornerRadius);
}

HEX_DESCRIBE(Button) {
    c.field("target", &Button::target);
    c.field("operation", &Button::operation);
    c.field("thenTargets", &Button::thenTargets);
    c.field("thenOperations", &Button::thenOperations);
    c.field("interactable", &Button::interactable);
    c.field("gamepadButton", &Button::gamepadButton);
    c.field("pressedColor", &Button::pressedColor);
    c.field("disabledColor", &Button::disabledColor);
    c.op("Press", &Button::Press);
}

HEX_DESCRIBE(Slider) {
    c.field("minValue", &Slider::minValue);
    c.field("maxValue", &Slider::maxValue);
    c.field("value", &Slider::value);
    c.field("wholeNumbers", &Slider::wholeNumbers);
    c.field("trackColor", &Slider::trackColor);
    c.field("fillColor", &Slider::fillColor);
    c.field("handleColor", &Slider::handleColor);
}

// The two axes are registered as properties read through their getters, so a reader gets the
// snapped value when snapping is on. The push, the centre and the held flag are not registered.
HEX_DESCRIBE(Joystick) {
    c.property("Horizontal", &Joystick::Horizontal);
    c.property("Vertical", &Joystick::Vertical);
    c.field("radius", &Joystick::radius);
    c.field("deadZone", &Joystick::deadZone);
    c.field("axisOptions", &Joystick::axisOptions);
    c.field("snapX", &Joystick::snapX);
    c.field("snapY", &Joystick::snapY);
    c.field("showWhenIdle", &Joystick::showWhenIdle);
    c.field("restPosition", &Joystick::restPosition);
    c.field("color", &Joystick::color);
}

namespace hex {

namespace {

// An estimate shared by all glyphs, not a measurement: ten characters at 20 pixels count as 110
// pixels, whichever letters they are.
constexpr float kAverageAdvance = 0.55f; // DejaVu Sans, in em
constexpr float kLineHeight = 1.25f;     // in em

DrawCommand shape(const Rect& r, const Color& color, float cornerRadius) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Rect;
    d.rect = r;
    d.color = color;
    d.cornerRadius = cornerRadius;
    return d;
}

DrawCommand picture(const Rect& r, const Color& color, std::shared_ptr<const ImageData> image) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Image;
    d.rect = r;
    d.color = color;
    d.image = std::move(image);
    return d;
}

// A square of side 2 × radius around the centre; callers pass the same radius as corner radius,
// which rounds the square into a circle.
Rect circleAt(Vec2 centre, float radius) {
    return Rect{centre.x - radius, centre.y - radius, radius * 2, radius * 2};
}

Color withAlpha(Color c, float alphaFactor) {
    c.a *= alphaFactor;
    return c;
}

} // namespace

// ---------------------------------------------------------------- text

float textWidth(std::string_view line, float fontSize) {
    std::size_t glyphs = 0;
    for (unsigned char ch : line)
        if ((ch & 0xC0) != 0x80) ++glyphs; // count UTF-8 characters, not bytes
    return float(glyphs) * kAverageAdvance * fontSize;
}

std::vector<std::string> wrapText(const std::string& text, float fontSize, float width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= lets an empty text give one empty line, and a text ending in a line break a last
    // empty one: "a\n" gives "a" and "". At the last paragraph end is text.size(), so start passes
    // it and the loop stops.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            const std::size_t blank = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string word = paragraph.substr(at, blank - at);
            // Two blanks in a row yield an empty word, which keeps the extra blank inside a line;
            // blanks at the start of a line vanish because the line is still empty.
            const std::string longer = line.empty() ? word : line + " " + word;
            // A word wider than the rect stays whole on a line of its own, and a width of 0 or
            // less turns wrapping off. At 20 pixels and a width of 100, "hello world" (11 × 11 =
            // 121) breaks into two lines.
            if (!line.empty() && width > 0 && textWidth(longer, fontSize) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            at = blank + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void Text::draw(DrawContext& ctx) const {
    const Color c = multiply(color, ctx.tint);
    if (text.empty() || c.a <= 0) return;
    const float px = fontSize * ctx.scale;
    // Wrapping is redone only when one of its three inputs changed. Size and width are compared in
    // pixels, so a change of canvas scale also lands here; anything new that affects wrapping must
    // join this test.
    if (text != wrapped_ || px != wrappedSize_ || ctx.rect.w != wrappedWidth_) {
        lines_ = wrapText(text, px, ctx.rect.w);
        wrapped_ = text;
        wrappedSize_ = px;
        wrappedWidth_ = ctx.rect.w;
    }
    const std::vector<std::string>& lines = lines_;
    const float lineHeight = px * kLineHeight;
    // The y axis points up, so the block starts half its height above the middle and each line
    // goes one line height lower. A rect 100 high at y 0 with two lines of 25 gives top 75 and
    // lines at 50 and 25.
    const float top = ctx.rect.y + ctx.rect.h * 0.5f + lineHeight * float(lines.size()) * 0.5f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Text;
        d.rect = Rect{ctx.rect.x, top - lineHeight * float(i + 1), ctx.rect.w, lineHeight};
        d.text = lines[i];
        d.fontSize = px;
        d.align = alignment;
        if (shadow) {
            DrawCommand s = d;
            // At least one pixel, so that small text still shows its shadow. The copy goes into
            // the list before the text to lie under it, and its opacity follows the text's.
            const float drop = std::max(1.0f, px * 0.06f);
            s.rect.x += drop;
            s.rect.y -= drop;
            s.color = Color{0, 0, 0, c.a * 0.6f};
            ctx.list.commands.push_back(std::move(s));
        }
        d.color = c;
        ctx.list.commands.push_back(std::move(d));
    }
}

// ---------------------------------------------------------------- images and panels

void Image::draw(DrawContext& ctx) const {
    const Color c = multiply(color, ctx.tint);
    if (c.a <= 0) return;
    // A sprite that has no image falls back to the plain shape, as if none were set.
    if (sprite && sprite->image()) {
        Rect r = ctx.rect;
        if (preserveAspect && r.h > 0) {
            const float aspect = sprite->aspect();
            // The rect is wider than the picture, so the height decides, otherwise the width does.
            // A square sprite in a 200 × 100 rect becomes 100 wide and moves 50 to the right.
            if (r.w / r.h > aspect) {
                const float w = r.h * aspect;
                r.x += (r.w - w) * 0.5f;
                r.w = w;
            } else {
                const float h = r.w / aspect;
                r.y += (r.h - h) * 0.5f;
                r.h = h;
            }
        }
        ctx.list.commands.push_back(picture(r, c, sprite->image()));
    } else {
        // Half the shorter side is already in pixels and needs no scale, unlike cornerRadius. A
        // 200 × 50 rect gets 25, which makes a pill.
        const float radius = circle ? std::min(ctx.rect.w, ctx.rect.h) * 0.5f : cornerRadius * ctx.scale;
        ctx.list.commands.push_back(shape(ctx.rect, c, radius));
    }
}

void Panel::draw(DrawContext& ctx) const {
    const Color c = multiply(color, ctx.tint);
    if (c.a > 0) ctx.list.commands.push_back(shape(ctx.rect, c, cornerRadius * ctx.scale));
}

// ---------------------------------------------------------------- button

bool Button::takesInput() const {
    // A button without an Image takes touches on its bare rect; only an Image that is present and
    // switched off stops them.
    const Image* picture = object().get<Image>();
    return !picture || picture->enabled();
}

bool Button::pointerDown(const PointerEvent&) {
    if (!interactable) return false; // it still stops the touch, but nothing happens
    holding_ = true;
    fingerInside_ = true;
    return true;
}

void Button::pointerDrag(const PointerEvent& e) {
    // Sliding off only lifts the darkening. The button stays held, so sliding back on darkens it
    // again and lifting there still presses.
    fingerInside_ = e.rect.contains(e.position);
}

void Button::pointerUp(const PointerEvent& e) {
    // interactable is tested again because it may have changed while the finger was down. The hold
    // ends before Press(), so the operations it runs find the button no longer pressed.
    const bool release = holding_ && interactable && e.rect.contains(e.position);
    holding_ = false;
    if (release) Press();
}

Color Button::tint() const {
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : Color{};
}

// Runs whatever interactable says; pointerUp() makes that check itself. The two lists are paired
// by index: a target beyond the last operation gets an empty name, which call() logs if the target
// was set, and surplus operations are ignored.
void Button::Press() {
    call(target, operation);
    for (std::size_t i = 0; i < thenTargets.size(); ++i)
        call(thenTargets[i], i < thenOperations.size() ? thenOperations[i] : std::string());
}

// The target and the operation are looked up at each press. A failure found here is logged with
// the button's path and ends only this call, so Press() goes on to the next one.
void Button::call(const Ref<Component>& to, const std::string& op) {
    const std::string self = "Button @" + object().path();
    if (op.empty() && !to.wasSet()) return; // a button that does nothing
    if (op.empty()) {
        world().log().write(self + ": a target is set but no operation is named");
        return;
    }
    Component* c = to.get();
    if (!c) {
        world().log().write(self + ": the target of \"" + op + "\" is " + (to.wasSet() ? "gone" : "not set"));
        return;
    }
    // The named component if it has the operation, else the first component of its object that has it.
    Component* receiver = nullptr;
    const OperationInfo* info = nullptr;
    // Besides answering, this stores its find in info and receiver, so the search must stop at the
    // first success or a later candidate would overwrite info.
    auto offers = [&](Component& candidate) {
        if (candidate.removed() || !candidate.classInfo()) return false;
        info = candidate.classInfo()->operation(op);
        if (info) receiver = &candidate;
        return info != nullptr;
    };
    if (!offers(*c))
        for (const auto& other : c->object().components())
            if (offers(*other)) break;
    if (!info) {
        world().log().write(self + ": @" + c->object().path() + " has no operation \"" + op + "\"");
        return;
    }
    // Must come before the call below, which passes no arguments.
    if (info->arity > 0) {
        world().log().write(self + ": the operation \"" + op +
                            "\" needs an argument; buttons call operations without one");
        return;
    }
    const std::string error = info->call(*receiver, nullptr, nullptr);
    if (!error.empty()) world().log().write(self + ": \"" + op + "\" failed: " + error);
}

// ---------------------------------------------------------------- slider

void Slider::setValue(float v) {
    if (!std::isfinite(v)) return; // a value past any range keeps the one it has
    // The ends are sorted because std::clamp requires lo <= hi, while a slider may run backwards,
    // say from 10 to 0. Rounding comes before the clamp so that it cannot push the value out of
    // the range.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (wholeNumbers) v = std::round(v);
    value = std::clamp(v, lo, hi);
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. The clamp below covers a value field written directly,
    // without setValue(). Backwards ranges work too: 7 on a slider from 10 to 0 gives -3 / -10 =
    // 0.3.
    if (maxValue == minValue) return 0;
    return math::clamp01((value - minValue) / (maxValue - minValue));
}

bool Slider::pointerDown(const PointerEvent& e) {
    follow(e);
    return true;
}

void Slider::pointerDrag(const PointerEvent& e) {
    follow(e);
}

void Slider::follow(const PointerEvent& e) {
    if (e.rect.w <= 0) return;
    // The value jumps to the finger, wherever the handle was. In a rect at x 100 and 200 wide, a
    // finger at 150 gives t = 0.25, which is 2.5 on a range of 0 to 10.
    const float t = math::clamp01((e.position.x - e.rect.x) / e.rect.w);
    setValue(minValue + t * (maxValue - minValue));
}

void Slider::draw(DrawContext& ctx) const {
    const Rect& r = ctx.rect;
    const float trackHeight = r.h * 0.3f;
    const Rect track{r.x, r.y + (r.h - trackHeight) * 0.5f, r.w, trackHeight};
    // The handle's centre travels the full width, so at either end half of the handle reaches past
    // the rect.
    const float handleX = r.x + normalizedValue() * r.w;
    ctx.list.commands.push_back(shape(track, multiply(trackColor, ctx.tint), trackHeight * 0.5f));
    ctx.list.commands.push_back(shape(Rect{track.x, track.y, handleX - track.x, track.h},
                                      multiply(fillColor, ctx.tint), trackHeight * 0.5f));
    const float handleRadius = r.h * 0.45f;
    ctx.list.commands.push_back(shape(circleAt({handleX, r.y + r.h * 0.5f}, handleRadius),
                                      multiply(handleColor, ctx.tint), handleRadius));
}

// ---------------------------------------------------------------- joystick

bool Joystick::pointerDown(const PointerEvent& e) {
    // The centre stays where the finger landed until the next touch, so the push is zero until the
    // finger moves.
    centre_ = e.position;
    push_ = Vec2(0);
    held_ = true;
    return true;
}

void Joystick::pointerDrag(const PointerEvent& e) {
    const float reach = radius * e.scale;
    if (reach <= 0) return;
    Vec2 d = (e.position - centre_) / reach;
    // The unused axis is dropped before the length is taken, so sideways drift neither gets past
    // the dead zone nor shortens the push when it is limited to 1.
    if (axisOptions == JoystickAxes::Horizontal) d.y = 0;
    if (axisOptions == JoystickAxes::Vertical) d.x = 0;
    const float length = glm::length(d);
    // The dead zone cuts without rescaling: with 0.2, a push of 0.19 reads 0 and one of 0.21 stays
    // 0.21.
    if (length <= deadZone)
        d = Vec2(0);
    else if (length > 1)
        d /= length;
    push_ = d;
}

void Joystick::pointerCancel() {
    held_ = false;
    push_ = Vec2(0);
}

// Snapping to eight directions: an axis reads its sign unless the push lies within 22.5 degrees of the
// other axis, where it reads 0.
float Joystick::snap(float value, JoystickAxes axis) const {
    if (value == 0) return 0;
    // With a single axis the other component is already zero, so the sign alone decides.
    if (axisOptions != JoystickAxes::Both) return value > 0 ? 1.0f : -1.0f;
    // The angle from straight up, with left and right folded together: 0 is up, 90 sideways, 180
    // down. A push of (0.3, 0.9) lies at about 18 degrees, so Horizontal reads 0 and Vertical 1;
    // (0.5, 0.5) lies at 45 and both read 1.
    const float fromUp = math::atan2(std::fabs(push_.x), push_.y) * math::kRad2Deg; // 0..180
    if (axis == JoystickAxes::Horizontal && (fromUp < 22.5f || fromUp > 157.5f)) return 0;
    if (axis == JoystickAxes::Vertical && fromUp > 67.5f && fromUp < 112.5f) return 0;
    return value > 0 ? 1.0f : -1.0f;
}

float Joystick::Horizontal() const {
    return snapX ? snap(push_.x, JoystickAxes::Horizontal) : push_.x;
}
float Joystick::Vertical() const {
    return snapY ? snap(push_.y, JoystickAxes::Vertical) : push_.y;
}

void Joystick::draw(DrawContext& ctx) const {
    if (!held_ && !showWhenIdle) return;
    const float reach = radius * ctx.scale;
    const Vec2 centre =
        held_ ? centre_
              : Vec2(ctx.rect.x + restPosition.x * ctx.rect.w, ctx.rect.y + restPosition.y * ctx.rect.h);
    const Color c = withAlpha(multiply(color, ctx.tint), held_ ? 1.0f : 0.4f);
    // The dark disc is drawn with or without the ring sprite, so the joystick stays visible when
    // that sprite is not found.
    ctx.list.commands.push_back(shape(circleAt(centre, reach), Color{0, 0, 0, 0.3f * c.a}, reach));
    if (auto ring = Sprite::named("joystick_base"))
        ctx.list.commands.push_back(picture(circleAt(centre, reach), c, ring->image()));
    const float knob = reach * 0.42f;
    // Uses the raw push, so the knob follows the finger smoothly even when the axes snap. As the
    // push is at most 1 long, the knob's centre never leaves the ring.
    ctx.list.commands.push_back(shape(circleAt(centre + push_ * reach, knob), withAlpha(c, 0.85f), knob));
}

} // namespace hex
