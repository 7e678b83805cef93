/*
 * Turns console words into input, so that a script can touch, press keys, set axes and move the
 * mouse. Each handler checks its words before it changes the input or the screen size, and returns
 * a failure that says what was wrong. Only press advances frames, three of them in a full tap;
 * after the others the caller has to run a frame for the scene to react. The rect command changes
 * nothing and reports what the interface laid out.
 */
#include "engine/ui/console_commands.h"

#include <cmath>
#include <limits>

#include "engine/core/console.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace hex {

namespace {

// A number that a float holds (a larger one would not convert).
bool num(const std::vector<std::string>& w, std::size_t i, float& out) {
    // On failure out keeps its old value, which may be unset, so callers read it only after a true
    // result.
    double d = 0;
    // A word that is not there fails like a bad number. The size test comes before the cast
    // because a double beyond a float's range has no defined conversion.
    if (i >= w.size() || !parseFiniteNumber(w[i], d) ||
        std::fabs(d) > double(std::numeric_limits<float>::max()))
        return false;
    out = float(d);
    return true;
}

// A finger's id: a whole number an int holds.
bool fingerId(const std::vector<std::string>& w, std::size_t i, int& out) {
    double d = 0;
    // The limit of 1e9 lies inside a 32-bit int's range, so the cast below is exact: -3 passes,
    // 2.5 fails the floor test and 3e9 fails the limit.
    if (i >= w.size() || !parseFiniteNumber(w[i], d) || std::fabs(d) > 1e9 || d != std::floor(d))
        return false;
    out = int(d);
    return true;
}

// Returns Left for an unknown name too, so only ok tells a wrong name from a real "left".
MouseButton buttonNamed(const std::string& s, bool& ok) {
    ok = true;
    if (s == "left") return MouseButton::Left;
    if (s == "right") return MouseButton::Right;
    if (s == "middle") return MouseButton::Middle;
    ok = false;
    return MouseButton::Left;
}

} // namespace

// The handlers keep references to world, and press and rect to console as well, so both must
// outlive the registered commands. The words they receive start after the command's name: in
// "touch down 1 200 300", w[0] is "down".
void addInputCommands(Console& console, World& world) {
    console.addCommand("touch", "touch down|move|up ID X Y", [&world](const std::vector<std::string>& w) {
        int id = 0;
        float x, y;
        // The count is tested first, which makes w[0] below valid; x and y are both set once the
        // whole test has passed.
        if (w.size() != 4 || !fingerId(w, 1, id) || !num(w, 2, x) || !num(w, 3, y))
            return CommandResult::failure("usage: touch down|move|up ID X Y (ID a whole number)");
        Input& in = world.system<Input>();
        if (w[0] == "down")
            in.touchDown(id, {x, y});
        else if (w[0] == "move")
            in.touchMove(id, {x, y});
        else if (w[0] == "up")
            in.touchUp(id, {x, y});
        else
            return CommandResult::failure("usage: touch down|move|up ID X Y");
        return CommandResult{};
    });
    console.addCommand("key", "key down|up NAME", [&world](const std::vector<std::string>& w) {
        if (w.size() != 2 || (w[0] != "down" && w[0] != "up"))
            return CommandResult::failure("usage: key down|up NAME");
        const Key k = keyFromName(w[1]);
        if (k == Key::Unknown) return CommandResult::failure("unknown key " + w[1]);
        Input& in = world.system<Input>();
        if (w[0] == "down")
            in.keyDown(k);
        else
            in.keyUp(k);
        return CommandResult{};
    });
    console.addCommand(
        "axis", "axis NAME VALUE | axis NAME release", [&world](const std::vector<std::string>& w) {
            float v;
            if (w.size() != 2) return CommandResult::failure("usage: axis NAME VALUE | axis NAME release");
            // A name with a space comes quoted to stay one word, so the quotes must go before it
            // is compared.
            const std::string name = Console::unquote(w[0]);
            if (name != "Horizontal" && name != "Vertical" && name != "Mouse X" && name != "Mouse Y")
                return CommandResult::failure("unknown axis " + name +
                                              " (Horizontal, Vertical, \"Mouse X\", \"Mouse Y\")");
            Input& in = world.system<Input>();
            if (w[1] == "release")
                in.releaseAxis(name);
            else if (num(w, 1, v))
                in.setAxis(name, v);
            else
                return CommandResult::failure("usage: axis NAME VALUE | axis NAME release");
            return CommandResult{};
        });
    console.addCommand("mouse", "mouse move DX DY | mouse to X Y | mouse down|up [BUTTON]",
                       [&world](const std::vector<std::string>& w) {
                           Input& in = world.system<Input>();
                           float x, y;
                           // The numbers are parsed inside the conditions, so "move 5 abc" falls
                           // through the branches and ends at the usage message.
                           if (w.size() == 3 && w[0] == "move" && num(w, 1, x) && num(w, 2, y)) {
                               in.mouseMoveBy({x, y});
                           } else if (w.size() == 3 && w[0] == "to" && num(w, 1, x) && num(w, 2, y)) {
                               in.mouseMoveTo({x, y});
                           } else if ((w.size() == 1 || w.size() == 2) && (w[0] == "down" || w[0] == "up")) {
                               bool ok = true;
                               // With no button named, "mouse down" means the left one.
                               const MouseButton b =
                                   w.size() == 2 ? buttonNamed(w[1], ok) : MouseButton::Left;
                               if (!ok) return CommandResult::failure("unknown mouse button " + w[1]);
                               in.mouseButton(b, w[0] == "down");
                           } else {
                               return CommandResult::failure(
                                   "usage: mouse move DX DY | mouse to X Y | mouse down|up [BUTTON]");
                           }
                           return CommandResult{};
                       });
    console.addCommand("press", "press OBJ", [&world, &console](const std::vector<std::string>& w) {
        if (w.size() != 1) return CommandResult::failure("usage: press OBJ");
        SceneObject* found = console.findObject(w[0]);
        if (!found) return CommandResult::failure("no object " + w[0]);
        if (!found->activeInHierarchy()) return CommandResult::failure(found->path() + " is hidden");
        // Held by a safe handle across the frames: the one that lays the interface out may change the scene.
        const Ref<SceneObject> target(found);
        // Copied now because the messages below may need it once the object is gone.
        const std::string path = found->path();
        world.advanceFrames(1); // lay the interface out for this frame's screen
        SceneObject* o = target.get();
        if (!o) return CommandResult::failure(path + " went away before it was pressed (its scene was left)");
        // Read after the frame above, so the place is the current one. A rect at (100, 50) sized
        // 200 by 40 is tapped at (200, 70).
        const Rect r = world.system<Ui>().screenRect(*o);
        if (r.w <= 0 || r.h <= 0) return CommandResult::failure(path + " is not on screen");
        const Vec2 at(r.x + r.w / 2, r.y + r.h / 2);
        Input& in = world.system<Input>();
        const int finger = 90; // a finger of its own, apart from any the script holds
        // From here on the object is not looked at again: the finger lifts whether or not it stays.
        in.touchDown(finger, at);
        // One frame runs with the finger down and one after it lifts, so the scene meets the press
        // and the release separately before the command returns.
        world.advanceFrames(1);
        in.touchUp(finger, at);
        world.advanceFrames(1);
        return CommandResult{};
    });
    console.addCommand("rect", "rect OBJ", [&console, &world](const std::vector<std::string>& w) {
        if (w.size() != 1) return CommandResult::failure("usage: rect OBJ");
        SceneObject* o = console.findObject(w[0]);
        if (!o) return CommandResult::failure("no object " + w[0]);
        // Where the interface put it in the latest frame: X Y W H, pixels from the bottom-left corner.
        const Rect r = world.system<Ui>().screenRect(*o);
        CommandResult result;
        result.output = Value(Vec4(r.x, r.y, r.w, r.h)).toString();
        return result;
    });
    console.addCommand("screen", "screen W H", [&world](const std::vector<std::string>& w) {
        // Whole pixels within what a recording holds: a size past an int's range would not even convert.
        int side[2] = {0, 0};
        // Both sides are checked before either reaches the screen: "screen 800 0" fails on the
        // second and leaves the old size whole.
        for (int i = 0; i < 2; ++i) {
            double d = 0;
            // The word count is tested first on each pass, so w is not read past its end.
            if (w.size() != 2 || !parseFiniteNumber(w[std::size_t(i)], d) || d != std::floor(d) || d < 1 ||
                d > Screen::kMostSide)
                return CommandResult::failure("usage: screen W H (whole pixels, 1 to " +
                                              std::to_string(Screen::kMostSide) + ")");
            side[i] = int(d);
        }
        world.screen().width = side[0];
        world.screen().height = side[1];
        return CommandResult{};
    });
}

} // namespace hex
