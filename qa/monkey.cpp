#include "qa/monkey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "game/player/Player.h"
#include "qa/invariants.h"

namespace {

using hex::Vec2;

std::string point(Vec2 p) {
    return std::to_string(int(std::lround(p.x))) + " " + std::to_string(int(std::lround(p.y)));
}

// The monkey's hands. Each frame, before the frame runs, it lets go of what it held long enough, moves
// what it holds, and starts new actions at random with the rates below (per second of frame time).
class Monkey {
  public:
    Monkey(hex::World& world, hex::Console& console, std::uint64_t seed, std::string firstScene)
        : console_(console), w_(world), input_(w_.system<hex::Input>()), ui_(w_.system<hex::Ui>()),
          rng_(seed * 0x9E3779B97F4A7C15ull + 0x6D6F6E6B6579ull), firstScene_(std::move(firstScene)) {
        // A phone (a touch screen: the mouse is no finger) or a computer (the mouse is one), by the seed.
        input_.setTouchScreenPresent(seed % 2 == 1);
    }

    void beforeFrame(double dt) {
        now_ += dt;
        learn();
        const hex::Screen& screen = w_.screen();
        size_ = Vec2(float(screen.width), float(screen.height));
        letGo();
        moveFingers(dt);
        if (now_ >= moodUntil_) changeMood();
        const Mood& m = kMoods[mood_];
        // Paused, or in a menu, there is nothing to do but press buttons.
        const bool onlyButtons =
            w_.timeScale() == 0 || (w_.clock().frameCount % 30 == 0 ? (menu_ = !placeToPlay()) : menu_);
        if (chance(onlyButtons ? std::max(m.press, 0.8) : m.press, dt)) pressButton();
        if (chance(m.walk, dt)) walk();
        if (chance(m.look, dt)) look();
        if (chance(m.touch, dt)) touchAnywhere();
        if (chance(m.key, dt)) typeKey();
        if (chance(m.mouse, dt)) mouseBurst();
        if (chance(m.click, dt)) click();
        if (chance(m.pad, dt)) gamepad();
        if (chance(m.visit, dt)) visit();
        if (useAt_ > 0 && now_ >= useAt_) {
            useAt_ = 0;
            holdKey(hex::Key::E, 0.05);
        }
        if (chance(1.0 / 150, dt)) resize();
        if (chance(1.0 / 90, dt)) hostile();
        if (chance(1.0 / 500, dt)) {
            input_.setTouchScreenPresent(!input_.touchScreenPresent());
            act(std::string("touch screen ") + (input_.touchScreenPresent() ? "present" : "gone"));
        }
    }

    // After the frame: a quit asked for by the game (the menu's quit button) starts the game again.
    void afterFrame() {
        if (!w_.quitRequested()) return;
        w_.clearQuitRequest();
        ++quits_;
        if (!lastPress_.empty() && now_ - lastPressAt_ < 1.5) ++learned_[lastPress_].leaves;
        act("the game asked to quit: started again in " + firstScene_);
        // As a new launch would: its time runs (a quit from the menu that the pause menu led to leaves the
        // world's time stopped, which the menu's start buttons undo and a bare load of the house does not).
        console("timescale 1");
        console("load " + firstScene_);
    }

    std::string lastActions() const {
        std::string s;
        for (const auto& a : recent_)
            s += "\n    " + a;
        return s;
    }

    std::string summary() const {
        std::size_t pressed = 0;
        std::string never;
        for (const auto& [path, n] : presses_) {
            if (n > 0)
                ++pressed;
            else
                never += (never.empty() ? "" : ", ") + path;
        }
        std::ostringstream o;
        o << "buttons pressed: " << pressed << " of the " << presses_.size() << " seen (" << buttonPresses_
          << " presses); actions " << actions_ << ", restarts after quit " << quits_;
        if (!never.empty()) o << "; never pressed: " << never;
        return o.str();
    }

  private:
    // How busy each hand is, per second: the monkey changes its mood every 10 to 60 s, so that it both
    // wanders the house for a long while and presses buttons in bursts.
    struct Mood {
        const char* name;
        double weight, press, walk, look, touch, key, mouse, click, pad, visit;
    };
    static constexpr Mood kMoods[] = {
        {"wander", 0.55, 0.08, 0.9, 0.6, 0.08, 0.5, 0.3, 0.04, 0.01, 1.0 / 25},
        {"buttons", 0.25, 1.5, 0.3, 0.3, 0.2, 0.3, 0.2, 0.2, 0.02, 1.0 / 60},
        {"chaos", 0.2, 1.0, 0.8, 0.8, 1.0, 1.5, 1.0, 0.6, 0.15, 1.0 / 40},
    };

    void changeMood() {
        double r = uniform(0, 1);
        mood_ = 0;
        for (std::size_t i = 0; i < std::size(kMoods); ++i) {
            if (r < kMoods[i].weight) {
                mood_ = i;
                break;
            }
            r -= kMoods[i].weight;
        }
        moodUntil_ = now_ + uniform(10, 60);
        act(std::string("mood: ") + kMoods[mood_].name + " until " + qaSeconds(moodUntil_));
    }

    struct Finger {
        int id = 0;
        bool down = false;
        Vec2 from{0}, to{0}, at{0};
        double start = 0, travel = 0, until = 0;
        float jitter = 0; // pixels of wobble while held
    };
    struct HeldKey {
        hex::Key key;
        double until;
    };

    bool chance(double perSecond, double dt) { return uniform(0, 1) < perSecond * dt; }
    // Drawn as the world's generator draws (engine/core/random.h), alike in every build's C++ library.
    double uniform(double a, double b) { return hex::uniformUnitDouble(rng_) * (b - a) + a; }
    int pick(int n) { return int(hex::uniformBelow(rng_, std::uint64_t(std::max(n, 1)))); }
    Vec2 anywhere() { return {float(uniform(0, size_.x)), float(uniform(0, size_.y))}; }
    Vec2 clampToScreen(Vec2 p) const { return glm::clamp(p, Vec2(0), size_ - Vec2(1)); }

    void act(std::string what) {
        ++actions_;
        recent_.push_back("frame " + std::to_string(w_.clock().frameCount + 1) + ": " + std::move(what));
        if (recent_.size() > 12) recent_.pop_front();
    }

    void console(const std::string& line) {
        const hex::CommandResult r = console_.execute(line);
        if (!r.ok) act("console \"" + line + "\" failed: " + r.error);
    }

    // ---------------------------------------------------------------- fingers

    Finger* freeFinger() {
        for (Finger& f : fingers_)
            if (!f.down) return &f;
        return nullptr;
    }

    void put(Finger& f, Vec2 from, Vec2 to, double travel, double hold, float jitter) {
        f.down = true;
        f.from = f.at = clampToScreen(from);
        f.to = clampToScreen(to);
        f.start = now_;
        f.travel = std::max(travel, 1e-3);
        f.until = now_ + std::max(hold, travel);
        f.jitter = jitter;
        input_.touchDown(f.id, f.at);
    }

    void moveFingers(double) {
        for (Finger& f : fingers_) {
            if (!f.down) continue;
            const float k = float(std::min(1.0, (now_ - f.start) / f.travel));
            Vec2 next = f.from + (f.to - f.from) * k;
            if (f.jitter > 0)
                next += Vec2(float(uniform(-f.jitter, f.jitter)), float(uniform(-f.jitter, f.jitter)));
            next = clampToScreen(next);
            if (next != f.at) {
                f.at = next;
                input_.touchMove(f.id, f.at);
            }
        }
    }

    void letGo() {
        for (Finger& f : fingers_)
            if (f.down && now_ >= f.until) {
                f.down = false;
                input_.touchUp(f.id, f.at);
            }
        for (std::size_t i = 0; i < keys_.size();)
            if (now_ >= keys_[i].until) {
                input_.keyUp(keys_[i].key);
                keys_.erase(keys_.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        if (mouseDown_ && now_ >= mouseUntil_) {
            mouseDown_ = false;
            input_.mouseButton(mouseButton_, false);
        }
        if (!extremeAxis_.empty() && now_ >= extremeUntil_) {
            input_.releaseAxis(extremeAxis_);
            extremeAxis_.clear();
        }
        for (const auto& [id, at] : burst_)
            input_.touchUp(id, at);
        burst_.clear();
        if (mouseBurstUntil_ > 0) {
            if (now_ >= mouseBurstUntil_)
                mouseBurstUntil_ = 0;
            else
                input_.mouseMoveBy(mouseVelocity_ * float(uniform(0.5, 1.5)));
        }
        for (std::size_t a = 0; a < padAxesUntil_.size(); ++a)
            if (padAxesUntil_[a] > 0 && now_ >= padAxesUntil_[a]) {
                padAxesUntil_[a] = 0;
                input_.gamepadAxis(hex::GamepadAxis(a), 0);
            }
        for (std::size_t b = 0; b < padButtonsUntil_.size(); ++b)
            if (padButtonsUntil_[b] > 0 && now_ >= padButtonsUntil_[b]) {
                padButtonsUntil_[b] = 0;
                input_.gamepadButton(hex::GamepadButton(b), false);
            }
    }

    // ---------------------------------------------------------------- buttons

    // What the monkey learns of the buttons it pressed: a press followed within a moment by another scene
    // (or the game asking to quit) leads away; one followed by the game's time stopping pauses it. Such
    // buttons it presses less often, so that it stays a while in a place to play.
    struct Learned {
        int leaves = 0, pauses = 0;
    };

    void learn() {
        if (w_.sceneLoads() != loads_) {
            loads_ = w_.sceneLoads();
            sceneSince_ = now_;
            if (!lastPress_.empty() && now_ - lastPressAt_ < 1.5) ++learned_[lastPress_].leaves;
        }
        const bool paused = w_.timeScale() == 0;
        if (paused && !wasPaused_ && !lastPress_.empty() && now_ - lastPressAt_ < 1.5)
            ++learned_[lastPress_].pauses;
        wasPaused_ = paused;
    }

    // Whether the scene has a place to play (a joystick to walk with) rather than being a menu.
    bool placeToPlay() const {
        return w_.forEachObject([](hex::SceneObject& o) { return o.get<hex::Joystick>() != nullptr; }) !=
               nullptr;
    }

    bool wantsToPress(const std::string& path) {
        auto it = learned_.find(path);
        if (it == learned_.end()) return true;
        // A way out of a place to play is taken after a few minutes there, seldom before.
        const double stayed = (now_ - sceneSince_) / 300;
        if (it->second.leaves > 0 && placeToPlay() && uniform(0, 1) > stayed * stayed) return false;
        if (it->second.pauses > 0 && uniform(0, 1) > 0.15) return false;
        return true;
    }

    struct Candidate {
        const hex::Button* button;
        std::string path;
        Vec2 at;
    };

    // Every button that a finger could press now: shown, switched on, interactable, on screen and on top at
    // some point of its rect.
    std::vector<Candidate> pressable() {
        std::vector<Candidate> found;
        w_.forEachObject([&](hex::SceneObject& o) {
            for (const auto& c : o.components()) {
                const auto* b = dynamic_cast<const hex::Button*>(c.get());
                if (!b || b->removed() || !b->enabled() || !b->interactable || !b->takesInput()) continue;
                const hex::Rect r = ui_.screenRect(o);
                const float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
                const float x1 = std::min(r.x + r.w, size_.x - 1), y1 = std::min(r.y + r.h, size_.y - 1);
                if (x1 <= x0 || y1 <= y0) continue;
                for (int tries = 0; tries < 4; ++tries) {
                    const float fx = tries == 0 ? 0.5f : float(uniform(0.2, 0.8)),
                                fy = tries == 0 ? 0.5f : float(uniform(0.2, 0.8));
                    const Vec2 at(x0 + (x1 - x0) * fx, y0 + (y1 - y0) * fy);
                    if (ui_.controlAt(at) == b) {
                        found.push_back({b, "@" + o.path(), at});
                        break;
                    }
                }
            }
            return false;
        });
        return found;
    }

    void pressButton() {
        std::vector<Candidate> all = pressable();
        if (all.empty()) return;
        for (const Candidate& c : all)
            presses_.try_emplace(c.path, 0);
        // Half the time the button pressed least so far, so that every button comes up.
        std::size_t chosen = std::size_t(pick(int(all.size())));
        if (uniform(0, 1) < 0.5) {
            int least = presses_[all[chosen].path];
            for (std::size_t i = 0; i < all.size(); ++i)
                if (presses_[all[i].path] < least) {
                    least = presses_[all[i].path];
                    chosen = i;
                }
        }
        if (!wantsToPress(all[chosen].path)) return;
        const Candidate& c = all[chosen];
        lastPress_ = c.path;
        lastPressAt_ = now_;
        // Mostly a tap of a frame or a few; sometimes held a while.
        const double hold = uniform(0, 1) < 0.75 ? uniform(0.01, 0.08) : uniform(0.3, 2.5);
        if (uniform(0, 1) < 0.2 && !mouseDown_) {
            input_.mouseMoveTo(c.at);
            mouseButton_ = hex::MouseButton::Left;
            input_.mouseButton(mouseButton_, true);
            mouseDown_ = true;
            mouseUntil_ = now_ + hold;
            act("click " + c.path + " at " + point(c.at) + " for " + qaSeconds(hold));
        } else if (Finger* f = freeFinger()) {
            put(*f, c.at, c.at, 0.001, hold, 0);
            act("press " + c.path + " with finger " + std::to_string(f->id) + " at " + point(c.at) + " for " +
                qaSeconds(hold));
        } else {
            return;
        }
        ++presses_[c.path];
        ++buttonPresses_;
    }

    // ---------------------------------------------------------------- walking, looking, touching

    bool walking() const {
        for (const Finger& f : fingers_)
            if (f.down && f.from.x < size_.x * 0.35f && f.until - f.start > 0.4) return true;
        return false;
    }

    void walk() {
        if (walking()) return;
        Finger* f = freeFinger();
        if (!f) return;
        const Vec2 from(float(uniform(0.03, 0.33)) * size_.x, float(uniform(0.1, 0.7)) * size_.y);
        const double angle = uniform(0, 2 * M_PI), reach = uniform(30, 170);
        const Vec2 to = from + Vec2(float(std::cos(angle) * reach), float(std::sin(angle) * reach));
        const double hold = uniform(0.4, 6);
        put(*f, from, to, uniform(0.05, 0.4), hold, float(uniform(0, 6)));
        act("walk with finger " + std::to_string(f->id) + " from " + point(from) + " toward " + point(to) +
            " for " + qaSeconds(hold));
    }

    void look() {
        Finger* f = freeFinger();
        if (!f) return;
        const Vec2 from(float(uniform(0.5, 0.98)) * size_.x, float(uniform(0.05, 0.95)) * size_.y);
        const Vec2 to = from + Vec2(float(uniform(-450, 450)), float(uniform(-220, 220)));
        const double travel = uniform(0.1, 1.5);
        put(*f, from, to, travel, travel + uniform(0, 0.5), 0);
        act("look with finger " + std::to_string(f->id) + " from " + point(from) + " to " + point(to));
    }

    void touchAnywhere() {
        Finger* f = freeFinger();
        if (!f) return;
        const Vec2 from = anywhere();
        const bool drag = uniform(0, 1) < 0.4;
        const Vec2 to = drag ? anywhere() : from;
        const double hold = uniform(0, 1) < 0.6 ? uniform(0.01, 0.1) : uniform(0.2, 3);
        put(*f, from, to, drag ? uniform(0.05, 1) : 0.001, hold, float(uniform(0, 3)));
        act("touch with finger " + std::to_string(f->id) + " at " + point(from) +
            (drag ? " dragged to " + point(to) : "") + " for " + qaSeconds(hold));
    }

    // ---------------------------------------------------------------- visits

    // Random walking seldom gets far in the house: now and then the player is taken (as a tester does with
    // the console's `move`) to the walkable point nearest a tagged collider (an item, a door, a puzzle's
    // part, a hiding place), turned toward it, and tries to use it. Only while he may walk and look.
    void visit() {
        auto* player = w_.findFirst<Player>();
        auto* nav = w_.findSystem<hex::Navigation>();
        const hex::NavMesh* mesh = nav ? nav->bakedMesh() : nullptr;
        if (!player || !mesh || w_.timeScale() == 0 || !player->object().activeInHierarchy() ||
            !player->CanWalk || !player->CanLook)
            return;
        // A thing to use carries a tag of its own; tags that many colliders share are floors and walls.
        std::map<std::string, std::vector<hex::Vec3>> byTag;
        w_.forEachObject([&](hex::SceneObject& o) {
            if (o.tag == "Untagged" || &o == &player->object()) return false;
            if (const auto* c = o.get<hex::Collider>(); c && c->enabled() && !c->isMover())
                byTag[o.tag].push_back(o.transform().position());
            return false;
        });
        std::vector<hex::Vec3> things;
        for (const auto& [tag, at] : byTag)
            if (at.size() <= 2) things.insert(things.end(), at.begin(), at.end());
        if (things.empty()) return;
        const hex::Vec3 thing = things[std::size_t(pick(int(things.size())))];
        const auto at = mesh->nearest(thing, hex::Vec3(1.5f, 2.5f, 1.5f));
        // Only a point he could walk to from where he stands: the mesh also covers the roof and the tops of
        // walls, which no player reaches.
        if (!at || !mesh->pathLength(player->transform().position(), at->position)) return;
        const hex::Vec3 to = at->position + hex::Vec3(0, 0.02f, 0);
        const double yaw = std::atan2(double(thing.x - to.x), double(thing.z - to.z)) * 180 / M_PI;
        const std::string who = "@" + player->object().path();
        console("move " + who + " " + std::to_string(to.x) + " " + std::to_string(to.y) + " " +
                std::to_string(to.z));
        console("rotate " + who + " 0 " + std::to_string(yaw) + " 0");
        useAt_ = now_ + uniform(0.2, 1.5);
        act("visit " + point(Vec2(thing.x, thing.z)) + " from " + point(Vec2(to.x, to.z)));
    }

    void holdKey(hex::Key key, double hold) {
        for (const HeldKey& h : keys_)
            if (h.key == key) return;
        input_.keyDown(key);
        keys_.push_back({key, now_ + hold});
    }

    // ---------------------------------------------------------------- keys, mouse, game controller

    void typeKey() {
        using K = hex::Key;
        struct Choice {
            K key;
            double weight, shortest, longest;
        };
        static const Choice keys[] = {
            {K::W, 6, 0.2, 5},
            {K::A, 2, 0.1, 2},
            {K::S, 2, 0.1, 2},
            {K::D, 2, 0.1, 2},
            {K::Up, 1, 0.2, 3},
            {K::Down, 1, 0.1, 2},
            {K::Left, 1, 0.1, 2},
            {K::Right, 1, 0.1, 2},
            {K::E, 3, 0.01, 0.1},
            {K::G, 1.5, 0.01, 0.1},
            {K::Escape, 1, 0.01, 0.1},
            {K::Tab, 0.4, 0.01, 0.1},
            {K::Space, 1, 0.01, 0.3},
            {K::Enter, 0.5, 0.01, 0.1},
            {K::LeftShift, 0.5, 0.1, 2},
            {K::F11, 0.2, 0.01, 0.1},
            {K::Backquote, 0.2, 0.01, 0.1},
            {K::F1, 0.2, 0.01, 0.1},
            {K::Q, 0.3, 0.01, 0.2},
            {K::Num1, 0.3, 0.01, 0.2},
        };
        double total = 0;
        for (const Choice& c : keys)
            total += c.weight;
        double r = uniform(0, total);
        const Choice* chosen = &keys[0];
        for (const Choice& c : keys) {
            if (r < c.weight) {
                chosen = &c;
                break;
            }
            r -= c.weight;
        }
        for (const HeldKey& h : keys_)
            if (h.key == chosen->key) return;
        const double hold = uniform(chosen->shortest, chosen->longest);
        input_.keyDown(chosen->key);
        keys_.push_back({chosen->key, now_ + hold});
        act("key " + std::string(hex::keyName(chosen->key)) + " for " + qaSeconds(hold));
    }

    void mouseBurst() {
        if (mouseBurstUntil_ > 0) return;
        mouseVelocity_ = Vec2(float(uniform(-25, 25)), float(uniform(-12, 12)));
        mouseBurstUntil_ = now_ + uniform(0.1, 1.2);
        if (uniform(0, 1) < 0.3) input_.mouseMoveTo(anywhere());
        act("mouse moves by " + point(mouseVelocity_) + " a frame");
    }

    void click() {
        if (mouseDown_) return;
        const Vec2 at = anywhere();
        const double r = uniform(0, 1);
        mouseButton_ = r < 0.8   ? hex::MouseButton::Left
                       : r < 0.9 ? hex::MouseButton::Right
                                 : hex::MouseButton::Middle;
        input_.mouseMoveTo(at);
        input_.mouseButton(mouseButton_, true);
        mouseDown_ = true;
        const double hold = uniform(0.01, 0.6);
        mouseUntil_ = now_ + hold;
        act("mouse button " + std::to_string(int(mouseButton_)) + " at " + point(at) + " for " +
            qaSeconds(hold));
    }

    void gamepad() {
        const auto axis = std::size_t(pick(int(hex::GamepadAxis::Count)));
        const float value = float(uniform(-1, 1));
        const double hold = uniform(0.2, 3);
        input_.gamepadAxis(hex::GamepadAxis(axis), value);
        padAxesUntil_[axis] = now_ + hold;
        std::string what = "gamepad axis " + std::to_string(axis) + " at " + std::to_string(value);
        if (uniform(0, 1) < 0.5) {
            const auto b = std::size_t(pick(int(hex::GamepadButton::Count)));
            if (padButtonsUntil_[b] == 0) {
                input_.gamepadButton(hex::GamepadButton(b), true);
                padButtonsUntil_[b] = now_ + uniform(0.02, 0.3);
                what += ", button " + std::to_string(b);
            }
        }
        act(what);
    }

    // Now and then what no player gives but a script or a crafted recording can: values at the ends of
    // what the input takes. The invariants hold through them: transforms stay finite (axes and the
    // pointer are taken within their ranges), the wallet never wraps, the picture keeps a size a recording
    // holds, and the run's recording reads back (runMonkey's caller checks it).
    void hostile() {
        switch (pick(5)) {
        case 0: {
            static const char* axes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
            if (!extremeAxis_.empty()) break;
            extremeAxis_ = axes[pick(4)];
            const float value = uniform(0, 1) < 0.5 ? 3e38f : -3e38f;
            extremeUntil_ = now_ + uniform(0.05, 0.5);
            input_.setAxis(extremeAxis_, value);
            act("axis " + extremeAxis_ + " at " + (value > 0 ? "3e38" : "-3e38") + " until " +
                qaSeconds(extremeUntil_));
            break;
        }
        case 1:
            for (int i = 0; i < 2; ++i)
                input_.mouseMoveBy({uniform(0, 1) < 0.5 ? 3e38f : -3e38f, 3e38f});
            act("the pointer flung by 3e38 pixels twice");
            break;
        case 2: {
            // Far more fingers at once than a screen tracks, all lifted in the next frame.
            const int count = 40 + pick(80);
            for (int i = 0; i < count; ++i) {
                const Vec2 at = anywhere();
                input_.touchDown(100 + i, at);
                burst_.emplace_back(100 + i, at);
            }
            act(std::to_string(count) + " fingers down at once");
            break;
        }
        case 3: {
            static const char* sizes[] = {"screen 1 1", "screen 16384 16384", "screen 16384 1",
                                          "screen 2147483647 2147483647"};
            const char* line = sizes[pick(4)];
            console(line);
            act(line);
            break;
        }
        default:
            // The wallet one coin short of the most it holds: an advert watched now must not wrap it.
            if (w_.findFirstByClassName("StartGame")) {
                console("set StartGame.money 2147483646");
                act("the wallet at 2147483646 coins");
            }
            break;
        }
    }

    void resize() {
        static const std::pair<int, int> sizes[] = {{1280, 720},  {1920, 1080}, {800, 600},   {2400, 1080},
                                                    {1080, 2400}, {640, 360},   {2560, 1440}, {1024, 768}};
        const auto& [w, h] = sizes[pick(int(std::size(sizes)))];
        console("screen " + std::to_string(w) + " " + std::to_string(h));
        act("screen " + std::to_string(w) + " x " + std::to_string(h));
    }

    hex::Console& console_;
    hex::World& w_;
    hex::Input& input_;
    hex::Ui& ui_;
    std::mt19937_64 rng_;
    std::string firstScene_;
    double now_ = 0;
    std::size_t mood_ = 0;
    double moodUntil_ = 0;
    Vec2 size_{1280, 720};
    std::array<Finger, 4> fingers_{Finger{1}, Finger{2}, Finger{3}, Finger{4}};
    std::vector<HeldKey> keys_;
    bool mouseDown_ = false;
    hex::MouseButton mouseButton_ = hex::MouseButton::Left;
    double mouseUntil_ = 0, mouseBurstUntil_ = 0, useAt_ = 0;
    Vec2 mouseVelocity_{0};
    std::string extremeAxis_; // an axis held at an extreme value, until extremeUntil_
    double extremeUntil_ = 0;
    std::vector<std::pair<int, Vec2>> burst_; // fingers put down at once, lifted at the next frame
    std::array<double, std::size_t(hex::GamepadAxis::Count)> padAxesUntil_{};
    std::array<double, std::size_t(hex::GamepadButton::Count)> padButtonsUntil_{};
    std::map<std::string, int> presses_;
    std::map<std::string, Learned> learned_;
    std::string lastPress_;
    double lastPressAt_ = -1e9, sceneSince_ = 0;
    std::uint64_t loads_ = 0;
    bool wasPaused_ = false;
    bool menu_ = false;
    long buttonPresses_ = 0, actions_ = 0;
    int quits_ = 0;
    std::deque<std::string> recent_;
};

} // namespace

std::string monkeyAdsMode(unsigned long long seed) {
    static const char* modes[] = {"ok", "no-fill", "offline", "slow"};
    return modes[(seed / 2) % 4]; // seeds 0..7 meet every mode with and without a touch screen
}

int runMonkey(const MonkeyOptions& o, hex::World& w, hex::Console& console,
              const std::string& replayCommand) {
    const std::uint64_t seed = o.seed;
    const double dt = o.dt;
    const double seconds = o.seconds.value_or(o.frames ? *o.frames * dt : 0);
    Monkey monkey(w, console, seed, o.scene);
    Invariants invariants(w);
    std::cout << "monkey: seed " << seed << ", " << qaSeconds(seconds) << " of game time in frames of " << dt
              << " s, adverts " << o.ads << "\n";
    std::int64_t frames = 0;
    for (double t = 0; t + 1e-9 < seconds && (!o.frames || frames < *o.frames); t += dt, ++frames) {
        monkey.beforeFrame(dt);
        w.frame(dt);
        if (std::string broken = invariants.check(); !broken.empty()) {
            std::cout << "monkey: seed " << seed << ": invariant broken after frame " << w.clock().frameCount
                      << " (" << qaSeconds(w.clock().unscaledTime) << " of frame time, "
                      << qaSeconds(w.time()) << " of game time, scene \"" << w.activeScene().name()
                      << "\"): " << hex::escapeControls(broken)
                      << "\nmonkey: the last actions:" << monkey.lastActions()
                      << "\nmonkey: " << invariants.summary() << "\nmonkey: " << monkey.summary()
                      << "\nmonkey: replay it: " << replayCommand << std::endl;
            return 1;
        }
        monkey.afterFrame();
    }
    std::cout << "monkey: seed " << seed << ": " << frames << " frames, " << qaSeconds(w.clock().unscaledTime)
              << " of frame time, " << qaSeconds(w.time())
              << " of game time, no invariant broken\nmonkey: " << invariants.summary()
              << "\nmonkey: " << monkey.summary() << std::endl;
    return 0;
}
