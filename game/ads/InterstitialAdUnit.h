#pragma once
// The house's interstitial placement: each request to show it gives a day at once, whether or not the
// advert is then seen (the pause panel's advert button asks for it).
#include "game/ads/placements.h"

class LesDaysPourPlayer;
class AdsManager;

class InterstitialAdUnit : public AdPlacement<InterstitialAdUnit> {
    HEX_CLASS(InterstitialAdUnit)
  public:
    static constexpr const char* kName = "InterstitialAdUnit";
    InterstitialAdUnit() { _androidAdUnitId = "Interstitial_Android"; }

    hex::Ref<LesDaysPourPlayer> LesDaysPourPlayerr;
    hex::Ref<AdsManager> AdsManagerr;

  protected:
    PlacementKind kind() const override { return PlacementKind::Interstitial; }
    const std::string& iosAdUnitId() const override { return _iOsAdUnitId; }
    void findReferences() override;
    void askedToShow() override;

  private:
    std::string _iOsAdUnitId = "Interstitial_iOS";
};
