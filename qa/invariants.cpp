/*
 * Judges the game after a frame and returns the first broken rule as a sentence, or an empty
 * string. check() is the way in: when the world's count of scene loads has changed, scan() first
 * finds the components and objects to follow and primes the remembered values; the checks then run
 * in a fixed order. They compare the frame with what the members kept from the one before, so
 * check() must run once per frame, after it. For sight, scanSolids() lists the colliders,
 * watchSolids() dates their last change, and checkSight() has blocker() test the lines. Counts
 * gather in tally_, which summary() prints.
 */
#include "qa/invariants.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/ads/ads.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/days/LesDaysPourPlayer.h"
#include "game/player/Player.h"
#include "game/witch/Enemy.h"

std::string qaSeconds(double s) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(2);
    o << s << " s";
    return o.str();
}

namespace {

bool finite(const hex::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const hex::Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

std::string text(const hex::Vec3& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

// A registered field of a component, read through the registry (none when the class has no such field).
hex::Value field(const hex::Component& c, std::string_view name) {
    // A missing class, a missing field and a keyed field all give an empty Value, which is neither
    // bool, number nor string. Callers must test the type before they read it, and an absent field
    // then simply counts as nothing to check.
    const hex::ClassInfo* info = c.classInfo();
    const hex::FieldInfo* f = info ? info->field(name) : nullptr;
    return f && !f->keyed() ? f->get(c) : hex::Value();
}

// The scene object a registered reference field names ("@path"), if any.
hex::SceneObject* referenced(hex::World& w, const hex::Component& c, std::string_view name) {
    const hex::Value v = field(c, name);
    // The size test rejects a lone "@", which names no object. "@House/Door" is looked up as
    // "House/Door".
    if (!v.isString() || v.asString().size() < 2 || v.asString()[0] != '@') return nullptr;
    return w.findPath(std::string_view(v.asString()).substr(1));
}

bool shown(const hex::Ref<hex::SceneObject>& o) {
    return o && o->activeInHierarchy();
}

// The house's shell as scripts/build-house names it: floors, thresholds and stair steps (their footstep
// tags), the walls of each floor (under "Walls", and the passage's own walls), ceilings and the roof.
bool isShell(const hex::SceneObject& o) {
    // Works from tags and names alone, so renaming a wall or changing a floor's tag changes what
    // the catch test in the open counts as a blocker. "North wall" passes by its ending; an object
    // called just " wall" does not, as something must come before those five characters. The
    // search for "Walls" begins at the parent, so an object that itself has that name does not
    // qualify by it.
    const std::string_view tag = o.tag, name = o.name;
    if (tag == "PlancherWood" || tag == "Zliz" || tag == "Concrete") return true;
    if (name == "Ceiling" || name == "Roof slab" ||
        (name.size() > 5 && name.substr(name.size() - 5) == " wall"))
        return true;
    for (const hex::SceneObject* p = o.parent(); p; p = p->parent())
        if (p->name == "Walls") return true;
    return false;
}

// True for `top` itself as well as for its descendants. A null `top` matches nothing, since the
// loop ends before p becomes null; blocker() relies on this when there is no player.
bool below(const hex::SceneObject& o, const hex::SceneObject* top) {
    for (const hex::SceneObject* p = &o; p; p = p->parent())
        if (p == top) return true;
    return false;
}

} // namespace

void Invariants::note(const char* event) {
    // The text is copied into lastEvent_ and kept until the next event, so that a soft-lock report
    // can say what came before it.
    lastEvent_ = event;
    lastEventAt_ = world_.time();
}

// True only in the frame where the state turns from false to true. It overwrites `was` on every
// call, so each latch may be passed once per frame: a second call in the same frame would find the
// edge already used up.
bool Invariants::rising(bool now, bool& was) {
    const bool r = now && !was;
    was = now;
    return r;
}

// ---------------------------------------------------------------- what the scene holds

void Invariants::scan() {
    // The references of the scene before are dropped first, because the walk below keeps the first
    // match of each kind and would otherwise hold on to old ones. wasPaused_ and wasAdvert_ are
    // left alone, so a pause or an advert that spans a load is counted once.
    days_ = {};
    wallet_ = {};
    player_ = {};
    witch_ = {};
    witchScare_ = {};
    endImage_ = {};
    pausePanel_ = {};
    escapeEnds_.clear();
    hidingPlaces_.clear();
    watched_.clear();
    haveBounds_ = false;
    hex::Scene& scene = world_.activeScene();
    loads_ = world_.sceneLoads();
    world_.forEachObject(
        [&](hex::SceneObject& o) {
            for (const auto& c : o.components()) {
                // A component marked as removed can still be in the object's list, so it is
                // skipped here and in the other walks over components.
                if (c->removed()) continue;
                if (auto* d = dynamic_cast<LesDaysPourPlayer*>(c.get()); d && !days_)
                    days_ = hex::Ref<LesDaysPourPlayer>(d);
                if (auto* p = dynamic_cast<Player*>(c.get()); p && !player_) player_ = hex::Ref<Player>(p);
                if (auto* e = dynamic_cast<Enemy*>(c.get()); e && !witch_) {
                    witch_ = hex::Ref<Enemy>(e);
                    if (hex::SceneObject* scare = referenced(world_, *e, "JumpScarePricipal"))
                        witchScare_ = scare->ref();
                }
                const hex::ClassInfo* info = c->classInfo();
                if (!info) continue;
                // Hiding places are found by their field, not by their class: a new class with a
                // registered bool IsHolding is followed without a change here.
                if (const hex::FieldInfo* f = info->field("IsHolding"); f && f->typeName == "bool")
                    hidingPlaces_.emplace_back(*c);
                // What the game shows at its events, named by the classes that show them.
                const std::string_view cls = info->name;
                // Starts following the object that a field names. Its present state is stored as
                // the latch, so an object already shown at the load is not counted as an event.
                // The counter points into this object's own tally_, so an Invariants must stay
                // where it is once it has scanned. A field that names no object is passed over.
                auto watch = [&](const char* fieldName, int* counter, const char* event) {
                    if (hex::SceneObject* target = referenced(world_, *c, fieldName))
                        watched_.push_back({target->ref(), counter, event, target->activeInHierarchy()});
                };
                if (cls == "Enemy") watch("JumpScar", &tally_.wardrobeSearches, "a wardrobe search");
                if (cls == "StartGame" && !wallet_) wallet_ = hex::Ref<hex::Component>(c.get());
                if (cls == "CablePige") watch("ImageBlood", &tally_.trips, "the trip-wire");
                if (cls == "Setting" && !pausePanel_)
                    if (hex::SceneObject* panel = referenced(world_, *c, "ImageSetting"))
                        pausePanel_ = panel->ref();
                if (cls == "BebNfak") {
                    watch("CameraAnimation", &tally_.cutScenes, "the escape cut-scene");
                    if (hex::SceneObject* end = referenced(world_, *c, "ImageTheEnd"))
                        escapeEnds_.push_back(end->ref());
                }
            }
            return false;
        },
        true);
    // The present state of the days routine becomes the baseline, so a count, a catch or a wake-up
    // that the scene starts with is not taken for a change. With lastDayTaken_ at -1e9 the first
    // day taken always lies far enough from the one before.
    if (days_) {
        if (hex::SceneObject* end = referenced(world_, *days_, "TheEndIMAGE")) endImage_ = end->ref();
        lastCount_ = days_->IlTeResteCombienDeViee;
        wasDying_ = days_->wakeUpRunning();
        wasCatch_ = days_->ok;
        daysThisWakeUp_ = 0;
        lastDayTaken_ = -1e9;
        lastEvent_ = "the opening of the house";
        lastEventAt_ = world_.time();
    }
    // Runs after the walk, because it needs player_ to be found; likewise scanSolids() returns at
    // once unless witch_ is set.
    if (player_) computeBounds();
    scanSolids();
    wasScare_ = shown(witchScare_);
    lastSight_ = {};
    wasEnd_ = false;
    wasHiding_ = false;
    unplayable_ = false;
    const std::string& name = scene.name();
    // The days routine decides what counts as the house, whatever the scene is called; the name is
    // used only to tell the menu from the rest.
    if (days_)
        ++tally_.houseLoads;
    else if (name == "Menu")
        ++tally_.menuLoads;
    else
        ++tally_.otherLoads;
}

// The union of the scene's fixed, solid colliders, widened by a margin: the player stands on or among them.
void Invariants::computeBounds() {
    std::vector<hex::Vec3> vertices;
    std::vector<int> indices;
    world_.forEachObject(
        [&](hex::SceneObject& o) {
            for (const auto& c : o.components())
                if (auto* col = dynamic_cast<hex::Collider*>(c.get());
                    col && !c->removed() && col->isStatic() && !col->isTrigger)
                    col->appendWorldTriangles(vertices, indices);
            return false;
        },
        true);
    // Without a single vertex haveBounds_ stays false, and checkPlayer() then skips its test
    // instead of measuring against an empty box.
    if (vertices.empty()) return;
    boundsMin_ = boundsMax_ = vertices.front();
    for (const hex::Vec3& v : vertices) {
        boundsMin_ = glm::min(boundsMin_, v);
        boundsMax_ = glm::max(boundsMax_, v);
    }
    // The margin is 1.5 to each side, 2 below and 3 above. Colliders spanning x 0 to 10 and y 0 to
    // 6 allow the player x from -1.5 to 11.5 and y from -2 to 9.
    boundsMin_ -= hex::Vec3(1.5f, 2.0f, 1.5f);
    boundsMax_ += hex::Vec3(1.5f, 3.0f, 1.5f);
    haveBounds_ = true;
}

// ---------------------------------------------------------------- the checks

std::string Invariants::check() {
    ++tally_.frames;
    // loads_ begins at the highest 64-bit value, so the first call scans too. The scan has to come
    // before anything below, which would otherwise work with the references of the scene before.
    if (loads_ != world_.sceneLoads()) scan();
    if (rising(world_.timeScale() == 0, wasPaused_)) ++tally_.pauses;
    if (const auto* ads = world_.findSystem<hex::Ads>(); rising(ads && ads->showing(), wasAdvert_))
        ++tally_.adverts;
    // The watched objects come before the checks, so that an event of this very frame can already
    // be named in a soft-lock report.
    for (Watched& w : watched_)
        if (rising(shown(w.object), w.was)) {
            ++*w.counter;
            note(w.event);
        }
    if (days_) tally_.houseSeconds += world_.clock().frameDelta;
    // The order decides which fault is reported when several appear together. A failure ends the
    // loop, so the later checks neither count nor move their latches in that frame. checkDays()
    // stands before checkSoftLock() because it notes the catches and searches that the latter
    // names.
    for (auto c : {&Invariants::checkTransforms, &Invariants::checkDays, &Invariants::checkWalletAndScreen,
                   &Invariants::checkPlayer, &Invariants::checkSoftLock, &Invariants::checkSight})
        if (std::string broken = (this->*c)(); !broken.empty()) return broken;
    return {};
}

std::string Invariants::checkTransforms() {
    std::string broken;
    world_.forEachObject(
        [&](hex::SceneObject& o) {
            // Local values are tested, so the report names an object whose own transform is bad
            // and not a child that merely inherits it. Returning true ends the walk at the first
            // one found.
            const hex::Transform& t = o.transform();
            if (finite(t.localPosition()) && finite(t.localRotation()) && finite(t.localScale()))
                return false;
            broken = "the transform of @" + o.path() + " is not finite: local position " +
                     text(t.localPosition()) + ", scale " + text(t.localScale());
            return true;
        },
        true);
    return broken;
}

std::string Invariants::checkDays() {
    LesDaysPourPlayer* days = days_.get();
    if (!days) return {};
    const int count = days->IlTeResteCombienDeViee;
    const std::string where = "LesDaysPourPlayer.IlTeResteCombienDeViee of @" + days->object().path();
    if (count < 0 || count > 4)
        return "the lives counter " + where + " reads " + std::to_string(count) + ", outside 0..4";
    const bool dying = days->wakeUpRunning();
    if (rising(days->ok, wasCatch_)) {
        ++tally_.catches;
        note("a catch");
    }
    // The start of a wake-up is handled before the count is compared, so a day taken in the
    // wake-up's first frame is charged to the new wake-up and not to the one before. A start with
    // `ok` false did not come from a catch and is counted as a search.
    if (rising(dying, wasDying_)) {
        ++tally_.wakeUps;
        daysThisWakeUp_ = 0;
        if (!days->ok) {
            ++tally_.bedSearches;
            note("a search under a bed or in the box");
        }
    }
    // Only a fall of the counter is judged; a rise just becomes the new baseline. A fall from 4 to
    // 3 at 100 s during a wake-up passes. Another at 110 s fails, being 10 s later and under
    // kWakeUpSeconds. At 117.5 s, in a wake-up that has started since, it passes: the day count
    // was set back to 0 and 17.5 is not below 17.
    if (count < lastCount_) {
        const int taken = lastCount_ - count;
        tally_.daysTaken += taken;
        const double now = world_.time();
        if (taken > 1)
            return std::to_string(taken) + " days taken in one frame (" + where + " went from " +
                   std::to_string(lastCount_) + " to " + std::to_string(count) + "): two wake-ups at once";
        if (!dying)
            return "a day taken with no wake-up running (" + where + " went from " +
                   std::to_string(lastCount_) + " to " + std::to_string(count) + ")";
        if (++daysThisWakeUp_ > 1 || now - lastDayTaken_ < kWakeUpSeconds)
            return "two wake-ups at once: days taken at " + qaSeconds(lastDayTaken_) + " and " +
                   qaSeconds(now) + " of game time (" + where + " now " + std::to_string(count) + ")";
        lastDayTaken_ = now;
    }
    lastCount_ = count;
    return {};
}

std::string Invariants::checkWalletAndScreen() {
    const hex::Screen& screen = world_.screen();
    if (screen.width < 1 || screen.height < 1 || screen.width > hex::Screen::kMostSide ||
        screen.height > hex::Screen::kMostSide)
        return "the picture's size " + std::to_string(screen.width) + " x " + std::to_string(screen.height) +
               " is not one a recording holds (1 to " + std::to_string(hex::Screen::kMostSide) +
               " pixels a side)";
    // The wallet is only found in a scene with a StartGame component; elsewhere the reference is
    // null and the test is skipped. A field that is not a number passes.
    if (const hex::Component* wallet = wallet_.get()) {
        const hex::Value money = field(*wallet, "money");
        if (money.isNumber() && money.asNumber() < 0)
            return "the wallet StartGame.money of @" + wallet->object().path() + " reads " +
                   money.toString() + ": coins never go below 0";
    }
    return {};
}

std::string Invariants::checkPlayer() {
    Player* p = player_.get();
    if (!p || !haveBounds_ || !p->object().activeInHierarchy()) {
        // Forgetting that he was shown keeps the gap between his last position and the one where
        // he reappears out of the distance walked.
        playerWasShown_ = false;
        return {};
    }
    const hex::Vec3 at = p->transform().position();
    // Finite local values can still combine into an infinite world position, so checkTransforms()
    // does not cover this. Testing first also keeps a NaN out of lastPlayerAt_.
    if (!finite(at)) return "the player's position " + text(at) + " is not finite";
    const float step = glm::length(at - lastPlayerAt_);
    // A step of 2 or more in one frame is taken for a jump, not for walking, and adds nothing.
    if (playerWasShown_ && step < 2) tally_.walked += step;
    lastPlayerAt_ = at;
    playerWasShown_ = true;
    if (glm::all(glm::greaterThanEqual(at, boundsMin_)) && glm::all(glm::lessThanEqual(at, boundsMax_)))
        return {};
    return "the player (@" + p->object().path() + ") is at " + text(at) + ", outside the house's bounds " +
           text(boundsMin_) + " .. " + text(boundsMax_) + " while his object is shown";
}

std::string Invariants::checkSoftLock() {
    LesDaysPourPlayer* days = days_.get();
    if (!days) return {}; // the menu, or a scene without the days routine
    bool ended = shown(endImage_);
    for (const auto& e : escapeEnds_)
        ended = ended || shown(e);
    if (rising(ended, wasEnd_)) ++tally_.endImages;
    // All hiding places are joined into one state, so going from one straight into another with no
    // frame between counts as a single hide.
    bool hiding = false;
    for (const auto& h : hidingPlaces_)
        if (h) {
            const hex::Value v = field(*h, "IsHolding");
            hiding = hiding || (v.isBool() && v.asBool());
        }
    if (rising(hiding, wasHiding_)) ++tally_.hides;
    Player* p = player_.get();
    const bool shownPlayer = p && p->object().activeInHierarchy();
    const bool stopped = world_.timeScale() == 0;
    // An end image or a hiding place makes the frame playable even with time stopped or the
    // player's object hidden; only without them are his two flags needed.
    const bool playable = ended || hiding || (!stopped && shownPlayer && p->CanWalk && p->CanLook);
    const double now = world_.time();
    if (playable) {
        unplayable_ = false;
        return {};
    }
    // The player's own pause: the watch waits for him, and goes on where it was once he resumes.
    if (stopped && shown(pausePanel_)) return {};
    if (!unplayable_) {
        unplayable_ = true;
        unplayableSince_ = now;
        unplayableFor_ = 0;
    }
    // Game time does not advance at time scale 0, so the unscaled frame time is added then;
    // otherwise a stopped game would never reach the limit. The sum is kept apart from
    // unplayableSince_ for the same reason.
    unplayableFor_ += stopped ? world_.clock().unscaledDeltaTime : world_.clock().frameDelta;
    const double length = unplayableFor_;
    // Updated before the limit is tested, so the summary also includes the stretch that fails.
    tally_.longestUnplayable = std::max(tally_.longestUnplayable, length);
    if (length <= kSoftLockSeconds) return {};
    if (stopped)
        return "soft-lock: the game's time has stood still for " + qaSeconds(length) + " (since " +
               qaSeconds(unplayableSince_) + " of game time, after " + lastEvent_ + " at " +
               qaSeconds(lastEventAt_) + ") with no pause panel to resume it";
    std::string state = !p             ? "there is no Player"
                        : !shownPlayer ? "the player's object @" + p->object().path() + " is hidden"
                                       : "";
    if (p && shownPlayer)
        state = std::string("walking is ") + (p->CanWalk ? "allowed" : "forbidden") + " and looking " +
                (p->CanLook ? "allowed" : "forbidden");
    else if (p)
        state += std::string(" (CanWalk ") + (p->CanWalk ? "true" : "false") + ", CanLook " +
                 (p->CanLook ? "true" : "false") + ")";
    return "soft-lock: the game has not been playable for " + qaSeconds(length) + " of game time (since " +
           qaSeconds(unplayableSince_) + ", after " + lastEvent_ + " at " + qaSeconds(lastEventAt_) +
           "): " + state + ", and neither the end image nor the menu is shown";
}

// ---------------------------------------------------------------- the witch's sight

void Invariants::scanSolids() {
    solids_.clear();
    solidIndex_.clear();
    if (!witch_) return;
    const std::int64_t now = world_.clock().frameCount;
    world_.forEachObject(
        [&](hex::SceneObject& o) {
            // A door, a wardrobe's leaf or a drawer says whether it is open by its flag.
            hex::Ref<hex::Component> leaf;
            bool openWhenSet = false;
            for (const auto& c : o.components()) {
                if (c->removed()) continue;
                // Both flags end up as one question, whether the flag equals openWhenSet: isClose
                // reading false equals false and means open, isOpen reading true equals true and
                // means open. The leaf is sought before the colliders are stored, as all colliders
                // of the object share it.
                if (field(*c, "isClose").isBool())
                    leaf = hex::Ref<hex::Component>(c.get());
                else if (field(*c, "isOpen").isBool()) {
                    leaf = hex::Ref<hex::Component>(c.get());
                    openWhenSet = true;
                }
            }
            const bool shell = isShell(o);
            for (const auto& c : o.components())
                if (auto* col = dynamic_cast<hex::Collider*>(c.get());
                    col && !c->removed() && !col->isTrigger)
                    solids_.push_back({hex::Ref<hex::Collider>(col), leaf, openWhenSet, shell,
                                       col->inPhysics(), col->worldCenter(), col->worldRotation(), now});
            return false;
        },
        true);
    for (std::size_t i = 0; i < solids_.size(); ++i)
        solidIndex_.emplace_back(solids_[i].collider.get(), i);
    // blocker() finds a hit collider by binary search, which needs this order. The list is not
    // changed again until the next scan; watchSolids() updates the entries of solids_ in place, so
    // the indices stay valid.
    std::sort(solidIndex_.begin(), solidIndex_.end());
}

// A collider that came into the physics world, left it or moved in this frame has stood still only since now.
void Invariants::watchSolids() {
    const std::int64_t now = world_.clock().frameCount;
    for (Solid& s : solids_) {
        const hex::Collider* c = s.collider.get();
        const bool in = c && c->inPhysics();
        if (!in) {
            if (s.in) s.stillSince = now;
            s.in = false;
            continue;
        }
        const hex::Vec3 at = c->worldCenter();
        const hex::Quat turn = c->worldRotation();
        // The comparison is exact, so a collider that turns a little every frame gets a new
        // stillSince every frame and does not block until it rests.
        if (!s.in || at != s.at || turn != s.turn) {
            s.in = true;
            s.at = at;
            s.turn = turn;
            s.stillSince = now;
        }
    }
}

const hex::Collider* Invariants::blocker(const hex::Vec3& from, const hex::Vec3& to, std::int64_t castAt,
                                         bool shellOnly, hex::Vec3& at) const {
    const hex::Physics& physics = hex::Physics::of(world_);
    const hex::SceneObject* him = player_ ? &player_->object() : nullptr;
    const hex::SceneObject* her = witch_ ? &witch_->object() : nullptr;
    const hex::Vec3 d = to - from;
    const float length = glm::length(d);
    // Guards the division below; a line this short has nothing in between.
    if (length < 1e-4f) return nullptr;
    const hex::Vec3 dir = d / length;
    float along = 0;
    // Each thing passed, the ray goes on from just inside it (a ray does not hit what it starts in).
    for (int i = 0; i < 32 && along < length; ++i) {
        const auto hit = physics.raycast(from + dir * along, dir, length - along,
                                         hex::LayerMask::everything(), hex::TriggerHits::Ignore);
        if (!hit || !hit->collider) return nullptr;
        const hex::Collider* c = hit->collider;
        bool blocks = !below(c->object(), him) && !below(c->object(), her);
        if (blocks) {
            const auto e =
                std::lower_bound(solidIndex_.begin(), solidIndex_.end(), std::make_pair(c, std::size_t(0)));
            if (e != solidIndex_.end() && e->first == c) {
                const Solid& solid = solids_[e->second];
                // The comparison is strict: a door leaf that last moved in frame 500 is passed by
                // a ray cast in frame 500 and blocks one cast in 501.
                blocks = solid.stillSince < castAt;
                if (const hex::Component* leaf = solid.leaf.get()) {
                    const hex::Value flag = field(*leaf, solid.openWhenSet ? "isOpen" : "isClose");
                    // A flag that cannot be read as a bool leaves the leaf counting as shut. A
                    // leaf that is shut blocks under shellOnly as well, without being part of the
                    // shell.
                    blocks = blocks && !(flag.isBool() && flag.asBool() == solid.openWhenSet);
                } else if (shellOnly)
                    blocks = blocks && solid.shell;
            } else
                blocks =
                    !shellOnly && !c->attachedRigidbody(); // a copy spawned since the load: a thrown item
        }
        if (blocks) {
            at = hit->point;
            return c;
        }
        along += hit->distance + 0.01f;
    }
    return nullptr;
}

std::string Invariants::checkSight() {
    const Enemy* witch = witch_.get();
    if (!witch) return {};
    // Must come before any line is tested, so that whatever moved in this frame already carries
    // this frame's number when blocker() compares it.
    watchSolids();
    const std::int64_t now = world_.clock().frameCount;
    auto test = [&](const Sighting& s, const char* what, bool shellOnly) -> std::string {
        const hex::Vec3 d = s.to - s.from;
        const float length = glm::length(d);
        if (length < 0.05f) return {};
        // Short of where the line ends on him, so that the floor his feet stand on is not taken for a
        // blocker.
        const hex::Vec3 end = s.to - d * (0.02f / length);
        hex::Vec3 at{0};
        const hex::Collider* c = blocker(s.from, end, s.frame, shellOnly, at);
        // A ray misses a solid that it starts inside. Should her eyes be within a wall, the cast
        // from his end meets that wall from outside.
        if (!c) c = blocker(end, s.from, s.frame, shellOnly, at);
        if (!c) return {};
        return std::string("the witch ") + what + " the player through @" + c->object().path() +
               " (crossed at " + text(at) + "): her eyes at " + text(s.from) + ", " +
               (shellOnly ? "his eyes" : "where her sight ray met him") + " at " + text(s.to) + " in frame " +
               std::to_string(s.frame);
    };
    std::string broken;
    // Her catch in the open goes by the sighting before its frame. When that sighting is older than the frame
    // before (the frames between ended on marble or the box, which leave her sight as it was), the line
    // between their eyes where they stood at the catch is tested as well, for floors, walls and shut doors.
    if (rising(shown(witchScare_), wasScare_)) {
        if (!lastSight_.sawPlayer)
            broken = "the witch caught the player with no sighting of him: her last sight ray that counted, "
                     "in frame " +
                     std::to_string(lastSight_.frame) + ", ended at " + text(lastSight_.to);
        else
            broken = test(lastSight_, "caught", false);
        // He stands where she caught him (the catch stopped him); she has been put away, so her eyes are
        // taken from before the frame.
        const Player* p = player_.get();
        const hex::Transform* holder = p ? p->CameraHolder.get() : nullptr;
        // In frame 900 a sighting from 899 needs no second test, while one from 897 does. The
        // current frame is passed as the time of the cast, so only what moved in this frame is let
        // through.
        if (broken.empty() && holder && lastSight_.frame < now - 1)
            broken = test({herEyes_, holder->position(), true, now}, "caught", true);
    }
    // Stored after the catch test, which needs the eyes of the frame before.
    herEyes_ = witch->eyes();
    const Enemy::Sight& sight = witch->lastSight();
    // The frame number keeps an old sighting from being counted and tested again in later frames.
    // A message from the catch is kept over one from this sighting.
    if (sight.frame == now && sight.sawPlayer) {
        ++tally_.sightings;
        if (broken.empty()) broken = test({sight.from, sight.to, true, sight.frame}, "saw", false);
    }
    lastSight_ = {sight.from, sight.to, sight.sawPlayer, sight.frame};
    return broken;
}

std::string Invariants::summary() const {
    const Tally& t = tally_;
    std::ostringstream s;
    s << "scenes loaded: house " << t.houseLoads << ", menu " << t.menuLoads;
    if (t.otherLoads) s << ", other " << t.otherLoads;
    // The cast drops the fraction, so 12.9 is printed as 12; other scenes are listed only when
    // there were any.
    s << "; " << qaSeconds(t.houseSeconds) << " of game time in the house, " << int(t.walked)
      << " m walked; catches " << t.catches << ", wake-ups " << t.wakeUps << ", sightings " << t.sightings
      << ", days taken " << t.daysTaken << ", bed and box searches " << t.bedSearches
      << ", wardrobe searches " << t.wardrobeSearches << ", trip-wire " << t.trips << ", escape cut-scenes "
      << t.cutScenes << ", end images " << t.endImages << ", hides " << t.hides << ", pauses " << t.pauses
      << ", adverts shown " << t.adverts << "; longest unplayable stretch " << qaSeconds(t.longestUnplayable);
    return s.str();
}
