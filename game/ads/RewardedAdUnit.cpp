/*
 * Connects the shared rewarded placement to the menu's StartGame, which receives the coin.
 */
#include "game/ads/RewardedAdUnit.h"

#include "game/menus/StartGame.h"

HEX_DESCRIBE(RewardedAdUnit) {
    RewardedAdUnit::describeRewarded(c);
    c.field("StartGamee", &RewardedAdUnit::StartGamee);
    c.op("fdittttttttttttttttttttttttttttttttttttttttttttttttttttttttt",
         &RewardedAdUnit::fdittttttttttttttttttttttttttttttttttttttttttttttttttttttttt);
}

void RewardedAdUnit::findReferences() {
    if (auto* s = world().findFirst<StartGame>()) StartGamee = hex::Ref<StartGame>(s);
}

// OnShowComplete calls this only for a Completed state and a placement equal to _adUnitId, so a
// skipped advert pays nothing.
void RewardedAdUnit::grant() {
    if (auto* s = need(StartGamee, "StartGamee")) s->earn(1);
}
