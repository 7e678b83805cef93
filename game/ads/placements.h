#pragma once
// The three advert placements share one mechanism: they load and show one placement of the advertising
// service and write the same log lines. What differs is a table (the kind below) and the reward, which each
// named class supplies.
//
//                     RewardedAdUnit / rewradADs2         InterstitialAdUnit
//   name at creation  the Android one                     the iOS one on an iPhone, else the Android one
//   first load        at creation                         before the first frame (also for a copy)
//   show              show, reload 5 s later              "Showing Ad: ...", show, reload 5 s later, a day
//   now loaded            "Ad Loaded: ..."                    nothing load failed       "Error loading Ad
//   Unit N: E - M"    "Error loading Ad Unit: N - E - M" show failed       "Error showing Ad Unit N: E - M"
//   the same completed         the reward (coin or day)            a new load
// Each class keeps its one live instance in `Instace`; a copy whose class already has a live instance
// removes its own object before its first frame. An instance whose scene was unloaded is gone, so the
// instance of the scene loaded last takes over.
#include <string>
#include <string_view>

#include "engine/ads/ads.h"
#include "engine/core/world.h"

enum class PlacementKind { Rewarded, Interstitial };

template <class Self>
class AdPlacement : public hex::Behaviour, public hex::AdsLoadListener, public hex::AdsShowListener {
  public:
    static hex::Ref<Self> Instace;

    void Awake() override;
    void Start() override;

    void LoadAd();
    void ShowAd();

    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, hex::AdsLoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& placement, hex::AdsShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& placement, hex::AdsCompletion state) override;

  protected:
    // Supplied by each class.
    virtual PlacementKind kind() const = 0;
    virtual const std::string& iosAdUnitId() const = 0;
    virtual void findReferences() {}
    virtual void grant() {}       // a rewarded advert watched to the end
    virtual void askedToShow() {} // the interstitial's day, at the request

    // Registers the fields and operations the three share; `iosField` is the class's own name for its iOS id.
    template <class M, class B>
    static void describe(hex::ClassBuilder<Self>& c, const char* iosField, M B::*ios) {
        c.field("_androidAdUnitId", &Self::_androidAdUnitId);
        c.field(iosField, ios);
        c.field("_adUnitId", &Self::_adUnitId);
        c.op("LoadAd", &Self::LoadAd);
        c.op("ShowAd", &Self::ShowAd);
    }

    std::string _androidAdUnitId;
    std::string _adUnitId;
};

// The two rewarded placements: the same names and steps; each class supplies its reward.
template <class Self> class RewardedPlacement : public AdPlacement<Self> {
  protected:
    RewardedPlacement() { this->_androidAdUnitId = "Rewarded_Android"; }
    PlacementKind kind() const override { return PlacementKind::Rewarded; }
    const std::string& iosAdUnitId() const override { return _iOSAdUnitId; }
    // LoadAd() then ShowAd(): what their named operations do.
    void loadAndShow() {
        this->LoadAd();
        this->ShowAd();
    }
    static void describeRewarded(hex::ClassBuilder<Self>& c) {
        AdPlacement<Self>::describe(c, "_iOSAdUnitId", &RewardedPlacement::_iOSAdUnitId);
    }

    std::string _iOSAdUnitId = "Rewarded_iOS";
};

// The live placement of a class for a caller, or nullptr after one log line saying that `what` is skipped
// (the placement lived in a scene that is gone, or there never was one).
template <class P> P* livePlacement(const hex::Behaviour& caller, std::string_view what) {
    if (P* p = P::Instace.get()) return p;
    caller.world().log().write(
        caller.className() + " on " + caller.object().path() + ": " +
        (P::Instace.wasSet() ? "the placement " + std::string(P::kName) + " is gone (its scene was unloaded)"
                             : "there is no placement " + std::string(P::kName)) +
        "; " + std::string(what) + " is skipped");
    return nullptr;
}

// Is the app running on an iPhone? Never, in this build.
constexpr bool runningOnIPhone() {
    return false;
}

// --------------------------------------------------------------------------------------------------------

template <class Self> hex::Ref<Self> AdPlacement<Self>::Instace;

template <class Self> void AdPlacement<Self>::Awake() {
    if (kind() == PlacementKind::Interstitial) {
        _adUnitId = runningOnIPhone() ? iosAdUnitId() : _androidAdUnitId;
    } else {
        _adUnitId = _androidAdUnitId;
        LoadAd();
    }
}

template <class Self> void AdPlacement<Self>::Start() {
    findReferences();
    if (Instace && Instace.get() != this) {
        world().removeNow(object());
        if (kind() == PlacementKind::Interstitial) LoadAd();
        return;
    }
    Instace = hex::Ref<Self>(static_cast<Self*>(this));
    if (kind() == PlacementKind::Interstitial) LoadAd();
}

template <class Self> void AdPlacement<Self>::LoadAd() {
    world().log().write("Loading Ad: " + _adUnitId);
    world().template system<hex::Ads>().load(_adUnitId, *this);
}

template <class Self> void AdPlacement<Self>::ShowAd() {
    if (kind() == PlacementKind::Interstitial) world().log().write("Showing Ad: " + _adUnitId);
    world().template system<hex::Ads>().show(_adUnitId, *this);
    invoke("LoadAd", 5);
    askedToShow();
}

template <class Self> void AdPlacement<Self>::OnAdLoaded(const std::string& placement) {
    if (kind() == PlacementKind::Rewarded) world().log().write("Ad Loaded: " + placement);
}

template <class Self>
void AdPlacement<Self>::OnAdFailedToLoad(const std::string& placement, hex::AdsLoadError error,
                                         const std::string& message) {
    const std::string e(hex::errorName(error));
    world().log().write(kind() == PlacementKind::Rewarded
                            ? "Error loading Ad Unit " + placement + ": " + e + " - " + message
                            : "Error loading Ad Unit: " + placement + " - " + e + " - " + message);
}

template <class Self>
void AdPlacement<Self>::OnShowFailure(const std::string& placement, hex::AdsShowError error,
                                      const std::string& message) {
    world().log().write("Error showing Ad Unit " + placement + ": " + std::string(hex::errorName(error)) +
                        " - " + message);
}

template <class Self>
void AdPlacement<Self>::OnShowComplete(const std::string& placement, hex::AdsCompletion state) {
    if (state != hex::AdsCompletion::Completed || placement != _adUnitId) return;
    if (kind() == PlacementKind::Rewarded)
        grant();
    else
        LoadAd();
}
