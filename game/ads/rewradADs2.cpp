/*
 * Supplies the day reward for the shared rewarded placement, using the LesDaysPourPlayer found
 * when Start() runs.
 */
#include "game/ads/rewradADs2.h"

#include "game/days/LesDaysPourPlayer.h"

HEX_DESCRIBE(rewradADs2) {
    rewradADs2::describeRewarded(c);
    c.field("LesDaysPourPlayerr", &rewradADs2::LesDaysPourPlayerr);
    c.op("PredreUnJourrrrrrrrrrrrrrrrrrrrr", &rewradADs2::PredreUnJourrrrrrrrrrrrrrrrrrrrr);
}

void rewradADs2::findReferences() {
    if (auto* d = world().findFirst<LesDaysPourPlayer>()) LesDaysPourPlayerr = hex::Ref<LesDaysPourPlayer>(d);
}

// Runs once per completed show of this placement; loading or asking for the advert gives nothing.
void rewradADs2::grant() {
    if (auto* d = need(LesDaysPourPlayerr)) d->giveDay();
}
