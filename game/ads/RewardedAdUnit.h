#pragma once
// The menu's rewarded placement: an advert watched to the end adds one coin to the menu's wallet.
#include "game/ads/placements.h"

class StartGame;

class RewardedAdUnit : public AdPlacement<RewardedAdUnit> {
    HEX_CLASS(RewardedAdUnit)
public:
    static constexpr const char* kName = "RewardedAdUnit";
    RewardedAdUnit() { _androidAdUnitId = "Rewarded_Android"; }

    hex::Ref<StartGame> StartGamee;

    // LoadAd() then ShowAd(), for a scene control.
    void fdittttttttttttttttttttttttttttttttttttttttttttttttttttttttt();

protected:
    PlacementKind kind() const override { return PlacementKind::Rewarded; }
    const std::string& iosAdUnitId() const override { return _iOSAdUnitId; }
    void findReferences() override;
    void grant() override;

private:
    std::string _iOSAdUnitId = "Rewarded_iOS";
};
