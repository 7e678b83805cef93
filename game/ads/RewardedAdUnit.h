#pragma once
// The menu's rewarded placement: an advert watched to the end adds one coin to the menu's wallet.
#include "game/ads/placements.h"

class StartGame;

class RewardedAdUnit : public RewardedPlacement<RewardedAdUnit> {
    HEX_CLASS(RewardedAdUnit)
  public:
    static constexpr const char* kName = "RewardedAdUnit";

    hex::Ref<StartGame> StartGamee;

    // LoadAd() then ShowAd(), for a scene control.
    void fdittttttttttttttttttttttttttttttttttttttttttttttttttttttttt() { loadAndShow(); }

  protected:
    void findReferences() override;
    void grant() override;
};
