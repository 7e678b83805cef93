#pragma once
// The advertising service: `world.system<Ads>()`. The game starts it with a game identifier and a
// test-mode switch, loads placements by name and shows them; every answer comes back to a listener as a
// callback, always later, on the main loop (at the start of a frame), never inside the call that asked.
//
// Behind it runs a local provider: a load is answered after a short delay of real time, and a show puts
// the game's own house advert over the screen (the template named by advertTemplate(), which carries an
// AdvertScreen): a countdown of a few seconds of real time and a close button. Closing it before the end
// completes the show as skipped; watching to the end completes it as completed. The failure modes of a real
// service are chosen with setMode() (the app's --ads=ok|no-fill|offline|slow).
//
// Listeners are components (behaviours) that also derive from the listener interfaces below. The service
// holds them through safe handles: a callback whose listener has gone (removed, or its scene unloaded) is
// dropped with one log line and reaches nobody.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/world.h"

namespace hex {

class AdvertScreen;

enum class AdsInitError { InvalidArgument, Offline, Internal };
enum class AdsLoadError { NotInitialized, InvalidArgument, NoFill, Offline };
enum class AdsShowError { NotInitialized, InvalidArgument, NotReady, AlreadyShowing, Internal };
enum class AdsCompletion { Completed, Skipped };

// The names the errors are logged by: "NoFill", "NotReady", ...
std::string_view errorName(AdsInitError e);
std::string_view errorName(AdsLoadError e);
std::string_view errorName(AdsShowError e);
std::string_view completionName(AdsCompletion c);

// How the local provider behaves.
//   Ok       everything works: start-up in 0.5 s, loads in 1 s;
//   NoFill   the service starts, but every load fails with NoFill (so shows fail with NotReady);
//   Offline  start-up and every load fail with Offline (so shows fail with NotInitialized);
//   Slow     everything works, but start-up takes 3 s and loads 6 s (a show asked for before its load
//            answered fails with NotReady).
enum class AdsMode { Ok, NoFill, Offline, Slow };
std::string_view modeName(AdsMode m);
// "ok", "no-fill", "offline", "slow"; false for anything else.
bool parseAdsMode(std::string_view text, AdsMode& out);

class AdsInitializationListener {
  public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitError error, const std::string& message) = 0;

  protected:
    ~AdsInitializationListener() = default;
};

class AdsLoadListener {
  public:
    virtual void OnAdLoaded(const std::string& placement) = 0;
    virtual void OnAdFailedToLoad(const std::string& placement, AdsLoadError error,
                                  const std::string& message) = 0;

  protected:
    ~AdsLoadListener() = default;
};

class AdsShowListener {
  public:
    virtual void OnShowFailure(const std::string& placement, AdsShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placement) = 0;
    virtual void OnShowClick(const std::string& placement) = 0;
    virtual void OnShowComplete(const std::string& placement, AdsCompletion state) = 0;

  protected:
    ~AdsShowListener() = default;
};

class Ads : public Subsystem {
  public:
    explicit Ads(World& world);

    void setMode(AdsMode mode) { mode_ = mode; }
    AdsMode mode() const { return mode_; }
    // The template of the house advert (default "Advert"), from assets/templates/.
    void setAdvertTemplate(std::string name) { advertTemplate_ = std::move(name); }
    const std::string& advertTemplate() const { return advertTemplate_; }

    bool isInitialized() const { return state_ == State::Ready; }
    bool isSupported() const { return true; } // the local provider runs everywhere
    bool testMode() const { return testMode_; }
    bool showing() const { return showing_.active; }

    template <class L> void initialize(const std::string& gameId, bool testMode, L& listener) {
        start(gameId, testMode, held<AdsInitializationListener>(listener));
    }
    template <class L> void load(const std::string& placement, L& listener) {
        request(placement, held<AdsLoadListener>(listener));
    }
    template <class L> void show(const std::string& placement, L& listener) {
        display(placement, held<AdsShowListener>(listener));
    }

    // Called by the advert on screen (its buttons).
    void advertClosed(AdvertScreen& screen);
    void advertClicked(AdvertScreen& screen);

    // Callbacks are delivered here, and the advert's countdown runs here (real time).
    void frameBegin() override;

    // Whether a placement has an advert loaded and not yet shown.
    bool ready(std::string_view placement) const;

  private:
    // A listener as the service holds it: a safe handle to its component, and the interface to call.
    template <class I> struct Held {
        Ref<Component> owner;
        I* listener = nullptr;
        I* get() const { return owner.get() ? listener : nullptr; }
    };
    template <class I, class L> static Held<I> held(L& l) {
        static_assert(std::is_base_of_v<Component, L> && std::is_base_of_v<I, L>,
                      "an ads listener is a component that implements the listener interface");
        return Held<I>{Ref<Component>(static_cast<Component*>(&l)), static_cast<I*>(&l)};
    }

    enum class State { Stopped, Starting, Ready, Failed };
    enum class Kind {
        InitDone,
        InitFailed,
        Loaded,
        LoadFailed,
        ShowFailed,
        ShowStarted,
        ShowClicked,
        ShowCompleted
    };
    struct Pending {
        Kind kind;
        double due;
        std::uint64_t order;
        std::string placement;
        int error = 0;
        std::string message;
        AdsCompletion completion = AdsCompletion::Completed;
        Held<AdsInitializationListener> init;
        Held<AdsLoadListener> load;
        Held<AdsShowListener> show;
    };
    struct Placement {
        std::string name;
        bool ready = false;
    };
    struct Showing {
        bool active = false;
        std::string placement;
        Held<AdsShowListener> listener;
        Ref<AdvertScreen> screen;
        double startedAt = 0;
        float seconds = 5;
        int shownSecond = -1;
    };

    void start(const std::string& gameId, bool testMode, Held<AdsInitializationListener> listener);
    void request(const std::string& placement, Held<AdsLoadListener> listener);
    void display(const std::string& placement, Held<AdsShowListener> listener);
    Pending& queue(Kind kind, double delay, const std::string& placement);
    void deliver(Pending& p);
    void finishShow(AdsCompletion how);
    void updateCountdown();
    Placement& placement(const std::string& name);
    double now() const;
    double startDelay() const;
    double loadDelay() const;

    World& world_;
    AdsMode mode_ = AdsMode::Ok;
    std::string advertTemplate_ = "Advert";
    State state_ = State::Stopped;
    double readyAt_ = 0; // when a start-up under way answers
    bool testMode_ = false;
    std::vector<Pending> pending_;
    std::uint64_t nextOrder_ = 0;
    std::vector<Placement> placements_;
    Showing showing_;
};

} // namespace hex
