/*
 * Runs a local advert service as one queue of timed answers. Starting, loading and showing call no
 * listener: each decides its outcome from the mode and state at that moment and queues it with a
 * due time. Once a frame, frameBegin() first advances or ends the advert on screen, then delivers
 * the entries that are due. The service becomes ready or failed, and a placement becomes loaded,
 * only on delivery, so a show succeeds only after both earlier answers have arrived. The advert's
 * buttons come back through AdvertScreen to the same queue.
 */
#include "engine/ads/ads.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/ads/advert_screen.h"

HEX_DESCRIBE(hex::AdvertScreen) {
    c.field("seconds", &hex::AdvertScreen::seconds);
    c.field("countdown", &hex::AdvertScreen::countdown);
    c.field("countdownPrefix", &hex::AdvertScreen::countdownPrefix);
    c.field("testBadge", &hex::AdvertScreen::testBadge);
    c.op("Close", &hex::AdvertScreen::Close);
    c.op("Click", &hex::AdvertScreen::Click);
}

namespace hex {

// Passes itself along so that the service can tell whether this is the advert now showing. Without
// an Ads system in the world the button does nothing.
void AdvertScreen::Close() {
    if (auto* ads = world().findSystem<Ads>()) ads->advertClosed(*this);
}

void AdvertScreen::Click() {
    if (auto* ads = world().findSystem<Ads>()) ads->advertClicked(*this);
}

// Errors travel through the queue as int and are cast back, so the return after the switch covers
// a value that matches no enumerator.
std::string_view errorName(AdsInitError e) {
    switch (e) {
    case AdsInitError::InvalidArgument:
        return "InvalidArgument";
    case AdsInitError::Offline:
        return "Offline";
    case AdsInitError::Internal:
        return "Internal";
    }
    return "Internal";
}

std::string_view errorName(AdsLoadError e) {
    switch (e) {
    case AdsLoadError::NotInitialized:
        return "NotInitialized";
    case AdsLoadError::InvalidArgument:
        return "InvalidArgument";
    case AdsLoadError::NoFill:
        return "NoFill";
    case AdsLoadError::Offline:
        return "Offline";
    }
    return "NotInitialized";
}

std::string_view errorName(AdsShowError e) {
    switch (e) {
    case AdsShowError::NotInitialized:
        return "NotInitialized";
    case AdsShowError::InvalidArgument:
        return "InvalidArgument";
    case AdsShowError::NotReady:
        return "NotReady";
    case AdsShowError::AlreadyShowing:
        return "AlreadyShowing";
    case AdsShowError::Internal:
        return "Internal";
    }
    return "Internal";
}

std::string_view completionName(AdsCompletion c) {
    return c == AdsCompletion::Completed ? "Completed" : "Skipped";
}

namespace {
// Read in both directions, by modeName() and parseAdsMode(). A mode without an entry here could
// not be parsed and would be named "ok".
constexpr std::pair<AdsMode, std::string_view> kModes[] = {{AdsMode::Ok, "ok"},
                                                           {AdsMode::NoFill, "no-fill"},
                                                           {AdsMode::Offline, "offline"},
                                                           {AdsMode::Slow, "slow"}};
constexpr const char* kOffline = "no network connection";
constexpr const char* kNotStarted = "the ad service is not initialised";
} // namespace

std::string_view modeName(AdsMode m) {
    for (const auto& [mode, name] : kModes)
        if (mode == m) return name;
    return "ok";
}

// The match is exact, and out keeps its old value when false is returned.
bool parseAdsMode(std::string_view text, AdsMode& out) {
    for (const auto& [mode, name] : kModes)
        if (name == text) {
            out = mode;
            return true;
        }
    return false;
}

Ads::Ads(World& world) : world_(world) {}

// Every delay and the advert's countdown use unscaled time, so changing the game's time scale does
// not stretch them.
double Ads::now() const {
    return world_.clock().unscaledTime;
}
// The mode is read when a request is made; a later setMode() does not move answers already queued.
double Ads::startDelay() const {
    return mode_ == AdsMode::Slow ? 3.0 : 0.5;
}
double Ads::loadDelay() const {
    return mode_ == AdsMode::Slow ? 6.0 : 1.0;
}

// Adds an unloaded entry for a name not seen before. The reference holds only until the next new
// name, since the vector may then reallocate.
Ads::Placement& Ads::placement(const std::string& name) {
    for (Placement& p : placements_)
        if (p.name == name) return p;
    placements_.push_back(Placement{name, false});
    return placements_.back();
}

// Unlike placement(), asking about an unknown name adds nothing.
bool Ads::ready(std::string_view name) const {
    for (const Placement& p : placements_)
        if (p.name == name) return p.ready;
    return false;
}

// The caller fills in the rest through the returned reference and must do so before the next
// queue() call, which may move the entries. The rising order number keeps answers due at the same
// time in the order they were asked for.
Ads::Pending& Ads::queue(Kind kind, double delay, const std::string& placementName) {
    pending_.push_back(Pending{kind, now() + delay, nextOrder_++, placementName});
    return pending_.back();
}

// ---------------------------------------------------------------- start-up

void Ads::start(const std::string& gameId, bool testMode, Held<AdsInitializationListener> listener) {
    // A service already up answers at once and keeps its first test mode; the new arguments are
    // not looked at.
    if (state_ == State::Ready) {
        queue(Kind::InitDone, 0, {}).init = listener;
        return;
    }
    // Entered when stopped or failed, so a failed start-up can be tried again.
    if (state_ != State::Starting) {
        world_.log().write("Ads: starting the local advert service for game \"" + gameId + "\" (test mode " +
                           (testMode ? "on" : "off") + ", mode " + std::string(modeName(mode_)) + ")");
        testMode_ = testMode;
        state_ = State::Starting;
        readyAt_ = now() + startDelay();
    }
    // A second start-up asked for while one is under way gets the same answer at the same moment.
    Pending* p = nullptr;
    // The delay is what remains until readyAt_. In Ok mode a start at 10.0 sets it to 10.5, and a
    // second call at 10.2 waits 0.3 to land on the same 10.5. state_ stays Starting until
    // deliver() handles the answer.
    if (gameId.empty()) {
        p = &queue(Kind::InitFailed, readyAt_ - now(), {});
        p->error = int(AdsInitError::InvalidArgument);
        p->message = "no game identifier was given";
    } else if (mode_ == AdsMode::Offline) {
        p = &queue(Kind::InitFailed, readyAt_ - now(), {});
        p->error = int(AdsInitError::Offline);
        p->message = kOffline;
    } else {
        p = &queue(Kind::InitDone, readyAt_ - now(), {});
    }
    p->init = listener;
}

// ---------------------------------------------------------------- loading

void Ads::request(const std::string& name, Held<AdsLoadListener> listener) {
    auto fail = [&](AdsLoadError e, std::string message, double delay) {
        Pending& p = queue(Kind::LoadFailed, delay, name);
        p.error = int(e);
        p.message = std::move(message);
        p.load = listener;
    };
    if (name.empty()) return fail(AdsLoadError::InvalidArgument, "no placement name was given", 0);
    // Tested before the service's state, so an offline load fails as Offline after the full load
    // delay even if nothing was started.
    if (mode_ == AdsMode::Offline) return fail(AdsLoadError::Offline, kOffline, loadDelay());
    if (state_ == State::Stopped || state_ == State::Failed)
        return fail(AdsLoadError::NotInitialized, kNotStarted, 0);
    // A load asked for during the start-up is answered once the service is up.
    const double delay = std::max(0.0, (state_ == State::Starting ? readyAt_ : now()) - now()) + loadDelay();
    if (mode_ == AdsMode::NoFill)
        return fail(AdsLoadError::NoFill, "no advert is available for this placement", delay);
    queue(Kind::Loaded, delay, name).load = listener;
}

// ---------------------------------------------------------------- showing

void Ads::display(const std::string& name, Held<AdsShowListener> listener) {
    // Refusals are queued with no delay, so even these reach the listener from frameBegin() and
    // not from inside this call.
    auto fail = [&](AdsShowError e, std::string message) {
        Pending& p = queue(Kind::ShowFailed, 0, name);
        p.error = int(e);
        p.message = std::move(message);
        p.show = listener;
    };
    if (state_ != State::Ready) return fail(AdsShowError::NotInitialized, kNotStarted);
    if (name.empty()) return fail(AdsShowError::InvalidArgument, "no placement name was given");
    if (showing_.active) return fail(AdsShowError::AlreadyShowing, "another advert is showing");
    Placement& p = placement(name);
    if (!p.ready) return fail(AdsShowError::NotReady, "the placement is not loaded");
    // A missing template, a failed spawn and an object without an AdvertScreen all end with a null
    // screen and share one failure path. The placement is still loaded then, so the show can be
    // asked for again without a new load.
    const Template* t = world_.templates().find(advertTemplate_);
    SceneObject* o = t ? world_.spawn(*t) : nullptr;
    AdvertScreen* screen = o ? o->get<AdvertScreen>() : nullptr;
    if (!screen) {
        if (o) world_.removeNow(*o);
        return fail(AdsShowError::Internal,
                    t ? "the advert template \"" + advertTemplate_ + "\" has no AdvertScreen"
                      : "no advert template named \"" + advertTemplate_ + "\"");
    }
    // The advert stays over whatever scene comes next until it ends.
    world_.keepAcrossLoads(*o);
    o->setActive(true);
    if (SceneObject* badge = screen->testBadge.get()) badge->setActive(testMode_);
    p.ready = false; // an advert is shown once; the next show needs a new load
    // A shownSecond of -1 matches no real countdown value, so the updateCountdown() below always
    // writes the first text. A negative length counts as 0 and ends the show at the next frame.
    showing_ =
        Showing{true, name, listener, Ref<AdvertScreen>(screen), now(), std::max(0.0f, screen->seconds), -1};
    world_.log().write("Ads: showing a house advert for " + name);
    updateCountdown();
    queue(Kind::ShowStarted, 0, name).show = listener;
}

void Ads::updateCountdown() {
    AdvertScreen* screen = showing_.screen.get();
    if (!screen) return;
    const double left = showing_.seconds - (now() - showing_.startedAt);
    // Rounds up, so 4.2 s left reads 5 and 0 appears only at the end. The 1e-9 keeps a rounding
    // error just above 3 from reading 4; the text is rewritten only when the whole second changes.
    const int second = std::max(0, int(std::ceil(left - 1e-9)));
    if (second == showing_.shownSecond) return;
    showing_.shownSecond = second;
    if (Text* t = screen->countdown.get()) {
        char digits[16];
        // to_chars() writes no terminating zero, so the digits are appended by their end pointer.
        const auto end = std::to_chars(digits, digits + sizeof digits, second).ptr;
        t->text = screen->countdownPrefix;
        t->text.append(digits, end);
    }
}

// Ends the show once; a further call finds it inactive and does nothing. The screen goes at the
// end of the frame because this can run from its own Close(). showing_ is cleared last, as the log
// line and the queued answer still read it.
void Ads::finishShow(AdsCompletion how) {
    if (!showing_.active) return;
    if (AdvertScreen* screen = showing_.screen.get()) world_.removeAtEndOfFrame(screen->object());
    world_.log().write(
        "Ads: the advert for " + showing_.placement +
        (how == AdsCompletion::Completed ? " was watched to the end" : " was closed before its end"));
    Pending& p = queue(Kind::ShowCompleted, 0, showing_.placement);
    p.completion = how;
    p.show = showing_.listener;
    showing_ = Showing{};
}

void Ads::advertClosed(AdvertScreen& screen) {
    // A finished advert lives on until the frame ends; comparing screens ignores a late press on
    // it, even if another show has begun.
    if (showing_.active && showing_.screen.get() == &screen) finishShow(AdsCompletion::Skipped);
}

// A click is reported but does not end the show, and each further click is reported again.
void Ads::advertClicked(AdvertScreen& screen) {
    if (showing_.active && showing_.screen.get() == &screen)
        queue(Kind::ShowClicked, 0, showing_.placement).show = showing_.listener;
}

// ---------------------------------------------------------------- the frame

void Ads::frameBegin() {
    // Handled before the queue, so a show that ends here has its completion delivered in this same
    // frame.
    if (showing_.active) {
        if (!showing_.screen) {
            world_.log().write("Ads: the advert screen for " + showing_.placement +
                               " went away before its end");
            finishShow(AdsCompletion::Skipped);
        } else if (now() - showing_.startedAt >= showing_.seconds - 1e-9) {
            finishShow(AdsCompletion::Completed);
        } else {
            updateCountdown();
        }
    }
    if (pending_.empty()) return;
    const double t = now() + 1e-9;
    // Most waiting takes many frames; this leaves early without building a list when nothing is
    // due.
    if (std::none_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due <= t; })) return;
    // Callbacks may ask for more (a reload after a show): those wait for a later frame.
    std::vector<Pending> due;
    // Closes the gaps in place and keeps the order of what stays: if only entry 0 of three is due,
    // entries 1 and 2 move to 0 and 1. The keep++ != i test avoids moving an entry onto itself.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].due <= t)
            due.push_back(std::move(pending_[i]));
        else if (keep++ != i)
            pending_[keep - 1] = std::move(pending_[i]);
    }
    pending_.resize(keep);
    // Delays differ, so queue order is not due order: a load asked for at 10.0 is due at 11.0,
    // after a refused show from 10.2. Equal times fall back to the order of asking.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // due is a local list, so callbacks that queue more cannot move the entry being delivered.
    for (Pending& p : due)
        deliver(p);
}

void Ads::deliver(Pending& p) {
    // What the service itself learns happens whether or not anyone still listens.
    if (p.kind == Kind::InitDone) {
        if (state_ != State::Ready) world_.log().write("Ads: the service is ready");
        state_ = State::Ready;
    } else if (p.kind == Kind::InitFailed) {
        if (state_ == State::Starting)
            world_.log().write("Ads: the service could not start: " +
                               std::string(errorName(AdsInitError(p.error))) + " - " + p.message);
        // A failure arriving after the service came up does not take it down.
        if (state_ != State::Ready) state_ = State::Failed;
    } else if (p.kind == Kind::Loaded) {
        if (state_ != State::Ready) { // the start-up failed meanwhile
            // Changing the kind here also steers the log name and the switch below, so the
            // listener hears a failed load.
            p.kind = Kind::LoadFailed;
            p.error = int(AdsLoadError::NotInitialized);
            p.message = kNotStarted;
        } else {
            placement(p.placement).ready = true;
        }
    }

    // Indexed by Kind, so the texts must stay in the order of that enum.
    static constexpr const char* kWhat[] = {"initialisation completed",
                                            "initialisation failed",
                                            "load completed",
                                            "load failed",
                                            "show failed",
                                            "show started",
                                            "show clicked",
                                            "show completed"};
    // Each entry carries one of the three handles, and get() gives null once its component is
    // gone. Past this test the switch can call the handle that belongs to the kind without
    // checking again.
    const bool live = p.init.get() || p.load.get() || p.show.get();
    if (!live) {
        world_.log().write(std::string("Ads: the \"") + kWhat[int(p.kind)] + "\" callback" +
                           (p.placement.empty() ? std::string() : " for " + p.placement) +
                           " was dropped: its listener is gone");
        return;
    }
    switch (p.kind) {
    case Kind::InitDone:
        p.init.get()->OnInitializationComplete();
        break;
    case Kind::InitFailed:
        p.init.get()->OnInitializationFailed(AdsInitError(p.error), p.message);
        break;
    case Kind::Loaded:
        p.load.get()->OnAdLoaded(p.placement);
        break;
    case Kind::LoadFailed:
        p.load.get()->OnAdFailedToLoad(p.placement, AdsLoadError(p.error), p.message);
        break;
    case Kind::ShowFailed:
        p.show.get()->OnShowFailure(p.placement, AdsShowError(p.error), p.message);
        break;
    case Kind::ShowStarted:
        p.show.get()->OnShowStart(p.placement);
        break;
    case Kind::ShowClicked:
        p.show.get()->OnShowClick(p.placement);
        break;
    case Kind::ShowCompleted:
        p.show.get()->OnShowComplete(p.placement, p.completion);
        break;
    }
}

} // namespace hex
