#pragma once
// The house's rewarded placement: an advert watched to the end gives one day back (the end image's
// advert control asks for it).
#include "game/ads/placements.h"

class LesDaysPourPlayer;

class rewradADs2 : public AdPlacement<rewradADs2> {
    HEX_CLASS(rewradADs2)
public:
    static constexpr const char* kName = "rewradADs2";
    rewradADs2() { _androidAdUnitId = "Rewarded_Android"; }

    hex::Ref<LesDaysPourPlayer> LesDaysPourPlayerr;

    // LoadAd() then ShowAd(): the end image's advert control.
    void PredreUnJourrrrrrrrrrrrrrrrrrrrr();

protected:
    PlacementKind kind() const override { return PlacementKind::Rewarded; }
    const std::string& iosAdUnitId() const override { return _iOSAdUnitId; }
    void findReferences() override;
    void grant() override;

private:
    std::string _iOSAdUnitId = "Rewarded_iOS";
};
