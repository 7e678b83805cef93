#pragma once
// The house's rewarded placement: an advert watched to the end gives one day back (the end image's
// advert control asks for it).
#include "game/ads/placements.h"

class LesDaysPourPlayer;

class rewradADs2 : public RewardedPlacement<rewradADs2> {
    HEX_CLASS(rewradADs2)
  public:
    static constexpr const char* kName = "rewradADs2";

    hex::Ref<LesDaysPourPlayer> LesDaysPourPlayerr;

    // LoadAd() then ShowAd(): the end image's advert control.
    void PredreUnJourrrrrrrrrrrrrrrrrrrrr() { loadAndShow(); }

  protected:
    void findReferences() override;
    void grant() override;
};
