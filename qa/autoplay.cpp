#include "qa/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <queue>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/console.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"

namespace {

constexpr float kTurnRate = 540.0f;    // degrees per second, for the view's smooth turns
constexpr float kFacing = 25.0f;       // walks only while the heading is this close to the way
constexpr float kAimed = 0.6f;         // degrees: looking at the point
constexpr double kPollEvery = 0.5;     // seconds between checks of a waited-for state
constexpr float kWitchKeepAway = 7.0f; // the bot waits while she walks this near to its next spot
constexpr double kWaitForWitch = 25.0; // ... for at most this long
constexpr double kHideAtMost = 60.0;   // seconds at most in a hiding place while she is near
constexpr float kTooClose =
    7.5f; // she walks this near and comes his way: hide, whether she has seen him or not
constexpr double kStairWaitAtMost = 60.0; // seconds at a stair for her to leave where it arrives
constexpr float kStairClear = 9.0f;       // a stair is taken once she is this far from where it arrives
constexpr float kFleeAtMost = 30.0f;      // a refuge or a spot away from her at most this far a walk
constexpr float kRefugeBonus = 6.0f;      // a refuge counts as this much more lead on her
constexpr float kOutOfSightBonus = 6.0f;  // so does a spot out of her sight
constexpr float kPassNoNearer = 3.0f;     // a way to hide passes no nearer to her
constexpr float kVeryNear = 4.5f;         // she walks this near: hide whichever way she comes
constexpr double kHideAgainAfter = 10;    // seconds out of hiding before it hides from her walking by again
constexpr float kHideLead = 3.0f;         // a hiding place he reaches this much of a walk before her
constexpr float kWaitHiddenWithin =
    12.0f;                              // a wait for her to leave the way ahead: in a hiding place this near
constexpr float kComeOutBeyond = 8.0f;  // out of hiding once she is this far and not coming
constexpr double kLatch = 5.5;          // seconds she keeps him in mind after her eyes met his (5 s)
constexpr float kStraightEnough = 0.5f; // a way on the mesh no farther than this off the straight walk
constexpr float kCrawlCost = 10.0f;     // a crawl counts this many times its length when planning
constexpr std::string_view kCrawl = "crawl";
constexpr float kWitchEyes = 1.75f; // her eyes above her feet, his eye point above his standing
constexpr float kPlayerEyes = 1.35f;
constexpr float kSeekNearest = 2.5f;  // the spot to wait for her at, with the special item: this far ...
constexpr float kSeekFarthest = 5.0f; // ... to this far from her (its button shows within 6 of her)

float wrap180(float d) {
    while (d > 180)
        d -= 360;
    while (d < -180)
        d += 360;
    return d;
}

hex::Vec3 vec3(const nlohmann::json& a) {
    return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()};
}

std::string fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

} // namespace

Autoplay::Autoplay(hex::World& world, hex::Console& console, const BotOptions& o)
    : world_(world), console_(console), o_(o) {
    gates_.reserve(16);
    route_.reserve(64);
    routeEdges_.reserve(64);
    corners_.reserve(64);
    status_.reserve(160);
    lastStatus_.reserve(160);
    trace_ = std::getenv("HEXHOUSE_AUTOPLAY_TRACE") != nullptr;
    // The bot's own draws: another stream than the world's (which the seed gives the house), so that its
    // timings change nothing the house draws.
    rng_.seed(o.seed * 0x9E3779B97F4A7C15ull + 0x5EEDB07ull);
    // The shop: where she hunts, the eye warning (1 coin) and the special item's spot on the blood table
    // (2 coins), then the difficulty menu (2) and its button.
    const bool hunted = o.difficulty != "baby" && o.goal == "escape";
    const std::string shop = o.shop.empty() ? (hunted ? "eye,item" : "none") : o.shop;
    buyItem_ = shop.find("item") != std::string::npos;
    menuStages_ = {"Menu/Play"};
    if (shop.find("eye") != std::string::npos) menuStages_.push_back("Menu/Shop/EyeWarning");
    if (buyItem_) menuStages_.push_back("Menu/Shop/Legendary");
    menuStages_.push_back("Menu/Shop/Difficulty");
    menuStages_.push_back(o.difficulty == "baby"   ? "Menu/Shop/Difficulties/Baby"
                          : o.difficulty == "hard" ? "Menu/Shop/Difficulties/Hard"
                                                   : "Menu/Shop/Difficulties/Normal");
    menuPause_ = draw(0.5, 4.0); // a while at the menu before Play
}

double Autoplay::draw(double lo, double hi) {
    return lo + (hi - lo) * double(rng_.rangeFloat(0, 1));
}

bool Autoplay::load(const std::string& assetRoot, std::string& error) {
    const std::string file = assetRoot + "/design/progression.json";
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        std::map<std::string, int> index;
        for (const auto& [name, n] : j.at("nodes").items()) {
            index[name] = int(nodes_.size());
            nodes_.push_back({name,
                              n.at("level").get<std::string>().at(0),
                              {n.at("x").get<float>(), n.at("y").get<float>(), n.at("z").get<float>()}});
        }
        auto node = [&](const nlohmann::json& name) {
            auto it = index.find(name.get<std::string>());
            if (it == index.end()) throw std::runtime_error("no spot named " + name.get<std::string>());
            return it->second;
        };
        links_.assign(nodes_.size(), {});
        auto addEdge = [&](int a, int b, std::string through, float extra) {
            const hex::Vec3 d = nodes_[a].at - nodes_[b].at;
            edges_.push_back({a, b, std::sqrt(d.x * d.x + d.z * d.z) + extra, std::move(through)});
            links_[a].push_back(int(edges_.size()) - 1);
            links_[b].push_back(int(edges_.size()) - 1);
        };
        for (const auto& e : j.at("edges"))
            addEdge(node(e.at("a")), node(e.at("b")),
                    e.at("through").is_null() ? "" : e.at("through").get<std::string>(), 0);
        for (const auto& e : j.at("stairs"))
            addEdge(node(e.at("a")), node(e.at("b")), "", 2);
        for (const auto& [cls, d] : j.at("doors").items()) {
            doors_.push_back({cls, vec3(d.at("aim")), d.contains("from") ? node(d.at("from")) : -1,
                              d.at("shut").get<std::string>()});
            if (d.value("locked", false)) locked_.push_back(cls);
        }
        for (const auto& it : j.at("items"))
            itemObjects_.push_back(it.at("object").get<std::string>());
        for (const auto& k : j.at("keySets"))
            keySetObjects_.push_back(k.at("object").get<std::string>());
        for (const auto& h : j.at("hidingPlaces")) {
            Hide place;
            const std::string kind = h.at("kind");
            place.kind = kind == "hold" ? Hide::Hold : kind == "wardrobe" ? Hide::Wardrobe : Hide::Refuge;
            place.spot = node(h.at("spot"));
            place.door = h.value("door", "");
            place.shut = h.value("shut", "");
            if (h.contains("shutAim")) place.shutAim = vec3(h.at("shutAim"));
            place.button = h.value("button", "");
            hides_.push_back(std::move(place));
        }
        startNode_ = node(j.at("start"));
        auto parseStep = [&](const nlohmann::json& s) {
            Step st;
            const std::string kind = s.at("do");
            st.kind = kind == "go"     ? Step::Go
                      : kind == "use"  ? Step::Use
                      : kind == "wait" ? Step::Wait
                                       : Step::Open;
            if (s.contains("node")) st.node = node(s.at("node"));
            if (s.contains("aim")) st.aim = vec3(s.at("aim"));
            if (s.contains("until") && !s.at("until").is_null()) st.until = s.at("until");
            st.what = s.value("what", "");
            st.wait = s.value("wait", 0.0);
            if (kind == "wait") st.wait = s.value("seconds", 0.0);
            st.presses = s.value("presses", 3);
            st.crouch = s.value("crouch", false);
            st.take = s.value("take", -1);
            st.gate = s.value("gate", "");
            st.unlocks = s.value("unlocks", "");
            return st;
        };
        for (int k = 0; k < 4; ++k) {
            const auto& l = j.at("layouts").at(std::to_string(k + 1));
            Layout& out = layouts_[k];
            out.items.assign(itemObjects_.size(), hex::Vec3(0));
            for (const auto& it : l.at("items"))
                out.items.at(it.at("index").get<int>()) = vec3(it.at("position"));
            for (const auto& s : l.at("steps"))
                out.steps.push_back(parseStep(s));
        }
        witchStart_ = vec3(j.at("witchStart"));
        special_ = parseStep(j.at("special"));
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- reading the world

void Autoplay::findSceneObjects() {
    const void* scene = &world_.activeScene();
    const bool game = world_.activeScene().name() == "Game";
    if (scene == sceneSeen_ && (!game || player_)) return;
    sceneSeen_ = scene;
    player_ = world_.findPath("Player");
    camera_ = world_.findPath("Player/CameraHolder/Camera");
    useButton_ = world_.findPath("Interface/Use");
    crouchButton_ = world_.findPath("Interface/Crouch");
    theEnd_ = world_.findPath("Interface/TheEnd");
    escapeEnd_ = world_.findPath("Interface/EscapeEnd");
    witch_ = world_.findPath("Witch");
    specialButton_ = world_.findPath("Interface/Special");
    dropButton_ = world_.findPath("Interface/Drop");
    faces_.clear();
    for (const char* face :
         {"Interface/JumpScare", "Interface/JumpScareWardrobe", "Interface/JumpScareDoubleBed",
          "Interface/JumpScarePrisonBed", "Interface/JumpScareBloodBed", "Interface/JumpScareBox"})
        if (hex::SceneObject* f = world_.findPath(face)) faces_.push_back(f);
    senses_.attach(world_, game ? witch_ : nullptr, player_, world_.findPath("Interface/EyeWarning"));
    for (Hide& h : hides_)
        h.buttonObject = h.button.empty() ? nullptr : world_.findPath(h.button);
}

double Autoplay::now() const {
    return world_.clock().time;
}

bool Autoplay::holds(const std::string& query) {
    ++events_;
    return console_.execute("expect " + query).ok;
}

bool Autoplay::shown(hex::SceneObject* o) const {
    return o && o->activeInHierarchy();
}

hex::Vec3 Autoplay::feet() const {
    return player_ ? player_->transform().position() : hex::Vec3(0);
}

hex::Vec3 Autoplay::eye() const {
    return camera_ ? camera_->transform().position() : feet();
}

float Autoplay::yaw() const {
    const hex::Vec3 f = (camera_ ? camera_ : player_)->transform().forward();
    return hex::math::atan2(f.x, f.z) * 57.29578f;
}

float Autoplay::pitch() const {
    const hex::Vec3 f = (camera_ ? camera_ : player_)->transform().forward();
    return -hex::math::asin(std::clamp(f.y, -1.0f, 1.0f)) * 57.29578f;
}

int Autoplay::nearestNode(const hex::Vec3& p) const {
    int best = startNode_;
    float bestD = 1e30f;
    for (int i = 0; i < int(nodes_.size()); ++i) {
        const hex::Vec3 d = nodes_[i].at - p;
        const float dist = d.x * d.x + d.z * d.z + 4 * d.y * d.y;
        if (dist < bestD) {
            bestD = dist;
            best = i;
        }
    }
    return best;
}

int Autoplay::detectKeySet() const {
    for (int k = 0; k < int(keySetObjects_.size()); ++k)
        if (shown(world_.findPath(keySetObjects_[k]))) return k + 1;
    return 0;
}

// The layout whose item places match where the items lie, as a player would find them.
int Autoplay::detectLayout() const {
    int best = 0;
    float bestD = 1e30f;
    for (int k = 0; k < 4; ++k) {
        float sum = 0;
        for (std::size_t i = 0; i < itemObjects_.size(); ++i) {
            hex::SceneObject* item = world_.findPath(itemObjects_[i]);
            if (!item) continue;
            const hex::Vec3 d = item->transform().position() - layouts_[k].items[i];
            sum += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }
        if (sum < bestD) {
            bestD = sum;
            best = k + 1;
        }
    }
    return best;
}

// She keeps a sighting in mind 5 s: the player counts from the last time her eyes met his.
bool Autoplay::witchHunting() const {
    return o_.difficulty != "baby" && !senses_.away() && now() - senses_.lastMet() < kLatch;
}

// She walks near where the bot is going, on its floor: better to let her pass than walk into her sight.
bool Autoplay::witchNear(const hex::Vec3& spot) const {
    return witchWithin(spot, kWitchKeepAway);
}

// ---------------------------------------------------------------- acting

// A tap on an on-screen button where the interface drew it, one frame down and the next up.
void Autoplay::press(hex::SceneObject* button) {
    if (!button || pendingRelease_) return;
    ++events_; // a tap is an input event, and what the button does is the game's
    const hex::Rect r = world_.system<hex::Ui>().screenRect(*button);
    if (r.w <= 0 || r.h <= 0) return;
    pressAt_ = {r.x + r.w / 2, r.y + r.h / 2};
    world_.system<hex::Input>().touchDown(touchFinger_, pressAt_);
    pendingRelease_ = 1;
}

void Autoplay::setAxis(const char* axis, float value, float& kept) {
    if (value == kept) return;
    kept = value;
    ++events_; // a change of the axis is an input event
    world_.system<hex::Input>().setAxis(axis, value);
}

void Autoplay::stopWalking() {
    setAxis("Vertical", 0, vertical_);
    setAxis("Horizontal", 0, horizontal_);
}

void Autoplay::turnBy(float yawDegrees, float pitchDegrees) {
    // The mouse as a player moves it: "Mouse X"/"Mouse Y" per pixel, times the game's default look speed
    // (the bot leaves the slider where the game puts it), in degrees.
    constexpr float kDegreesPerPixel = hex::Input::kMouseAxisPerPixel * 10;
    if (std::fabs(yawDegrees) > 0.01f || std::fabs(pitchDegrees) > 0.01f)
        world_.system<hex::Input>().mouseMoveBy(hex::Vec2(yawDegrees, -pitchDegrees) / kDegreesPerPixel);
}

bool Autoplay::turnToward(const hex::Vec3& target, float maxDegrees) {
    const hex::Vec3 from = eye();
    const hex::Vec3 d = target - from;
    const float wantYaw = hex::math::atan2(d.x, d.z) * 57.29578f;
    const float wantPitch = hex::math::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
    const float dy = std::clamp(wrap180(wantYaw - yaw()), -maxDegrees, maxDegrees);
    const float dp = std::clamp(wantPitch - pitch(), -maxDegrees, maxDegrees);
    turnBy(dy, dp);
    return std::fabs(wrap180(wantYaw - yaw())) < kAimed && std::fabs(wantPitch - pitch()) < kAimed;
}

// ---------------------------------------------------------------- planning

bool Autoplay::gateOpen(const std::string& through) const {
    if (std::find(locked_.begin(), locked_.end(), through) != locked_.end()) return false; // not yet unlocked
    if (through.rfind("the ", 0) != 0) return true; // doors are opened on the way, crawls crouched
    return std::find(gates_.begin(), gates_.end(), through) != gates_.end();
}

void Autoplay::distances(int from, bool player, std::vector<float>& out, std::vector<int>* via,
                         int without) const {
    out.assign(nodes_.size(), 1e30f);
    if (via) via->assign(nodes_.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    out[from] = 0;
    open.push({0, from});
    while (!open.empty()) {
        const auto [d, n] = open.top();
        open.pop();
        if (d > out[n]) continue;
        for (int e : links_[n]) {
            const Edge& edge = edges_[e];
            // She walks through no gate and never crawls; he through what he has opened, crawling only
            // where nothing else leads (out of the tunnel) or to hide in it.
            const bool crawl = edge.through == kCrawl;
            if (e == without ||
                (player ? !gateOpen(edge.through)
                        : (!edge.through.empty() && edge.through.rfind("the ", 0) == 0) || crawl))
                continue;
            const int m = edge.a == n ? edge.b : edge.a;
            const float len =
                edge.length * (player && crawl && !hidingRoute_ && act_ != Act::Hide ? kCrawlCost : 1.0f);
            if (d + len < out[m]) {
                out[m] = d + len;
                if (via) (*via)[m] = e;
                open.push({out[m], m});
            }
        }
    }
}

// Whether the route planned walks within reach of her.
bool Autoplay::routePassesWitch(const hex::Vec3& w, float reach) const {
    for (int n : route_) {
        const hex::Vec3 d = nodes_[n].at - w;
        if (std::fabs(d.y) < 1.5f && d.x * d.x + d.z * d.z < reach * reach) return true;
    }
    return false;
}

bool Autoplay::witchOnStairTo(const hex::Vec3& spot) const {
    if (!senses_.known()) return false;
    const float y = senses_.at().y;
    for (const Node& n : nodes_)
        if (std::fabs(n.at.y - y) < 0.5f) return false; // on a floor
    return std::fabs(y - spot.y) < 2.8f; // on a stair that arrives on (or leaves) the spot's floor
}

bool Autoplay::witchWithin(const hex::Vec3& spot, float reach) const {
    if (o_.difficulty == "baby" || !senses_.known()) return false;
    const hex::Vec3 w = senses_.at();
    if (std::fabs(w.y - spot.y) > 1.5f) return false;
    const float dx = w.x - spot.x, dz = w.z - spot.z;
    return dx * dx + dz * dz < reach * reach;
}

bool Autoplay::plan(int goal, int without) {
    route_.clear();
    routeEdges_.clear();
    routeAt_ = 0;
    corners_.clear();
    cornerAt_ = 0;
    posturedEdge_ = -1;
    meshPlanned_ = -1;
    if (goal == at_) return true;
    distances(at_, true, routeDist_, &via_, without);
    if (via_[goal] < 0) return false;
    for (int n = goal; n != at_;) {
        const int e = via_[n];
        route_.push_back(n);
        routeEdges_.push_back(e);
        n = edges_[e].a == n ? edges_[e].b : edges_[e].a;
    }
    std::reverse(route_.begin(), route_.end());
    std::reverse(routeEdges_.begin(), routeEdges_.end());
    return true;
}

void Autoplay::fail(const std::string& why) {
    const hex::Vec3 p = feet();
    std::ostringstream s;
    s << "stuck at step " << (step_ + 1) << "/" << plan_.size();
    if (step_ < plan_.size()) s << " (" << plan_[step_].what << ")";
    if (player_) s << " looking " << fixed(yaw(), 1) << "/" << fixed(pitch(), 1);
    s << " standing at (" << fixed(p.x, 2) << ", " << fixed(p.y, 2) << ", " << fixed(p.z, 2) << ") near "
      << nodes_[at_].name << ": " << why;
    if (witch_) {
        // For whoever reads the failure: where she really was (the bot never decides on it).
        const hex::Vec3 w = witch_->transform().position();
        s << " (the witch at (" << fixed(w.x, 2) << ", " << fixed(w.y, 2) << ", " << fixed(w.z, 2) << "))";
    }
    failure_ = s.str();
    finish(false, "failed");
}

void Autoplay::finish(bool ok, const char* how) {
    stopWalking();
    succeeded_ = ok;
    result_ = how;
    phase_ = Phase::Done;
}

double Autoplay::gameTime() const {
    return gameStart_ < 0 ? 0 : world_.clock().time - gameStart_;
}

void Autoplay::printSummary(std::ostream& out) const {
    const double t = gameTime();
    std::string days = "?";
    if (auto r = console_.execute("get LesDaysPourPlayer.IlTeResteCombienDeViee"); r.ok) days = r.output;
    out << "autoplay: seed " << o_.seed << ", key set " << keySet_ << ", layout " << layout_ << ", "
        << o_.difficulty << ", goal " << o_.goal << ": " << result_ << ", game time " << fixed(t, 1)
        << " s, catches " << catches_ << ", fires " << burns_ << ", days left " << days;
    if (!failure_.empty()) out << "; " << failure_;
    out << std::endl;
}

// ---------------------------------------------------------------- the frames

void Autoplay::beforeFrame() {
    decide();
    // A new status is an event (its text was just built); the trace shows it.
    if (status_ != lastStatus_) {
        ++events_;
        lastStatus_ = status_;
        if (trace_) {
            const hex::Vec3 p = feet();
            std::cerr << "autoplay " << fixed(world_.clock().time, 2) << " (" << fixed(p.x, 2) << ", "
                      << fixed(p.y, 2) << ", " << fixed(p.z, 2) << ") yaw " << fixed(player_ ? yaw() : 0, 1)
                      << " pitch " << fixed(player_ ? pitch() : 0, 1);
            if (witch_) {
                // Where she really is, and where the bot believes her to be.
                const hex::Vec3 w = witch_->transform().position();
                std::cerr << " witch (" << fixed(w.x, 2) << ", " << fixed(w.y, 2) << ", " << fixed(w.z, 2)
                          << ")";
                if (senses_.away())
                    std::cerr << " believed away";
                else if (senses_.known()) {
                    const hex::Vec3 b = senses_.at();
                    std::cerr << " believed (" << fixed(b.x, 2) << ", " << fixed(b.y, 2) << ", "
                              << fixed(b.z, 2) << ") " << fixed(senses_.age(now()), 1) << " s ago";
                }
            }
            std::cerr << ": " << status_ << "\n";
        }
    }
}

void Autoplay::decide() {
    if (phase_ == Phase::Done) return;
    const double dt = world_.clock().unscaledDeltaTime > 0 ? world_.clock().unscaledDeltaTime : 1.0 / 60.0;
    hex::Input& input = world_.system<hex::Input>();
    if (pendingRelease_ && --pendingRelease_ == 0) {
        ++events_;
        input.touchUp(touchFinger_, pressAt_);
        return; // a frame with the finger lifted before anything else
    }
    phaseTime_ += dt;
    findSceneObjects();
    const bool inGame = world_.activeScene().name() == "Game";
    if (gameStart_ >= 0 && o_.timeLimit > 0 && world_.clock().time - gameStart_ > o_.timeLimit) {
        fail("the time limit of " + fixed(o_.timeLimit, 0) + " s passed");
        return;
    }
    switch (phase_) {
    case Phase::Menu:
        menuStep();
        return;
    case Phase::Loading:
        if (!inGame) return;
        gameStart_ = world_.clock().time;
        phase_ = Phase::Intro;
        phaseTime_ = 0;
        status_ = "watching the intro";
        return;
    case Phase::Intro:
        // The intro hands the house over when the player is shown; the keyboard then takes over (Tab).
        if (!shown(player_)) {
            phaseTime_ = 0;
            return;
        }
        // The keyboard and mouse: Tab until the game takes the pointer for looking (a choice made earlier in
        // the run may have taken it already).
        if (phaseTime_ < 0.5) return;
        if (tabDown_) {
            input.keyUp(hex::Key::Tab);
            tabDown_ = false;
            phaseTime_ = 0.4;
            return;
        }
        if (input.cursorVisible()) {
            if (++tabs_ > 3) {
                fail("Tab does not hand the game to the keyboard and mouse");
                return;
            }
            input.keyDown(hex::Key::Tab);
            tabDown_ = true;
            return;
        }
        keySet_ = detectKeySet();
        layout_ = detectLayout();
        std::cout << "autoplay: seed " << o_.seed << ": key set " << keySet_ << ", layout " << layout_
                  << std::endl;
        if (layout_ < 1) {
            fail("no item layout found in the house");
            return;
        }
        // Where she hunts, the special item first: its fire keeps her out of the house until a catch's
        // wake-up brings her back. Then the progression of the layout.
        plan_.clear();
        if (buyItem_) {
            plan_.push_back(special_);
            Step burn;
            burn.kind = Step::Burn;
            burn.what = "the witch, with the special item";
            plan_.push_back(burn);
        }
        plan_.insert(plan_.end(), layouts_[layout_ - 1].steps.begin(), layouts_[layout_ - 1].steps.end());
        at_ = startNode_;
        step_ = 0;
        phase_ = o_.goal == "lose" ? Phase::Lose : Phase::Playing;
        act_ = Act::Plan;
        phaseTime_ = 0;
        return;
    case Phase::Playing:
    case Phase::Lose: {
        if (shown(escapeEnd_) && o_.goal == "escape") {
            finish(true, "escaped");
            return;
        }
        if (shown(theEnd_)) {
            if (o_.goal == "lose")
                finish(true, "lost");
            else
                fail("the witch took the last day");
            return;
        }
        senses_.update(now());
        // A catch: one of her faces, then the wake-up; the bot waits until the player walks again.
        const bool face =
            std::any_of(faces_.begin(), faces_.end(), [this](hex::SceneObject* f) { return shown(f); });
        if (face || (!shown(player_) && hiddenIn_ < 0)) {
            if (face && !caughtShown_) {
                ++catches_;
                caughtShown_ = true;
                hiddenIn_ = -1; // the wake-up brings him out of any hiding place
                senses_.caught(now());
                status_ = "caught by the witch";
            }
            stopWalking();
            act_ = Act::Plan;
            phaseTime_ = 0;
            return;
        }
        if (caughtShown_) {
            // Woken up: the player stands at the wake-up point; walk on once the controls are back. She is
            // put back at her start half a second after he is shown (her steps say where she goes from
            // there).
            if (phaseTime_ < 0.1) senses_.backAtStart(now(), witchStart_);
            if (phaseTime_ < 3.0) return;
            caughtShown_ = false;
            at_ = nearestNode(feet());
            startStep(); // a new start from the wake-up: the waits for her begin again
            sinceHide_ = 1e9;
        }
        if (phase_ == Phase::Lose)
            loseStep(dt);
        else
            playStep(dt);
        return;
    }
    case Phase::Done:
        return;
    }
}

void Autoplay::menuStep() {
    // The menu: Play opens the shop; what the bot buys there, then the difficulty menu and its button, which
    // starts the house. Each press after a pause of its own.
    if (phaseTime_ < menuPause_) return;
    // A first start asks for the brightness first: the bot keeps the one proposed.
    if (hex::SceneObject* first = world_.findPath("Menu/FirstStart"); shown(first)) {
        status_ = "menu: the first start's brightness, Done";
        press(world_.findPath("Menu/FirstStart/Done"));
        phaseTime_ = 0;
        return;
    }
    if (menuStage_ >= int(menuStages_.size())) {
        phase_ = Phase::Loading;
        return;
    }
    hex::SceneObject* b = world_.findPath(menuStages_[menuStage_]);
    if (!shown(b)) {
        if (phaseTime_ > menuPause_ + 10)
            fail("the menu button " + menuStages_[menuStage_] + " does not show");
        return;
    }
    status_ = "menu: " + menuStages_[menuStage_];
    press(b);
    ++menuStage_;
    phaseTime_ = 0;
    menuPause_ = draw(0.3, 1.2);
}

void Autoplay::startStep() {
    act_ = Act::Plan;
    seeking_ = false;
    if (hiddenIn_ < 0) hidePlace_ = -1;
    waitFor_ = -1;
    stepPause_ = draw(0.0, 0.5); // a moment of the bot's own before it goes on
    hidingRoute_ = false;
    postureSet_ = false;
    pendingDoor_ = -1;
    witchWait_ = 0;
    stairWait_ = 0;
    phaseTime_ = 0;
    stuckTries_ = 0;
}

void Autoplay::playStep(double dt) {
    if (step_ >= plan_.size()) {
        finish(shown(escapeEnd_), shown(escapeEnd_) ? "escaped" : "failed");
        return;
    }
    const Step& s = plan_[step_];
    if (burnStep()) return;
    // Her threat: to a hiding place when she has seen him or comes near. With the special item in hand
    // it rather lets her come: its button shows within reach.
    sinceHide_ += dt;
    if (considerHiding()) return;
    if (act_ == Act::Plan && stepPause_ > 0) {
        stopWalking();
        stepPause_ -= dt;
        return;
    }
    switch (act_) {
    case Act::Plan:
        planStep(s);
        return;
    case Act::Seek:
        seekStep(dt);
        return;
    case Act::Hidden:
        hiddenStep(dt);
        return;
    case Act::Hide:
    case Act::Walk:
        // On the way to her: a new spot to wait at when she has moved on.
        if (seeking_ && now() - seekPlanned_ > 1.5) {
            act_ = Act::Seek;
            seekStep(dt);
            return;
        }
        walkStep(dt);
        return;
    case Act::OpenDoor:
        openDoorStep(dt);
        return;
    case Act::Aim:
        aimStep(s, dt);
        return;
    case Act::Settle:
        settleStep(s);
        return;
    case Act::Waiting:
        waitingStep(s, dt);
        return;
    case Act::Press:
        return;
    }
}

bool Autoplay::burnStep() {
    // The special item's fire button, pressed as soon as it shows: she is within reach of it and sees him.
    if (shown(specialButton_) && now() - burnAt_ > 1.0) {
        press(specialButton_);
        burnAt_ = now();
        burnCounted_ = false;
        status_ = "setting the witch on fire";
        stopWalking();
        return true;
    }
    if (!burnCounted_ && senses_.lastScream() >= burnAt_) {
        ++burns_;
        burnCounted_ = true;
    }
    if (now() - burnAt_ < 1.0 && now() - senses_.lastScream() > 1.0) {
        stopWalking(); // the press lands: her scream comes, or the button is gone and the bot plays on
        return true;
    }
    return false;
}

void Autoplay::planStep(const Step& s) {
    if (s.kind == Step::Burn) {
        act_ = Act::Seek;
        phaseTime_ = 0;
        seekPlanned_ = -1e9;
        return;
    }
    if (s.kind == Step::Open) {
        gates_.push_back(s.gate);
        ++step_;
        startStep();
        return;
    }
    if (s.kind == Step::Wait) {
        status_ = "waiting: " + s.what;
        act_ = Act::Waiting;
        phaseTime_ = 0;
        return;
    }
    // (The walk stands the player up, or has him crouch, edge by edge.)
    if (!s.unlocks.empty()) std::erase(locked_, s.unlocks);
    if (phaseTime_ < 0) return;
    if (!plan(s.node)) {
        fail("no way from " + nodes_[at_].name + " to " + nodes_[s.node].name);
        return;
    }
    status_ = (route_.empty() ? "at " : "walking to ") + s.what;
    act_ = Act::Walk;
    phaseTime_ = 0;
    progressTime_ = 0;
    lastFeet_ = feet();
}

void Autoplay::aimStep(const Step& s, double dt) {
    stopWalking();
    if (!postureSet_) {
        postureSet_ = true;
        if (s.crouch != holds("Player.isCrouching == true")) {
            status_ = s.crouch ? "crouching" : "standing up";
            press(crouchButton_);
            phaseTime_ = -0.4;
            return;
        }
    }
    const bool aimed = turnToward(s.aim, kTurnRate * float(dt));
    if (!aimed) {
        if (phaseTime_ > 5) fail("cannot turn onto " + s.what);
        return;
    }
    if (phaseTime_ < 0.1) return; // two frames still: the probe finds what is in front
    if (!s.until.empty() && holds(s.until)) {
        if (s.take >= 0) armed_ = s.take == special_.take;
        ++step_;
        startStep();
        return;
    }
    if (pressesLeft_ <= 0) {
        fail("pressing use on " + s.what + " did not do it (" + s.until + ")");
        return;
    }
    if (!shown(useButton_)) {
        if (phaseTime_ > 1.0) {
            std::string prompt;
            if (auto r = console_.execute("get Interface/Prompt:Text.text"); r.ok) prompt = r.output;
            fail("no use button at " + s.what + (prompt.empty() ? "" : ", the prompt says " + prompt));
        }
        return;
    }
    status_ = "using " + s.what;
    press(useButton_);
    --pressesLeft_;
    act_ = Act::Settle;
    phaseTime_ = 0;
}

void Autoplay::settleStep(const Step& s) {
    if (phaseTime_ < std::max(0.35, s.wait)) return;
    if (s.until.empty() || holds(s.until)) {
        if (s.take >= 0) armed_ = s.take == special_.take; // a take throws what was in hand
        ++step_;
        startStep();
        return;
    }
    act_ = Act::Aim;
    phaseTime_ = 0.02; // aimed already: no second look at crouching
}

void Autoplay::waitingStep(const Step& s, double dt) {
    if (!s.until.empty() && std::fmod(phaseTime_, kPollEvery) < dt && holds(s.until)) {
        ++step_;
        startStep();
        return;
    }
    if (phaseTime_ >= s.wait) {
        if (!s.until.empty() && !holds(s.until)) {
            fail("waited " + fixed(s.wait, 1) + " s for " + s.what);
            return;
        }
        ++step_;
        startStep();
    }
}

bool Autoplay::isRefuge(int node) const {
    return std::any_of(hides_.begin(), hides_.end(),
                       [node](const Hide& h) { return h.kind == Hide::Refuge && h.spot == node; });
}

bool Autoplay::considerHiding(int waitFor) {
    if (armed_ || hidingRoute_ || o_.difficulty == "baby" || !senses_.known()) return false;
    if (act_ == Act::Press || act_ == Act::Settle || act_ == Act::Hidden || phaseTime_ < 0) return false;
    const bool hunted = witchHunting();
    const hex::Vec3 p = feet(), w = senses_.at();
    // Seen: away at once. Near: hide when she comes this way (or is very near), not again and again. A wait
    // for her to leave the way ahead: in a hiding place near by, if there is one.
    const bool near = witchWithin(p, kTooClose);
    const bool coming = senses_.approaching(p, now()) || senses_.running(now()) || witchWithin(p, kVeryNear);
    if (waitFor < 0 && !hunted && !(near && coming && sinceHide_ > kHideAgainAfter)) return false;
    distances(at_, true, playerDist_);
    distances(nearestNode(w), false, witchDist_);
    // The place nearest him that he reaches well before her, by a way that passes her no nearer than 3:
    // while she has him in mind, only a refuge (a bed, the box or a wardrobe she would search).
    int best = -1;
    float bestCost = 1e30f;
    for (int h = 0; h < int(hides_.size()); ++h) {
        const Hide& place = hides_[h];
        const int n = place.spot;
        if (playerDist_[n] >= 1e29f || playerDist_[n] > (waitFor >= 0 ? kWaitHiddenWithin : kFleeAtMost) ||
            (hunted && place.searched()))
            continue;
        const float lead = std::min(witchDist_[n], 1e3f) - playerDist_[n];
        if (lead < kHideLead) continue;
        // A refuge with its door, where she cannot see him, counts a little nearer.
        const float cost =
            playerDist_[n] - (place.kind == Hide::Refuge && !place.door.empty() ? kRefugeBonus : 0.0f);
        if (cost >= bestCost || !plan(n) || routePassesWitch(w, kPassNoNearer)) continue;
        bestCost = cost;
        best = h;
    }
    int goal = best >= 0 ? hides_[best].spot : -1;
    if (goal < 0 && waitFor >= 0) return false; // no place near: it waits where it is
    if (goal < 0) {
        // No place: the spot that gives him the most lead on her, out of her sight if one is (there she
        // loses him within her 5 s).
        float bestLead = -1e30f;
        const hex::Physics& physics = hex::Physics::of(world_);
        const hex::Vec3 herEyes = w + hex::Vec3(0, kWitchEyes, 0);
        for (int n = 0; n < int(nodes_.size()); ++n) {
            if (playerDist_[n] >= 1e29f || playerDist_[n] > kFleeAtMost) continue;
            float lead = std::min(witchDist_[n], 1e3f) - playerDist_[n] + (isRefuge(n) ? kRefugeBonus : 0.0f);
            const hex::Vec3 eyes = nodes_[n].at + hex::Vec3(0, kPlayerEyes, 0), toward = eyes - herEyes;
            const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y + toward.z * toward.z);
            if (length > 1e-3f && physics.raycast(herEyes, toward, length, hex::LayerMask::defaultLayers(),
                                                  hex::TriggerHits::Ignore, player_))
                lead += kOutOfSightBonus;
            if (lead <= bestLead || !plan(n) || routePassesWitch(w, kPassNoNearer)) continue;
            bestLead = lead;
            goal = n;
        }
    }
    if (goal < 0 || !plan(goal)) return false;
    hidingRoute_ = true;
    hideGoal_ = goal;
    hidePlace_ = best;
    waitFor_ = waitFor;
    witchWait_ = stairWait_ = 0;
    if (waitCrouched_) waitCrouched_ = false; // the walk takes its posture edge by edge
    static const char* const kinds[] = {"in a refuge", "under a bed or in the box", "in a wardrobe"};
    status_ = best >= 0 ? std::string("hiding from the witch ") + kinds[hides_[best].kind]
                        : "keeping away from the witch";
    if (trace_ && best >= 0) status_ += " (" + nodes_[goal].name + ")";
    act_ = Act::Hide;
    phaseTime_ = 0;
    hiddenFor_ = 0;
    return true;
}

// Out of hiding once she is neither near nor coming, nor has him in mind.
bool Autoplay::witchGone() {
    if (!senses_.known()) return true;
    if (witchHunting()) return false;
    const hex::Vec3 p = feet();
    if (witchWithin(p, kComeOutBeyond)) return false;
    // Hidden while she was in the way ahead: until she has left it.
    if (waitFor_ >= 0) {
        const hex::Vec3 ahead = nodes_[waitFor_].at;
        if (witchWithin(ahead, kStairClear) || witchOnStairTo(ahead)) return false;
    }
    // Heard coming this way lately: she may come nearer yet.
    return !(now() - senses_.lastHeard() < 3.0 && senses_.approaching(p, now()) &&
             witchWithin(p, 2 * kComeOutBeyond));
}

void Autoplay::hiddenStep(double dt) {
    stopWalking();
    hiddenFor_ += dt;
    const Hide* place = hidePlace_ >= 0 ? &hides_[hidePlace_] : nullptr;
    const bool safe = now() - senses_.lastMet() > kLatch; // she no longer has him in mind
    if (hideStage_ == 0 && place) {
        // In the place: shut its door behind him, or hold its button. Not a place she would search while
        // she has him in mind: then on to a refuge.
        if (place->searched() && !safe) {
            if (phaseTime_ > 0.5) {
                hidingRoute_ = false;
                sinceHide_ = 1e9;
                act_ = Act::Plan;
                if (!considerHiding()) startStep();
            }
            return;
        }
        if (place->kind == Hide::Hold) {
            hex::SceneObject* button = place->buttonObject;
            if (hiddenIn_ == hidePlace_) {
                hideStage_ = 1;
                phaseTime_ = 0;
                return;
            }
            if (shown(button) && phaseTime_ > 0.2) {
                status_ = "holding the hide button";
                press(button);
                hiddenIn_ = hidePlace_;
                phaseTime_ = 0;
            } else if (phaseTime_ > 3.0) {
                status_ = "no hide button here";
                hideStage_ = 1; // wait where it stands
            }
            return;
        }
        if (!place->door.empty()) {
            // Shut already (a wake-up in the closet), or once the press has swung it: hidden.
            if (phaseTime_ >= 0 && (hidePresses_ == 3 || std::fmod(phaseTime_, kPollEvery) < dt) &&
                holds(place->shut)) {
                hideStage_ = 1;
                phaseTime_ = 0;
                return;
            }
            if (hidePresses_ == 3) hidePresses_ = 2; // looked: open, to be shut
            const bool aimed = turnToward(place->shutAim, kTurnRate * float(dt));
            if (aimed && hidePresses_ > 0 && shown(useButton_) && phaseTime_ > 0.3 && !holds(place->shut)) {
                status_ = "shutting the door behind it";
                press(useButton_);
                --hidePresses_;
                phaseTime_ = 0.1 - 1.0; // the leaf swings before the next look
            } else if (phaseTime_ > 4.0) {
                status_ = "could not shut the door behind it";
                hideStage_ = 1; // wait all the same
                phaseTime_ = 0;
            }
            return;
        }
        hideStage_ = 1;
        phaseTime_ = 0;
        return;
    }
    if (hideStage_ <= 1) {
        // Hidden: facing the way she was last heard, listening; out once she has gone.
        if (hideStage_ == 0) hideStage_ = 1;
        status_ = "hidden, listening for the witch";
        if (hiddenIn_ < 0 && senses_.known())
            turnToward(senses_.at() + hex::Vec3(0, kWitchEyes, 0), kTurnRate * float(dt));
        if (!witchGone() && hiddenFor_ < kHideAtMost) phaseTime_ = 0;
        if (phaseTime_ < hideAtLeast_) return;
        hideStage_ = 2;
        phaseTime_ = 0;
        if (hiddenIn_ >= 0 && place) {
            status_ = "coming out of hiding";
            press(place->buttonObject);
        }
        return;
    }
    // Out: from under the bed, a moment for the player to be back; then on with the step.
    if (hiddenIn_ >= 0) {
        if (phaseTime_ < 0.5) return;
        if (!shown(player_)) {
            if (phaseTime_ > 2.0 && place) { // the press did not take: again
                press(place->buttonObject);
                phaseTime_ = 0;
            }
            return;
        }
        hiddenIn_ = -1;
        at_ = nearestNode(feet());
    }
    sinceHide_ = 0;
    hidePlace_ = -1;
    startStep();
}

void Autoplay::seekStep(double dt) {
    // Done once she has burnt (she is gone until a catch's wake-up): the item goes, the hand is free.
    if (senses_.away() || !armed_) {
        if (armed_) {
            status_ = "dropping the special item";
            press(dropButton_);
            armed_ = false;
        }
        ++step_;
        startStep();
        return;
    }
    if (!senses_.known()) {
        stopWalking();
        status_ = "listening for the witch, the special item in hand";
        return;
    }
    const hex::Vec3 w = senses_.at();
    if (now() - seekPlanned_ > 1.5) {
        // A spot on her floor, a few steps from her, in plain view of her eyes: there she sees him, comes,
        // and the fire button shows within its reach. Failing one, the spot nearest her by her own walk.
        seekPlanned_ = now();
        ++events_; // a choice of the bot's, once in a while
        distances(at_, true, playerDist_);
        distances(nearestNode(w), false, witchDist_);
        const hex::Physics& physics = hex::Physics::of(world_);
        const hex::Vec3 herEyes = w + hex::Vec3(0, kWitchEyes, 0);
        int best = -1, nearest = -1;
        float bestCost = 1e30f, nearestD = 1e30f;
        for (int n = 0; n < int(nodes_.size()); ++n) {
            const hex::Vec3 a = nodes_[n].at;
            if (playerDist_[n] >= 1e29f || std::fabs(a.y - w.y) > 1.5f) continue;
            const float d = hex::math::hypot(a.x - w.x, a.z - w.z);
            if (d >= kSeekNearest && witchDist_[n] < nearestD) {
                nearestD = witchDist_[n];
                nearest = n;
            }
            if (d < kSeekNearest || d > kSeekFarthest) continue;
            const hex::Vec3 eyes = a + hex::Vec3(0, kPlayerEyes, 0), toward = herEyes - eyes;
            const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y + toward.z * toward.z);
            if (physics.raycast(eyes, toward, std::max(0.0f, length - 0.45f), hex::LayerMask::defaultLayers(),
                                hex::TriggerHits::Ignore, player_))
                continue;
            if (playerDist_[n] < bestCost) {
                bestCost = playerDist_[n];
                best = n;
            }
        }
        const int goal = best >= 0 ? best : nearest;
        if (goal >= 0 && goal != at_ && plan(goal)) {
            status_ = best >= 0 ? "carrying the special item to where the witch will see it"
                                : "carrying the special item toward the witch";
            seeking_ = true;
            act_ = Act::Walk;
            phaseTime_ = 0;
            progressTime_ = 0;
            lastFeet_ = feet();
            return;
        }
    }
    // Here: face her and let her come.
    stopWalking();
    status_ = "waiting for the witch, the special item in hand";
    turnToward(w + hex::Vec3(0, kWitchEyes, 0), kTurnRate * float(dt));
}

void Autoplay::openDoorStep(double dt) {
    const Door& d = doors_[doorEdge_];
    stopWalking();
    const bool aimed = turnToward(d.aim, kTurnRate * float(dt));
    if (!aimed || phaseTime_ < 0.1) {
        if (phaseTime_ > 4) fail("cannot turn to the door " + d.cls);
        if (!aimed) phaseTime_ = std::min(phaseTime_, 0.05);
        return;
    }
    if (pressesLeft_ > 0 && phaseTime_ < 1.2) {
        if (!shown(useButton_)) {
            // Someone else (the witch) may be swinging it: a moving leaf lets the probe through.
            if (phaseTime_ > 0.6 && !holds(d.shut)) {
                phaseTime_ = 0;
                act_ = hidingRoute_ && plan(hideGoal_) ? Act::Hide : Act::Plan;
                return;
            }
            if (phaseTime_ > 3.0) {
                if (hidingRoute_)
                    startStep();
                else
                    fail("no use button at the door " + d.cls);
            }
            return;
        }
        press(useButton_);
        --pressesLeft_;
        phaseTime_ = 0.1;
        return;
    }
    if (phaseTime_ < 1.2) return; // the leaf swings
    if (holds(d.shut)) {
        if (pressesLeft_ <= 0) {
            if (hidingRoute_) {
                startStep(); // no refuge that way: back to the progression
                return;
            }
            fail("the door " + d.cls + " stays shut");
            return;
        }
        phaseTime_ = 0.1;
        return;
    }
    phaseTime_ = 0;
    if (hidingRoute_ && plan(hideGoal_)) {
        act_ = Act::Hide; // on to the refuge
        return;
    }
    act_ = Act::Plan; // on from here
}

void Autoplay::walkStep(double dt) {
    const bool hiding = act_ == Act::Hide || hidingRoute_;
    const bool bold = hiding || seeking_; // walks on whatever she does
    if (routeAt_ >= route_.size()) {
        arriveStep(hiding);
        return;
    }
    const int next = route_[routeAt_];
    const Edge& edge = edges_[routeEdges_[routeAt_]];
    if (postureStep(edge, dt)) return;
    if (shutDoorStep(edge, hiding)) return;
    if (backOff_ > 0) {
        backOff_ -= dt;
        if (backOff_ <= 0) setAxis("Vertical", 0, vertical_);
        return;
    }
    const hex::Vec3 p = feet();
    const hex::Vec3 target = nodes_[next].at;
    if (giveWayStep(next, edge, p, target, bold, dt)) return;
    if (stairWaitStep(next, p, target, bold, dt)) return;
    // Each walk between two spots follows the player's mesh (crouched through a crawl): its corners first,
    // then the spot. The walkways only say which spots, doors and stairs come in which order.
    if (meshPlanned_ != int(routeAt_)) {
        meshPlanned_ = int(routeAt_);
        walkOnMesh(edge.through == kCrawl, p, target);
    }
    if (cornerAt_ < corners_.size()) {
        const hex::Vec3 c = corners_[cornerAt_];
        if (hex::math::hypot(c.x - p.x, c.z - p.z) < 0.15f) {
            ++cornerAt_;
            return;
        }
    }
    const bool onCorner = cornerAt_ < corners_.size();
    const hex::Vec3 goal = onCorner ? corners_[cornerAt_] : target;
    const bool last = !onCorner && routeAt_ + 1 == route_.size();
    if (!onCorner && reachStep(next, p, target, last, hiding)) return;
    if (trace_ && std::getenv("HEXHOUSE_AUTOPLAY_TRACE")[0] == '2' && world_.clock().frameCount % 10 == 0)
        std::cerr << "autoplay     " << fixed(p.x, 2) << " " << fixed(p.y, 2) << " " << fixed(p.z, 2)
                  << " yaw " << fixed(yaw(), 1) << "\n";
    walkToward(goal, p, last, dt);
    unstickStep(next, edge, p, target, dt);
}

namespace {
// The distance on the floor plan, as the walk measures it.
float flatDistance(const hex::Vec3& from, const hex::Vec3& to) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

void Autoplay::arriveStep(bool hiding) {
    stopWalking();
    if (seeking_) {
        act_ = Act::Seek;
        return;
    }
    if (hiding) {
        act_ = Act::Hidden;
        hideStage_ = 0;
        hidePresses_ = 3;
        hiddenFor_ = 0;
        phaseTime_ = 0;
        hideAtLeast_ = draw(2.0, 5.0);
        return;
    }
    if (pendingDoor_ >= 0) {
        const int door = pendingDoor_;
        pendingDoor_ = -1;
        openDoorFirst(door);
        return;
    }
    const Step& s = plan_[step_];
    if (s.kind == Step::Go) {
        ++step_;
        startStep();
        return;
    }
    act_ = Act::Aim;
    pressesLeft_ = s.presses;
    phaseTime_ = 0;
}

void Autoplay::openDoorFirst(int door) {
    doorEdge_ = door;
    status_ = "opening the door " + doors_[door].cls;
    act_ = Act::OpenDoor;
    pressesLeft_ = 3;
    phaseTime_ = 0;
}

bool Autoplay::postureStep(const Edge& edge, double dt) {
    // Crouched through a crawl, standing everywhere else.
    if (postureWait_ > 0) {
        postureWait_ -= dt;
        return true;
    }
    if (progressTime_ == 0 && posturedEdge_ != routeEdges_[routeAt_]) {
        posturedEdge_ = routeEdges_[routeAt_];
        const bool crawl = edge.through == kCrawl;
        if (holds("Player.isCrouching == true") != crawl) {
            stopWalking();
            status_ = crawl ? "crouching to crawl" : "standing up";
            press(crouchButton_);
            postureWait_ = 0.4;
            return true;
        }
    }
    return false;
}

bool Autoplay::shutDoorStep(const Edge& edge, bool hiding) {
    // A shut door on the way: open it first (from farther in when it swings toward the player).
    if (edge.through.empty() || edge.through.rfind("the ", 0) == 0 || edge.through == kCrawl ||
        progressTime_ != 0)
        return false;
    progressTime_ = 1e-6;
    for (int d = 0; d < int(doors_.size()); ++d) {
        if (doors_[d].cls != edge.through) continue;
        if (!holds(doors_[d].shut)) break;
        stopWalking();
        if (doors_[d].from >= 0 && doors_[d].from != at_ && !hiding) {
            // Walk round to the spot it opens from, without going through it, and open it there.
            const int goal = route_.back();
            if (plan(doors_[d].from, routeEdges_[routeAt_])) {
                pendingDoor_ = d;
                return true;
            }
            plan(goal); // no way round: open it from here
        }
        openDoorFirst(d);
        return true;
    }
    return false;
}

bool Autoplay::giveWayStep(int next, const Edge& edge, const hex::Vec3& p, const hex::Vec3& target, bool bold,
                           double dt) {
    // (Not on a stair: there the walk goes on to its end.)
    const bool onStair = std::fabs(p.y - nodes_[at_].at.y) > 0.3f && std::fabs(p.y - target.y) > 0.3f;
    if (!bold && !onStair && phase_ == Phase::Playing && witchWait_ < kWaitForWitch &&
        (witchNear(target) || witchNear(p))) {
        if (waitForWitch(witchWait_, "waiting for the witch to pass", next, p, dt)) return true;
        // Crouched while she passes: low furniture between them then hides the player from her sight.
        if (!waitCrouched_ && !holds("Player.isCrouching == true")) {
            waitCrouched_ = true;
            press(crouchButton_);
            postureWait_ = 0.4;
        }
        return true;
    }
    if (waitCrouched_) {
        // She has passed (or the wait is over): up again unless this walk is a crawl.
        waitCrouched_ = false;
        if (edge.through != kCrawl && holds("Player.isCrouching == true")) {
            stopWalking();
            press(crouchButton_);
            postureWait_ = 0.4;
            return true;
        }
    }
    return false;
}

bool Autoplay::waitForWitch(double& waited, const char* why, int next, const hex::Vec3& p, double dt) {
    if (waited == 0 && considerHiding(next)) return true;
    if (waited == 0) status_ = why;
    waited += dt;
    stopWalking();
    progressTime_ = 1e-6;
    lastFeet_ = p;
    return false;
}

bool Autoplay::stairWaitStep(int next, const hex::Vec3& p, const hex::Vec3& target, bool bold, double dt) {
    // Down or up a stair only while she walks away from where it arrives (the stairs arrive in the open
    // hall), and never while she is on a stair to or from that floor (both arrive in the hall), whatever
    // the wait.
    const bool witchOnStair = o_.difficulty != "baby" && witchOnStairTo(target);
    if (!bold && phase_ == Phase::Playing && std::fabs(target.y - p.y) > 1.5f &&
        ((stairWait_ < kStairWaitAtMost && witchWithin(target, kStairClear)) || witchOnStair)) {
        waitForWitch(stairWait_, "waiting for the witch to leave the stair's far end", next, p, dt);
        return true;
    }
    if (stairWait_ > 0 && !witchWithin(target, kStairClear)) stairWait_ = 0;
    // Both waits over: the wait for her to pass ends once she is away from both spots.
    if (witchWait_ > 0 && !witchNear(target) && !witchNear(p)) {
        witchWait_ = 0;
        status_ = "walking on to " + plan_[step_].what;
    }
    return false;
}

bool Autoplay::reachStep(int next, const hex::Vec3& p, const hex::Vec3& target, bool last, bool hiding) {
    if (!(flatDistance(p, target) < (last ? 0.08f : 0.1f))) return false;
    if (std::fabs(p.y - target.y) > 0.9f) {
        // The right spot on the wrong floor (pushed off a stair): plan again from where the player is.
        if (++stuckTries_ > 8) {
            fail("cannot reach the floor of " + nodes_[next].name);
            return true;
        }
        at_ = nearestNode(p);
        if (hiding)
            startStep();
        else
            act_ = Act::Plan;
        return true;
    }
    at_ = next;
    ++routeAt_;
    corners_.clear();
    cornerAt_ = 0;
    if (trace_)
        std::cerr << "autoplay   reached " << nodes_[next].name << " at height " << fixed(p.y, 2) << "\n";
    progressTime_ = 0;
    if (last) stopWalking();
    return true;
}

void Autoplay::walkToward(const hex::Vec3& goal, const hex::Vec3& p, bool last, double dt) {
    // Turn toward the spot at eye height, and walk while facing it.
    const float dx = goal.x - p.x, dz = goal.z - p.z;
    const float dist = flatDistance(p, goal);
    const hex::Vec3 e = eye();
    const hex::Vec3 look(goal.x, e.y, goal.z);
    const float wantYaw = hex::math::atan2(dx, dz) * 57.29578f;
    const float err = std::fabs(wrap180(wantYaw - yaw()));
    const float maxTurn = kTurnRate * float(dt);
    const hex::Vec3 d = look - e;
    const float dy = std::clamp(wrap180(wantYaw - yaw()), -maxTurn, maxTurn);
    const float dp = std::clamp(
        hex::math::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f - pitch(), -maxTurn, maxTurn);
    turnBy(dy, dp);
    // Slow down near the last spot so as not to walk past it.
    const float speed = err > kFacing ? 0.0f : (last && dist < 0.3f ? std::max(0.25f, dist / 0.3f) : 1.0f);
    setAxis("Vertical", speed, vertical_);
}

void Autoplay::unstickStep(int next, const Edge& edge, const hex::Vec3& p, const hex::Vec3& target,
                           double dt) {
    // Stuck: no progress for a while.
    progressTime_ += dt;
    if (progressTime_ <= 1.5) return;
    const hex::Vec3 moved = p - lastFeet_;
    if (std::sqrt(moved.x * moved.x + moved.z * moved.z) < 0.1f) {
        // Something in the way (the witch standing in a doorway, a leaf): step back and try again.
        if (++stuckTries_ > 8) {
            fail("cannot walk on to " + nodes_[next].name);
            return;
        }
        setAxis("Vertical", -1, vertical_);
        backOff_ = 0.3;
        // The mesh's way again from where the player stands, or, stuck on it, the straight walk.
        if (corners_.empty() || cornerAt_ >= corners_.size()) {
            if (walkOnMesh(edge.through == kCrawl, p, target, true))
                status_ = "walking round on the player's mesh to " + nodes_[next].name;
        } else {
            corners_.clear();
            cornerAt_ = 0;
        }
    }
    lastFeet_ = p;
    progressTime_ = 1e-6;
    if (edge.through == kCrawl) {
        posturedEdge_ = -1; // a crouch or a stand that did not take: looked at again before walking on
        progressTime_ = 0;
    }
}

bool Autoplay::walkOnMesh(bool crouched, const hex::Vec3& from, const hex::Vec3& to, bool evenNear) {
    corners_.clear();
    cornerAt_ = 0;
    ++events_; // a path found: its corners are the bot's, once per walk between two spots
    auto path = world_.system<hex::Navigation>().findPath(crouched ? "player crouched" : "player", from, to);
    if (!path || !path->complete || path->corners.size() <= 2) return false;
    // A way that keeps close to the straight walk is walked straight: the walkways are laid clear of what
    // the mesh leaves out (the leaves of the doors standing open).
    if (!evenNear) {
        const float lx = to.x - from.x, lz = to.z - from.z, len2 = std::max(lx * lx + lz * lz, 1e-6f);
        float off = 0;
        for (std::size_t i = 1; i + 1 < path->corners.size(); ++i) {
            const hex::Vec3& c = path->corners[i];
            const float t = std::clamp(((c.x - from.x) * lx + (c.z - from.z) * lz) / len2, 0.0f, 1.0f);
            off = std::max(off, hex::math::hypot(from.x + t * lx - c.x, from.z + t * lz - c.z));
        }
        if (off < kStraightEnough) return false;
    }
    corners_.assign(path->corners.begin() + 1, path->corners.end() - 1);
    if (trace_)
        for (const hex::Vec3& c : corners_)
            std::cerr << "autoplay     corner " << fixed(c.x, 2) << " " << fixed(c.y, 2) << " "
                      << fixed(c.z, 2) << "\n";
    return true;
}

void Autoplay::loseStep(double dt) {
    // Walk to where the witch is, again and again, until she has taken every day (a shut door on the way,
    // the closet's after a wake-up, opened first).
    if (act_ == Act::OpenDoor) {
        openDoorStep(dt);
        return;
    }
    if (act_ != Act::Walk || phaseTime_ > 3) {
        // Where she was last seen or heard (her start before that).
        const hex::Vec3 w = senses_.known() ? senses_.at() : witchStart_;
        if (!plan(nearestNode(w))) plan(startNode_);
        status_ = "walking to the witch";
        act_ = Act::Walk;
        phaseTime_ = 0;
        progressTime_ = 0;
        lastFeet_ = feet();
    }
    if (routeAt_ >= route_.size()) {
        stopWalking();
        turnToward((senses_.known() ? senses_.at() : witchStart_) + hex::Vec3(0, 1.5f, 0),
                   kTurnRate * float(dt));
        return;
    }
    walkStep(dt);
    if (phase_ == Phase::Done) {
        // A lose run does not give up on a wall: it waits for her where it stands.
        phase_ = Phase::Lose;
        succeeded_ = false;
        result_ = "unfinished";
        failure_.clear();
        stuckTries_ = 0;
        act_ = Act::Plan;
    }
}

int runAutoplayHeadless(const BotOptions& o, hex::World& w, hex::Console& console,
                        const std::string& assetRoot) {
    Autoplay bot(w, console, o);
    std::string error;
    if (!bot.load(assetRoot, error)) {
        std::cerr << "hexhouse: " << error << "\n";
        return 1;
    }
    while (!bot.finished() && !w.quitRequested()) {
        bot.beforeFrame();
        w.advanceFrames(1);
    }
    bot.printSummary(std::cout);
    return bot.succeeded() ? 0 : 1;
}
